// ADO connection and record set over the ODBC driver manager, resolved by name at run time.
//
// The ODBC headers come first: they make up Windows types of their own, of which the wide string
// pointers are renamed and the BOOL macro dropped, so that the runtime's own types follow.
#define LPWSTR ODBC_LPWSTR
// The renames cover both ODBC headers and end before the runtime's headers, which declare the
// plain names again.
#define LPCWSTR ODBC_LPCWSTR
#include <sql.h>
#include <sqlext.h>
#undef LPWSTR
#undef LPCWSTR
#undef BOOL

#include <mutex>
#include <optional>

#include "platform/db/ADODB.h"
#include "platform/rtl/Modules.h"

namespace {

// ---- the driver manager's functions

struct TOdbcApi {
  decltype(&SQLAllocHandle) AllocHandle = nullptr;
  decltype(&SQLFreeHandle) FreeHandle = nullptr;
  decltype(&SQLSetEnvAttr) SetEnvAttr = nullptr;
  decltype(&SQLDriverConnectW) DriverConnect = nullptr;
  decltype(&SQLDisconnect) Disconnect = nullptr;
  decltype(&SQLExecDirectW) ExecDirect = nullptr;
  decltype(&SQLNumResultCols) NumResultCols = nullptr;
  decltype(&SQLDescribeColW) DescribeCol = nullptr;
  decltype(&SQLFetch) Fetch = nullptr;
  decltype(&SQLGetData) GetData = nullptr;
  decltype(&SQLGetDiagRecW) GetDiagRec = nullptr;
  decltype(&SQLDriversW) Drivers = nullptr;
};

// F is deduced from the member passed in, so the cast matches its signature. A missing name gives
// false, which ends the && chain in Odbc at the first gap.
template <class F>
bool Resolve(HMODULE Module, const char* Name, F& Function) {
  Function = reinterpret_cast<F>(GetProcAddress(Module, Name));
  return Function != nullptr;
}

// Loaded once; the module stays loaded for the process.
const TOdbcApi& Odbc() {
  static std::mutex Lock;
  static TOdbcApi Api;
  static bool Loaded = false;
  // Covers both the test and the load. Once Loaded is set, Api is not written again, so callers
  // use the returned reference without the lock.
  std::lock_guard<std::mutex> Guard(Lock);
  if (!Loaded) {
    // Comes before the load, which asks for the Windows name and needs the alias to reach libodbc.
    RegisterModuleAlias(u"odbc32.dll", "libodbc.so.2");
    const HMODULE M = LoadLibraryW(u"odbc32.dll");
    // Filled locally and copied to Api after the whole chain has succeeded, so a failed attempt
    // leaves no half-filled table. Loaded then stays false and the next call tries again.
    TOdbcApi A;
    if (!M || !(Resolve(M, "SQLAllocHandle", A.AllocHandle) && Resolve(M, "SQLFreeHandle", A.FreeHandle) &&
                Resolve(M, "SQLSetEnvAttr", A.SetEnvAttr) && Resolve(M, "SQLDriverConnectW", A.DriverConnect) &&
                Resolve(M, "SQLDisconnect", A.Disconnect) && Resolve(M, "SQLExecDirectW", A.ExecDirect) &&
                Resolve(M, "SQLNumResultCols", A.NumResultCols) && Resolve(M, "SQLDescribeColW", A.DescribeCol) &&
                Resolve(M, "SQLFetch", A.Fetch) && Resolve(M, "SQLGetData", A.GetData) &&
                Resolve(M, "SQLGetDiagRecW", A.GetDiagRec) && Resolve(M, "SQLDriversW", A.Drivers))) {
      if (M) FreeLibrary(M);
      throw EOleException(u"ODBC driver manager not found");
    }
    Api = A;
    Loaded = true;
  }
  return Api;
}

SQLWCHAR* Wide(String& S) { return reinterpret_cast<SQLWCHAR*>(S.data()); }

// The driver's diagnostics of a failed call, one "[state] message" a line.
String Diagnostics(SQLSMALLINT Type, SQLHANDLE Handle) {
  // Records count from 1, and the loop ends at the first number without a record. Another call on
  // the same handle clears its records, so this must run directly after the failed one.
  String Text;
  for (SQLSMALLINT Record = 1;; ++Record) {
    SQLWCHAR State[6] = {}, Message[1024] = {};
    SQLINTEGER Native = 0;
    SQLSMALLINT Length = 0;
    if (!SQL_SUCCEEDED(Odbc().GetDiagRec(Type, Handle, Record, State, &Native, Message, 1024, &Length))) break;
    if (!Text.empty()) Text += u"\n";
    Text += u"[" + String(reinterpret_cast<Char*>(State)) + u"] " + String(reinterpret_cast<Char*>(Message));
  }
  return Text.empty() ? String(u"ODBC call failed") : Text;
}

// An ODBC handle, freed with its owner.
class TOdbcHandle {
public:
  TOdbcHandle(SQLSMALLINT Type, SQLHANDLE Parent) : FType(Type) {
    if (!SQL_SUCCEEDED(Odbc().AllocHandle(Type, Parent, &FHandle))) {
      FHandle = SQL_NULL_HANDLE;
      throw EOleException(u"ODBC handle could not be allocated");
    }
  }
  ~TOdbcHandle() { Odbc().FreeHandle(FType, FHandle); }
  TOdbcHandle(const TOdbcHandle&) = delete;
  TOdbcHandle& operator=(const TOdbcHandle&) = delete;

  SQLHANDLE Get() const { return FHandle; }
  // Raises the handle's diagnostics when Result is a failure.
  SQLRETURN Check(SQLRETURN Result) const {
    // SQL_NO_DATA passes through as an ordinary answer: MoveNext, ReadText and ODBCDriverNames
    // test for it to find their end. Success with information, such as a cut text, passes too.
    if (!SQL_SUCCEEDED(Result) && Result != SQL_NO_DATA) throw EOleException(Diagnostics(FType, FHandle));
    return Result;
  }

private:
  SQLSMALLINT FType;
  SQLHANDLE FHandle = SQL_NULL_HANDLE;
};

std::unique_ptr<TOdbcHandle> NewEnvironment() {
  auto Env = std::make_unique<TOdbcHandle>(SQL_HANDLE_ENV, nullptr);
  // Must be set before a connection is allocated from the environment. The number travels in the
  // pointer argument itself. Under version 3, date columns report the SQL_TYPE_ codes that
  // ReadValue switches on.
  Env->Check(Odbc().SetEnvAttr(Env->Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
  return Env;
}

// ---- Connection

class TADOConnection : public TDispatchObject {
public:
  TADOConnection() {
    Member(u"Open", [this](const TVarArgs& A) { Open(RequiredArg(A, 0).AsString()); return Variant(); });
    Member(u"Close", [this](const TVarArgs&) { Close(); return Variant(); });
  }
  ~TADOConnection() override { Close(); }

  SQLHDBC Handle() const {
    if (!FConnected) throw EOleException(u"Operation is not allowed when the object is closed");
    return FDbc->Get();
  }
  const TOdbcHandle& Dbc() const { return *FDbc; }

private:
  std::unique_ptr<TOdbcHandle> FEnv, FDbc;
  bool FConnected = false;

  void Open(String ConnectionString) {
    Close();
    FEnv = NewEnvironment();
    FDbc = std::make_unique<TOdbcHandle>(SQL_HANDLE_DBC, FEnv->Get());
    SQLSMALLINT OutLength = 0;
    // SQL_DRIVER_NOPROMPT keeps the driver from showing a dialog, so an incomplete string fails
    // with diagnostics. On a throw FConnected is still false, and the next Close frees the handles
    // without a disconnect.
    FDbc->Check(Odbc().DriverConnect(FDbc->Get(), nullptr, Wide(ConnectionString), static_cast<SQLSMALLINT>(ConnectionString.size()),
                                     nullptr, 0, &OutLength, SQL_DRIVER_NOPROMPT));
    FConnected = true;
  }

  void Close() {
    // The order matters: ODBC does not free a connection handle that is still connected, nor an
    // environment that still has connections. With nothing open this does nothing, so Open and the
    // destructor call it without a test.
    if (FConnected) Odbc().Disconnect(FDbc->Get());
    FConnected = false;
    FDbc.reset();
    FEnv.reset();
  }
};

// ---- Record set

struct TADOColumn {
  String Name;
  SQLSMALLINT Type = 0;
};

// Value and size are read in one pass, since a driver need not hand out a column's data twice.
struct TADOValue {
  Variant Value;
  Integer ActualSize = 0;
};

// A field of the current record; at the end of the record set (no record) it has its name, and
// reading its value raises the error of a missing record.
class TADOField : public TDispatchObject {
public:
  // The lambdas hold copies, so a field object keeps the record it was taken from after MoveNext
  // has gone on.
  TADOField(const String& Name, const std::optional<TADOValue>& Value) {
    Member(u"Name", [Name](const TVarArgs&) { return Variant(Name); });
    Member(u"Value", [Value](const TVarArgs&) { return Current(Value).Value; });
    Member(u"ActualSize", [Value](const TVarArgs&) { return Variant(Current(Value).ActualSize); });
  }

private:
  static const TADOValue& Current(const std::optional<TADOValue>& Value) {
    if (!Value) throw EOleException(u"Either BOF or EOF is True, or the current record has been deleted.");
    return *Value;
  }
};

class TADORecordSet : public TDispatchObject, public std::enable_shared_from_this<TADORecordSet> {
public:
  TADORecordSet() {
    Member(u"ActiveConnection", [this](const TVarArgs&) { return FConnection; },
           [this](const TVarArgs&, const Variant& V) { SetConnection(V); });
    Member(u"Open", [this](const TVarArgs& A) {
      // The optional second argument is the connection, set first because Open works on
      // FConnection. Without it the ActiveConnection set earlier is used.
      if (A.size() > 1 && !VarIsEmpty(A[1])) SetConnection(A[1]);
      Open(RequiredArg(A, 0).AsString());
      return Variant();
    });
    Member(u"Fields", [this](const TVarArgs& A) { return A.empty() ? FieldsObject() : Field(A[0]); });
    Member(u"RecordCount", [](const TVarArgs&) { return Variant(-1); });
    Member(u"Eof", [this](const TVarArgs&) { return Variant(Cursor().Eof); });
    Member(u"MoveNext", [this](const TVarArgs&) { MoveNext(); return Variant(); });
    Member(u"Close", [this](const TVarArgs&) { FCursor.reset(); return Variant(); });
  }

private:
  // An open statement with its columns and the current record.
  struct TCursor {
    std::unique_ptr<TOdbcHandle> Stmt;
    std::vector<TADOColumn> Columns;
    std::vector<TADOValue> Row;
    bool Eof = true;
  };
  Variant FConnection;
  std::unique_ptr<TCursor> FCursor;

  void SetConnection(const Variant& V) {
    // The type test comes first so that AsDispatch is asked of a dispatch value. Refusing other
    // objects here lets Open cast by reference.
    if (VarType(V) != varDispatch || !dynamic_cast<TADOConnection*>(V.AsDispatch().get()))
      throw EOleException(u"ActiveConnection must be an ADODB.Connection");
    FConnection = V;
  }

  TCursor& Cursor() const {
    if (!FCursor) throw EOleException(u"Operation is not allowed when the object is closed");
    return *FCursor;
  }

  void Open(String SQL) {
    if (VarIsEmpty(FConnection)) throw EOleException(u"The record set has no active connection");
    const auto& Connection = dynamic_cast<TADOConnection&>(*FConnection.AsDispatch());
    // Built aside: if the statement or a column description fails, FCursor still holds the earlier
    // result.
    auto C = std::make_unique<TCursor>();
    C->Stmt = std::make_unique<TOdbcHandle>(SQL_HANDLE_STMT, Connection.Handle());
    // An UPDATE or DELETE that touches no rows gives SQL_NO_DATA here, which Check lets through.
    C->Stmt->Check(Odbc().ExecDirect(C->Stmt->Get(), Wide(SQL), static_cast<SQLINTEGER>(SQL.size())));
    SQLSMALLINT Count = 0;
    C->Stmt->Check(Odbc().NumResultCols(C->Stmt->Get(), &Count));
    // ODBC numbers columns from 1, Columns and Row from 0. A statement without a result set has
    // Count 0 and leaves Columns empty.
    for (SQLUSMALLINT I = 1; I <= Count; ++I) {
      SQLWCHAR Name[256] = {};
      SQLSMALLINT NameLength = 0, Type = 0, Decimals = 0, Nullable = 0;
      SQLULEN Size = 0;
      C->Stmt->Check(Odbc().DescribeCol(C->Stmt->Get(), I, Name, 256, &NameLength, &Type, &Size, &Decimals, &Nullable));
      C->Columns.push_back({String(reinterpret_cast<Char*>(Name)), Type});
    }
    // Must be in place before MoveNext, which works on FCursor.
    FCursor = std::move(C);
    MoveNext();
  }

  void MoveNext() {
    TCursor& C = Cursor();
    C.Row.clear();
    // Without columns there is no result, and Fetch would fail, so the || stops before it: after
    // an UPDATE, Eof is simply True.
    C.Eof = C.Columns.empty() || C.Stmt->Check(Odbc().Fetch(C.Stmt->Get())) == SQL_NO_DATA;
    if (C.Eof) return;
    // The whole record is read at once and in column order, because many drivers give column data
    // in ascending order and not again. Field can then serve the columns in whatever order the
    // caller asks.
    for (SQLUSMALLINT I = 0; I < C.Columns.size(); ++I) C.Row.push_back(ReadValue(*C.Stmt, I + 1, C.Columns[I].Type));
  }

  static TADOValue ReadValue(const TOdbcHandle& Stmt, SQLUSMALLINT Column, SQLSMALLINT Type) {
    SQLLEN Indicator = 0;
    // For NULL the driver sets the indicator and the result is false, so the cases return Null
    // instead of their zero start value.
    auto Fixed = [&](SQLSMALLINT CType, void* Target, SQLLEN Size) {
      Stmt.Check(Odbc().GetData(Stmt.Get(), Column, CType, Target, Size, &Indicator));
      return Indicator != SQL_NULL_DATA;
    };
    switch (Type) {
      // The driver widens these types to 64 bits, so ActualSize is 8 even for a SMALLINT.
      case SQL_BIT: case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT: {
        SQLBIGINT V = 0;
        if (Fixed(SQL_C_SBIGINT, &V, sizeof V)) return {Variant(Int64{V}), static_cast<Integer>(sizeof V)};
        return {Variant::Null(), 0};
      }
      case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: case SQL_NUMERIC: case SQL_DECIMAL: {
        SQLDOUBLE V = 0;
        if (Fixed(SQL_C_DOUBLE, &V, sizeof V)) return {Variant(Double{V}), static_cast<Integer>(sizeof V)};
        return {Variant::Null(), 0};
      }
      case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TYPE_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT T{};
        if (!Fixed(SQL_C_TYPE_TIMESTAMP, &T, sizeof T)) return {Variant::Null(), 0};
        TDateTime D = 0, Time = 0;
        // With year 0 there is no date to encode: D stays 0 and the result is the time alone.
        if (T.year != 0) TryEncodeDate(static_cast<Word>(T.year), T.month, T.day, D);
        // The fraction counts billionths of a second: 250000000 / 1000000 gives 250 milliseconds.
        // Time is a part of a day, so noon adds 0.5 to the date.
        TryEncodeTime(T.hour, T.minute, T.second, static_cast<Word>(T.fraction / 1000000), Time);
        return {Variant::FromDate(D + Time), static_cast<Integer>(sizeof T)};
      }
      default:
        return ReadText(Stmt, Column);
    }
  }

  // Text in pieces until the driver has given all of it.
  static TADOValue ReadText(const TOdbcHandle& Stmt, SQLUSMALLINT Column) {
    // Each GetData call goes on where the last one stopped. For 3000 characters the indicator
    // reads 6000, 3954 and 1908 bytes, so the pieces are 1023, 1023 and 954; the last returns
    // SQL_SUCCESS and ends the loop.
    String Text;
    SQLWCHAR Buffer[1024];
    for (;;) {
      SQLLEN Indicator = 0;
      const SQLRETURN R = Stmt.Check(Odbc().GetData(Stmt.Get(), Column, SQL_C_WCHAR, Buffer, sizeof Buffer, &Indicator));
      if (R == SQL_NO_DATA) break;
      // Tested before the length is worked out, since the NULL mark is a negative number and not a
      // byte count.
      if (Indicator == SQL_NULL_DATA) return {Variant::Null(), 0};
      // The driver ends each piece with a terminator, which leaves 1023 of the 1024 units for
      // text.
      const std::size_t Room = std::size(Buffer) - 1;
      // The indicator counts the bytes left before this call, not those delivered, hence the cap
      // at Room. With SQL_NO_TOTAL the driver cannot tell the rest, and the buffer is full.
      const std::size_t Got = Indicator == SQL_NO_TOTAL || static_cast<std::size_t>(Indicator) / 2 > Room
                                  ? Room : static_cast<std::size_t>(Indicator) / 2;
      Text.append(reinterpret_cast<const Char*>(Buffer), Got);
      if (R == SQL_SUCCESS) break;
    }
    return {Variant(Text), static_cast<Integer>(Text.size() * sizeof(Char))};
  }

  Variant Field(const Variant& Index) const {
    const TCursor& C = Cursor();
    const Int64 I = Index.AsInt64();
    if (I < 0 || I >= static_cast<Int64>(C.Columns.size()))
      throw EOleException(u"Item cannot be found in the collection corresponding to the requested name or ordinal.");
    const auto At = static_cast<std::size_t>(I);
    // At the end Row is empty while Columns remain, so Row is not indexed and the field gets its
    // name without a value.
    const std::optional<TADOValue> Value = C.Eof ? std::nullopt : std::optional<TADOValue>(C.Row[At]);
    return Variant(TDispatchPtr(std::make_shared<TADOField>(C.Columns[At].Name, Value)));
  }

  Variant FieldsObject();
};

// The Fields collection: Count and Item(i).
class TADOFields : public TDispatchObject {
public:
  // Takes callbacks and runs them at each call, so Count follows a record set that is opened
  // again.
  TADOFields(std::function<Integer()> Count, std::function<Variant(const Variant&)> Item) {
    Member(u"Count", [Count](const TVarArgs&) { return Variant(Count()); });
    Member(u"Item", [Item](const TVarArgs& A) { return Item(RequiredArg(A, 0)); });
  }
};

// The collection keeps its record set alive.
Variant TADORecordSet::FieldsObject() {
  // Needs a record set owned by a shared_ptr, as RegisterADOClasses makes it. The record set does
  // not store the collection, so no ownership cycle arises.
  auto Self = shared_from_this();
  return Variant(TDispatchPtr(std::make_shared<TADOFields>(
      [Self] { return static_cast<Integer>(Self->Cursor().Columns.size()); }, [Self](const Variant& I) { return Self->Field(I); })));
}

}  // namespace

void RegisterADOClasses() {
  // The constructors do not touch ODBC, so registering the classes or creating objects does not
  // load the driver manager; opening a connection does.
  RegisterOleClass(u"ADODB.Connection", {[] { return TDispatchPtr(std::make_shared<TADOConnection>()); }, nullptr});
  RegisterOleClass(u"ADODB.RecordSet", {[] { return TDispatchPtr(std::make_shared<TADORecordSet>()); }, nullptr});
}

void UnregisterADOClasses() {
  UnregisterOleClass(u"ADODB.Connection");
  UnregisterOleClass(u"ADODB.RecordSet");
}

std::vector<String> ODBCDriverNames() {
  const auto Env = NewEnvironment();
  std::vector<String> Names;
  // The first call starts the list and later ones continue it. With no drivers installed the first
  // call gives SQL_NO_DATA and the result is empty.
  SQLUSMALLINT Direction = SQL_FETCH_FIRST;
  for (;;) {
    SQLWCHAR Name[512] = {}, Attributes[2048] = {};
    SQLSMALLINT NameLength = 0, AttributesLength = 0;
    const SQLRETURN R = Env->Check(Odbc().Drivers(Env->Get(), Direction, Name, 512, &NameLength, Attributes, 2048, &AttributesLength));
    if (R == SQL_NO_DATA) break;
    Names.emplace_back(reinterpret_cast<Char*>(Name));
    Direction = SQL_FETCH_NEXT;
  }
  return Names;
}
