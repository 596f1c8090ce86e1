#pragma once
// A plain model of a grid's rows run beside a real grid over one sequence of row operations, for
// the model-based test and the fuzz target of the hidden-row store.
//
// The operation language is bytes: the first byte gives the number of normal rows to start with
// (1 + byte % 20), then every four bytes are one operation: its kind (byte % kind count) and three
// arguments, each taken modulo the range the model has at that step. An operation whose
// precondition does not hold is left out on both sides, so every byte string is a valid program.
//
// The grid: a fixed row and a fixed column (the node column 0), column 1 a row's id, column 2 its
// sort and filter key ("abc-12": distinct), column 3 its group text. Keys typed narrow down on the
// key column, or on the whole row as the search footer does (any cell holding the text, case
// ignored). The model: one record per real row in real order, fixed row first, with its texts,
// whether it is shown, hidden (by code or a contracted node) or taken by a filter level, and its
// node data (span, state, level). After every operation the grid's shown rows are the model's
// shown records, node state, span and level included; ExpandAll at the end brings back every record
// in the model's order with its texts. A node's rows
// are the records from its own over its span: a contracted node moves with all of them, a child
// row joins them, and expanding shows them and no other. Removing a contracted node's row opens the
// node first: the row goes alone and its block shows. Each record carries its modified and
// disabled marks, which go with it wherever it goes (a row taken out of view loses them: hidden
// rows keep no marks).
//
// Grouping takes the rows in view; a row out of view then keeps its own group text through
// UnGroup. The grid's undo list is linked: Find and replace over the rows in view is one step, and
// Undo and Redo give each changed cell back to its row whatever was hidden, filtered, narrowed or
// sorted since; after each of them every record's texts, hidden ones included, must be the
// model's. Grouping forgets the steps (the grid does so itself); the operations that insert,
// remove or move rows do too, here, as the list does not follow them.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/data/NeoFilter.h"
#include "platform/ui/Controls.h"

namespace row_model {

enum TOpKind : std::uint8_t {
  opInsert, opInsertChild, opAdd, opRemove, opMoveRows, opMoveRow, opHide, opUnHide, opUnHideAll,
  opAddNode, opContract, opExpand, opContractAll, opExpandAll, opFilter, opFiltersOff, opType,
  opBackspace, opSort, opGroup, opUnGroup, opPaste, opRemoveNode, opMark, opDeleteRange, opTypeRow, opReplace,
  opUndo, opRedo, opKindCount
};

struct TOp {
  std::uint8_t Kind, A, B, C;
};

// The rows to start with and the operations of a byte string; a trailing part of an operation is
// dropped.
struct TProgram {
  Integer Rows = 1;
  std::vector<TOp> Ops;
};

inline TProgram Decode(const std::uint8_t* Data, std::size_t Size) {
  TProgram p;
  if (Size == 0) return p;
  p.Rows = 1 + Data[0] % 20;
  for (std::size_t i = 1; i + 4 <= Size; i += 4)
    p.Ops.push_back({static_cast<std::uint8_t>(Data[i] % opKindCount), Data[i + 1], Data[i + 2], Data[i + 3]});
  return p;
}

inline std::vector<std::uint8_t> Encode(const TProgram& P) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(P.Rows - 1)};
  for (const TOp& op : P.Ops) bytes.insert(bytes.end(), {op.Kind, op.A, op.B, op.C});
  return bytes;
}

struct TRec {
  String Id, Key, Group;
  Integer Hide = Shown;   // Shown, Hidden, or the filter level that took the row
  bool Node = false, Contracted = false;
  Integer Span = 0, Level = 0;
  bool Modified = false, Disabled = false;
  // Uid: the record's own number, which undo steps name it by. Parked: out of view when grouped,
  // the record keeps its group text through UnGroup.
  Integer Uid = 0;
  bool Parked = false;
  static constexpr Integer Shown = -1, Hidden = -2;
  bool IsShown() const { return Hide == Shown; }
};

inline std::string Narrow(const String& S) { return std::string(S.begin(), S.end()); }

class TRun {
public:
  TRun(TWinControl* Parent, Integer Rows) {
    G.reset(new TNeoStringGrid(nullptr));
    G->SetParent(Parent);
    G->SetUndoRedo(&FUndoList);
    G->SetColCount(4);
    G->SetRowCount(1 + Rows);
    G->SetFixedRows(1);
    G->SetFixedCols(1);
    G->SetOptions(G->GetOptions() + goEditing);
    G->GetShowModified()->SetEnabled(true);
    TNavigation* nav = G->GetNavigation();
    nav->SetClipboardPasteAction(paInsert);
    nav->SetAllowClipboardRowGrow(false);
    nav->SetAllowClipboardColGrow(false);
    TSortSettings* sort = G->GetSortSettings();
    sort->SetAutoFormat(false);
    sort->SetDefaultFormat(ssAlphabetic);
    sort->SetAutoSortForGrouping(false);
    sort->SetColumn(2);
    M.push_back({u"id", u"key", u"group"});
    Fill(0, M.back());
    for (Integer r = 1; r <= Rows; ++r) {
      M.push_back(Fresh(r / 3));
      Fill(r, M.back());
    }
  }
  TRun(const TRun&) = delete;
  TRun& operator=(const TRun&) = delete;

  TNeoStringGrid* Grid() { return G.get(); }

  // Applies Op to both; what was called, or "" when the operation's precondition left it out.
  std::string Apply(const TOp& Op) {
    std::ostringstream out;
    const Integer s = ShownCount(), normal = s - 1, all = static_cast<Integer>(M.size());
    const Integer room = MaxRecords - all;
    switch (Op.Kind) {
      case opInsert: {
        const Integer d = 1 + Op.A % s, n = 1 + Op.B % 3;
        if (n > room) return "";
        out << "InsertRows(" << d << ", " << n << ")";
        ForgetUndoSteps();
        G->InsertRows(d, n);
        for (Integer i = 0; i < n; ++i) Fill(d + i, *InsertBefore(d + i, Fresh(FNext)));
        break;
      }
      case opInsertChild: {
        if (normal < 1 || room < 1) return "";
        const Integer d = 1 + Op.A % normal, at = Op.B % 2;
        out << "InsertChildRow(" << RealOf(d) << ", " << at << ")";
        ForgetUndoSteps();
        G->InsertChildRow(RealOf(d), at);
        InsertChild(d, at);
        break;
      }
      case opAdd:
        if (room < 1) return "";
        out << "AddRow()";
        G->AddRow();
        M.push_back(Fresh(FNext));
        Fill(ShownCount() - 1, M.back());
        break;
      case opRemove:
      case opDeleteRange: {
        // The two removals of a run of rows must leave the same rows.
        if (normal < 1) return "";
        const Integer d = 1 + Op.A % normal, n = 1 + Op.B % std::min(3, s - d);
        ForgetUndoSteps();
        if (Op.Kind == opRemove) {
          out << "RemoveRows(" << d << ", " << n << ")";
          G->RemoveRows(d, n);
        } else {
          out << "DeleteRowRange(" << d << ", " << n << ")";
          G->DeleteRowRange(d, n);
        }
        TakeOpened(d, n);
        break;
      }
      case opMark: {
        if (normal < 1) return "";
        const Integer d = 1 + Op.A % normal;
        const bool on = Op.C % 3 != 0;
        if (Op.B % 2 == 0) {
          out << "SetRowModified(" << d << ", " << on << ")";
          G->SetRowModified(d, on);
          Rec(d).Modified = on;
        } else {
          out << "SetRowEnabled(" << d << ", " << !on << ")";
          G->SetRowEnabled(d, !on);
          Rec(d).Disabled = on;
        }
        break;
      }
      case opMoveRows: {
        if (normal < 2) return "";
        const Integer from = 1 + Op.A % normal, count = 1 + Op.C % std::min(3, s - from), to = 1 + Op.B % s;
        if (from == to) return "";
        out << "MoveRows(" << from << ", " << to << ", " << count << ")";
        ForgetUndoSteps();
        G->MoveRows(from, to, count);
        Integer moved = count;
        std::vector<TRec> block = TakeMoved(from, moved);
        const Integer target = std::min(from + moved < to ? to - moved : to, ShownCount());
        M.insert(M.begin() + PlaceOf(target), block.begin(), block.end());
        break;
      }
      case opMoveRow: {
        if (normal < 2) return "";
        const Integer from = 1 + Op.A % normal, to = 1 + Op.B % normal;
        if (from == to) return "";
        const bool hook = Op.C % 2 != 0;
        out << (hook ? "the row-move hook " : "MoveRow") << "(" << from << ", " << to << ")";
        ForgetUndoSteps();
        if (hook)
          static_cast<TCustomGrid*>(G.get())->MoveRow(from, to);
        else
          G->MoveRow(from, to);
        Integer moved = 1;
        std::vector<TRec> block = TakeMoved(from, moved);
        M.insert(M.begin() + PlaceOf(std::min(to, ShownCount())), block.begin(), block.end());
        break;
      }
      case opHide: {
        if (normal < 1) return "";
        const Integer d = 1 + Op.A % normal;
        out << "HideRow(" << RealOf(d) << ")";
        G->HideRow(RealOf(d));
        HideRec(Rec(d), TRec::Hidden);
        break;
      }
      case opUnHide: {
        std::vector<Integer> hidden;
        for (Integer r = 1; r < all; ++r)
          if (!M[static_cast<std::size_t>(r)].IsShown()) hidden.push_back(r);
        if (hidden.empty()) return "";
        const Integer r = hidden[Op.A % hidden.size()];
        out << "UnHideRow(" << r << ")";
        G->UnHideRow(r);
        M[static_cast<std::size_t>(r)].Hide = TRec::Shown;
        break;
      }
      case opUnHideAll:
        out << "UnHideRowsAll()";
        G->UnHideRowsAll();
        for (TRec& r : M) r.Hide = TRec::Shown;
        break;
      case opAddNode: {
        if (normal < 1 || FGrouped) return "";
        const Integer d = 1 + Op.A % normal, span = 2 + Op.B % 4, p = RealOf(d);
        // A node of its own: its rows shown and in no other node.
        if (p + span > all) return "";
        for (Integer r = p; r < p + span; ++r) {
          const TRec& rec = M[static_cast<std::size_t>(r)];
          if (!rec.IsShown() || rec.Node || rec.Level != 0) return "";
        }
        out << "AddNode(" << p << ", " << span << ")";
        G->AddNode(p, span);
        TRec& node = M[static_cast<std::size_t>(p)];
        node.Node = true;
        node.Contracted = false;
        node.Span = span;
        for (Integer r = p; r < p + span; ++r) ++M[static_cast<std::size_t>(r)].Level;
        ++FNumNodes;
        break;
      }
      case opContract:
      case opExpand: {
        std::vector<Integer> nodes;
        for (Integer d = 1; d < s; ++d)
          if (Rec(d).Node) nodes.push_back(RealOf(d));
        if (nodes.empty()) return "";
        const Integer p = nodes[Op.A % nodes.size()];
        if (Op.Kind == opContract) {
          out << "ContractNode(" << p << ")";
          G->ContractNode(p);
          Contract(p);
        } else {
          out << "ExpandNode(" << p << ")";
          G->ExpandNode(p);
          Expand(p);
        }
        break;
      }
      case opContractAll:
        out << "ContractAll()";
        G->ContractAll();
        ContractAll();
        break;
      case opExpandAll:
        out << "ExpandAll()";
        G->ExpandAll();
        ExpandAll();
        break;
      case opFilter: {
        const String condition = u"*" + String(1, static_cast<Char>(u'a' + Op.A % 3)) + u"*";
        if (FFilterActive || FLevels > 0 || !FText.empty()) return "";
        out << "filter on column 2 \"" << Narrow(condition) << "\"";
        TFilterData* item = G->GetFilter()->Add();
        item->SetColumn(2);
        item->SetCondition(condition);
        G->SetFilterActive(true);
        FFilterActive = true;
        PushLevel(condition.substr(1, 1));
        break;
      }
      case opFiltersOff:
        if (!FFilterActive && FLevels == 0 && FText.empty()) return "";
        out << "FilterActive := false, NarrowDown(\"\")";
        G->SetFilterActive(false);
        G->NarrowDown(u"", 2);
        for (TRec& r : M)
          if (r.Hide >= 0) r.Hide = TRec::Shown;
        FFilterActive = false;
        FLevels = 0;
        FText.clear();
        break;
      case opType: {
        const String text = FText + String(1, static_cast<Char>(u'a' + Op.A % 3));
        if (FFilterActive) return "";
        out << "NarrowDown(\"" << Narrow(text) << "\")";
        G->NarrowDown(text, 2);
        if (FText.empty()) PopLevels(0);
        FText = text;
        PushLevel(text);
        break;
      }
      case opTypeRow: {
        // A key as the search footer narrows with it: on the whole row, accents folded, case
        // ignored; the letters of every column and the separator of the keys.
        static constexpr char16_t Letters[] = u"abcArRg1-";
        const String text = FText + String(1, static_cast<Char>(Letters[Op.A % (std::size(Letters) - 1)]));
        if (FFilterActive || FGrouped) return "";
        out << "NarrowDown(\"" << Narrow(text) << "\", whole row)";
        G->NarrowDown(text, TNarrowDownOptions{ndRemoveAccented}, -1);
        if (FText.empty()) PopLevels(0);
        FText = text;
        PushLevel(text, true);
        break;
      }
      case opBackspace: {
        if (FText.empty()) return "";
        const String text = FText.substr(0, FText.size() - 1);
        out << "NarrowDown(\"" << Narrow(text) << "\")";
        G->NarrowDown(text, 2);
        PopLevels(text.empty() ? 0 : FLevels - 1);
        FText = text;
        break;
      }
      case opSort: {
        if (FNumNodes > 0 || FGrouped) return "";
        out << "QSort()";
        G->QSort();
        std::vector<Integer> places;
        for (Integer r = 1; r < all; ++r)
          if (M[static_cast<std::size_t>(r)].IsShown()) places.push_back(r);
        std::vector<TRec> rows;
        for (Integer r : places) rows.push_back(M[static_cast<std::size_t>(r)]);
        // Equal keys (the empty ones of header texts moved into child rows) are ordered by the
        // columns to the right of the sort column, as a full sort does: here the group column.
        std::sort(rows.begin(), rows.end(),
                  [](const TRec& A, const TRec& B) { return std::tie(A.Key, A.Group) < std::tie(B.Key, B.Group); });
        for (std::size_t i = 0; i < places.size(); ++i) M[static_cast<std::size_t>(places[i])] = rows[i];
        break;
      }
      case opGroup: {
        if (FNumNodes > 0 || FGrouped || normal < 1 || all + normal > MaxRecords) return "";
        out << "Group(3)";
        G->Group(3);
        Group();
        ClearUndoModel();
        break;
      }
      case opUnGroup:
        if (!FGrouped) return "";
        out << "UnGroup()";
        G->UnGroup();
        UnGroup();
        ClearUndoModel();
        break;
      case opPaste: {
        const Integer d = 1 + Op.A % s, lines = 1 + Op.B % 2;
        // A paste marks the rows it wrote modified by their real index, which names another row
        // while rows are out of view: the model pastes only while every row is shown.
        if (lines > room || s != all) return "";
        std::vector<TRec> recs;
        String text;
        for (Integer i = 0; i < lines; ++i) {
          recs.push_back(Fresh(FNext));
          if (FGrouped) recs.back().Group.clear();
          if (i > 0) text += u"\r\n";
          text += recs.back().Id + u"\t" + recs.back().Key;
          if (!FGrouped) text += u"\t" + recs.back().Group;
        }
        out << "PasteText(1, " << d << ", " << lines << " lines)";
        ForgetUndoSteps();
        Integer cols = 0, rows = 0;
        G->PasteText(1, d, text, cols, rows);
        // A paste is an edit: the rows it wrote are modified.
        for (Integer i = 0; i < lines; ++i) InsertBefore(d + i, recs[static_cast<std::size_t>(i)])->Modified = true;
        break;
      }
      case opRemoveNode: {
        std::vector<Integer> nodes;
        for (Integer d = 1; d < s; ++d)
          if (Rec(d).Node) nodes.push_back(RealOf(d));
        if (nodes.empty() || FGrouped) return "";
        const Integer p = nodes[Op.A % nodes.size()];
        // The levels are lowered over the display rows the node's expansion leaves: a block still
        // holding hidden rows then (taken by a filter, or hidden in an expanded node) is left out.
        const bool opens = M[static_cast<std::size_t>(p)].Contracted;
        for (Integer r = p; r < BlockEnd(p); ++r) {
          const TRec& rec = M[static_cast<std::size_t>(r)];
          if (rec.Hide >= 0 || (rec.Hide == TRec::Hidden && !opens)) return "";
        }
        out << "RemoveNode(" << p << ")";
        G->RemoveNode(p);
        RemoveNode(p);
        break;
      }
      case opReplace: {
        static constexpr const char16_t* Finds[] = {u"a", u"B", u"-1", u"g", u"r1"};
        // Lower case only: the filter on the keys tells case apart.
        static constexpr const char16_t* Withs[] = {u"x", u"", u"ab"};
        const String find = Finds[Op.A % std::size(Finds)], with = Withs[Op.B % std::size(Withs)];
        out << "Replace(\"" << Narrow(find) << "\", \"" << Narrow(with) << "\")";
        // Replace marks the rows it changed modified by their real index, which names another row
        // while rows are out of view: the marks are left out here.
        G->GetShowModified()->SetEnabled(false);
        const Integer count = G->Replace(find, with, TFindParams{});
        G->GetShowModified()->SetEnabled(true);
        const Integer expected = ReplaceInView(find, with);
        if (count != expected)
          return out.str() + " replaced " + std::to_string(count) + " cells, the model " + std::to_string(expected);
        break;
      }
      case opUndo:
        if (FUndoLevel <= 0) return "";
        out << "Undo()";
        FUndoList.Undo();
        UndoModel();
        break;
      case opRedo:
        if (FUndoLevel >= static_cast<Integer>(FUndo.size())) return "";
        out << "Redo()";
        FUndoList.Redo();
        RedoModel();
        break;
      default: return "";
    }
    return out.str();
  }

  // "" when every record's texts are those of its real row in the grid, rows out of view included
  // (the cells an Undo or Redo wrote back); else the first difference.
  std::string CheckEveryRecord() {
    if (G->GetAllRowCount() != static_cast<Integer>(M.size()))
      return "AllRowCount " + std::to_string(G->GetAllRowCount()) + ", the model's " + std::to_string(M.size());
    for (Integer r = 1; r < static_cast<Integer>(M.size()); ++r) {
      const TRec& rec = M[static_cast<std::size_t>(r)];
      for (Integer c = 1; c < (FGrouped ? 3 : 4); ++c)
        if (G->GetGridCellsEx(c, r) != Field(rec, c))
          return "real row " + std::to_string(r) + " column " + std::to_string(c) + " \"" + Narrow(G->GetGridCellsEx(c, r)) +
                 "\", the model \"" + Narrow(Field(rec, c)) + "\"";
    }
    return "";
  }

  // "" when the grid shows the model's shown records below its one fixed row; else the first
  // difference.
  std::string CheckShown() {
    std::vector<Integer> shown = ShownRecords();
    if (G->GetFixedRows() != 1) return "FixedRows " + std::to_string(G->GetFixedRows()) + ", the model's 1";
    if (G->GetRowCount() != static_cast<Integer>(shown.size())) {
      std::string rows;
      for (Integer d = 1; d < G->GetRowCount(); ++d) rows += " " + Narrow(G->GetCells(1, d));
      return "RowCount " + std::to_string(G->GetRowCount()) + ", the model shows " + std::to_string(shown.size()) +
             "; the grid shows" + rows;
    }
    for (Integer d = 1; d < static_cast<Integer>(shown.size()); ++d) {
      const TRec& rec = M[static_cast<std::size_t>(shown[static_cast<std::size_t>(d)])];
      if (std::string diff = CompareRow(d, rec); !diff.empty()) return "display row " + std::to_string(d) + ": " + diff;
    }
    return "";
  }

  // ExpandAll, then every record against its row in the model's order.
  std::string CheckAll() {
    G->ExpandAll();
    ExpandAll();
    return CheckShown();
  }

  // The rows as the model holds them, in real order: id, and h (hidden) or f<level> (filtered).
  std::string Describe() const {
    std::string s;
    for (std::size_t r = 1; r < M.size(); ++r) {
      const TRec& rec = M[r];
      s += Narrow(rec.Id);
      if (rec.Modified) s += "*";
      if (rec.Disabled) s += "!";
      if (rec.Node) s += "[" + std::to_string(rec.Span) + (rec.Contracted ? "+" : "-") + "]";
      if (rec.Hide == TRec::Hidden) s += "(h)";
      if (rec.Hide >= 0) s += "(f" + std::to_string(rec.Hide) + ")";
      s += " ";
    }
    return s;
  }

private:
  static constexpr Integer MaxRecords = 61;

  TRec Fresh(Integer Group) {
    const Integer k = FNext++;
    String key;
    for (Integer i = 0, v = k; i < 3; ++i, v /= 3) key += static_cast<Char>(u'a' + v % 3);
    TRec rec{u"r" + IntToStr(k), key + u"-" + IntToStr(k), u"g" + IntToStr(Group % 4)};
    rec.Uid = ++FUid;
    return rec;
  }
  void Fill(Integer D, const TRec& Rec) {
    G->SetCells(1, D, Rec.Id);
    G->SetCells(2, D, Rec.Key);
    if (!FGrouped) G->SetCells(3, D, Rec.Group);
  }

  std::vector<Integer> ShownRecords() const {
    std::vector<Integer> shown;
    for (std::size_t r = 0; r < M.size(); ++r)
      if (M[r].IsShown()) shown.push_back(static_cast<Integer>(r));
    return shown;
  }
  Integer ShownCount() const {
    return static_cast<Integer>(std::count_if(M.begin(), M.end(), [](const TRec& R) { return R.IsShown(); }));
  }
  // The real index of shown display row D.
  Integer RealOf(Integer D) const { return ShownRecords()[static_cast<std::size_t>(D)]; }
  TRec& Rec(Integer D) { return M[static_cast<std::size_t>(RealOf(D))]; }
  // The display row of record R, or of the first shown record after it.
  Integer DisplayOf(Integer R) const {
    return static_cast<Integer>(std::count_if(M.begin(), M.begin() + R, [](const TRec& Rec) { return Rec.IsShown(); }));
  }
  // Where a row opening at display row D goes: before the row shown there, or after every record.
  Integer PlaceOf(Integer D) const {
    const std::vector<Integer> shown = ShownRecords();
    return D < static_cast<Integer>(shown.size()) ? shown[static_cast<std::size_t>(D)] : static_cast<Integer>(M.size());
  }
  TRec* InsertBefore(Integer D, const TRec& Rec) { return &*M.insert(M.begin() + PlaceOf(D), Rec); }
  // A record taken out of view as How says; it loses its marks.
  static void HideRec(TRec& Rec, Integer How) {
    Rec.Hide = How;
    Rec.Modified = Rec.Disabled = false;
  }
  // The shown records at display rows D .. D + N - 1 out of the model, each contracted node among
  // them opened first (its block stays, shown).
  void TakeOpened(Integer D, Integer N) {
    std::vector<Integer> going;
    for (Integer i = 0; i < N; ++i) going.push_back(RealOf(D + i));
    for (const Integer r : going)
      if (M[static_cast<std::size_t>(r)].Node) Expand(r);
    for (auto r = going.rbegin(); r != going.rend(); ++r) M.erase(M.begin() + *r);
  }

  // The records a move of display rows D .. D + N - 1 takes out of the model, in order: those rows,
  // and with each contracted node among them every record of its block, which moves whole (N grows
  // over the shown records the blocks hold). Other hidden records among them stay.
  std::vector<TRec> TakeMoved(Integer D, Integer& N) {
    const std::vector<Integer> shown = ShownRecords();
    const Integer first = shown[static_cast<std::size_t>(D)];
    Integer last = shown[static_cast<std::size_t>(D + N - 1)];
    std::vector<bool> going(M.size(), false);
    for (Integer r = first; r <= last; ++r) {
      const TRec& rec = M[static_cast<std::size_t>(r)];
      if (!rec.IsShown()) continue;
      going[static_cast<std::size_t>(r)] = true;
      if (!rec.Node || !rec.Contracted) continue;
      for (Integer q = r + 1; q < BlockEnd(r); ++q) {
        going[static_cast<std::size_t>(q)] = true;
        if (M[static_cast<std::size_t>(q)].IsShown()) last = std::max(last, q);
      }
    }
    std::vector<TRec> taken, kept;
    N = 0;
    for (std::size_t r = 0; r < M.size(); ++r) {
      if (!going[r]) {
        kept.push_back(M[r]);
        continue;
      }
      N += M[r].IsShown() ? 1 : 0;
      taken.push_back(M[r]);
    }
    M = std::move(kept);
    return taken;
  }

  std::string CompareRow(Integer D, const TRec& Rec) {
    const String texts[] = {Rec.Id, Rec.Key, Rec.Group};
    const Integer columns = FGrouped ? 3 : 4;
    for (Integer c = 1; c < columns; ++c)
      if (G->GetCells(c, D) != texts[c - 1])
        return "column " + std::to_string(c) + " \"" + Narrow(G->GetCells(c, D)) + "\", the model \"" + Narrow(texts[c - 1]) + "\"";
    if (G->IsNode(D) != Rec.Node) return Rec.Node ? "no node, the model's is one" : "a node, the model's is none";
    if (Rec.Node && G->GetNodeSpan(D) != Rec.Span)
      return "node span " + std::to_string(G->GetNodeSpan(D)) + ", the model's " + std::to_string(Rec.Span);
    if (Rec.Node && G->GetNodeState(D) != Rec.Contracted)
      return Rec.Contracted ? "node expanded, the model's contracted" : "node contracted, the model's expanded";
    if (G->GetRowModified(D) != Rec.Modified) return Rec.Modified ? "not modified, the model's is" : "modified, the model's is not";
    if (G->GetRowEnabled(D) == Rec.Disabled) return Rec.Disabled ? "enabled, the model's is disabled" : "disabled, the model's is enabled";
    return CompareLevel(D, Rec);
  }

  // The row's node level, which must go wherever its row goes: read on every other display row
  // through the properties object of its node-column cell (made by the read where the row had
  // none, so that later steps move levels held both ways), on the others through the indent it
  // gives the row, and on a node through GetNodeLevel as well.
  std::string CompareLevel(Integer D, const TRec& Rec) {
    const auto differs = [&](const char* How, Integer Level) {
      return "node level " + std::to_string(Level) + " (" + How + "), the model's " + std::to_string(Rec.Level);
    };
    if (Rec.Node && G->GetNodeLevel(D) != Rec.Level) return differs("GetNodeLevel", G->GetNodeLevel(D));
    const Integer column = G->GetCellNode()->GetNodeColumn();
    if (D % 2 != 0) {
      const Integer level = G->GetCellProperties(column, D)->GetNodeLevel();
      return level == Rec.Level ? "" : differs("the cell's properties", level);
    }
    const Integer step = G->GetCellNode()->GetNodeIndent();
    if (G->HasNodes() && G->GetNodeIndent(D) != Rec.Level * step) return differs("indent / step", G->GetNodeIndent(D) / step);
    return "";
  }

  // ----- nodes
  Integer BlockEnd(Integer P) const { return std::min(P + M[static_cast<std::size_t>(P)].Span, static_cast<Integer>(M.size())); }
  // The node's rows hidden otherwise than by a filter come back.
  void Expand(Integer P) {
    TRec& node = M[static_cast<std::size_t>(P)];
    if (!node.Node || !node.Contracted) return;
    node.Contracted = false;
    for (Integer r = P + 1; r < BlockEnd(P); ++r)
      if (M[static_cast<std::size_t>(r)].Hide == TRec::Hidden) M[static_cast<std::size_t>(r)].Hide = TRec::Shown;
  }
  // Expanded, the node's rows lose a level (none below 0) and the node is a plain row.
  void RemoveNode(Integer P) {
    Expand(P);
    for (Integer r = P; r < BlockEnd(P); ++r) {
      Integer& level = M[static_cast<std::size_t>(r)].Level;
      level = std::max(level - 1, 0);
    }
    TRec& node = M[static_cast<std::size_t>(P)];
    node.Node = node.Contracted = false;
    node.Span = 0;
    if (FNumNodes > 0) --FNumNodes;
  }
  // The node's shown rows go; a contracted node among them reads as expanded.
  void Contract(Integer P) {
    TRec& node = M[static_cast<std::size_t>(P)];
    if (!node.Node || node.Contracted) return;
    node.Contracted = true;
    for (Integer r = P + 1; r < BlockEnd(P); ++r) {
      TRec& rec = M[static_cast<std::size_t>(r)];
      if (!rec.IsShown()) continue;
      if (rec.Node) rec.Contracted = false;
      HideRec(rec, TRec::Hidden);
    }
  }
  void ExpandAll() {
    for (TRec& r : M) {
      r.Hide = TRec::Shown;
      r.Contracted = false;
    }
  }
  // When a shown node is expanded: every row not taken by a filter back, then bottom up each node
  // takes the shown rows of its block no node below took; a node taken so reads as expanded.
  void ContractAll() {
    bool expanded = false;
    for (const TRec& r : M) expanded = expanded || (r.IsShown() && r.Node && !r.Contracted);
    if (!expanded) return;
    for (TRec& r : M)
      if (r.Hide == TRec::Hidden) r.Hide = TRec::Shown;
    const Integer all = static_cast<Integer>(M.size());
    std::vector<bool> taken(M.size(), false);
    std::vector<Integer> nodes;
    for (Integer p = all - 1; p >= 1; --p) {
      const TRec& node = M[static_cast<std::size_t>(p)];
      if (!node.IsShown() || !node.Node) continue;
      nodes.push_back(p);
      for (Integer r = p + 1; r < BlockEnd(p); ++r)
        if (M[static_cast<std::size_t>(r)].IsShown()) taken[static_cast<std::size_t>(r)] = true;
    }
    for (Integer p : nodes) M[static_cast<std::size_t>(p)].Contracted = !taken[static_cast<std::size_t>(p)];
    for (std::size_t r = 0; r < M.size(); ++r)
      if (taken[r]) HideRec(M[r], TRec::Hidden);
  }
  // GetParentRow over the shown rows: the innermost node whose shown block holds display row D.
  Integer ParentRow(Integer D) {
    if (FNumNodes == 0) return -1;
    const std::vector<Integer> shown = ShownRecords();
    const auto at = [&](Integer d) -> const TRec& { return M[static_cast<std::size_t>(shown[static_cast<std::size_t>(d)])]; };
    Integer limit = 65535, fallback = -1;
    if (at(D).Node) {
      limit = at(D).Level;
      fallback = D;
    }
    Integer hidden = 0;
    for (Integer r = std::min(D, static_cast<Integer>(shown.size()) - 1); r >= 1; --r) {
      const TRec& rec = at(r);
      if (!rec.Node || rec.Level >= limit) continue;
      if (rec.Contracted) hidden += rec.Span - 1;
      if (D < r + rec.Span - hidden) return r;
    }
    return fallback;
  }
  // The parent shows its own rows before its span takes in the new one; the new row opens right
  // after the record shown above its place: a record hidden there stays below the new one, but for
  // those deeper in the nodes than the new row (a contracted node's rows), which stay above it.
  void InsertChild(Integer D, Integer At) {
    const Integer real = RealOf(D);
    const bool atNode = Rec(D).Node && At == 0;
    const Integer parent = Rec(D).Node ? D : ParentRow(D);
    Integer level = 1;
    if (parent != -1) {
      const Integer p = RealOf(parent);
      Expand(p);
      ++M[static_cast<std::size_t>(p)].Span;
      level = M[static_cast<std::size_t>(p)].Level;
    }
    D = DisplayOf(real);
    const Integer at = atNode ? D + 1 : D + At;
    const Integer newLevel = parent != -1 ? level : 0;
    Integer place = RealOf(at - 1) + 1;
    for (; place < static_cast<Integer>(M.size()); ++place) {
      const TRec& rec = M[static_cast<std::size_t>(place)];
      if (rec.IsShown() || rec.Level <= newLevel) break;
    }
    TRec* child = &*M.insert(M.begin() + place, Fresh(FNext));
    if (parent != -1) child->Level = level;
    if (atNode) {
      TRec& node = Rec(D);
      child->Id = node.Id;
      child->Key = node.Key;
      child->Group = FGrouped ? String() : node.Group;
      node.Id = node.Key = node.Group = String();
      // The node row, emptied, takes new texts of its own.
      TRec fresh = Fresh(FNext);
      node.Id = fresh.Id;
      node.Key = fresh.Key;
      if (!FGrouped) node.Group = fresh.Group;
      Fill(D, node);
    } else {
      if (FGrouped) child->Group.clear();
      Fill(at, *child);
    }
  }

  // ----- filter levels
  // A level over the shown normal rows that are no node: those whose key does not hold Text go;
  // with WholeRow those none of whose cells holds it. Case is ignored either way.
  void PushLevel(const String& Text, bool WholeRow = false) {
    const String upper = UpperCase(Text);
    const auto holds = [&](const TRec& Rec) {
      const auto has = [&](const String& Cell) { return UpperCase(Cell).find(upper) != String::npos; };
      return has(Rec.Key) || (WholeRow && (has(Rec.Id) || has(Rec.Group)));
    };
    for (std::size_t r = 1; r < M.size(); ++r) {
      TRec& rec = M[r];
      if (rec.IsShown() && !rec.Node && !holds(rec)) HideRec(rec, FLevels);
    }
    ++FLevels;
  }
  // The levels from Keep on undone.
  void PopLevels(Integer Keep) {
    Keep = std::max(Keep, 0);
    for (TRec& r : M)
      if (r.Hide >= Keep) r.Hide = TRec::Shown;
    FLevels = std::min(FLevels, Keep);
  }

  // ----- grouping on column 3: the rows in view form the groups, a header before the first row of
  // each run; the rows out of view take no part and keep their texts and levels (a node's span,
  // which counts real rows, takes in those among its rows).
  void Group() {
    String prev = u"\xFF\xFE";
    Integer hdr = -1;
    const auto close = [&](Integer End) {
      TRec& h = M[static_cast<std::size_t>(hdr)];
      h.Node = true;
      h.Contracted = false;
      h.Span = End - hdr;
      for (Integer r = hdr; r < End; ++r)
        if (M[static_cast<std::size_t>(r)].IsShown()) ++M[static_cast<std::size_t>(r)].Level;
      ++FNumNodes;
    };
    for (Integer b = 1; b < static_cast<Integer>(M.size()); ++b) {
      if (!M[static_cast<std::size_t>(b)].IsShown()) {
        M[static_cast<std::size_t>(b)].Parked = true;
        continue;
      }
      const String text = M[static_cast<std::size_t>(b)].Group;
      if (text == prev) continue;
      if (hdr != -1) close(b);
      TRec header;
      header.Id = text;
      header.Uid = ++FUid;
      M.insert(M.begin() + b, header);
      hdr = b;
      ++b;
      prev = text;
    }
    if (hdr != -1) close(static_cast<Integer>(M.size()));
    FGrouped = true;
  }
  void UnGroup() {
    ExpandAll();
    String text;
    for (Integer r = 1; r < static_cast<Integer>(M.size());) {
      TRec& rec = M[static_cast<std::size_t>(r)];
      if (!rec.Node) {
        if (!rec.Parked) rec.Group = text;
        rec.Parked = false;
        ++r;
        continue;
      }
      text = rec.Id;
      // A node's rows lose a level, none below 0 (a row moved into the block had none to lose).
      for (Integer q = r; q < BlockEnd(r); ++q) {
        Integer& level = M[static_cast<std::size_t>(q)].Level;
        level = std::max(level - 1, 0);
      }
      if (FNumNodes > 0) --FNumNodes;
      M.erase(M.begin() + r);
    }
    FGrouped = false;
  }

  // ----- find and replace, undo and redo
  static const String& Field(const TRec& Rec, Integer Col) { return Col == 1 ? Rec.Id : Col == 2 ? Rec.Key : Rec.Group; }
  static String& Field(TRec& Rec, Integer Col) { return Col == 1 ? Rec.Id : Col == 2 ? Rec.Key : Rec.Group; }
  // Every occurrence of Find, case ignored, becomes With.
  static String ReplacedText(const String& Text, const String& Find, const String& With) {
    const String upper = UpperCase(Text), find = UpperCase(Find);
    String out;
    std::size_t from = 0;
    for (std::size_t at; (at = upper.find(find, from)) != String::npos; from = at + find.size())
      out += Text.substr(from, at - from) + With;
    return out + Text.substr(from);
  }
  // The replace over the cells in view, one undo step (none when nothing changed); the cells
  // changed.
  Integer ReplaceInView(const String& Find, const String& With) {
    Integer count = 0;
    for (TRec& rec : M) {
      if (&rec == &M.front() || !rec.IsShown()) continue;
      for (Integer c = 1; c < (FGrouped ? 3 : 4); ++c) {
        String& text = Field(rec, c);
        const String changed = ReplacedText(text, Find, With);
        if (changed == text) continue;
        if (count++ == 0) FUndo.push_back(Marker(true));
        FUndo.push_back({rec.Uid, c, text, changed});
        text = changed;
      }
    }
    if (count > 0) FUndo.push_back(Marker(false));
    FUndoLevel = static_cast<Integer>(FUndo.size());
    return count;
  }
  struct TUndoItem {
    Integer Uid = -1, Col = -1;
    String Orig, Value;
    bool Start = false, Stop = false;
  };
  static TUndoItem Marker(bool Start) {
    TUndoItem marker;
    marker.Start = Start;
    marker.Stop = !Start;
    return marker;
  }
  void WriteBack(const TUndoItem& Item, const String& Text) {
    if (Item.Col < 0) return;
    for (TRec& rec : M)
      if (rec.Uid == Item.Uid) Field(rec, Item.Col) = Text;
  }
  // As the list undoes: a sequence back to its start marker, or one change.
  void UndoModel() {
    if (!FUndo[static_cast<std::size_t>(FUndoLevel - 1)].Stop) {
      const TUndoItem& item = FUndo[static_cast<std::size_t>(--FUndoLevel)];
      WriteBack(item, item.Orig);
      return;
    }
    for (--FUndoLevel; FUndoLevel > 0 && !FUndo[static_cast<std::size_t>(FUndoLevel - 1)].Start; --FUndoLevel)
      WriteBack(FUndo[static_cast<std::size_t>(FUndoLevel - 1)], FUndo[static_cast<std::size_t>(FUndoLevel - 1)].Orig);
    FUndoLevel = std::max<Integer>(0, FUndoLevel - 1);
  }
  // As the list redoes: a sequence up to its stop marker, or one change.
  void RedoModel() {
    const TUndoItem& item = FUndo[static_cast<std::size_t>(FUndoLevel++)];
    if (!item.Start) {
      WriteBack(item, item.Value);
      return;
    }
    while (FUndoLevel < static_cast<Integer>(FUndo.size())) {
      const TUndoItem& change = FUndo[static_cast<std::size_t>(FUndoLevel++)];
      if (change.Stop) break;
      WriteBack(change, change.Value);
    }
  }
  void ClearUndoModel() {
    FUndo.clear();
    FUndoLevel = 0;
  }
  // The steps go before an operation the list does not follow.
  void ForgetUndoSteps() {
    FUndoList.Reset();
    ClearUndoModel();
  }

  // The undo list outlives the grid, which tells it when it goes.
  TNeoGridUndoRedo FUndoList{nullptr};
  std::unique_ptr<TNeoStringGrid> G;
  std::vector<TRec> M;
  std::vector<TUndoItem> FUndo;
  Integer FUndoLevel = 0;
  Integer FUid = 0;
  Integer FNext = 1;
  Integer FNumNodes = 0;
  Integer FLevels = 0;
  bool FFilterActive = false;
  bool FGrouped = false;
  String FText;
};

// Runs the program; "" when the grid followed the model throughout, else the failing step, the
// operations up to it and the model's rows. Log receives each operation applied.
inline std::string RunProgram(TWinControl* Parent, const TProgram& P) {
  std::vector<std::string> applied;
  const auto failure = [&](const std::string& What, const TRun* Run) {
    std::string s = What + "\n  after:";
    for (const std::string& op : applied) s += "\n    " + op;
    if (Run) s += "\n  model: " + Run->Describe();
    return s;
  };
  std::unique_ptr<TRun> run;
  try {
    run = std::make_unique<TRun>(Parent, P.Rows);
    applied.push_back(std::to_string(P.Rows) + " rows");
    for (const TOp& op : P.Ops) {
      const std::string done = run->Apply(op);
      if (done.empty()) continue;
      applied.push_back(done);
      if (std::string diff = run->CheckShown(); !diff.empty()) return failure(diff, run.get());
      if (op.Kind == opUndo || op.Kind == opRedo || op.Kind == opReplace)
        if (std::string diff = run->CheckEveryRecord(); !diff.empty()) return failure(diff, run.get());
    }
    if (std::string diff = run->CheckAll(); !diff.empty()) return failure("after ExpandAll: " + diff, run.get());
  } catch (const std::exception& e) {
    return failure(std::string("exception: ") + e.what(), run.get());
  }
  return "";
}

// The shortest failing program reachable by dropping operations one at a time.
inline TProgram Shrink(TWinControl* Parent, TProgram P) {
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (std::size_t i = P.Ops.size(); i-- > 0;) {
      TProgram shorter = P;
      shorter.Ops.erase(shorter.Ops.begin() + static_cast<std::ptrdiff_t>(i));
      if (!RunProgram(Parent, shorter).empty()) {
        P = std::move(shorter);
        dropped = true;
      }
    }
  }
  return P;
}

}  // namespace row_model
