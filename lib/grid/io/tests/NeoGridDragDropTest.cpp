// OLE drag and drop of the grid: the global blocks the data object hands out and the reader gets
// back, the format list, the reader of foreign data objects, the drop target's effects and
// deliveries, the drop source's answers, and whole drags between two windows on the headless back
// end.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoGridDragDrop.h"
#include "lib/grid/io/testsupport/GridDragDropTestSupport.h"
#include "platform/win/Headless.h"
#include "platform/win/testsupport/OleTestObjects.h"

namespace grid_dragdrop_test {

using griddndtest::TRecTarget;
using griddndtest::Utf16Z;
using griddndtest::Utf8;

// Sets the format alone; aspect and medium keep the values FORMATETC is constructed with, so a
// test that varies them assigns both afterwards.
FORMATETC HGlobalOf(CLIPFORMAT F) {
  FORMATETC f;
  f.cfFormat = F;
  return f;
}

// The bytes of the block GetData hands out for F (the medium released again); empty and the
// result in *Result when it refuses.
std::string BlockOf(IDataObject* Data, CLIPFORMAT F, HRESULT* Result = nullptr) {
  FORMATETC f = HGlobalOf(F);
  STGMEDIUM m;
  HRESULT hr = Data->GetData(&f, &m);
  if (Result) *Result = hr;
  if (hr != S_OK) {
    // A refusal must also empty the medium: m is not prepared here, so these two checks hold just
    // when GetData cleared it and left the caller nothing to release.
    EXPECT_EQ(m.tymed, TYMED_NULL);
    EXPECT_EQ(m.hGlobal, nullptr);
    return std::string();
  }
  EXPECT_EQ(m.tymed, TYMED_HGLOBAL);
  // No release object means the receiver owns the block, so ReleaseStgMedium below is what frees
  // it.
  EXPECT_EQ(m.pUnkForRelease, nullptr);
  // Takes the full GlobalSize, terminating zeros included, which is why the expected strings in
  // the tests count their zero bytes. The copy has to be made before the block is unlocked and
  // released.
  std::string b(static_cast<const char*>(GlobalLock(m.hGlobal)), GlobalSize(m.hGlobal));
  GlobalUnlock(m.hGlobal);
  ReleaseStgMedium(&m);
  return b;
}

// Copies the number as it lies in memory: on a little-endian machine 7 gives the bytes 07 00 00
// 00.
std::string Int32LE(std::int32_t V) { return std::string(reinterpret_cast<const char*>(&V), sizeof V); }

// Reads the buffer from its start whatever the stream's position is, and leaves that position
// alone, so a stream can be compared and then still be loaded from.
std::string StreamBytes(TMemoryStream* S) {
  return std::string(static_cast<const char*>(S->GetMemory()), static_cast<std::size_t>(S->GetSize()));
}

// A CF_HDROP block of Names, wide or 8-bit, the names starting at AOffset.
std::string FileList(const std::vector<String>& Names, bool Wide, DWORD AOffset = sizeof(DROPFILES)) {
  DROPFILES h;
  h.pFiles = AOffset;
  h.fWide = Wide ? TRUE : FALSE;
  std::string b(reinterpret_cast<const char*>(&h), sizeof h);
  // Pads up to the offset with its lowest bit cleared, while the header keeps the odd number. With
  // a 20-byte header and AOffset 25 the names begin at byte 24 although pFiles says 25, so a
  // reader has to round down to see the first character.
  b.resize(AOffset & ~DWORD(1), '\0');
  for (const String& n : Names) b += Wide ? Utf16Z(n) : StringToAnsi(n) + '\0';
  // One more zero character of the list's width ends it after the last name; an empty list
  // consists of the header and this end alone.
  b += Wide ? std::string(2, '\0') : std::string(1, '\0');
  return b;
}

// A foreign data object offering the named formats: "text", "rtf", "col", "cells", "files", "url".
oletest::TBytesData* Offering(const std::vector<std::string>& Names) {
  const TDropClipFormats& ids = RegisterDropFormats();
  auto* d = new oletest::TBytesData();
  for (const std::string& n : Names) {
    if (n == "text") d->AddText(u"hello \u00E9");
    // The count 10 covers the ten bytes from the opening to the closing brace, so the block ends
    // without a zero and its size is what bounds the text.
    if (n == "rtf") d->Add(ids.RTF, std::string("{\\rtf1 r\xE4}\0", 10));
    if (n == "col") d->Add(ids.GridCol, Int32LE(7));
    // The layout of the cell block: a 32-bit byte count, four zero bytes, then the stream's bytes,
    // here 3 of them.
    if (n == "cells") d->Add(ids.GridCells, Int32LE(3) + std::string(4, '\0') + "abc");
    if (n == "files") d->Add(CF_HDROP, FileList({u"/tmp/a.txt", u"/tmp/b \u00FC.csv"}, true));
    // Twenty characters of address and their terminating zero make 21 bytes.
    if (n == "url") d->Add(ids.URL, std::string("https://example.org/\0", 21));
  }
  return d;
}

// Records what the drop source's operations were told.
class TRecSource : public TNSGDropSource {
public:
  std::vector<std::string> Calls;

protected:
  void DragStopped() override { Calls.push_back("stopped"); }
  void CurrentEffect(DWORD dwEffect) override { Calls.push_back("effect " + std::to_string(dwEffect)); }
  void QueryDrag() override { Calls.push_back("query"); }
};

// A data object that has no format list.
class TNoListData : public oletest::TBytesData {
public:
  // Clears the result and fails, which leaves a reader nothing to walk; the reader's constructor
  // is expected to answer this with an assertion.
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** Enum) override {
    *Enum = nullptr;
    return E_NOTIMPL;
  }
};

// Common ground of the tests in this file. The rich text switch, the mouse button swap and the
// count of live foreign objects are global state, so SetUp and TearDown put them back and one test
// cannot colour the next.
class GridDragDrop : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest<>::SetUp();
    OleInitialize(nullptr);
    SetOleDropRTF(false);
    // Starts the count afresh, so an object left over by an earlier test is not charged to this
    // one.
    oletest::Live() = 0;
  }
  void TearDown() override {
    SetOleDropRTF(false);
    // Undone here and not in the test that swaps, so that the buttons are back even when an
    // assertion ends that test early.
    SwapMouseButton(FALSE);
    OleUninitialize();
    TGridTest<>::TearDown();
    // Read last, when the test's own references and the base fixture are gone; a count above 0
    // means that a reader, a target or a drag kept a reference.
    EXPECT_EQ(oletest::Live(), 0) << "a foreign data object was not released";
  }
  // Three cells (1, 1) .. (3, 1) of a grid in the binary cell stream.
  void ThreeCells(TMemoryStream& Stream) {
    // Makes the fixture's grid anew, so a test that calls this can use G afterwards.
    MakeGrid({.ColCount = 5, .RowCount = 4});
    G->SetCells(1, 1, u"one");
    G->SetCells(2, 1, u"two \u00E4");
    G->SetCells(3, 1, u"three");
    // The right and bottom edges are inclusive here: columns 1 to 3 of row 1.
    G->SaveRectToBinStream(TRect{1, 1, 3, 1}, &Stream, false);
  }
};

// Checks both directions against each other: first the raw blocks byte by byte, then the same
// object through TEnumFormats, and at the end the cells loaded into a second grid.
TEST_F(GridDragDrop, GlobalBlocksHoldTheLayoutsAndTheReaderGetsBackWhatWasPut) {
  TMemoryStream cells;
  ThreeCells(cells);
  ASSERT_GT(cells.GetSize(), 0);
  // The switch must be on before the rich text is asked for; while it is off the data object
  // refuses that format.
  SetOleDropRTF(true);
  const TDropClipFormats& ids = RegisterDropFormats();
  wincore::TComRef<TSourceDataObject> data;
  // The arguments are text, rich text, column and cells, with -1 for no column. Passing true to
  // Reset takes over the reference the object was created with instead of adding one, which the
  // counts at the end rely on.
  data.Reset(new TSourceDataObject(u"Zelk \u00FC\u20AC", u"{\\rtf1 \u00E4}", -1, &cells), true);
  EXPECT_EQ(BlockOf(data.Get(), CF_UNICODETEXT), Utf16Z(u"Zelk \u00FC\u20AC"));
  // The 8-bit text is in the Windows ANSI code page, where the euro sign is the single byte 80
  // hex: five characters of "Zelk ", two more bytes and the zero make 8.
  EXPECT_EQ(BlockOf(data.Get(), CF_TEXT), std::string("Zelk \xFC\x80\0", 8));
  // Nine bytes of rich text and the terminating zero, the umlaut again as one byte.
  EXPECT_EQ(BlockOf(data.Get(), ids.RTF), std::string("{\\rtf1 \xE4}\0", 10));
  std::string block = BlockOf(data.Get(), ids.GridCells);
  EXPECT_EQ(block, Int32LE(static_cast<std::int32_t>(cells.GetSize())) + std::string(4, '\0') + StreamBytes(&cells));

  TEnumFormats reader(data.Get());
  EXPECT_EQ(reader.Text(), u"Zelk \u00FC\u20AC");
  EXPECT_EQ(reader.RTF(), u"{\\rtf1 \u00E4}");
  EXPECT_EQ(reader.Col(), -1);
  std::unique_ptr<TMemoryStream> back = reader.Stream();
  ASSERT_TRUE(back);
  EXPECT_EQ(StreamBytes(back.get()), StreamBytes(&cells));
  // The stream must come back rewound, since the load below reads on from its position.
  EXPECT_EQ(back->GetPosition(), 0);
  auto* other = AddGrid({.Bounds = TRect{0, 260, 400, 290}, .ColCount = 6, .RowCount = 4});
  // The cells keep their places relative to the target point: what was saved from (1, 1) lands in
  // (2, 2), and (3, 1) in (4, 2), which still fits the 6 columns.
  other->LoadAtPointFromBinStream(TPoint{2, 2}, back.get());
  EXPECT_EQ(other->GetCells(2, 2), u"one");
  EXPECT_EQ(other->GetCells(3, 2), u"two \u00E4");
  EXPECT_EQ(other->GetCells(4, 2), u"three");

  wincore::TComRef<TSourceDataObject> column;
  // Only the column is given; the empty text must then read back as empty and not as a failure.
  column.Reset(new TSourceDataObject(String(), String(), 7, nullptr), true);
  EXPECT_EQ(BlockOf(column.Get(), ids.GridCol), Int32LE(7));
  // The reader is a temporary that lets go of the object at the end of the statement, so the count
  // for column below is back to 1.
  EXPECT_EQ(TEnumFormats(column.Get()).Col(), 7);
  EXPECT_EQ(TEnumFormats(column.Get()).Text(), u"");
  EXPECT_EQ(data->Refs(), 2u);   // ours and the reader's
  EXPECT_EQ(column->Refs(), 1u);
}

// Asks each case twice, through QueryGetData and through GetData, and wants the same answer from
// both, so a target that probes first cannot be surprised when it fetches.
TEST_F(GridDragDrop, TheDataObjectRefusesWhatItDoesNotOffer) {
  const TDropClipFormats& ids = RegisterDropFormats();
  TMemoryStream cells;
  wincore::TComRef<TSourceDataObject> full, bare;
  // The cell stream is empty but present, and presence is what counts: the cells are offered, with
  // a block that holds no bytes of a stream.
  full.Reset(new TSourceDataObject(u"t", u"r", 2, &cells), true);
  // Has rich text but no text, no column and no cells; the rich text must be refused along with
  // the rest even while the switch is on.
  bare.Reset(new TSourceDataObject(String(), u"r", -1, nullptr), true);
  struct TCase {
    const char* Name;
    IDataObject* Data;
    CLIPFORMAT Format;
    DWORD Aspect;
    DWORD Tymed;
    bool RTFOn;
    HRESULT Want;
  };
  // The medium is compared as a whole and not tested as a bit: HGLOBAL together with ISTREAM is
  // refused although the block alone would be served.
  const std::vector<TCase> cases = {
      {"text", full.Get(), CF_TEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, false, S_OK},
      {"text as a stream", full.Get(), CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_ISTREAM, false, DV_E_FORMATETC},
      {"text as block or stream", full.Get(), CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_ISTREAM,
       false, DV_E_FORMATETC},
      {"text as an icon", full.Get(), CF_UNICODETEXT, DVASPECT_ICON, TYMED_HGLOBAL, false, DV_E_FORMATETC},
      {"rich text while the switch is off", full.Get(), ids.RTF, DVASPECT_CONTENT, TYMED_HGLOBAL, false,
       DV_E_FORMATETC},
      {"rich text while it is on", full.Get(), ids.RTF, DVASPECT_CONTENT, TYMED_HGLOBAL, true, S_OK},
      {"rich text without text", bare.Get(), ids.RTF, DVASPECT_CONTENT, TYMED_HGLOBAL, true, DV_E_FORMATETC},
      {"empty text", bare.Get(), CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, false, DV_E_FORMATETC},
      {"column", full.Get(), ids.GridCol, DVASPECT_CONTENT, TYMED_HGLOBAL, false, S_OK},
      {"no column", bare.Get(), ids.GridCol, DVASPECT_CONTENT, TYMED_HGLOBAL, false, DV_E_FORMATETC},
      {"cells", full.Get(), ids.GridCells, DVASPECT_CONTENT, TYMED_HGLOBAL, false, S_OK},
      {"no cells", bare.Get(), ids.GridCells, DVASPECT_CONTENT, TYMED_HGLOBAL, false, DV_E_FORMATETC},
      {"a file list", full.Get(), CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL, false, DV_E_FORMATETC},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Set for each case before the question, because the object looks at the switch when it is
    // asked and not when it is made.
    SetOleDropRTF(c.RTFOn);
    FORMATETC f = HGlobalOf(c.Format);
    f.dwAspect = c.Aspect;
    f.tymed = c.Tymed;
    EXPECT_EQ(c.Data->QueryGetData(&f), c.Want);
    STGMEDIUM m;
    HRESULT got = c.Data->GetData(&f, &m);
    EXPECT_EQ(got, c.Want);
    // A refused request leaves no block behind, so just the successful one has a medium to
    // release.
    if (got == S_OK)
      ReleaseStgMedium(&m);
    else
      EXPECT_EQ(m.tymed, TYMED_NULL);
  }
  // An empty block for the cells of an empty stream: the count 0 and the four zero bytes.
  EXPECT_EQ(BlockOf(full.Get(), ids.GridCells), std::string(8, '\0'));

  FORMATETC f = HGlobalOf(CF_UNICODETEXT);
  STGMEDIUM m;
  EXPECT_EQ(full->GetDataHere(&f, &m), DV_E_FORMATETC);
  EXPECT_EQ(full->SetData(&f, &m, TRUE), DV_E_FORMATETC);
  FORMATETC out;
  DVTARGETDEVICE device;
  // Starts out non-null, so that finding null afterwards proves the call cleared it.
  out.ptd = &device;
  EXPECT_EQ(full->GetCanonicalFormatEtc(&f, &out), E_NOTIMPL);
  EXPECT_EQ(out.ptd, nullptr);
  DWORD connection = 0;
  EXPECT_EQ(full->DAdvise(&f, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(full->DUnadvise(1), OLE_E_ADVISENOTSUPPORTED);
  // An address of the wrong type used as a marker and not dereferenced: the out pointers must be
  // null after the refusal, or a caller might release whatever they held before.
  auto* sentinel = reinterpret_cast<IEnumSTATDATA*>(&connection);
  IEnumSTATDATA* advises = sentinel;
  EXPECT_EQ(full->EnumDAdvise(&advises), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(advises, nullptr);
  IEnumFORMATETC* setList = reinterpret_cast<IEnumFORMATETC*>(&connection);
  EXPECT_EQ(full->EnumFormatEtc(DATADIR_SET, &setList), E_NOTIMPL);
  EXPECT_EQ(setList, nullptr);
}

// The formats an enumerator lists from its position on, fetched Step at a time.
std::vector<CLIPFORMAT> Listed(IEnumFORMATETC* E, ULONG Step) {
  std::vector<CLIPFORMAT> r;
  std::vector<FORMATETC> got(Step);
  for (;;) {
    // A value no call here can return, so a Next that does not write the count fails the
    // comparison below.
    ULONG fetched = 99;
    HRESULT hr = E->Next(Step, got.data(), &fetched);
    EXPECT_EQ(hr, fetched == Step ? S_OK : S_FALSE);
    for (ULONG i = 0; i < fetched; ++i) {
      EXPECT_EQ(got[i].ptd, nullptr);
      EXPECT_EQ(got[i].dwAspect, DVASPECT_CONTENT);
      EXPECT_EQ(got[i].lindex, -1);
      EXPECT_EQ(got[i].tymed, TYMED_HGLOBAL);
      r.push_back(got[i].cfFormat);
    }
    if (hr != S_OK) return r;
  }
}

// The list is wider than what GetData serves: rich text is listed with the switch off and with an
// empty string. The column is added when it is not -1 and the cells when a stream is given, even
// an empty one.
TEST_F(GridDragDrop, TheFormatListHoldsTextRichTextColumnAndCellsInItsOrder) {
  const TDropClipFormats& ids = RegisterDropFormats();
  TMemoryStream cells;
  struct TCase {
    Integer Col;
    TMemoryStream* Cells;
    bool RTFOn;
    std::vector<CLIPFORMAT> Want;
  };
  const std::vector<TCase> cases = {
      {-1, nullptr, false, {CF_TEXT, CF_UNICODETEXT, ids.RTF}},
      {-1, nullptr, true, {CF_TEXT, CF_UNICODETEXT, ids.RTF}},
      {4, nullptr, false, {CF_TEXT, CF_UNICODETEXT, ids.RTF, ids.GridCol}},
      {-1, &cells, false, {CF_TEXT, CF_UNICODETEXT, ids.RTF, ids.GridCells}},
      {4, &cells, true, {CF_TEXT, CF_UNICODETEXT, ids.RTF, ids.GridCol, ids.GridCells}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Want.size()) + " formats");
    SetOleDropRTF(c.RTFOn);
    wincore::TComRef<TSourceDataObject> data;
    data.Reset(new TSourceDataObject(u"x", u"", c.Col, c.Cells), true);
    IEnumFORMATETC* raw = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &raw), S_OK);
    wincore::TComRef<IEnumFORMATETC> e;
    e.Reset(raw, true);
    EXPECT_EQ(Listed(e.Get(), 1), c.Want);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(Listed(e.Get(), 5), c.Want);
    // Skip past the end stays at the end; Reset starts again; Clone keeps the position.
    e->Reset();
    const auto n = static_cast<ULONG>(c.Want.size());
    // One step too many: the answer is S_FALSE and the position is the end, not the old place.
    EXPECT_EQ(e->Skip(n + 1), S_FALSE);
    EXPECT_TRUE(Listed(e.Get(), 1).empty());
    e->Reset();
    // Skipping exactly as many as there are still succeeds, although nothing is left to fetch.
    EXPECT_EQ(e->Skip(n), S_OK);
    EXPECT_TRUE(Listed(e.Get(), 1).empty());
    e->Reset();
    EXPECT_EQ(e->Skip(2), S_OK);
    IEnumFORMATETC* rawCopy = nullptr;
    ASSERT_EQ(e->Clone(&rawCopy), S_OK);
    wincore::TComRef<IEnumFORMATETC> copy;
    copy.Reset(rawCopy, true);
    // What remains after the two text formats; for column 4 without cells that is rich text and
    // the column.
    std::vector<CLIPFORMAT> rest(c.Want.begin() + 2, c.Want.end());
    // The copy is run to its end first; that the original then lists the same rest shows that the
    // two do not share a position.
    EXPECT_EQ(Listed(copy.Get(), 1), rest);
    EXPECT_EQ(Listed(e.Get(), 1), rest);
    ULONG fetched = 7;
    FORMATETC none;
    EXPECT_EQ(e->Next(1, &none, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
  }
}

// The reader acts as a cursor over the object's format list, and its searches move that cursor.
// The order of the checks therefore matters: the getters describe the entry the latest search
// stopped on.
TEST_F(GridDragDrop, TheReaderWalksAForeignObjectAndReadsItsFormats) {
  const TDropClipFormats& ids = RegisterDropFormats();
  wincore::TComRef<oletest::TBytesData> data;
  data.Reset(Offering({"text", "col", "files", "url"}), true);
  TEnumFormats reader(data.Get());
  EXPECT_EQ(reader.GetDataObject(), data.Get());
  // Before the first search there is no current entry.
  EXPECT_FALSE(reader.GetValid());
  // HasFormat walks from the start and stays on the entry found.
  EXPECT_TRUE(reader.HasFormat(CF_HDROP));
  EXPECT_TRUE(reader.GetValid());
  EXPECT_EQ(reader.GetFormat(), CF_HDROP);
  // Positions count from 1: text, col, files, url puts the file list at 3.
  EXPECT_EQ(reader.GetCount(), 3);
  EXPECT_EQ(reader.GetAspect(), DVASPECT_CONTENT);
  EXPECT_EQ(reader.GetIndex(), -1);
  EXPECT_EQ(reader.GetMedium(), TYMED_HGLOBAL);
  // Asked for a medium the current entry does not list, the reader gives an empty handle.
  EXPECT_TRUE(reader.Handle(TYMED_ISTREAM).GetHandle() == nullptr);
  EXPECT_TRUE(reader.GlobalHandle().GetHandle() != nullptr);
  EXPECT_TRUE(reader.HasCol());
  // Entry 2 lies before the file list, so this search must have started over from the beginning.
  EXPECT_EQ(reader.GetCount(), 2);
  EXPECT_FALSE(reader.HasGridCells());
  // A search that fails leaves no current entry, and the handle asked for next is empty in
  // consequence.
  EXPECT_FALSE(reader.GetValid());
  EXPECT_TRUE(reader.GlobalHandle().GetHandle() == nullptr);
  EXPECT_FALSE(reader.HasRTF());
  EXPECT_FALSE(reader.HasFileContents());
  // The one 8-bit address format satisfies both questions.
  EXPECT_TRUE(reader.HasURI());
  EXPECT_TRUE(reader.HasURL());
  EXPECT_EQ(reader.Text(), u"hello \u00E9");
  EXPECT_EQ(reader.Col(), 7);
  EXPECT_EQ(reader.RTF(), u"");
  EXPECT_TRUE(reader.Stream() == nullptr);
  ASSERT_TRUE(reader.Files());
  EXPECT_EQ(reader.GetFiles()->GetCount(), 2);
  EXPECT_EQ(reader.GetFiles()->GetStrings(1), u"/tmp/b \u00FC.csv");
  // A browser's 8-bit address reads as its text; the UTF-16 one is taken when offered.
  EXPECT_EQ(reader.URI(), u"https://example.org/");
  data->Add(ids.URLW, Utf16Z(u"https://example.org/\u00E4"));
  // The object is set again after the new format was added, so the same object is let go and taken
  // up in one call and must survive that.
  reader.SetDataObject(data.Get());
  EXPECT_EQ(reader.URI(), u"https://example.org/\u00E4");

  // Another data object: the old one is let go.
  wincore::TComRef<oletest::TBytesData> other;
  other.Reset(Offering({"cells"}), true);
  reader.SetDataObject(other.Get());
  // Only the test's own reference is left on the old object; the new one has the test's and the
  // reader's.
  EXPECT_EQ(data->Refs(), 1u);
  EXPECT_EQ(other->Refs(), 2u);
  std::unique_ptr<TMemoryStream> s = reader.Stream();
  ASSERT_TRUE(s);
  EXPECT_EQ(StreamBytes(s.get()), "abc");
  EXPECT_FALSE(reader.Files());
  // The two names read from the previous object must not linger after a Files call that finds
  // none.
  EXPECT_EQ(reader.GetFiles()->GetCount(), 0);
}

// Blocks from other programs can be cut short or contradict themselves, so sizes and offsets in
// them have to be checked against the block's real size; what cannot be read counts as not there.
TEST_F(GridDragDrop, DamagedBlocksReadAsEmptyAndAnObjectWithoutListStops) {
  const TDropClipFormats& ids = RegisterDropFormats();
  struct TCase {
    const char* Name;
    CLIPFORMAT Format;
    std::string Bytes;
    std::vector<std::string> Files;   // read from CF_HDROP
  };
  // The cut list keeps the header and the two bytes of "x", so the end of the block has to end the
  // name. The offset 4000 overwrites pFiles, the header's first four bytes. Six bytes do not even
  // fill the header.
  const std::vector<TCase> cases = {
      {"8-bit names at an odd offset", CF_HDROP, FileList({u"C:\\a b", u"\u00E9t\u00E9"}, false, sizeof(DROPFILES) + 5),
       {"C:\\a b", "\xC3\xA9t\xC3\xA9"}},
      {"an empty list", CF_HDROP, FileList({}, true), {}},
      {"a list without its end", CF_HDROP, FileList({u"x"}, true).substr(0, sizeof(DROPFILES) + 2), {"x"}},
      {"an offset past the block", CF_HDROP, FileList({u"x"}, true).replace(0, 4, Int32LE(4000)), {}},
      {"a header cut short", CF_HDROP, std::string(6, 'x'), {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    wincore::TComRef<oletest::TBytesData> data;
    data.Reset(new oletest::TBytesData(), true);
    data->Add(c.Format, c.Bytes);
    TEnumFormats reader(data.Get());
    // Files answers whether it found a name, so an empty but well-formed list gives false just as
    // a damaged one does.
    EXPECT_EQ(reader.Files(), !c.Files.empty());
    std::vector<std::string> got;
    for (Integer i = 0; i < reader.GetFiles()->GetCount(); ++i) got.push_back(Utf8(reader.GetFiles()->GetStrings(i)));
    EXPECT_EQ(got, c.Files);
  }
  wincore::TComRef<oletest::TBytesData> data;
  data.Reset(new oletest::TBytesData(), true);
  data->Add(ids.GridCells, Int32LE(100) + std::string(4, '\0') + "short");   // a count past the block
  data->Add(ids.GridCol, "ab");                                              // shorter than a column
  // Three bytes hold one whole UTF-16 unit, 61 00 for "a"; the odd third byte is half a unit and
  // is dropped.
  data->Add(CF_UNICODETEXT, std::string("a\0b", 3));                         // no terminating zero
  TEnumFormats reader(data.Get());
  EXPECT_TRUE(reader.Stream() == nullptr);
  EXPECT_EQ(reader.Col(), -1);
  EXPECT_EQ(reader.Text(), u"a");

  wincore::TComRef<TNoListData> noList;
  noList.Reset(new TNoListData(), true);
  try {
    TEnumFormats failing(noList.Get());
    ADD_FAILURE() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.GetMessage(), u"Cannot get the format enumerator");
  }
  // The failure comes out of the constructor, so no destructor runs for the reader; a reference it
  // had already taken must be given back on the way out.
  EXPECT_EQ(noList->Refs(), 1u);
}

// One drag over the target: what is offered, the accept flags, the keys and the effects the source
// allows, and what the target answers on entry, while hovering, and delivers on the drop.
struct TTargetCase {
  const char* Name;
  std::vector<std::string> Offer;
  bool AcceptText, AcceptFiles, AcceptURLs, AcceptCols, RTFOn;
  DWORD Keys, Allowed;
  // Effects as their numbers: 0 none, 1 copy, 2 move, 4 link. The drop has a field of its own
  // because it can differ from the hovering: a link shown as 4 ends as 1 or 2.
  DWORD Enter, Over, DropEffect;
  std::vector<std::string> Delivered;
};

// Without Ctrl a move is preferred, with Ctrl a copy, within what the source allows; an address
// links where that is allowed. The accept flags decide whether there is an effect, but do not
// filter the delivery: with files refused and cells offered, the drop still hands over both. Cells
// come before rich text and rich text before text, while files and addresses are delivered on
// their own account.
TEST_F(GridDragDrop, TheTargetTakesTheEffectAndDeliversTheRichestContent) {
  // Copy 1 and move 2 make 3; with link 4 the mask is 7.
  const DWORD both = DROPEFFECT_COPY | DROPEFFECT_MOVE, all = both | DROPEFFECT_LINK;
  const DWORD ctrl = MK_CONTROL | MK_LBUTTON, none = MK_LBUTTON;
  const std::string files = "files /tmp/a.txt /tmp/b \xC3\xBC.csv";
  const std::vector<TTargetCase> cases = {
      {"text: move", {"text"}, true, true, true, false, false, none, both, 2, 2, 2, {"text hello \xC3\xA9"}},
      {"text with Ctrl: copy", {"text"}, true, true, true, false, false, ctrl, both, 1, 1, 1, {"text hello \xC3\xA9"}},
      {"text, copy only allowed", {"text"}, true, true, true, false, false, none, DROPEFFECT_COPY, 1, 1, 1,
       {"text hello \xC3\xA9"}},
      {"text not accepted", {"text"}, false, true, true, false, false, none, both, 0, 0, 0, {}},
      {"files", {"files"}, true, true, true, false, false, none, both, 2, 2, 2, {files}},
      {"files not accepted", {"files"}, true, false, true, false, false, none, both, 0, 0, 0, {}},
      {"a URL links even with Ctrl", {"text", "url"}, true, true, true, false, false, ctrl, all, 4, 4, 1,
       {"url hello \xC3\xA9"}},
      {"a URL from a source that allows no link", {"text", "url"}, true, true, true, false, false, none, both, 2, 2, 2,
       {"url hello \xC3\xA9"}},
      {"a URL while URLs are not accepted", {"text", "url"}, true, true, false, false, false, none, both, 2, 2, 2,
       {"text hello \xC3\xA9", "url hello \xC3\xA9"}},
      {"a URL without text hands the address", {"url"}, true, true, true, false, false, none, all, 4, 4, 2,
       {"url https://example.org/"}},
      {"cells before rich text and text", {"text", "rtf", "cells"}, true, true, true, false, true, none, both, 2, 2, 2,
       {"cells 3"}},
      {"rich text before text", {"text", "rtf"}, true, true, true, false, true, none, both, 2, 2, 2,
       {"rtf {\\rtf1 r\xC3\xA4}"}},
      {"rich text while the switch is off", {"text", "rtf"}, true, true, true, false, false, none, both, 2, 2, 2,
       {"text hello \xC3\xA9"}},
      {"rich text alone while the switch is off", {"rtf"}, true, true, true, false, false, none, both, 0, 0, 0, {}},
      {"files in addition to the cells", {"files", "text", "cells"}, false, false, false, false, false, none, both, 2,
       2, 2, {"cells 3", files}},
      {"a column not accepted", {"col"}, true, true, true, false, false, none, both, 0, 0, 0, {}},
      {"a column accepted", {"col", "text"}, true, true, true, true, false, none, both, 2, 2, 2, {"col 7"}},
  };
  for (const TTargetCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetOleDropRTF(c.RTFOn);
    wincore::TComRef<TRecTarget> target;
    target.Reset(new TRecTarget(), true);
    target->SetAcceptText(c.AcceptText);
    target->SetAcceptFiles(c.AcceptFiles);
    target->SetAcceptURLs(c.AcceptURLs);
    target->SetAcceptCols(c.AcceptCols);
    wincore::TComRef<oletest::TBytesData> data;
    data.Reset(Offering(c.Offer), true);
    // The effect goes in as what the source allows and comes out as the choice, so it is filled
    // again before the next two calls; otherwise they would be limited to the previous answer.
    DWORD effect = c.Allowed;
    EXPECT_EQ(target->DragEnter(data.Get(), c.Keys, POINTL{10, 20}, &effect), S_OK);
    EXPECT_EQ(effect, c.Enter);
    EXPECT_EQ(target->Enters, 1);
    effect = c.Allowed;
    EXPECT_EQ(target->DragOver(c.Keys, POINTL{11, 21}, &effect), S_OK);
    EXPECT_EQ(effect, c.Over);
    effect = c.Allowed;
    // At the drop the button is already up, so its bit is taken out of the keys while Ctrl stays.
    EXPECT_EQ(target->Drop(data.Get(), c.Keys & ~MK_LBUTTON, POINTL{12, 22}, &effect), S_OK);
    EXPECT_EQ(effect, c.DropEffect);
    EXPECT_EQ(target->Got, c.Delivered);
    if (!c.Delivered.empty()) {
      // The three calls use different points, so 12 shows that the delivery carries the point of
      // the drop and not that of the entry or the hovering. A case without delivery records no
      // point.
      EXPECT_EQ(target->LastPt.x, 12);
    }
  }
}

// Follows the state a target keeps between calls: the formats and the link found on entry, which
// hovering uses without being given the data object, and which leaving has to clear.
TEST_F(GridDragDrop, TheTargetKnowsTheFormatsOnEntryAndForgetsTheLinkOnLeaving) {
  wincore::TComRef<TRecTarget> target;
  target.Reset(new TRecTarget(), true);
  wincore::TComRef<oletest::TBytesData> data;
  data.Reset(Offering({"text", "url", "files"}), true);
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
  target->DragEnter(data.Get(), MK_LBUTTON, POINTL{0, 0}, &effect);
  EXPECT_EQ(effect, DROPEFFECT_LINK);
  // One address format sets both dfURL and dfURI.
  EXPECT_TRUE((target->GetDropFormats() == TDropFormats{dfText, dfURL, dfURI, dfFile}));
  // The hover step may refuse.
  target->Veto = true;
  effect = DROPEFFECT_COPY;
  target->DragOver(MK_LBUTTON, POINTL{1, 1}, &effect);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  target->Veto = false;
  EXPECT_EQ(target->DragLeave(), S_OK);
  EXPECT_EQ(target->Leaves, 1);
  // After leaving, hovering goes by the keys again.
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  target->DragOver(MK_LBUTTON, POINTL{1, 1}, &effect);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  // URLs not accepted: neither dfURL nor dfURI.
  target->SetAcceptURLs(false);
  target->DragEnter(data.Get(), MK_LBUTTON, POINTL{0, 0}, &effect);
  EXPECT_TRUE((target->GetDropFormats() == TDropFormats{dfText, dfFile}));
  // The second entry was followed by neither a leave nor a drop, and still the target holds no
  // reference to the data object.
  EXPECT_EQ(data->Refs(), 1u);
}

// The primary button is the left one, or the right one when the buttons are swapped; releasing it
// drops, and Escape cancels even while it is held. DragStopped is told first and just when the
// drag ends, QueryDrag on each question.
TEST_F(GridDragDrop, TheSourceEndsTheDragByEscapeAndThePrimaryButton) {
  struct TCase {
    const char* Name;
    bool Swapped;
    BOOL Escape;
    DWORD Keys;
    HRESULT Want;
    std::vector<std::string> Calls;
  };
  const std::vector<TCase> cases = {
      {"button held", false, FALSE, MK_LBUTTON, S_OK, {"query"}},
      {"Escape with the button held", false, TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL, {"stopped", "query"}},
      {"button up", false, FALSE, MK_CONTROL, DRAGDROP_S_DROP, {"stopped", "query"}},
      {"only the right button", false, FALSE, MK_RBUTTON, DRAGDROP_S_DROP, {"stopped", "query"}},
      {"swapped: right button held", true, FALSE, MK_RBUTTON, S_OK, {"query"}},
      {"swapped: right button up", true, FALSE, MK_LBUTTON, DRAGDROP_S_DROP, {"stopped", "query"}},
      {"swapped: Escape", true, TRUE, MK_RBUTTON, DRAGDROP_S_CANCEL, {"stopped", "query"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SwapMouseButton(c.Swapped ? TRUE : FALSE);
    wincore::TComRef<TRecSource> source;
    source.Reset(new TRecSource(), true);
    EXPECT_EQ(source->QueryContinueDrag(c.Escape, c.Keys), c.Want);
    EXPECT_EQ(source->Calls, c.Calls);
  }
  wincore::TComRef<TRecSource> source;
  source.Reset(new TRecSource(), true);
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_NONE), DRAGDROP_S_USEDEFAULTCURSORS);
  // The flag follows the latest feedback: none sets it and the move clears it again. The starter
  // of a drag reads it to tell a drop from a release over nothing.
  EXPECT_TRUE(source->GetNoAccept());
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
  EXPECT_FALSE(source->GetNoAccept());
  EXPECT_EQ(source->Calls, (std::vector<std::string>{"effect 0", "effect 2"}));
}

// Whole drags on the headless back end: a press in form A starts a drag that the script carries
// to form B, whose window a TRecTarget serves.
class GridDragDropWindows : public GridDragDrop {
protected:
  void SetUp() override {
    GridDragDrop::SetUp();
    A = NewForm(200, 150);
    B = NewForm(200, 150);
    // Form A is 200 wide, so 400 keeps B clear of it and a point in B cannot hit A.
    B->SetLeft(400);
    A->Show();
    B->Show();
    Pump();
    Target.Reset(new TRecTarget(), true);
    ASSERT_EQ(RegisterDragDrop(B->GetHandle(), Target.Get()), S_OK);
  }
  void TearDown() override {
    // Done first, while B still has the window the target is registered for.
    RevokeDragDrop(B->GetHandle());
    Target.Reset();
    GridDragDrop::TearDown();
  }
  // Presses in A, where Start runs the drag, then moves to B and lets go there (or runs Steps).
  HRESULT Drag(std::function<HRESULT()> Start, std::vector<std::function<void()>> Steps = {}) {
    HRESULT result = E_FAIL;
    A->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { result = Start(); };
    TPoint from = ScreenPoint(A, 50, 50), to = ScreenPoint(B, 60, 40);
    // Two moves before the release: entry at (60, 40) of B, then hovering and dropping 3 further
    // on, at (63, 43).
    if (Steps.empty())
      Steps = {[to] { Headless::MouseMove(to.x, to.y); }, [to] { Headless::MouseMove(to.x + 3, to.y + 3); },
               [to] { Headless::ButtonUp(1, to.x + 3, to.y + 3); }};
    Headless::ScriptDrag(Steps);
    Headless::ButtonDown(1, from.x, from.y);
    Pump();
    // The handler refers to this call's local variables and must not outlive it.
    A->OnMouseDown = nullptr;
    return result;
  }
  TForm* A = nullptr;
  TForm* B = nullptr;
  wincore::TComRef<TRecTarget> Target;
};

// The same target takes five kinds of drag... from cell text to a column, with Got cleared in
// between, so a delivery that fails cannot be hidden by the one before.
TEST_F(GridDragDropWindows, TextRichTextColumnsAndCellsTravelFromOneWindowToAnother) {
  SetOleDropRTF(true);
  // A value outside the effects, so the checks show that the drag wrote it.
  DWORD effect = 99;
  wincore::TComRef<TNSGDropSource> source;
  source.Reset(new TNSGDropSource(), true);
  EXPECT_EQ(Drag([&] { return DragCellText(source.Get(), u"a\tb", u"{\\rtf1 b}", effect, DROPEFFECT_COPY, nullptr); }),
            DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  EXPECT_EQ(Target->Got, (std::vector<std::string>{"rtf {\\rtf1 b}"}));
  EXPECT_EQ(Target->LastPt, ScreenPoint(B, 63, 43));

  // With the switch off the same call, still given rich text, delivers the plain text. Both
  // effects are allowed now, and without Ctrl that becomes a move.
  SetOleDropRTF(false);
  Target->Got.clear();
  EXPECT_EQ(Drag([&] { return DragCellText(source.Get(), u"a\tb", u"{\\rtf1 b}", effect, DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr); }),
            DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  EXPECT_EQ(Target->Got, (std::vector<std::string>{"text a\tb"}));

  // The grid's own drags: its cells into another grid, and a column.
  TMemoryStream cells;
  ThreeCells(cells);
  auto* into = AddGrid({.Bounds = TRect{0, 260, 400, 290}, .ColCount = 5, .RowCount = 3});
  // Gives the target a grid to load dropped cells into, so the check reaches the cell contents and
  // not just the byte count.
  Target->Into = into;
  Target->Got.clear();
  // Plain text travels along with the cells, and the cells win.
  EXPECT_EQ(Drag([&] { return static_cast<HRESULT>(G->DragCellText(u"one\ttwo\tthree", u"one", &cells, DROPEFFECT_COPY)); }),
            DRAGDROP_S_DROP);
  EXPECT_EQ(Target->Got, (std::vector<std::string>{"cells " + std::to_string(cells.GetSize())}));
  EXPECT_EQ(into->GetCells(1, 1), u"one");
  EXPECT_EQ(into->GetCells(2, 1), u"two \u00E4");
  EXPECT_EQ(into->GetCells(3, 1), u"three");

  // Columns are refused unless this is set.
  Target->SetAcceptCols(true);
  Target->Got.clear();
  EXPECT_EQ(Drag([&] { return static_cast<HRESULT>(G->DragGridColumn(3, DROPEFFECT_MOVE)); }), DRAGDROP_S_DROP);
  EXPECT_EQ(Target->Got, (std::vector<std::string>{"col 3"}));
  // The source served two drags and was let go after both.
  EXPECT_EQ(source->Refs(), 1u);
}

TEST_F(GridDragDropWindows, FilesAndAddressesOfForeignSourcesArrive) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Offer;
    std::vector<std::string> Delivered;
  };
  const std::vector<TCase> cases = {
      {"files", {"files"}, {"files /tmp/a.txt /tmp/b \xC3\xBC.csv"}},
      {"an address with text", {"url", "text"}, {"url hello \xC3\xA9"}},
      {"an address alone", {"url"}, {"url https://example.org/"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Target->Got.clear();
    wincore::TComRef<oletest::TBytesData> data;
    data.Reset(Offering(c.Offer), true);
    wincore::TComRef<TNSGDropSource> source;
    source.Reset(new TNSGDropSource(), true);
    DWORD effect = 0;
    // Goes to DoDragDrop directly, with a data object that is not the grid's, so nothing of the
    // grid's own starter is involved. Whether address or text is listed first makes no difference:
    // the text is what arrives with the url.
    EXPECT_EQ(Drag([&] { return DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY | DROPEFFECT_LINK, &effect); }),
              DRAGDROP_S_DROP);
    EXPECT_EQ(Target->Got, c.Delivered);
    EXPECT_EQ(data->Refs(), 1u);
  }
}

// Releasing the button ends the OLE loop, but with no effect in the last feedback DragCellText
// reports a cancel, so a caller that removes moved data has no reason to do so.
TEST_F(GridDragDropWindows, TheStarterCancelsWhenTheLastFeedbackHadNoEffect) {
  wincore::TComRef<TRecSource> source;
  source.Reset(new TRecSource(), true);
  DWORD effect = 99;
  auto start = [&] { return DragCellText(source.Get(), u"x", u"", effect, DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr); };
  // A target that refuses the text: the last feedback had no effect.
  Target->SetAcceptText(false);
  EXPECT_EQ(Drag(start), DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_TRUE(source->GetNoAccept());
  EXPECT_TRUE(Target->Got.empty());
  // Escape while the button is held, over a target that takes the text.
  Target->SetAcceptText(true);
  TPoint to = ScreenPoint(B, 60, 40);
  source->Calls.clear();
  // The last step is the release that follows Escape; the drag may be over before it is reached.
  EXPECT_EQ(Drag(start, {[to] { Headless::MouseMove(to.x, to.y); }, [] { Headless::KeyDown(VK_ESCAPE); },
                         [to] { Headless::ButtonUp(1, to.x, to.y); }}),
            DRAGDROP_S_CANCEL);
  // Lifts key and button and empties the script, so that no leftover input enters the next drag.
  Headless::KeyUp(VK_ESCAPE);
  Headless::ButtonUp(1, to.x, to.y);
  Headless::ScriptDrag({});
  Pump();
  EXPECT_TRUE(Target->Got.empty());
  // One leave for the refused release and one for Escape.
  EXPECT_EQ(Target->Leaves, 2);
  EXPECT_EQ(source->Calls.back(), "query");
  // On the final question the stop is reported before the query, so the pair is the tail of the
  // log.
  EXPECT_EQ(source->Calls[source->Calls.size() - 2], "stopped");
  // The grid's own drag ends the same way over a window that takes nothing.
  MakeGrid({.ColCount = 3, .RowCount = 3});
  RevokeDragDrop(B->GetHandle());
  EXPECT_EQ(Drag([&] { return static_cast<HRESULT>(G->DragCellText(u"x", u"", nullptr, DROPEFFECT_COPY)); }),
            DRAGDROP_S_CANCEL);
  // Registered again so that TearDown finds the registration it revokes.
  ASSERT_EQ(RegisterDragDrop(B->GetHandle(), Target.Get()), S_OK);
}

}  // namespace grid_dragdrop_test
