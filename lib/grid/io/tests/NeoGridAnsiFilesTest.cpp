// Files the grid writes in the ANSI code page read back as they were written, also where their
// bytes happen to be valid UTF-8 ("Ã©" is C3 A9, "é" in UTF-8), while a UTF-8 file of another
// program, without a byte-order mark, still reads as UTF-8.
#include <gtest/gtest.h>

#include <functional>

#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/testsupport/Command.h"

namespace ansi_files_test {

// Texts whose ANSI bytes are valid UTF-8 of other characters: C3 A9, D6 80 and C2 AE.
const String Mojibake1 = u"\u00C3\u00A9t\u00C3\u00A9";
const String Mojibake2 = u"\u00D6\u20AC";
const String Mojibake3 = u"\u00C2\u00AE";

class GridAnsiFiles : public GridFileTest {
protected:
  TRecordingGrid* TwoRows() {
    TRecordingGrid* g = MakeFileGrid(2, 2);
    g->SetCells(0, 0, Mojibake1);
    g->SetCells(1, 0, Mojibake2);
    g->SetCells(0, 1, Mojibake3);
    g->SetCells(1, 1, u"plain");
    return g;
  }
  static std::vector<String> Cells(TNeoStringGrid* G) {
    std::vector<String> cells;
    for (Integer r = 0; r < G->GetRowCount(); ++r)
      for (Integer c = 0; c < G->GetColCount(); ++c) cells.push_back(G->GetCells(c, r));
    return cells;
  }
};

TEST_F(GridAnsiFiles, FixedWidthRecordsReadBackInTheirColumns) {
  TRecordingGrid* g = TwoRows();
  TIntList widths(0, 0);
  g->SaveToFixed(Path("fixed.txt"), &widths);
  ASSERT_EQ(widths.GetInteger(0), 6);
  ASSERT_EQ(widths.GetInteger(1), 6);
  EXPECT_EQ(Bytes("fixed.txt"), "\xC3\xA9t\xC3\xA9 \xD6\x80    \r\n\xC2\xAE    plain \r\n") << "ANSI, as the format is";
  TRecordingGrid* back = MakeFileGrid(1, 1);
  TIntList starts(0, 0);
  for (Integer p : {1, 7, 13}) starts.Add(p);
  back->LoadFromFixed(Path("fixed.txt"), &starts, true, -1);
  EXPECT_EQ(Cells(back), Cells(g));
  // Python sees the mark, and the fields in their columns when it reads the file as ANSI.
  const TCommandRun python = RunCommand(
      "python3 -c 'import os, sys\n"
      "f = sys.argv[1]\n"
      "print(os.getxattr(f, \"user.charset\").decode())\n"
      "for line in open(f, encoding=\"cp1252\", newline=\"\"):\n"
      "  print(\"|\".join((line[0:6].strip(), line[6:12].strip())).encode(\"unicode_escape\").decode())' '" +
      (Folder / "fixed.txt").string() + "'");
  EXPECT_EQ(python.Output, "windows-1252\n\\xc3\\xa9t\\xc3\\xa9|\\xd6\\u20ac\n\\xc2\\xae|plain\n");

  // The same bytes from another program carry no mark: valid UTF-8, they read as UTF-8.
  Write("foreign.txt", Bytes("fixed.txt"));
  TRecordingGrid* foreign = MakeFileGrid(1, 1);
  foreign->LoadFromFixed(Path("foreign.txt"), &starts, false, -1);
  EXPECT_EQ(foreign->GetCells(0, 0), u"\u00E9t\u00E9 \u0580 ");
}

TEST_F(GridAnsiFiles, TextFilesInAnsiReadBackAsWritten) {
  struct Case {
    const char* Name;
    std::function<void(TNeoStringGrid*, const String&)> Save, Load;
  };
  const Case cases[] = {
      {"cell file", [](TNeoStringGrid* G, const String& F) { G->SaveToFile(F, false); },
       [](TNeoStringGrid* G, const String& F) { G->LoadFromFile(F); }},
  };
  for (const Case& c : cases) {
    TRecordingGrid* g = TwoRows();
    c.Save(g, Path("ansi.txt"));
    EXPECT_NE(Bytes("ansi.txt").find("\xC3\xA9t\xC3\xA9"), std::string::npos) << c.Name << ": written in ANSI";
    TRecordingGrid* back = MakeFileGrid(1, 1);
    c.Load(back, Path("ansi.txt"));
    EXPECT_EQ(Cells(back), Cells(g)) << c.Name;
  }
}

TEST_F(GridAnsiFiles, PrintSettingsReadBackAsWritten) {
  TRecordingGrid* g = MakeFileGrid(1, 1);
  g->GetPrintSettings()->SetTitleText(Mojibake1 + u" " + Mojibake2);
  g->SavePrintSettings(Path("print.ini"), u"Print");
  TRecordingGrid* back = MakeFileGrid(1, 1);
  back->LoadPrintSettings(Path("print.ini"), u"Print");
  EXPECT_EQ(back->GetPrintSettings()->GetTitleText(), Mojibake1 + u" " + Mojibake2);

  // Letters whose ANSI bytes are no UTF-8 stay ANSI, as ever.
  g->GetPrintSettings()->SetTitleText(u"\u00E9t\u00E9");
  std::filesystem::remove(Folder / "print.ini");
  g->SavePrintSettings(Path("print.ini"), u"Print");
  EXPECT_NE(Bytes("print.ini").find("TitleText=\xE9t\xE9\r\n"), std::string::npos);
  back->LoadPrintSettings(Path("print.ini"), u"Print");
  EXPECT_EQ(back->GetPrintSettings()->GetTitleText(), u"\u00E9t\u00E9");
}

}  // namespace ansi_files_test
