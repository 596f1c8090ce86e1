#pragma once
// The fixture of the grid's file tests: a grid that records its export notifications, a folder of
// its own for the files a test writes, and the bytes and lines of those files.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/rtl/StringLists.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinUser.h"

// The Unicode text on the clipboard up to its NUL; empty when it holds none.
inline String ClipboardUnicodeText() {
  String text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    text.assign(static_cast<const Char*>(GlobalLock(h)), GlobalSize(h) / sizeof(Char));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text.substr(0, text.find(Char(0)));
}

// Puts Text on the clipboard in place of what it held, Owner (may be nullptr) its new owner.
inline void PutClipboardUnicodeText(const String& Text, HWND Owner = nullptr) {
  ASSERT_TRUE(OpenClipboard(Owner));
  EmptyClipboard();
  const std::size_t bytes = (Text.size() + 1) * sizeof(Char);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(block), Text.c_str(), bytes);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

// A grid that records the export notifications it is sent, in order. It overrides SaveCell (to
// give the same texts), as a program's class may: its writers ask SaveCell for every cell.
class TRecordingGrid : public TNeoStringGrid {
  ZELK_CLASS(TRecordingGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;
  void ExportNotification(TGridExportState State, Integer ARow) override { Notes.push_back({State, ARow}); }
  String SaveCell(Integer ACol, Integer ARow) override { return TNeoStringGrid::SaveCell(ACol, ARow); }
  std::vector<std::pair<TGridExportState, Integer>> Notes;
};

class GridFileTest : public TGridTest<TRecordingGrid> {
protected:
  void SetUp() override {
    TGridTest<TRecordingGrid>::SetUp();
    Folder = std::filesystem::temp_directory_path() /
             ("neogrid_files_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    TGridTest<TRecordingGrid>::TearDown();
    std::filesystem::remove_all(Folder);
  }
  // A grid of Cols x Rows cells, no fixed ones unless asked, columns 64 pixels wide.
  TRecordingGrid* MakeFileGrid(Integer Cols, Integer Rows, Integer FixedCols = 0, Integer FixedRows = 0) {
    TRecordingGrid* g = AddGrid(TGridTestLayout{.ColCount = Cols, .RowCount = Rows, .ColWidth = 64});
    g->SetFixedCols(FixedCols);
    g->SetFixedRows(FixedRows);
    if (!G) G = g;
    return g;
  }
  String Path(const std::string& Name) const { return UTF8ToString((Folder / Name).string()); }
  std::string Bytes(const std::string& Name) const {
    std::ifstream in(Folder / Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(const std::string& Name, const std::string& Content) const {
    std::ofstream(Folder / Name, std::ios::binary) << Content;
  }
  // The lines of a file in the encoding its byte-order mark names (else ANSI).
  std::vector<String> Lines(const std::string& Name) const {
    TStringList list;
    list.LoadFromFile(Path(Name));
    return list.ToStringArray();
  }

  std::filesystem::path Folder;
};
