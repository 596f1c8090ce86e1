// Rows dragged between two grids and within one, with Undo and Redo on either side, against a plain
// model: each grid a list of rows (texts and a colour), each grid's undo list a stack of steps of
// rows that came or went. The drags are real ones on the headless back end (press, move, let go),
// from grids that drag whole rows out and insert them where they are dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoGridDragDrop.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/io/testsupport/GridDragDropTestSupport.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Headless.h"
#include "platform/win/Ole2.h"

namespace grid_drag_undo_model_test {

// A row as the model holds it: its cells' texts (the fixed Nr column first) and whether its name
// is coloured.
struct TModelRow {
  std::vector<String> Cells;
  bool Coloured = false;
  bool operator==(const TModelRow&) const = default;
};

// A step of one grid's undo list: rows that came at Row, or went from Row.
struct TModelStep {
  bool Came = false;
  Integer Row = 0;
  std::vector<TModelRow> Rows;
};

struct TModelGrid {
  std::vector<TModelRow> Rows;     // the rows below the header
  std::vector<TModelStep> Done;    // undone by Undo, last first
  std::vector<TModelStep> Undone;  // redone by Redo, last first

  void Insert(Integer At, const std::vector<TModelRow>& R) { Rows.insert(Rows.begin() + (At - 1), R.begin(), R.end()); }
  void Erase(Integer At, std::size_t Count) {
    Rows.erase(Rows.begin() + (At - 1), Rows.begin() + (At - 1) + static_cast<std::ptrdiff_t>(Count));
  }
  // The step applied as Undo (Back) or Redo does.
  void Apply(const TModelStep& S, bool Back) {
    if (S.Came == Back) Erase(S.Row, S.Rows.size());
    else Insert(S.Row, S.Rows);
  }
  void Record(TModelStep S) {
    Done.push_back(std::move(S));
    Undone.clear();
  }
};

constexpr Integer Cols = 3;

class GridDragUndoModel : public griddndtest::TOleGridTest {
protected:

  // A grid at Left that drags whole rows out and inserts rows dropped on it, with Count rows named
  // Prefix and the row's number (a colour on every third).
  TNeoStringGrid* MakeDragGrid(Integer Left, const String& Prefix, Integer Count, TModelGrid& Model) {
    TNeoStringGrid* g = AddGrid({.FormWidth = 860, .FormHeight = 700, .Bounds = TRect{Left, 0, Left + 400, 680},
                                 .ColCount = Cols, .RowCount = Count + 1, .RowHeight = 18});
    g->SetOptions(g->GetOptions() + goRowSelect);
    g->GetNavigation()->SetAllowFmtClipboard(true);
    TDragDropSettings* s = g->GetDragDropSettings();
    s->SetOleDropSource(true);
    s->SetOleDropTarget(true);
    s->SetOleInsertRows(true);
    s->SetOleRemoveRows(true);
    s->SetOleEntireRows(true);
    s->SetShowCells(false);
    auto* undo = new TNeoGridUndoRedo(Form);
    g->SetUndoRedo(undo);
    Model = TModelGrid{};
    for (Integer r = 1; r <= Count; ++r) {
      TModelRow row{{IntToStr(r), Prefix + IntToStr(r) + u" \u00FCb\u00E9r \U0001F600", u"x" + IntToStr(r * 7)}, r % 3 == 0};
      for (Integer c = 0; c < Cols; ++c) g->SetCells(c, r, row.Cells[static_cast<std::size_t>(c)]);
      if (row.Coloured) g->SetColors(1, r, TColor(0x80C0FF));
      Model.Rows.push_back(row);
    }
    return g;
  }

  // Rows Top .. Bottom of From dragged onto row At of To (inserted before it): a press on the
  // selection, a move past the threshold, the pointer carried over and let go.
  void DragRows(TNeoStringGrid* From, Integer Top, Integer Bottom, TNeoStringGrid* To, Integer At) {
    TGridRect sel;
    sel.Left = 1;
    sel.Right = Cols - 1;
    sel.Top = Top;
    sel.Bottom = Bottom;
    From->SetSelection(sel);
    Pump();
    const auto middle = [](TNeoStringGrid* G, Integer Row) {
      const TRect r = G->CellRect(1, Row);
      return G->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    };
    const TPoint a = middle(From, Top), b = middle(To, At);
    Headless::ScriptDrag({[b] { Headless::MouseMove(b.x, b.y); }, [b] { Headless::MouseMove(b.x + 2, b.y + 1); },
                          [b] { Headless::ButtonUp(1, b.x + 2, b.y + 1); }});
    const auto unscript = ScopeExit([] { Headless::ScriptDrag({}); });
    // Past the double-click time: a press where the last drag began starts a drag again.
    Headless::AdvanceClock(1000);
    Headless::MouseMove(a.x, a.y);
    Headless::ButtonDown(1, a.x, a.y);
    Pump();
    Headless::MouseMove(a.x + 6, a.y + 1);
    Pump();
  }

  // What differs between a grid and its model; empty when nothing does.
  static std::string Differences(TNeoStringGrid* G, const TModelGrid& M, const char* Name) {
    std::ostringstream out;
    if (G->GetRowCount() != static_cast<Integer>(M.Rows.size()) + 1)
      out << Name << " has " << G->GetRowCount() - 1 << " rows, the model " << M.Rows.size() << "\n";
    for (Integer r = 1; r < G->GetRowCount() && r <= static_cast<Integer>(M.Rows.size()); ++r) {
      TModelRow row;
      for (Integer c = 0; c < Cols; ++c) row.Cells.push_back(G->GetCells(c, r));
      row.Coloured = G->GetColors(1, r) != clNone;
      const TModelRow& want = M.Rows[static_cast<std::size_t>(r - 1)];
      if (!(row == want))
        out << Name << " row " << r << ": " << UTF8Encode(row.Cells[1]) << (row.Coloured ? "*" : "") << ", the model "
            << UTF8Encode(want.Cells[1]) << (want.Coloured ? "*" : "") << "\n";
    }
    return out.str();
  }
};

// Random sequences of drags (between the grids, and within one above or below the rows dragged),
// Undo and Redo on either side: after every step both grids hold the model's rows.
TEST_F(GridDragUndoModel, DragsWithUndoAndRedoOnEitherSideKeepEveryRow) {
  TModelGrid ma, mb;
  for (unsigned seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Form = nullptr;
    TNeoStringGrid* ga = MakeDragGrid(0, u"a", 8, ma);
    TNeoStringGrid* gb = MakeDragGrid(440, u"b", 4, mb);
    Form->Show();
    Pump();
    std::mt19937 random(seed);
    std::string done;
    for (int step = 0; step < 10; ++step) {
      const bool onA = random() % 2 == 0;
      TNeoStringGrid* g = onA ? ga : gb;
      TModelGrid& m = onA ? ma : mb;
      const unsigned kind = random() % 6;
      if (kind == 0 || kind == 1) {
        TNeoGridUndoRedo* undo = g->GetUndoRedo();
        const bool redo = kind == 1;
        done += std::string(onA ? "A" : "B") + (redo ? " redo\n" : " undo\n");
        if (redo) {
          undo->Redo();
          if (m.Undone.empty()) continue;
          m.Apply(m.Undone.back(), false);
          m.Done.push_back(m.Undone.back());
          m.Undone.pop_back();
        } else {
          undo->Undo();
          if (m.Done.empty()) continue;
          m.Apply(m.Done.back(), true);
          m.Undone.push_back(m.Done.back());
          m.Done.pop_back();
        }
      } else {
        // A grid keeps at least one row: at most all its rows but one go.
        const Integer count = static_cast<Integer>(m.Rows.size());
        if (count < 2) continue;
        const Integer n = 1 + static_cast<Integer>(random() % static_cast<unsigned>(std::min(count - 1, 3)));
        const Integer top = 1 + static_cast<Integer>(random() % static_cast<unsigned>(count - n + 1));
        const std::vector<TModelRow> rows(m.Rows.begin() + (top - 1), m.Rows.begin() + (top - 1 + n));
        const bool within = kind == 5;
        TNeoStringGrid* to = within ? g : onA ? gb : ga;
        TModelGrid& mt = within ? m : onA ? mb : ma;
        // Within one grid the rows land above or below themselves, never among them.
        Integer at = 1 + static_cast<Integer>(random() % static_cast<unsigned>(mt.Rows.size()));
        if (within && at > top && at <= top + n - 1) at = top;
        done += std::string(onA ? "A" : "B") + " rows " + std::to_string(top) + ".." + std::to_string(top + n - 1) +
                " onto " + (to == ga ? "A" : "B") + " row " + std::to_string(at) + "\n";
        DragRows(g, top, top + n - 1, to, at);
        mt.Insert(at, rows);
        mt.Record(TModelStep{true, at, rows});
        // The rows dragged out sit lower where the drop inserted rows above them.
        const Integer from = within && at <= top ? top + n : top;
        m.Erase(from, static_cast<std::size_t>(n));
        m.Record(TModelStep{false, from, rows});
      }
      const std::string differences = Differences(ga, ma, "A") + Differences(gb, mb, "B");
      ASSERT_EQ(differences, "") << done;
    }
    delete Form;
    Form = nullptr;
  }
}

}  // namespace grid_drag_undo_model_test
