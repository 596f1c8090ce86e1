// TFooterPanel: geometry, mouse, hints and the balloon of the floating footer's strip (its
// painting: NeoFooterPanelPaint.cpp).
#include "lib/grid/cells/NeoFooterPanel.h"

#include "lib/grid/core/NeoBalloonTool.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/win/ToolTips.h"

TFooterPanel::TFooterPanel(TNeoStringGrid* AGrid) : TPanel(AGrid), FGrid(AGrid) {}

TFooterPanel::~TFooterPanel() {
  // An owned tooltip ends with the panel's window; one that outlived it goes here.
  if (FToolTip && IsWindow(FToolTip)) DestroyWindow(FToolTip);
}

// ---------------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------------
Integer TFooterPanel::GetColumnsWidth() {
  Integer width = 0;
  ForFooterColumns([&](Integer c) {
    width += FGrid->GetColWidths(c);
    return true;
  });
  return width;
}

// Adds up the widths in display order and stops once the sum has reached X. With widths 50, 60 and
// 40 and X = 70, the sum is 50 after column 0 and 110 after column 1, so C is 1. Without columns C
// stays -1.
void TFooterPanel::MouseToCell(Integer X, Integer, Integer& C, Integer& R) {
  R = FGrid->GetRowCount() - 1;
  Integer sum = 0;
  C = -1;
  ForFooterColumns([&](Integer c) {
    // The column under X = 0 (or left of the panel) is the first one.
    if (C >= 0 && sum >= X) return false;
    sum += FGrid->GetColWidths(c);
    C = c;
    return true;
  });
}

Integer TFooterPanel::ColumnAt(Integer X) {
  // Tested first, because MouseToCell would answer the last column for a point beyond them all.
  if (X >= GetColumnsWidth()) return -1;
  Integer c = -1, r = -1;
  MouseToCell(X, 0, c, r);
  return c;
}

// In a client width of 300, the span 0 to 50 becomes 250 to 300. Mirroring twice gives R back, so
// a rectangle must pass through here exactly once before it is painted.
TRect TFooterPanel::MirrorRect(const TRect& R) {
  if (!FGrid->UseRightToLeftAlignment()) return R;
  const Integer width = GetClientWidth();
  return TRect{width - R.right, R.top, width - R.left, R.bottom};
}

// ---------------------------------------------------------------------------------------------
// The template of fsCustomPreview
// ---------------------------------------------------------------------------------------------
String TFooterPanel::ExpandTemplate(const String& Template) {
  // The search runs over Template alone, never over the result, so a "<#3>" inside an inserted
  // cell text is not expanded again. With "15" in column 2 of the current row, "Sum <#2> kg" gives
  // "Sum 15 kg".
  static constexpr StringView Open = u"<#";
  String result;
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = Template.find(Open, pos);
    if (open == String::npos) {
      result.append(Template, pos);
      return result;
    }
    result.append(Template, pos, open - pos);
    const std::size_t close = Template.find(u'>', open + Open.size());
    if (close == String::npos) {
      result.append(Template, open);
      return result;
    }
    Integer col = 0;
    if (TryStrToInt(StringView(Template).substr(open + Open.size(), close - open - Open.size()), col))
      result += FGrid->GetCellEx(col, FGrid->GetRow());
    // Moves past the tag even when its number could not be read; otherwise the loop would find the
    // same "<#" forever.
    pos = close + 1;
  }
}

// ---------------------------------------------------------------------------------------------
// Window, mouse and hints
// ---------------------------------------------------------------------------------------------
void TFooterPanel::CreateHandle() {
  inherited::CreateHandle();
  if (FBalloonInit || !FGrid->St().BalloonEnabled()) return;
  // Set before the attempt, so a later call does not try again even when no tooltip window could
  // be made.
  FBalloonInit = true;
  FToolTip = CreateBalloonWindow(GetHandle());
  if (!FToolTip) return;
  AddBalloonTool(FToolTip, GetHandle(), 3, u"ToolTipText");
  FGrid->BalloonInitSettings(FToolTip);
}

void TFooterPanel::CreateWnd() {
  inherited::CreateWnd();
  TFloatingFooter* footer = FGrid->GetFloatingFooter();
  SetHeight(footer->GetVisible() ? footer->PanelHeight(footer->GetHeight()) : 0);
  if (FGrid->OnCreatedFloatingFooter) FGrid->OnCreatedFloatingFooter(FGrid);
}

void TFooterPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  Integer c = -1, r = -1;
  // The cell is found before OnClick runs, so a handler that scrolls or resizes columns does not
  // change which cell is reported. DoClickCell takes the row first.
  MouseToCell(X, Y, c, r);
  if (FGrid->OnClick) FGrid->OnClick(FGrid);
  FGrid->DoClickCell(r, c);
}

TPoint TFooterPanel::BalloonCellAt(TPoint ClientPos) {
  Integer c = -1, r = -1;
  MouseToCell(ClientPos.x, ClientPos.y, c, r);
  if (c < 0 || r < 0) return TPoint{-1, -1};
  return FGrid->St().BaseCellOf(c, r);
}

void TFooterPanel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  // FLastBalloonPos is the cell WMNotify last answered for. Leaving that cell pops the balloon and
  // forgets the position, until the tooltip asks for a text again.
  if (FGrid->St().BalloonEnabled() && BalloonCellAt(TPoint{X, Y}) != FLastBalloonPos) {
    if (FToolTip) SendMessage(FToolTip, TTM_POP, 0, 0);
    FLastBalloonPos = TPoint{-1, -1};
  }
  // FLastHintX holds a column index, not a pixel position; it is the column CMHintShow last showed
  // a hint for.
  if (FGrid->GetFloatingFooter()->GetShowHint() && ColumnAt(X) != FLastHintX) Application->CancelHint();
}

void TFooterPanel::CMHintShow(TMessage& Message) {
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  const TPoint p = info->CursorPos;
  const Integer col = ColumnAt(p.x);
  // The handler is called even while the footer's ShowHint is off; the result below then decides
  // alone: 0 lets the hint appear, 1 suppresses it.
  if (col >= 0 && FGrid->OnGridHint) FGrid->OnGridHint(FGrid, FGrid->GetRowCount() - 1, col, info->HintStr);
  const bool show = FGrid->GetFloatingFooter()->GetShowHint();
  FLastHintX = show ? col : -1;
  Message.Result = show ? 0 : 1;
}

void TFooterPanel::WMNotify(TMessage& Message) {
  auto& info = *reinterpret_cast<NMTTDISPINFOW*>(Message.LParam);
  if (!FGrid->St().BalloonEnabled()) return;
  // The notification carries no mouse position, so the cursor is read here and converted to panel
  // coordinates.
  POINT p{0, 0};
  GetCursorPos(&p);
  ::ScreenToClient(GetHandle(), &p);
  const TPoint base = BalloonCellAt(TPoint{p.x, p.y});
  if (base.x < 0) return;
  FLastBalloonPos = base;
  // FTipText is a member and not a local because the tooltip reads its text through a pointer
  // after this handler has returned.
  FGrid->St().BalloonAnswer(FGrid->RealColIndex(base.x), base.y, FToolTip, FTipText, info);
}

void TFooterPanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_HINTSHOW: CMHintShow(Message); return;
    case CM_MOUSELEAVE:
      // A leave message that names another control in LParam does not reset the hint column. The
      // message still goes on to the inherited handler.
      if (Message.LParam == 0 || Message.LParam == reinterpret_cast<LPARAM>(this)) FLastHintX = -1;
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
      if (header && header->code == TTN_NEEDTEXTW) {
        WMNotify(Message);
        return;
      }
      break;
    }
    default: break;
  }
  inherited::Dispatch(Message);
}
