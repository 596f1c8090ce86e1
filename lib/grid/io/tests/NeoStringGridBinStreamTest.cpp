// The binary cell stream: one cell's stream byte for byte, a whole grid of every carried kind saved
// and loaded into another grid, and the edge cases of the format.
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/testsupport/CellPropertiesText.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoGridBinStream.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/Math.h"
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

using TNotedGrid = TRecordingGrid;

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


String IconFixture() {
  const std::string data = ZELK_TEST_DATA;
  return UTF8ToString(data.substr(0, data.rfind("/lib/grid/")) + "/platform/ui/tests/data/alpha-icon.ico");
}

// A bitmap whose every pixel differs from its neighbours.
void PaintPattern(TBitmap& Bitmap) {
  Bitmap.SetSize(5, 4);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 5; ++x) Bitmap.GetCanvas()->SetPixels(x, y, static_cast<TColor>(RGB(x * 50, y * 60, 200)));
}

void ExpectSamePixels(TBitmap* Want, TBitmap* Got) {
  ASSERT_NE(Got, nullptr);
  ASSERT_EQ(Got->GetWidth(), Want->GetWidth());
  ASSERT_EQ(Got->GetHeight(), Want->GetHeight());
  for (Integer y = 0; y < Want->GetHeight(); ++y)
    for (Integer x = 0; x < Want->GetWidth(); ++x)
      EXPECT_EQ(Got->GetCanvas()->GetPixels(x, y), Want->GetCanvas()->GetPixels(x, y)) << x << "," << y;
}

TBytes SavedBytes(TGraphic* Graphic) {
  TBytesStream stream;
  Graphic->SaveToStream(&stream);
  return stream.GetBytes();
}

// Every carried kind in one 6 x 6 grid, saved under a comma locale at 96 dpi and loaded into a
// smaller grid under a point locale. The bitmap cell carries a comment and is followed by more
// cells: each of them must still come back.
TEST_F(BinStream, WholeGridRoundTripsEveryCarriedKind) {
  MakeGrid({.ColCount = 6, .RowCount = 6, .ColWidth = 40, .RowHeight = 18});
  TNotedGrid* H = AddGrid({.Bounds = {0, 260, 200, 300}, .ColCount = 3, .RowCount = 3});
  TCustomImageList images(Form);
  images.SetSize(8, 8);
  TBitmap strip;
  strip.SetSize(80, 8);
  images.Add(&strip, nullptr);
  G->SetGridImages(&images);
  H->SetGridImages(&images);
  G->SetSaveFixedCells(true);
  ShowGrid();
  G->SetColWidths(2, 77);
  G->SetRowHeights(3, 31);
  UseLocale(u',', u'.');

  for (Integer r = 0; r < 6; ++r)
    for (Integer c = 0; c < 6; ++c) G->SetCells(c, r, Format(u"r%dc%d", {r, c}));
  G->SetCells(2, 4, u"1.234,5");
  G->MergeCells(1, 1, 2, 2);
  G->AddColorComment(4, 1, u"plain note", clRed);
  TBitmap bmp;
  PaintPattern(bmp);
  G->AddBitmap(5, 1, &bmp, false, haLeft, vaTop);
  G->AddColorComment(5, 1, u"bitmap note", clBlue);
  TIcon icon;
  icon.LoadFromFile(IconFixture());
  G->AddIcon(1, 3, &icon, haCenter, vaCenter);
  TPicture picture;
  picture.Assign(&bmp);
  G->AddPicture(2, 3, &picture, false, noStretch, 2, haLeft, vaTop);
  const String bmpFile = UTF8ToString(std::string(ZELK_TEST_OUTPUT) + "/binstream-filepicture.bmp");
  bmp.SaveToFile(bmpFile);
  TFilePicture filePicture;
  filePicture.SetFilename(bmpFile);
  G->AddFilePicture(3, 3, &filePicture, false, noStretch, 0, haLeft, vaTop);
  G->AddImageIdx(4, 3, 7, haLeft, vaTop);
  G->AddColorComment(4, 3, u"image note", clGreen);
  G->GetCellProperties(5, 3)->SetFontSize(-11);
  G->GetCellProperties(1, 4)->SetFontSize(-16);
  G->SetColors(3, 4, 0x00123456);
  G->SetFontStyles(3, 4, TFontStyles{fsItalic, fsUnderline});

  TBytesStream stream;
  G->SaveToBinStream(&stream);
  UseLocale(u'.', u',');
  stream.SetPosition(0);
  H->LoadFromBinStream(&stream);

  ASSERT_EQ(H->GetColCount(), 6);
  ASSERT_EQ(H->GetRowCount(), 6);
  EXPECT_EQ(H->GetColWidths(2), 77);
  EXPECT_EQ(H->GetRowHeights(3), 31);
  // SaveCell writes a merge's text into every cell it covers (SaveMergedCells).
  const auto covered = [](Integer c, Integer r) { return c >= 1 && c <= 2 && r >= 1 && r <= 2; };
  for (Integer r = 0; r < 6; ++r)
    for (Integer c = 0; c < 6; ++c) {
      const String want = c == 2 && r == 4 ? String(u"1,234.5") : covered(c, r) ? String(u"r1c1") : Format(u"r%dc%d", {r, c});
      EXPECT_EQ(H->GetCells(c, r), want) << c << "," << r;
    }
  EXPECT_EQ(H->GetCellProperties(1, 1)->GetCellSpanX(), 1);
  EXPECT_EQ(H->GetCellProperties(1, 1)->GetCellSpanY(), 1);
  EXPECT_EQ(H->GetCellProperties(2, 2)->GetIsBaseCell(), G->GetCellProperties(2, 2)->GetIsBaseCell());

  TCellGraphic* plain = H->GetCellGraphic(4, 1);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetCellType(), ctNone);
  EXPECT_EQ(plain->GetCellComment(), u"plain note");
  EXPECT_EQ(plain->GetCommentColor(), clRed);
  EXPECT_EQ(plain->GetCellText(), u"");

  TCellGraphic* bitmapCell = H->GetCellGraphic(5, 1);
  ASSERT_NE(bitmapCell, nullptr);
  EXPECT_EQ(bitmapCell->GetCellType(), ctBitmap);
  EXPECT_EQ(bitmapCell->GetCellComment(), u"bitmap note");
  EXPECT_EQ(bitmapCell->GetCommentColor(), clBlue);
  ExpectSamePixels(&bmp, H->GetBitmap(5, 1));

  TCellGraphic* iconCell = H->GetCellGraphic(1, 3);
  ASSERT_NE(iconCell, nullptr);
  EXPECT_EQ(iconCell->GetCellType(), ctIcon);
  EXPECT_EQ(iconCell->GetCellHAlign(), haCenter);
  ASSERT_NE(iconCell->GetCellIcon(), nullptr);
  EXPECT_EQ(SavedBytes(iconCell->GetCellIcon()), SavedBytes(&icon));

  TPicture* loadedPicture = H->GetPicture(2, 3);
  ASSERT_NE(loadedPicture, nullptr);
  ExpectSamePixels(&bmp, dynamic_cast<TBitmap*>(loadedPicture->GetGraphic()));
  EXPECT_EQ(H->GetCellGraphic(2, 3)->GetCellIndex(), G->GetCellGraphic(2, 3)->GetCellIndex());

  TFilePicture* loadedFile = H->GetFilePicture(3, 3);
  ASSERT_NE(loadedFile, nullptr);
  EXPECT_EQ(loadedFile->GetFilename(), bmpFile);
  EXPECT_EQ(loadedFile->GetWidth(), 5);

  Integer idx = -1;
  ASSERT_TRUE(H->GetImageIdx(4, 3, idx));
  EXPECT_EQ(idx, 7);
  EXPECT_EQ(H->GetComment(4, 3), u"image note");
  EXPECT_EQ(H->GetCellGraphic(4, 3)->GetCommentColor(), clGreen);

  EXPECT_EQ(H->GetCellProperties(5, 3)->GetFontSize(), -11);
  EXPECT_EQ(H->GetCellProperties(1, 4)->GetFontSize(), -16);
  EXPECT_EQ(H->GetColors(3, 4), static_cast<TColor>(0x00123456));
  EXPECT_EQ(H->GetFontStyles(3, 4), (TFontStyles{fsItalic, fsUnderline}));

  // The loaded grid saves its payloads again: a second round trip, into a grid of its own, keeps them.
  TBytesStream again;
  H->SaveToBinStream(&again);
  again.SetPosition(0);
  TNotedGrid* K = AddGrid({.Bounds = {220, 260, 420, 300}, .ColCount = 3, .RowCount = 3});
  K->LoadFromBinStream(&again);
  ExpectSamePixels(&bmp, K->GetBitmap(5, 1));
  ASSERT_NE(K->GetCellGraphic(1, 3), nullptr);
  ASSERT_NE(K->GetCellGraphic(1, 3)->GetCellIcon(), nullptr);
  EXPECT_EQ(SavedBytes(K->GetCellGraphic(1, 3)->GetCellIcon()), SavedBytes(&icon));
  ASSERT_NE(K->GetPicture(2, 3), nullptr);
  ExpectSamePixels(&bmp, dynamic_cast<TBitmap*>(K->GetPicture(2, 3)->GetGraphic()));
  ASSERT_NE(K->GetFilePicture(3, 3), nullptr);
  EXPECT_EQ(K->GetFilePicture(3, 3)->GetFilename(), bmpFile);
}


// The cell images of a stream: the grid's image is read and passed over.
std::vector<std::pair<Integer, String>> StoredRowsAndTexts(TBytesStream& Stream) {
  Stream.SetPosition(0);
  TGridPropIO props(nullptr);
  ReadComponent(&Stream, &props);
  std::vector<std::pair<Integer, String>> cells;
  TGridCellIO cell(nullptr);
  TGridCellPropIO cellProp(nullptr);
  while (Stream.GetPosition() < Stream.GetSize()) {
    cell.Reset();
    ReadComponent(&Stream, &cell);
    cells.push_back({cell.FRow, cell.FCell});
    if (cell.FHasProp) ReadComponent(&Stream, &cellProp);
  }
  return cells;
}

TEST_F(BinStream, NotificationsAndProgressFollowTheRectangleHeight) {
  MakeGrid({.ColCount = 3, .RowCount = 6});
  ShowGrid();
  using E = TNeoStringGrid::TGridExportState;
  const struct {
    Integer Top, Bottom;
    std::vector<std::pair<E, Integer>> Notes;
    std::vector<SmallInt> Progress;   // Round((r - top) / Max(1, bottom - top) x 100), changes only
  } cases[] = {
      {2, 2, {}, {0}},
      {1, 3,
       {{TNeoStringGrid::esExportStart, 1}, {TNeoStringGrid::esExportNextRow, 1},
        {TNeoStringGrid::esExportNextRow, 2}, {TNeoStringGrid::esExportNextRow, 3}, {TNeoStringGrid::esExportDone, -1}},
       {0, 50, 100}},
      {0, 4,
       {{TNeoStringGrid::esExportStart, 0}, {TNeoStringGrid::esExportNextRow, 0}, {TNeoStringGrid::esExportNextRow, 1},
        {TNeoStringGrid::esExportNextRow, 2}, {TNeoStringGrid::esExportNextRow, 3}, {TNeoStringGrid::esExportNextRow, 4},
        {TNeoStringGrid::esExportDone, -1}},
       {0, 25, 50, 75, 100}},
  };
  for (const auto& c : cases) {
    G->Notes.clear();
    std::vector<SmallInt> progress;
    G->OnFileProgress = [&](TObject*, SmallInt P) { progress.push_back(P); };
    TBytesStream stream;
    G->SaveRectToBinStream(TRect{0, c.Top, 1, c.Bottom}, &stream, false);
    EXPECT_EQ(G->Notes, c.Notes) << c.Top << ".." << c.Bottom;
    EXPECT_EQ(progress, c.Progress) << c.Top << ".." << c.Bottom;
  }
}

// An empty cell without properties is its indexes and HasProp only; a cell beyond index 65,535
// with text is refused before a byte is written, while empty cells there are left out.
TEST_F(BinStream, EmptyCellsAndIndexesBeyondSixteenBits) {
  MakeGrid({.ColCount = 2, .RowCount = 70002});
  ShowGrid();
  TBytesStream one;
  G->SaveRectToBinStream(TRect{1, 3, 1, 3}, &one, false);
  TGridPropIO props(nullptr);
  one.SetPosition(0);
  ReadComponent(&one, &props);
  std::vector<Byte> want;
  Put(want, {Ascii("TPF0"), Short("TGridCellIO"), {0}, Short("Col"), {2, 1}, Short("Row"), {2, 3},
             Short("HasProp"), {8}, {0, 0}});
  const auto all = StreamBytes(one);
  EXPECT_EQ(std::vector<Byte>(all.begin() + one.GetPosition(), all.end()), want);

  G->SetCells(0, 65535, u"last");
  TBytesStream edge;
  G->SaveRectToBinStream(TRect{0, 65534, 1, 70001}, &edge, false);
  const auto stored = StoredRowsAndTexts(edge);
  ASSERT_EQ(stored.size(), 4u);   // rows 65534 and 65535, two columns each
  EXPECT_EQ(stored[2], (std::pair<Integer, String>{65535, u"last"}));

  G->SetCells(1, 70000, u"far");
  TBytesStream refused;
  try {
    G->SaveRectToBinStream(TRect{0, 65534, 1, 70001}, &refused, false);
    ADD_FAILURE() << "a cell at row 70000 was written";
  } catch (ENeoGridError& e) {
    EXPECT_NE(e.GetMessage().find(u"(1, 70000)"), String::npos) << UTF8Encode(e.GetMessage());
  }
  EXPECT_EQ(refused.GetSize(), 0);
}

// Number texts are stored with "." decimals and "," thousands where they had thousand separators,
// and loaded with the reader's separators: the writer's own settings give back what was written.
TEST_F(BinStream, NumberTextsAcrossLocales) {
  MakeGrid({.ColCount = 3, .RowCount = 3});
  ShowGrid();
  const struct {
    Char WriterDecimal, WriterThousand;
    const Char* Text;
    const Char* Stored;
    Char ReaderDecimal, ReaderThousand;
    const Char* Loaded;
  } cases[] = {
      {u',', u'.', u"1.234,5", u"1,234.5", u',', u'.', u"1.234,5"},
      {u',', u'.', u"1.234,5", u"1,234.5", u'.', u',', u"1,234.5"},
      {u'.', u',', u"1,234.5", u"1,234.5", u',', u'.', u"1.234,5"},
      {u'.', u',', u"1,234.5", u"1,234.5", u'.', u',', u"1,234.5"},
      {u'.', u',', u"1234.5", u"1234.5", u',', u'.', u"1234,5"},
      {u',', u'.', u"-7", u"-7", u'.', u',', u"-7"},
      {u',', u'.', u"3,5 kg", u"3,5 kg", u'.', u',', u"3,5 kg"},
  };
  for (const auto& c : cases) {
    UseLocale(c.WriterDecimal, c.WriterThousand);
    G->SetCells(1, 1, c.Text);
    TBytesStream stream;
    G->SaveRectToBinStream(TRect{1, 1, 1, 1}, &stream, false);
    EXPECT_EQ(StoredRowsAndTexts(stream).at(0).second, c.Stored) << UTF8Encode(c.Text);
    UseLocale(c.ReaderDecimal, c.ReaderThousand);
    stream.SetPosition(0);
    G->LoadAtPointFromBinStream(TPoint{2, 2}, &stream);
    EXPECT_EQ(G->GetCells(2, 2), c.Loaded) << UTF8Encode(c.Text);
  }
}

// Font heights travel as points at the writer's resolution and come back at the reader's; each
// grid takes the resolution of the screen when its window is made. Extreme heights convert without
// overflow.
TEST_F(BinStream, FontSizesAcrossResolutions) {
  MakeGrid({.ColCount = 3, .RowCount = 3});
  ShowGrid();
  auto gridAt = [this](Integer Dpi) {
    Headless::SetDpi(Dpi);
    TNotedGrid* grid = AddGrid({.Bounds = {0, 0, 100, 100}, .ColCount = 3, .RowCount = 3});
    grid->GetHandle();
    EXPECT_EQ(GetDeviceCaps(grid->GetCanvas()->GetHandle(), LOGPIXELSY), Dpi);
    return grid;
  };
  const struct {
    Integer Height, WriteDpi, Points, ReadDpi, Loaded;
  } cases[] = {
      {-11, 96, 8, 96, -11},
      {-11, 96, 8, 120, -13},
      {-16, 96, 12, 120, -20},
      {-20, 120, 12, 96, -16},
      // Beyond Integer: MulDiv's overflow answer, -1, negated, also where only the negation of
      // Integer's lowest value would overflow.
      {1610612736, 72, -1610612736, 96, 1},
      {-2147483647 - 1, 72, 1, 96, -1},
  };
  for (const auto& c : cases) {
    TNotedGrid* writer = gridAt(c.WriteDpi);
    writer->GetCellProperties(1, 1)->SetFontSize(c.Height);
    TBytesStream stream;
    writer->SaveRectToBinStream(TRect{1, 1, 1, 1}, &stream, false);
    stream.SetPosition(0);
    TGridPropIO props(nullptr);
    TGridCellIO cell(nullptr);
    TGridCellPropIO cellProp(G);
    ReadComponent(&stream, &props);
    ReadComponent(&stream, &cell);
    ReadComponent(&stream, &cellProp);
    EXPECT_EQ(cellProp.GetCellProperties()->GetFontSize(), c.Points) << c.Height;
    TNotedGrid* reader = gridAt(c.ReadDpi);
    stream.SetPosition(0);
    reader->LoadAtPointFromBinStream(TPoint{2, 2}, &stream);
    EXPECT_EQ(reader->GetCellProperties(2, 2)->GetFontSize(), c.Loaded) << c.Height;
  }
}

// A part of a grid lands with its first cell at the point, whatever its stored indexes; one
// trailing byte is ignored; a cut image raises the read error and keeps the cells before it.
TEST_F(BinStream, LoadAtPointTrailingByteAndCutStream) {
  MakeGrid({.ColCount = 10, .RowCount = 10});
  ShowGrid();
  G->SetCells(3, 4, u"a");
  G->SetCells(4, 4, u"b");
  G->SetCells(3, 5, u"c");
  G->SetColors(4, 5, clYellow);
  TBytesStream stream;
  G->SaveRectToBinStream(TRect{3, 4, 4, 5}, &stream, false);
  const Byte extra = 0x5A;
  stream.SetPosition(stream.GetSize());
  stream.WriteBuffer(&extra, 1);
  stream.SetPosition(0);
  G->LoadAtPointFromBinStream(TPoint{5, 7}, &stream);
  EXPECT_EQ(G->GetCells(5, 7), u"a");
  EXPECT_EQ(G->GetCells(6, 7), u"b");
  EXPECT_EQ(G->GetCells(5, 8), u"c");
  EXPECT_EQ(G->GetColors(6, 8), clYellow);

  const auto bytes = StreamBytes(stream);
  TBytesStream cut(TBytes(bytes.begin(), bytes.end() - 6));
  G->SetCells(1, 1, u"");
  G->SetCells(2, 1, u"");
  // A cut stream is read through before any cell changes: it changes none.
  EXPECT_THROW(G->LoadAtPointFromBinStream(TPoint{1, 1}, &cut), EReadError);
  EXPECT_EQ(G->GetCells(1, 1), u"");
  EXPECT_EQ(G->GetCells(2, 1), u"");
}

// Cells that land left of or above the grid are passed over; one beyond its counts keeps its text
// but takes no properties (the grid would never free them); the cells after them still load.
TEST_F(BinStream, CellsLandingOutsideTheGridArePassedOver) {
  MakeGrid({.ColCount = 6, .RowCount = 6});
  ShowGrid();
  G->SetCells(3, 3, u"first");
  G->SetCells(1, 4, u"left");
  G->SetColors(1, 4, clLime);
  G->SetCells(5, 5, u"far");
  G->SetColors(5, 5, clAqua);
  G->SetCells(3, 5, u"last");
  G->SetColors(3, 5, clYellow);
  TBytesStream stream;
  G->SaveRectToBinStream(TRect{1, 3, 5, 5}, &stream, false);

  TNotedGrid* H = AddGrid({.Bounds = {0, 260, 200, 300}, .ColCount = 3, .RowCount = 3});
  stream.SetPosition(0);
  H->LoadAtPointFromBinStream(TPoint{0, 0}, &stream);   // the first cell, (1, 3), lands at (0, 0)
  EXPECT_EQ(H->GetCells(2, 0), u"first");
  EXPECT_EQ(H->GetCells(0, 1), u"left");
  EXPECT_EQ(H->GetColors(0, 1), clLime);
  EXPECT_EQ(H->GetCells(4, 2), u"far");
  EXPECT_FALSE(H->HasCellProperties(4, 2));
  EXPECT_EQ(H->GetCells(2, 2), u"last");
  EXPECT_EQ(H->GetColors(2, 2), clYellow);

  // At (-1, -2) only the last row lands inside: "last" at (1, 0) and "far" at (3, 0).
  H->ClearRect(0, 0, 2, 2);
  stream.SetPosition(0);
  EXPECT_NO_THROW(H->LoadAtPointFromBinStream(TPoint{-1, -2}, &stream));
  EXPECT_EQ(H->GetCells(1, 0), u"last");
  EXPECT_EQ(H->GetColors(1, 0), clYellow);
  EXPECT_EQ(H->GetCells(3, 0), u"far");
  for (Integer r = 1; r <= 2; ++r)
    for (Integer c = 0; c <= 2; ++c) EXPECT_EQ(H->GetCells(c, r), u"") << c << "," << r;
}

// A whole-grid stream whose size lists do not hold its counts is refused before the grid is
// cleared or sized: a stream asking for two billion rows with one height must not size the grid.
TEST_F(BinStream, AWholeGridStreamWithBadSizeListsLeavesTheGridAsItWas) {
  MakeGrid({.ColCount = 4, .RowCount = 5});
  ShowGrid();
  G->SetCells(2, 2, u"kept");
  const struct {
    Integer ColCount, RowCount;
    const char16_t* Widths;
    const char16_t* Heights;
    bool ListError;   // else a conversion error
  } cases[] = {
      {2, 2000000000, u"50,50", u"20", true},
      {3, 2, u"50,50", u"20,20", true},
      {2, 2, u"50,x", u"20,20", false},
      {2, 2, u"50,50", u"20,", false},
  };
  for (const auto& c : cases) {
    TGridPropIO props(nullptr);
    props.FColCount = c.ColCount;
    props.FRowCount = c.RowCount;
    props.FColWidths = c.Widths;
    props.FRowHeights = c.Heights;
    props.FFullGrid = true;
    TBytesStream stream;
    WriteComponent(&stream, &props);
    stream.SetPosition(0);
    if (c.ListError) EXPECT_THROW(G->LoadFromBinStream(&stream), EStringListError) << UTF8Encode(c.Heights);
    else EXPECT_THROW(G->LoadFromBinStream(&stream), EConvertError) << UTF8Encode(c.Widths);
    EXPECT_EQ(G->GetRowCount(), 5);
    EXPECT_EQ(G->GetColCount(), 4);
    EXPECT_EQ(G->GetCells(2, 2), u"kept");
  }
}


// A comment on a cell with a payload keeps the payload's kind and image; the cells after it load
// as they were saved.
TEST_F(BinStream, CommentsOnPayloadCellsKeepTheStreamReadable) {
  MakeGrid({.ColCount = 4, .RowCount = 3});
  TNotedGrid* H = AddGrid({.Bounds = {0, 260, 200, 300}, .ColCount = 4, .RowCount = 3});
  ShowGrid();
  TIcon icon;
  icon.LoadFromFile(IconFixture());
  TFilePicture filePicture;
  filePicture.SetFilename(IconFixture());
  TBitmap bmp;
  PaintPattern(bmp);
  const struct {
    TCellType Kind;
    std::function<void(Integer, Integer)> Add;
  } cases[] = {
      {ctIcon, [&](Integer C, Integer R) { G->AddIcon(C, R, &icon, haLeft, vaTop); }},
      {ctFilePicture,
       [&](Integer C, Integer R) { G->AddFilePicture(C, R, &filePicture, false, noStretch, 0, haLeft, vaTop); }},
      {ctBitmap, [&](Integer C, Integer R) { G->AddBitmap(C, R, &bmp, false, haLeft, vaTop); }},
  };
  for (const auto& c : cases) {
    G->ClearRect(0, 0, 3, 2);
    c.Add(1, 1);
    G->AddColorComment(1, 1, u"remark", clMaroon);
    G->SetCells(2, 1, u"after");
    G->SetColors(3, 1, clAqua);
    TBytesStream stream;
    G->SaveRectToBinStream(TRect{1, 1, 3, 1}, &stream, false);
    stream.SetPosition(0);
    H->LoadAtPointFromBinStream(TPoint{1, 1}, &stream);
    TCellGraphic* g = H->GetCellGraphic(1, 1);
    ASSERT_NE(g, nullptr) << c.Kind;
    EXPECT_EQ(g->GetCellType(), c.Kind);
    EXPECT_EQ(g->GetCellComment(), u"remark");
    EXPECT_EQ(g->GetCommentColor(), clMaroon);
    EXPECT_NE(g->GetCellBitmap() ? g->GetCellBitmap() : g->GetCellIcon(), nullptr) << c.Kind;
    EXPECT_EQ(H->GetCells(2, 1), u"after") << c.Kind;
    EXPECT_EQ(H->GetColors(3, 1), clAqua) << c.Kind;
  }
}

// A grid whose column 2 shows a checked check box of its own, which no cell's properties hold.
class TLendingGrid : public TNotedGrid {
public:
  using TNotedGrid::TNotedGrid;
  TCellGraphic* GetCellGraphic(Integer ACol, Integer ARow) override {
    if (ACol != 2) return TNotedGrid::GetCellGraphic(ACol, ARow);
    FLent.SetCellType(ctCheckBox);
    FLent.SetCellBoolean(true);
    return &FLent;
  }

private:
  TCellGraphic FLent;
};

// The save asks the grid for every cell's graphic: one a descendant lends travels like a cell's own.
TEST_F(BinStream, AGraphicTheGridLendsACellTravels) {
  auto* lending = AddGrid<TLendingGrid>({.ColCount = 4, .RowCount = 3});
  MakeGrid({.Bounds = {0, 260, 200, 300}, .ColCount = 4, .RowCount = 3});
  lending->SetColors(1, 1, clAqua);
  lending->SetColors(2, 1, clAqua);   // properties, but no graphic object in them
  TBytesStream stream;
  lending->SaveRectToBinStream(TRect{1, 1, 2, 1}, &stream, false);
  stream.SetPosition(0);
  G->LoadAtPointFromBinStream(TPoint{1, 1}, &stream);
  EXPECT_EQ(G->GetCellGraphic(1, 1), nullptr);
  TCellGraphic* g = G->GetCellGraphic(2, 1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetCellType(), ctCheckBox);
  EXPECT_TRUE(g->GetCellBoolean());
}

// A file holds the stream; loading it counts the node rows it brings and reports the grid's cells
// changed; a missing file raises the file stream's open error.
TEST_F(BinStream, FilesRoundTripAndCountNodeRows) {
  MakeGrid({.ColCount = 3, .RowCount = 5});
  TNotedGrid* H = AddGrid({.Bounds = {0, 260, 200, 300}, .ColCount = 3, .RowCount = 5});
  ShowGrid();
  for (Integer r : {1, 3}) {
    G->AddComment(0, r, u"");
    G->GetCellGraphic(0, r)->SetCellType(ctNode);
  }
  G->SetCells(1, 2, u"inside");
  const String file = UTF8ToString(std::string(ZELK_TEST_OUTPUT) + "/binstream-nodes.bin");
  G->SaveToBinFile(file);
  EXPECT_FALSE(H->HasNodes());
  std::vector<std::vector<Integer>> changed;
  H->OnCellsChanged = [&](TObject*, TRect R) { changed.push_back({R.left, R.top, R.right, R.bottom}); };
  H->LoadFromBinFile(file);
  // The whole-grid stream clears the grid first, which reports its cells; then the load does.
  EXPECT_EQ(changed, (std::vector<std::vector<Integer>>{{0, 0, 2, 4}, {0, 0, 2, 4}}));
  EXPECT_EQ(H->GetCells(1, 2), u"inside");
  ASSERT_NE(H->GetCellGraphic(0, 3), nullptr);
  EXPECT_EQ(H->GetCellGraphic(0, 3)->GetCellType(), ctNode);
  EXPECT_TRUE(H->HasNodes());
  EXPECT_THROW(H->LoadFromBinFile(file + u".missing"), EFOpenError);
}

// The rows of a node keep their node level with the row, without a properties object in the node
// column; the stream writes such a cell as the properties object that would hold its level: the
// bytes are those the grid writes once every level sits in a properties object, and a grid loading
// them has the levels.
TEST_F(BinStream, NodeLevelsKeptWithTheRowsAreWrittenAsTheirProperties) {
  MakeGrid({.ColCount = 3, .RowCount = 7});
  TNotedGrid* K = AddGrid({.Bounds = {0, 310, 200, 350}, .ColCount = 3, .RowCount = 7});
  ShowGrid();
  for (Integer r = 1; r < 7; ++r) G->SetCells(1, r, u"row " + IntToStr(r));
  G->AddNode(1, 5);
  G->AddNode(2, 2);
  const std::vector<Integer> levels{0, 1, 2, 2, 1, 1, 0};
  ASSERT_FALSE(G->HasCellProperties(0, 3));
  TBytesStream kept, held;
  G->SaveToBinStream(&kept);
  for (Integer r = 1; r <= 5; ++r) ASSERT_EQ(G->GetCellProperties(0, r)->GetNodeLevel(), levels[static_cast<std::size_t>(r)]);
  G->SaveToBinStream(&held);
  EXPECT_EQ(StreamBytes(kept), StreamBytes(held));

  kept.SetPosition(0);
  K->LoadFromBinStream(&kept);
  for (Integer r = 0; r < 7; ++r) {
    EXPECT_EQ(K->GetNodeIndent(r), levels[static_cast<std::size_t>(r)] * 12) << "row " << r;
    EXPECT_EQ(K->GetCellProperties(0, r)->GetNodeLevel(), levels[static_cast<std::size_t>(r)]) << "row " << r;
  }
}

// The cell carriers go through planned codecs: for every kind of value they hold, the planned
// image is the generic writer's byte for byte, and both readers make the same carrier of it, of a
// damaged copy too (the same error, the carrier left as it was).
std::vector<Byte> GenericImage(TComponent* Carrier) {
  TBytesStream stream;
  WriteComponent(&stream, Carrier);
  return StreamBytes(stream);
}

template <class TCarrier>
void ExpectPlannedAsGeneric(TCarrier& Filled, const std::string& What) {
  TComponent* owner = Filled.GetOwner();
  auto fresh = [owner] { return std::make_unique<TCarrier>(static_cast<TBaseGrid*>(owner)); };
  const TBinaryImageCodec& codec = TBinaryImageCodec::Of(TCarrier::StaticClass());
  TBytesStream planned;
  codec.Write(&planned, &Filled);
  const std::vector<Byte> image = StreamBytes(planned);
  ASSERT_EQ(image, GenericImage(&Filled)) << What;

  const std::vector<Byte> before = GenericImage(fresh().get());
  for (std::size_t cut = 0; cut <= image.size(); ++cut) {
    const auto viaPlan = fresh(), viaGeneric = fresh();
    TBytesStream a(TBytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut)));
    TBytesStream b(TBytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut)));
    String planError, genericError;
    try {
      codec.Read(&a, viaPlan.get());
    } catch (const EReadError& e) {
      planError = e.Message;
    }
    try {
      ReadComponent(&b, viaGeneric.get());
    } catch (const EReadError& e) {
      genericError = e.Message;
    }
    EXPECT_EQ(planError, genericError) << What << " cut at " << cut;
    EXPECT_EQ(a.GetPosition(), b.GetPosition()) << What << " cut at " << cut;
    EXPECT_EQ(GenericImage(viaPlan.get()), GenericImage(viaGeneric.get())) << What << " cut at " << cut;
    // Every cut image is refused and leaves the carrier as it was; the whole one reads.
    EXPECT_EQ(planError.empty(), cut == image.size()) << What << " cut at " << cut;
    if (cut < image.size()) {
      EXPECT_EQ(GenericImage(viaPlan.get()), before) << What << " cut at " << cut;
    }
  }
}

TEST_F(BinStream, PlannedCarrierImagesAreTheGenericCodecs) {
  MakeGrid({.ColCount = 2, .RowCount = 2});

  const struct {
    const char* What;
    std::function<void(TGridCellIO&)> Fill;
  } cells[] = {
      {"an empty cell: no text", [](TGridCellIO&) {}},
      {"a text with properties", [](TGridCellIO& C) {
         C.FCol = 3;
         C.FRow = 40000;
         C.FCell = u"1234.5";
         C.FHasProp = true;
       }},
      {"UTF-8, the largest index", [](TGridCellIO& C) {
         C.FCol = 65535;
         C.FCell = u"Grüße";
       }},
      {"UTF-16", [](TGridCellIO& C) { C.FCell = u"日本"; }},
      {"a long text", [](TGridCellIO& C) { C.FCell = String(300, u'z'); }},
  };
  for (const auto& c : cells) {
    TGridCellIO cell(G);
    c.Fill(cell);
    ExpectPlannedAsGeneric<TGridCellIO>(cell, c.What);
  }

  const struct {
    const char* What;
    std::function<void(TCellProperties&)> Fill;
  } props[] = {
      {"a new cell's properties", [](TCellProperties&) {}},
      {"every property set", [](TCellProperties& P) {
         P.SetIsBaseCell(false);
         P.SetCellSpanX(2);
         P.SetCellSpanY(40000);
         P.SetAlignment(taCenter);
         P.SetBorderColor(static_cast<TColor>(0x00E0F0FF));
         P.SetBorderWidth(3);
         P.SetBrushColor(clWindow);
         P.SetBrushColorTo(clNone);
         P.SetBrushStyle(bsDiagCross);
         P.SetCellObject(0xFFFFFFFFu);
         P.SetFontColor(clRed);
         P.SetFontName(u"Ärial Ünicode");
         P.SetFontSize(-300);
         P.SetFontStyle(TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut});
         P.SetEditor(edMaskEditBtn);
         P.SetGradientDirection(GradientHorizontal);
         P.SetReadOnly(true);
         P.SetVAlignment(vtaBottom);
         P.SetWordWrap(true);
         P.SetNodeLevel(-1);
       }},
      {"no font name, no style", [](TCellProperties& P) {
         P.SetFontName(u"");
         P.SetFontStyle(TFontStyles{});
       }},
  };
  for (const auto& c : props) {
    TGridCellPropIO cellProp(G);
    c.Fill(*cellProp.GetCellProperties());
    cellProp.FHasGraphic = true;
    ExpectPlannedAsGeneric<TGridCellPropIO>(cellProp, c.What);
  }

  const struct {
    const char* What;
    std::function<void(TBaseCellGraphic&)> Fill;
  } graphics[] = {
      {"a new graphic", [](TBaseCellGraphic&) {}},
      {"a plain cell's comment", [](TBaseCellGraphic& G) {
         G.SetCellType(ctComment);
         G.SetCellText(u"note ä");
         G.SetCellIndex(static_cast<Integer>(clRed));
       }},
      {"a comment on a bitmap cell", [](TBaseCellGraphic& G) {
         G.SetCellType(ctBitmap);
         G.SetCellText(u"bitmap note");
         G.SetCellAngle(static_cast<Integer>(clBlue));
         G.SetCellHAlign(haCenter);
         G.SetCellVAlign(vaBottom);
         G.SetCellTransparent(true);
       }},
      {"a value, an error range, flags", [](TBaseCellGraphic& G) {
         G.SetCellType(ctProgress);
         G.SetCellValue(-1234.5678);
         G.SetCellErrFrom(5);
         G.SetCellErrLen(70000);
         G.SetCellBoolean(true);
         G.SetCellCreated(true);
       }},
  };
  for (const auto& c : graphics) {
    TGridGraphicIO graphic(G);
    c.Fill(*graphic.GetObject());
    ExpectPlannedAsGeneric<TGridGraphicIO>(graphic, c.What);
  }

  TGridPropIO grid(G);
  grid.FColCount = 70000;
  grid.FRowCount = 2;
  grid.FColWidths = u"64,64";
  grid.FRowHeights = u"22,22";
  grid.FFullGrid = true;
  grid.FID = -5;
  ExpectPlannedAsGeneric<TGridPropIO>(grid, "the grid's image");
}

// A whole stream of cells of every carried kind, written by the planned codecs, is what the
// generic codec writes of the carriers it reads back from it.
TEST_F(BinStream, AStreamIsWhatTheGenericCodecWrites) {
  MakeGrid({.ColCount = 4, .RowCount = 3});
  TNotedGrid* H = AddGrid({.Bounds = {0, 260, 200, 300}, .ColCount = 4, .RowCount = 3});
  ShowGrid();
  G->SetCells(0, 0, u"1.5");
  G->SetCells(1, 0, u"Grüße");
  G->MergeCells(2, 0, 2, 1);
  G->AddColorComment(0, 1, u"plain note", clRed);
  TBitmap bmp;
  PaintPattern(bmp);
  G->AddBitmap(1, 1, &bmp, false, haLeft, vaTop);
  G->AddColorComment(1, 1, u"bitmap note", clBlue);
  G->AddImageIdx(0, 2, 7, haLeft, vaTop);
  G->AddColorComment(0, 2, u"image note", clGreen);
  G->SetColors(3, 2, 0x00123456);
  G->SetFontStyles(3, 2, TFontStyles{fsItalic});
  TBytesStream stream;
  G->SaveToBinStream(&stream);
  const std::vector<Byte> saved = StreamBytes(stream);

  stream.SetPosition(0);
  TBytesStream regenerated;
  auto again = [&](TComponent* Carrier) {
    ReadComponent(&stream, Carrier);
    WriteComponent(&regenerated, Carrier);
  };
  TGridPropIO props(H);
  again(&props);
  Integer cells = 0;
  while (stream.GetPosition() < stream.GetSize()) {
    TGridCellIO cell(H);
    again(&cell);
    ++cells;
    if (!cell.FHasProp) continue;
    TGridCellPropIO cellProp(H);
    again(&cellProp);
    if (!cellProp.FHasGraphic) continue;
    TGridGraphicIO graphic(H);
    again(&graphic);
    if (graphic.GetObject()->GetCellType() == ctBitmap) {
      TGridBMPIO payload(H);
      again(&payload);
    }
  }
  EXPECT_EQ(cells, 12);
  EXPECT_EQ(StreamBytes(regenerated), saved);

  stream.SetPosition(0);
  H->LoadFromBinStream(&stream);
  EXPECT_EQ(H->GetCells(1, 0), u"Grüße");
  EXPECT_EQ(H->GetComment(0, 1), u"plain note");
  EXPECT_EQ(H->GetCellGraphic(1, 1)->GetCellType(), ctBitmap);
  EXPECT_EQ(H->GetComment(1, 1), u"bitmap note");
  ExpectSamePixels(&bmp, H->GetBitmap(1, 1));
  EXPECT_EQ(H->GetComment(0, 2), u"image note");
  EXPECT_EQ(H->GetColors(3, 2), static_cast<TColor>(0x00123456));
  EXPECT_EQ(H->GetFontStyles(3, 2), (TFontStyles{fsItalic}));
  EXPECT_EQ(H->GetCellProperties(2, 0)->GetCellSpanX(), 1);   // two columns wide
}

// Loading cells with properties ends each cell as the reading steps done by hand through the
// generic codec: the target's properties (made with the grid's defaults when missing) copied into
// one carrier, the image read over them, the owner and the font size set, the result copied back.
// What a copy leaves out (the gradient colour and direction, the calculation) stays the target's;
// a font name the image lacks stays the default's; a collapsed merge keeps its span at 0; the
// defaults' events fire as often.
TEST_F(BinStream, LoadedPropertiesAreTheReadingStepsThroughTheGenericCodec) {
  MakeGrid({.ColCount = 5, .RowCount = 5});
  G->SetCells(1, 1, u"plain");
  G->SetColors(1, 1, 0x00123456);
  G->SetFontStyles(1, 1, TFontStyles{fsBold});
  G->MergeCells(2, 1, 2, 2);
  G->SetCells(1, 2, u"no font name");
  G->GetCellProperties(1, 2)->SetFontName(u"");
  G->GetCellProperties(1, 2)->SetWordWrap(true);
  G->SetCells(1, 3, u"gradient");
  G->GetCellProperties(1, 3)->SetBrushColorTo(clYellow);
  G->GetCellProperties(1, 3)->SetGradientDirection(GradientHorizontal);
  G->SetCells(3, 3, u"text alone");
  TBytesStream stream;
  G->SaveRectToBinStream(TRect{1, 1, 3, 3}, &stream, false);   // not the whole grid: loaded at a point

  // Two targets alike: cells with properties of their own, one of them collapsed, and defaults
  // that events give a gradient and, in column 1, a font.
  struct TTarget {
    TNotedGrid* Grid;
    Integer Events = 0;
  };
  auto target = [&](Integer Top) {
    auto* t = new TTarget{AddGrid({.Bounds = {0, Top, 200, Top + 60}, .ColCount = 5, .RowCount = 5})};
    t->Grid->OnGetCellGradient = [t](TObject*, Integer, Integer, TColor&, TColor& ColorTo, TColor&, TColor&,
                                     TCellGradientDirection& Direction) {
      ++t->Events;
      ColorTo = clAqua;
      Direction = GradientHorizontal;
    };
    t->Grid->OnGetCellColor = [](TObject*, Integer, Integer ACol, TGridDrawState, TBrush*, TFont* AFont) {
      if (ACol == 1) AFont->SetName(u"Courier New");
    };
    TCellProperties* own = t->Grid->GetCellProperties(3, 2);
    own->SetBrushColorTo(clLime);
    own->SetCalcType(acSUM);
    own->SetCellSpanY(5);
    own->SetMergeCollaps(true);
    t->Grid->GetCellProperties(1, 1)->SetFontName(u"Tahoma");
    t->Events = 0;
    return std::unique_ptr<TTarget>(t);
  };
  const auto loaded = target(260), byHand = target(330);
  const TPoint at{1, 1};

  stream.SetPosition(0);
  loaded->Grid->LoadAtPointFromBinStream(at, &stream);

  stream.SetPosition(0);
  TNotedGrid* R = byHand->Grid;
  TGridPropIO props(R);
  ReadComponent(&stream, &props);
  ASSERT_FALSE(props.FFullGrid);
  TGridCellIO cell(R);
  TGridCellPropIO carrier(R);
  TCellProperties* carried = carrier.GetCellProperties();
  std::optional<TPoint> origin;
  while (stream.GetPosition() < stream.GetSize() - 1) {
    cell.FCell.clear();
    ReadComponent(&stream, &cell);
    if (!origin) origin = TPoint{cell.FCol, cell.FRow};
    const Integer col = at.x + cell.FCol - origin->x, row = at.y + cell.FRow - origin->y;
    R->SetCells(col, row, cell.FCell);
    if (!cell.FHasProp) continue;
    TCellProperties* into = R->GetCellProperties(col, row);
    carried->Assign(into);
    ReadComponent(&stream, &carrier);
    carried->SetOwnerCol(col);
    carried->SetOwnerRow(row);
    carried->SetFontSize(-MulDiv(carried->GetFontSize(), 96, 72));
    into->Assign(carried);
    ASSERT_FALSE(carrier.FHasGraphic);
  }

  EXPECT_GT(byHand->Events, 0);
  EXPECT_EQ(loaded->Events, byHand->Events);
  for (Integer r = 0; r < 5; ++r)
    for (Integer c = 0; c < 5; ++c) {
      ASSERT_EQ(loaded->Grid->HasCellProperties(c, r), R->HasCellProperties(c, r)) << c << "," << r;
      EXPECT_EQ(loaded->Grid->GetCells(c, r), R->GetCells(c, r)) << c << "," << r;
      if (R->HasCellProperties(c, r)) {
        EXPECT_EQ(Describe(loaded->Grid->GetCellProperties(c, r)), Describe(R->GetCellProperties(c, r)))
            << c << "," << r;
      }
    }
  // The cases are there: a default's gradient and font name, a target's own gradient, a collapsed span.
  EXPECT_EQ(R->GetCellProperties(2, 1)->GetBrushColorTo(), clAqua);
  EXPECT_EQ(R->GetCellProperties(2, 1)->GetGradientDirection(), GradientHorizontal);
  EXPECT_EQ(R->GetCellProperties(1, 2)->GetFontName(), u"Courier New");
  EXPECT_EQ(R->GetCellProperties(3, 2)->GetBrushColorTo(), clLime);
  EXPECT_EQ(R->GetCellProperties(3, 2)->GetCellSpanY(), 0);
  EXPECT_EQ(R->GetCellProperties(3, 2)->GetCalcType(), acSUM);
}

// The writer's identifier keeps every bit of a window handle beyond 32 bits, through both codecs;
// a reader tells its own stream by the whole handle.
TEST_F(BinStream, TheWritersIdentifierKeepsAllItsBits) {
  MakeGrid({.ColCount = 2, .RowCount = 2});
  const Int64 wide = 0x12345678ABCDLL;
  TGridPropIO written(G);
  written.FID = wide;
  ExpectPlannedAsGeneric<TGridPropIO>(written, "a handle of 48 bits");
  TBytesStream image;
  TBinaryImageCodec::Of(TGridPropIO::StaticClass()).Write(&image, &written);
  image.SetPosition(0);
  TGridPropIO read(G);
  ReadComponent(&image, &read);
  EXPECT_EQ(read.FID, wide);

  ShowGrid();
  TBytesStream saved;
  G->SaveToBinStream(&saved);
  saved.SetPosition(0);
  TGridPropIO props(nullptr);
  ReadComponent(&saved, &props);
  EXPECT_EQ(props.FID, static_cast<Int64>(reinterpret_cast<NativeInt>(G->GetHandle())));
}

}  // namespace bin_stream_test
