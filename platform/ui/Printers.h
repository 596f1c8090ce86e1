#pragma once
// The printer: the printers the system knows, and the one that prints. A document's pages are
// recorded as a PDF at a nominal 600 dots per inch (text stays text, shapes stay shapes) and go to
// a CUPS print queue, or into a file for the built-in "PDF file" printer.
//
// Raster operations that combine with the page's pixels (SRCINVERT, SRCAND, R2_XORPEN ...) cannot
// be recorded: they are painted into an image of the area they touch, reading the page as blank
// paper, and that image is placed. Icons are drawn with their mask as alpha, so they print as
// they show.
#include "platform/rtl/StringLists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Graphics.h"

#include <memory>
#include <string>

enum TPrinterOrientation { poPortrait, poLandscape };

ZELK_DECLARE_EXCEPTION(EPrinter, Exception)

// The name of the built-in printer that writes its document into FileName.
inline constexpr const char16_t* PdfFilePrinterName = u"PDF file";
// The environment variable naming the built-in printer's file until FileName is set.
inline constexpr const char* PrinterFileVariable = "ZELK_PRINTER_FILE";

class TPrinter : public TObject {
  ZELK_CLASS(TPrinter, TObject)
public:
  TPrinter();
  ~TPrinter() override;

  // The printer names: CUPS's destinations, its default first, then the built-in "PDF file"
  // printer (the default when CUPS lists none). Refresh reads them again.
  TStrings* GetPrinters();
  void Refresh();
  Integer GetPrinterIndex() const { return FPrinterIndex; }
  // -1 selects the default printer; an index outside the list raises "Printer selected is not valid".
  void SetPrinterIndex(Integer Value);
  // The selected printer by name; an unknown name raises "Printer selected is not valid".
  void SetPrinter(const String& ADevice);
  void GetPrinter(String& ADevice);

  String GetTitle() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }
  Integer GetCopies() const { return FCopies; }
  void SetCopies(Integer Value);
  // Changeable between pages: the next page takes it, each page keeps its own size.
  TPrinterOrientation GetOrientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation Value) { FOrientation = Value; }
  // The built-in printer's output file (UTF-8 path as String); empty: the environment variable's.
  String GetFileName() const;
  void SetFileName(const String& Value) { FFileName = Value; }

  // A document: BeginDoc starts its first page, NewPage the next, EndDoc prints it (the file is
  // written, or the job goes to the queue with Title as its name), Abort discards it.
  void BeginDoc();
  void NewPage();
  void EndDoc();
  void Abort();
  bool GetPrinting() const { return FDoc != nullptr; }
  bool GetAborted() const { return FAborted; }
  Integer GetPageNumber() const { return FPageNumber; }

  // The printer DC (while printing) and a canvas over it whose font is at the printer's resolution.
  HDC GetHandle();
  TCanvas* GetCanvas();
  // The printable page in device pixels for the current orientation (the current page while printing).
  Integer GetPageWidth();
  Integer GetPageHeight();

  static constexpr Integer Resolution = 600;

private:
  struct TDocument;
  void CheckPrinting(bool AExpected) const;
  void StartPage();
  String DeviceName();

  std::unique_ptr<TStrings> FPrinters;
  Integer FPrinterIndex = -1;
  String FTitle;
  Integer FCopies = 1;
  TPrinterOrientation FOrientation = poPortrait;
  String FFileName;
  std::unique_ptr<TDocument> FDoc;
  std::unique_ptr<TCanvas> FCanvas;
  bool FAborted = false;
  Integer FPageNumber = 0;
};

// The application's printer, made on first use.
TPrinter* Printer();
// Replaces the application's printer (nullptr: a new one on next use); returns the old one.
TPrinter* SetPrinter(TPrinter* NewPrinter);

// Capabilities of a printer by name: DC_ORIENTATION answers the angle a landscape page is turned
// by, 90 (counter-clockwise) or 270 (clockwise, a CUPS queue whose PPD says
// "*LandscapeOrientation: Minus90"); -1 for an unknown printer or capability.
constexpr Word DC_ORIENTATION = 17;
Integer DeviceCapabilities(const String& ADevice, const String& APort, Word ACapability, void* AOutput = nullptr);
