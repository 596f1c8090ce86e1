// The exact bytes of the HTML, XHTML, XML, cell text, JSON, fixed-width and CSV files a grid with
// every kind of look saves: cell colours, fonts and alignments of its own and from the colour and
// alignment events, bands, merged blocks, a hidden row and a hidden column, and texts with umlauts,
// sharp s, emoji, line breaks of each kind, tabs, quotes, markup characters, links, control
// characters and empty cells. Each case's file is compared with its golden under data/saved, in the
// settings that change how cells are written, once from a grid of exactly the grid's class (whose
// writers read the stored texts where SaveCell would give them unchanged) and once from a
// descendant (whose writers ask SaveCell for every cell): both write the same bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/XMLDOM.h"

namespace saved_documents_test {

constexpr Integer Cols = 7, Rows = 10;

// One fixed column and one fixed row; column 6 is hidden, row 7 too.
const char16_t* const Cells[Rows][Cols] = {
    {u"", u"Name", u"Stadt", u"Notiz", u"Betrag", u"Link", u"Versteckt"},
    {u"1", u"J\u00FCrgen Gro\u00DF", u"K\u00F6ln", u"Zeile eins\r\nZeile zwei", u"1.234,50",
     u"http://example.com/?a=1&b=<2>", u"h1"},
    {u"2", u"\u00C9mile \"Zitat\"", u"Stra\u00DFe", u"Tab\there", u"-17", u"mailto:x@example.com", u"h2"},
    {u"3", u"Emoji \U0001F600 \U0001F389", u"A&B <c>", u"lone\rCR", u"0", u"<b>fett</b>", u""},
    {u"4", u"Block 2 x 2", u"", u"lf\nonly", u"  ", u"", u"h4"},
    {u"5", u"", u"", u"a, b; c", u"", u"Grad \u00B0 \u20AC \u4E2D", u""},
    {u"6", u"  spaces  around  ", u"x > y", u"\u0001ctrl\u001F", u"42", u"https://b\u00FCcher.de/x y", u"h6"},
    {u"7", u"hidden row", u"verborgen", u"\u00E4\u00F6\u00FC", u"7", u"", u"h7"},
    {u"8", u"Ende", u"\u20AC 5", u"'single'", u"3.5", u"<br>", u"h8"},
    {u"9", u"", u"", u"", u"", u"", u""},
};

class TLookGrid : public TRecordingGrid {
  ZELK_CLASS(TLookGrid, TRecordingGrid)
public:
  using TRecordingGrid::TRecordingGrid;
};

class SavedDocuments : public TGridTest<TNeoStringGrid> {
protected:
  void SetUp() override {
    TGridTest<TNeoStringGrid>::SetUp();
    RegisterXMLDOMClass();
    Folder = std::filesystem::temp_directory_path() /
             ("neogrid_saved_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    TGridTest<TNeoStringGrid>::TearDown();
    std::filesystem::remove_all(Folder);
  }

  // The grid of every look, made anew for each case (the earlier ones stay on the form): of the
  // grid's class itself, or a descendant.
  void MakeLookGrid(bool Descendant) {
    const TGridTestLayout layout{.ColCount = Cols, .RowCount = Rows, .ColWidth = 64};
    G = Descendant ? AddGrid<TLookGrid>(layout) : AddGrid<TNeoStringGrid>(layout);
    G->SetFixedCols(1);
    G->SetFixedRows(1);
    G->SetWordWrap(false);
    for (Integer r = 0; r < Rows; ++r)
      for (Integer c = 0; c < Cols; ++c) G->SetCells(c, r, Cells[r][c]);
    G->MergeCells(2, 0, 2, 1);
    G->MergeCells(1, 4, 2, 2);
    G->MergeCells(4, 6, 2, 1);
    G->GetCellProperties(2, 1)->SetBrushColor(0x00FFFF);
    G->GetCellProperties(2, 1)->SetAlignment(taRightJustify);
    G->GetCellProperties(3, 2)->SetFontStyle(TFontStyles{fsBold, fsItalic});
    G->GetCellProperties(3, 2)->SetWordWrap(true);
    G->GetCellProperties(1, 3)->SetFontColor(0x0000FF);
    G->GetCellProperties(1, 3)->SetFontSize(12);
    G->GetCellProperties(1, 3)->SetFontName(u"DejaVu Serif");
    G->GetCellProperties(4, 1)->SetAlignment(taCenter);
    G->GetCellProperties(4, 1)->SetVAlignment(vtaBottom);
    G->GetCellProperties(5, 8)->SetBrushColor(0x808080);
    G->GetCellProperties(5, 8)->SetFontStyle(TFontStyles{fsUnderline});
    G->GetBands()->SetPrimaryColor(0xF0F0F0);
    G->GetBands()->SetSecondaryColor(0xFFFFFF);
    G->GetBands()->SetPrimaryLength(2);
    G->GetBands()->SetActive(true);
    // The events: row 8's texts blue, the amounts right-aligned and in the middle.
    G->OnGetCellColor = [](TObject*, Integer ARow, Integer, TGridDrawState, TBrush*, TFont* AFont) {
      if (ARow == 8) AFont->SetColor(0xFF0000);
    };
    G->OnGetAlignment = [](TObject*, Integer, Integer ACol, TAlignment& HAlign, TVAlignment& VAlign) {
      if (ACol == 4) {
        HAlign = taRightJustify;
        VAlign = vtaCenter;
      }
    };
    G->HideRow(7);
    G->HideColumn(6);
  }

  String Path(const std::string& Name) const { return UTF8ToString((Folder / Name).string()); }
  std::string Bytes(const std::string& Name) const {
    std::ifstream in(Folder / Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Compares the file with the golden of the same name; the file is kept under the test output
  // for a person to look at.
  void ExpectGolden(const std::string& Name) const {
    const std::string actual = Bytes(Name);
    std::ofstream(UiTest::OutputPath(("saved-" + Name).c_str()), std::ios::binary) << actual;
    std::ifstream in(std::string(ZELK_TEST_DATA) + "/saved/" + Name, std::ios::binary);
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(golden.empty()) << "no golden saved/" << Name;
    EXPECT_EQ(actual, golden) << "golden saved/" << Name << "; this run's file: "
                              << UiTest::OutputPath(("saved-" + Name).c_str());
  }

  std::filesystem::path Folder;
};

struct TSaveCase {
  const char* File;
  // The settings of the case, on the grid of every look.
  std::function<void(TNeoStringGrid&)> Settings;
  // The save into the file's path.
  std::function<void(TNeoStringGrid&, const String&)> Save;
};

void SaveHTML(TNeoStringGrid& G, const String& File) { G.SaveToHTML(File, false, true); }
void SaveXML(TNeoStringGrid& G, const String& File) { G.SaveToXML(File, u"grid", u"row", nullptr, true); }

void AsXHTML(TNeoStringGrid& G) { G.GetHTMLSettings()->SetXHTML(true); }

// Every character converted, blanks kept, colours left out, links with their whole address.
void Converted(TNeoStringGrid& G) {
  THTMLSettings* h = G.GetHTMLSettings();
  h->SetConvertSpecialChars(true);
  h->SetNonBreakingText(true);
  h->SetSaveColor(false);
  h->SetSummary(u"Alle Zellen");
  h->SetTableStyle(u"style=\"border-collapse: collapse\"");
  h->GetColWidths()->Add(40);
  h->GetColWidths()->Add(90);
  h->SetHeaderText(u"<p>Kopf \u00E4</p>\r\n");
  h->SetFooterText(u"<p>Fu\u00DF</p>");
  h->SetPrefixTag(u"<div>");
  h->SetSuffixTag(u"</div>");
  G.SetURLShow(true);
  G.SetURLFull(true);
}

void SaveJSON(TNeoStringGrid& G, const String& File) { G.SaveToJSON(File, u"row", nullptr); }
void SaveFixed(TNeoStringGrid& G, const String& File) {
  TIntList widths(0, 0);
  G.SaveToFixed(File, &widths);
}

// A check box in an empty cell, checked, and one in a cell with a caption: the first saves its
// check text.
void CheckBoxes(TNeoStringGrid& G) {
  G.AddCheckBox(2, 9, true, false);
  G.AddCheckBox(3, 5, false, false);
}

const TSaveCase SaveCases[] = {
    {"default.html", nullptr, SaveHTML},
    {"links.html", [](TNeoStringGrid& G) { G.SetURLShow(true); }, SaveHTML},
    {"converted.html", Converted, SaveHTML},
    {"ascii.html", [](TNeoStringGrid& G) { G.SetSaveFixedCells(true); },
     [](TNeoStringGrid& G, const String& F) { G.SaveToHTML(F, false, false); }},
    {"utf16.html",
     [](TNeoStringGrid& G) {
       G.SetEncoding(geUnicode);
       G.GetHTMLSettings()->SetNonBreakingText(true);
     },
     SaveHTML},
    {"hidden-saved.html",
     [](TNeoStringGrid& G) {
       G.SetSaveHiddenCells(true);
       G.SetSaveFixedCells(true);
       G.GetHTMLSettings()->GetColWidths()->Add(33);
     },
     SaveHTML},
    {"default.xhtml", AsXHTML, SaveHTML},
    {"converted.xhtml",
     [](TNeoStringGrid& G) {
       Converted(G);
       AsXHTML(G);
     },
     SaveHTML},
    {"fixed.xhtml",
     [](TNeoStringGrid& G) {
       AsXHTML(G);
       G.SetSaveFixedCells(true);
       G.SetURLShow(true);
       G.GetHTMLSettings()->SetNonBreakingText(true);
     },
     SaveHTML},
    {"rect.xhtml", AsXHTML,
     [](TNeoStringGrid& G, const String& F) {
       const std::string document = UTF8Encode(G.SaveRectToHTMLString(TGridRect{2, 2, 5, 6}, String()));
       std::ofstream(UTF8Encode(F), std::ios::binary) << document;
     }},
    {"latin1.xml", nullptr, SaveXML},
    {"utf8.xml",
     [](TNeoStringGrid& G) { G.SetXMLEncoding(u"utf-8"); },
     [](TNeoStringGrid& G, const String& F) {
       TStringList names;
       names.Add(u"nr");
       names.Add(u"name");
       G.SaveToXML(F, u"liste", u"satz", &names, false);
     }},
    {"ansi.xml",
     [](TNeoStringGrid& G) {
       G.SetXMLEncoding(u"windows-1252");
       G.SetSaveHiddenCells(true);
     },
     SaveXML},
    {"ascii.xml",
     [](TNeoStringGrid& G) {
       G.SetXMLEncoding(u"us-ascii");
       G.SetQuoteEmptyCells(false);
       G.SetSaveFixedCells(true);
     },
     SaveXML},
    {"cells.txt", CheckBoxes, [](TNeoStringGrid& G, const String& F) { G.SaveToFile(F, true); }},
    {"cells-ansi.txt",
     [](TNeoStringGrid& G) {
       G.SetSaveHiddenCells(true);
       G.SetSaveFixedCells(true);
     },
     [](TNeoStringGrid& G, const String& F) { G.SaveToFile(F, false); }},
    {"merged.txt",
     [](TNeoStringGrid& G) {
       G.SetSaveMergedCells(true);
       G.SetSaveVirtCells(false);
     },
     [](TNeoStringGrid& G, const String& F) { G.SaveToFile(F, true); }},
    {"grid.json", CheckBoxes, SaveJSON},
    {"named.json", [](TNeoStringGrid& G) { G.SetSaveFixedCells(true); },
     [](TNeoStringGrid& G, const String& F) {
       TStringList names;
       for (const char16_t* name : {u"nr", u"Name \"1\"", u"Stadt", u"Notiz", u"Betrag", u"Link", u"\u00FCbrig"})
         names.Add(name);
       G.SaveToJSON(F, String(), &names);
     }},
    {"grid.fix", CheckBoxes, SaveFixed},
    {"given.fix",
     [](TNeoStringGrid& G) {
       G.SetMultilineCells(true);
       G.SetSaveHiddenCells(true);
     },
     [](TNeoStringGrid& G, const String& F) {
       TIntList widths(0, 0);
       widths.Add(3);
       widths.Add(0);
       G.SaveToFixed(F, &widths);
     }},
    {"display.txt",
     [](TNeoStringGrid& G) {
       G.OnGetDisplText = [](TObject*, Integer ACol, Integer, String& Value) {
         if (ACol == 2 && !Value.empty()) Value = u"[" + Value + u"]";
       };
     },
     [](TNeoStringGrid& G, const String& F) { G.SaveToFile(F, true); }},
    {"grid.csv", CheckBoxes, [](TNeoStringGrid& G, const String& F) { G.SaveToCSV(F, true); }},
    {"oem.csv", [](TNeoStringGrid& G) { G.SetOemConvert(true); },
     [](TNeoStringGrid& G, const String& F) { G.SaveToCSV(F, false); }},
};

TEST_F(SavedDocuments, EachFileIsItsGoldenByteForByte) {
  for (const bool descendant : {false, true})
    for (const TSaveCase& c : SaveCases) {
      SCOPED_TRACE(std::string(c.File) + (descendant ? " from a descendant" : " from the grid's class"));
      MakeLookGrid(descendant);
      if (c.Settings) c.Settings(*G);
      c.Save(*G, Path(c.File));
      ExpectGolden(c.File);
    }
}

}  // namespace saved_documents_test
