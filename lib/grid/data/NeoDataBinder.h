#pragma once
// The data-binding interfaces: a binder (a component outside the grid that copies a data set into
// it) fills a grid through them without knowing its fixed rows and columns. It sees a table of
// data cells, 0-based, with a header row of its own. The grid is not reference counted through
// them: its owner frees it.
#include "platform/rtl/System.h"
#include "platform/win/ObjIdl.h"

// {778B63C9-34E3-4B65-A6B8-85E3EB1D17C3}
constexpr IID IID_INeoDataBinderBase{0x778B63C9, 0x34E3, 0x4B65, {0xA6, 0xB8, 0x85, 0xE3, 0xEB, 0x1D, 0x17, 0xC3}};
// {D23BDEAA-49B1-451A-9401-0D0D11A9957A}
constexpr IID IID_INeoDataBinderGrid{0xD23BDEAA, 0x49B1, 0x451A, {0x94, 0x01, 0x0D, 0x0D, 0x11, 0xA9, 0x95, 0x7A}};

// An update bracket around a binder's writes.
class INeoDataBinderBase : public IUnknown {
public:
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;

protected:
  ~INeoDataBinderBase() = default;
};

// A table of texts: counts, clearing and cells by data index.
class INeoDataBinderGrid : public INeoDataBinderBase {
public:
  virtual void BindSetColCount(Integer ACount) = 0;
  virtual void BindSetRowCount(Integer ACount) = 0;
  virtual void BindClear() = 0;
  virtual Integer BindGetRowCount() = 0;
  virtual void BindSetCell(Integer ACol, Integer ARow, const String& Value) = 0;
  virtual void BindSetHeader(Integer ACol, const String& Value) = 0;

protected:
  ~INeoDataBinderGrid() = default;
};
