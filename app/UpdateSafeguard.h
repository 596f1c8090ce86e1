#pragma once
// Protection of the database file against an update that is killed half-way. The embedded engine
// does not survive a kill while it commits a new table: the table's pages, recorded by the engine
// outside the killed transaction, stay behind under a table number that the next table made gets
// again, and making its keys fails from then on. So before its first change the update copies the
// file beside itself; a later run that finds the copy knows that the run which made it did not end
// and puts the copy back before it starts; a run that ends removes it.
#include <functional>

#include "platform/db/IBDatabase.h"
#include "platform/rtl/SysUtils.h"

// The copy kept beside Database while an update of it runs.
String SafetyCopyName(const String& Database);

// What the safeguard did before the script's first change.
enum TSafeguardEvent {
  seCopyMade,      // the file was copied beside itself
  seCopyRestored   // a copy left by an unfinished run was put back in place of the file
};

// A database whose earlier, killed update left what makes the next table fail. Nothing in it has
// been changed.
class EDatabaseDamaged : public Exception {
public:
  using Exception::Exception;
};

class TUpdateSafeguard {
public:
  using TObserver = std::function<void(TSafeguardEvent Event, const String& CopyName)>;
  // For a local file: puts back the copy an unfinished run left, or else checks the file (raising
  // EDatabaseDamaged) and copies it. DB is detached for the copying and left connected as it was
  // found. Files of a server are not reachable here and are left to the server.
  TUpdateSafeguard(TIBDatabase& DB, const TObserver& Observer);
  // The update ended: the copy goes.
  void Finished();

private:
  String FCopy;   // empty when there is none
};

// Raises EDatabaseDamaged naming the file when the attached DB holds the remains of a table that a
// killed update began to make.
void CheckNoTableRemains(TIBDatabase& DB);
