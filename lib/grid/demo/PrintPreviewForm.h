#pragma once
// The grid demo's print preview: a grid of people laid out on printed pages, shown one page at a
// time at a chosen zoom, with Previous / Next, the printers the system knows and a Print button.
// The page is drawn by the grid's preview into a picture in a scrolling box: of a grid of people
// the form makes and never shows, or of a page's grid it is given (and does not own).
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"

class TPrintPreviewForm : public TForm {
  ZELK_CLASS(TPrintPreviewForm, TForm)
public:
  // The zoom box's choices, in percent of the page's size at 96 pixels per inch.
  static constexpr Integer Zooms[] = {50, 75, 100, 150};

  TPrintPreviewForm(TComponent* AOwner, Integer ARows);
  TPrintPreviewForm(TComponent* AOwner, TNeoStringGrid* AGrid);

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
  void MakeControls();
  void FillGrid(Integer ARows);
  TButton* AddButton(const String& ACaption, Integer ALeft, Integer AWidth, TNotifyEvent AOnClick);
  TComboBox* AddComboBox(Integer ALeft, Integer AWidth);
  // The printer's page in pixels at 96 per inch: its true size on the screen.
  TPoint PagePixels();

  TPanel* FBar;
  Integer FPage = 1;
  Integer FPages = 1;
};
