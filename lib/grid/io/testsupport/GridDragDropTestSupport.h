#pragma once
// For the drag-and-drop tests of the grid: a fixture with OLE set up, a drop target that records
// the drop operations it is handed, and the byte forms of texts in global blocks.
#include <string>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoGridDragDrop.h"
#include "platform/win/Headless.h"
#include "platform/win/Ole2.h"

namespace griddndtest {

// The grid fixture with OLE set up for each test; a drag a test scripted and left is dropped.
class TOleGridTest : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest<>::SetUp();
    OleInitialize(nullptr);
  }
  void TearDown() override {
    Headless::ScriptDrag({});
    OleUninitialize();
    TGridTest<>::TearDown();
  }
};

// UTF-16 text with its terminating zero, as CF_UNICODETEXT holds it.
inline std::string Utf16Z(const String& S) {
  return std::string(reinterpret_cast<const char*>(S.c_str()), (S.size() + 1) * sizeof(Char));
}

inline std::string Utf8(const String& S) { return UTF8Encode(S); }

// Records the drop operations it is handed, one line each, the bytes of the last cells and the
// address the dropped object carries; cells also go into Into at (1, 1) when set.
class TRecTarget : public TNSGDropTarget {
public:
  std::vector<std::string> Got;
  std::string LastCells;
  std::string Address;
  TPoint LastPt{-1, -1};
  int Enters = 0;
  int Leaves = 0;
  bool Veto = false;   // DragMouseMove refuses
  TNeoStringGrid* Into = nullptr;

  HRESULT Drop(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD* Effect) override {
    Address = Utf8(TEnumFormats(DataObj).URI());
    return TNSGDropTarget::Drop(DataObj, KeyState, Pt, Effect);
  }

protected:
  void DropText(TPoint Pt, const String& S) override { Note("text " + Utf8(S), Pt); }
  void DropStream(TPoint Pt, TMemoryStream* Stream) override {
    Note("cells " + std::to_string(Stream->GetSize()), Pt);
    LastCells.assign(static_cast<const char*>(Stream->GetMemory()), static_cast<std::size_t>(Stream->GetSize()));
    if (Into) Into->LoadAtPointFromBinStream(TPoint{1, 1}, Stream);
  }
  void DropCol(TPoint Pt, Integer Col) override { Note("col " + std::to_string(Col), Pt); }
  void DropRTF(TPoint Pt, const String& S) override { Note("rtf " + Utf8(S), Pt); }
  void DropFiles(TPoint Pt, TStrings* Files) override {
    std::string s = "files";
    for (Integer i = 0; i < Files->GetCount(); ++i) s += " " + Utf8(Files->GetStrings(i));
    Note(s, Pt);
  }
  void DropFileContents(TPoint Pt) override { Note("file contents", Pt); }
  void DropURL(TPoint Pt, const String& S) override { Note("url " + Utf8(S), Pt); }
  void DragMouseMove(TPoint Pt, bool& Allow, TDropFormats ADropFormats) override {
    (void)Pt;
    (void)ADropFormats;
    if (Veto) Allow = false;
  }
  void DragMouseEnter() override { ++Enters; }
  void DragMouseLeave() override { ++Leaves; }

private:
  void Note(const std::string& S, TPoint Pt) {
    Got.push_back(S);
    LastPt = Pt;
  }
};

}  // namespace griddndtest
