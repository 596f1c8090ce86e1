// libFuzzer target: the values of a hexadecimal dropdown edit (see README.md beside this file).
//
// The first byte picks the route: even, the rest (as UTF-8) is a text set into the edit; odd,
// the rest (eight bytes, little-endian) is a double set with SetFloatValue. Either way the value
// the edit then shows, read with GetFloatValue and set again, reads back unchanged, and the text
// written by that setting stays when the value is set once more.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "lib/dropdown/NeoDropDown.h"
#include "platform/rtl/fuzz/FuzzSupport.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

namespace {

class THexDropDown : public TNeoDropDown {
public:
  using TNeoDropDown::TNeoDropDown;
  using TNeoCustomDropDown::SetEditType;
};

THexDropDown* Edit() {
  static THexDropDown* edit = [] {
    Headless::Use();
    auto* form = new TForm(Application);
    form->SetBounds(100, 100, 300, 100);
    auto* e = new THexDropDown(form);
    e->SetParent(form);
    e->SetBounds(10, 10, 200, 22);
    e->SetEditType(etHex);
    form->Show();
    return e;
  }();
  return edit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  THexDropDown* e = Edit();
  if (Size == 0) return 0;
  if (Data[0] % 2 == 0) {
    e->SetText(fuzz::Utf8(Data + 1, Size - 1));
  } else {
    std::uint8_t bytes[8] = {};
    std::memcpy(bytes, Data + 1, std::min<std::size_t>(Size - 1, 8));
    Double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    if (!std::isfinite(value)) return 0;
    e->SetFloatValue(value);
  }
  const String shown = e->GetText();
  const Double value = e->GetFloatValue();
  e->SetFloatValue(value);
  const String written = e->GetText();
  if (e->GetFloatValue() != value) fuzz::Finding("a hexadecimal value does not survive get and set", shown, written);
  e->SetFloatValue(e->GetFloatValue());
  if (e->GetText() != written) fuzz::Finding("a hexadecimal value is written two ways", written, e->GetText());
  return 0;
}
