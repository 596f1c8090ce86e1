// The print engine: the layout of a 200 x 15 grid on the built-in PDF printer under each fit,
// centring, repeated fixed rows and columns, forced breaks, the selected-only filter and FastPrint,
// checked against the events' record and the PDF itself (pdfinfo, pdftotext); and the preview's
// page choice, its event and its page size.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoGridPrintRun.h"
#include "lib/grid/io/NeoGridTextPlacement.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/testsupport/GridUtilGolden.h"
#include "platform/rtl/testsupport/PosixRegex.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/PngImage.h"
#include "platform/ui/Printers.h"
#include "platform/ui/testsupport/PrivateCups.h"
#include "platform/win/WinGdi.h"

namespace print_engine_test {

namespace fs = std::filesystem;

std::string Run(const std::string& ACommand) {
  std::string out;
  if (FILE* p = popen(ACommand.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

bool HavePoppler() { return !Run("command -v pdftotext && command -v pdfinfo").empty(); }

// What the events told of one print: per page its page column's first and last column and the
// row that follows its last row.
struct TPrintRecord {
  struct TPage {
    Integer ColStart, ColEnd, NextRow;
  };
  std::vector<TPage> Pages;
  Integer Started = 0;   // OnPrintPage calls
};

// The application's printer as the built-in PDF printer writing into a scratch folder.
class TPdfPrinter {
public:
  TPdfPrinter() {
    char pattern[] = "/tmp/zelk-printengine-XXXXXX";
    Dir = mkdtemp(pattern);
    Path = Dir + "/out.pdf";
    setenv("CUPS_SERVER", (Dir + "/no-cups.sock").c_str(), 1);   // only the built-in printer
    auto* printer = new TPrinter;
    printer->SetPrinter(PdfFilePrinterName);
    printer->SetFileName(UTF8ToString(Path));
    delete SetPrinter(printer);
  }
  ~TPdfPrinter() {
    delete SetPrinter(nullptr);
    fs::remove_all(Dir);
  }
  TPdfPrinter(const TPdfPrinter&) = delete;
  TPdfPrinter& operator=(const TPdfPrinter&) = delete;
  bool Written() const { return fs::exists(Path); }
  Integer PageCount() const {
    const std::string info = Run("pdfinfo " + Path);
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
  }
  // The text of each page.
  std::vector<std::string> PageTexts() const {
    std::vector<std::string> pages;
    const std::string all = Run("pdftotext -layout " + Path + " -");
    std::size_t from = 0;
    for (std::size_t at; (at = all.find('\f', from)) != std::string::npos; from = at + 1)
      pages.push_back(all.substr(from, at - from));
    return pages;
  }
  // Page N (from 1) rasterised at Dpi.
  void Rasterise(Integer Page, Integer Dpi, TBitmap& Out) const {
    const std::string base = Dir + "/page" + std::to_string(Page) + "-" + std::to_string(Dpi);
    const std::string n = std::to_string(Page);
    ASSERT_EQ(std::system(("pdftoppm -r " + std::to_string(Dpi) + " -f " + n + " -l " + n + " -png -singlefile " +
                           Path + " " + base).c_str()),
              0);
    TPngImage png;
    png.LoadFromFile(UTF8ToString(base + ".png"));
    Out.Assign(&png);
  }
  std::string Dir, Path;
};

// The share of 8 x 8 blocks whose mean darkness differs by more than Tolerance between two pictures
// of one size: the same layout, whatever the glyphs' anti-aliasing.
Double DifferingShare(TBitmap& A, TBitmap& B, Integer Tolerance) {
  constexpr Integer Block = 8;
  auto mean = [](TBitmap& P, Integer X0, Integer Y0) {
    Integer sum = 0;
    for (Integer y = Y0; y < Y0 + Block; ++y)
      for (Integer x = X0; x < X0 + Block; ++x) {
        const COLORREF c = ColorToRGB(P.GetCanvas()->GetPixels(x, y));
        sum += static_cast<Integer>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
      }
    return sum / (Block * Block);
  };
  Integer off = 0, all = 0;
  for (Integer y = 0; y + Block <= A.GetHeight(); y += Block)
    for (Integer x = 0; x + Block <= A.GetWidth(); x += Block, ++all)
      if (std::abs(mean(A, x, y) - mean(B, x, y)) > Tolerance) ++off;
  return static_cast<Double>(off) / all;
}

class TPrintEngineTest : public TGridTest<> {
protected:
  // 200 rows x 15 columns: a fixed row and column, texts of varied width, column 7 hidden, a
  // merged block at (2, 3).
  void MakeLayoutGrid() {
    MakeGrid(TGridTestLayout{.ColCount = 15, .RowCount = 200});
    G->SetFixedCols(1);
    G->SetFixedRows(1);
    for (TFont* f : {G->GetFont(), G->GetPrintSettings()->GetFont()}) {
      f->SetName(u"DejaVu Sans");
      f->SetSize(8);
    }
    for (Integer c = 0; c < 15; ++c) G->SetCells(c, 0, u"Head" + IntToStr(c));
    for (Integer r = 1; r < 200; ++r) {
      G->SetCells(0, r, u"R" + IntToStr(r));
      for (Integer c = 1; c < 15; ++c) G->SetCells(c, r, String(c % 3 + 1, u'w') + IntToStr(r));
    }
    G->MergeCells(2, 3, 2, 2);
    G->HideColumn(7);
  }
  // Records the page columns and the rows per page of the prints that follow.
  void Record() {
    G->OnPrintPage = [this](TObject*, TCanvas*, Integer, Integer, Integer) { ++Rec.Started; };
    G->OnPrintPageDone = [this](TObject*, TCanvas*, Integer LastRow, Integer, Integer, Integer, Integer) {
      Rec.Pages.push_back({G->GetPrintColStart(), G->GetPrintColEnd(), LastRow});
    };
  }
  // The page columns the record shows, in order.
  std::vector<std::pair<Integer, Integer>> PageColumns() const {
    std::vector<std::pair<Integer, Integer>> cols;
    for (const auto& p : Rec.Pages)
      if (cols.empty() || cols.back() != std::make_pair(p.ColStart, p.ColEnd)) cols.push_back({p.ColStart, p.ColEnd});
    return cols;
  }
  // The rows of each page in the record (the rows between one page's end and the next).
  std::vector<Integer> RowsPerPage(Integer FirstRow) const {
    std::vector<Integer> rows;
    Integer from = FirstRow;
    for (const auto& p : Rec.Pages) {
      if (p.NextRow < from) from = FirstRow;   // a new page column starts at the top again
      rows.push_back(p.NextRow - from);
      from = p.NextRow;
    }
    return rows;
  }
  // The page columns cover the shown columns once, left to right, each within the page or two
  // columns wide.
  void ExpectPageColumnsCover(Integer First, Integer Last) {
    auto cols = PageColumns();
    ASSERT_FALSE(cols.empty());
    EXPECT_EQ(cols.front().first, First);
    EXPECT_EQ(cols.back().second, Last);
    for (std::size_t i = 1; i < cols.size(); ++i) EXPECT_EQ(cols[i].first, cols[i - 1].second + 1);
  }
  TPrintSettings* S() { return G->GetPrintSettings(); }
  TPrintRecord Rec;
};

// ---------------------------------------------------------------------------------------------
// Layout on the PDF printer
// ---------------------------------------------------------------------------------------------
struct TLayoutCase {
  const char* Name;
  std::function<void(TNeoStringGrid*, TPrintSettings*)> Setup;
  Integer PageColumns;   // -1: more than one
};

TEST_F(TPrintEngineTest, LayoutOfEachSettingMatchesThePdfAndTheEvents) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const std::vector<TLayoutCase> cases = {
      {"natural widths", [](TNeoStringGrid*, TPrintSettings*) {}, 1},
      {"fit always", [](TNeoStringGrid*, TPrintSettings* s) { s->SetFitToPage(fpAlways); }, 1},
      {"wide columns in page columns",
       [](TNeoStringGrid*, TPrintSettings* s) {
         s->SetUseFixedWidth(true);
         s->SetFixedWidth(500);
       },
       -1},
      {"wide columns shrunk to one page column",
       [](TNeoStringGrid*, TPrintSettings* s) {
         s->SetUseFixedWidth(true);
         s->SetFixedWidth(500);
         s->SetFitToPage(fpShrink);
       },
       1},
      {"repeated fixed rows and columns",
       [](TNeoStringGrid*, TPrintSettings* s) {
         s->SetUseFixedWidth(true);
         s->SetFixedWidth(500);
         s->SetRepeatFixedRows(true);
         s->SetRepeatFixedCols(true);
       },
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    Form = nullptr;
    SetUp();
    Rec = {};
    MakeLayoutGrid();
    S()->SetPageNr(ppBottomCenter);
    S()->SetTitle(ppTopCenter);
    S()->SetTitleText(u"Layout table");
    c.Setup(G, S());
    Record();
    TPdfPrinter pdf;
    G->Print();
    const Integer pages = G->GetPrintNrOfPages();
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pdf.PageCount(), pages);
    EXPECT_EQ(static_cast<Integer>(Rec.Pages.size()), pages);
    EXPECT_EQ(Rec.Started, pages);
    ExpectPageColumnsCover(0, G->GetColCount() - 1);
    const auto cols = PageColumns();
    if (c.PageColumns > 0) EXPECT_EQ(static_cast<Integer>(cols.size()), c.PageColumns);
    else EXPECT_GT(cols.size(), 1u);
    // Each page column lays all 200 rows out.
    Integer rows = 0;
    for (Integer n : RowsPerPage(0)) rows += n;
    EXPECT_EQ(rows, 200 * static_cast<Integer>(cols.size()));
    const auto texts = pdf.PageTexts();
    ASSERT_EQ(static_cast<Integer>(texts.size()), pages);
    for (Integer p = 0; p < pages; ++p) {
      EXPECT_NE(texts[p].find("Layout table"), std::string::npos) << "page " << p + 1;
      if (cols.size() == 1) {
        const std::string number = std::to_string(p + 1) + "/" + std::to_string(pages);
        EXPECT_NE(texts[p].find(number), std::string::npos) << "page " << p + 1;
      }
      if (S()->GetRepeatFixedRows()) {
        EXPECT_NE(texts[p].find("Head"), std::string::npos) << "page " << p + 1;
      }
    }
    // The hidden column prints nowhere.
    for (const auto& t : texts) EXPECT_EQ(t.find("Head7"), std::string::npos);
  }
}

TEST_F(TPrintEngineTest, FitToPageGrowsShrinksOrKeepsTheNaturalWidths) {
  MakeLayoutGrid();
  TBitmap page;
  page.SetSize(794, 1123);   // A4 at 96 dpi
  auto widthOfColumn1 = [&](TFitToPage Fit) {
    S()->SetFitToPage(Fit);
    G->PrintDraw(page.GetCanvas(), TRect{0, 0, 794, 1123});
    return G->GetPrintColWidth(1);
  };
  const Integer natural = widthOfColumn1(fpNever);
  // Narrow natural columns: shrinking keeps them, growing and always widen them.
  EXPECT_EQ(widthOfColumn1(fpShrink), natural);
  EXPECT_GT(widthOfColumn1(fpGrow), natural);
  EXPECT_GT(widthOfColumn1(fpAlways), natural);
  bool asked = false;
  G->OnFitToPage = [&](TObject*, Double& Scale, bool& Allow) {
    asked = true;
    EXPECT_GT(Scale, 1.0);
    Allow = false;
  };
  EXPECT_EQ(widthOfColumn1(fpCustom), natural);
  EXPECT_TRUE(asked);
  // Wide columns: growing keeps them, shrinking narrows them.
  S()->SetUseFixedWidth(true);
  S()->SetFixedWidth(500);
  EXPECT_EQ(widthOfColumn1(fpGrow), 500);
  EXPECT_LT(widthOfColumn1(fpShrink), 500);
  // fpAlways fills the page between the margins.
  S()->SetFitToPage(fpAlways);
  G->PrintDraw(page.GetCanvas(), TRect{0, 0, 794, 1123});
  EXPECT_EQ(G->GetPrintColStart(), 0);
  EXPECT_EQ(G->GetPrintColEnd(), G->GetColCount() - 1);
  EXPECT_NEAR(G->GetPrintPageWidth(), G->GetPrintPageRect().right, G->GetColCount());
}

// A word of a PDF page as pdftotext -bbox places it, in points from the page's top left.
struct TPdfWord {
  std::string Text;
  Double XMin, YMin, XMax, YMax;
};

// The words of the first page of a PDF, and that page's width in points.
std::vector<TPdfWord> FirstPageWords(const std::string& APath, Double& APageWidth) {
  const std::string html = Run("pdftotext -bbox -f 1 -l 1 " + APath + " -");
  const auto page = TPosixRegex("<page width=\"([0-9.]+)\"").Search(html);
  APageWidth = page ? std::stod((*page)[1]) : 0;
  std::vector<TPdfWord> words;
  // pdftotext writes a word to a line.
  const TPosixRegex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  std::istringstream lines(html);
  for (std::string line; std::getline(lines, line);)
    if (const auto w = word.Search(line))
      words.push_back({(*w)[5], std::stod((*w)[1]), std::stod((*w)[2]), std::stod((*w)[3]), std::stod((*w)[4])});
  return words;
}

// A grid of five columns whose middle cell holds a long text of words, fitted to the page: on
// paper every word lies inside the page and inside its cell's column, every column keeps a width,
// the short cells' text is as large as the long cell's (every column scales alike), a row is as
// tall as its fitted text, and no text the smallest font holds is cut. The lengths give fitted
// fonts of many sizes, whole points and fractions of one at the printer's 600 dpi.
TEST_F(TPrintEngineTest, FittedLongCellKeepsEveryWordInsideItsColumn) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  constexpr Double PointsPerTenthMm = 72.0 / 254.0;
  constexpr Double Tolerance = 0.3;   // points: pdftotext's rounding of glyph boxes
  for (const Integer length : {30, 150, 250, 300, 600, 1000, 10000}) {
    SCOPED_TRACE("a long cell of " + std::to_string(length) + " characters");
    TearDown();
    Form = nullptr;
    SetUp();
    MakeGrid(TGridTestLayout{.ColCount = 5, .RowCount = 4});
    for (TFont* f : {G->GetFont(), S()->GetFont()}) {
      f->SetName(u"DejaVu Sans");
      f->SetSize(8);
    }
    for (Integer c = 0; c < 5; ++c)
      for (Integer r = 0; r < 4; ++r) G->SetCells(c, r, u"c" + IntToStr(c) + u"r" + IntToStr(r));
    String text;
    while (static_cast<Integer>(text.size()) < length) text += u"long ";
    text.resize(length - 1);
    G->SetCells(2, 2, text + u"z");
    S()->SetFitToPage(fpAlways);
    TPdfPrinter pdf;
    G->Print();
    ASSERT_EQ(pdf.PageCount(), 1);
    EXPECT_EQ(G->GetPrintColStart(), 0);
    EXPECT_EQ(G->GetPrintColEnd(), 4);
    Double pageWidth = 0;
    const std::vector<TPdfWord> words = FirstPageWords(pdf.Path, pageWidth);
    ASSERT_GT(pageWidth, 500);
    // A cell's box on paper: from its column's offset over its width and the column spacing (the
    // room of the text inset), where the next column starts.
    const Integer spacing = S()->GetColumnSpacing() + 20;
    std::vector<std::pair<Double, Double>> columns;
    for (Integer c = 0; c < 5; ++c) {
      const Integer left = G->GetPrintColOffset(c), right = left + G->GetPrintColWidth(c) + spacing;
      EXPECT_GE(G->GetPrintColWidth(c), 1) << "column " << c;
      if (c < 4) {
        EXPECT_EQ(right, G->GetPrintColOffset(c + 1)) << "column " << c;
      }
      columns.push_back({left * PointsPerTenthMm, right * PointsPerTenthMm});
    }
    // Words are told apart by their text: "cNrM" belongs to column N, a piece of the long text
    // (or its ellipsis) to column 2. Text in the smallest font comes back from pdftotext in
    // pieces ("c1", "r1"): a piece belongs to any column whose texts hold it, and lies inside one.
    auto holds = [&](Integer c, const std::string& AText) {
      for (Integer r = 0; r < 4; ++r)
        if (("c" + std::to_string(c) + "r" + std::to_string(r)).find(AText) != std::string::npos) return true;
      if (c != 2) return false;
      const std::string cut = AText.substr(0, AText.find_last_not_of('.') + 1);
      return cut.empty() || UTF8Encode(text + u"z").find(cut) != std::string::npos;
    };
    const TPosixRegex shortCell("c([0-4])r[0-3]");
    std::set<std::string> shortSeen;
    Double shortHeight = 0, longHeight = 0;
    for (const TPdfWord& w : words) {
      SCOPED_TRACE("word \"" + w.Text + "\"");
      EXPECT_GE(w.XMin, -Tolerance);
      EXPECT_LE(w.XMax, pageWidth + Tolerance);
      bool inside = false, owned = false;
      for (Integer c = 0; c < 5; ++c) {
        if (!holds(c, w.Text)) continue;
        owned = true;
        inside = inside || (w.XMin >= columns[c].first - Tolerance && w.XMax <= columns[c].second + Tolerance);
      }
      EXPECT_TRUE(owned) << "a word of no cell";
      EXPECT_TRUE(inside) << "from " << w.XMin << " to " << w.XMax << " pt";
      if (shortCell.Matches(w.Text)) {
        shortSeen.insert(w.Text);
        shortHeight = std::max(shortHeight, w.YMax - w.YMin);
      } else if (w.Text.find('l') != std::string::npos) {
        longHeight = std::max(longHeight, w.YMax - w.YMin);
      }
    }
    EXPECT_NEAR(shortHeight, longHeight, longHeight * 0.1);
    // A fitted row is as tall as its fitted text and the gaps above and below it, which do not
    // scale (an eighth of the print font's height each, about 1.1 pt at 8 pt); its height is
    // measured as the preview lays it out, in screen pixels of 0.75 pt.
    auto topOf = [&](const std::string& APiece) {
      Double top = 1e9;
      for (const TPdfWord& w : words)
        if (w.Text.find(APiece) != std::string::npos) top = std::min(top, w.YMin);
      return top;
    };
    EXPECT_LT(topOf("r1") - topOf("r0"), 2.5 + 1.5 + 3 * shortHeight) << "a row far taller than its text";
    // The long cell's text is shown in full wherever the smallest font holds it on the page.
    if (length <= 1000) {
      EXPECT_EQ(shortSeen.size(), 19u);
      Integer longWords = 0;
      for (const TPdfWord& w : words) longWords += w.Text == "long";
      EXPECT_EQ(longWords, (length - 1) / 5) << "words of the long cell";
    } else {
      // Too long for the page even so: the long cell's text ends with an ellipsis at its edge.
      EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const TPdfWord& w) { return w.Text.back() == '.'; }));
    }
  }
}

// Where the ink of the first page of a PDF lies along its height: above 0 when its upper half
// holds more dark pixels than its lower half, below 0 when less.
Integer InkUpperOverLower(const std::string& APdf, const std::string& ABase) {
  if (std::system(("pdftoppm -r 100 -f 1 -l 1 -png -singlefile " + APdf + " " + ABase).c_str()) != 0) return 0;
  TPngImage png;
  png.LoadFromFile(UTF8ToString(ABase + ".png"));
  TBitmap page;
  page.Assign(&png);
  auto dark = [&](Integer X, Integer Y) {
    const COLORREF c = ColorToRGB(page.GetCanvas()->GetPixels(X, Y));
    return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 300;
  };
  Integer top = page.GetHeight(), bottom = -1;
  for (Integer y = 0; y < page.GetHeight(); ++y)
    for (Integer x = 0; x < page.GetWidth(); ++x)
      if (dark(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  Integer upper = 0, lower = 0;
  for (Integer y = top; y <= bottom; ++y)
    for (Integer x = 0; x < page.GetWidth(); ++x)
      if (dark(x, y)) (2 * y < top + bottom ? upper : lower) += 1;
  return upper - lower;
}

// Waits until the queue has completed a job; whether it did.
bool QueueCompletedAJob(const std::string& AQueue) {
  for (int i = 0; i < 200; ++i) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, AQueue.c_str(), 0, CUPS_WHICHJOBS_COMPLETED);
    cupsFreeJobs(count, jobs);
    if (count > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A cell turned by 90 degrees printed with PrinterDriverFix through a CUPS queue: a queue that
// turns landscape pages clockwise (its PPD says Minus90, the driver answers 270) keeps the text
// turned as the screen shows it, reading upward; one that turns them counter-clockwise (Plus90)
// gets it turned the other way, reading downward, and so does no queue without the fix.
TEST_F(TPrintEngineTest, DriverFixTurnsTextByTheQueuesLandscapeAngle) {
  if (!HavePoppler() || !std::filesystem::exists(TPrivateCups::Daemon()) ||
      !std::filesystem::exists(TPrivateCups::RawFilter()) || print_engine_test::Run("command -v lpadmin").empty())
    GTEST_SKIP() << "cupsd or poppler-utils missing";
  char pattern[] = "/tmp/zelk-printangle-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  {
    TPrivateCups cups(dir + "/cups");
    ASSERT_TRUE(cups.Running()) << cups.ErrorLog();
    const struct {
      const char* Queue;
      const char* Landscape;
      bool DriverFix;
      bool ReadsUpward;
    } cases[] = {{"minus", "Minus90", true, true}, {"plus", "Plus90", true, false}, {"plain", "Plus90", false, true}};
    for (const auto& c : cases)
      ASSERT_TRUE(cups.AddFileQueue(c.Queue, dir + "/cups/out/" + c.Queue + ".pdf", "A4", false, c.Landscape))
          << cups.ErrorLog();
    setenv("CUPS_SERVER", cups.Socket.c_str(), 1);
    cupsSetServer(nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Queue);
      TearDown();
      Form = nullptr;
      SetUp();
      MakeGrid(TGridTestLayout{.ColCount = 1, .RowCount = 1});
      G->SetFixedCols(0);
      G->SetFixedRows(0);
      for (TFont* f : {G->GetFont(), S()->GetFont()}) {
        f->SetName(u"DejaVu Sans");
        f->SetSize(20);
      }
      S()->SetBorders(pbNoborder);
      G->SetCells(0, 0, u"MMMMMMMMiiiiiiii");
      G->SetRotated(0, 0, 90);
      G->SetPrinterDriverFix(c.DriverFix);
      auto* printer = new TPrinter;
      printer->SetPrinter(UTF8ToString(c.Queue));
      delete SetPrinter(printer);
      EXPECT_EQ(PrinterOrientationAngle(), std::string(c.Landscape) == "Minus90" ? 270 : 90);
      G->Print();
      delete SetPrinter(nullptr);
      ASSERT_TRUE(QueueCompletedAJob(c.Queue)) << cups.ErrorLog();
      const Integer ink = InkUpperOverLower(dir + "/cups/out/" + c.Queue + ".pdf", dir + "/" + c.Queue);
      // The heavy capitals come first: at the bottom of text reading upward, on top of text reading down.
      if (c.ReadsUpward) EXPECT_LT(ink, 0);
      else EXPECT_GT(ink, 0);
    }
    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(TPrintEngineTest, CentredBlockIgnoresTheLeftMarginAndEveryPageColumnTakesTwoColumns) {
  MakeLayoutGrid();
  TBitmap page;
  page.SetSize(794, 1123);
  S()->SetLeftSize(300);
  S()->SetCentered(true);
  G->PrintDraw(page.GetCanvas(), TRect{0, 0, 794, 1123});
  const Integer width = G->GetPrintPageRect().right;
  EXPECT_NEAR(width, 2100, 2);
  EXPECT_EQ(G->GetPrintColOffset(0), (width - G->GetPrintPageWidth()) / 2);
  S()->SetCentered(false);
  G->PrintDraw(page.GetCanvas(), TRect{0, 0, 794, 1123});
  EXPECT_EQ(G->GetPrintColOffset(0), 300);
  // Columns wider than the page: two to a page column all the same.
  S()->SetUseFixedWidth(true);
  S()->SetFixedWidth(3000);
  Record();
  G->PrintDraw(page.GetCanvas(), TRect{0, 0, 794, 1123});
  ExpectPageColumnsCover(0, G->GetColCount() - 1);
  for (const auto& [first, last] : PageColumns()) EXPECT_EQ(last, first + 1);
}

TEST_F(TPrintEngineTest, ForcedBreaksSelectedRowsAndStartEventShapeThePrint) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  MakeLayoutGrid();
  Record();
  {
    TPdfPrinter pdf;
    G->OnPrintNewPage = [](TObject*, Integer ARow, bool& NewPage) { NewPage = ARow % 10 == 0; };
    G->Print();
    EXPECT_EQ(G->GetPrintNrOfPages(), 20);
    EXPECT_EQ(pdf.PageCount(), 20);
    for (Integer n : RowsPerPage(0)) EXPECT_EQ(n, 10);
  }
  G->OnPrintNewPage = nullptr;
  Rec = {};
  // Rows 120 .. 129 selected: one page of ten rows; both selected-only prints filter alike.
  G->SetSelection(TGridRect{1, 120, 14, 129});
  for (bool rows : {true, false}) {
    TPdfPrinter pdf;
    if (rows) G->PrintSelectedRows();
    else G->PrintSelectedCols();
    EXPECT_EQ(pdf.PageCount(), 1);
    const auto texts = pdf.PageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("w120"), std::string::npos);
    EXPECT_NE(texts[0].find("w129"), std::string::npos);
    EXPECT_EQ(texts[0].find("w130"), std::string::npos);
    EXPECT_EQ(texts[0].find("w119"), std::string::npos);
  }
  // An event that leaves no valid page range prints nothing.
  G->OnPrintStart = [](TObject*, Integer, Integer&, Integer& ToPage) { ToPage = 0; };
  TPdfPrinter none;
  G->Print();
  EXPECT_FALSE(none.Written());
}

TEST_F(TPrintEngineTest, FastPrintPrintsEveryPageWithTheUnknownTotal) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  MakeLayoutGrid();
  S()->SetPageNr(ppBottomRight);
  Integer counted = 0;
  {
    TPdfPrinter pdf;
    G->Print();
    counted = G->GetPrintNrOfPages();
    ASSERT_GT(counted, 3);
    EXPECT_EQ(pdf.PageCount(), counted);
  }
  TPdfPrinter pdf;
  G->SetFastPrint(true);
  G->Print();
  EXPECT_EQ(G->GetPrintNrOfPages(), INT_MAX);
  EXPECT_EQ(pdf.PageCount(), counted);
  const auto texts = pdf.PageTexts();
  ASSERT_EQ(static_cast<Integer>(texts.size()), counted);
  EXPECT_NE(texts.back().find(std::to_string(counted) + "/2147483647"), std::string::npos);
}

TEST_F(TPrintEngineTest, PagesMatchTheirGoldenPicturesAndThePreview) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  MakeLayoutGrid();
  S()->SetUseFixedWidth(true);
  S()->SetFixedWidth(400);
  S()->SetRepeatFixedRows(true);
  S()->SetRepeatFixedCols(true);
  S()->SetBorders(pbAround);
  S()->SetTitle(ppTopCenter);
  S()->SetTitleText(u"Golden pages");
  S()->SetPageNr(ppBottomCenter);
  Record();
  TPdfPrinter pdf;
  G->Print();
  const auto cols = PageColumns();
  ASSERT_GT(cols.size(), 1u);
  // The first page of the second page column.
  Integer second = 1;
  while (Rec.Pages[second - 1].ColStart == cols[0].first) ++second;
  for (Integer page : {Integer(1), second}) {
    TBitmap raster;
    pdf.Rasterise(page, 50, raster);
    gridutil_test::ExpectGolden(raster, page == 1 ? "printed-engine-page1.png" : "printed-engine-column2.png", 48);
  }
  // Every page at 50 dpi under the build folder, for a person to look at: one picture per page,
  // none of them blank.
  const fs::path pages = fs::path(ZELK_TEST_OUTPUT) / "printed-engine-pages";
  fs::remove_all(pages);
  fs::create_directories(pages);
  ASSERT_EQ(std::system(("pdftoppm -r 50 -png " + pdf.Path + " " + (pages / "page").string()).c_str()), 0);
  std::vector<fs::path> pictures;
  for (const auto& entry : fs::directory_iterator(pages)) pictures.push_back(entry.path());
  EXPECT_EQ(static_cast<Integer>(pictures.size()), pdf.PageCount());
  EXPECT_EQ(static_cast<Integer>(pictures.size()), static_cast<Integer>(Rec.Pages.size()));
  for (const fs::path& picture : pictures) {
    TPngImage png;
    png.LoadFromFile(UTF8ToString(picture.string()));
    TBitmap page;
    page.Assign(&png);
    Integer dark = 0;
    for (Integer y = 0; y < page.GetHeight(); y += 2)
      for (Integer x = 0; x < page.GetWidth(); x += 2) dark += (ColorToRGB(page.GetCanvas()->GetPixels(x, y)) & 0xFF) < 128;
    EXPECT_GT(dark, 100) << picture;
  }
  // The preview of page 1 into a 96-dpi image is the printed page at 96 dpi.
  TBitmap preview;
  preview.SetSize(794, 1123);
  preview.GetCanvas()->GetBrush()->SetColor(clWhite);
  preview.GetCanvas()->FillRect(TRect{0, 0, 794, 1123});
  G->SetPreviewPage(1);
  G->PrintPreview(preview.GetCanvas(), TRect{0, 0, 794, 1123});
  TBitmap printed;
  pdf.Rasterise(1, 96, printed);
  ASSERT_EQ(printed.GetWidth(), 794);
  ASSERT_EQ(printed.GetHeight(), 1123);
  for (auto [picture, name] : {std::pair{&preview, "printed-engine-preview.png"}, std::pair{&printed, "printed-engine-96.png"}}) {
    TPngImage png;
    png.Assign(picture);
    png.SaveToFile(UTF8ToString(std::string(ZELK_TEST_OUTPUT) + "/" + name));
  }
  EXPECT_LT(DifferingShare(preview, printed, 64), 0.01);
}

// ---------------------------------------------------------------------------------------------
// Preview
// ---------------------------------------------------------------------------------------------
TEST_F(TPrintEngineTest, PreviewDrawsTheChosenPageOnly) {
  MakeLayoutGrid();
  S()->SetPageNr(ppBottomCenter);
  std::vector<Integer> drawnPages;
  std::vector<Integer> notified;
  G->OnPrintGetPageNum = [&](TObject*, Integer PageNum, Integer, String&) { drawnPages.push_back(PageNum); };
  TBitmap page;
  page.SetSize(794, 1123);
  HDC dc = page.GetCanvas()->GetHandle();
  G->SetPreviewPage(2);
  G->PrintPreview(page.GetCanvas(), TRect{0, 0, 794, 1123});
  EXPECT_GE(G->GetPrintNrOfPages(), 3);
  EXPECT_EQ(drawnPages, std::vector<Integer>{2});
  EXPECT_NEAR(G->GetPrintPageRect().right, 2100, 2);
  EXPECT_FALSE(G->St().GetPrintPreviewing());
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  // ToPage 0: nothing drawn, the mapping mode as it was.
  drawnPages.clear();
  bool previewing = false;
  G->OnPrintStart = [&](TObject*, Integer, Integer&, Integer& ToPage) {
    previewing = G->St().GetPrintPreviewing();
    ToPage = 0;
  };
  G->PrintPreview(page.GetCanvas(), TRect{0, 0, 794, 1123});
  EXPECT_TRUE(previewing);
  EXPECT_TRUE(drawnPages.empty());
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
}

TEST_F(TPrintEngineTest, PreviewOfSelectedRowsWithoutSelectionPrintsTheCurrentRow) {
  MakeLayoutGrid();
  SetGridOptions({goRowSelect});
  G->SetRow(42);
  std::vector<Integer> rows;
  TBitmap page;
  page.SetSize(794, 1123);
  // The rows drawn, through the custom cell draw of column 1.
  G->OnCustomCellDraw = [&](TObject*, TCanvas*, Integer ACol, Integer ARow, TGridDrawState, TRect, bool Printing) {
    if (Printing && ACol == 1) rows.push_back(ARow);
  };
  for (bool fixedAlways : {false, true}) {
    rows.clear();
    S()->SetFixedCellsAlways(fixedAlways);
    G->PrintPreviewSelectedRows(page.GetCanvas(), TRect{0, 0, 794, 1123});
    const std::vector<Integer> expected = fixedAlways ? std::vector<Integer>{0, 42} : std::vector<Integer>{42};
    EXPECT_EQ(rows, expected);
  }
}

// The previews of a rectangle, of the selection and of the selected columns draw the cells of
// their range only (without FixedCellsAlways, no fixed cells with them).
TEST_F(TPrintEngineTest, PreviewsOfARangeDrawTheirCellsOnly) {
  MakeLayoutGrid();
  SetGridOptions({goRowSelect});
  TBitmap page;
  page.SetSize(794, 1123);
  std::set<Integer> cols, rows;
  G->OnCustomCellDraw = [&](TObject*, TCanvas*, Integer ACol, Integer ARow, TGridDrawState, TRect, bool Printing) {
    if (!Printing) return;
    cols.insert(ACol);
    rows.insert(ARow);
  };
  const TRect display{0, 0, 794, 1123};
  struct TCase {
    const char* Name;
    std::function<void()> Preview;
    std::set<Integer> Cols, Rows;
  };
  const TCase cases[] = {
      {"rect", [&] { G->PrintPreviewRect(page.GetCanvas(), display, TGridRect{3, 5, 4, 7}); }, {3, 4}, {5, 6, 7}},
      {"selection",
       [&] {
         SetGridOptions({}, {goRowSelect});
         G->SetSelection(TGridRect{2, 10, 5, 11});
         G->PrintPreviewSelection(page.GetCanvas(), display);
       },
       {2, 3, 4, 5},
       {10, 11}},
      {"selected columns",
       [&] {
         SetGridOptions({goRowSelect});
         G->SetRow(42);
         G->PrintPreviewSelectedCols(page.GetCanvas(), display);
       },
       {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14},
       {42}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    cols.clear();
    rows.clear();
    c.Preview();
    EXPECT_EQ(cols, c.Cols);
    EXPECT_EQ(rows, c.Rows);
  }
}

// A page of cells of every graphic kind that draws through pictures (a picture file read by the
// cell and by its markup, a picture, shapes, ratings, check boxes, radio groups, bars, image
// lists) prints every cell's text.
TEST_F(TPrintEngineTest, CellsOfEveryGraphicKindPrintEveryText) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  constexpr Integer Rows = 12;
  MakeGrid(TGridTestLayout{.ColCount = 8, .RowCount = Rows});
  G->SetFixedCols(0);
  G->SetFixedRows(0);
  G->SetDefaultRowHeight(30);
  G->SetMultilineCells(true);
  G->GetPrintSettings()->SetPrintGraphics(true);
  TBitmap glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(16, 16);
  glyph.GetCanvas()->GetBrush()->SetColor(TColor(0x2060C0));
  glyph.GetCanvas()->FillRect(TRect{0, 0, 16, 16});
  const TPdfPrinter pdf;
  const String png = UTF8ToString(pdf.Dir + "/glyph.png");
  {
    TPngImage image;
    image.Assign(&glyph);
    image.SaveToFile(png);
  }
  TPicture picture;
  picture.Assign(&glyph);
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  images.Add(&glyph, nullptr);
  G->SetGridImages(&images);
  TStringList radio;
  radio.Add(u"A");
  radio.Add(u"B");
  std::vector<std::string> texts;
  for (Integer r = 0; r < Rows; ++r) {
    const String n = IntToStr(r);
    const auto put = [&](Integer C, const String& Word) {
      G->SetCells(C, r, Word + n);
      texts.push_back(UTF8Encode(Word + n));
    };
    G->AddCheckBox(0, r, r % 2 == 0, false);
    put(0, u"Chk");
    G->SetCells(1, r, u"<IMG src=\"file://" + png + u"\"> Img" + n);
    texts.push_back(UTF8Encode(u"Img" + n));
    G->CreateFilePicture(2, r, false, ShrinkWithAspectRatio, 2, haLeft, vaCenter)->SetFilename(png);
    put(2, u"Fil");
    G->AddPicture(3, r, &picture, false, noStretch, 2, haLeft, vaCenter);
    put(3, u"Pic");
    G->AddShape(4, r, static_cast<TCellShape>(r % 12), TColor(0xD08040), clBlack, haLeft, vaCenter);
    put(4, u"Shp");
    G->AddRating(5, r, 5, TColor(0x00A5FF), TColor(0xC0C0C0));
    G->AddMultiImage(6, r, 0, haLeft, vaCenter);
    G->GetCellImages(6, r)->Add(0);
    put(6, u"Imgs");
    // A radio group prints its buttons and captions, no text of its own.
    G->AddRadio(7, r, 1, r % 2, &radio);
  }
  for (Integer c = 0; c < 8; ++c) G->SetColWidths(c, 96);
  G->Print();
  G->SetGridImages(nullptr);
  std::string printed;
  for (const std::string& page : pdf.PageTexts()) printed += page;
  for (const std::string& text : texts) EXPECT_NE(printed.find(text), std::string::npos) << text << " is not printed";
}

}  // namespace print_engine_test
