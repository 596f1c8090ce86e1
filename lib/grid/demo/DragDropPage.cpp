// The drag-and-drop page (--dragdrop): two windows, "NeoGrid - Drag from A" (30 rows) and "NeoGrid
// - Drop into B" (5 rows), whose grids drag selected rows, with their colours and merged cells,
// into each other (inserted at the drop row and removed from the source; Ctrl held copies), reorder
// columns dragged by their header and load a .csv file or a spreadsheet (.xls, .xlsx, read through
// the office) dropped from a file manager, each opened as File > Open CSV (Open workbook) opens
// it: into a clean grid. --only source or --only target shows one of them (for
// drags between two programs); with --log the program prints "ready", and after each drag that
// ended ("stopped EFFECT") or drop taken ("dropped", a file's too) a line "A=..." or "B=..." of
// each window's names, "|" between them, and "over B R" whenever a drag over a window comes to
// another row; --exit-after N ends the program after N of these, with
// --capture PREFIX saving PREFIX-ready.png at the start and PREFIX-done.png at the end. Its actions
// add source and target (the window the next actions go to), drag-to:C:R (drag-copy-to:C:R), the
// selected rows dragged onto cell (C, R) of the other window, and drop-file:C:R:FILE, FILE dragged
// from outside the program (as a file manager offers it) onto cell (C, R) of the current window.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "lib/grid/demo/DemoActions.h"
#include "lib/grid/demo/DemoData.h"
#include "lib/grid/demo/DemoPage.h"
#include "lib/grid/io/NeoGridDragDrop.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/win/Headless.h"
#include "platform/win/WinSystem.h"
#include "platform/win/MimeFormats.h"

namespace {

struct TDragDropDemo;

class TDragDropDemoForm : public TDemoPageForm {
  ZELK_CLASS(TDragDropDemoForm, TDemoPageForm)
public:
  TDragDropDemoForm(TComponent* AOwner, const String& ACaption, Integer ALeft,
                    const String& APrefix, Integer ARows)
      : TDemoPageForm(AOwner, {.Caption = ACaption,
                               .Width = 360,
                               .Height = 400,
                               .Left = ALeft,
                               .Buttons = {u"Open CSV", u"Open workbook", u"Save as CSV"}}) {
    SetColumns({{u"Nr", 80}, {u"Name", 80}, {u"Ort", 80}, {u"Betrag", 80}}, ARows);
    Grid->SetOptions(Grid->GetOptions() + goRowSelect);
    Grid->GetNavigation()->SetAllowFmtClipboard(true);
    Grid->GetNavigation()->SetAllowClipboardAlways(true);
    TDragDropSettings* s = Grid->GetDragDropSettings();
    s->SetOleDropSource(true);
    s->SetOleDropTarget(true);
    s->SetOleInsertRows(true);
    s->SetOleRemoveRows(true);
    // A row travels whole, its Nr in the fixed column too.
    s->SetOleEntireRows(true);
    s->SetOleColumnDragDrop(true);
    s->SetOleColumnReorder(true);
    // Headers start column drags rather than moving columns within the grid.
    Grid->SetEnhRowColMove(false);
    for (Integer r = 1; r <= ARows; ++r) {
      Grid->SetCells(0, r, IntToStr(r));
      Grid->SetCells(1, r, APrefix + IntToStr(r));
      Grid->SetCells(2, r, Cities[r % 8]);
      Grid->SetCells(3, r, IntToStr(r * 125) + u".00");
      if (r % 3 == 0) Grid->SetColors(1, r, r % 2 ? TColor(0x80C0FF) : TColor(0xC0FFC0));
    }
    if (ARows >= 5) Grid->MergeCells(2, 5, 2, 1);
  }
  // Column 1 below the header, "|" between the rows; a coloured name ends in "*", a row whose
  // town and amount are merged in "+".
  String Rows() const {
    String s;
    for (Integer r = 1; r < Grid->GetRowCount(); ++r) {
      s += (r > 1 ? u"|" : u"") + Grid->GetCells(1, r);
      if (Grid->GetColors(1, r) != clNone) s += u"*";
      if (Grid->IsMergedCell(2, r)) s += u"+";
    }
    return s;
  }
  // "X ROW SX SY": the screen point of the name in each of the first rows (X the window's letter).
  void LogCells(const TDragDropDemo& Demo);
  // A file from a file manager: a CSV file or a workbook opens as its Open command opens it;
  // another kind is left to the grid (which takes none).
  void FileDropped(const String& FileName, bool& Allow) {
    const TDroppedFileKind kind = DroppedFileKind(FileName);
    if (kind == dfkOther) return;
    Allow = false;
    RunCommand(kind == dfkCSV ? u"Open CSV" : u"Open workbook", FileName, false);
  }
};

// What a file manager offers for one file: its name as a file list (CF_HDROP), the header, the
// name in UTF-16 with its zero, then the closing zero, in a new global block the receiver owns.
class TFileListData : public wincore::TComObject<IDataObject> {
public:
  explicit TFileListData(const String& FileName) : wincore::TComObject<IDataObject>(IID_IDataObject) {
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    FBytes.assign(reinterpret_cast<const char*>(&header), sizeof header);
    FBytes.append(reinterpret_cast<const char*>(FileName.c_str()), (FileName.size() + 1) * sizeof(Char));
    FBytes.append(sizeof(Char), '\0');
  }
  HRESULT GetData(FORMATETC* Format, STGMEDIUM* Medium) override {
    if (const HRESULT hr = QueryGetData(Format); hr != S_OK) return hr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, FBytes.size());
    if (!block) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(block), FBytes.data(), FBytes.size());
    GlobalUnlock(block);
    Medium->tymed = TYMED_HGLOBAL;
    Medium->hGlobal = block;
    Medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  HRESULT QueryGetData(FORMATETC* Format) override {
    const bool offered = Format && (Format->tymed & TYMED_HGLOBAL) && Format->dwAspect == DVASPECT_CONTENT &&
                         Format->cfFormat == CF_HDROP;
    return offered ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* Out) override {
    if (Out) Out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enum) override {
    *Enum = Direction == DATADIR_GET ? wincore::NewFormatEnumerator({CF_HDROP}) : nullptr;
    return *Enum ? S_OK : E_NOTIMPL;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** Enum) override {
    if (Enum) *Enum = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

private:
  std::string FBytes;
};

// FILE dragged from outside the program onto screen point At: the file list a file manager
// offers, the left button pressed outside the windows and let go at At.
void DropFileFromOutside(const String& FileName, TPoint At) {
  wincore::TComRef<TFileListData> data;
  data.Reset(new TFileListData(FileName), true);
  wincore::TComRef<TNSGDropSource> source;
  source.Reset(new TNSGDropSource(), true);
  Headless::ScriptDrag({[At] { Headless::MouseMove(At.x, At.y); },
                        [At] { Headless::MouseMove(At.x + 2, At.y + 1); },
                        [At] { Headless::ButtonUp(1, At.x + 2, At.y + 1); }});
  const auto unscript = ScopeExit([] { Headless::ScriptDrag({}); });
  Headless::ButtonDown(1, 0, 0);
  TActionRunner::Pump();
  DWORD effect = 0;
  DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect);
  TActionRunner::Pump();
}

struct TDragDropDemo {
  // The page's own verbs: source and target (the window the next actions go to) and
  // drag-to:C:R, a drag of the selected rows from the current window's first selected row onto
  // cell (C, R) of the other window (Ctrl held with drag-copy-to:C:R).
  bool Verb(TActionRunner& R, const std::vector<std::string>& Words, const std::string& Action);
  TDragDropDemoForm* FormOf(TNeoStringGrid* G) const {
    for (TDragDropDemoForm* f : Forms)
      if (f->Grid == G) return f;
    return nullptr;
  }

  std::vector<TDragDropDemoForm*> Forms;
  bool Logging = false;
  std::string Capture;
  Integer ExitAfter = 0;  // drags ended and drops taken before the program ends (0: never)
  Integer Events = 0;
  TDragDropDemoForm* OverForm = nullptr;   // where the last "over" line put the drag
  Integer OverRow = -1;
  TTimer* Later = nullptr;

  void Log(const String& Line) const {
    if (Logging) PrintLine(Line);
  }
  // "over B 2": the drag over a window's grid came to another row (what a script waits for before it
  // lets go, so that the drop lands where the pointer is however slowly the drag's messages come).
  void Over(TDragDropDemoForm* Form, Integer Row) {
    if (Row == OverRow && Form == OverForm) return;
    OverForm = Form;
    OverRow = Row;
    Log(u"over " + Form->GetCaption().substr(Form->GetCaption().size() - 1) + u" " + IntToStr(Row));
  }
  void LogRows() const {
    for (TDragDropDemoForm* f : Forms)
      Log(f->GetCaption().substr(f->GetCaption().size() - 1) + u"=" + f->Rows());
  }
  // A drag that ended or a drop that was taken: the rows are told, and the last one ends the run.
  void Happened(const String& What) {
    Log(What);
    LogRows();
    if (ExitAfter <= 0 || ++Events < ExitAfter) return;
    if (!Capture.empty()) {
      // The windows painted as they now are.
      Application->ProcessMessages();
      SaveScreenshot(Capture + "-done.png");
    }
    Application->Terminate();
  }
};

bool TDragDropDemo::Verb(TActionRunner& R, const std::vector<std::string>& Words,
                         const std::string& Action) {
  const std::string& verb = Words[0];
  if (verb == "source" || verb == "target") {
    if (Words.size() != 1) BadAction(Action);
    const String letter = verb == "source" ? u"A" : u"B";
    for (TDragDropDemoForm* f : Forms)
      if (f->GetCaption().substr(f->GetCaption().size() - 1) == letter) {
        R.SetGrid(f->Grid);
        // Brought forward with a click on its caption, as a person would.
        R.ClickScreen(f->GetLeft() + 60, f->GetTop() + 8);
        return true;
      }
    BadAction(Action + " (the window is not shown)");
  }
  const auto middle = [](TNeoStringGrid* G, Integer C, Integer Row) {
    const TRect r = G->CellRect(C, Row);
    return r.right <= r.left ? TPoint{-1, -1}
                             : G->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  };
  if (verb == "drop-file") {
    // The file's name is the rest of the action, colons and all.
    std::size_t at = 0;
    for (int i = 0; i < 3 && at != std::string::npos; ++i) at = Action.find(':', at + (i ? 1 : 0));
    if (Words.size() < 4 || at == std::string::npos) BadAction(Action);
    const TPoint cell = middle(R.GetGrid(), R.Number(Words[1], Action), R.Number(Words[2], Action));
    if (cell.x < 0) BadAction(Action + " (cell out of view)");
    DropFileFromOutside(UTF8ToString(Action.substr(at + 1)), cell);
    return true;
  }
  if (verb != "drag-to" && verb != "drag-copy-to") return false;
  if (Words.size() != 3) BadAction(Action);
  TNeoStringGrid* from = R.GetGrid();
  TDragDropDemoForm* other = nullptr;
  for (TDragDropDemoForm* f : Forms)
    if (f != FormOf(from)) other = f;
  if (!other) BadAction(Action + " (no other window)");
  const TPoint a = middle(from, 1, from->GetSelection().Top);
  const TPoint b = middle(other->Grid, R.Number(Words[1], Action), R.Number(Words[2], Action));
  if (a.x < 0 || b.x < 0) BadAction(Action + " (cell out of view)");
  const bool copy = verb == "drag-copy-to";
  // Once the drag runs its own loop, the script moves the pointer there and lets go.
  std::vector<std::function<void()>> steps;
  if (copy) steps.push_back([] { Headless::KeyDown(VK_CONTROL); });
  steps.push_back([b] { Headless::MouseMove(b.x, b.y); });
  steps.push_back([b] { Headless::MouseMove(b.x + 2, b.y + 1); });
  steps.push_back([b] { Headless::ButtonUp(1, b.x + 2, b.y + 1); });
  if (copy) steps.push_back([] { Headless::KeyUp(VK_CONTROL); });
  Headless::ScriptDrag(std::move(steps));
  const auto unscript = ScopeExit([] { Headless::ScriptDrag({}); });
  Headless::MouseMove(a.x, a.y);
  Headless::ButtonDown(1, a.x, a.y);
  R.Pump();
  Headless::MouseMove(a.x + 6, a.y + 1);
  R.Pump();
  if (copy) Headless::KeyUp(VK_CONTROL);
  return true;
}

void TDragDropDemoForm::LogCells(const TDragDropDemo& Demo) {
  const String letter = GetCaption().substr(GetCaption().size() - 1);
  for (Integer r = 0; r < std::min<Integer>(Grid->GetRowCount(), 9); ++r) {
    const TRect cell = Grid->CellRect(1, r);
    const TPoint p =
        Grid->ClientToScreen(TPoint{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    Demo.Log(letter + u" " + IntToStr(r) + u" " + IntToStr(p.x) + u" " + IntToStr(p.y));
  }
}

}  // namespace

int RunDragDropPage(const TDemoRun& ARun) {
  TDragDropDemo demo;
  TTimer later(nullptr);
  later.SetEnabled(false);
  later.SetInterval(50);
  later.SetOnTimer([&](TObject*) {
    later.SetEnabled(false);
    demo.Happened(u"dropped");
  });
  demo.Later = &later;
  demo.Logging = ARun.Log;
  demo.Capture = ARun.Capture;
  demo.ExitAfter = ARun.ExitAfter;
  if (ARun.Only != "target")
    demo.Forms.push_back(
        new TDragDropDemoForm(Application, u"NeoGrid - Drag from A", 20, u"a", 30));
  if (ARun.Only != "source")
    demo.Forms.push_back(
        new TDragDropDemoForm(Application, u"NeoGrid - Drop into B", 420, u"b", 5));
  for (TDragDropDemoForm* f : demo.Forms) {
    // A drop is told once it is over (an address is written into its cell after the event, and
    // another program waits for the drop's end meanwhile).
    f->Grid->OnOleDropped = [&demo](TObject*, TGridRect) { demo.Later->SetEnabled(true); };
    f->Grid->OnOleDropURL = [&demo](TObject*, Integer, Integer, const String&, bool&) {
      demo.Later->SetEnabled(true);
    };
    f->Grid->OnOleDropFile = [&demo, f](TObject*, Integer, Integer, const String& FileName,
                                        bool& Allow) {
      f->FileDropped(FileName, Allow);
      demo.Later->SetEnabled(true);
    };
    f->Grid->OnOleDragOver = [&demo, f](TObject*, Integer Row, Integer, bool&) { demo.Over(f, Row); };
    f->Grid->OnOleDragStop = [&demo](TObject*, Integer Effect) {
      demo.Happened(u"stopped " + IntToStr(Effect));
    };
    f->Show();
  }
  Application->ProcessMessages();
  for (TDragDropDemoForm* f : demo.Forms) f->LogCells(demo);
  demo.LogRows();
  demo.Log(u"ready");
  if (!demo.Capture.empty()) SaveScreenshot(demo.Capture + "-ready.png");
  TDragDropDemoForm* first = demo.Forms.front();
  const auto freeOthers = ScopeExit([&] {
    for (std::size_t i = 1; i < demo.Forms.size(); ++i) delete demo.Forms[i];
  });
  TActionRunner runner(first->Grid, [&demo](TActionRunner& R, const std::vector<std::string>& Words,
                                             const std::string& Action) {
    return demo.Verb(R, Words, Action);
  });
  // A run that plays actions or takes a screenshot ends with the rows; one without them is a person's.
  TDemoRun run = ARun;
  if (!run.Actions.empty() || !run.Screenshot.empty()) run.Report = true;
  return FinishPage(run, first, runner, [&] { demo.LogRows(); });
}
