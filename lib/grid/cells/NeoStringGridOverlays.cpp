// TNeoStringGrid: what the grid draws over and around its cells besides the focus glow: the border
// line in the non-client frame, the sizing lines, the text of cell balloons, the notifications of
// child controls, the design-time quick configuration panel and the fixed-cell editor's start.
#include <algorithm>

#include "lib/base/NeoStyleIF.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Themes.h"
#include "platform/win/DateTimeCtrl.h"
#include "platform/win/ToolTips.h"

// ---------------------------------------------------------------------------------------------
// The border
// ---------------------------------------------------------------------------------------------
namespace {

// Draws the grid's extras around the cells and answers the messages that go with them. The border
// goes straight to the window DC, the sizing lines are XORed onto the canvas, and tooltip requests
// are turned into the plain text of the cell under the cursor. The design-time panel is painted,
// hit-tested and clicked by three methods that each work out the same layout from the font height,
// so a change to one must be made in the others. FLastDesignChoice links them: the hit test stores
// it and the paint underlines the matching line.
bool LookHasBorder(TGridLook Look) {
  switch (Look) {
    case glSoft: case glNeo: case glXP: case glListView: case glVista: case glWin7: case glOffice2007: case glCustom:
      return true;
    default:
      return false;
  }
}

// Draws Points as one line in Color on DC, leaving the DC's pen as it was.
void FrameLine(HDC DC, TColor Color, const std::vector<POINT>& Points) {
  // ColorToRGB resolves system colours such as clBtnFace, which GDI cannot take as they are.
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(Color));
  HGDIOBJ old = SelectObject(DC, pen);
  Polyline(DC, Points.data(), static_cast<int>(Points.size()));
  // The old pen goes back first, since GDI does not delete a pen that is still selected into a DC.
  SelectObject(DC, old);
  DeleteObject(pen);
}

}  // namespace

void TNeoStringGrid::PaintBorder() {
  if (!HandleAllocated() || !LookHasBorder(St().FLook)) return;
  if (IsCustomVclStyleActive(StyleServices(), St().FDesignTime) || !GetStyleElements().Contains(seClient)) return;
  if (GetBorderStyle() == bsNone || St().FBorderColor == clNone) return;
  if (GetFlat() && St().FLook != glCustom) return;
  HDC dc = GetWindowDC(GetHandle());
  if (!dc) return;
  const Integer w = GetWidth(), h = GetHeight();
  // Two nested frames: for w = 100 and h = 50 the border colour runs from 1 to 98 across and 1 to
  // 48 down, and the parent's brush colour covers the outermost pixels, 0 to 99 and 0 to 49. The
  // visible border thus sits one pixel inside the window.
  if (St().FFitCellsInGrid) {
    FrameLine(dc, St().FBorderColor, {{1, h}, {1, 1}, {w - 2, 1}, {w - 2, h - 2}, {1, h - 2}});
    if (TWinControl* parent = GetParent())
      FrameLine(dc, parent->GetBrush()->GetColor(), {{0, h}, {0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}});
  } else if (St().FIsComCtl6) {
    FrameLine(dc, St().FBorderColor, {{0, h - 1}, {0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}});
  }
  // A window DC has to be given back, so no path after the null test above may return early.
  ReleaseDC(GetHandle(), dc);
}

// ---------------------------------------------------------------------------------------------
// Sizing lines
// ---------------------------------------------------------------------------------------------
namespace {

// A black dotted XOR line from From to To on Canvas. Black XOR leaves a pixel as it is: what shows
// are the gaps, drawn opaque in white, which turns every pixel beneath into its inverse. The pen
// and the background mode and colour come back as they were.
void XorDottedLine(TCanvas* Canvas, TPoint From, TPoint To) {
  TPen* pen = Canvas->GetPen();
  const TColor color = pen->GetColor();
  const TPenStyle style = pen->GetStyle();
  const TPenMode mode = pen->GetMode();
  const Integer width = pen->GetWidth();
  pen->SetColor(clBlack);
  pen->SetStyle(psDot);
  // XOR makes the line its own eraser: drawing it again at the same place brings the old pixels
  // back.
  pen->SetMode(pmXor);
  pen->SetWidth(1);
  HDC dc = Canvas->GetHandle();
  const int bkMode = SetBkMode(dc, OPAQUE);
  const COLORREF bk = SetBkColor(dc, RGB(255, 255, 255));
  Canvas->MoveTo(From.x, From.y);
  Canvas->LineTo(To.x, To.y);
  SetBkColor(dc, bk);
  SetBkMode(dc, bkMode);
  pen->SetColor(color);
  pen->SetStyle(style);
  pen->SetMode(mode);
  pen->SetWidth(width);
}

}  // namespace

void TNeoStringGrid::TState::DrawColSizingLine(Integer X) {
  const Integer last = Grid->GetRowCount() - 1;
  // With no rows there is no last cell to ask for, and the line takes the control's height.
  const Integer bottom = last >= 0 ? Grid->CellRect(0, last).bottom : 0;
  // The line reaches whichever is lower, the control's edge or the last row's bottom: a height of
  // 300 and a bottom of 420 give 420.
  XorDottedLine(Grid->GetCanvas(), TPoint{X, 0}, TPoint{X, std::max(Grid->GetHeight(), bottom)});
}

void TNeoStringGrid::TState::DrawRowSizingLine(Integer Y) {
  const Integer last = Grid->GetColCount() - 1;
  const Integer right = last >= 0 ? Grid->CellRect(last, 0).right : 0;
  XorDottedLine(Grid->GetCanvas(), TPoint{0, Y}, TPoint{std::max(Grid->GetWidth(), right), Y});
}

// Pos is an x coordinate when Vertical and a y coordinate otherwise.
void TNeoStringGrid::DrawSizingLine(Integer Pos, bool Vertical) {
  if (Vertical)
    St().DrawColSizingLine(Pos);
  else
    St().DrawRowSizingLine(Pos);
}

// ---------------------------------------------------------------------------------------------
// Notifications: date pickers and balloons
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::WMNotify(TMessage& Message) {
  // NMHDR is the first member of the larger notification structures, so the pointer is cast again
  // once the code tells which one it is. A null pointer goes straight to the base class.
  const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
  if (header) {
    const UINT code = header->code;
    if (code == DTN_DATETIMECHANGE) {
      if (OnDateTimeChange) {
        const SYSTEMTIME& st = reinterpret_cast<const NMDATETIMECHANGE*>(header)->st;
        TDateTime value = 0;
        // A zero year, month or day is no date that could be converted; the handler then gets 0.
        if (st.wYear != 0 && st.wMonth != 0 && st.wDay != 0) value = SystemTimeToDateTime(st);
        OnDateTimeChange(this, GetCol(), GetRow(), value);
      }
    } else if (code == TTN_NEEDTEXTW) {
      // With balloons disabled the request is still swallowed, but Info gets no text from here.
      if (St().FBalloon->GetEnable()) St().BalloonNeedText(*reinterpret_cast<NMTTDISPINFOW*>(Message.LParam));
      return;
    } else if (code == TTN_SHOW || code == TTN_POP) {
      return;
    }
  }
  TBaseGrid::WndProc(Message);
}

namespace {

constexpr std::size_t BalloonTextLimit = 2048;
constexpr std::size_t BalloonTitleLimit = 100;

// Text cut to Limit characters: a longer one keeps Limit - 3 and ends in "...".
String CutWithEllipsis(String Text, std::size_t Limit) {
  // With a limit of 100, a text of 101 characters keeps 97 and gains three dots, while one of
  // exactly 100 stays whole. Limit must be at least 3, or the unsigned subtraction wraps.
  if (Text.size() > Limit) Text = Text.substr(0, Limit - 3) + u"...";
  return Text;
}

}  // namespace

// Reduces the cell to plain text a tooltip can show. The kind is detected first because markup has
// to go before the leading breaks and tabs are trimmed and the length is cut; cutting first could
// split a tag.
String TNeoStringGrid::TState::BalloonCellText(Integer ACol, Integer ARow) {
  String text = Grid->GetCellEx(ACol, ARow);
  switch (DetectCellTextKind(text, true)) {
    case ctkHtml: text = HtmlToPlainText(text); break;
    case ctkRichText: {
      // The grid's own rich edit serves as the converter, so the cell's content is loaded into it.
      TNeoRichEdit* rich = Grid->GetRichEdit();
      Grid->CellToRich(ACol, ARow, rich);
      text = rich->GetPlainTextContent();
      break;
    }
    case ctkPairEncoded: text = DecodePairEncodedText(text); break;
    default: break;
  }
  const std::size_t start = text.find_first_not_of(u"\r\n\t");
  // A cell holding nothing but breaks and tabs finds no start and becomes empty. Leading spaces
  // are kept.
  text.erase(0, start == String::npos ? text.size() : start);
  std::replace(text.begin(), text.end(), u'\t', u' ');
  return CutWithEllipsis(std::move(text), BalloonTextLimit);
}

// Finds the cell from the cursor's position at the moment of the request. Each early return leaves
// Info untouched.
void TNeoStringGrid::TState::BalloonNeedText(NMTTDISPINFOW& Info) {
  POINT p{0, 0};
  GetCursorPos(&p);
  ::ScreenToClient(Grid->GetHandle(), &p);
  Integer col = -1, row = -1;
  Grid->MouseToCell(p.x, p.y, col, row);
  if (col < 0 || row < 0 || col >= Grid->GetColCount() || row >= Grid->GetRowCount()) return;
  // A visible floating footer stands for the last row, which therefore gets no balloon here.
  if (Grid->GetFloatingFooter()->GetVisible() && row == Grid->GetRowCount() - 1) return;
  // A cell inside a merged block answers for the block's base cell. The position is remembered in
  // display columns, while BalloonAnswer gets the real column.
  const TPoint base = BaseCellOf(col, row);
  FLastBalloonPos = base;
  BalloonAnswer(Grid->RealColIndex(base.x), base.y, FHToolTip, FBalloonTipText, Info);
}

// Buffer must outlive this call, because Info.lpszText is left pointing into its storage; the
// cursor path passes a field of the state for that reason.
void TNeoStringGrid::TState::BalloonAnswer(Integer RealCol, Integer ARow, HWND HToolTip, String& Buffer, NMTTDISPINFOW& Info) {
  String text = BalloonCellText(RealCol, ARow);
  // A tooltip shows its icon only beside a title that is not empty, hence the single space.
  String title = u" ";
  TBalloonIcon icon = biInfo;
  // With ShowCell off, IsBalloon and the event start from empty strings and supply the whole
  // content.
  if (!FBalloon->GetShowCell()) {
    title.clear();
    text.clear();
  }
  Grid->IsBalloon(RealCol, ARow, title, text, icon);
  // The event comes after IsBalloon and so has the last word on title, text and icon.
  if (Grid->OnCellBalloon) Grid->OnCellBalloon(Grid, RealCol, ARow, title, text, icon);
  Buffer = std::move(text);
  Info.lpszText = Buffer.data();
  if (!HToolTip) return;
  title = CutWithEllipsis(std::move(title), BalloonTitleLimit);
  // Setting a maximum width lets the tooltip break its text into several lines.
  SendMessage(HToolTip, TTM_SETMAXTIPWIDTH, 0, 300);
  if (FBalloon->GetTextColor() != clNone)
    SendMessage(HToolTip, TTM_SETTIPTEXTCOLOR, ColorToRGB(FBalloon->GetTextColor()), 0);
  if (FBalloon->GetBackgroundColor() != clNone)
    SendMessage(HToolTip, TTM_SETTIPBKCOLOR, ColorToRGB(FBalloon->GetBackgroundColor()), 0);
  SendMessage(HToolTip, TTM_SETTITLEW, static_cast<WPARAM>(icon), reinterpret_cast<LPARAM>(title.c_str()));
}

// ---------------------------------------------------------------------------------------------
// The design-time quick configuration panel
// ---------------------------------------------------------------------------------------------
namespace {

constexpr Integer PanelWidth = 150;
constexpr const Char* AllowEditText = u"Allow edit";
constexpr const Char* ColumnNumbersText = u"Column numbers";
constexpr const Char* SetLookText = u"Set look: ";

// The look menu's captions in their order, each with its number k: the item sets look k - 1.
struct TLookItem {
  const Char* Caption;
  Integer Number;
};
// The menu order differs from the numeric order, so the number has to travel with the caption:
// "Office 2007" stands sixth but carries 9 and sets look value 8.
constexpr TLookItem LookItems[] = {{u"Standard", 1},    {u"Soft", 2},         {u"Classic", 3},
                                   {u"Neo", 4},         {u"ListView", 6},     {u"Office 2007", 9},
                                   {u"Windows XP", 5},  {u"Windows Vista", 7}, {u"Windows 7", 8}};

// The panel's font on Canvas: Tahoma 8, dark blue, underlined when Underline.
void PanelFont(TCanvas* Canvas, bool Underline) {
  TFont* font = Canvas->GetFont();
  font->SetName(u"Tahoma");
  font->SetSize(8);
  font->SetColor(0x800000);
  font->SetStyle(Underline ? TFontStyles{fsUnderline} : TFontStyles{});
}

}  // namespace

void TNeoStringGrid::PaintDesignHelper() {
  if (!St().FDesignTime || !St().FShowDesignHelper) return;
  TCanvas* canvas = GetCanvas();
  PanelFont(canvas, false);
  const Integer h = canvas->TextHeight(u"gh");
  const TRect client = GetClientRect();
  // The height formula is repeated as p in DesignHelperHitTest. A text height of 13 gives 4 * 13 +
  // 18 = 70.
  const TRect r{client.right - PanelWidth, client.bottom - (4 * h + 18), client.right, client.bottom};
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(clInfoBk);
  canvas->GetPen()->SetColor(0x808080);
  canvas->GetPen()->SetStyle(psSolid);
  canvas->Rectangle(r);
  // Choice is the hit-test answer that underlines the line. The hit test returns -1 or 1 to 4, so
  // the title's 0 matches none of its answers.
  auto line = [&](Integer Choice, Integer X, Integer Y, const String& Text) {
    PanelFont(canvas, St().FLastDesignChoice == Choice);
    // A clear brush keeps the text from filling a box behind itself; it is set for each line
    // because the check boxes are drawn in between.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->TextOut(X, Y, Text);
  };
  line(0, r.left + 4, r.top + 4, u"Quick config [v" + GetVersionString() + u"]");
  DrawResourceBitmap(canvas, clInfoBk, TRect{r.right - 16, r.top + 2, r.right, r.top + 18}, 1, u"NSGCLOSE");
  DrawCheckBox(TRect{r.left + 4, r.top + h + 4, r.left + 20, r.top + h + 20}, GetOptions().Contains(goEditing), true,
               false, csWinXP, false, cbUnchecked);
  line(1, r.left + 22, r.top + h + 6, AllowEditText);
  DrawCheckBox(TRect{r.left + 4, r.top + 2 * h + 6, r.left + 20, r.top + 2 * h + 22}, St().FShowColNrs, true, false, csWinXP,
               false, cbUnchecked);
  line(2, r.left + 22, r.top + 2 * h + 8, ColumnNumbersText);
  line(3, r.left + 4, r.top + 3 * h + 10, SetLookText + LookToCaption(St().FLook));
  canvas->GetBrush()->SetStyle(bsSolid);
}

Integer TNeoStringGrid::TState::DesignHelperHitTest(Integer X, Integer Y) {
  TCanvas* canvas = Grid->GetCanvas();
  PanelFont(canvas, false);
  const Integer h = canvas->TextHeight(u"gh");
  const Integer l = h + 2, p = 4 * h + 18;
  const TRect client = Grid->GetClientRect();
  const Integer r = client.right, b = client.bottom;
  Integer choice = -1;
  if (X > r - 16 && Y > b - p && Y < b - p + 16) choice = 4;
  auto band = [&](Integer Line) { return Y > b + Line * l - p + 4 && Y < b + (Line + 1) * l - p + 4; };
  // The range starts at the panel's left edge, so the check box reacts as well as its caption.
  if (X > r - PanelWidth && X < r - 132 + canvas->TextWidth(AllowEditText) && band(1)) choice = 1;
  if (X > r - PanelWidth && X < r - 132 + canvas->TextWidth(ColumnNumbersText) && band(2)) choice = 2;
  if (X > r - PanelWidth && X < r - PanelWidth + canvas->TextWidth(SetLookText) && band(3)) choice = 3;
  return choice;
}

void TNeoStringGrid::TState::CMDesignHitTest(TMessage& Message) {
  // The base class goes first so that it cannot overwrite the Result set at the end.
  Grid->TBaseGrid::WndProc(Message);
  if (!FDesignTime || !FShowDesignHelper) return;
  const Integer choice =
      DesignHelperHitTest(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
  // Repaints only when the pointer has moved to another choice, which moves the underline.
  if (choice != FLastDesignChoice) {
    const TRect client = Grid->GetClientRect();
    RECT area{client.right - PanelWidth, client.bottom - 70, client.right, client.bottom};
    InvalidateRect(Grid->GetHandle(), &area, FALSE);
  }
  FLastDesignChoice = choice;
  // A result of 1 makes the form designer pass the mouse to the control instead of selecting or
  // dragging it.
  if (choice >= 1 && choice <= 4) Message.Result = 1;
}

void TNeoStringGrid::DesignHelperClick(Integer X, Integer Y) {
  if (!St().FDesignTime || !St().FShowDesignHelper) return;
  const Integer choice = St().DesignHelperHitTest(X, Y);
  switch (choice) {
    case 1: {
      TGridOptions o = GetOptions();
      // Holds the new state, the opposite of the current one.
      const bool editing = !o.Contains(goEditing);
      if (editing)
        o.Include(goEditing);
      else
        o.Exclude(goEditing);
      SetOptions(o);
      DesignHelperEditingChanged(editing);
      break;
    }
    case 2:
      St().FShowColNrs = !St().FShowColNrs;
      Invalidate();
      break;
    case 3: {
      // The menu is built on first use and owned by the grid, its items by the menu. Each item
      // turns its tag back into a look by taking off 1.
      if (!St().FDesignLookMenu) {
        St().FDesignLookMenu = new TPopupMenu(this);
        for (const TLookItem& look : LookItems) {
          auto* item = new TMenuItem(St().FDesignLookMenu);
          item->SetCaption(look.Caption);
          item->SetTag(look.Number);
          item->OnClick = [this](TObject* Sender) {
            SetLook(static_cast<TGridLook>(static_cast<TMenuItem*>(Sender)->GetTag() - 1));
          };
          St().FDesignLookMenu->GetItems()->Add(item);
        }
      }
      TMenuItem* items = St().FDesignLookMenu->GetItems();
      // The ticks are set anew before each popup, since the look can change by other ways than
      // this menu.
      for (Integer i = 0; i < items->GetCount(); ++i)
        items->GetItems(i)->SetChecked(items->GetItems(i)->GetTag() - 1 == static_cast<Integer>(St().FLook));
      const TPoint at = ClientToScreen(TPoint{X, Y});
      St().FDesignLookMenu->Popup(at.x, at.y);
      break;
    }
    case 4:
      // Closing the panel returns before the form's width is nudged, as does a click outside the
      // choices.
      SetShowDesignHelper(false);
      return;
    default:
      return;
  }
  // The designer notices a change of the form it shows.
  if (TCustomForm* form = GetParentForm(this)) {
    // One pixel less and one more leaves the width as it was but still counts as a change.
    form->SetWidth(form->GetWidth() - 1);
    form->SetWidth(form->GetWidth() + 1);
  }
}

// ---------------------------------------------------------------------------------------------
// The fixed-cell editor
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::ShowFixedInplaceEdit(Integer ACol, Integer ARow) {
  if (!IsFixed(ACol, ARow)) throw Exception(u"Cannot start fixed inplace editor in non-fixed cell");
  // Only row 0 can open as a filter editor, and only while the filter edit is enabled.
  StartFixedCellEdit(ACol, ARow, GetFilterEdit()->GetEnabled() && ARow == 0);
}

void TNeoStringGrid::HideFixedInplaceEdit() {
  // Nothing is hidden directly: the focus is handed back to the grid. The test matters because
  // SetFocus raises an exception on a control that cannot take it.
  if (CanFocus()) SetFocus();
}
