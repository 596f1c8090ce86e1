// The grid's option groups of looks, the look names, and the grid's getters and queries of them.
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/base/NeoSetter.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

#include <algorithm>
#include <iterator>

// Property setters and the bitmap setters end here, so a group without a grid can still be filled:
// the value is stored and the repaint is skipped.
void TGridLookGroup::Changed() {
  if (FGrid) FGrid->Invalidate();
}

// ---------------------------------------------------------------------------------------------
// TControlLook
// ---------------------------------------------------------------------------------------------
namespace {

using TGradientColor = TControlLook::TGradientColor;

// The mirror colours of the hover and pressed states.
bool IsStateMirror(TGradientColor Index) {
  // Init uses this narrower test to pick the colours it sends through SetGradientColor. The normal
  // mirror pair is left out, so Init only stores those two.
  return Index == TControlLook::gcHoverMirrorFrom || Index == TControlLook::gcHoverMirrorTo ||
         Index == TControlLook::gcDownMirrorFrom || Index == TControlLook::gcDownMirrorTo;
}

// Writes a gradient colour to its counterpart in the grid's set.
void WriteToGrid(TNeoStringGrid& Grid, TGradientColor Index, TColor Value) {
  // One case per TGradientColor value and no default, so a colour added to the enum needs its own
  // case here or it would be stored in the look and never reach the grid.
  switch (Index) {
    case TControlLook::gcFrom: Grid.SetNeoGradientFrom(Value); break;
    case TControlLook::gcTo: Grid.SetNeoGradientTo(Value); break;
    case TControlLook::gcMirrorFrom: Grid.SetNeoGradientMirrorFrom(Value); break;
    case TControlLook::gcMirrorTo: Grid.SetNeoGradientMirrorTo(Value); break;
    case TControlLook::gcHoverFrom: Grid.SetNeoGradientHoverFrom(Value); break;
    case TControlLook::gcHoverTo: Grid.SetNeoGradientHoverTo(Value); break;
    case TControlLook::gcHoverMirrorFrom: Grid.SetNeoGradientHoverMirrorFrom(Value); break;
    case TControlLook::gcHoverMirrorTo: Grid.SetNeoGradientHoverMirrorTo(Value); break;
    case TControlLook::gcHoverBorder: Grid.SetNeoGradientHoverBorder(Value); break;
    case TControlLook::gcDownFrom: Grid.SetNeoGradientDownFrom(Value); break;
    case TControlLook::gcDownTo: Grid.SetNeoGradientDownTo(Value); break;
    case TControlLook::gcDownMirrorFrom: Grid.SetNeoGradientDownMirrorFrom(Value); break;
    case TControlLook::gcDownMirrorTo: Grid.SetNeoGradientDownMirrorTo(Value); break;
    case TControlLook::gcDownBorder: Grid.SetNeoGradientDownBorder(Value); break;
  }
}

// The mirror colours write through to the grid always, the others unless clNone.
bool IsMirror(TGradientColor Index) {
  return Index == TControlLook::gcMirrorFrom || Index == TControlLook::gcMirrorTo || IsStateMirror(Index);
}

// The colours Init gives, in the order of TControlLook::TGradientColor.
constexpr TColor InitialGradient[TControlLook::GradientColorCount] = {
    clNone, clNone, clNone, clNone, 0xFFFFFF, 0x808080, clNone, clNone, 0xC0C0C0, 0xC0C0C0, 0x808080, clNone, clNone,
    0x808080};

}  // namespace

// The base constructor sets FGrid first, because Init already calls setters of the grid through
// it. With a non-null AGrid, the grid must therefore be able to take its hover and down mirror
// colours while this constructor runs.
TControlLook::TControlLook(TNeoStringGrid* AGrid)
    : TGridLookGroup(AGrid),
      FCheckedGlyph(std::make_unique<TBitmap>()),
      FUnCheckedGlyph(std::make_unique<TBitmap>()),
      FRadioOnGlyph(std::make_unique<TBitmap>()),
      FRadioOffGlyph(std::make_unique<TBitmap>()) {
  // Gives FGradient its first values, as the array has no initializer of its own. It runs before
  // the drop-down header and footer exist, so Init must not touch them.
  Init();
  FDropDownHeader = std::make_unique<THeaderAppearance>(AGrid);
  FDropDownFooter = std::make_unique<TFooterAppearance>(AGrid);
}

TControlLook::~TControlLook() = default;

// Colours go straight into the fields, without Changed, so a later call needs its own repaint if
// the new colours are to show at once.
void TControlLook::Init() {
  FColor = 0;
  FCommentColor = 0x0000FF;
  FProgressBorderColor = 0x808080;
  for (Integer i = 0; i < GradientColorCount; ++i) {
    auto index = static_cast<TGradientColor>(i);
    // For example, i = 6 (gcHoverMirrorFrom) sends clNone to the grid, while i = 4 (gcHoverFrom)
    // only stores 0xFFFFFF here and the grid keeps the hover colour it had.
    if (IsStateMirror(index)) SetGradientColor(index, InitialGradient[i]);
    else FGradient[i] = InitialGradient[i];
  }
}

void TControlLook::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TControlLook*>(Source);
  // A null source or one of another class fails the cast and is left to the base class.
  if (!source) return TGridLookGroup::Assign(Source);
  FButtonPrefix = source->FButtonPrefix;
  // Takes the effective size, not the stored one: a source in csNeo with a stored 20 hands over
  // 16, and this look then keeps 16 even after changing to another style.
  FCheckSize = source->GetCheckSize();
  FRadioSize = source->FRadioSize;
  FControlStyle = source->FControlStyle;
  // Contents are copied between bitmaps, so each look goes on owning its own four glyphs.
  FCheckedGlyph->Assign(source->FCheckedGlyph.get());
  FUnCheckedGlyph->Assign(source->FUnCheckedGlyph.get());
  FRadioOnGlyph->Assign(source->FRadioOnGlyph.get());
  FRadioOffGlyph->Assign(source->FRadioOffGlyph.get());
  FProgressMarginX = source->FProgressMarginX;
  FProgressMarginY = source->FProgressMarginY;
  FProgressHeight = source->FProgressHeight;
  FProgressBorderColor = source->FProgressBorderColor;
  FProgressXP = source->FProgressXP;
  FCommentColor = source->FCommentColor;
  FColor = source->FColor;
  FCheckAlwaysActive = source->FCheckAlwaysActive;
  FRadioAlwaysActive = source->FRadioAlwaysActive;
  // Bypasses SetGradientColor, so the grid's own gradient colours stay as they were and can differ
  // from the ones this look now reports.
  std::copy(std::begin(source->FGradient), std::end(source->FGradient), std::begin(FGradient));
  FDropDownAlwaysVisible = source->FDropDownAlwaysVisible;
  FSpinButtonsAlwaysVisible = source->FSpinButtonsAlwaysVisible;
  FDropDownCount = source->FDropDownCount;
  FDropDownFooter->Assign(source->FDropDownFooter.get());
  FDropDownHeader->Assign(source->FDropDownHeader.get());
  FHintMaxWidth = source->FHintMaxWidth;
  FDropDownButtonWidth = source->FDropDownButtonWidth;
  FRadioRange = source->FRadioRange;
}

void TControlLook::SetGlyph(TBitmap& Glyph, TBitmap* Value) {
  Glyph.Assign(Value);
  Changed();
}

// Stored under csNeo too, where GetCheckSize goes on answering 16; the new size shows once the
// style changes.
void TControlLook::SetCheckSize(Integer Value) {
  FCheckSize = Value;
  Changed();
}

void TControlLook::SetProgressHeight(Integer Value) {
  // Leaves before storing or repainting; 0 is accepted.
  if (Value < 0) return;
  FProgressHeight = Value;
  Changed();
}

// Stores first, then forwards by rule. Setting gcHoverFrom to clNone makes the look report clNone
// while the grid keeps its previous colour; setting gcMirrorFrom to clNone does reach the grid,
// which is how a mirror is switched off. There is no Changed here, so any repaint comes from the
// grid's setter.
void TControlLook::SetGradientColor(TGradientColor Index, TColor Value) {
  FGradient[Index] = Value;
  if (FGrid && (IsMirror(Index) || Value != clNone)) WriteToGrid(*FGrid, Index, Value);
}

// ---------------------------------------------------------------------------------------------
// Look names
// ---------------------------------------------------------------------------------------------
namespace {

struct TLookText {
  const Char* Name;
  const Char* Caption;
};
// By TGridLook value; glCustom last.
constexpr TLookText LookTexts[] = {
    {u"glStandard", u"Standard"},  {u"glSoft", u"Soft"},           {u"glClassic", u"Classic"},
    {u"glNeo", u"Neo"},            {u"glXP", u"Windows XP"},       {u"glListView", u"ListView"},
    {u"glVista", u"Windows Vista"}, {u"glWin7", u"Windows 7"},      {u"glOffice2007", u"Office2007"},
    {u"", u""},
};
// The table is indexed by the enum value, so its ten rows require glCustom to be 9. This catches a
// missing or extra row but not two rows in the wrong order.
static_assert(std::size(LookTexts) == glCustom + 1);

// A value outside the table gets the empty texts of glCustom: 12 fails the bound and becomes 9,
// and a negative value turns into a huge unsigned index and ends there too. glXP, at index 4,
// gives "glXP" and "Windows XP".
const TLookText& TextsOf(TGridLook Value) {
  auto index = static_cast<std::size_t>(Value);
  return LookTexts[index < std::size(LookTexts) ? index : std::size_t{glCustom}];
}

}  // namespace

String LookToString(TGridLook Value) { return TextsOf(Value).Name; }
String LookToCaption(TGridLook Value) { return TextsOf(Value).Caption; }

// ---------------------------------------------------------------------------------------------
// TBackGround
// ---------------------------------------------------------------------------------------------
TBackGround::TBackGround(TNeoStringGrid* AGrid) : TGridLookGroup(AGrid), FBitmap(std::make_unique<TBitmap>()) {}

TBackGround::~TBackGround() = default;

// FGrid is not copied, so the group stays with its own grid. The fields are written directly,
// which leaves the repaint to the caller.
void TBackGround::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TBackGround*>(Source);
  if (!source) return TGridLookGroup::Assign(Source);
  FTop = source->FTop;
  FLeft = source->FLeft;
  FDisplay = source->FDisplay;
  FBitmap->Assign(source->FBitmap.get());
  FCells = source->FCells;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
}

// Copies into the bitmap this group owns, so pointers obtained from GetBitmap stay valid.
void TBackGround::SetBitmap(TBitmap* Value) {
  FBitmap->Assign(Value);
  Changed();
}

// ---------------------------------------------------------------------------------------------
// The grid's groups of looks and its queries of the control look
// ---------------------------------------------------------------------------------------------

// The radio group's item gap: the look's radio size for the classic and flat styles, else 16.
Integer TNeoStringGrid::TState::RadioGap() {
  TControlLook* look = Grid->GetControlLook();
  TGridControlStyle style = look->GetControlStyle();
  // With RadioSize 10, csFlat gives a gap of 10, while the default csTheme gives 16 whatever the
  // radio size is.
  return style == csClassic || style == csFlat ? look->GetRadioSize() : 16;
}

// ---------------------------------------------------------------------------------------------
// URL display
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetURLColor(TColor Value) {
  // An unchanged colour ends here without a repaint.
  if (!AssignChanged(St().FURLColor, Value)) return;
  // The colour matters on screen only while URLs are shown, so otherwise the repaint is spared.
  if (St().FURLShow) Invalidate();
}

void TNeoStringGrid::SetURLFull(bool Value) {
  // Unlike the colour, this is not compared with the old value: setting the same value again still
  // repaints while URLs are shown.
  St().FURLFull = Value;
  if (St().FURLShow) Invalidate();
}
