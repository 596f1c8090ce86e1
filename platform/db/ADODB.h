#pragma once
// The data-access automation objects "ADODB.Connection" and "ADODB.RecordSet" over ODBC (the
// driver manager "odbc32.dll" is libodbc, loaded by name on first use).
//
// Connection: Open(connection string) connects with the string as given (SQLDriverConnectW),
// Close. RecordSet: ActiveConnection (set a connection, read it back), Open(SQL) runs the
// statement and stands on the first record, Fields (Count, Fields(i) or Fields.Item(i), from 0,
// with Name, ActualSize and Value), RecordCount (-1: ODBC gives a forward-only cursor), Eof,
// MoveNext, Close. Values are Null, Int64, Double, Date or text; ActualSize is the value's size in
// bytes (a text's UTF-16 bytes) and 0 for NULL. Driver diagnostics raise EOleException with the
// driver's message; a missing driver manager raises EOleException "ODBC driver manager not found".
#include "platform/rtl/ComObj.h"

// Registers the two ProgIDs (the unit "ADODB" of RegisterDataAccessUnits does this at start-up).
void RegisterADOClasses();
void UnregisterADOClasses();

// The names of the installed ODBC drivers (SQLDrivers).
std::vector<String> ODBCDriverNames();
