// TNeoStringGrid: comments, text markers and balloons on cells. A comment or a marker rides on
// the cell's graphic of any kind (or on a new empty one); a balloon rides on an icon, check box or
// radio button, else takes a ctBalloon graphic of its own.
#include "lib/grid/cells/NeoCellGraphic.h"

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/StringLists.h"

namespace {

// AddBalloon, RemoveBalloon and IsBalloon all decide by this one test. A host keeps the balloon's
// lines in its bitmap slot, so a kind that needs CellBitmap for its own picture, such as
// ctPicture, must not be added here: AddBalloon would overwrite that picture.
bool IsBalloonHost(TCellType Kind) {
  return Kind == ctIcon || Kind == ctCheckBox || Kind == ctDataCheckBox || Kind == ctRadioButton;
}

}  // namespace

// The look's comment colour is read at the time of the call and stored on the graphic along with
// the text.
void TNeoStringGrid::AddComment(Integer ACol, Integer ARow, const String& Comment) {
  AddColorComment(ACol, ARow, Comment, GetControlLook()->GetCommentColor());
}

// An existing graphic keeps its kind and gains the comment. If none exists and none can be
// created, the call ends with nothing changed.
void TNeoStringGrid::AddColorComment(Integer ACol, Integer ARow, const String& Comment, TColor Color) {
  TCellGraphic* g = St().OwnCellGraphic(ACol, ARow);
  if (!g) g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetCellComment(Comment);
  g->SetCommentColor(Color);
  St().ShowCellGraphic(ACol, ARow);
}

// On a cell that already has a graphic only the text changes and the colour stays as it was. A
// cell without one goes through AddComment and so gets the look's colour.
void TNeoStringGrid::SetComment(Integer ACol, Integer ARow, const String& Comment) {
  TCellGraphic* g = St().OwnCellGraphic(ACol, ARow);
  if (!g) {
    AddComment(ACol, ARow, Comment);
    return;
  }
  g->SetCellComment(Comment);
  St().ShowCellGraphic(ACol, ARow);
}

// A picture's caption counts as its comment.
bool TNeoStringGrid::IsComment(Integer ACol, Integer ARow, String& Comment) {
  Comment.clear();
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g) return false;
  Comment = g->GetCellComment();
  // The caption wins over a comment set on the same picture; a picture without a caption falls
  // back to its comment below.
  if (g->GetCellType() == ctPicture && !g->GetCellText().empty()) {
    Comment = g->GetCellText();
    return true;
  }
  return !Comment.empty();
}

// The result of IsComment can be ignored because it clears the string first, so a cell without a
// comment gives an empty string.
String TNeoStringGrid::GetComment(Integer ACol, Integer ARow) {
  String comment;
  IsComment(ACol, ARow, comment);
  return comment;
}

// Only the text goes: the graphic and its comment colour stay. A picture's caption is not touched
// either, so IsComment still answers true for a captioned picture.
void TNeoStringGrid::RemoveComment(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().OwnCellGraphic(ACol, ARow);
  if (!g || g->GetCellComment().empty()) return;
  g->SetCellComment(String());
  St().ShowCellGraphic(ACol, ARow);
}

void TNeoStringGrid::RemoveAllComments() {
  St().ForEveryCell([this](Integer c, Integer r) { RemoveComment(c, r); });
  Invalidate();
}

void TNeoStringGrid::AddMarker(Integer ACol, Integer ARow, Integer ErrPos, Integer ErrLen) {
  TCellGraphic* g = St().OwnCellGraphic(ACol, ARow);
  if (!g) {
    g = CreateCellGraphic(ACol, ARow);
    if (!g) return;
    // The ctEmpty kind tells RemoveMarker that it may drop the whole graphic instead of just
    // clearing the marker.
    g->SetCellType(ctEmpty);
  }
  g->SetCellErrFrom(ErrPos);
  g->SetCellErrLen(ErrLen);
  St().ShowCellGraphic(ACol, ARow);
}

// Position 0 with length 0 stands for no marker; RemoveMarker leaves the same pair on a graphic it
// keeps.
void TNeoStringGrid::GetMarker(Integer ACol, Integer ARow, Integer& ErrPos, Integer& ErrLen) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  ErrPos = g ? g->GetCellErrFrom() : 0;
  ErrLen = g ? g->GetCellErrLen() : 0;
}

void TNeoStringGrid::RemoveMarker(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().OwnCellGraphic(ACol, ARow);
  if (!g) return;
  if (g->GetCellType() == ctEmpty) {
    RemoveCellGraphic(ACol, ARow);
    return;
  }
  g->SetCellErrFrom(0);
  g->SetCellErrLen(0);
  St().ShowCellGraphic(ACol, ARow);
}

void TNeoStringGrid::RemoveAllMarkers() {
  St().ForEveryCell([this](Integer c, Integer r) { RemoveMarker(c, r); });
  Invalidate();
}

// Walks by column and row number and not through the stored graphics, so an Action may remove the
// graphic of the cell it is given, as RemoveMarker does. The counts are read again on each pass.
void TNeoStringGrid::TState::ForEveryCell(const std::function<void(Integer, Integer)>& Action) {
  for (Integer c = 0; c < Grid->GetColCount(); ++c)
    for (Integer r = 0; r < Grid->GetRowCount(); ++r) Action(c, r);
}

void TNeoStringGrid::AddBalloon(Integer ACol, Integer ARow, const String& Title, const String& Text,
                                TBalloonIcon Icon) {
  TCellGraphic* g = St().OwnCellGraphic(ACol, ARow);
  // A graphic of another kind ends the call here, because its bitmap slot is not free for the
  // balloon's lines.
  if (g && !IsBalloonHost(g->GetCellType())) return;
  if (!g) {
    g = CreateCellGraphic(ACol, ARow);
    if (!g) return;
    g->SetCellType(ctBalloon);
    g->SetCellAngle(0);
  } else if (g->GetCellBalloon()) {
    delete g->GetCellBitmap();   // the balloon this host carried before
  }
  auto* lines = new TStringList();
  // Title first, text second: IsBalloon reads them back by these positions.
  lines->Add(Title);
  lines->Add(Text);
  g->SetCellBitmap(lines);
  g->SetCellIndex(Icon);
  // A ctBalloon graphic is known by its kind; a host needs the flag, which also tells later calls
  // that its bitmap slot holds a list to delete.
  if (g->GetCellType() != ctBalloon) g->SetCellBalloon(true);
}

void TNeoStringGrid::RemoveBalloon(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().OwnCellGraphic(ACol, ARow);
  if (!g) return;
  // The host itself survives. The slot is nulled after the delete so that nothing reaches the
  // freed list through the graphic.
  if (IsBalloonHost(g->GetCellType()) && g->GetCellBalloon()) {
    delete g->GetCellBitmap();
    g->SetCellBitmap(nullptr);
    g->SetCellBalloon(false);
    return;
  }
  RemoveCellGraphicOfType(ACol, ARow, ctBalloon);
}

bool TNeoStringGrid::HasBalloon(Integer ACol, Integer ARow) { return HasCellTypeIn(ACol, ARow, {ctBalloon}); }

// True means that the cell carries a balloon, not that the outputs were filled: Title, Text and
// Icon keep the caller's values unless the slot holds a string list with at least two lines.
bool TNeoStringGrid::IsBalloon(Integer ACol, Integer ARow, String& Title, String& Text, TBalloonIcon& Icon) {
  TCellGraphic* g = St().OwnCellGraphic(ACol, ARow);
  if (!g) return false;
  bool carried = g->GetCellType() == ctBalloon || (IsBalloonHost(g->GetCellType()) && g->GetCellBalloon());
  if (!carried) return false;
  if (auto* lines = dynamic_cast<TStrings*>(g->GetCellBitmap()); lines && lines->GetCount() >= 2) {
    Title = lines->GetStrings(0);
    Text = lines->GetStrings(1);
    Icon = static_cast<TBalloonIcon>(g->GetCellIndex());
  }
  return true;
}
