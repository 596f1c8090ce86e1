#pragma once
// The fixture of the edit tests: a form holding a 5 x 5 grid with one fixed row and column, and a
// button beside it to take the focus; the grid's protected edit steps opened by a probe.
#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"

class TEditProbeGrid : public TNeoStringGrid {
public:
  explicit TEditProbeGrid(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  using TNeoStringGrid::CanEditShow;
  using TNeoStringGrid::ShowSpecialEditor;
  using TNeoStringGrid::StoreOldCellValue;
  // The footer and cells-changed notifications, with the text the cell holds when they come.
  void UpdateFooterColumn(Integer ACol) override {
    FooterCalls.push_back(GetCells(ACol, GetOldRow()));
    TNeoStringGrid::UpdateFooterColumn(ACol);
  }
  std::vector<String> FooterCalls;
  // The default editor's hooks, in order, as "name args".
  void InplaceEditKeyDownHook(Word& Key, TShiftState Shift) override {
    (void)Shift;
    Calls.push_back(u"KeyDown " + IntToStr(Key));
  }
  void InplaceEditWMKeyDownHook(TMessage& Message) override { Calls.push_back(u"WMKeyDown " + IntToStr(static_cast<Integer>(Message.WParam))); }
  void InplaceEditValueHook(const String& Text, TPoint CaretPoint, Integer CaretPos) override {
    Calls.push_back(u"Value " + Text + u" " + IntToStr(CaretPos) + (CaretPoint.x >= 0 ? u" at" : u" none"));
  }
  void InplaceEditExitHook(bool StartsWithEquals) override { Calls.push_back(StartsWithEquals ? u"Exit =" : u"Exit"); }
  // The recorded calls whose text begins with Prefix.
  std::vector<String> CallsOf(StringView Prefix) const {
    std::vector<String> found;
    for (const String& c : Calls)
      if (c.compare(0, Prefix.size(), Prefix) == 0) found.push_back(c);
    return found;
  }
  std::vector<String> Calls;
};

class TGridEditTest : public TGridTest<TEditProbeGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    Form = NewForm(420, 300);
    Button = Add<TButton>(Form, 330, 10, 80, 24);
    MakeGrid({.Bounds = {0, 0, 320, 200}, .ColCount = 5, .RowCount = 5, .ColWidth = 60, .RowHeight = 22});
    G->SetFixedCols(1);
    G->SetFixedRows(1);
    for (Integer c = 1; c < 5; ++c)
      for (Integer r = 1; r < 5; ++r) G->SetCells(c, r, String(1, static_cast<Char>(u'a' + c - 1)) + static_cast<Char>(u'0' + r));
    SetGridOptions({goEditing});
    ShowGrid(true);
  }
  // Goes to the cell, remembers it as a click does, and opens its editor through the grid's own
  // starter.
  void OpenEditor(Integer ACol, Integer ARow) {
    G->FocusCell(ACol, ARow);
    G->StoreOldCellValue(ACol, ARow);
    G->ShowInplaceEdit();
    Pump();
  }
  bool DefaultEditorVisible() const { return G->GetNormalEdit() && G->GetNormalEdit()->GetVisible(); }

  TButton* Button = nullptr;
};
