// CSV against LibreOffice: a file the grid writes with its default switches reads into LibreOffice
// unchanged (its own CSV of that sheet loads back into the same cells), and LibreOffice's CSV of a
// fixture sheet loads into the grid with the sheet's cells. Skipped when soffice is missing.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/testsupport/Command.h"

namespace csv_libreoffice_test {

// The sheet's CSV as LibreOffice writes it: comma, double quotes, UTF-8.
constexpr const char* CsvFilter = "44,34,76,1";

class GridCSVLibreOffice : public GridFileTest {
protected:
  // Converts Input to CSV in the folder "out" with a profile of the test's own; the CSV's path.
  std::string ToCsv(const std::string& Input, bool InputIsCsv) {
    const std::string command = "soffice -env:UserInstallation=file://" + (Folder / "profile").string() +
                                " --headless" + (InputIsCsv ? std::string(" --infilter=CSV:") + CsvFilter : std::string()) +
                                " --convert-to 'csv:Text - txt - csv (StarCalc):" + CsvFilter + "' --outdir '" +
                                (Folder / "out").string() + "' '" + Input + "' >/dev/null 2>&1";
    EXPECT_EQ(Shell(command), 0) << command;
    return (Folder / "out" / (std::filesystem::path(Input).stem().string() + ".csv")).string();
  }
  // Every cell of a grid, row by row.
  static std::vector<std::vector<String>> Cells(TNeoStringGrid* Grid) {
    std::vector<std::vector<String>> rows;
    for (Integer r = 0; r < Grid->GetRowCount(); ++r) {
      rows.emplace_back();
      for (Integer c = 0; c < Grid->GetColCount(); ++c) rows.back().push_back(Grid->GetCells(c, r));
    }
    return rows;
  }
};

TEST_F(GridCSVLibreOffice, CellsCrossBothWays) {
  if (!HaveCommands("soffice")) GTEST_SKIP() << "soffice (LibreOffice) is not installed: the CSV exchange is not tested";
  const std::vector<std::vector<String>> fixture = {
      {u"a", u"x,y", u"say \"hi\"", u"\"q\",r", u" b", u"", u"l1\r\nl2", u"\u00E9t\u00E9 \u4E2D"},
      {u"plain", u"", u"", u"tail", u"", u"", u"", u""},
  };
  TRecordingGrid* ours = MakeFileGrid(8, 2);
  for (std::size_t r = 0; r < fixture.size(); ++r)
    for (std::size_t c = 0; c < fixture[r].size(); ++c)
      ours->SetCells(static_cast<Integer>(c), static_cast<Integer>(r), fixture[r][c]);
  ours->SaveToCSV(Path("ours.csv"), true);
  TRecordingGrid* back = MakeFileGrid(1, 1);
  back->LoadFromCSV(UTF8ToString(ToCsv((Folder / "ours.csv").string(), true)), TEncoding::UTF8());
  EXPECT_EQ(Cells(back), fixture);

  TRecordingGrid* sheet = MakeFileGrid(1, 1);
  sheet->LoadFromCSV(UTF8ToString(ToCsv(std::string(ZELK_TEST_DATA) + "/csv/sheet.fods", false)), TEncoding::UTF8());
  EXPECT_EQ(Cells(sheet), (std::vector<std::vector<String>>{
                              {u"Name", u"Ort, Land", u"Notiz"},
                              {u"M\u00FCller", u"Z\u00FCrich, CH", u"sagt \"ja\""},
                              {u"zwei", u"", u"erste Zeile\r\nzweite; Zeile"},
                          }));
}

// LibreOffice writes its CSV in UTF-8 without a byte-order mark: the grid reads it as UTF-8 with
// no encoding given, umlauts, emoji (a pair with a modifier, a joined family) and CJK alike.
TEST_F(GridCSVLibreOffice, UnmarkedUtf8ExportLoadsWithTheSheetsCells) {
  if (!HaveCommands("soffice")) GTEST_SKIP() << "soffice (LibreOffice) is not installed: the CSV exchange is not tested";
  const std::string csv = ToCsv(std::string(ZELK_TEST_DATA) + "/csv/scripts.fods", false);
  std::ifstream in(csv, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << "LibreOffice wrote a byte-order mark";
  ASSERT_NE(bytes.find("\xC3\x84pfel"), std::string::npos) << "LibreOffice wrote no UTF-8";
  TRecordingGrid* sheet = MakeFileGrid(1, 1);
  sheet->LoadFromCSV(UTF8ToString(csv));
  EXPECT_EQ(Cells(sheet), (std::vector<std::vector<String>>{
                              {u"\u00C4pfel", u"Gr\u00FC\u00DFe aus K\u00F6ln", u"\u00DF"},
                              {u"\U0001F600", u"\U0001F44D\U0001F3FD ok", u"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
                              {u"\u6F22\u5B57\u30C6\u30B9\u30C8", u"\u4E2D\u6587\uFF0C\u6807\u70B9",
                               u"\uD55C\uAD6D\uC5B4\r\nzweite Zeile"},
                          }));
}

}  // namespace csv_libreoffice_test
