// The search footer panel and its Enter-aware edit.
#include "lib/grid/data/NeoSearchPanel.h"

#include "lib/dropdown/NeoDropDownUtils.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/Math.h"

// ---------------------------------------------------------------------------------------------
// TRetEdit
// ---------------------------------------------------------------------------------------------
void TRetEdit::CreateParams(TCreateParams& Params) {
  // The base fills Params first; the style bit is added to what it set.
  TEdit::CreateParams(Params);
  // Multi-line, so that a dialog's default button never takes the Enter away from the edit.
  Params.Style |= ES_MULTILINE;
}

// Three messages are handled here and everything else goes to TEdit. A case that returns has fully
// answered its message, while a case that breaks falls through to the base call at the end.
void TRetEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // The base answers first, because the flag is added to its Result. With DLGC_WANTALLKEYS a
      // dialog passes Enter on to the edit as WM_KEYDOWN.
      TEdit::WndProc(Message);
      Message.Result |= DLGC_WANTALLKEYS;
      return;
    case WM_KEYDOWN:
      if (Message.WParam != VK_RETURN) break;
      // GetKeyState is negative while the key is held down. Ctrl+Enter without an OnCtrlReturn
      // handler does nothing; it does not fall back to OnReturn.
      if (GetKeyState(VK_CONTROL) < 0) {
        if (OnCtrlReturn) OnCtrlReturn(this);
      } else if (OnReturn) {
        OnReturn(this);
      }
      Message.Result = 0;
      return;
    case WM_CHAR:
      // Enter arrives as character 13 and Ctrl+Enter as 10. Both stop here, since a multi-line
      // edit would insert a line break for them.
      if (Message.WParam != 13 && Message.WParam != 10) break;
      // TEdit does not see this character, so OnKeyPress is fired by hand. The key is a local
      // copy: a handler that changes it changes nothing else.
      if (OnKeyPress) {
        Char key = static_cast<Char>(Message.WParam);
        OnKeyPress(this, key);
      }
      Message.Result = 0;
      return;
    default: break;
  }
  TEdit::WndProc(Message);
}

// ---------------------------------------------------------------------------------------------
// TSearchPanel
// ---------------------------------------------------------------------------------------------
TSearchPanel::TSearchPanel(TComponent* AOwner, TNeoStringGrid* AGrid) : TPanel(AOwner), FGrid(AGrid) {
  SetDoubleBuffered(true);
  SetHeight(0);
}

void TSearchPanel::SetColorTo(TColor Value) {
  FColorTo = Value;
  Invalidate();
}

Integer TSearchPanel::Scaled(Integer Value) const {
  // For example, 110 at a DPI scale of 1.5 gives 165. Without a grid the value stays as it is.
  return static_cast<Integer>(Round(Value * (FGrid ? FGrid->GetDPIScale() : 1.0)));
}

void TSearchPanel::CreateWnd() {
  TPanel::CreateWnd();
  // A window can be created again during the panel's life; the test keeps the children from being
  // built twice. Init reads the captions and hints once, so they must be set before the window
  // first exists.
  if (!IsInitialised()) Init();
}

// Event points at one of the panel's own event fields and is read at each click, so a handler
// assigned after Init still runs. The handler receives the panel as sender, not the button.
TNeoGridButton* TSearchPanel::NewButton(Integer Left, Integer Top, Integer Width, Integer Height, const Char* Glyph,
                                        const Char* DisabledGlyph, TNotifyEvent* Event) {
  auto* button = new TNeoGridButton(this);
  button->SetParent(this);
  button->SetBounds(Left, Top, Width, Height);
  if (Glyph) button->GetGlyph()->LoadFromResourceName(nullptr, Glyph);
  if (DisabledGlyph) button->GetGlyphDisabled()->LoadFromResourceName(nullptr, DisabledGlyph);
  button->OnClick = [this, Event](TObject*) {
    if (*Event) (*Event)(this);
  };
  return button;
}

void TSearchPanel::Init() {
  FEdit = new TRetEdit(this);
  FEdit->SetParent(this);
  FEdit->SetBounds(Scaled(25), Scaled(6), Scaled(110), FEdit->GetHeight());
  FEdit->SetParentFont(true);
  FEdit->OnChange = [this](TObject*) { EditChanged(); };
  // Enter fires the same event as the forward button but does not look at the button's state, so
  // it also works while the edit is empty and the button disabled.
  FEdit->OnReturn = [this](TObject*) {
    if (OnForwardClick) OnForwardClick(this);
  };
  FEdit->OnCtrlReturn = [this](TObject*) {
    if (OnBackwardClick) OnBackwardClick(this);
  };

  FForwardButton = NewButton(Scaled(140), Scaled(5), Scaled(90), Scaled(23), u"NSGARDOWN", u"NSGARDOWND", &OnForwardClick);
  FForwardButton->SetCaption(FFindNextCaption);
  FForwardButton->SetHint(FHintFindNext);
  FForwardButton->SetShowHint(!FHintFindNext.empty());
  // The edit starts without a search text; EditChanged enables this button and the other two
  // search buttons once there is one.
  FForwardButton->SetEnabled(false);

  FBackwardButton = NewButton(Scaled(235), Scaled(5), Scaled(90), Scaled(23), u"NSGARUP", u"NSGARUPD", &OnBackwardClick);
  FBackwardButton->SetCaption(FFindPrevCaption);
  FBackwardButton->SetHint(FHintFindPrev);
  FBackwardButton->SetShowHint(!FHintFindPrev.empty());
  FBackwardButton->SetEnabled(false);

  // The close button's top stays 7 at every scale.
  FExitButton = NewButton(Scaled(5), 7, Scaled(14), Scaled(14), u"NSGCLOSE", nullptr, &OnExitClick);
  FExitButton->GetGlyphHot()->LoadFromResourceName(nullptr, u"NSGCLOSEH");
  FExitButton->GetGlyphDown()->LoadFromResourceName(nullptr, u"NSGCLOSED");
  FExitButton->SetHint(FHintClose);
  FExitButton->SetShowHint(!FHintClose.empty());

  FHiliteButton = NewButton(Scaled(330), Scaled(5), Scaled(90), Scaled(23), u"NSGHI", u"NSGHID", &OnHighlightClick);
  FHiliteButton->SetCaption(FHighLightCaption);
  FHiliteButton->SetHint(FHintHighlight);
  FHiliteButton->SetShowHint(!FHintHighlight.empty());
  FHiliteButton->SetStyle(tasCheck);
  // With all-up allowed, a second click releases the button again.
  FHiliteButton->SetAllowAllUp(true);
  FHiliteButton->SetEnabled(false);

  FMatchCase = new TNeoCheckBox(this);
  FMatchCase->SetParent(this);
  FMatchCase->SetCaption(FMatchCaseCaption);
  // TextWidth measures with the canvas font, so the canvas needs the panel's font before the box
  // is sized to its caption.
  GetCanvas()->GetFont()->Assign(GetFont());
  FMatchCase->SetBounds(FHiliteButton->GetVisible() ? Scaled(425) : Scaled(330), Scaled(6),
                        GetCanvas()->TextWidth(FMatchCaseCaption) + Scaled(18), Scaled(18));
  FMatchCase->OnClick = [this](TObject*) {
    if (OnMatchCaseClick) OnMatchCaseClick(this);
  };

  FResultLabel = new TLabel(this);
  FResultLabel->SetParent(this);
  FResultLabel->SetCaption(String());
  FResultLabel->SetAutoSize(true);
  FResultLabel->SetLayout(tlCenter);
  FResultLabel->SetBounds(FMatchCase->GetLeft() + FMatchCase->GetWidth() + Scaled(8), 10, FResultLabel->GetWidth(),
                          FMatchCase->GetHeight());

  // Right-to-left mirrors these controls within the panel's width: in a panel 500 wide, an edit at
  // 25 with width 110 moves to 500 - 110 - 25 = 365.
  if (FGrid && FGrid->GetBiDiMode() != bdLeftToRight) {
    for (TControl* c : std::initializer_list<TControl*>{FEdit, FForwardButton, FBackwardButton, FExitButton, FHiliteButton})
      c->SetLeft(GetWidth() - c->GetWidth() - c->GetLeft());
  }
  if (!FGrid) return;
  // The grid gets the panel only after all children exist, and the event comes last, so its
  // handler finds the footer complete.
  FGrid->ApplySearchFooterToPanel(this);
  if (FGrid->OnCreatedSearchFooter) FGrid->OnCreatedSearchFooter(FGrid);
}

void TSearchPanel::EditChanged() {
  // The buttons are switched before OnEditChange fires, so a handler sees their new state and can
  // still override it.
  const bool hasText = !FEdit->GetText().empty();
  for (TNeoGridButton* b : {FForwardButton, FBackwardButton, FHiliteButton}) b->SetEnabled(hasText);
  if (OnEditChange) OnEditChange(this);
}

void TSearchPanel::Paint() {
  TPanel::Paint();
  TCanvas* c = GetCanvas();
  const TRect r = GetClientRect();
  // clNone as the second colour means a plain fill with the panel's colour.
  if (FColorTo != clNone) {
    PaintDropDownGradient(c, GetColor(), FColorTo, false, r, 32);
  } else {
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(r);
  }
  // The top edge is drawn after the background, which would otherwise cover it.
  c->GetPen()->SetColor(FGrid ? FGrid->GetGridLineColor() : clGray);
  c->GetPen()->SetWidth(1);
  c->MoveTo(r.left, r.top);
  c->LineTo(r.right, r.top);
}
