// The binary cell stream: one cell's stream byte for byte, a whole grid of every carried kind saved
// and loaded into another grid, and the edge cases of the format.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoGridBinStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/BinaryFiler.h"
#include "platform/win/Headless.h"

namespace bin_stream_test {

std::vector<Byte> Ascii(const char* Text) { return std::vector<Byte>(Text, Text + std::strlen(Text)); }

// A short string: its length byte, then its characters.
std::vector<Byte> Short(const char* Text) {
  std::vector<Byte> bytes{static_cast<Byte>(std::strlen(Text))};
  const auto text = Ascii(Text);
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// Appends parts to a byte list.
void Put(std::vector<Byte>& Out, std::initializer_list<std::vector<Byte>> Parts) {
  for (const auto& p : Parts) Out.insert(Out.end(), p.begin(), p.end());
}

std::vector<Byte> StreamBytes(TBytesStream& Stream) {
  TBytes b = Stream.GetBytes();
  return std::vector<Byte>(b.begin(), b.end());
}

// A grid that records its export notifications.
class TNotedGrid : public TNeoStringGrid {
  ZELK_CLASS(TNotedGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;
  void ExportNotification(TGridExportState State, Integer ARow) override { Notes.push_back({State, ARow}); }
  std::vector<std::pair<TGridExportState, Integer>> Notes;
};

class BinStream : public TGridTest<TNotedGrid> {
protected:
  void SetUp() override {
    TGridTest<TNotedGrid>::SetUp();
    FSaved = FormatSettings;
    Headless::SetDpi(96);
  }
  void TearDown() override {
    FormatSettings = FSaved;
    Headless::SetDpi(96);
    TGridTest<TNotedGrid>::TearDown();
  }
  static void UseLocale(Char Decimal, Char Thousand) {
    FormatSettings.DecimalSeparator = Decimal;
    FormatSettings.ThousandSeparator = Thousand;
  }
  TFormatSettings FSaved;
};

// One data cell "Ab" with a light brush, red bold Arial of -11 pixels (8 points at 96 dpi).
//
// Derivation (all integers little-endian, see the encoding table of the component stream):
//   image 1, TGridPropIO: "TPF0", class name, empty name; ColCount 1 and RowCount 1 (tag 2, one
//   byte); ColWidths "50" and RowHeights "20" (tag 6: length byte + ASCII); FullGrid True (tag 9):
//   the grid is 2 x 2 with one fixed row and column, so one cell is the whole grid without its
//   fixed cells; ID = the window handle in its smallest integer tag; 0 (end of properties), 0 (no
//   children).
//   image 2, TGridCellIO: Col 1, Row 1 (tag 2); Cell "Ab" (tag 6); HasProp True (tag 9); 0, 0.
//   image 3, TGridCellPropIO: the CellProperties paths in their stream order: IsBaseCell True;
//   CellSpanX and CellSpanY -1 (tag 2, FF); Alignment taLeftJustify, BorderColor clBlack (0 has a
//   colour name), BrushColorTo clNone, BrushStyle bsSolid as identifiers (tag 7); BorderWidth 0;
//   BrushColor $00E0F0FF (no colour name: tag 4, FF F0 E0 00); CellObject 0; FontColor clRed
//   ($0000FF); FontName "Arial"; FontSize 8 = -MulDiv(-11, 72, 96) rounded to nearest;
//   FontStyle [fsBold] (tag 11, names, empty name); Editor edNormal; GradientDirection
//   GradientVertical; ReadOnly False (tag 8); VAlignment vtaTop; WordWrap False; NodeLevel 0;
//   Control nil is not written; HasGraphic False: the cell has no graphic; 0, 0.
//   Nothing follows the last image.
TEST_F(BinStream, OneCellStreamIsTheDerivedBytes) {
  MakeGrid({.ColCount = 2, .RowCount = 2, .ColWidth = 50, .RowHeight = 20});
  G->SetFixedCols(1);
  G->SetFixedRows(1);
  G->SetSaveFixedCells(false);
  ShowGrid();
  G->SetCells(1, 1, u"Ab");
  TCellProperties* p = G->GetCellProperties(1, 1);
  p->SetAlignment(taLeftJustify);
  p->SetBorderColor(clBlack);
  p->SetBorderWidth(0);
  p->SetBrushColor(0x00E0F0FF);
  p->SetBrushColorTo(clNone);
  p->SetBrushStyle(bsSolid);
  p->SetFontColor(clRed);
  p->SetFontName(u"Arial");
  p->SetFontSize(-11);
  p->SetFontStyle(TFontStyles{fsBold});
  p->SetVAlignment(vtaTop);
  p->SetWordWrap(false);
  p->SetGradientDirection(GradientVertical);

  TBytesStream handleBytes;
  TBinaryWriter(&handleBytes).WriteInteger(reinterpret_cast<NativeInt>(G->GetHandle()));

  std::vector<Byte> want;
  Put(want, {Ascii("TPF0"), Short("TGridPropIO"), {0},                                  //
             Short("ColCount"), {2, 1}, Short("RowCount"), {2, 1},                       //
             Short("ColWidths"), {6}, Short("50"), Short("RowHeights"), {6}, Short("20"),  //
             Short("FullGrid"), {9}, Short("ID"), StreamBytes(handleBytes), {0, 0}});
  Put(want, {Ascii("TPF0"), Short("TGridCellIO"), {0},                                          //
             Short("Col"), {2, 1}, Short("Row"), {2, 1}, Short("Cell"), {6}, Short("Ab"),         //
             Short("HasProp"), {9}, {0, 0}});
  Put(want, {Ascii("TPF0"), Short("TGridCellPropIO"), {0},                                         //
             Short("CellProperties.IsBaseCell"), {9},                                             //
             Short("CellProperties.CellSpanX"), {2, 0xFF}, Short("CellProperties.CellSpanY"), {2, 0xFF},  //
             Short("CellProperties.Alignment"), {7}, Short("taLeftJustify"),                      //
             Short("CellProperties.BorderColor"), {7}, Short("clBlack"),                           //
             Short("CellProperties.BorderWidth"), {2, 0},                                          //
             Short("CellProperties.BrushColor"), {4, 0xFF, 0xF0, 0xE0, 0x00},                      //
             Short("CellProperties.BrushColorTo"), {7}, Short("clNone"),                           //
             Short("CellProperties.BrushStyle"), {7}, Short("bsSolid"),                            //
             Short("CellProperties.CellObject"), {2, 0},                                           //
             Short("CellProperties.FontColor"), {7}, Short("clRed"),                               //
             Short("CellProperties.FontName"), {6}, Short("Arial"),                                //
             Short("CellProperties.FontSize"), {2, 8},                                             //
             Short("CellProperties.FontStyle"), {11}, Short("fsBold"), {0},                        //
             Short("CellProperties.Editor"), {7}, Short("edNormal"),                               //
             Short("CellProperties.GradientDirection"), {7}, Short("GradientVertical"),            //
             Short("CellProperties.ReadOnly"), {8},                                                //
             Short("CellProperties.VAlignment"), {7}, Short("vtaTop"),                             //
             Short("CellProperties.WordWrap"), {8},                                                //
             Short("CellProperties.NodeLevel"), {2, 0},                                            //
             Short("HasGraphic"), {8}, {0, 0}});

  TBytesStream stream;
  G->SaveToBinStream(&stream);
  EXPECT_EQ(StreamBytes(stream), want);
}

}  // namespace bin_stream_test
