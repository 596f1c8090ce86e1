// The printer: pages recorded by Cairo's PDF surface through a printer DC, printed by CUPS or
// written into a file.
#include "platform/ui/Printers.h"

#include "platform/rtl/SysInfo.h"
#include "platform/win/Surface.h"
#include "platform/win/WinGdi.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cups/cups.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

namespace {

const String InvalidPrinter = u"Printer selected is not valid";

// A sheet in portrait and the margins the printer cannot print on, in millimetres.
struct TPaper {
  double WidthMm, HeightMm;
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};
constexpr TPaper A4{210, 297};
constexpr TPaper Letter{215.9, 279.4};

int MmToDevice(double AMm) { return static_cast<int>(std::lround(AMm / 25.4 * TPrinter::Resolution)); }
double MmToPoints(double AMm) { return AMm / 25.4 * 72; }

// The paper as the page sees it: landscape turns it a quarter counter-clockwise, so the portrait
// sheet's right margin is at the top.
TPaper Turned(TPaper APaper, TPrinterOrientation AOrientation) {
  if (AOrientation == poPortrait) return APaper;
  return TPaper{APaper.HeightMm, APaper.WidthMm, APaper.Top, APaper.Right, APaper.Bottom, APaper.Left};
}

TPrinterPage PageOf(TPaper APaper) {
  TPrinterPage p;
  p.PaperWidth = MmToDevice(APaper.WidthMm);
  p.PaperHeight = MmToDevice(APaper.HeightMm);
  p.OffsetX = MmToDevice(APaper.Left);
  p.OffsetY = MmToDevice(APaper.Top);
  p.Width = p.PaperWidth - p.OffsetX - MmToDevice(APaper.Right);
  p.Height = p.PaperHeight - p.OffsetY - MmToDevice(APaper.Bottom);
  return p;
}

// A CUPS destination by name, freed with the object.
struct TCupsDest {
  cups_dest_t* Dest;
  explicit TCupsDest(const std::string& AName) : Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, AName.c_str(), nullptr)) {}
  ~TCupsDest() {
    if (Dest) cupsFreeDests(1, Dest);
  }
  TCupsDest(const TCupsDest&) = delete;
  TCupsDest& operator=(const TCupsDest&) = delete;
};

bool ContainsLetter(const char* AMedia) {
  return AMedia && (strcasestr(AMedia, "letter") != nullptr);
}

// A4 or Letter as the queue's default media says, with its margins; A4 without margins when the
// queue names none.
TPaper CupsPaper(const std::string& AName) {
  TCupsDest d(AName);
  TPaper paper = A4;
  if (!d.Dest) return paper;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d.Dest)) {
    cups_size_t size;
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, d.Dest, info, 0, &size)) {
      paper = ContainsLetter(size.media) ? Letter : A4;
      paper.Left = size.left / 100.0;
      paper.Top = size.top / 100.0;
      paper.Right = size.right / 100.0;
      paper.Bottom = size.bottom / 100.0;
    }
    cupsFreeDestInfo(info);
  }
  return paper;
}

// The paper a printer prints on: A4 for the built-in printer.
TPaper PaperOf(const String& ADevice) {
  return ADevice == PdfFilePrinterName ? A4 : CupsPaper(UTF8Encode(ADevice));
}

// A file descriptor, closed with the object.
struct TFileDescriptor {
  int Fd;
  explicit TFileDescriptor(int AFd) : Fd(AFd) {}
  ~TFileDescriptor() {
    if (Fd >= 0) close(Fd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
};

// The queue's PPD as the CUPS server hands it out; empty for a queue without one.
std::string CupsPpd(const std::string& AQueue) {
  std::string resource = "/printers/";
  for (unsigned char c : AQueue) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      resource += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      resource += escaped;
    }
  }
  resource += ".ppd";
  TFileDescriptor file(memfd_create("zelk-ppd", MFD_CLOEXEC));
  if (file.Fd < 0 || cupsGetFd(CUPS_HTTP_DEFAULT, resource.c_str(), file.Fd) != HTTP_STATUS_OK) return {};
  if (lseek(file.Fd, 0, SEEK_SET) != 0) return {};
  std::string ppd;
  char buffer[8192];
  for (ssize_t n; (n = read(file.Fd, buffer, sizeof buffer)) > 0;) ppd.append(buffer, static_cast<std::size_t>(n));
  return ppd;
}

// The angle the queue turns a landscape page by, as its PPD's *LandscapeOrientation says: Minus90
// (clockwise) is 270; Plus90, Any and a PPD that does not say are 90.
Integer CupsLandscapeAngle(const std::string& AQueue) {
  constexpr std::string_view keyword = "*LandscapeOrientation:";
  const std::string ppd = CupsPpd(AQueue);
  for (std::size_t at = 0; at < ppd.size();) {
    std::size_t end = ppd.find_first_of("\r\n", at);
    if (end == std::string::npos) end = ppd.size();
    std::string_view line(ppd.data() + at, end - at);
    at = end + 1;
    if (!line.starts_with(keyword)) continue;
    line.remove_prefix(keyword.size());
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t");
    return first != std::string_view::npos && line.substr(first, last - first + 1) == "Minus90" ? 270 : 90;
  }
  return 90;
}

String CupsError(const String& AWhat) {
  return AWhat + u": " + UTF8ToString(cupsLastErrorString());
}

// Sends a PDF to a CUPS queue as one job; on failure cancels what was begun and raises.
void SubmitToCups(const std::string& AQueue, const String& ATitle, Integer ACopies, const std::string& APdf) {
  cups_option_t* options = nullptr;
  int count = cupsAddOption("copies", std::to_string(ACopies).c_str(), 0, &options);
  const std::string title = UTF8Encode(ATitle);
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, AQueue.c_str(), title.c_str(), count, options);
  cupsFreeOptions(count, options);
  if (job <= 0) throw EPrinter(CupsError(u"Cannot create the print job"));
  const bool sent =
      cupsStartDocument(CUPS_HTTP_DEFAULT, AQueue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, APdf.data(), APdf.size()) == HTTP_STATUS_CONTINUE;
  const String sendError = sent ? String() : CupsError(u"Cannot send the document");
  // the document is closed in every case, so the connection is ready for the next request
  const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, AQueue.c_str()) == IPP_STATUS_OK;
  if (sent && finished) return;
  const String error = sent ? CupsError(u"Cannot finish the print job") : sendError;
  cupsCancelJob2(CUPS_HTTP_DEFAULT, AQueue.c_str(), job, 0);
  throw EPrinter(error);
}

cairo_status_t AppendBytes(void* AClosure, const unsigned char* AData, unsigned int ALength) {
  static_cast<std::string*>(AClosure)->append(reinterpret_cast<const char*>(AData), ALength);
  return CAIRO_STATUS_SUCCESS;
}

// Reproducible documents: SOURCE_DATE_EPOCH, where set, is the creation date.
void SetCreationDate(cairo_surface_t* APdf) {
  const String epoch = GetEnvironmentVariable(u"SOURCE_DATE_EPOCH");
  if (epoch.empty()) return;
  std::time_t t = static_cast<std::time_t>(std::strtoll(UTF8Encode(epoch).c_str(), nullptr, 10));
  std::tm utc{};
  gmtime_r(&t, &utc);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc);
  cairo_pdf_surface_set_metadata(APdf, CAIRO_PDF_METADATA_CREATE_DATE, date);
}

TPrinter* GPrinter = nullptr;

}  // namespace

// A document being printed: the PDF's bytes, the PDF surface, the page and the DC over it,
// released in that reverse order (the surface writes its last bytes when destroyed).
struct TPrinter::TDocument {
  std::string Bytes;
  TPaper Paper;
  TPrinterOrientation Orientation;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> Pdf{nullptr, cairo_surface_destroy};
  std::unique_ptr<TSurface> Page;
  HDC DC = nullptr;

  TDocument(TPaper APaper, TPrinterOrientation AOrientation, const String& ATitle)
      : Paper(APaper), Orientation(AOrientation) {
    const TPaper p = Turned(Paper, Orientation);
    Pdf.reset(cairo_pdf_surface_create_for_stream(AppendBytes, &Bytes, MmToPoints(p.WidthMm), MmToPoints(p.HeightMm)));
    if (cairo_surface_status(Pdf.get()) != CAIRO_STATUS_SUCCESS) throw EPrinter(u"Cannot start the document");
    const double scale = 72.0 / TPrinter::Resolution;
    cairo_surface_set_device_scale(Pdf.get(), scale, scale);
    cairo_surface_set_fallback_resolution(Pdf.get(), TPrinter::Resolution, TPrinter::Resolution);
    cairo_pdf_surface_set_metadata(Pdf.get(), CAIRO_PDF_METADATA_TITLE, UTF8Encode(ATitle).c_str());
    SetCreationDate(Pdf.get());
    const TPrinterPage geometry = PageOf(p);
    Page = std::make_unique<TSurface>(Pdf.get(), geometry.PaperWidth, geometry.PaperHeight);
    DC = CreatePrinterDC(*Page, geometry, TPrinter::Resolution);
  }
  ~TDocument() {
    if (DC) DeleteDC(DC);
  }
  TDocument(const TDocument&) = delete;
  TDocument& operator=(const TDocument&) = delete;

  // Ends the page; the next one takes AOrientation.
  void NextPage(TPrinterOrientation AOrientation) {
    cairo_surface_show_page(Pdf.get());
    if (AOrientation == Orientation) return;
    Orientation = AOrientation;
    const TPaper p = Turned(Paper, Orientation);
    cairo_pdf_surface_set_size(Pdf.get(), MmToPoints(p.WidthMm), MmToPoints(p.HeightMm));
    const TPrinterPage geometry = PageOf(p);
    Page->SetVectorExtent(geometry.PaperWidth, geometry.PaperHeight);
    SetPrinterDCPage(DC, geometry);
  }

  // The whole PDF.
  const std::string& Finish() {
    cairo_surface_finish(Pdf.get());
    if (cairo_surface_status(Pdf.get()) != CAIRO_STATUS_SUCCESS)
      throw EPrinter(u"Cannot finish the document: " + UTF8ToString(cairo_status_to_string(cairo_surface_status(Pdf.get()))));
    return Bytes;
  }
};

TPrinter::TPrinter() : FCanvas(std::make_unique<TCanvas>()) {}

TPrinter::~TPrinter() {
  FCanvas->SetHandle(nullptr);
}

TStrings* TPrinter::GetPrinters() {
  if (!FPrinters) {
    FPrinters = std::make_unique<TStringList>();
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
      const String name = UTF8ToString(dests[i].name);
      if (dests[i].instance) continue;   // instances are option sets of a queue listed already
      if (dests[i].is_default) FPrinters->Insert(0, name);
      else FPrinters->Add(name);
    }
    cupsFreeDests(count, dests);
    FPrinters->Add(PdfFilePrinterName);
  }
  return FPrinters.get();
}

void TPrinter::Refresh() {
  FPrinters.reset();
  FPrinterIndex = -1;
}

void TPrinter::SetPrinterIndex(Integer Value) {
  if (Value < -1 || Value >= GetPrinters()->GetCount()) throw EPrinter(InvalidPrinter);
  FPrinterIndex = Value;
}

void TPrinter::SetPrinter(const String& ADevice) {
  const Integer index = GetPrinters()->IndexOf(ADevice);
  if (index < 0) throw EPrinter(InvalidPrinter);
  FPrinterIndex = index;
}

void TPrinter::GetPrinter(String& ADevice) { ADevice = DeviceName(); }

String TPrinter::DeviceName() { return GetPrinters()->GetStrings(FPrinterIndex < 0 ? 0 : FPrinterIndex); }

void TPrinter::SetCopies(Integer Value) { FCopies = Value < 1 ? 1 : Value; }

String TPrinter::GetFileName() const {
  return FFileName.empty() ? GetEnvironmentVariable(UTF8ToString(PrinterFileVariable)) : FFileName;
}

void TPrinter::CheckPrinting(bool AExpected) const {
  if (GetPrinting() == AExpected) return;
  throw EPrinter(AExpected ? u"Printer is not currently printing" : u"Printing in progress");
}

void TPrinter::BeginDoc() {
  CheckPrinting(false);
  const String device = DeviceName();
  const bool toFile = device == PdfFilePrinterName;
  if (toFile && GetFileName().empty())
    throw EPrinter(u"The " + device + u" printer has no file name");
  FDoc = std::make_unique<TDocument>(PaperOf(device), FOrientation, FTitle);
  FAborted = false;
  FPageNumber = 1;
  StartPage();
}

void TPrinter::StartPage() {
  FCanvas->SetHandle(FDoc->DC);
  // the font keeps its size in points at the printer's resolution
  TFont* font = FCanvas->GetFont();
  const Integer size = font->GetSize();
  font->SetPixelsPerInch(GetDeviceCaps(FDoc->DC, LOGPIXELSY));
  font->SetSize(size);
  FCanvas->Refresh();
}

void TPrinter::NewPage() {
  CheckPrinting(true);
  FDoc->NextPage(FOrientation);
  ++FPageNumber;
  StartPage();
}

void TPrinter::EndDoc() {
  CheckPrinting(true);
  FCanvas->SetHandle(nullptr);
  std::unique_ptr<TDocument> doc = std::move(FDoc);
  FPageNumber = 0;
  const std::string& pdf = doc->Finish();
  const String device = DeviceName();
  if (device != PdfFilePrinterName) {
    SubmitToCups(UTF8Encode(device), FTitle, FCopies, pdf);
  } else if (!WriteFileAtomically(GetFileName(), pdf)) {
    throw EPrinter(u"Cannot create file \"" + GetFileName() + u"\": " + UTF8ToString(std::strerror(errno)));
  }
}

void TPrinter::Abort() {
  CheckPrinting(true);
  FCanvas->SetHandle(nullptr);
  FDoc.reset();
  FPageNumber = 0;
  FAborted = true;
}

HDC TPrinter::GetHandle() { return FDoc ? FDoc->DC : nullptr; }

TCanvas* TPrinter::GetCanvas() { return FCanvas.get(); }

Integer TPrinter::GetPageWidth() {
  return FDoc ? GetDeviceCaps(FDoc->DC, HORZRES) : PageOf(Turned(PaperOf(DeviceName()), FOrientation)).Width;
}

Integer TPrinter::GetPageHeight() {
  return FDoc ? GetDeviceCaps(FDoc->DC, VERTRES) : PageOf(Turned(PaperOf(DeviceName()), FOrientation)).Height;
}

TPrinter* Printer() {
  if (!GPrinter) GPrinter = new TPrinter();
  return GPrinter;
}

TPrinter* SetPrinter(TPrinter* NewPrinter) {
  TPrinter* old = GPrinter;
  GPrinter = NewPrinter;
  return old;
}

Integer DeviceCapabilities(const String& ADevice, const String&, Word ACapability, void*) {
  const bool builtIn = ADevice == PdfFilePrinterName;
  const std::string queue = UTF8Encode(ADevice);
  if (!builtIn && !TCupsDest(queue).Dest) return -1;
  if (ACapability != DC_ORIENTATION) return -1;
  // The built-in printer turns its landscape pages a quarter counter-clockwise (see Turned).
  return builtIn ? 90 : CupsLandscapeAngle(queue);
}
