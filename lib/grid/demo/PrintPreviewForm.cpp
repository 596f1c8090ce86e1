/*
 * Builds a sample people grid set up for printing and a panel that shows any grid's printed pages
 * on screen. The bar's buttons and the zoom box all lead to ShowPage, which has the grid paint one
 * page into a bitmap, learns the page count from that, and then sets the image, the label and the
 * buttons. Constructing the panel draws no page, so ShowPage has to be called once before a page
 * appears. Preview and printing share the one Printer() object: measuring a page sets its
 * orientation, and PrintGrid sets its printer index.
 */
#include "lib/grid/demo/PrintPreviewForm.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "lib/grid/io/NeoPrintSettings.h"
#include "platform/ui/Printers.h"

namespace {

constexpr Integer BarHeight = 34;
constexpr Integer Margin = 8;
// The page at 100 %: the printer's page (600 pixels per inch) shown at 96 pixels per inch.
constexpr Integer ScreenDpi = 96;

const Char* const Names[] = {u"Anna Berger", u"Ben Huber",  u"Clara Keller", u"David Lang",
                             u"Eva Meier",   u"Felix Roth", u"Greta Schmid", u"Hugo Vogel"};
const Char* const Cities[] = {u"Basel",  u"Bern", u"Chur", u"Genf",
                              u"Luzern", u"Thun", u"Zug",  u"Zürich"};
const Char* const States[] = {u"offen", u"bezahlt", u"gemahnt"};

// Expects 0 .. 99: 4 gives "04", 13 stays "13".
String TwoDigits(Integer V) { return (V < 10 ? u"0" : u"") + IntToStr(V); }

}  // namespace

// The cell texts depend on the row number alone, so a grid of the same size has the same contents
// in every run.
TNeoStringGrid* MakePeopleGrid(TComponent* AOwner, Integer ARows) {
  // The grid is printed, never shown.
  auto* grid = new TNeoStringGrid(AOwner);
  grid->SetVisible(false);
  static const Char* const Headers[] = {u"Nr", u"Person", u"Ort", u"Betrag", u"Datum", u"Status"};
  static constexpr Integer Widths[] = {50, 130, 90, 80, 90, 80};
  const Integer cols = static_cast<Integer>(std::size(Headers));
  grid->SetColCount(cols);
  // One row more than the people, because row 0 holds the headers.
  grid->SetRowCount(ARows + 1);
  grid->SetFixedCols(0);
  for (Integer c = 0; c < cols; ++c) {
    grid->SetColWidths(c, Widths[c]);
    grid->SetCells(c, 0, Headers[c]);
  }
  for (Integer r = 1; r <= ARows; ++r) {
    grid->SetCells(0, r, IntToStr(r));
    grid->SetCells(1, r, Names[r % std::size(Names)]);
    // 5 and 8 have no common factor, so all eight cities occur. Names and cities both repeat every
    // 8 rows, which keeps a person in one city: rows 1 and 9 are both Ben Huber in Thun.
    grid->SetCells(2, r, Cities[(r * 5) % std::size(Cities)]);
    // Row 8 gives 296 and 104 % 100 = 4, hence "296.04"; without the padding it would read
    // "296.4".
    grid->SetCells(3, r, IntToStr(r * 37 % 1000) + u"." + TwoDigits(r * 13 % 100));
    // The day stays within 1 .. 28, so it exists in whichever month it meets: row 28 gives
    // "01.05.2026".
    grid->SetCells(4, r, TwoDigits(1 + r % 28) + u"." + TwoDigits(1 + r % 12) + u".2026");
    grid->SetCells(5, r, States[r % std::size(States)]);
  }
  TPrintSettings* print = grid->GetPrintSettings();
  print->SetTitle(ppTopCenter);
  print->SetTitleText(u"NeoGrid - People");
  print->SetPageNr(ppBottomCenter);
  print->SetRepeatFixedRows(true);
  print->SetHeaderSize(100);
  print->SetFooterSize(100);
  print->SetLeftSize(100);
  print->SetRightSize(100);
  return grid;
}

TPrintPreviewForm::TPrintPreviewForm(TComponent* AOwner, TNeoStringGrid* AGrid) : TForm(AOwner) {
  SetCaption(u"NeoGrid - Print preview");
  SetBounds(20, 20, 10, 10);
  SetClientWidth(720);
  SetClientHeight(640);
  Preview = new TPrintPreview(this, AGrid);
  Preview->SetParent(this);
}

TPrintPreview::TPrintPreview(TComponent* AOwner, TNeoStringGrid* AGrid) : TPanel(AOwner), Grid(AGrid) {
  SetAlign(alClient);
  SetBevelOuter(bvNone);
  FBar = new TPanel(this);
  FBar->SetParent(this);
  FBar->SetAlign(alTop);
  FBar->SetHeight(BarHeight);
  FBar->SetBevelOuter(bvNone);
  PrevButton = AddButton(u"Previous", 6, 76, [this](TObject*) { ShowPage(FPage - 1); });
  NextButton = AddButton(u"Next", 86, 76, [this](TObject*) { ShowPage(FPage + 1); });
  ZoomBox = AddComboBox(170, 70);
  for (Integer zoom : Zooms) ZoomBox->GetItems()->Add(IntToStr(zoom) + u" %");
  // Starts at 75 %. The index is set before OnChange is assigned, since ShowPage needs the image
  // and label created further down.
  ZoomBox->SetItemIndex(1);
  ZoomBox->OnChange = [this](TObject*) { ShowPage(FPage); };
  PageLabel = new TLabel(this);
  PageLabel->SetParent(FBar);
  PageLabel->SetBounds(248, 10, 110, 16);
  AddToBar(PageLabel, 248);
  PrinterBox = AddComboBox(362, 200);
  PrinterBox->GetItems()->Assign(Printer()->GetPrinters());
  // The printer chosen for the grid's own printing, else the first.
  PrinterBox->SetItemIndex(std::max<Integer>(0, Printer()->GetPrinterIndex()));
  PrintButton = AddButton(u"Print", 568, 70, [this](TObject*) { PrintGrid(); });

  Status = new TLabel(this);
  Status->SetParent(this);
  Status->SetAlign(alBottom);
  Status->SetHeight(18);

  Box = new TScrollBox(this);
  Box->SetParent(this);
  Box->SetAlign(alClient);
  Box->SetColor(clGray);
  PageImage = new TImage(this);
  PageImage->SetParent(Box);
  // Assigned last because LayOut uses Box and PageImage.
  OnResize = [this](TObject*) { LayOut(); };
}

void TPrintPreview::AddToBar(TControl* AControl, Integer ALeft) { FBarPlaces.emplace_back(AControl, ALeft); }

void TPrintPreview::LayOut() {
  const bool mirrored = Grid->UseRightToLeftAlignment();
  // Works from the stored left-to-right place, not the control's present one, so repeated calls
  // don't drift. Mirrored on a bar 720 wide, a button of width 76 at 6 goes to 720 - 76 - 6 = 638.
  for (auto [control, left] : FBarPlaces)
    control->SetLeft(mirrored ? FBar->GetClientWidth() - control->GetWidth() - left : left);
  // A page wider than the box starts at its left edge, where the box scrolls from.
  const Integer right = Box->GetClientWidth() - Margin - PageImage->GetWidth();
  PageImage->SetLeft(mirrored ? std::max(Margin, right) : Margin);
}

TButton* TPrintPreview::AddButton(const String& ACaption, Integer ALeft, Integer AWidth,
                                      TNotifyEvent AOnClick) {
  auto* button = new TButton(this);
  button->SetParent(FBar);
  button->SetBounds(ALeft, 4, AWidth, 26);
  button->SetCaption(ACaption);
  button->OnClick = std::move(AOnClick);
  AddToBar(button, ALeft);
  return button;
}

TComboBox* TPrintPreview::AddComboBox(Integer ALeft, Integer AWidth) {
  auto* box = new TComboBox(this);
  box->SetParent(FBar);
  box->SetStyle(csDropDownList);
  box->SetBounds(ALeft, 5, AWidth, 24);
  AddToBar(box, ALeft);
  return box;
}

Integer TPrintPreview::GetZoom() const {
  const Integer i = ZoomBox->GetItemIndex();
  // The box was filled from Zooms in order, so its index is also the index here; with nothing
  // chosen the zoom is 100.
  return i >= 0 && i < static_cast<Integer>(std::size(Zooms)) ? Zooms[i] : 100;
}

TPoint TPrintPreview::PagePixels() {
  TPrinter* printer = Printer();
  // Set before measuring, as width and height swap between portrait and landscape.
  printer->SetOrientation(Grid->GetPrintSettings()->GetOrientation());
  // Multiplied before dividing, since 96 / 600 is 0 in integers: 4960 printer pixels become 793.
  return TPoint{printer->GetPageWidth() * ScreenDpi / TPrinter::Resolution,
                printer->GetPageHeight() * ScreenDpi / TPrinter::Resolution};
}

// The preview lays the page out in tenths of a millimetre on the canvas, so the page is drawn at
// its true size on the screen and the zoom only stretches the picture.
void TPrintPreview::ShowPage(Integer APage) {
  const TPoint size = PagePixels();
  const TRect whole{0, 0, size.x, size.y};
  TBitmap page;
  page.SetSize(size.x, size.y);
  TCanvas* canvas = page.GetCanvas();
  auto draw = [&] {
    canvas->GetBrush()->SetColor(clWhite);
    canvas->FillRect(whole);
    // FPage is read at each call, so the second draw below paints the corrected page, and the
    // white fill covers the first attempt.
    Grid->SetPreviewPage(FPage);
    Grid->PrintPreview(canvas, whole);
  };
  // The preview counts the pages before it draws one: a page past the end shows the last.
  FPage = std::max<Integer>(1, APage);
  draw();
  // At least 1, so that the clamp below can't set FPage to 0.
  FPages = std::max<Integer>(1, Grid->GetPrintNrOfPages());
  // With 3 pages, ShowPage(9) first draws with page 9 asked for, learns the count and draws page
  // 3.
  if (FPage > FPages) {
    FPage = FPages;
    draw();
  }
  PageImage->SetStretch(true);
  PageImage->SetBounds(Margin, Margin, size.x * GetZoom() / 100, size.y * GetZoom() / 100);
  PageImage->GetPicture()->SetBitmap(&page);
  // Runs after the image has its new width, from which the mirrored place is worked out.
  LayOut();
  PageLabel->SetCaption(u"Page " + IntToStr(FPage) + u" of " + IntToStr(FPages));
  PrevButton->SetEnabled(FPage > 1);
  NextButton->SetEnabled(FPage < FPages);
}

bool TPrintPreview::PrintGrid() {
  try {
    // The printer box has no change handler, so a choice takes effect only here. It is inside the
    // try so that an Exception raised while selecting the printer also ends up in the status line.
    Printer()->SetPrinterIndex(PrinterBox->GetItemIndex());
    Grid->Print();
  } catch (const Exception& e) {
    Status->SetCaption(u"Not printed: " + e.Message);
    return false;
  }
  Status->SetCaption(
      u"Printed " + IntToStr(Grid->GetPrintNrOfPages()) + u" pages on " +
      PrinterBox->GetItems()->GetStrings(std::max<Integer>(0, PrinterBox->GetItemIndex())));
  return true;
}
