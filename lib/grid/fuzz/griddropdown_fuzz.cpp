// libFuzzer target: the grid dropdown's lookup and narrowing (see README.md beside this file).
//
// The first byte picks the options: bit 0 UseItems (else the rows are written into the popup grid),
// bits 1-2 the lookup method (lookup, narrowing, none; 3 is a lookup), bit 3 case-sensitive, bit 4
// a pick-only edit, bits 5-6 the lookup column (0 .. 3, the rows have three columns). The rest,
// read as UTF-8, is the keys (the first line; character 8 is Backspace) and then one row per line
// with its columns separated by ";". Every key goes through LookupChar. A lookup gives -1 or an
// item (a data row without items); a narrowing gives -1 or the first data row, and then every row
// the popup grid shows holds the typed text in its lookup column (case-folded unless
// case-sensitive); an empty typed text shows every row. The keyboard selectors then walk the rows
// and must leave the item index on an item or at -1.
#include <cstdint>
#include <memory>
#include <vector>

#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/fuzz/FuzzSupport.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

using namespace NeoCustomGridDropDown;

namespace {

constexpr std::size_t MaxRows = 64;
constexpr std::size_t MaxKeys = 32;

TForm* Host() {
  static TForm* form = [] {
    Headless::Use();
    auto* f = new TForm(Application);
    f->SetBounds(0, 0, 400, 300);
    f->Show();
    return f;
  }();
  return form;
}

String Folded(const String& S, bool CaseSensitive) { return CaseSensitive ? S : AnsiUpperCase(S); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  const std::uint8_t pick = Data[0];
  const bool useItems = pick & 1;
  const Integer method = (pick >> 1) & 3;
  const TLookupMethod lookup = method == 1 ? lmNarrowDown : method == 2 ? lmNone : lmLookup;
  const bool caseSensitive = pick & 8;
  const Integer column = (pick >> 5) & 3;

  const std::vector<String> lines = [&] {
    std::vector<String> all;
    for (const String& line : fuzz::Fields(fuzz::Utf8(Data + 1, Size - 1), u'\n', MaxRows + 1))
      all.push_back(line);
    return all;
  }();
  const String keys = lines[0].substr(0, MaxKeys);

  auto edit = std::make_unique<TCustomNeoGridDropDown>(nullptr);
  edit->SetParent(Host());
  edit->SetBounds(10, 10, 160, 21);
  for (const char16_t* header : {u"A", u"B", u"C"}) edit->GetColumns()->Add()->SetHeader(header);
  edit->SetUseItems(useItems);
  edit->SetLookupMethod(lookup);
  edit->SetCaseSensitive(caseSensitive);
  edit->SetStyle(pick & 16 ? dsDropDownList : dsDropDown);
  edit->SetLookupColumn(column);

  Integer rows = 0;
  if (useItems) {
    edit->BeginUpdate();
    for (std::size_t i = 1; i < lines.size() && !lines[i].empty(); ++i, ++rows) {
      TStringList* text = edit->GetItems()->Add()->GetText();
      text->SetStrictDelimiter(true);
      text->SetDelimiter(u';');
      text->SetDelimitedText(lines[i]);
    }
    edit->EndUpdate();
  } else {
    TNeoColGrid* grid = edit->GetGrid();
    grid->SetColCount(3);
    for (std::size_t i = 1; i < lines.size() && !lines[i].empty(); ++i) ++rows;
    grid->SetRowCount(rows + 1);
    for (Integer r = 0; r < rows; ++r) {
      const std::vector<String> fields =
          fuzz::Fields(lines[static_cast<std::size_t>(r) + 1], u';', 3);
      for (Integer c = 0; c < 3; ++c) grid->SetCells(c, r + 1, fields[static_cast<std::size_t>(c)]);
    }
  }

  TNeoColGrid* grid = edit->GetGrid();
  for (Char key : keys) {
    const Integer found = edit->LookupChar(key);
    if (lookup == lmNone && found != -1) fuzz::Finding("no lookup found a row");
    if (lookup == lmLookup && found != -1) {
      const Integer last = useItems ? edit->GetItems()->GetCount() : grid->GetRowCount();
      if (found < 0 || found >= last) fuzz::Finding("a lookup gave no item");
    }
    if (lookup != lmNarrowDown || found < 0) continue;
    if (found != grid->GetFixedRows())
      fuzz::Finding("a narrowing gave another row than the first data row");
    const String search = Folded(Trim(edit->GetLookupEntry()), caseSensitive);
    if (column >= grid->GetColCount()) continue;
    if (search.empty() && grid->GetRowCount() - grid->GetFixedRows() != rows)
      fuzz::Finding("an empty narrowing hides rows", edit->GetLookupEntry());
    for (Integer r = grid->GetFixedRows(); r < grid->GetRowCount(); ++r) {
      const String cell = Folded(grid->GetCells(column, r), caseSensitive);
      if (cell.find(search) == String::npos)
        fuzz::Finding("a narrowing shows a row without the typed text", grid->GetCells(column, r),
                      edit->GetLookupEntry());
    }
  }
  edit->SelectFirst();
  edit->SelectNext();
  edit->SelectLast();
  edit->SelectPreviousPage();
  const Integer index = edit->GetItemIndex();
  if (index < -1 || (useItems && index >= edit->GetItems()->GetCount()))
    fuzz::Finding("the keyboard selectors left the item index beyond the items");
  return 0;
}
