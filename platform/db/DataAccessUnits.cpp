/*
 * Wires the data-access code into the program's unit list; IBDatabase passes no initialiser
 * because its client library is loaded on first use, so it only needs finalising.
 */
#include "platform/db/DataAccessUnits.h"

#include "platform/db/ADODB.h"
#include "platform/db/IBClient.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/ComObj.h"
#include "platform/rtl/Units.h"

void RegisterDataAccessUnits() {
  RegisterUnit(u"IBDatabase", nullptr, &FinalizeDataAccess);
  RegisterUnit(u"ADODB", &RegisterADOClasses, &UnregisterADOClasses);
  RegisterUnit(u"OfficeServers", &RegisterOfficeServers, &UnregisterOfficeServers);
}

void FinalizeDataAccess() {
  CloseAllConnections();
  IBClient::ShutdownClientLibrary();
}
