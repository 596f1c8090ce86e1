/*
 * Creates the popup's window and its header and footer, paints its background and decides when it
 * closes. Dispatch is the entry: it sends activation to WMActivate and hit tests to WMNCHitTest,
 * applies the minimum size to size messages and raises OnSize and OnSizing. Colours, border width
 * and appearances are read from the edit in FNeoDropDown at the moment of use, so the edit has to
 * be set before the window is created and before InitializeAndUpdate. WMActivate raises
 * FIsDeactivating and stamps FDeActivate, and a new activation or DoHide lowers the flag again.
 */
#include "lib/dropdown/NeoDropDownForm.h"

#include "lib/dropdown/NeoDropDown.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "lib/dropdown/NeoHeader.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace {

// The top-level window above a window: GetParent followed to the root.
HWND RootByParents(HWND Wnd) {
  // For a popup window GetParent returns the owner, so this walk crosses from an owned window to
  // its owner as well as from child to parent.
  HWND root = Wnd;
  while (HWND parent = GetParent(root)) root = parent;
  return root;
}

// Whether Ancestor lies on the GetParent chain above Wnd (Wnd itself not counted).
bool HasAncestor(HWND Wnd, HWND Ancestor) {
  // A menu or dialog owned by the popup is found through its owner. A null Wnd, which Windows may
  // pass with a deactivation, gives false.
  for (HWND w = Wnd ? GetParent(Wnd) : nullptr; w; w = GetParent(w))
    if (w == Ancestor) return true;
  return false;
}

}  // namespace

TDropDownForm::TDropDownForm(TComponent* AOwner) : TForm(AOwner) {
  FShadow = true;
  FIsDeactivating = false;
  FCancelOnDeActivate = true;
}

void TDropDownForm::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // With FMinWidth 120 a requested width of 80 becomes 120, while 200 stays 200.
  inherited::SetBounds(ALeft, ATop, std::max(AWidth, FMinWidth), std::max(AHeight, FMinHeight));
}

void TDropDownForm::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.ExStyle |= WS_EX_TOPMOST;
  if (FNeoDropDown) {
    // For a top-level window WndParent names the owner: Windows keeps the popup above the edit's
    // form and destroys it together with that form.
    if (TCustomForm* form = GetParentForm(FNeoDropDown)) Params.WndParent = form->GetHandle();
  }
}

void TDropDownForm::AdjustClientRect(TRect& Rect) {
  inherited::AdjustClientRect(Rect);
  if (!FNeoDropDown) return;
  const Integer b = FNeoDropDown->GetDropDownBorderWidth();
  // Aligned children stay off the border that DrawBackground paints: width 2 turns 0, 0, 200, 100
  // into 2, 2, 198, 98.
  Rect = TRect{Rect.left + b, Rect.top + b, Rect.right - b, Rect.bottom - b};
}

void TDropDownForm::PaintWindow(HDC DC) {
  inherited::PaintWindow(DC);
  TCanvas canvas;
  canvas.SetHandle(DC);
  DrawBackground(&canvas);
  // The DC belongs to the caller, so it is detached before the local canvas is destroyed.
  canvas.SetHandle(nullptr);
}

void TDropDownForm::DrawBackground(TCanvas* Canvas) {
  if (!FNeoDropDown) return;
  const Integer bw = FNeoDropDown->GetDropDownBorderWidth();
  const TRect client = GetClientRect();
  const TRect r{client.left + bw, client.top + bw, client.right - bw, client.bottom - bw};
  const TColor from = FNeoDropDown->GetDropDownColor(), to = FNeoDropDown->GetDropDownColorTo();
  // Two colours give a gradient and the first alone a plain fill. With clNone as the first, the
  // interior keeps what the inherited painting drew.
  if (from != clNone && to != clNone) {
    PaintDropDownGradient(Canvas, from, to, FNeoDropDown->GetDropDownGradient() == gdHorizontal, r, 80);
  } else if (from != clNone) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(from);
    Canvas->FillRect(r);
  }
  if (bw > 0) {
    Canvas->GetPen()->SetWidth(bw);
    Canvas->GetPen()->SetColor(FNeoDropDown->GetDropDownBorderColor());
    // A clear brush keeps Rectangle from filling over the background just painted.
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->Rectangle(client.left + bw / 2, client.top + bw / 2, client.right, client.bottom);
  }
}

void TDropDownForm::DoHide() {
  // A hide ends any deactivation, also one that left the popup open for a window of its own.
  FIsDeactivating = false;
  inherited::DoHide();
}

void TDropDownForm::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // A header freed elsewhere must not leave a dangling pointer; with null here InitializeHeader
  // creates a new one when it is next asked for.
  if (AComponent == FHeader) FHeader = nullptr;
  if (AComponent == FFooter) FFooter = nullptr;
}

void TDropDownForm::InitializeAndUpdate() {
  // The two helpers use FNeoDropDown unchecked and rely on this test.
  if (!FNeoDropDown) return;
  InitializeHeader();
  InitializeFooter();
}

void TDropDownForm::InitializeHeader() {
  THeaderAppearance* look = FNeoDropDown->GetDropDownHeader();
  // An existing header is refreshed and at most hidden, not freed, so a later call can show it
  // again.
  if (FHeader) {
    FHeader->SetNeoDropDown(FNeoDropDown);
    FHeader->SetHeight(look->GetHeight());
    FHeader->InitButtons();
    FHeader->SetVisible(look->GetVisible());
  } else if (look->GetVisible()) {
    FHeader = new TNeoHeader(this);
    FHeader->SetParent(this);
    FHeader->SetHeight(look->GetHeight());
    FHeader->SetNeoDropDown(FNeoDropDown);
    FHeader->InitButtons();
    FHeader->SetAlign(alTop);
  }
  if (!FHeader) return;
  // Handlers are copied on each run; one assigned to the edit later takes effect with the next
  // InitializeAndUpdate.
  FHeader->OnDrawBackGround = FNeoDropDown->OnDrawHeader;
  FHeader->OnGetText = FNeoDropDown->OnGetHeaderText;
}

void TDropDownForm::InitializeFooter() {
  TFooterAppearance* look = FNeoDropDown->GetDropDownFooter();
  if (FFooter) {
    FFooter->SetNeoDropDown(FNeoDropDown);
    FFooter->SetHeight(look->GetHeight());
    FFooter->InitButtons();
    FFooter->SetVisible(look->GetVisible());
  } else if (look->GetVisible()) {
    FFooter = new TNeoFooter(this);
    FFooter->SetParent(this);
    FFooter->SetHeight(look->GetHeight());
    FFooter->SetNeoDropDown(FNeoDropDown);
    FFooter->InitButtons();
    FFooter->SetAlign(alBottom);
  }
  if (!FFooter) return;
  FFooter->OnDrawBackGround = FNeoDropDown->OnDrawFooter;
  FFooter->OnGetText = FNeoDropDown->OnGetFooterText;
}

void TDropDownForm::WMActivate(TMessage& Message) {
  inherited::Dispatch(Message);
  if (FBlockActivate) return;
  if (LOWORD(Message.WParam) != WA_INACTIVE) {
    FIsDeactivating = false;
    // The popup took the activation from the edit's form. This message makes that form's root
    // window draw its title bar as active all the same.
    if (FNeoDropDown && FNeoDropDown->HandleAllocated())
      SendMessage(RootByParents(FNeoDropDown->GetHandle()), WM_NCACTIVATE, TRUE, 0);
    return;
  }
  if (!GetVisible()) return;
  // Raised before the close, so code that runs inside DoHideDropDown can see that a deactivation
  // caused it.
  FIsDeactivating = true;
  FDeActivate = GetTickCount();
  // A window of the popup's own (a menu of its content) leaves it open.
  if (HasAncestor(reinterpret_cast<HWND>(Message.LParam), GetHandle())) return;
  if (FNeoDropDown)
    FNeoDropDown->DoHideDropDown(FCancelOnDeActivate);
  else
    Hide();
  FIsDeactivating = false;
}

void TDropDownForm::WMNCHitTest(TMessage& Message) {
  // The signed macros matter: screen coordinates are negative on a monitor left of or above the
  // primary one.
  const TPoint p = ScreenToClient(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
  Message.Result = FSizeable && p.x > GetWidth() - 10 && p.y > GetHeight() - 10 ? HTBOTTOMRIGHT : HTNOWHERE;
}

bool TDropDownForm::FocusInsideContent() const {
  auto* content = FNeoDropDown ? dynamic_cast<TWinControl*>(FNeoDropDown->GetControl()) : nullptr;
  TWinControl* active = GetActiveControl();
  return content && active && active != content && content->ContainsControl(active);
}

void TDropDownForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ACTIVATE: WMActivate(Message); return;
    case WM_NCHITTEST: WMNCHitTest(Message); return;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTALLKEYS; return;
    case CM_DIALOGKEY:
      inherited::Dispatch(Message);
      // Enter and Esc that no control inside the content control took (a check box on a panel) go
      // to the edit as the popup's own keys do: Enter closes it, Esc closes it cancelled. The
      // content control's own keys reach the edit through its key events.
      if (Message.Result == 0 && FocusInsideContent() && (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE)) {
        Word key = static_cast<Word>(Message.WParam);
        FNeoDropDown->DropDownFormKeyDown(key, KeyboardStateToShiftState());
        Message.Result = 1;
      }
      return;
    case WM_SIZE:
      inherited::Dispatch(Message);
      // Gradient and border depend on the whole client size, so repainting just the newly exposed
      // strip would leave old edges behind.
      Invalidate();
      if (OnSize) OnSize(this);
      return;
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
      // This also catches size changes made directly on the window, which bypass SetBounds. With
      // SWP_NOSIZE the two sizes carry no meaning.
      if (!(pos->flags & SWP_NOSIZE)) {
        pos->cx = std::max(pos->cx, FMinWidth);
        pos->cy = std::max(pos->cy, FMinHeight);
      }
      inherited::Dispatch(Message);
      return;
    }
    case WM_GETMINMAXINFO: {
      inherited::Dispatch(Message);
      auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
      info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, FMinWidth);
      info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, FMinHeight);
      return;
    }
    case WM_SIZING:
      DefaultHandler(Message);
      // Runs during the user's drag, before the new size is applied; OnSize follows with WM_SIZE.
      if (OnSizing) OnSizing(this);
      return;
    default: inherited::Dispatch(Message);
  }
}
