// An ODBC driver for the tests of the Access import, registered under the Access driver's name in
// a test's own driver list: SQLite's ODBC driver, which this module links, with the connection
// attribute of Access files (DBQ=<file>) read as SQLite's (Database=<file>). Every other function
// the driver manager asks for is SQLite's own, found through this module's dependency. SQLite's
// driver speaks the narrow calls only; the driver manager converts the program's wide ones.
#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <string>

namespace {

using TDriverConnect = SQLRETURN(SQL_API*)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                                           SQLSMALLINT, SQLSMALLINT*, SQLUSMALLINT);

// SQLite's SQLDriverConnect, from the driver this module depends on.
TDriverConnect SQLiteDriverConnect() {
  static const TDriverConnect Connect = [] {
    void* const driver = dlopen(ZELK_SQLITE_ODBC_DRIVER, RTLD_NOW);
    return driver ? reinterpret_cast<TDriverConnect>(dlsym(driver, "SQLDriverConnect")) : nullptr;
  }();
  return Connect;
}

// "...;DBQ=file;..." with each attribute DBQ renamed Database.
std::string WithDatabase(const SQLCHAR* In, SQLSMALLINT Length) {
  const char* text = reinterpret_cast<const char*>(In);
  std::string s =
      Length == SQL_NTS ? std::string(text) : std::string(text, static_cast<std::size_t>(Length));
  for (std::size_t at = 0; at < s.size();) {
    if (s.size() - at >= 4 && std::toupper(static_cast<unsigned char>(s[at])) == 'D' &&
        std::toupper(static_cast<unsigned char>(s[at + 1])) == 'B' &&
        std::toupper(static_cast<unsigned char>(s[at + 2])) == 'Q' && s[at + 3] == '=')
      s.replace(at, 4, "Database=");
    const std::size_t next = s.find(';', at);
    at = next == std::string::npos ? s.size() : next + 1;
  }
  return s;
}

}  // namespace

extern "C" SQLRETURN SQL_API SQLDriverConnect(SQLHDBC Connection, SQLHWND Window, SQLCHAR* In,
                                              SQLSMALLINT InLength, SQLCHAR* Out,
                                              SQLSMALLINT OutMax, SQLSMALLINT* OutLength,
                                              SQLUSMALLINT Completion) {
  const TDriverConnect connect = SQLiteDriverConnect();
  if (!connect) return SQL_ERROR;
  std::string attributes = WithDatabase(In, InLength);
  return connect(Connection, Window, reinterpret_cast<SQLCHAR*>(attributes.data()),
                 static_cast<SQLSMALLINT>(attributes.size()), Out, OutMax, OutLength, Completion);
}
