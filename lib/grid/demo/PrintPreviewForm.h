#pragma once
// The grid demo's print preview: a grid laid out on printed pages, shown one page at a time at a
// chosen zoom, with Previous / Next, the printers the system knows and a Print button. The page is
// drawn by the grid's preview into a picture in a scrolling box. TPrintPreview is the preview as a
// panel (the print preview page's form holds one); TPrintPreviewForm is a window of its own holding
// one, which the Print preview command opens on a page's grid. Neither owns the grid it shows.
// Right to left, as the grid reads, the preview is mirrored: its bar's controls from the right
// edge in their order and the page at the right of its box; the page itself is printed as the
// grid prints it.
#include <utility>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"

class TPrintPreview : public TPanel {
  ZELK_CLASS(TPrintPreview, TPanel)
public:
  // The zoom box's choices, in percent of the page's size at 96 pixels per inch.
  static constexpr Integer Zooms[] = {50, 75, 100, 150};

  // Fills its parent (set by the caller) below what is aligned to its top.
  TPrintPreview(TComponent* AOwner, TNeoStringGrid* AGrid);

  // Shows page APage (kept within 1 .. the page count) at the zoom box's zoom.
  void ShowPage(Integer APage);
  // Prints the grid on the printer chosen in the printer box. False with the reason in the status
  // line when the printer refused.
  bool PrintGrid();

  Integer GetPage() const { return FPage; }
  Integer GetPages() const { return FPages; }
  Integer GetZoom() const;
  String GetStatus() const { return Status->GetCaption(); }

  TNeoStringGrid* Grid;
  TButton* PrevButton;
  TButton* NextButton;
  TComboBox* ZoomBox;
  TComboBox* PrinterBox;
  TButton* PrintButton;
  TLabel* PageLabel;
  TLabel* Status;
  TScrollBox* Box;
  TImage* PageImage;

private:
  TButton* AddButton(const String& ACaption, Integer ALeft, Integer AWidth, TNotifyEvent AOnClick);
  TComboBox* AddComboBox(Integer ALeft, Integer AWidth);
  // Control on the bar at ALeft from its left edge, left to right.
  void AddToBar(TControl* AControl, Integer ALeft);
  // The printer's page in pixels at 96 per inch: its true size on the screen.
  TPoint PagePixels();
  // The bar's controls and the page placed for the grid's reading direction.
  void LayOut();

  TPanel* FBar;
  // Each bar control with its left edge left to right.
  std::vector<std::pair<TControl*, Integer>> FBarPlaces;
  Integer FPage = 1;
  Integer FPages = 1;
};

class TPrintPreviewForm : public TForm {
  ZELK_CLASS(TPrintPreviewForm, TForm)
public:
  TPrintPreviewForm(TComponent* AOwner, TNeoStringGrid* AGrid);

  void ShowPage(Integer APage) { Preview->ShowPage(APage); }
  Integer GetPage() const { return Preview->GetPage(); }
  Integer GetPages() const { return Preview->GetPages(); }

  TPrintPreview* Preview;
};

// The print preview page's grid: ARows people (Nr, Person, Ort, Betrag, Datum, Status) made on
// AOwner, never shown, with a title, page numbers and margins for printing.
TNeoStringGrid* MakePeopleGrid(TComponent* AOwner, Integer ARows);
