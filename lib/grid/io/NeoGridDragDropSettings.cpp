// TDragDropSettings: the grid's drag-and-drop options, the registration of its window as a drop
// target, and TGridDropSource, the drop source of the grid's drags.
#include <mutex>

#include "lib/base/NeoSetter.h"
#include "lib/grid/core/NeoStringGridMoveInternal.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/TypInfo.h"

// RegisterDragDrop and DoDragDrop need OLE initialized on their thread, so the settings
// constructor calls this before a window can be registered or a drag started.
void InitOle() {
  // Once for the program, on the thread that makes the first grid (the GUI thread).
  static const HRESULT initialized = OleInitialize(nullptr);
  (void)initialized;
}

TDragDropSettings::TDragDropSettings(TNeoStringGrid* AGrid) : FGrid(AGrid) {
  InitOle();
  RegisterDragDropSettingsRtti();
}

// The registration goes first, so that OLE stops sending drags to the window before the target is
// detached from the grid. The target is reference-counted and may live on after this.
TDragDropSettings::~TDragDropSettings() {
  RevokeWindow();
  if (FDropTarget) FDropTarget->Detach();
}

// A source that is null, of another class or this very object changes nothing.
void TDragDropSettings::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDragDropSettings*>(Source);
  if (!s || s == this) return;
  FOleDropTarget = s->FOleDropTarget;
  FOleDropSource = s->FOleDropSource;
  FOleAcceptText = s->FOleAcceptText;
  FOleAcceptFiles = s->FOleAcceptFiles;
  FOleAcceptURLs = s->FOleAcceptURLs;
  FOleDropRTF = s->FOleDropRTF;
  FOleEntireRows = s->FOleEntireRows;
  FOleInsertRows = s->FOleInsertRows;
  FOleRemoveRows = s->FOleRemoveRows;
  FOleAppendRows = s->FOleAppendRows;
  FOleCopyAlways = s->FOleCopyAlways;
  FOleColumnDragDrop = s->FOleColumnDragDrop;
  FOleColumnReorder = s->FOleColumnReorder;
  FOleColumnsOnly = s->FOleColumnsOnly;
  FOleColumnPicker = s->FOleColumnPicker;
  FShowCells = s->FShowCells;
}

// An unchanged value ends here, and at design time the value is just stored. Switching on makes a
// fresh target and gives it the accept flags before the window is registered, so the first drag
// already meets the right ones.
void TDragDropSettings::SetOleDropTarget(bool Value) {
  if (!AssignChanged(FOleDropTarget, Value)) return;
  if (FGrid->GetComponentState().Contains(csDesigning)) return;
  if (Value) {
    FDropTarget.Reset(new TGridDropTarget(FGrid), true);
    CopyAcceptFlags();
    RegisterWindow();
  } else {
    RevokeWindow();
  }
}

// The switch is shared by the grids of the program: the last one to set it decides for them all.
// The leading :: picks the free function; without it the method would call itself.
void TDragDropSettings::SetOleDropRTF(bool Value) {
  ::SetOleDropRTF(Value);
  FOleDropRTF = Value;
}

// Does nothing until the option is on, the grid is not being designed and its window exists. It
// revokes first because OLE refuses a second registration of the same window.
void TDragDropSettings::RegisterWindow() {
  if (!FOleDropTarget || FGrid->GetComponentState().Contains(csDesigning) || !FGrid->HandleAllocated()) return;
  RevokeWindow();
  if (!FDropTarget) {
    FDropTarget.Reset(new TGridDropTarget(FGrid), true);
    CopyAcceptFlags();
  }
  // The flag is set on success alone, so RevokeWindow undoes just a registration that took place.
  FRegistered = RegisterDragDrop(FGrid->GetHandle(), FDropTarget.Get()) == S_OK;
}

void TDragDropSettings::RevokeWindow() {
  if (!FRegistered) return;
  FRegistered = false;
  if (FGrid->HandleAllocated()) RevokeDragDrop(FGrid->GetHandle());
}

void TDragDropSettings::CopyAcceptFlags() {
  if (!FDropTarget) return;
  FDropTarget->SetAcceptText(FOleAcceptText);
  FDropTarget->SetAcceptFiles(FOleAcceptFiles);
  FDropTarget->SetAcceptURLs(FOleAcceptURLs);
}

// Passes a tick to the target while a drag hovers, so that scrolling goes on without a mouse
// message.
void TDragDropSettings::HoverTick() {
  if (FDropTarget && FDropTarget->GetHovering()) FDropTarget->HoverTick();
}

#define NEO_PROP(Name) Property(u## #Name, &C::Get##Name, &C::Set##Name)

void RegisterDragDropSettingsRtti() {
  // Each settings object calls this from its constructor; the flag lets the properties be
  // published a single time.
  static std::once_flag once;
  std::call_once(once, [] {
    using C = TDragDropSettings;
    Publish<C>()
        .NEO_PROP(OleDropTarget).NEO_PROP(OleDropSource).NEO_PROP(OleAcceptText).NEO_PROP(OleAcceptFiles)
        .NEO_PROP(OleAcceptURLs).NEO_PROP(OleDropRTF).NEO_PROP(OleEntireRows).NEO_PROP(OleInsertRows)
        .NEO_PROP(OleRemoveRows).NEO_PROP(OleAppendRows).NEO_PROP(OleCopyAlways).NEO_PROP(OleColumnDragDrop)
        .NEO_PROP(OleColumnReorder).NEO_PROP(OleColumnsOnly).NEO_PROP(OleColumnPicker).NEO_PROP(ShowCells);
  });
}

#undef NEO_PROP

// ---------------------------------------------------------------------------------------------
// The drop source
// ---------------------------------------------------------------------------------------------

void TGridDropSource::CurrentEffect(DWORD dwEffect) {
  // A pause over a place that refuses the drop reports no effect; the last copy or move is kept
  // through it.
  if (dwEffect == DROPEFFECT_COPY || dwEffect == DROPEFFECT_MOVE) LastEffect = dwEffect;
}

// TNSGDropSource::QueryContinueDrag calls this after DragStopped too, when MoveForm is already
// deleted and null. The null test is what makes that last call harmless.
void TGridDropSource::QueryDrag() {
  POINT p{};
  GetCursorPos(&p);
  if (FGrid->GetDragDropSettings()->GetShowCells()) {
    if (FGrid->St().MoveForm) NeoGridMove::PlaceAt(FGrid->St().MoveForm, p.x + 4, p.y + 4);
  } else if (FGrid->St().MoveButton) {
    NeoGridMove::PlaceAt(FGrid->St().MoveButton, p.x, p.y - FGrid->St().MoveButton->GetHeight());
  }
}

void TGridDropSource::DragStopped() {
  if (!FGrid->GetDragDropSettings()->GetShowCells()) return;
  delete FGrid->St().MoveForm;
  // Must be cleared at once: QueryDrag runs right after this and tests the pointer.
  FGrid->St().MoveForm = nullptr;
}
