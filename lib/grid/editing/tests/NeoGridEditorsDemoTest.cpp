// The grid demo's editors page as a person uses it, by keys: F2 and typing into the text kinds,
// Enter and Tab to keep the text, Esc to bring the old one back, a character the kind refuses
// left out; typing and Up / Down in the spin kinds, Space in the check box and on the button; the
// combo's list opened and an item picked; F4 and typing in the edit-button and unit kinds; Up in
// the date pickers, Down and Enter in the custom row's popup list; the remaining text kinds and
// the rich-text row typed into, and the same keys on a fresh page left with Esc. Headless, and on
// a real X server (Xvfb) with the editor left open in the screenshot, which stays under the build
// folder for a person to look at; each open editor lies over its cell; an open date editor with
// its calendar is compared with its golden.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"

namespace editors_demo_test {

// Rows of the page: one per editor kind in the order of TEditorType, after the header row.
constexpr const char* Keys =
    "key:f2,type:xyz,key:enter,"                  // edNormal (row 1)
    "click:1:12,key:f2,type:7a,key:tab,"          // edNumeric: the letter is refused
    "click:1:19,key:f2,type:ABC,key:enter,"       // edLowerCase
    "click:1:16,key:f2,type:zzz,key:escape,"      // edMixedCase: Esc keeps the old text
    "click:1:2,key:f2,type:40,key:up,key:enter,"  // edSpinEdit: typed, then stepped up
    "click:1:21,key:f2,key:down,key:tab,"         // edFloatSpinEdit: Tab opens the next row's spin
    "key:up,key:enter,"                           // edTimeSpinEdit: an hour on
    "click:1:23,key:f2,key:up,key:enter,"         // edDateSpinEdit: a month on
    "click:1:6,key:f2,key:space,key:enter,"       // edCheckBox: N toggled to Y
    "click:1:10,key:f2,key:space,"                // edButton: its click answers "Pressed"
    "click:1:3,key:f2,key:alt+down,key:down,key:enter,"  // edComboEdit: the list opened, the next city
    "click:1:4,key:f2,key:down,key:enter,"        // edComboList: Down picks the next city
    "click:1:5,key:f2,key:f4,key:enter,"          // edEditBtn: the button's answer
    "click:1:24,key:f2,key:end,type:3x,key:enter,"   // edNumericEditBtn: the letter is refused
    "click:1:25,key:f2,key:end,type:.1,key:enter,"   // edFloatEditBtn: a second separator is dropped
    "click:1:18,key:f2,key:home,type:1,key:enter,"   // edUnitEditBtn: the value typed, the unit kept
    "click:1:25,key:down,key:down,key:down,key:down,key:down,key:down,key:down,key:down,key:down,"
    "key:down,key:down,key:down,key:down,key:down,key:down,key:down,key:down,"   // on to row 42
    "key:f2,key:home,type:x4,key:enter,"          // edNumericUnitEditBtn: the letter is refused
    "key:down,key:f2,key:home,type:-,key:enter,"  // edFloatUnitEditBtn
    "key:down,key:f2,key:end,type:5,key:enter,"   // edMaskEditBtn (no mask given)
    "key:ctrl+home";                              // back to the top

class EditorsRun : public TGridDemoShot {
public:
  bool Run(const std::string& Name, const std::string& Actions, bool Xvfb) {
    return RunDemo("--editors --report", Name, Actions, Xvfb);
  }
  bool Says(const std::string& Line) const { return Output.find(Line + "\n") != std::string::npos; }
  bool SaysALineStarting(const std::string& Start) const { return Output.find("\n" + Start) != std::string::npos; }
};

void KeysScenario(bool Xvfb) {
  EditorsRun run;
  ASSERT_TRUE(run.Run(Xvfb ? "EditorsDemoXvfb.png" : "EditorsDemo.png",
                      std::string(Keys) + ",click:1:15,key:f2,type:open", Xvfb))
      << run.Command;
  EXPECT_TRUE(run.Says("edNormal=xyz")) << run.Output;
  EXPECT_TRUE(run.Says("edNumeric=7")) << run.Output;
  EXPECT_TRUE(run.Says("edLowerCase=abc")) << run.Output;
  EXPECT_TRUE(run.Says("edMixedCase=John Smith")) << run.Output;
  // The open editor of edCapital shows what was typed, the cell is written as it is typed.
  EXPECT_TRUE(run.Says("edCapital=OPEN")) << run.Output;
  EXPECT_TRUE(run.Says("edSpinEdit=41")) << run.Output;
  EXPECT_TRUE(run.Says("edFloatSpinEdit=1.40")) << run.Output;
  EXPECT_TRUE(run.Says("edTimeSpinEdit=9:15:00 AM")) << run.Output;
  EXPECT_TRUE(run.Says("edDateSpinEdit=7/1/2024")) << run.Output;
  EXPECT_TRUE(run.Says("edCheckBox=Y")) << run.Output;
  EXPECT_TRUE(run.Says("edButton=Pressed")) << run.Output;
  EXPECT_TRUE(run.Says("edComboEdit=London")) << run.Output;
  EXPECT_TRUE(run.Says("edComboList=Rome")) << run.Output;
  EXPECT_TRUE(run.Says("edEditBtn=Pressed")) << run.Output;
  EXPECT_TRUE(run.Says("edNumericEditBtn=73")) << run.Output;
  EXPECT_TRUE(run.Says("edFloatEditBtn=7.51")) << run.Output;
  EXPECT_TRUE(run.Says("edUnitEditBtn=112 cm")) << run.Output;
  EXPECT_TRUE(run.Says("edNumericUnitEditBtn=43 kg")) << run.Output;
  EXPECT_TRUE(run.Says("edFloatUnitEditBtn=-3.5 kg")) << run.Output;
  EXPECT_TRUE(run.Says("edMaskEditBtn=12-345")) << run.Output;
  // Rows the keys never reached keep their samples.
  EXPECT_TRUE(run.Says("edTrackbarDropDown=5")) << run.Output;
}

TEST(NeoGridEditorsDemo, HeadlessKeysEditTheKinds) { KeysScenario(false); }

// The list combo opened with the mouse on its cell and its list dropped by the keys: the screen
// shows the list of cities over the grid, the current one highlighted.
TEST(NeoGridEditorsDemo, TheOpenComboListMatchesItsPicture) {
  EditorsRun run;
  ASSERT_TRUE(run.Run("EditorsComboOpen.png", "click:1:4,key:f2,key:alt+down", false)) << run.Command;
  TSurface want(1, 1);
  const std::string golden = std::string(ZELK_TEST_DATA) + "/editors-combo-open.png";
  ASSERT_TRUE(want.LoadFromPng(golden)) << "no golden picture " << golden;
  ASSERT_EQ(run.Shot.Width(), want.Width());
  ASSERT_EQ(run.Shot.Height(), want.Height());
  int off = 0;
  for (int y = 0; y < want.Height(); ++y)
    for (int x = 0; x < want.Width(); ++x) off += run.Shot.Pixel(x, y) != want.Pixel(x, y);
  EXPECT_EQ(off, 0) << "see " << ZELK_TEST_OUTPUT << "/EditorsComboOpen.png";
}

TEST(NeoGridEditorsDemo, XvfbKeysEditTheKinds) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  KeysScenario(true);
}

// The row R brought into view and made current: a click on the rows the page shows from the
// start, Down from row 20 for the ones below.
std::string ToRow(int R) {
  if (R <= 20) return "click:1:" + std::to_string(R);
  std::string nav = "click:1:20";
  for (int r = 20; r < R; ++r) nav += ",key:down";
  return nav;
}

// The text kinds the first walk leaves out, and the rich-text row: each row's keys after F2
// (which selects the cell's text), the key that keeps the text, and the line the report gives.
// The rich-text editor keeps Enter, the arrows (the grid wraps words) and Esc for itself: Tab
// ends it, and its cell then holds the rich text, whose lines follow the first one.
struct TTextRow {
  const char* Kind;
  int Row;
  const char* Keys;
  const char* Keep;
  const char* Expected;
  const char* Sample;
};
constexpr TTextRow TextRows[] = {
    {"edPositiveNumeric", 13, "type:-7x2", "enter", "72", "42"},     // no minus, no letter
    {"edFloat", 14, "type:-1.5.2x", "enter", "-1.52", "-3.25"},       // one separator, no letter
    {"edPassword", 17, "type:pw", "tab", "pw", "secret"},
    {"edUpperCase", 20, "type:abc", "enter", "ABC", "UPPER"},
    {"edRichEdit", 27, "type:Bold", "tab", "{\\rtf1\\ansi", "Rich"},     // the first line's start
    {"edValidChars", 30, "type:4x5", "enter", "45", "0123"},          // only the grid's ValidChars
    {"edPositiveFloat", 41, "type:-1.5", "enter", "1.5", "2.5"},      // no minus
};

bool IsRichRow(const TTextRow& Row) { return std::string(Row.Kind) == "edRichEdit"; }

// The rows walked one after the other, each edit ended by its key or, with Escape, by Esc (the
// rich-text row, which does not take Esc, is left out then).
std::string TextRowKeys(bool Escape) {
  std::string keys;
  for (const TTextRow& row : TextRows) {
    if (Escape && IsRichRow(row)) continue;
    keys += (keys.empty() ? "" : ",") + ToRow(row.Row) + ",key:f2," + row.Keys + ",key:" + (Escape ? "escape" : row.Keep);
  }
  return keys;
}

TEST(NeoGridEditorsDemo, HeadlessKeysEditTheOtherTextKinds) {
  EditorsRun run;
  ASSERT_TRUE(run.Run("EditorsDemoTextKinds.png", TextRowKeys(false), false)) << run.Command;
  for (const TTextRow& row : TextRows) {
    const std::string line = std::string(row.Kind) + "=" + row.Expected;
    EXPECT_TRUE(IsRichRow(row) ? run.SaysALineStarting(line) : run.Says(line)) << row.Kind << "\n" << run.Output;
  }
  // The rich text's paragraph holds the typed word.
  EXPECT_TRUE(run.SaysALineStarting("\\pard\\f0\\fs16 Bold}")) << run.Output;
}

// The same keys on a fresh copy of the page, each edit left with Esc: every cell keeps its sample.
TEST(NeoGridEditorsDemo, HeadlessEscOnACopyKeepsEveryText) {
  EditorsRun run;
  ASSERT_TRUE(run.Run("EditorsDemoTextKindsEsc.png", TextRowKeys(true), false)) << run.Command;
  for (const TTextRow& row : TextRows) {
    if (IsRichRow(row)) continue;
    EXPECT_TRUE(run.Says(std::string(row.Kind) + "=" + row.Sample)) << row.Kind << "\n" << run.Output;
  }
  EXPECT_EQ(run.Output.find("Editor="), std::string::npos) << "an editor stayed open\n" << run.Output;
}

// The drop-down rows, 31 to 40: the grid is brought there by keys, each row's editor opened with
// F2, driven by its own keys and left with Down, which writes its value and moves on.
std::string ToDropDownRows() {
  std::string nav = "click:1:20";
  for (int i = 0; i < 11; ++i) nav += ",key:down";
  return nav;
}

constexpr const char* DropDownKeys =
    "key:f2,type:7,key:down,"                               // track bar: typed position
    "key:f2,type:New,key:down,"                             // memo: typed before the first line
    "key:f2,key:end,type:+3,key:enter,key:down,"            // calculator: Enter finishes 12+3
    "key:f2,type:1,key:escape,key:down,"                    // clock: Esc keeps the old time
    "key:f2,key:alt+down,key:down,key:enter,key:down,"      // details: the next item picked
    "key:f2,key:alt+down,key:down,key:enter,key:down,"      // multi-column list: the next row
    "key:f2,key:alt+down,key:down,key:enter,key:down,"      // colour: the next colour of the list
    "key:f2,key:alt+down,key:right,key:enter,key:down,"     // image: the next image
    "key:f2,key:alt+down,key:down,key:enter,key:down,"      // drop-down grid: the next row
    "key:f2,type:x,key:enter";                              // control: typed text

void DropDownKeysScenario(bool Xvfb) {
  EditorsRun run;
  ASSERT_TRUE(run.Run(Xvfb ? "EditorsDemoDropDownsXvfb.png" : "EditorsDemoDropDowns.png",
                      ToDropDownRows() + "," + DropDownKeys, Xvfb))
      << run.Command;
  for (const char* line : {"edTrackbarDropDown=7", "edMemoDropDown=NewMemo", "edCalculatorDropDown=15.00",
                           "edTimePickerDropDown=09:00:00", "edDetailDropDown=Summary", "edGridDropDown=Cherry",
                           "edColorPickerDropDown=Lime", "edImagePickerDropDown=1", "edNeoGridDropDown=Cherry",
                           "edControlDropDown=x"})
    EXPECT_TRUE(run.Says(line)) << line << "\n" << run.Output;
}

// F2 on the rows of edNone and edDataCheckBox shows no editor.
TEST(NeoGridEditorsDemo, NoEditorOpensForNoneAndDataCheckBox) {
  for (const char* row : {"click:1:28,key:f2", "click:1:11,key:f2"}) {
    EditorsRun run;
    ASSERT_TRUE(run.Run("EditorsDemoNoEditor.png", row, false)) << run.Command;
    EXPECT_EQ(run.Output.find("Editor="), std::string::npos) << row << "\n" << run.Output;
    EXPECT_TRUE(run.Says("edNone=not edited")) << run.Output;
  }
}

TEST(NeoGridEditorsDemo, HeadlessDropDownKeysEditTheirKinds) { DropDownKeysScenario(false); }

TEST(NeoGridEditorsDemo, XvfbDropDownKeysEditTheirKinds) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  DropDownKeysScenario(true);
}

// How far an open editor's left, top, right and bottom edges lie from its cell's.
struct TEdges {
  int Left, Top, Right, Bottom;
};

// The editor the run's report names lies over its cell as Want says, and the run's picture differs
// from Base's inside that cell.
void ExpectEditorOverItsCell(const EditorsRun& Run, const EditorsRun& Base, TEdges Want) {
  const std::size_t at = Run.Output.find("Editor=");
  ASSERT_NE(at, std::string::npos) << Run.Output;
  int e[4], c[4];
  ASSERT_EQ(std::sscanf(Run.Output.c_str() + at, "Editor=%d,%d,%d,%d Cell=%d,%d,%d,%d", &e[0], &e[1], &e[2], &e[3],
                        &c[0], &c[1], &c[2], &c[3]),
            8);
  EXPECT_EQ(e[0], c[0] + Want.Left);
  EXPECT_EQ(e[1], c[1] + Want.Top);
  EXPECT_EQ(e[2], c[2] + Want.Right);
  EXPECT_EQ(e[3], c[3] + Want.Bottom);
  int changed = 0;
  for (int y = c[1]; y < c[3] - 1; ++y)
    for (int x = c[0]; x < c[2] - 1; ++x) changed += Run.At(x, y) != Base.At(x, y) ? 1 : 0;
  EXPECT_GT(changed, 20) << "the editor does not show over its cell";
}

// Each drop-down kind left open in a screenshot of its own (under the build folder, for a person
// to look at): the editor covers its cell less the grid line on the right and at the bottom, and
// the picture differs from the page without the editor inside that cell.
void OpenEditorPictures(bool Xvfb) {
  const std::string suffix = Xvfb ? "Xvfb.png" : ".png";
  EditorsRun base;
  ASSERT_TRUE(base.Run("EditorsDemoDropDownBase" + suffix, ToDropDownRows(), Xvfb)) << base.Command;
  std::string downs;
  for (int kind = 0; kind < 10; ++kind) {
    SCOPED_TRACE(kind);
    EditorsRun run;
    ASSERT_TRUE(run.Run("EditorsDemoDropDown" + std::to_string(30 + kind) + suffix, ToDropDownRows() + downs + ",key:f2",
                        Xvfb))
        << run.Command;
    downs += ",key:down";
    ExpectEditorOverItsCell(run, base, TEdges{0, 0, -1, -1});
  }
}

TEST(NeoGridEditorsOverCells, HeadlessEachDropDownEditorOpensOverItsCell) { OpenEditorPictures(false); }

// The rows of the kinds that open an editor of their own over the cell, other than the drop-downs
// (edCustom's list opens in a popup form below the cell, edNone and edDataCheckBox open nothing),
// with the editor's edges against the cell's: the cell less the grid line on the right and at the
// bottom, but the push button one pixel out on every side of that.
constexpr int OverCellRows[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16, 17,
                                18, 19, 20, 21, 22, 23, 24, 25, 27, 29, 30, 41, 42, 43, 44};
constexpr int ButtonRow = 10;

constexpr TEdges EdgesOf(int Row) { return Row == ButtonRow ? TEdges{-1, -1, 0, 0} : TEdges{0, 0, -1, -1}; }

// Under X the placement runs through the same code as headless: the text kind, the spin editor, the
// push button and the masked edit-button kind stand for the rest there.
constexpr int XvfbOverCellRows[] = {1, 2, 10, 44};

// Each of those kinds left open in a screenshot of its own, beside one of the same row without
// the editor: the editor's bounds are as above, and the pixels inside the cell differ.
template <std::size_t N>
void OpenOtherEditorPictures(bool Xvfb, const int (&Rows)[N]) {
  const std::string suffix = Xvfb ? "Xvfb.png" : ".png";
  for (const int row : Rows) {
    SCOPED_TRACE(row);
    EditorsRun base, run;
    const std::string name = "EditorsDemoOpen" + std::to_string(row);
    // The page opens on row 1; a click on the current cell would open its editor.
    const std::string nav = row == 1 ? "" : ToRow(row);
    ASSERT_TRUE(base.Run(name + "Base" + suffix, nav, Xvfb)) << base.Command;
    ASSERT_TRUE(run.Run(name + suffix, nav + (nav.empty() ? "" : ",") + "key:f2", Xvfb)) << run.Command;
    ExpectEditorOverItsCell(run, base, EdgesOf(row));
  }
}

TEST(NeoGridEditorsOverCells, HeadlessEachOtherEditorOpensOverItsCell) { OpenOtherEditorPictures(false, OverCellRows); }

TEST(NeoGridEditorsOverCells, XvfbEachOtherEditorOpensOverItsCell) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  OpenOtherEditorPictures(true, XvfbOverCellRows);
}

TEST(NeoGridEditorsOverCells, XvfbEachDropDownEditorOpensOverItsCell) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  OpenEditorPictures(true);
}

// The last row holds two lines on a row two lines high. F2 there opens the default editor over the
// cell with both lines; typed at the end of the second line, the cell follows as it is typed, and
// the picture left with the open editor (under the build folder for a person to look at) shows ink
// on both lines. Ctrl+Enter types a third line, which Enter keeps.
void MultiLineScenario(bool Xvfb) {
  const std::string suffix = Xvfb ? "Xvfb.png" : ".png";
  const std::string nav = "key:ctrl+end";
  EditorsRun base, run, third;
  ASSERT_TRUE(base.Run("EditorsDemoMultiLineBase" + suffix, nav, Xvfb)) << base.Command;
  ASSERT_TRUE(run.Run("EditorsDemoMultiLine" + suffix, nav + ",key:f2,key:ctrl+end,key:space,type:typed", Xvfb)) << run.Command;
  ExpectEditorOverItsCell(run, base, TEdges{0, 0, -1, -1});
  EXPECT_TRUE(run.Says("edNormal (lines)=First line\r\nSecond line typed")) << run.Output;
  int c[4];
  const std::size_t at = run.Output.find("Cell=");
  ASSERT_NE(at, std::string::npos) << run.Output;
  ASSERT_EQ(std::sscanf(run.Output.c_str() + at, "Cell=%d,%d,%d,%d", &c[0], &c[1], &c[2], &c[3]), 4);
  const int middle = (c[1] + c[3]) / 2;
  const auto dark = [](COLORREF Pixel) { return GetRValue(Pixel) + GetGValue(Pixel) + GetBValue(Pixel) < 3 * 128; };
  EXPECT_GT(run.Count(c[0], c[1], c[2] - 1, middle, dark), 20) << "no first line in the editor";
  EXPECT_GT(run.Count(c[0], middle, c[2] - 1, c[3] - 1, dark), 20) << "no second line in the editor";
  // Without the editor the grid paints both lines of the cell.
  EXPECT_GT(base.Count(c[0], c[1], c[2] - 1, middle, dark), 20) << "the grid paints no first line";
  EXPECT_GT(base.Count(c[0], middle, c[2] - 1, c[3] - 1, dark), 20) << "the grid paints no second line";
  ASSERT_TRUE(third.Run("EditorsDemoMultiLineThird" + suffix,
                        nav + ",key:f2,key:ctrl+end,key:ctrl+enter,type:Third,key:enter", Xvfb))
      << third.Command;
  EXPECT_TRUE(third.Says("edNormal (lines)=First line\r\nSecond line\r\nThird")) << third.Output;
  EXPECT_EQ(third.Output.find("Editor="), std::string::npos) << "Enter left the editor open\n" << third.Output;
}

TEST(NeoGridEditorsDemo, HeadlessTheMultiLineRowEditsBothLines) { MultiLineScenario(false); }

// The columns of the rectangle [L, R) x [T, B) of Run's picture that hold dark ink: the width of
// what is written there.
int InkColumns(const EditorsRun& Run, int L, int T, int R, int B) {
  int columns = 0;
  for (int x = L; x < R; ++x)
    columns += Run.Count(x, T, x + 1, B, [](COLORREF P) { return GetRValue(P) + GetGValue(P) + GetBValue(P) < 3 * 128; }) > 0;
  return columns;
}

// The text row's editor open while the grid zooms in and out (Ctrl+wheel): it keeps covering its
// cell, and its text (the caret at its end, nothing selected) grows and shrinks with the zoom.
TEST(NeoGridEditorsDemo, HeadlessAnOpenEditorFollowsTheZoom) {
  const std::string open = "key:f2,key:end";
  // The width of the written text in the editor over its cell, from the run's report.
  auto textWidth = [](const EditorsRun& Run) {
    int c[4] = {0, 0, 0, 0};
    const std::size_t at = Run.Output.find("Cell=");
    EXPECT_NE(at, std::string::npos) << Run.Output;
    if (at != std::string::npos) {
      EXPECT_EQ(std::sscanf(Run.Output.c_str() + at, "Cell=%d,%d,%d,%d", &c[0], &c[1], &c[2], &c[3]), 4);
    }
    return InkColumns(Run, c[0], c[1], c[2] - 1, c[3] - 1);
  };
  EditorsRun unzoomed;
  ASSERT_TRUE(unzoomed.Run("EditorsDemoZoomNone.png", open, false)) << unzoomed.Command;
  const int plain = textWidth(unzoomed);
  ASSERT_GT(plain, 10) << unzoomed.Output;
  for (const int notches : {3, -2}) {
    SCOPED_TRACE(notches);
    const std::string zoom = "ctrl-wheel:" + std::to_string(notches);
    EditorsRun base, run;
    ASSERT_TRUE(base.Run("EditorsDemoZoomBase.png", zoom, false)) << base.Command;
    ASSERT_TRUE(run.Run("EditorsDemoZoom" + std::to_string(notches) + ".png", open + "," + zoom, false)) << run.Command;
    ExpectEditorOverItsCell(run, base, TEdges{0, 0, -1, -1});
    const int zoomed = textWidth(run);
    if (notches > 0)
      EXPECT_GT(zoomed, plain * 6 / 5) << "the editor's text does not grow with the zoom";
    else
      EXPECT_LT(zoomed, plain * 9 / 10) << "the editor's text does not shrink with the zoom";
  }
}

TEST(NeoGridEditorsDemo, XvfbTheMultiLineRowEditsBothLines) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  MultiLineScenario(true);
}

// The date rows and the edCustom row, each picked with the mouse and edited by keys: the date
// pickers step their focused field, the date-and-time row is reached with Down, and the custom
// row's popup list of colour names takes Down and Enter.
constexpr const char* DateKeys =
    "click:1:7,key:f2,key:up,key:enter,"                // edDateEdit: the month up
    "click:1:8,key:f2,key:up,key:enter,"                // edDateEditUpDown: the day up
    "click:1:9,key:f2,key:up,key:enter,"                // edTimeEdit: the hour up
    "click:1:26,key:f2,key:down,key:enter,"             // edCustom: Green to Blue in the popup
    "click:1:28,key:down,key:f2,key:up,key:enter,"      // edDateTimeEdit: the month up
    "click:1:7,key:f2,key:f4";                          // left open with its calendar dropped

void DateScenario(bool Xvfb) {
  EditorsRun run;
  ASSERT_TRUE(run.Run(Xvfb ? "EditorsDemoDatesXvfb.png" : "EditorsDemoDates.png", DateKeys, Xvfb)) << run.Command;
  EXPECT_TRUE(run.Says("edDateEdit=6/1/2024")) << run.Output;
  EXPECT_TRUE(run.Says("edDateEditUpDown=5/3/2024")) << run.Output;
  EXPECT_TRUE(run.Says("edTimeEdit=1:30:00 PM")) << run.Output;
  EXPECT_TRUE(run.Says("edCustom=Blue")) << run.Output;
  EXPECT_TRUE(run.Says("edDateTimeEdit=6/1/2024 12:30:00 PM")) << run.Output;
}

TEST(NeoGridEditorsDemo, HeadlessKeysEditTheDateAndCustomRows) { DateScenario(false); }

TEST(NeoGridEditorsDemo, XvfbKeysEditTheDateAndCustomRows) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  DateScenario(true);
}

// The date editor open on its cell with the calendar dropped below it (headless: the clock, and
// so today's mark, is the back end's own).
TEST(NeoGridEditorsDemo, AnOpenDateEditorWithItsCalendarMatchesItsGolden) {
  EditorsRun run;
  ASSERT_TRUE(run.Run("EditorsDemoDateDropped.png", "click:1:7,key:f2,key:f4", false)) << run.Command;
  TSurface golden(1, 1);
  ASSERT_TRUE(golden.LoadFromPng(std::string(ZELK_TEST_DATA) + "/editors-date-dropped.png"));
  ASSERT_EQ(run.Shot.Width(), golden.Width());
  ASSERT_EQ(run.Shot.Height(), golden.Height());
  int off = 0;
  for (int y = 0; y < golden.Height(); ++y)
    for (int x = 0; x < golden.Width(); ++x)
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((run.Shot.Pixel(x, y) >> shift) & 0xFF) -
                     static_cast<int>((golden.Pixel(x, y) >> shift) & 0xFF)) > 2) {
          ++off;
          break;
        }
  EXPECT_EQ(off, 0) << "see " << ZELK_TEST_OUTPUT << "/EditorsDemoDateDropped.png";
}

}  // namespace editors_demo_test
