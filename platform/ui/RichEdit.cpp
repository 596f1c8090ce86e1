// TCustomRichEdit: the rich edit drawn by the class library. The content is a TRichDocument that
// belongs to the control object (so a new window keeps it); the default handler is the control's
// own behaviour: keys, mouse, clipboard and the rich edit messages.
#include <algorithm>
#include <cstring>

#include "platform/ui/ComCtrls.h"
#include "platform/rtl/Math.h"
#include "platform/ui/RichLayout.h"
#include "platform/ui/RichText.h"
#include "platform/win/Surface.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinScroll.h"

namespace {

// The format name is registered on the first call and the id is kept. Windows gives the same id
// for the same name to other programs in the session, which is what lets RTF travel between them.
UINT RtfClipboardFormat() {
  static UINT id = RegisterClipboardFormat(u"Rich Text Format");
  return id;
}

// Decides where Ctrl+Left, Ctrl+Right and a double click stop. Everything from 0xC0 upwards counts
// as part of a word, so accented letters do not split one; spaces, tabs, paragraph breaks and
// ASCII punctuation other than the underscore do.
bool IsWordChar(Char C) {
  return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_' || C >= 0xC0;
}

// Turns the document's format into CFE bits for GetCharFormat. Script holds a single value, so the
// subscript and superscript bits cannot both come out of here.
DWORD EffectsOf(const TRichFormat& F) {
  DWORD e = 0;
  if (F.Bold) e |= CFE_BOLD;
  if (F.Italic) e |= CFE_ITALIC;
  if (F.Underline) e |= CFE_UNDERLINE;
  if (F.StrikeOut) e |= CFE_STRIKEOUT;
  if (F.AutoColor) e |= CFE_AUTOCOLOR;
  if (F.Script == rsSubscript) e |= CFE_SUBSCRIPT;
  if (F.Script == rsSuperscript) e |= CFE_SUPERSCRIPT;
  return e;
}

// Stops at the terminator or after 32 characters, so a face name that fills the whole array
// without a terminator is still read within its bounds.
String FaceOf(const CHARFORMAT2W& C) {
  String s;
  for (std::size_t i = 0; i < 32 && C.szFaceName[i]; ++i) s += C.szFaceName[i];
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lines: one string per paragraph.

class TRichEditStrings : public TStrings {
  ZELK_CLASS(TRichEditStrings, TStrings)
public:
  explicit TRichEditStrings(TCustomRichEdit* AOwner) : FEdit(AOwner) {}
  Integer GetCount() const override {
    const TRichDocument& d = *FEdit->FDoc;
    // An empty last paragraph ends the text, it is no line of its own.
    Integer n = d.ParagraphCount();
    // "a\rb\r" has the paragraphs "a", "b" and an empty one, which makes 2 lines. A document with
    // one empty paragraph has 0 lines.
    return n > 0 && d.Paragraph(n - 1).Text.empty() ? n - 1 : n;
  }
  // Goes through WM_SETTEXT, so it also drops the undo state, resets the modified flag and moves
  // caret and scroll offsets back to 0.
  void Clear() override { FEdit->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"")); }
  // Works on the document directly and not through UserEdit, as Insert and Put do too: these line
  // edits store no undo snapshot and leave FModified alone.
  void Delete(Integer Index) override {
    if (Index < 0 || Index >= GetCount()) return;
    TRichDocument& d = *FEdit->FDoc;
    Integer from = d.ParagraphStart(Index);
    Integer to = from + static_cast<Integer>(d.Paragraph(Index).Text.size()) + 1;
    d.Delete(from, std::min(to, d.Length()));
    FEdit->Changed();
  }
  void Insert(Integer Index, const String& S) override {
    TRichDocument& d = *FEdit->FDoc;
    Integer count = GetCount();
    // An index out of range is moved to the nearest end here, whereas Delete and Put ignore it.
    Index = std::clamp<Integer>(Index, 0, count);
    // GetCount left out an empty last paragraph. With "a\r" the count is 1 of 2 paragraphs, and
    // Insert(1, "b") gives "a\rb\r", so the text still ends in an empty paragraph.
    if (Index == count && count < d.ParagraphCount()) {
      // Into the empty last paragraph.
      Integer pos = d.Length();
      d.Insert(pos, S + u"\r", d.FormatIndexAt(pos));
    } else if (Index == count) {
      // The last paragraph has text and no break behind it, so the break has to come first: "a"
      // becomes "a\rb".
      Integer pos = d.Length();
      d.Insert(pos, (count > 0 ? u"\r" : u"") + S, d.FormatIndexAt(pos));
    } else {
      Integer pos = d.ParagraphStart(Index);
      d.Insert(pos, S + u"\r", d.FormatIndexAt(pos));
    }
    FEdit->Changed();
  }
  // In rich mode the rest of the stream, from its current position on, is taken as RTF bytes and
  // Encoding plays no part. Plain text mode leaves the work to the base class.
  void LoadFromStream(TStream* Stream, TEncoding* Encoding = nullptr) override {
    if (FEdit->FPlainText) {
      TStrings::LoadFromStream(Stream, Encoding);
      return;
    }
    std::string bytes(static_cast<std::size_t>(std::max<Int64>(0, Stream->GetSize() - Stream->GetPosition())), '\0');
    // Read may deliver fewer bytes than asked for; cutting the buffer to that number keeps the
    // zero padding away from the RTF parser.
    bytes.resize(static_cast<std::size_t>(Stream->Read(bytes.data(), static_cast<Integer>(bytes.size()))));
    FEdit->SetRtf(bytes);
  }
  void SaveToStream(TStream* Stream, TEncoding* Encoding = nullptr) override {
    if (FEdit->FPlainText) {
      TStrings::SaveToStream(Stream, Encoding);
      return;
    }
    std::string rtf = FEdit->GetRtf();
    Stream->WriteBuffer(rtf.data(), static_cast<Integer>(rtf.size()));
  }
  void SetText(StringView Value) override { FEdit->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(String(Value).c_str())); }

protected:
  // Checks against ParagraphCount, not GetCount, so the empty last paragraph may be asked for as
  // well. Other indexes out of range give an empty string.
  String Get(Integer Index) const override {
    return Index >= 0 && Index < FEdit->FDoc->ParagraphCount() ? FEdit->FDoc->Paragraph(Index).Text : String();
  }
  void Put(Integer Index, const String& S) override {
    if (Index < 0 || Index >= GetCount()) return;
    TRichDocument& d = *FEdit->FDoc;
    Integer from = d.ParagraphStart(Index);
    // Read before Delete, while the old characters are still there to take a format from. The new
    // text gets this one format, so mixed formatting within the old line is not kept.
    Integer fmt = d.FormatIndexAt(from + 1);
    d.Delete(from, from + static_cast<Integer>(d.Paragraph(Index).Text.size()));
    d.Insert(from, S, fmt);
    FEdit->Changed();
  }

private:
  // Not owned. The control owns this object through FLines.
  TCustomRichEdit* FEdit;
};

// ---------------------------------------------------------------------------------------------
// TTextAttributes, TParaAttributes

CHARFORMAT2W TTextAttributes::Get() {
  CHARFORMAT2W f;
  FRichEdit->GetCharFormat(FType == atSelected ? SCF_SELECTION : SCF_DEFAULT, f);
  return f;
}

// The setters below fill one group of fields and name it in dwMask; the mask is what keeps the
// other attributes of the text unchanged.
void TTextAttributes::Set(CHARFORMAT2W& Format) {
  FRichEdit->Perform(EM_SETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT, reinterpret_cast<LPARAM>(&Format));
}

String TTextAttributes::GetName() { return FaceOf(Get()); }

void TTextAttributes::SetName(const String& Value) {
  CHARFORMAT2W f;
  f.dwMask = CFM_FACE;
  // At most 31 characters, which leaves the last of the 32 array elements for the terminator.
  for (std::size_t i = 0; i < 31 && i < Value.size(); ++i) f.szFaceName[i] = Value[i];
  Set(f);
}

Integer TTextAttributes::GetSize() { return Get().yHeight / 20; }

void TTextAttributes::SetSize(Integer Value) {
  CHARFORMAT2W f;
  f.dwMask = CFM_SIZE;
  f.yHeight = Value * 20;
  Set(f);
}

// Pixels are derived from whole points, rounded by MulDiv: at 96 dpi size 10 gives 13 pixels, and
// SetHeight(13) computes 9.75 and comes back to 10.
Integer TTextAttributes::GetHeight() { return MulDiv(GetSize(), GdiGetScreenDpi(), 72); }
void TTextAttributes::SetHeight(Integer Value) { SetSize(MulDiv(Value, 72, GdiGetScreenDpi())); }

TFontStyles TTextAttributes::GetStyle() {
  CHARFORMAT2W f = Get();
  TFontStyles s;
  if (f.dwEffects & CFE_BOLD) s.Include(fsBold);
  if (f.dwEffects & CFE_ITALIC) s.Include(fsItalic);
  if (f.dwEffects & CFE_UNDERLINE) s.Include(fsUnderline);
  if (f.dwEffects & CFE_STRIKEOUT) s.Include(fsStrikeOut);
  return s;
}

void TTextAttributes::SetStyle(TFontStyles Value) {
  CHARFORMAT2W f;
  // The mask names all four styles, so a style missing from Value is switched off rather than left
  // as it was.
  f.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  if (Value.Contains(fsBold)) f.dwEffects |= CFE_BOLD;
  if (Value.Contains(fsItalic)) f.dwEffects |= CFE_ITALIC;
  if (Value.Contains(fsUnderline)) f.dwEffects |= CFE_UNDERLINE;
  if (Value.Contains(fsStrikeOut)) f.dwEffects |= CFE_STRIKEOUT;
  Set(f);
}

TColor TTextAttributes::GetColor() {
  CHARFORMAT2W f = Get();
  // Automatic colour is reported as clWindowText, and SetColor maps clWindowText back to the
  // automatic flag, so reading a colour and writing it again keeps the flag.
  return (f.dwEffects & CFE_AUTOCOLOR) ? clWindowText : static_cast<TColor>(f.crTextColor);
}

void TTextAttributes::SetColor(TColor Value) {
  CHARFORMAT2W f;
  f.dwMask = CFM_COLOR;
  // clWindowText is kept as "automatic", without a fixed colour. Another system colour is resolved
  // to its RGB value now and will not follow a later change of the colour scheme.
  if (Value == clWindowText) f.dwEffects = CFE_AUTOCOLOR;
  else f.crTextColor = ColorToRGB(Value);
  Set(f);
}

TFontCharset TTextAttributes::GetCharset() { return Get().bCharSet; }

void TTextAttributes::SetCharset(TFontCharset Value) {
  CHARFORMAT2W f;
  f.dwMask = CFM_CHARSET;
  f.bCharSet = Value;
  Set(f);
}

void TTextAttributes::Assign(TPersistent* Source) {
  if (auto* t = dynamic_cast<TTextAttributes*>(Source)) {
    CHARFORMAT2W f = t->Get();
    // The mask that Get returns names just the attributes shared by the whole source selection. It
    // is replaced so that all eight groups are copied; script and baseline offset are not among
    // them.
    f.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR | CFM_SIZE | CFM_FACE | CFM_CHARSET;
    Set(f);
    return;
  }
  // A font is copied through five setters, so five format messages are sent. With text selected,
  // each one ends in Changed and can raise its own change notification.
  if (auto* font = dynamic_cast<TFont*>(Source)) {
    SetName(font->GetName());
    SetSize(font->GetSize());
    SetStyle(font->GetStyle());
    SetColor(font->GetColor());
    SetCharset(font->GetCharset());
    return;
  }
  TPersistent::Assign(Source);
}

// Answers for the paragraph that holds the selection start; further selected paragraphs are not
// looked at.
TAlignment TParaAttributes::GetAlignment() {
  Integer para, offset;
  FRichEdit->FDoc->Locate(FRichEdit->GetSelStart(), para, offset);
  return FRichEdit->FDoc->Paragraph(para).Align;
}

void TParaAttributes::SetAlignment(TAlignment Value) {
  Integer s = FRichEdit->GetSelStart();
  FRichEdit->FDoc->SetAlignment(s, s + FRichEdit->GetSelLength(), Value);
  FRichEdit->Changed();
}

// ---------------------------------------------------------------------------------------------
// TCustomRichEdit

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TCustomEdit(AOwner),
      FDoc(std::make_unique<TRichDocument>()),
      FLines(std::make_unique<TRichEditStrings>(this)),
      FSelAttributes(std::make_unique<TTextAttributes>(this, atSelected)),
      FDefAttributes(std::make_unique<TTextAttributes>(this, atDefaultText)),
      FParagraph(std::make_unique<TParaAttributes>(this)) {
  // The layout is tied to this one document object and is not given another later. That is why new
  // content is assigned to *FDoc instead of replacing the FDoc pointer.
  FLayout = std::make_unique<TRichLayout>(*FDoc);
  FControlStyle.Exclude(csFixedHeight);
  FWidth = 185;
  FHeight = 89;
  FHideSelection = true;
  FAutoSelect = false;
  FDoc->Clear(DefaultFormat());
}

TCustomRichEdit::~TCustomRichEdit() = default;

TRichFormat TCustomRichEdit::DefaultFormat() const {
  TRichFormat f;
  // GetFont is not const, so constness is cast away to read the font.
  TFont* font = const_cast<TCustomRichEdit*>(this)->GetFont();
  f.Name = font->GetName();
  // Points to twips: a size of 8 is stored as 160.
  f.Height = font->GetSize() * 20;
  TFontStyles st = font->GetStyle();
  f.Bold = st.Contains(fsBold);
  f.Italic = st.Contains(fsItalic);
  f.Underline = st.Contains(fsUnderline);
  f.StrikeOut = st.Contains(fsStrikeOut);
  f.AutoColor = font->GetColor() == clWindowText;
  // The colour is set to 0 when automatic, so two automatic formats do not differ by a colour
  // value that is not used. FontChanged compares whole formats.
  f.Color = f.AutoColor ? 0 : ColorToRGB(font->GetColor());
  f.Charset = font->GetCharset();
  return f;
}

void TCustomRichEdit::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  // The bars exist as window styles, read once when the window is created. This is why
  // SetScrollBars recreates the window.
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
}

void TCustomRichEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  // The class library asks for every notification it turns into events.
  FEventMask = ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE;
  // No real size is -1 by -1, so the first resize request after the window is created gets through
  // the "same as last time" test.
  FLastRequest = TSize{-1, -1};
  UpdateScrollBars();
}

// Copies the strings; FLines stays the control's own object and Value remains the caller's.
void TCustomRichEdit::SetLines(TStrings* Value) { FLines->Assign(Value); }

// Paragraph breaks are written as CR LF but count as one position in the document, so the string
// can be longer than GetSelLength: "a\rb" selected has length 3 and gives 4 characters.
String TCustomRichEdit::GetSelText() { return FDoc->TextRange(GetSelStart(), GetSelStart() + GetSelLength(), u"\r\n"); }

String TCustomRichEdit::GetPlainTextContent() { return FDoc->Text(u"\r\n"); }

void TCustomRichEdit::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  Invalidate();
  ScrollToCaret();   // the horizontal bar comes or goes
  // A new layout: the width the content asks for changes with the wrapping.
  if (HandleAllocated() && (FEventMask & ENM_REQUESTRESIZE)) Perform(EM_REQUESTRESIZE, 0, 1);
}

void TCustomRichEdit::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  RecreateWnd();
}

std::string TCustomRichEdit::GetRtf() { return FDoc->ToRtf(); }

void TCustomRichEdit::SetRtf(const std::string& Rtf) {
  *FDoc = TRichDocument::FromRtf(Rtf, DefaultFormat());
  // Has to follow the assignment, because it copies the document as the state that Esc returns to.
  ContentSet();
  // Offsets and caret are reset before Changed, which sets the scroll bars from the offsets and
  // may run event handlers that read the selection.
  FTopY = FLeftX = 0;
  FTypingFormat = -1;
  FAnchor = FCaret = 0;
  Changed();
}

// ---- notifications

void TCustomRichEdit::Changed() {
  // The format chosen for the next typed text is dropped with each change. SetCharFormat saves and
  // restores it where it has to survive.
  FTypingFormat = -1;
  auto len = FDoc->Length();
  FAnchor = std::clamp(FAnchor, 0, len);
  FCaret = std::clamp(FCaret, 0, len);
  Invalidate();
  UpdateScrollBars();
  if (FEventMask & ENM_CHANGE) NotifyChange();
  // LParam 1 keeps this quiet when the wanted size is still the same, so typing within a line does
  // not raise a request for each character.
  if (FEventMask & ENM_REQUESTRESIZE) Perform(EM_REQUESTRESIZE, 0, 1);
}

// Anchor is the fixed end and Caret the moving one; either may be the larger. Both are brought
// into 0..Length(). Backspace and Delete pass Notify = false when they select one character just
// to remove it.
void TCustomRichEdit::SetRichSelection(Integer Anchor, Integer Caret, bool Notify) {
  auto len = FDoc->Length();
  Anchor = std::clamp(Anchor, 0, len);
  Caret = std::clamp(Caret, 0, len);
  bool changed = Anchor != FAnchor || Caret != FCaret;
  FAnchor = Anchor;
  FCaret = Caret;
  // Moving the caret gives up the pending typing format; setting the same selection again keeps
  // it.
  if (changed) FTypingFormat = -1;
  ScrollToCaret();
  Invalidate();
  if (!changed || !Notify || !(FEventMask & ENM_SELCHANGE)) return;
  SELCHANGE n;
  n.nmhdr.hwndFrom = FHandle;
  n.nmhdr.code = EN_SELCHANGE;
  n.chrg.cpMin = GetSelStart();
  n.chrg.cpMax = GetSelStart() + GetSelLength();
  n.seltyp = GetSelLength() ? 2 : 0;
  // The notification goes to the parent window, and comes back to this control as CN_NOTIFY, where
  // CNNotify raises the event. Without a parent window the event is raised directly.
  if (FHandle && FParent && FParent->HandleAllocated()) SendMessage(FParent->GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
  else SelectionChange();
}

void TCustomRichEdit::SelectionChange() {
  if (OnSelectionChange) OnSelectionChange(this);
}

void TCustomRichEdit::RequestSize(const TRect& Rect) {
  if (OnResizeRequest) OnResizeRequest(this, Rect);
}

// The notification structures begin with an NMHDR, so the code is read first and then decides
// whether the same pointer is taken as a REQRESIZE.
void TCustomRichEdit::CNNotify(TMessage& Message) {
  auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
  if (!hdr) return;
  if (hdr->code == EN_SELCHANGE) SelectionChange();
  else if (hdr->code == EN_REQUESTRESIZE) RequestSize(reinterpret_cast<REQRESIZE*>(Message.LParam)->rc);
}

void TCustomRichEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_NOTIFY: CNNotify(Message); return;
    case WM_SETFOCUS:
      // Editing begins: Esc comes back to this content.
      FEditStart = std::make_unique<TRichDocument>(*FDoc);
      FEditStartModified = FModified;
      break;
    case CM_FONTCHANGED:
      // Inherited handling comes before the document is adapted, and the return keeps it from
      // running a second time below.
      inherited::Dispatch(Message);
      FontChanged();
      return;
    default: break;
  }
  inherited::Dispatch(Message);
}

// For content set by the program, not typed by the user: there is nothing to undo, it counts as
// unmodified, and Esc returns to it. Call it after the document has its new content.
void TCustomRichEdit::ContentSet() {
  FUndo.reset();
  FModified = false;
  FEditStart = std::make_unique<TRichDocument>(*FDoc);
  FEditStartModified = false;
}

// Hands the old and the new default to the document, so text in the old default format follows the
// font and text formatted otherwise keeps its look. If both are equal nothing happens, and no
// change event is raised.
void TCustomRichEdit::FontChanged() {
  const TRichFormat old = FDoc->Default, now = DefaultFormat();
  if (old == now) return;
  FDoc->ReplaceFormat(old, now);
  Changed();
}

void TCustomRichEdit::AbandonEdits() {
  // Equal versions mean that nothing was edited since the snapshot, so Esc has no effect then.
  if (!FEditStart || FEditStart->Version() == FDoc->Version() || FReadOnly) return;
  // The abandoned content becomes the undo state, so Esc can itself be undone.
  FUndo = std::make_unique<TRichDocument>(*FDoc);
  FUndoAnchor = FAnchor;
  FUndoCaret = FCaret;
  *FDoc = *FEditStart;
  // Taken again from the restored document, so that the version test above compares against the
  // content as it is now.
  FEditStart = std::make_unique<TRichDocument>(*FDoc);
  FModified = FEditStartModified;
  Changed();
  ScrollToCaret();
}

// ---- layout

TRect TCustomRichEdit::FormatRect() {
  // A rectangle that was set is used as it is. Otherwise one pixel is left free on either side: a
  // client width of 185 gives 1..184, and a width of 1 gives an empty 1..1 instead of a negative
  // one.
  if (FEditRectSet) return FEditRect;
  TRect r = GetClientRect();
  r.left += 1;
  r.right = std::max(r.left, r.right - 1);
  return r;
}

// Passes the current resolution, width and wrapping to the layout. Run it before reading FLayout,
// since the control may have been resized or its wrapping changed since the last use.
void TCustomRichEdit::UpdateLayout() {
  TRect r = FormatRect();
  FLayout->SetParams(GdiGetScreenDpi(), r.right - r.left, FWordWrap);
}

TPoint TCustomRichEdit::PointFromPos(Integer Pos) {
  UpdateLayout();
  TRect r = FormatRect();
  TRect c = FLayout->CaretRect(Pos);
  // From content to client coordinates: add the origin of the format rectangle and subtract the
  // scroll offset. Content y 300 with FTopY 280 and r.top 0 is shown at 20. PosFromPoint does the
  // reverse.
  return TPoint{r.left + c.left - FLeftX, r.top + c.top - FTopY};
}

Integer TCustomRichEdit::PosFromPoint(TPoint P) {
  UpdateLayout();
  TRect r = FormatRect();
  return FLayout->CharFromPoint(P.x - r.left + FLeftX, P.y - r.top + FTopY);
}

void TCustomRichEdit::ScrollToCaret() {
  if (!FHandle) return;
  UpdateLayout();
  TRect r = FormatRect();
  TRect c = FLayout->CaretRect(FCaret);
  Integer h = r.bottom - r.top, w = r.right - r.left;
  // Scrolls no further than needed. With a height of 100, FTopY 0 and a caret from 120 to 136, the
  // new offset is 36, which puts the caret on the bottom edge.
  if (c.top < FTopY) FTopY = c.top;
  else if (c.bottom > FTopY + h) FTopY = std::max(0, c.bottom - h);
  if (!FWordWrap) {
    // Sideways it jumps a quarter of the width further than needed, so typing at the edge does not
    // scroll with each character. Width 200 and caret at 250 give an offset of 100, with the caret
    // shown at 150.
    if (c.left < FLeftX) FLeftX = std::max(0, c.left - w / 4);
    else if (c.left > FLeftX + w - 1) FLeftX = c.left - w + w / 4;
  } else {
    // Wrapped lines are laid out to the width of the control, so an offset left over from
    // unwrapped text is cleared.
    FLeftX = 0;
  }
  UpdateScrollBars();
}

void TCustomRichEdit::UpdateScrollBars() {
  if (!FHandle) return;
  UpdateLayout();
  TRect r = FormatRect();
  auto set = [&](int Bar, Integer Content, Integer Page, Integer Pos) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    // nMax is inclusive. Content 500 gives the range 0..499, and with a page of 100 Windows lets
    // the thumb go up to 400, the same limit that ScrollBy uses.
    si.nMax = std::max(0, Content - 1);
    si.nPage = static_cast<UINT>(std::max<Integer>(0, Page));
    si.nPos = Pos;
    SetScrollInfo(FHandle, Bar, &si, TRUE);
  };
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) set(SB_VERT, FLayout->Height(), r.bottom - r.top, FTopY);
  // Without word wrap, lines wider than the control scroll sideways.
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
    set(SB_HORZ, FWordWrap ? 0 : FLayout->ContentWidth() + 1, r.right - r.left, FLeftX);
}

void TCustomRichEdit::ScrollBy(int Bar, WORD Code, Integer ThumbPos) {
  UpdateLayout();
  TRect r = FormatRect();
  const bool vert = Bar == SB_VERT;
  const Integer page = std::max<Integer>(1, vert ? r.bottom - r.top : r.right - r.left), line = 16;
  // Has to match the sizes given to UpdateScrollBars, including the + 1 on the width, or the
  // offset would stop at another place than the thumb.
  const Integer content = vert ? FLayout->Height() : FLayout->ContentWidth() + 1;
  // A reference, so the assignment below writes straight into FTopY or FLeftX.
  Integer& offset = vert ? FTopY : FLeftX;
  Integer pos = offset;
  switch (Code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: pos = ThumbPos; break;
    default: break;
  }
  // Content smaller than the page makes the upper limit 0, so it cannot be scrolled away.
  offset = std::clamp<Integer>(pos, 0, std::max(0, content - page));
  UpdateScrollBars();
  Invalidate();
}

// ---- painting

void TCustomRichEdit::PaintWindow(HDC DC) {
  UpdateLayout();
  TRect client = GetClientRect();
  // The whole client area is filled before the clipping is set, so the margins around the format
  // rectangle get the background too.
  ControlPaint::FillColor(DC, client, FBackSystem ? GetColor() : FBackColor);
  TRect r = FormatRect();
  int saved = SaveDC(DC);
  // Keeps text that is scrolled partly out of view from being drawn into the margins. RestoreDC at
  // the end removes the clipping again.
  IntersectClipRect(DC, r.left, r.top, r.right, r.bottom);
  bool focused = Focused();
  TRichLayout::TDrawParams p;
  p.Origin = TPoint{r.left - FLeftX, r.top - FTopY};
  // Without focus, and with FHideSelection set, the range in p is not filled in and the selection
  // is not highlighted.
  if (focused || !FHideSelection) {
    p.SelFrom = GetSelStart();
    p.SelTo = GetSelStart() + GetSelLength();
  }
  TColor text = GetEnabled() ? GetFont()->GetColor() : clGrayText;
  p.TextColor = ColorToRGB(text);
  p.SelBack = ColorToRGB(focused ? clHighlight : clBtnFace);
  p.SelText = ColorToRGB(focused ? clHighlightText : clWindowText);
  FLayout->Draw(DC, p);
  // The caret is painted here as a filled rectangle, in content coordinates moved by the scroll
  // offset. It is left out while text is selected.
  if (focused && GetSelLength() == 0) {
    TRect c = FLayout->CaretRect(FCaret);
    OffsetRect(&c, r.left - FLeftX, r.top - FTopY);
    ControlPaint::FillColor(DC, c, clWindowText);
  }
  RestoreDC(DC, saved);
}

// ---- editing

bool TCustomRichEdit::UserEdit(const std::function<void()>& Edit) {
  if (FReadOnly) {
    MessageBeep(MB_OK);
    return false;
  }
  auto before = std::make_unique<TRichDocument>(*FDoc);
  Integer anchor = FAnchor, caret = FCaret;
  std::uint64_t version = FDoc->Version();
  Edit();
  // An edit without effect, such as Delete at the end of the text, leaves the version as it was.
  // The earlier undo state and the modified flag then stay, and no change is reported.
  if (FDoc->Version() == version) return false;
  FUndo = std::move(before);
  FUndoAnchor = anchor;
  FUndoCaret = caret;
  FModified = true;
  // Comes after the undo state and FModified are set, so a change handler already sees both.
  Changed();
  return true;
}

void TCustomRichEdit::ReplaceWith(const TRichDocument& Piece) {
  Integer s = GetSelStart(), e = s + GetSelLength();
  UserEdit([&] {
    // Room is what the limit leaves once the selection is gone: limit 10, length 8 and 3
    // characters selected give 10 - (8 - 3) = 5. A limit of 0 or less means no limit.
    Integer room = FMaxLength > 0 ? FMaxLength - (FDoc->Length() - (e - s)) : 0x7FFFFFFF;
    const TRichDocument* piece = &Piece;
    TRichDocument cut;
    if (Piece.Length() > room) {
      // A piece that is too long is shortened, not refused. Room is negative when the text is
      // already over the limit; it then counts as 0 and nothing is inserted.
      cut = Piece.Copy(0, std::max(0, room));
      piece = &cut;
    }
    if (e > s) FDoc->Delete(s, e);
    Integer end = piece->Length() > 0 ? FDoc->InsertDocument(s, *piece) : s;
    // Set inside the edit, so that Changed, called by UserEdit afterwards, works with the new
    // caret and not the old one.
    FAnchor = FCaret = end;
  });
  SetRichSelection(FCaret, FCaret);
}

// Replaces the selection with text in one format. An empty string simply deletes the selection,
// which is how Cut, Clear, Backspace and Delete use it.
void TCustomRichEdit::ReplaceWithText(const String& Text) {
  Integer s = GetSelStart();
  // A pending typing format wins. Otherwise, with text selected, the format is asked for behind
  // the first selected character (s + 1) instead of in front of it, so the new text looks like
  // what it replaces.
  Integer fmt = FTypingFormat >= 0 ? FTypingFormat : FDoc->FormatIndexAt(GetSelLength() ? s + 1 : s);
  TRichDocument piece;
  // The piece is a document with formats of its own, so the format is handed over by value. It is
  // the piece's first one, hence index 0 in Insert.
  piece.Clear(FDoc->Format(fmt));
  piece.Insert(0, Text, 0);
  ReplaceWith(piece);
}

void TCustomRichEdit::ToggleStyle(DWORD Mask) {
  CHARFORMAT2W f;
  GetCharFormat(SCF_SELECTION, f);
  // The style counts as on when the whole selection has it. A mixed selection lacks the mask bit,
  // so the first press switches the style on everywhere and the next one off.
  bool on = (f.dwMask & Mask) && (f.dwEffects & Mask);
  CHARFORMAT2W set;
  set.dwMask = Mask;
  set.dwEffects = on ? 0 : Mask;
  Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&set));
}

// Fills a complete format from C, but the mask decides which parts are applied. The scope bits are
// tested in the order all, selection, and then the default format if neither is set.
void TCustomRichEdit::SetCharFormat(WPARAM Scope, const CHARFORMAT2W& C) {
  TRichFormat f;
  f.Bold = C.dwEffects & CFE_BOLD;
  f.Italic = C.dwEffects & CFE_ITALIC;
  f.Underline = C.dwEffects & CFE_UNDERLINE;
  f.StrikeOut = C.dwEffects & CFE_STRIKEOUT;
  f.AutoColor = C.dwEffects & CFE_AUTOCOLOR;
  f.Color = f.AutoColor ? 0 : C.crTextColor;
  // No text gets smaller than 20 twips, one point, even if the caller sends 0 or a negative
  // height.
  f.Height = std::max<LONG>(20, C.yHeight);
  f.Offset = C.yOffset;
  f.Name = FaceOf(C);
  f.Charset = C.bCharSet;
  // Superscript wins if a caller sets both bits.
  f.Script = (C.dwEffects & CFE_SUPERSCRIPT) ? rsSuperscript : (C.dwEffects & CFE_SUBSCRIPT) ? rsSubscript : rsNone;
  DWORD mask = C.dwMask & rfAll;
  if (Scope & SCF_ALL) {
    FDoc->ApplyFormat(-1, -1, mask, f);
    // ApplyFormat works on documents, so the default format is put into an empty helper document,
    // changed there under the mask and read back. The same way is used for the typing format and
    // for SCF_DEFAULT below.
    TRichDocument def;
    def.Clear(FDoc->Default);
    def.ApplyFormat(-1, -1, mask, f);
    FDoc->Default = def.Format(def.FormatIndexAt(0));
    Changed();
    return;
  }
  if (Scope & SCF_SELECTION) {
    Integer s = GetSelStart(), e = s + GetSelLength();
    if (e == s) {
      // An empty selection: the format of what is typed next.
      TRichDocument probe;
      probe.Clear(FDoc->Format(FTypingFormat >= 0 ? FTypingFormat : FDoc->FormatIndexAt(s)));
      probe.ApplyFormat(-1, -1, mask, f);
      // A format index belongs to one document. Intern enters the format in FDoc's own table,
      // since the index from the helper document would mean something else there.
      FTypingFormat = FDoc->Intern(probe.Format(probe.FormatIndexAt(0)));
      if (FDoc->Length() == 0) {
        FDoc->ApplyFormat(-1, -1, mask, f);
        // Changed drops the typing format, so it is saved here and put back afterwards; otherwise
        // the style just chosen for an empty text would be lost.
        Integer keep = FTypingFormat;
        Changed();
        FTypingFormat = keep;
      }
      return;
    }
    FDoc->ApplyFormat(s, e, mask, f);
    FModified = true;
    Changed();
    return;
  }
  // SCF_DEFAULT: the default format; an empty document takes it at once.
  TRichDocument def;
  def.Clear(FDoc->Default);
  def.ApplyFormat(-1, -1, mask, f);
  FDoc->Default = def.Format(0);
  if (FDoc->Length() == 0) {
    FDoc->Clear(FDoc->Default);
    Changed();
  }
}

void TCustomRichEdit::GetCharFormat(WPARAM Scope, CHARFORMAT2W& C) {
  TRichFormat f;
  DWORD same = rfAll;
  if (Scope & SCF_SELECTION) {
    Integer s = GetSelStart();
    // A pending typing format is reported for an empty selection. This lets a second Ctrl+B,
    // before anything is typed, see that bold is on and switch it off.
    if (GetSelLength() == 0 && FTypingFormat >= 0) f = FDoc->Format(FTypingFormat);
    else f = FDoc->FormatOfRange(s, s + GetSelLength(), same);
  } else {
    f = FDoc->Default;
  }
  UINT size = C.cbSize;
  CHARFORMAT2W out;
  out.cbSize = size;
  out.dwMask = same & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SUBSCRIPT | CFM_CHARSET | CFM_OFFSET |
                       CFM_FACE | CFM_COLOR | CFM_SIZE);
  out.dwEffects = EffectsOf(f);
  out.yHeight = f.Height;
  out.yOffset = f.Offset;
  out.crTextColor = f.AutoColor ? 0 : f.Color;
  out.bCharSet = f.Charset;
  for (std::size_t i = 0; i < 31 && i < f.Name.size(); ++i) out.szFaceName[i] = f.Name[i];
  out.wWeight = f.Bold ? 700 : 400;
  // The answer is built in a full structure and copied up to the size the caller gave, but at
  // least CHARFORMATW_SIZE bytes. A caller with the shorter structure thus gets its fields and
  // nothing is written behind them.
  std::memcpy(&C, &out, std::min<std::size_t>(std::max<UINT>(size, CHARFORMATW_SIZE), sizeof(CHARFORMAT2W)));
}

// Lays out the text for a device, draws it if Render is set, and returns the position where the
// next page starts. Callers pass that result as the next cpMin. A result not beyond cpMin means
// that not even one line fitted, so a loop over pages must stop there.
LRESULT TCustomRichEdit::FormatRange(bool Render, const FORMATRANGE* Range) {
  if (!Range) return 0;
  // Measuring follows the target device while drawing goes to hdc, so a preview on the screen
  // breaks its lines as the printer would.
  HDC target = Range->hdcTarget ? Range->hdcTarget : Range->hdc;
  int dpiX = target ? GetDeviceCaps(target, LOGPIXELSX) : 0;
  int dpiY = target ? GetDeviceCaps(target, LOGPIXELSY) : 0;
  if (dpiX <= 0) dpiX = 96;
  if (dpiY <= 0) dpiY = dpiX;
  TRect rc = Range->rc;
  int left = MulDiv(rc.left, dpiX, 1440), top = MulDiv(rc.top, dpiY, 1440);
  // The rectangle is in twips, 1440 to an inch: a width of 9360 at 600 dpi is 3900 pixels.
  int width = MulDiv(rc.right - rc.left, dpiX, 1440), height = MulDiv(rc.bottom - rc.top, dpiY, 1440);
  // A separate layout, so resolution and width of the page do not disturb the one used on the
  // screen. It wraps whatever FWordWrap says.
  TRichLayout layout(*FDoc);
  layout.SetParams(dpiX, width, true);
  const auto& lines = layout.Lines();
  Integer cpMin = std::clamp<Integer>(Range->chrg.cpMin, 0, FDoc->Length());
  Integer cpMax = Range->chrg.cpMax < 0 ? FDoc->Length() : std::min<Integer>(Range->chrg.cpMax, FDoc->Length());
  Integer first = layout.LineFromChar(cpMin);
  // Lines that fit the height and start before cpMax.
  Integer last = first;
  int top0 = lines[static_cast<std::size_t>(first)].Top;
  while (last < static_cast<Integer>(lines.size()) && lines[static_cast<std::size_t>(last)].Start < std::max(cpMax, cpMin + 1) &&
         lines[static_cast<std::size_t>(last)].Top + lines[static_cast<std::size_t>(last)].Height - top0 <= height)
    ++last;
  if (Render && Range->hdc && last > first) {
    TRichLayout::TDrawParams p;
    p.Origin = TPoint{left, top};
    p.FirstLine = first;
    p.MaxHeight = lines[static_cast<std::size_t>(last - 1)].Top + lines[static_cast<std::size_t>(last - 1)].Height - top0;
    p.TextColor = ColorToRGB(GetFont()->GetColor());
    layout.Draw(Range->hdc, p);
  }
  if (last >= static_cast<Integer>(lines.size())) return cpMax;
  return std::min(cpMax, lines[static_cast<std::size_t>(last)].Start);
}

void TCustomRichEdit::CopySelection() {
  if (GetSelLength() == 0) return;
  Integer s = GetSelStart();
  TRichDocument piece = FDoc->Copy(s, s + GetSelLength());
  std::string rtf = piece.ToRtf();
  String text = piece.Text(u"\r\n");
  // RTF is stored as bytes and the text as UTF-16, both with a terminator, hence the different
  // sizes.
  HGLOBAL rtfMem = GlobalAlloc(GMEM_MOVEABLE, rtf.size() + 1);
  HGLOBAL textMem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(Char));
  if (!rtfMem || !textMem) {
    if (rtfMem) GlobalFree(rtfMem);
    if (textMem) GlobalFree(textMem);
    return;
  }
  std::memcpy(GlobalLock(rtfMem), rtf.c_str(), rtf.size() + 1);
  GlobalUnlock(rtfMem);
  std::memcpy(GlobalLock(textMem), text.c_str(), (text.size() + 1) * sizeof(Char));
  GlobalUnlock(textMem);
  bool rtfPlaced = false, textPlaced = false;
  if (OpenClipboard(FHandle)) {
    // Emptying makes this window the clipboard owner and has to precede SetClipboardData.
    EmptyClipboard();
    if (!FPlainText) rtfPlaced = SetClipboardData(RtfClipboardFormat(), rtfMem) != nullptr;
    textPlaced = SetClipboardData(CF_UNICODETEXT, textMem) != nullptr;
    CloseClipboard();
  }
  // The system owns a block once SetClipboardData has accepted it. Blocks it did not take, also
  // when the clipboard could not be opened, are still ours to free.
  if (!rtfPlaced) GlobalFree(rtfMem);
  if (!textPlaced) GlobalFree(textMem);
}

void TCustomRichEdit::PasteClipboard() {
  if (!OpenClipboard(FHandle)) return;
  std::string rtf;
  String text;
  if (HANDLE data = FPlainText ? nullptr : GetClipboardData(RtfClipboardFormat())) {
    // The data comes from another program and may lack a terminator, so the search for it ends at
    // the size of the block. The Unicode text below is limited in the same way.
    if (auto* p = static_cast<const char*>(GlobalLock(data))) rtf.assign(p, strnlen(p, GlobalSize(data)));
    GlobalUnlock(data);
  }
  if (rtf.empty()) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (auto* p = static_cast<const Char*>(GlobalLock(data))) {
        std::size_t max = GlobalSize(data) / sizeof(Char);
        text.assign(p, std::find(p, p + max, Char(0)));
      }
      GlobalUnlock(data);
    }
  }
  // The data has been copied by now. The clipboard is closed before the edit, whose change
  // handlers may want to open it themselves.
  CloseClipboard();
  if (!rtf.empty()) ReplaceWith(TRichDocument::FromRtf(rtf, FDoc->Default));
  else if (!text.empty()) ReplaceWithText(text);
}

void TCustomRichEdit::RichKeyDown(UINT Key) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  Integer len = FDoc->Length();
  // With Shift the anchor stays and the selection grows or shrinks; without it anchor and caret
  // both go to the new position.
  auto move = [&](Integer Pos) { SetRichSelection(shift ? FAnchor : Pos, Pos); };
  // Works on laid-out lines, not paragraphs. Up from the first line goes to the start of the text,
  // and Down from the last line to its end.
  auto lineMove = [&](Integer Delta) {
    UpdateLayout();
    const auto& lines = FLayout->Lines();
    Integer line = FLayout->LineFromChar(FCaret) + Delta;
    if (line < 0) return move(0);
    if (line >= static_cast<Integer>(lines.size())) return move(len);
    // The horizontal place is taken from the caret on each press, so after passing a short line
    // the caret stays at that line's column.
    TRect c = FLayout->CaretRect(FCaret);
    move(FLayout->CharFromPoint(c.left, lines[static_cast<std::size_t>(line)].Top));
  };
  switch (Key) {
    case VK_LEFT:
      // Without Shift, Left first closes a selection at its start, without going one character
      // further. Right does the same at the end.
      if (!shift && GetSelLength() > 0) return move(GetSelStart());
      if (ctrl) {
        Integer p = FCaret;
        // No break string is passed here, so indexes in t match document positions. The loops skip
        // the gap and then the word: from the end of "foo bar" to 4, and from 4 to 0.
        String t = FDoc->TextRange(0, p);
        while (p > 0 && !IsWordChar(t[static_cast<std::size_t>(p - 1)])) --p;
        while (p > 0 && IsWordChar(t[static_cast<std::size_t>(p - 1)])) --p;
        return move(p);
      }
      return move(std::max(0, FCaret - 1));
    case VK_RIGHT:
      if (!shift && GetSelLength() > 0) return move(GetSelStart() + GetSelLength());
      if (ctrl) {
        Integer p = FCaret;
        // Here the rest of the word goes first and then the gap, so the caret lands on the start
        // of the next word: from 0 in "foo bar" to 4.
        String t = FDoc->TextRange(p, len);
        std::size_t i = 0;
        while (i < t.size() && IsWordChar(t[i])) ++i;
        while (i < t.size() && !IsWordChar(t[i])) ++i;
        return move(p + static_cast<Integer>(i));
      }
      return move(std::min(len, FCaret + 1));
    case VK_UP: return lineMove(-1);
    case VK_DOWN: return lineMove(1);
    case VK_HOME:
      if (ctrl) return move(0);
      UpdateLayout();
      // Start of the line as it is wrapped on the screen, which need not be the start of the
      // paragraph.
      return move(FLayout->Lines()[static_cast<std::size_t>(FLayout->LineFromChar(FCaret))].Start);
    case VK_END:
      if (ctrl) return move(len);
      UpdateLayout();
      return move(FLayout->Lines()[static_cast<std::size_t>(FLayout->LineFromChar(FCaret))].End);
    case VK_DELETE:
      if (shift) {
        Perform(WM_CUT, 0, 0);
        return;
      }
      // With nothing selected the next character is selected, without an event, and then replaced
      // by nothing. At the end of the text there is no such character and the document stays
      // unchanged.
      if (GetSelLength() == 0 && FCaret < len) SetRichSelection(FCaret + 1, FCaret, false);
      ReplaceWithText(String());
      return;
    case VK_INSERT:
      if (shift) Perform(WM_PASTE, 0, 0);
      else if (ctrl) Perform(WM_COPY, 0, 0);
      return;
    case VK_ESCAPE: AbandonEdits(); return;
    // A plain letter also arrives here and does nothing; its text comes with WM_CHAR.
    case 'B': if (ctrl) ToggleStyle(CFM_BOLD); return;
    case 'I': if (ctrl) ToggleStyle(CFM_ITALIC); return;
    case 'U': if (ctrl) ToggleStyle(CFM_UNDERLINE); return;
    default: return;
  }
}

void TCustomRichEdit::RichChar(Char Key) {
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (Key) {
    case 0x01: SetRichSelection(0, FDoc->Length()); return;   // Ctrl+A
    case 0x02: case 0x15: return;                            // Ctrl+B, Ctrl+U: styles (WM_KEYDOWN)
    case 0x03: Perform(WM_COPY, 0, 0); return;
    case 0x16: Perform(WM_PASTE, 0, 0); return;
    case 0x18: Perform(WM_CUT, 0, 0); return;
    case 0x1A: Perform(EM_UNDO, 0, 0); return;
    case 0x08:
      // The counterpart of Delete for the character in front of the caret. At position 0 nothing
      // is selected and nothing changes.
      if (GetSelLength() == 0 && FCaret > 0) SetRichSelection(FCaret - 1, FCaret, false);
      ReplaceWithText(String());
      return;
    case 0x09:
      if (ctrl) return;   // Ctrl+I: italic
      ReplaceWithText(u"\t");
      return;
    case 0x0D: ReplaceWithText(u"\r"); return;
    default: break;
  }
  // Control characters left over, such as the one from Esc, which was already handled as a key,
  // must not end up in the text.
  if (Key < 0x20) return;
  ReplaceWithText(String(1, Key));
}

void TCustomRichEdit::RichMouse(TMessage& Message) {
  TPoint p = MessagePos(Message);
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      // Focus is taken before the position is worked out. Getting it also stores the snapshot for
      // Esc.
      if (FHandle && GetFocus() != FHandle) SetFocus();
      {
        Integer pos = PosFromPoint(p);
        SetRichSelection((Message.WParam & MK_SHIFT) ? FAnchor : pos, pos);
      }
      FSelecting = true;
      // With the mouse captured, moves and the release still arrive when the pointer leaves the
      // control during a selection.
      SetCapture(FHandle);
      break;
    case WM_LBUTTONDBLCLK: {
      Integer pos = PosFromPoint(p);
      Integer para, offset;
      FDoc->Locate(pos, para, offset);
      const String& t = FDoc->Paragraph(para).Text;
      // Widens from the clicked place in both directions, within the paragraph: offset 6 in "say
      // hello" gives 4 to 9. Between two characters that belong to no word, the range stays empty.
      Integer s = offset, e = offset;
      while (s > 0 && IsWordChar(t[static_cast<std::size_t>(s - 1)])) --s;
      while (e < static_cast<Integer>(t.size()) && IsWordChar(t[static_cast<std::size_t>(e)])) ++e;
      // Start of the paragraph in document positions; s and e are counted from there.
      Integer base = pos - offset;
      SetRichSelection(base + s, base + e);
      break;
    }
    case WM_MOUSEMOVE:
      // The anchor stays where the button went down.
      if (FSelecting) SetRichSelection(FAnchor, PosFromPoint(p));
      break;
    case WM_LBUTTONUP:
      if (FSelecting) {
        FSelecting = false;
        if (GetCapture() == FHandle) ReleaseCapture();
      }
      break;
  }
}

void TCustomRichEdit::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETTEXTLENGTH:
      // Counts a paragraph break as two characters, in line with WM_GETTEXT but not with selection
      // positions, where it is one.
      Message.Result = static_cast<LRESULT>(FDoc->Text(u"\r\n").size());
      return;
    case WM_GETTEXT: {
      String text = FDoc->Text(u"\r\n");
      auto* buf = reinterpret_cast<Char*>(Message.LParam);
      auto room = static_cast<std::size_t>(Message.WParam);
      if (!buf || room == 0) {
        Message.Result = 0;
        return;
      }
      // The buffer size includes the terminator: with room for 5, "Hello" is copied as "Hell" and
      // the result is 4.
      std::size_t n = std::min(room - 1, text.size());
      std::memcpy(buf, text.data(), n * sizeof(Char));
      buf[n] = 0;
      Message.Result = static_cast<LRESULT>(n);
      return;
    }
    case WM_SETTEXT: {
      auto* s = reinterpret_cast<const Char*>(Message.LParam);
      String text = s ? String(s) : String();
      std::string bytes = UTF8Encode(text);
      // Text that looks like RTF is loaded as such, unless the control is in plain text mode. Both
      // ways end with an empty undo state and the caret at 0.
      if (!FPlainText && IsRtf(bytes)) {
        SetRtf(bytes);
      } else {
        FDoc->Clear(FDoc->Default);
        FDoc->Insert(0, text, 0);
        ContentSet();
        FAnchor = FCaret = 0;
        FTopY = FLeftX = 0;
        Changed();
      }
      Message.Result = TRUE;
      return;
    }
    case WM_GETDLGCODE:
      // Asks a dialog to leave arrows, Tab, Enter and the other keys to this control instead of
      // using them for navigation.
      Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTALLKEYS;
      return;
    case WM_KEYDOWN: RichKeyDown(static_cast<UINT>(Message.WParam)); return;
    case WM_CHAR: RichChar(static_cast<Char>(Message.WParam)); return;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE: case WM_LBUTTONUP:
      RichMouse(Message);
      return;
    case WM_SIZE:
      TWinControl::DefaultHandler(Message);
      // LParam 0 sends the request even when the wanted size is the same as before, since the
      // control itself now has another size.
      if (FEventMask & ENM_REQUESTRESIZE) Perform(EM_REQUESTRESIZE, 0, 0);
      ScrollToCaret();
      return;
    case WM_VSCROLL:
    case WM_HSCROLL:
      ScrollBy(Message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(Message.WParam), HIWORD(Message.WParam));
      return;
    case WM_CUT:
      if (GetSelLength() == 0) return;
      CopySelection();
      ReplaceWithText(String());
      return;
    case WM_COPY: CopySelection(); return;
    case WM_PASTE: PasteClipboard(); return;
    case WM_CLEAR: ReplaceWithText(String()); return;
    case WM_UNDO: case EM_UNDO:
      if (!FUndo || FReadOnly) return;
      {
        // Current and undo state change places, together with their carets, so a second undo
        // brings back what the first one took away.
        auto current = std::make_unique<TRichDocument>(*FDoc);
        Integer anchor = FAnchor, caret = FCaret;
        *FDoc = *FUndo;
        FUndo = std::move(current);
        FAnchor = FUndoAnchor;
        FCaret = FUndoCaret;
        FUndoAnchor = anchor;
        FUndoCaret = caret;
        // Called after the swap, because it checks the caret against the length of the document
        // now in place.
        Changed();
        Message.Result = TRUE;
      }
      return;
    case EM_CANUNDO: Message.Result = FUndo ? 1 : 0; return;
    case EM_EMPTYUNDOBUFFER: FUndo.reset(); return;
    case EM_GETSEL: {
      auto s = static_cast<DWORD>(GetSelStart()), e = static_cast<DWORD>(GetSelStart() + GetSelLength());
      if (Message.WParam) *reinterpret_cast<DWORD*>(Message.WParam) = s;
      if (Message.LParam) *reinterpret_cast<DWORD*>(Message.LParam) = e;
      // The result has 16 bits for each end, so larger positions are capped at 65535. Callers with
      // longer texts have to use the pointers.
      Message.Result = static_cast<LRESULT>(MAKELPARAM(static_cast<WORD>(std::min<DWORD>(s, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(e, 0xFFFF))));
      return;
    }
    case EM_SETSEL: {
      auto start = static_cast<Integer>(static_cast<LPARAM>(Message.WParam));
      auto end = static_cast<Integer>(Message.LParam);
      // A negative start gives up the selection and leaves the caret in place. A negative end
      // stands for the end of the text, so 0 and -1 select everything.
      if (start < 0) return SetRichSelection(FCaret, FCaret);
      if (end < 0) end = FDoc->Length();
      SetRichSelection(start, end);
      return;
    }
    case EM_EXGETSEL:
      if (auto* r = reinterpret_cast<CHARRANGE*>(Message.LParam)) {
        r->cpMin = GetSelStart();
        r->cpMax = GetSelStart() + GetSelLength();
      }
      return;
    case EM_EXSETSEL:
      if (auto* r = reinterpret_cast<const CHARRANGE*>(Message.LParam)) {
        if (r->cpMin < 0) SetRichSelection(FCaret, FCaret);
        else SetRichSelection(r->cpMin, r->cpMax < 0 ? FDoc->Length() : r->cpMax);
      }
      Message.Result = GetSelStart() + GetSelLength();
      return;
    case EM_GETSELTEXT:
      if (auto* buf = reinterpret_cast<Char*>(Message.LParam)) {
        // The message carries no buffer size: the caller must provide room for the selected text
        // and its terminator, for example by asking for the selection first.
        String t = FDoc->TextRange(GetSelStart(), GetSelStart() + GetSelLength());
        std::memcpy(buf, t.c_str(), (t.size() + 1) * sizeof(Char));
        Message.Result = static_cast<LRESULT>(t.size());
      }
      return;
    case EM_REPLACESEL: {
      auto* s = reinterpret_cast<const Char*>(Message.LParam);
      bool readOnly = FReadOnly;
      // The program may replace text in a read-only control too, so the flag is lifted for this
      // call, which would otherwise beep and do nothing, and put back afterwards.
      FReadOnly = false;
      ReplaceWithText(s ? String(s) : String());
      FReadOnly = readOnly;
      // WParam 0 says that the change is not to be undoable, so the snapshot just taken is
      // dropped.
      if (!Message.WParam) FUndo.reset();
      return;
    }
    case EM_LIMITTEXT: case EM_EXLIMITTEXT:
      // The two messages carry the limit in different parameters. The limit is applied to later
      // insertions in ReplaceWith; text already there is not shortened.
      FMaxLength = static_cast<Integer>(Message.Msg == EM_LIMITTEXT ? Message.WParam : static_cast<WPARAM>(Message.LParam));
      return;
    case EM_GETLIMITTEXT: Message.Result = FMaxLength > 0 ? FMaxLength : 0x7FFFFFFE; return;
    case EM_SETCHARFORMAT:
      // A structure that is too short is ignored and the result stays untouched. A short but valid
      // one is copied for its own size, and the remaining fields of f keep their initial values.
      if (auto* c = reinterpret_cast<const CHARFORMAT2W*>(Message.LParam); c && c->cbSize >= CHARFORMATW_SIZE) {
        CHARFORMAT2W f;
        std::memcpy(&f, c, std::min<std::size_t>(c->cbSize, sizeof(f)));
        SetCharFormat(Message.WParam, f);
        Message.Result = 1;
      }
      return;
    case EM_GETCHARFORMAT:
      if (auto* c = reinterpret_cast<CHARFORMAT2W*>(Message.LParam); c && c->cbSize >= CHARFORMATW_SIZE) {
        GetCharFormat(Message.WParam, *c);
        Message.Result = static_cast<LRESULT>(c->dwMask);
      }
      return;
    case EM_FORMATRANGE:
      Message.Result = FormatRange(Message.WParam != 0, reinterpret_cast<const FORMATRANGE*>(Message.LParam));
      return;
    case EM_SETEVENTMASK:
      // The old mask is the result, so a caller can switch notifications off for a while and put
      // the mask back.
      Message.Result = static_cast<LRESULT>(FEventMask);
      FEventMask = static_cast<DWORD>(Message.LParam);
      return;
    case EM_GETEVENTMASK: Message.Result = static_cast<LRESULT>(FEventMask); return;
    case EM_REQUESTRESIZE: {
      // LParam 1: only when the size changed since the last request.
      UpdateLayout();
      TRect client = GetClientRect(), r = FormatRect();
      Integer extraW = (client.right - client.left) - (r.right - r.left);
      Integer extraH = (client.bottom - client.top) - (r.bottom - r.top);
      // The content size plus what the client area has around the format rectangle: client width
      // 185 and format width 183 add 2, so content 300 wide asks for 302. With wrapping the width
      // stays as it is and just the height follows the text.
      TSize need{FWordWrap ? client.right - client.left : FLayout->ContentWidth() + extraW, FLayout->Height() + extraH};
      if (Message.LParam == 1 && need.cx == FLastRequest.cx && need.cy == FLastRequest.cy) return;
      // Stored before the notification goes out, so a handler that resizes the control does not
      // set off the same request again through Changed.
      FLastRequest = need;
      REQRESIZE n;
      n.nmhdr.hwndFrom = FHandle;
      n.nmhdr.code = EN_REQUESTRESIZE;
      n.rc = RECT{client.left, client.top, client.left + need.cx, client.top + need.cy};
      if (FHandle && FParent && FParent->HandleAllocated()) SendMessage(FParent->GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
      else RequestSize(n.rc);
      return;
    }
    case EM_SETBKGNDCOLOR: {
      // The result is the previous colour, so it is read before the two fields change.
      Message.Result = static_cast<LRESULT>(ColorToRGB(FBackSystem ? GetColor() : FBackColor));
      FBackSystem = Message.WParam != 0;
      FBackColor = static_cast<TColor>(Message.LParam);
      Invalidate();
      return;
    }
    case EM_POSFROMCHAR: {
      auto* pt = reinterpret_cast<POINT*>(Message.WParam);
      auto index = static_cast<Integer>(Message.LParam);
      // An index equal to the length is valid: it is the place behind the last character.
      if (pt && index >= 0 && index <= FDoc->Length()) {
        TPoint p = PointFromPos(index);
        pt->x = p.x;
        pt->y = p.y;
      }
      return;
    }
    case EM_CHARFROMPOS:
      if (auto* pt = reinterpret_cast<const POINT*>(Message.LParam)) Message.Result = PosFromPoint(TPoint{pt->x, pt->y});
      return;
    case EM_LINEFROMCHAR: case EM_EXLINEFROMCHAR: {
      auto index = static_cast<Integer>(Message.Msg == EM_LINEFROMCHAR ? static_cast<LPARAM>(Message.WParam) : Message.LParam);
      UpdateLayout();
      // A negative index asks for the line of the caret. Line numbers are those of the layout, so
      // they change with the width when wrapping is on.
      Message.Result = FLayout->LineFromChar(index < 0 ? FCaret : index);
      return;
    }
    case EM_GETLINECOUNT: UpdateLayout(); Message.Result = static_cast<LRESULT>(FLayout->Lines().size()); return;
    case EM_LINEINDEX: {
      UpdateLayout();
      auto line = static_cast<Integer>(static_cast<LPARAM>(Message.WParam));
      if (line < 0) line = FLayout->LineFromChar(FCaret);
      const auto& lines = FLayout->Lines();
      // Gives -1 for a line behind the last one, while a negative line was already replaced by the
      // caret's line.
      Message.Result = line < static_cast<Integer>(lines.size()) ? lines[static_cast<std::size_t>(line)].Start : -1;
      return;
    }
    case EM_HIDESELECTION:
      FHideSelection = Message.WParam != 0;
      Invalidate();
      return;
    default: break;
  }
  // What remains is the edit's: focus, read-only, modified flag, cursor.
  TCustomEdit::DefaultHandler(Message);
}
