// TNSGDropTarget: what a dragged data object offers decides on entry whether the drop is taken;
// a drop hands the richest content to the drop operations.
#include "lib/grid/io/NeoGridDragDrop.h"

namespace {

TPoint ToPoint(POINTL Pt) { return TPoint{Pt.x, Pt.y}; }

}  // namespace

TNSGDropTarget::TNSGDropTarget() : TComObject(IID_IDropTarget) {}

// The base leaves Allow as DragOver set it; a derived target overrides this to refuse a place.
void TNSGDropTarget::DragMouseMove(TPoint Pt, bool& Allow, TDropFormats ADropFormats) {
  (void)Pt;
  (void)Allow;
  (void)ADropFormats;
}

// Refused content has no effect. Accepted content gives a link for an address where the source
// allows it, and otherwise a copy or a move by the keys.
DWORD TNSGDropTarget::HoverEffect(DWORD KeyState, DWORD AAllowed) const {
  if (!FOk) return DROPEFFECT_NONE;
  // A URL links; a source that allows no link (copy and move only) still gets the URL dropped.
  if (FIsURI && (AAllowed & DROPEFFECT_LINK)) return DROPEFFECT_LINK;
  return DropEffectFromKeys(KeyState, AAllowed);
}

// Fixes FOk, DropFormats and FIsURI for the whole drag; DragOver and Drop go by them and do not
// ask the data object again whether it is accepted.
HRESULT TNSGDropTarget::DragEnter(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD* Effect) {
  (void)Pt;
  FIsURI = false;
  TEnumFormats reader(DataObj);
  bool text = reader.HasText(), files = reader.HasFile(), rtf = reader.HasRTF(), col = reader.HasCol();
  bool url = reader.HasURL(), cells = reader.HasGridCells();
  // Rich text needs both the program-wide switch and the text option. Grid cells are taken
  // whatever the accept options say.
  FOk = (text && FAcceptText) || (files && FAcceptFiles) || (rtf && OleDropRTF() && FAcceptText) ||
        (col && FAcceptCols) || (url && FAcceptURLs) || cells;
  DropFormats.Clear();
  if (text) DropFormats.Include(dfText);
  if (files) DropFormats.Include(dfFile);
  if (rtf) DropFormats.Include(dfRTF);
  if (col) DropFormats.Include(dfCol);
  // An address that is not accepted stays out of the set, so FIsURI below cannot become true for
  // it.
  if (url && FAcceptURLs) DropFormats.Include(dfURL).Include(dfURI);
  if (cells) DropFormats.Include(dfGridCells);
  FIsURI = FOk && DropFormats.Contains(dfURI);
  // On entry *Effect holds the effects the source allows, and on return the one chosen. It is read
  // as the argument before it is overwritten.
  if (Effect) *Effect = HoverEffect(KeyState, *Effect);
  DragMouseEnter();
  return S_OK;
}

HRESULT TNSGDropTarget::DragOver(DWORD KeyState, POINTL Pt, DWORD* Effect) {
  DWORD effect = HoverEffect(KeyState, Effect ? *Effect : DROPEFFECT_NONE);
  bool allow = effect != DROPEFFECT_NONE;
  DragMouseMove(ToPoint(Pt), allow, DropFormats);
  // DragMouseMove can just take the effect away: if it sets allow to true for content refused on
  // entry, the effect is still none.
  if (!allow) effect = DROPEFFECT_NONE;
  if (Effect) *Effect = effect;
  return S_OK;
}

HRESULT TNSGDropTarget::DragLeave() {
  FIsURI = false;
  DragMouseLeave();
  return S_OK;
}

HRESULT TNSGDropTarget::Drop(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD* Effect) {
  // FOk comes from DragEnter, so a drop counts on an entry before it.
  if (!FOk) {
    if (Effect) *Effect = DROPEFFECT_NONE;
    return S_OK;
  }
  TEnumFormats reader(DataObj);
  TPoint pt = ToPoint(Pt);
  // An accepted address comes first, even when the same object also offers text, as a browser's
  // link does. A column comes next, and the other content last.
  if (reader.HasURL() && FAcceptURLs)
    DropAddress(reader, pt);
  else if (reader.HasCol()) {
    // -1 marks an object without a column: it is what DragCellText passes, and what Col returns
    // for a short block.
    if (Integer col = reader.Col(); col != -1) DropCol(pt, col);
  } else
    DropContent(reader, pt);
  if (Effect) *Effect = DropEffectFromKeys(KeyState, *Effect);
  return S_OK;
}

// Hands over one of cells, rich text and text, the richest offered. Files are looked at apart from
// that choice, so an object offering both text and files can cause two drops.
void TNSGDropTarget::DropContent(TEnumFormats& Reader, TPoint Pt) {
  if (Reader.HasGridCells()) {
    if (std::unique_ptr<TMemoryStream> stream = Reader.Stream()) DropStream(Pt, stream.get());
  } else if (Reader.HasRTF() && OleDropRTF()) {
    // An empty string stands for unreadable content too, and does not reach the drop operation.
    if (String s = Reader.RTF(); !s.empty()) DropRTF(Pt, s);
  } else if (Reader.HasText()) {
    if (String s = Reader.Text(); !s.empty()) DropText(Pt, s);
  }
  if (Reader.HasFile() && Reader.Files()) DropFiles(Pt, Reader.GetFiles());
  if (Reader.HasURL()) DropAddress(Reader, Pt);
}

void TNSGDropTarget::DropAddress(TEnumFormats& Reader, TPoint Pt) {
  // The object's plain text; a drag that carries no text hands over the address itself.
  String s = Reader.Text();
  if (s.empty()) s = Reader.URI();
  if (!s.empty()) DropURL(Pt, s);
}
