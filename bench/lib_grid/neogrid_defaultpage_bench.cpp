// The default page's saves and steps as a person meets them at N = 1,000,000 rows: the grid built
// as the page builds it (of a class of the program's that follows the sizes, as the page's;
// BuildDefaultPageCells: 12 columns of texts, a merged header and a merged block), shown, untimed;
// then one command timed as its menu runs it:
//
//   PageSaveCellText/N:  Save as cell text (SaveToFile in UTF-8).
//   PageSaveJSON/N:      Save as JSON (SaveToJSON, a record "row" per row).
//   PageSaveHTML/N:      Save as HTML (SaveToHTML in Unicode); PageSaveXHTML/N the same as XHTML.
//   PageSaveXML/N:       Save as XML (SaveToXML, records "row" in a list "grid", empty cells too).
//   PageSaveFixed/N:     Save as fixed width (SaveToFixed, each field as wide as its column's
//                        longest line and one more).
//   PageKeys/N:          the steps Down, Page Down, Ctrl+End and Ctrl+Home, each sent as a key.
//   PageReplace/N:       Find and replace "a" by "b" with the page's undo list attached; its Undo
//                        after it as the counter undo_ms. PageQtReplace/N is the peer: the same
//                        replace over a Qt table model of the normal cells' texts, each change a
//                        command of one macro on a QUndoStack (setData per cell), and its undo.
//   PageOpenCSV/N:       Open CSV of the page's own CSV file (1,000,001 lines) into a grid of its
//                        own (LoadFromCSV).
//
// Each save has its limit of the machine in plain C++, the same file from the cell texts copied
// once (untimed): the lines made and written with fwrite (PageLimitCellText, PageLimitJSON,
// PageLimitFixed, the last measuring its columns' widths too); for HTML, whose styles and classes
// are the grid's own, the document's text written as UTF-8 lines (PageLimitHTML, PageLimitXHTML);
// the XML records in ISO-8859-1 (PageLimitXML). Each save checks its file byte for byte against
// its limit's; the keys check the row they end on. The replace is checked cell by cell against a
// plain replace over the copied texts (PageLimitReplace, which is that replace), its undo against
// the texts before; the opened file against its fields split by a plain reader that honours quotes
// (PageLimitOpenCSV: the file read once, decoded from UTF-8 and split honouring quotes and doubled
// quotes into one block of texts with their ends, no string per cell). The counter "MB" is the
// peak growth of the process's resident memory over the timed command.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_defaultpage_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <QAbstractTableModel>
#include <QUndoStack>

#include "bench/lib_grid/DefaultPageView.h"
#include "bench/lib_grid/GridBenchView.h"
#include "bench/support/PeakMemory.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Headless.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int PageRows = 1000000;

std::string Folder() {
  static const std::string folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("neogrid_defaultpage_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

std::string FilePath(const std::string& Name) { return Folder() + "/" + Name; }

std::string FileBytes(const std::string& Name) {
  std::ifstream in(FilePath(Name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The page's grid on a borderless form, shown, as the page builds it: one for every benchmark, as
// no save changes it.
TNeoStringGrid* PageGrid() {
  static TNeoStringGrid* grid = [] {
    TNeoStringGrid* g = gridbench::NewDefaultPageView(PageRows);
    Headless::RunUntilIdle();
    return g;
  }();
  return grid;
}

// What the files are made of, copied once from the page's grid: the saved rows and columns, the
// column widths and each saved cell's text.
struct TSavedCells {
  int FirstCol = 0, LastCol = 0, FirstRow = 0, LastRow = 0, ColCount = 0, RowCount = 0;
  std::vector<int> Widths;
  std::vector<std::u16string> Texts;   // row after row
  std::vector<bool> Covered;           // covered by a merged cell, not its base
  const std::u16string& Text(int C, int R) const {
    return Texts[static_cast<std::size_t>(R - FirstRow) * static_cast<std::size_t>(LastCol - FirstCol + 1) +
                 static_cast<std::size_t>(C - FirstCol)];
  }
};

const TSavedCells& SavedCells() {
  static const TSavedCells cells = [] {
    TNeoStringGrid* g = PageGrid();
    TSavedCells s;
    s.FirstCol = g->SaveStartCol();
    s.LastCol = g->SaveEndCol();
    s.FirstRow = g->SaveStartRow();
    s.LastRow = g->SaveEndRow();
    s.ColCount = g->SaveColCount();
    s.RowCount = g->SaveRowCount();
    for (int c = s.FirstCol; c <= s.LastCol; ++c) s.Widths.push_back(g->GetColWidths(c));
    for (int r = s.FirstRow; r <= s.LastRow; ++r)
      for (int c = s.FirstCol; c <= s.LastCol; ++c) {
        s.Texts.push_back(g->SaveCell(g->DisplToRealCol(c), r));
        s.Covered.push_back(g->IsMergedNonBaseCell(g->DisplToRealCol(c), r));
      }
    return s;
  }();
  return cells;
}

void AppendUtf8(std::string& Out, const std::u16string& Text) {
  for (std::size_t i = 0; i < Text.size(); ++i) {
    char32_t c = Text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < Text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (Text[++i] - 0xDC00);
    if (c < 0x80) {
      Out += static_cast<char>(c);
    } else if (c < 0x800) {
      Out += static_cast<char>(0xC0 | (c >> 6));
      Out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      Out += static_cast<char>(0xE0 | (c >> 12));
      Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      Out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      Out += static_cast<char>(0xF0 | (c >> 18));
      Out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      Out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

// The page's texts hold Latin-1 at most: Windows-1252 writes them as they are.
void AppendLatin1(std::string& Out, const std::u16string& Text) {
  for (char16_t c : Text) Out += c <= 0xFF ? static_cast<char>(c) : '?';
}

// Buffered lines written with fwrite in blocks of a megabyte.
class TPlainFile {
public:
  explicit TPlainFile(const std::string& Name) : FFile(std::fopen(FilePath(Name).c_str(), "wb")) {}
  ~TPlainFile() {
    Flush();
    std::fclose(FFile);
  }
  std::string& Buffer() { return FBuffer; }
  void EndLine() {
    FBuffer += "\r\n";
    if (FBuffer.size() >= (1u << 20)) Flush();
  }

private:
  void Flush() {
    std::fwrite(FBuffer.data(), 1, FBuffer.size(), FFile);
    FBuffer.clear();
  }
  std::FILE* FFile;
  std::string FBuffer;
};

void PlainCellText(const std::string& Name) {
  const TSavedCells& s = SavedCells();
  TPlainFile file(Name);
  std::string& out = file.Buffer();
  out += "\xEF\xBB\xBF" + std::to_string(s.ColCount) + "," + std::to_string(s.RowCount);
  file.EndLine();
  for (int c = s.FirstCol; c <= s.LastCol; ++c) {
    out += "cw " + std::to_string(c) + "," + std::to_string(s.Widths[static_cast<std::size_t>(c - s.FirstCol)]);
    file.EndLine();
  }
  for (int r = s.FirstRow; r <= s.LastRow; ++r)
    for (int c = s.FirstCol; c <= s.LastCol; ++c) {
      const std::u16string& text = s.Text(c, r);
      if (text.empty()) continue;
      out += std::to_string(c);
      out += ',';
      out += std::to_string(r);
      out += ',';
      AppendUtf8(out, text);
      file.EndLine();
    }
}

void PlainJSON(const std::string& Name) {
  const TSavedCells& s = SavedCells();
  TPlainFile file(Name);
  std::string& out = file.Buffer();
  static const char hex[] = "0123456789ABCDEF";
  for (int r = s.FirstRow; r <= s.LastRow; ++r) {
    out += r == s.FirstRow ? "{\"grid\":[{\"row\":[" : ",{\"row\":[";
    for (int c = s.FirstCol; c <= s.LastCol; ++c) {
      if (c > s.FirstCol) out += ',';
      out += '"';
      for (char16_t ch : s.Text(c, r)) {
        if (ch == u'\\') out += "\\\\";
        else if (ch == u'"') out += "\\\"";
        else if (ch == u'\n') out += "\\n";
        else if (ch == u'\r') out += "\\r";
        else if (ch < 0x20 || ch > 0x7F) out += {'\\', 'u', hex[ch >> 12], hex[(ch >> 8) & 15], hex[(ch >> 4) & 15], hex[ch & 15]};
        else out += static_cast<char>(ch);
      }
      out += '"';
    }
    out += "]}";
    file.EndLine();
  }
  out += "]}";
  file.EndLine();
}

void PlainFixed(const std::string& Name) {
  const TSavedCells& s = SavedCells();
  std::vector<std::size_t> widths(static_cast<std::size_t>(s.LastCol - s.FirstCol + 1), 0);
  for (int r = s.FirstRow; r <= s.LastRow; ++r)
    for (int c = s.FirstCol; c <= s.LastCol; ++c)
      widths[static_cast<std::size_t>(c - s.FirstCol)] =
          std::max(widths[static_cast<std::size_t>(c - s.FirstCol)], s.Text(c, r).size());
  TPlainFile file(Name);
  std::string& out = file.Buffer();
  for (int r = s.FirstRow; r <= s.LastRow; ++r) {
    for (int c = s.FirstCol; c <= s.LastCol; ++c) {
      const std::u16string& text = s.Text(c, r);
      AppendLatin1(out, text);
      out.append(widths[static_cast<std::size_t>(c - s.FirstCol)] + 1 - text.size(), ' ');
    }
    file.EndLine();
  }
}

// The document's text, made once by the grid, for the HTML limits.
template <bool XHTML>
const std::u16string& HtmlDocument() {
  static const std::u16string document = [] {
    THTMLSettings* html = PageGrid()->GetHTMLSettings();
    html->SetXHTML(XHTML);
    std::u16string text = PageGrid()->SaveToHTMLString(UTF8ToString(Folder() + "/"));
    html->SetXHTML(false);
    return text;
  }();
  return document;
}

template <bool XHTML>
void PlainHTML(const std::string& Name) {
  const std::u16string& doc = HtmlDocument<XHTML>();
  TPlainFile file(Name);
  std::string& out = file.Buffer();
  out += "\xEF\xBB\xBF";
  std::size_t p = 0;
  while (p < doc.size()) {
    std::size_t end = p;
    while (end < doc.size() && doc[end] != u'\r' && doc[end] != u'\n') ++end;
    AppendUtf8(out, doc.substr(p, end - p));
    file.EndLine();
    p = end;
    if (p < doc.size() && doc[p] == u'\r') ++p;
    if (p < doc.size() && doc[p] == u'\n') ++p;
  }
}

// The records of the save range in ISO-8859-1, every cell but those a merge covers, named FIELD0 on.
void PlainXML(const std::string& Name) {
  const TSavedCells& s = SavedCells();
  TPlainFile file(Name);
  std::string& out = file.Buffer();
  out += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>";
  file.EndLine();
  out += "<grid>";
  file.EndLine();
  for (int r = s.FirstRow; r <= s.LastRow; ++r) {
    out += "<row>";
    file.EndLine();
    for (int c = s.FirstCol; c <= s.LastCol; ++c) {
      const std::size_t at = static_cast<std::size_t>(r - s.FirstRow) * static_cast<std::size_t>(s.LastCol - s.FirstCol + 1) +
                             static_cast<std::size_t>(c - s.FirstCol);
      if (s.Covered[at]) continue;
      const std::string field = "FIELD" + std::to_string(c - s.FirstCol);
      out += '<' + field + '>';
      // An empty cell is written as two double quotes (the grid's QuoteEmptyCells, on by default).
      static const std::u16string quotes = u"\"\"";
      for (char16_t ch : s.Texts[at].empty() ? quotes : s.Texts[at]) {
        switch (ch) {
          case u'&': out += "&amp;"; break;
          case u'<': out += "&lt;"; break;
          case u'>': out += "&gt;"; break;
          case u'"': out += "&quot;"; break;
          case u'\r': out += "&#13;"; break;
          default:
            if (ch < 0x100) out += static_cast<char>(ch);
            else out += "&#" + std::to_string(static_cast<unsigned>(ch)) + ";";
        }
      }
      out += "</" + field + '>';
      file.EndLine();
    }
    out += "</row>";
    file.EndLine();
  }
  out += "</grid>";
  file.EndLine();
}

// A grid's save timed, then checked against its limit's file.
template <class TSave>
void TimeSave(benchmark::State& State, const std::string& Name, TSave Save, void (*Plain)(const std::string&)) {
  TNeoStringGrid* grid = PageGrid();
  if (Plain == PlainHTML<false>) HtmlDocument<false>();
  if (Plain == PlainHTML<true>) HtmlDocument<true>();
  TimeOnce(State, [&] { Save(grid, UTF8ToString(FilePath(Name))); });
  Plain("limit-" + Name);
  if (FileBytes(Name) != FileBytes("limit-" + Name)) State.SkipWithError(("the grid's " + Name + " differs from the limit's").c_str());
  std::filesystem::remove(FilePath(Name));
  std::filesystem::remove(FilePath("limit-" + Name));
}

void BM_PageSaveCellText(benchmark::State& State) {
  TimeSave(State, "cells.txt", [](TNeoStringGrid* G, const String& F) { G->SaveToFile(F, true); }, PlainCellText);
}
void BM_PageSaveJSON(benchmark::State& State) {
  TimeSave(State, "grid.json", [](TNeoStringGrid* G, const String& F) { G->SaveToJSON(F, u"row", nullptr); }, PlainJSON);
}
void BM_PageSaveHTML(benchmark::State& State) {
  TimeSave(State, "grid.html", [](TNeoStringGrid* G, const String& F) { G->SaveToHTML(F, false, true); }, PlainHTML<false>);
}
void BM_PageSaveXHTML(benchmark::State& State) {
  TimeSave(State, "grid.xhtml", [](TNeoStringGrid* G, const String& F) {
    G->GetHTMLSettings()->SetXHTML(true);
    G->SaveToHTML(F, false, true);
    G->GetHTMLSettings()->SetXHTML(false);
  }, PlainHTML<true>);
}
void BM_PageSaveXML(benchmark::State& State) {
  TimeSave(State, "grid.xml", [](TNeoStringGrid* G, const String& F) { G->SaveToXML(F, u"grid", u"row", nullptr, true); },
           PlainXML);
}
void BM_PageSaveFixed(benchmark::State& State) {
  TimeSave(State, "grid.fix", [](TNeoStringGrid* G, const String& F) {
    TIntList widths(0, 0);
    G->SaveToFixed(F, &widths);
  }, PlainFixed);
}

template <void (*Plain)(const std::string&)>
void BM_PageLimit(benchmark::State& State) {
  SavedCells();
  if (Plain == PlainHTML<false>) HtmlDocument<false>();
  if (Plain == PlainHTML<true>) HtmlDocument<true>();
  TimeOnce(State, [] { Plain("limit.out"); });
  std::filesystem::remove(FilePath("limit.out"));
}

// A key as the keyboard delivers it to the focused grid, Ctrl held for it when asked.
void SendKey(UINT Key, bool Ctrl) {
  if (Ctrl) Headless::KeyDown(VK_CONTROL);
  Headless::KeyPress(Key);
  if (Ctrl) Headless::KeyUp(VK_CONTROL);
  Headless::RunUntilIdle();
}

void BM_PageKeys(benchmark::State& State) {
  TNeoStringGrid* grid = PageGrid();
  grid->SetFocus();
  grid->SetRow(1);
  Headless::RunUntilIdle();
  Integer end = 0, home = 0;
  TimeOnce(State, [&] {
    SendKey(VK_DOWN, false);
    SendKey(VK_NEXT, false);
    SendKey(VK_END, true);
    end = grid->GetRow();
    SendKey(VK_HOME, true);
    home = grid->GetRow();
  });
  if (end != PageRows || home != 1) State.SkipWithError("the keys ended on another row");
}

// The normal cells' stored texts and shown texts, copied once before the replace.
struct TReplaceCells {
  int FirstCol = 0, LastCol = 0, FirstRow = 0, LastRow = 0;
  std::vector<std::u16string> Stored, Shown;   // row after row
};

const TReplaceCells& ReplaceCells() {
  static const TReplaceCells cells = [] {
    TNeoStringGrid* g = PageGrid();
    TReplaceCells s;
    s.FirstCol = g->GetFixedCols();
    s.LastCol = g->GetColCount() - 1;
    s.FirstRow = g->GetFixedRows();
    s.LastRow = g->GetRowCount() - 1;
    for (int r = s.FirstRow; r <= s.LastRow; ++r)
      for (int c = s.FirstCol; c <= s.LastCol; ++c) {
        s.Stored.push_back(g->GetCells(c, r));
        s.Shown.push_back(g->GetFormattedCell(c, r));
      }
    return s;
  }();
  return cells;
}

bool HoldsA(const std::u16string& Text) { return Text.find_first_of(u"aA") != std::u16string::npos; }

// The plain replace: every text whose cell shows an a in either case gets each a made b.
std::size_t PlainReplace(std::vector<std::u16string>& Texts, const std::vector<std::u16string>& Shown) {
  std::size_t changed = 0;
  for (std::size_t i = 0; i < Texts.size(); ++i) {
    if (!HoldsA(Shown[i]) || !HoldsA(Texts[i])) continue;
    for (char16_t& c : Texts[i])
      if (c == u'a' || c == u'A') c = u'b';
    ++changed;
  }
  return changed;
}

bool CellsAre(TNeoStringGrid* Grid, const TReplaceCells& S, const std::vector<std::u16string>& Texts) {
  std::size_t i = 0;
  for (int r = S.FirstRow; r <= S.LastRow; ++r)
    for (int c = S.FirstCol; c <= S.LastCol; ++c)
      if (Grid->GetCells(c, r) != Texts[i++]) return false;
  return true;
}

TNeoGridUndoRedo* PageUndo() {
  static TNeoGridUndoRedo* undo = [] {
    auto* u = new TNeoGridUndoRedo(PageGrid()->GetOwner());
    PageGrid()->SetUndoRedo(u);
    u->SetGrid(PageGrid());
    return u;
  }();
  return undo;
}

void BM_PageLimitReplace(benchmark::State& State) {
  const TReplaceCells& cells = ReplaceCells();
  std::vector<std::u16string> texts = cells.Stored;
  std::size_t changed = 0;
  TimeOnce(State, [&] { changed = PlainReplace(texts, cells.Shown); });
  State.counters["cells"] = static_cast<double>(changed);
}

// The replace, checked, then undone (its time the counter "undo_ms"), so that the page's grid is
// as it was for the benchmarks that run after it.
void BM_PageReplace(benchmark::State& State) {
  const TReplaceCells& cells = ReplaceCells();
  TNeoGridUndoRedo* undo = PageUndo();
  undo->Reset();
  Integer replaced = 0;
  TimeOnce(State, [&] { replaced = PageGrid()->Replace(u"a", u"b", TFindParams{}); });
  std::vector<std::u16string> model = cells.Stored;
  const std::size_t changed = PlainReplace(model, cells.Shown);
  State.counters["cells"] = replaced;
  if (static_cast<std::size_t>(replaced) != changed || !CellsAre(PageGrid(), cells, model))
    State.SkipWithError("the replaced cells differ from the plain replace's");
  const auto start = std::chrono::steady_clock::now();
  undo->Undo();
  State.counters["undo_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!CellsAre(PageGrid(), cells, cells.Stored)) State.SkipWithError("the undo left cells changed");
  undo->Reset();
}

// The peer: Qt's model and undo framework doing the same replace. A table model over the normal
// cells' stored texts (copied once, untimed); each cell whose shown text (copied beside them) and
// stored text hold an a in either case gets each a made b with QString::replace ignoring case,
// written through setData by a command pushed on a QUndoStack, the replace's commands one macro,
// as a Qt program records a replace for one undo step; its undo is the stack's undo.
class TReplaceModel : public QAbstractTableModel {
public:
  TReplaceModel(const TReplaceCells& S)
      : FCols(S.LastCol - S.FirstCol + 1), FRows(S.LastRow - S.FirstRow + 1) {
    Texts.reserve(static_cast<int>(S.Stored.size()));
    for (const std::u16string& t : S.Stored) Texts.push_back(QString::fromUtf16(t.data(), static_cast<int>(t.size())));
  }
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override { return Parent.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override { return Parent.isValid() ? 0 : FCols; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Role != Qt::DisplayRole && Role != Qt::EditRole) return {};
    return Texts[Index.row() * FCols + Index.column()];
  }
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override {
    if (Role != Qt::EditRole) return false;
    Texts[Index.row() * FCols + Index.column()] = Value.toString();
    emit dataChanged(Index, Index, {Role});
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& Index) const override {
    return QAbstractTableModel::flags(Index) | Qt::ItemIsEditable;
  }
  QVector<QString> Texts;   // row after row

private:
  int FCols, FRows;
};

class TSetCellCommand : public QUndoCommand {
public:
  TSetCellCommand(QAbstractItemModel* Model, int Row, int Col, QString Old, QString New)
      : FModel(Model), FRow(Row), FCol(Col), FOld(std::move(Old)), FNew(std::move(New)) {}
  void redo() override { FModel->setData(FModel->index(FRow, FCol), FNew, Qt::EditRole); }
  void undo() override { FModel->setData(FModel->index(FRow, FCol), FOld, Qt::EditRole); }

private:
  QAbstractItemModel* FModel;
  int FRow, FCol;
  QString FOld, FNew;
};

bool QtCellsAre(const TReplaceModel& Model, const std::vector<std::u16string>& Texts) {
  for (std::size_t i = 0; i < Texts.size(); ++i)
    if (Model.Texts[static_cast<int>(i)] != QString::fromUtf16(Texts[i].data(), static_cast<int>(Texts[i].size()))) return false;
  return true;
}

void BM_PageQtReplace(benchmark::State& State) {
  const TReplaceCells& cells = ReplaceCells();
  TReplaceModel model(cells);
  QVector<QString> shown;
  shown.reserve(static_cast<int>(cells.Shown.size()));
  for (const std::u16string& t : cells.Shown) shown.push_back(QString::fromUtf16(t.data(), static_cast<int>(t.size())));
  QUndoStack stack;
  int replaced = 0;
  TimeOnce(State, [&] {
    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    stack.beginMacro(QStringLiteral("Find and replace"));
    for (int r = 0; r < model.rowCount(); ++r)
      for (int c = 0; c < model.columnCount(); ++c) {
        const QModelIndex index = model.index(r, c);
        const QString text = model.data(index, Qt::EditRole).toString();
        if (!shown[r * model.columnCount() + c].contains(a, Qt::CaseInsensitive) || !text.contains(a, Qt::CaseInsensitive))
          continue;
        stack.push(new TSetCellCommand(&model, r, c, text, QString(text).replace(a, b, Qt::CaseInsensitive)));
        ++replaced;
      }
    stack.endMacro();
  });
  std::vector<std::u16string> expected = cells.Stored;
  const std::size_t changed = PlainReplace(expected, cells.Shown);
  State.counters["cells"] = replaced;
  if (static_cast<std::size_t>(replaced) != changed || !QtCellsAre(model, expected))
    State.SkipWithError("Qt's replaced cells differ from the plain replace's");
  const auto start = std::chrono::steady_clock::now();
  stack.undo();
  State.counters["undo_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!QtCellsAre(model, cells.Stored)) State.SkipWithError("Qt's undo left cells changed");
}

// A file's fields as a plain reader splits them, decoding UTF-8 on the way: a field enclosed in
// double quotes runs to the quote that is not doubled and may hold the delimiter and line breaks.
// The file is read once; the texts of all fields stand one after the other in one block, written
// through a pointer (ASCII widened as it is met, other characters decoded in place), each field
// ending at its entry in Ends, each record at its entry in Records (a count of fields). Ends has
// room for a field per byte at once: room not written takes no memory.
struct TRecords {
  std::unique_ptr<char16_t[]> Text;
  std::vector<std::uint32_t> Ends;
  std::vector<std::uint32_t> Records;
  std::size_t Size() const { return Records.size(); }
  std::u16string_view Field(std::size_t Index) const {
    const std::size_t start = Index == 0 ? 0 : Ends[Index - 1];
    return std::u16string_view(Text.get() + start, Ends[Index] - start);
  }
};

void PlainReadCSV(const std::string& Name, TRecords& R) {
  std::FILE* f = std::fopen(FilePath(Name).c_str(), "rb");
  std::fseek(f, 0, SEEK_END);
  const auto size = static_cast<std::size_t>(std::ftell(f));
  const auto bytes = std::make_unique_for_overwrite<unsigned char[]>(size);
  std::fseek(f, 0, SEEK_SET);
  const std::size_t n = std::fread(bytes.get(), 1, size, f);
  std::fclose(f);
  const unsigned char* b = bytes.get();
  std::size_t i = n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
  R.Text = std::make_unique_for_overwrite<char16_t[]>(n + 1);   // a UTF-8 byte makes one unit at most
  char16_t* const text = R.Text.get();
  char16_t* out = text;
  R.Ends.clear();
  R.Ends.reserve(n + 1);
  R.Records.clear();
  R.Records.reserve(n / 2 + 1);
  bool quoted = false, any = false, fieldStart = true;
  const auto endField = [&] {
    R.Ends.push_back(static_cast<std::uint32_t>(out - text));
    fieldStart = true;
  };
  // The character at b[i] written as UTF-16, i moved past it.
  const auto put = [&] {
    const unsigned char lead = b[i];
    if (lead < 0x80) {
      *out++ = lead;
      ++i;
      return;
    }
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = lead & (0x3F >> more);
    for (++i; more > 0 && i < n; --more) c = (c << 6) | (b[i++] & 0x3F);
    if (c >= 0x10000) {
      *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      *out++ = static_cast<char16_t>(c);
    }
  };
  while (i < n) {
    const unsigned char c = b[i];
    if (quoted) {
      if (c != '"') {
        put();
      } else if (i + 1 < n && b[i + 1] == '"') {
        *out++ = u'"';
        i += 2;
      } else {
        quoted = false;
        ++i;
      }
      continue;
    }
    any = true;
    if (c == '"' && fieldStart) {
      quoted = true;
      fieldStart = false;
      ++i;
    } else if (c == ',') {
      endField();
      ++i;
    } else if (c == '\r' || c == '\n') {
      i += c == '\r' && i + 1 < n && b[i + 1] == '\n' ? 2 : 1;
      endField();
      R.Records.push_back(static_cast<std::uint32_t>(R.Ends.size()));
      any = false;
    } else {
      put();
      fieldStart = false;
    }
  }
  if (any) {
    endField();
    R.Records.push_back(static_cast<std::uint32_t>(R.Ends.size()));
  }
}

const std::string OpenedFile = "open.csv";

void MakeOpenedFile() {
  static const bool made = [] {
    PageGrid()->SaveToCSV(UTF8ToString(FilePath(OpenedFile)), true);
    return true;
  }();
  (void)made;
}

void BM_PageLimitOpenCSV(benchmark::State& State) {
  MakeOpenedFile();
  TRecords records;
  TimeOnce(State, [&] { PlainReadCSV(OpenedFile, records); });
  State.counters["rows"] = static_cast<double>(records.Size());
}

// The file opened in a grid of its own as the demo's Open CSV sets the page's grid up for it (the
// emptying of the page's million rows before is left out), so that the page's grid stays as it is
// for the benchmarks that run after it. The counter lines_ms is the demo's pass after the load
// that sizes each row to its lines.
void BM_PageOpenCSV(benchmark::State& State) {
  MakeOpenedFile();
  TNeoStringGrid* grid = gridbench::NewViewGrid(760, 480);
  grid->SetMultilineCells(true);
  grid->SetCSVTrimSpaces(false);
  const String file = UTF8ToString(FilePath(OpenedFile));
  TimeOnce(State, [&] { grid->LoadFromCSV(file); });
  // The demo's Open CSV then sizes each row to its lines: that pass as the counter lines_ms.
  const auto start = std::chrono::steady_clock::now();
  for (Integer r = 0; r < grid->GetRowCount(); ++r)
    if (const Integer lines = grid->MaxLinesInRow(r); lines > 1) grid->SizeRowToLines(r, lines, 0);
  State.counters["lines_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  TRecords records;
  PlainReadCSV(OpenedFile, records);
  bool same = grid->GetRowCount() == static_cast<Integer>(records.Size());
  for (std::size_t r = 0, field = 0; same && r < records.Size(); ++r)
    for (Integer c = 0; same && field < records.Records[r]; ++c, ++field)
      same = grid->GetCells(c, static_cast<Integer>(r)) == records.Field(field);
  if (!same) State.SkipWithError("the opened cells differ from the plain reader's fields");
  delete grid->GetOwner();
}

}  // namespace

BENCHMARK(BM_PageLimit<PlainCellText>)->Name("BM_PageLimitCellText")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSaveCellText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimit<PlainJSON>)->Name("BM_PageLimitJSON")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSaveJSON)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimit<PlainHTML<false>>)->Name("BM_PageLimitHTML")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSaveHTML)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimit<PlainHTML<true>>)->Name("BM_PageLimitXHTML")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSaveXHTML)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimit<PlainXML>)->Name("BM_PageLimitXML")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSaveXML)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimit<PlainFixed>)->Name("BM_PageLimitFixed")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSaveFixed)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageKeys)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimitReplace)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageReplace)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageQtReplace)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimitOpenCSV)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageOpenCSV)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  const int result = gridbench::RunWithQtRatios(argc, argv,
                                                {{"BM_PageSaveCellText", "BM_PageLimitCellText", "Save as cell text vs limit"},
                                                 {"BM_PageSaveJSON", "BM_PageLimitJSON", "Save as JSON vs limit"},
                                                 {"BM_PageSaveHTML", "BM_PageLimitHTML", "Save as HTML vs limit"},
                                                 {"BM_PageSaveXHTML", "BM_PageLimitXHTML", "Save as XHTML vs limit"},
                                                 {"BM_PageSaveXML", "BM_PageLimitXML", "Save as XML vs limit"},
                                                 {"BM_PageReplace", "BM_PageLimitReplace", "Find and replace vs limit"},
                                                 {"BM_PageReplace", "BM_PageQtReplace", "Find and replace vs Qt"},
                                                 {"BM_PageOpenCSV", "BM_PageLimitOpenCSV", "Open CSV vs limit"},
                                                 {"BM_PageSaveFixed", "BM_PageLimitFixed", "Save as fixed width vs limit"}});
  std::filesystem::remove_all(Folder());
  return result;
}
