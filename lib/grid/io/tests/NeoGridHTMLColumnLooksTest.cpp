// The looks an HTML export gives the cells of a grid of the grid's own class, where the plain
// cells of a column take the look its first plain cell of the same band has, against the document
// of a descendant that passes every cell through the visual properties (it overrides them with the
// grid's own): the same bytes, in a table of settings (bands, selected and current rows, footers
// and fixed right columns, looks of single cells, merges, hidden rows and columns, XHTML). A
// descendant that colours, aligns or wraps cells in a routine of its own gets the document a grid
// gets whose events do the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoPrintSettings.h"

namespace html_column_looks_test {

constexpr Integer Cols = 6, Rows = 16;

// Every cell's look worked out by the visual properties: an override that is the grid's own.
class TOwnLooksGrid : public TNeoStringGrid {
  ZELK_CLASS(TOwnLooksGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;
  void GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Printing, bool WithSelection,
                           bool DisplayIndex, TBrush* ABrush, TColor& ColorTo, TColor& ColorMirror,
                           TColor& ColorMirrorTo, TFont* AFont, TAlignment& HAlign, TVAlignment& VAlign,
                           bool& WordWrap, TCellGradientDirection& GradientDirection) override {
    TNeoStringGrid::GetVisualProperties(ACol, ARow, AState, Printing, WithSelection, DisplayIndex, ABrush, ColorTo,
                                        ColorMirror, ColorMirrorTo, AFont, HAlign, VAlign, WordWrap, GradientDirection);
  }
};

// Rows of every third row green, in a routine of the class's own.
class TColouringGrid : public TNeoStringGrid {
  ZELK_CLASS(TColouringGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;

protected:
  void DoGetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) override {
    TNeoStringGrid::DoGetCellColor(ACol, ARow, AState, ABrush, AFont);
    if (ARow % 3 == 0) ABrush->SetColor(0x00FF00);
  }
};

// Cells of even rows right-aligned and at the bottom.
class TAligningGrid : public TNeoStringGrid {
  ZELK_CLASS(TAligningGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;

protected:
  void DoGetAlignment(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign) override {
    TNeoStringGrid::DoGetAlignment(ACol, ARow, HAlign, VAlign);
    if (ARow % 2 == 0) {
      HAlign = taRightJustify;
      VAlign = vtaBottom;
    }
  }
};

// Cells of rows 4 and beyond in column 2 wrap their words.
class TWrappingGrid : public TNeoStringGrid {
  ZELK_CLASS(TWrappingGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;

protected:
  void DoGetWordWrap(Integer ACol, Integer ARow, bool& WordWrap) override {
    TNeoStringGrid::DoGetWordWrap(ACol, ARow, WordWrap);
    if (ACol == 2 && ARow >= 4) WordWrap = true;
  }
};

class HTMLColumnLooks : public TGridTest<TNeoStringGrid> {
protected:
  // A grid of Cols x Rows cells of the class TOther with one fixed row and column, texts that need
  // escapes, empty and blank cells, and Settings applied.
  template <class TOther>
  TNeoStringGrid* MakeLooksGrid(const std::function<void(TNeoStringGrid&)>& Settings) {
    TNeoStringGrid* g = AddGrid<TOther>(TGridTestLayout{.ColCount = Cols, .RowCount = Rows, .ColWidth = 64});
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->SetWordWrap(false);
    for (Integer r = 0; r < Rows; ++r)
      for (Integer c = 0; c < Cols; ++c) {
        String text = IntToStr(c) + u"/" + IntToStr(r);
        if ((r + c) % 5 == 0) text = String();
        if ((r + c) % 7 == 0) text = u"a<b> & \"c\"\r\nK\u00F6ln \U0001F600";
        if (r == 3 && c == 4) text = u"   ";
        g->SetCells(c, r, text);
      }
    if (Settings) Settings(*g);
    return g;
  }
  static std::string Document(TNeoStringGrid* Grid) { return UTF8Encode(Grid->SaveToHTMLString(String())); }
};

struct TLooksCase {
  const char* Name;
  std::function<void(TNeoStringGrid&)> Settings;
};

void Bands(TNeoStringGrid& G) {
  G.GetBands()->SetPrimaryColor(0xF0F0F0);
  G.GetBands()->SetSecondaryColor(0xE0FFFF);
  G.GetBands()->SetPrimaryLength(2);
  G.GetBands()->SetSecondaryLength(3);
  G.GetBands()->SetActive(true);
}

void SelectedRows(TNeoStringGrid& G) {
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  G.SetRowSelect(4, true);
  G.SetRowSelect(9, true);
  G.SetRow(6);
  G.SetCol(2);
}

void OwnLooks(TNeoStringGrid& G) {
  G.GetCellProperties(2, 5)->SetBrushColor(0x00FFFF);
  G.GetCellProperties(2, 5)->SetAlignment(taRightJustify);
  G.GetCellProperties(3, 6)->SetFontStyle(TFontStyles{fsBold, fsItalic});
  G.GetCellProperties(3, 6)->SetWordWrap(true);
  G.GetCellProperties(1, 7)->SetFontColor(0x0000FF);
  G.GetCellProperties(1, 7)->SetFontSize(12);
  G.GetCellProperties(1, 7)->SetFontName(u"DejaVu Serif");
  G.GetCellProperties(4, 2)->SetVAlignment(vtaBottom);
}

const TLooksCase LooksCases[] = {
    {"plain", nullptr},
    {"bands", Bands},
    {"bands from the fixed cells", [](TNeoStringGrid& G) {
       Bands(G);
       G.SetSaveFixedCells(true);
     }},
    {"selected and current rows", SelectedRows},
    {"selected rows in bands", [](TNeoStringGrid& G) {
       SelectedRows(G);
       Bands(G);
       G.SetActiveCellShow(true);
     }},
    {"footer and fixed right column", [](TNeoStringGrid& G) {
       G.SetFixedFooters(1);
       G.SetFixedRightCols(1);
       G.SetSaveFixedCells(true);
     }},
    {"looks of single cells", OwnLooks},
    {"merged, hidden and moved", [](TNeoStringGrid& G) {
       OwnLooks(G);
       Bands(G);
       G.MergeCells(2, 0, 2, 1);
       G.MergeCells(1, 8, 2, 3);
       G.HideRow(5);
       G.HideColumn(3);
       G.MoveColumn(1, 4);
     }},
    {"rows of merged, checked and commented cells among rows without objects", [](TNeoStringGrid& G) {
       G.MergeCells(2, 4, 3, 2);
       G.MergeCells(1, 10, 1, 3);
       G.AddCheckBox(3, 12, true, false);
       G.AddComment(4, 13, u"note");
       G.GetCellProperties(5, 14)->SetBrushColor(0x00FFFF);
       G.HideRow(11);
     }},
    {"xhtml with colours off", [](TNeoStringGrid& G) {
       Bands(G);
       OwnLooks(G);
       G.GetHTMLSettings()->SetXHTML(true);
       G.GetHTMLSettings()->SetSaveColor(false);
       G.GetHTMLSettings()->GetColWidths()->Add(30);
       G.GetHTMLSettings()->GetColWidths()->Add(50);
     }},
    {"fixed always and fixed font", [](TNeoStringGrid& G) {
       Bands(G);
       G.SetFixedColAlways(true);
       G.SetFixedRowAlways(true);
       G.GetFixedFont()->SetStyle(TFontStyles{fsBold});
       G.SetSaveFixedCells(true);
     }},
};

TEST_F(HTMLColumnLooks, ColumnLooksWriteTheDocumentOfEveryCellsLooks) {
  for (const TLooksCase& c : LooksCases) {
    SCOPED_TRACE(c.Name);
    const std::string plain = Document(MakeLooksGrid<TNeoStringGrid>(c.Settings));
    const std::string own = Document(MakeLooksGrid<TOwnLooksGrid>(c.Settings));
    EXPECT_EQ(plain, own);
  }
}

class HTMLOverriddenLooks : public HTMLColumnLooks {
public:
  TNeoStringGrid* Colouring() { return MakeLooksGrid<TColouringGrid>(Bands); }
  TNeoStringGrid* Aligning() { return MakeLooksGrid<TAligningGrid>(Bands); }
  TNeoStringGrid* Wrapping() { return MakeLooksGrid<TWrappingGrid>(Bands); }
};

TEST_F(HTMLOverriddenLooks, RoutinesOfTheClassLookAsTheEventsDo) {
  const struct {
    const char* Name;
    TNeoStringGrid* (HTMLOverriddenLooks::*Make)();
    std::function<void(TNeoStringGrid&)> Events;   // the same looks given through the grid's events
  } cases[] = {
      {"colour", &HTMLOverriddenLooks::Colouring,
       [](TNeoStringGrid& G) {
         G.OnGetCellColor = [](TObject*, Integer ARow, Integer, TGridDrawState, TBrush* ABrush, TFont*) {
           if (ARow % 3 == 0) ABrush->SetColor(0x00FF00);
         };
       }},
      {"alignment", &HTMLOverriddenLooks::Aligning,
       [](TNeoStringGrid& G) {
         G.OnGetAlignment = [](TObject*, Integer ARow, Integer, TAlignment& HAlign, TVAlignment& VAlign) {
           if (ARow % 2 == 0) {
             HAlign = taRightJustify;
             VAlign = vtaBottom;
           }
         };
       }},
      {"word wrap", &HTMLOverriddenLooks::Wrapping,
       [](TNeoStringGrid& G) {
         G.OnGetWordWrap = [](TObject*, Integer ACol, Integer ARow, bool& WordWrap) {
           if (ACol == 2 && ARow >= 4) WordWrap = true;
         };
       }},
  };
  const std::string untouched = Document(MakeLooksGrid<TNeoStringGrid>(Bands));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string overridden = Document((this->*c.Make)());
    const std::string byEvents = Document(MakeLooksGrid<TNeoStringGrid>([&](TNeoStringGrid& G) {
      Bands(G);
      c.Events(G);
    }));
    EXPECT_NE(byEvents, untouched);
    EXPECT_EQ(overridden, byEvents);
  }
}

}  // namespace html_column_looks_test
