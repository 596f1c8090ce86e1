#include "app/UpdateSafeguard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/db/IBClient.h"
#include "platform/db/IBQuery.h"

namespace {

// An open file descriptor, closed on every path.
class TFd {
public:
  explicit TFd(int Fd) : FFd(Fd) {}
  ~TFd() {
    if (FFd >= 0) close(FFd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return FFd; }

private:
  int FFd;
};

[[noreturn]] void RaiseFileError(const char* What, const std::string& Path) {
  throw Exception(UTF8ToString(std::string(What) + " „" + Path + "“: " + std::strerror(errno)));
}

void SyncFolderOf(const std::string& Path) {
  const std::filesystem::path folder = std::filesystem::path(Path).parent_path();
  TFd dir(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) fsync(dir.Get());
}

// Copies From to To so that To is, at every moment, either what it was or a whole copy on disk:
// the bytes go to a file beside To, reach the disk, and then take To's name.
void CopyWhole(const std::string& From, const std::string& To) {
  const std::string part = To + ".tmp";
  // A copy that failed half-way is no copy: its part goes.
  struct TPart {
    const std::string& Path;
    bool Kept = false;
    ~TPart() {
      if (!Kept) std::remove(Path.c_str());
    }
  } partFile{part};
  {
    TFd in(open(From.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) RaiseFileError("Die Datei kann nicht gelesen werden", From);
    // The copy takes the access rights of what it copies, so that a file put back keeps them.
    struct stat from {};
    if (fstat(in.Get(), &from) != 0) RaiseFileError("Die Datei kann nicht gelesen werden", From);
    TFd out(open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, from.st_mode & 07777));
    if (out.Get() < 0) RaiseFileError("Die Datei kann nicht angelegt werden", part);
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    for (;;) {
      const ssize_t n = read(in.Get(), buffer.get(), 1 << 20);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) RaiseFileError("Die Datei kann nicht gelesen werden", From);
      if (n == 0) break;
      for (ssize_t done = 0; done < n;) {
        const ssize_t w = write(out.Get(), buffer.get() + done, static_cast<std::size_t>(n - done));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) RaiseFileError("Die Datei kann nicht geschrieben werden", part);
        done += w;
      }
    }
    if (fsync(out.Get()) != 0) RaiseFileError("Die Datei kann nicht geschrieben werden", part);
  }
  if (std::rename(part.c_str(), To.c_str()) != 0) RaiseFileError("Die Datei kann nicht umbenannt werden", part);
  partFile.Kept = true;
  SyncFolderOf(To);
}

bool IsLocalFile(const String& Database) { return IBClient::ClassifyPath(Database) == IBClient::pkLocal; }

}  // namespace

String SafetyCopyName(const String& Database) { return Database + u".vor-update"; }

void CheckNoTableRemains(TIBDatabase& DB) {
  // The engine hands out the table number stored in RDB$DATABASE to the next table made; pages
  // recorded under that number or above, for no table, are the remains of a killed one.
  TIBQuery probe(nullptr);
  probe.SetDatabase(&DB);
  probe.SetTransaction(DB.GetDefaultTransaction());
  probe.GetSQL()->Add(u"SELECT COUNT(*) FROM RDB$PAGES P WHERE P.RDB$RELATION_ID >="
                      u" (SELECT RDB$RELATION_ID FROM RDB$DATABASE) AND NOT EXISTS"
                      u" (SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_ID = P.RDB$RELATION_ID)");
  probe.Open();
  const Integer remains = probe.GetFields()->GetFields(0)->GetAsInteger();
  probe.Close();
  if (remains == 0) return;
  const String name = DB.GetDatabaseName();
  throw EDatabaseDamaged(u"Die Datenbank „" + name +
                         u"“ ist beschädigt: ein abgebrochenes Update hat Reste einer halb angelegten Tabelle"
                         u" hinterlassen, an denen das Anlegen weiterer Tabellen scheitert. Sie wurde nicht"
                         u" verändert.\r\nReparatur: „gfix -mend " + name +
                         u"“, dann mit gbak sichern und neu herstellen (gbak -b, gbak -c), oder eine"
                         u" Sicherungskopie der Datenbank vom Stand vor dem Update zurückspielen.");
}

TUpdateSafeguard::TUpdateSafeguard(TIBDatabase& DB, const TObserver& Observer) {
  if (!IsLocalFile(DB.GetDatabaseName())) return;
  const bool wasConnected = DB.GetConnected();
  const String copy = SafetyCopyName(DB.GetDatabaseName());
  const std::string file = UTF8Encode(DB.GetDatabaseName()), copyFile = UTF8Encode(copy);
  if (std::filesystem::exists(copyFile)) {
    DB.SetConnected(false);
    CopyWhole(copyFile, file);
    if (Observer) Observer(seCopyRestored, copy);
  } else {
    DB.SetConnected(true);
    CheckNoTableRemains(DB);
    DB.SetConnected(false);
    CopyWhole(file, copyFile);
    if (Observer) Observer(seCopyMade, copy);
  }
  FCopy = copy;
  DB.SetConnected(wasConnected);
}

void TUpdateSafeguard::Finished() {
  if (FCopy.empty()) return;
  const std::string copyFile = UTF8Encode(FCopy);
  if (std::remove(copyFile.c_str()) != 0) RaiseFileError("Die Sicherungskopie kann nicht gelöscht werden", copyFile);
  SyncFolderOf(copyFile);
  FCopy.clear();
}
