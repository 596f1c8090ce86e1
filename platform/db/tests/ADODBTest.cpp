// The ADO objects over real ODBC drivers: SQLite's for data, mdbtools' for Access files.
#include "platform/db/ADODB.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/rtl/testsupport/Utf8.h"

namespace {

class ADODB : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterADOClasses();
    FFolder = std::filesystem::temp_directory_path() / ("zelk-ado-" + std::to_string(::getpid()));
    std::filesystem::create_directories(FFolder);
  }
  void TearDown() override {
    UnregisterADOClasses();
    std::filesystem::remove_all(FFolder);
  }

  String SQLiteConnectionString() const {
    return u"Driver={SQLite3};Database=" + UTF8ToString((FFolder / "data.db").string());
  }

  // Runs one statement through a record set of Connection and returns the record set.
  static Variant Run(const Variant& Connection, const String& SQL) {
    const Variant rs = CreateOleObject(u"ADODB.RecordSet");
    OlePut(rs, u"ActiveConnection", Connection);
    OleCall(rs, u"Open", {Variant(SQL)});
    return rs;
  }

  static String OpenFailure(const String& ConnectionString) {
    const Variant connection = CreateOleObject(u"ADODB.Connection");
    try {
      OleCall(connection, u"Open", {Variant(ConnectionString)});
    } catch (const EOleException& E) {
      return E.Message;
    }
    return u"(opened)";
  }

  std::filesystem::path FFolder;
};

TEST_F(ADODB, ARecordSetReadsTextsNumbersAndNullsUntilEof) {
  const Variant connection = CreateOleObject(u"adodb.connection");
  OleCall(connection, u"Open", {Variant(SQLiteConnectionString())});
  Run(connection, u"CREATE TABLE Parts (Name VARCHAR(40), Weight DOUBLE, Count INTEGER)");
  Run(connection, u"INSERT INTO Parts VALUES ('Bolt \u00e4', 2.5, 10)");
  Run(connection, u"INSERT INTO Parts VALUES (NULL, NULL, 3)");

  const Variant rs = Run(connection, u"SELECT * FROM Parts ORDER BY Count DESC");
  EXPECT_EQ(OleCall(rs, u"RecordCount"), Variant(-1));
  const Variant fields = OleCall(rs, u"Fields");
  ASSERT_EQ(OleCall(fields, u"Count"), Variant(3));
  const char16_t* names[] = {u"Name", u"Weight", u"Count"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(OleCall(OleCall(fields, u"Item", {Variant(i)}), u"Name"), Variant(names[i]));

  struct Row {
    Variant Values[3];
    Integer Sizes[3];
  };
  const Row rows[] = {{{Variant(u"Bolt \u00e4"), Variant(2.5), Variant(Int64{10})}, {12, 8, 8}},
                      {{Variant::Null(), Variant::Null(), Variant(Int64{3})}, {0, 0, 8}}};
  for (const Row& row : rows) {
    ASSERT_EQ(OleCall(rs, u"EOF"), Variant(false));
    for (int i = 0; i < 3; ++i) {
      const Variant field = OleCall(rs, u"Fields", {Variant(i)});
      EXPECT_EQ(OleCall(field, u"Value"), row.Values[i]) << U8(VarToStr(OleCall(field, u"Value")));
      EXPECT_EQ(OleCall(field, u"ActualSize"), Variant(row.Sizes[i])) << i;
    }
    OleCall(rs, u"MoveNext");
  }
  EXPECT_EQ(OleCall(rs, u"Eof"), Variant(true));
  // No current record: a field still has its name, its value is missing.
  const Variant atEnd = OleCall(rs, u"Fields", {Variant(0)});
  EXPECT_EQ(OleCall(atEnd, u"Name"), Variant(u"Name"));
  EXPECT_THROW(OleCall(atEnd, u"Value"), EOleException);
  EXPECT_THROW(OleCall(atEnd, u"ActualSize"), EOleException);
  Variant fieldsAlone = OleCall(Run(connection, u"SELECT Name FROM Parts"), u"Fields");   // outlives its record set
  EXPECT_EQ(OleCall(OleCall(fieldsAlone, u"Item", {Variant(0)}), u"Name"), Variant(u"Name"));
  OleCall(rs, u"Close");
  OleCall(connection, u"Close");
  EXPECT_THROW(Run(connection, u"SELECT 1"), EOleException);   // closed
}

TEST_F(ADODB, DriverDiagnosticsBecomeTheMessage) {
  const String noDriver = OpenFailure(u"Driver={No Such Driver};Database=x");
  EXPECT_NE(noDriver.find(u"Can't open lib 'No Such Driver'"), String::npos) << U8(noDriver);
  const Variant connection = CreateOleObject(u"ADODB.Connection");
  OleCall(connection, u"Open", {Variant(SQLiteConnectionString())});
  try {
    Run(connection, u"SELECT * FROM Missing");
    ADD_FAILURE() << "a missing table was read";
  } catch (const EOleException& E) {
    EXPECT_NE(E.Message.find(u"no such table: Missing"), String::npos) << U8(E.Message);
  }
}

// No Access file is kept with the tests: the driver is found under the name the grid uses, and a
// missing file makes the driver itself refuse the connection (mdbtools writes its reason to the
// standard error and posts no diagnostic record).
TEST_F(ADODB, TheAccessDriverIsRegisteredUnderItsUsualName) {
  const std::vector<String> drivers = ODBCDriverNames();
  EXPECT_NE(std::find(drivers.begin(), drivers.end(), u"Microsoft Access Driver (*.mdb)"), drivers.end());
  const String failure =
      OpenFailure(u"Driver={Microsoft Access Driver (*.mdb)};DBQ=" + UTF8ToString((FFolder / "missing.mdb").string()));
  EXPECT_NE(failure, u"(opened)");
  EXPECT_EQ(failure.find(u"Driver Manager"), String::npos) << U8(failure);   // the driver itself answered
}

}  // namespace
