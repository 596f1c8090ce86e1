#pragma once
// Every kind of dropdown edit the library has, each made by one call on a form, for the tests that
// hold for all of them.
#include <functional>
#include <vector>

#include "lib/dropdown/NeoColorPickerDropDown.h"
#include "lib/dropdown/NeoDetailDropDown.h"
#include "lib/dropdown/NeoDropDown.h"
#include "lib/dropdown/NeoImagePickerDropDown.h"
#include "lib/dropdown/NeoMemoDropDown.h"
#include "lib/dropdown/NeoMultiColumnDropDown.h"
#include "lib/dropdown/NeoTimePickerDropDown.h"
#include "lib/dropdown/NeoTrackBarDropDown.h"

struct TDropDownKind {
  const char* Name;
  // A new edit of the kind on Form at (10, 10), 160 x 21.
  std::function<TNeoCustomDropDown*(TForm*)> Make;
};

template <class T> TNeoCustomDropDown* MakeDropDownOn(TForm* Form) {
  auto* d = new T(Form);
  d->SetParent(Form);
  d->SetBounds(10, 10, 160, 21);
  return d;
}

inline const std::vector<TDropDownKind>& DropDownKinds() {
  static const std::vector<TDropDownKind> kinds = {
      {"list", MakeDropDownOn<TNeoDropDown>},
      {"time", MakeDropDownOn<TNeoTimePickerDropDown>},
      {"track bar", MakeDropDownOn<TNeoTrackBarDropDown>},
      {"memo", MakeDropDownOn<TNeoMemoDropDown>},
      {"image", MakeDropDownOn<TNeoImagePickerDropDown>},
      {"colour", MakeDropDownOn<TNeoColorPickerDropDown>},
      {"detail", MakeDropDownOn<TNeoDetailDropDown>},
      {"multi-column", MakeDropDownOn<TNeoMultiColumnDropDown>},
  };
  return kinds;
}
