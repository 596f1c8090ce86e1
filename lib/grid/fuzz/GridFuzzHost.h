#pragma once
// The form the grid fuzz targets' grids sit on, made once on the headless back end: a grid needs a
// window for its canvas, and a stream stores the writing grid's window.
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

namespace fuzz {

inline TForm* GridHost() {
  static TForm* form = [] {
    Headless::Use();
    return new TForm(Application);
  }();
  return form;
}

}  // namespace fuzz
