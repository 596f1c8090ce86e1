// An ODBC driver for the tests of the Access import, registered under the Access driver's name in
// a test's own driver list: SQLite's ODBC driver, which this module links, with the connection
// attribute of Access files (DBQ=<file>) read as SQLite's (Database=<file>). Every other function
// the driver manager asks for is SQLite's own, found through this module's dependency.
#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <string>

namespace {

using TDriverConnectW = SQLRETURN(SQL_API*)(SQLHDBC, SQLHWND, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*,
                                            SQLSMALLINT, SQLSMALLINT*, SQLUSMALLINT);

// SQLite's SQLDriverConnectW, from the driver this module depends on.
TDriverConnectW SQLiteDriverConnect() {
  static const TDriverConnectW Connect = [] {
    void* const self = dlopen(ZELK_SQLITE_ODBC_DRIVER, RTLD_NOW | RTLD_NOLOAD);
    return self ? reinterpret_cast<TDriverConnectW>(dlsym(self, "SQLDriverConnectW")) : nullptr;
  }();
  return Connect;
}

bool IsKey(const std::basic_string<SQLWCHAR>& S, std::size_t At, const char* Key) {
  for (std::size_t i = 0; Key[i]; ++i)
    if (At + i >= S.size() || std::toupper(static_cast<int>(S[At + i])) != Key[i]) return false;
  return true;
}

// "...;DBQ=file;..." with each attribute DBQ renamed Database.
std::basic_string<SQLWCHAR> WithDatabase(const SQLWCHAR* In, SQLSMALLINT Length) {
  std::basic_string<SQLWCHAR> s;
  if (Length == SQL_NTS)
    for (const SQLWCHAR* p = In; *p; ++p) s += *p;
  else
    s.assign(In, static_cast<std::size_t>(Length));
  const std::basic_string<SQLWCHAR> database = {'D', 'a', 't', 'a', 'b', 'a', 's', 'e', '='};
  for (std::size_t at = 0; at < s.size();) {
    if (IsKey(s, at, "DBQ=")) s.replace(at, 4, database);
    const std::size_t next = s.find(SQLWCHAR(';'), at);
    at = next == std::basic_string<SQLWCHAR>::npos ? s.size() : next + 1;
  }
  return s;
}

}  // namespace

extern "C" SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC Connection, SQLHWND Window, SQLWCHAR* In,
                                               SQLSMALLINT InLength, SQLWCHAR* Out,
                                               SQLSMALLINT OutMax, SQLSMALLINT* OutLength,
                                               SQLUSMALLINT Completion) {
  const TDriverConnectW connect = SQLiteDriverConnect();
  if (!connect) return SQL_ERROR;
  std::basic_string<SQLWCHAR> attributes = WithDatabase(In, InLength);
  return connect(Connection, Window, attributes.data(), static_cast<SQLSMALLINT>(attributes.size()),
                 Out, OutMax, OutLength, Completion);
}
