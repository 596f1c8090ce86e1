/*
 * Ties each command line option to the function that runs its page, in one constant table handed
 * out as a read-only span. A caller picks an entry by its option and calls Run with the run's
 * settings, or calls Start where the entry has one to get the started form without playing
 * actions. The help texts sit in the same entries, so the options and their descriptions stay
 * together.
 */
#include "lib/grid/demo/DemoPage.h"

// These declarations must stay outside the unnamed namespace below: inside it they would name
// separate functions local to this file, and the link would fail. A new page needs its declaration
// here and an entry in the table.
int RunDefaultPage(const TDemoRun& ARun);
TDemoPageForm* StartDefaultPage();
int RunGridDropDownPage(const TDemoRun& ARun);
int RunCellsPage(const TDemoRun& ARun);
int RunTextsPage(const TDemoRun& ARun);
int RunFilterPage(const TDemoRun& ARun);
TDemoPageForm* StartFilterPage();
int RunNodesPage(const TDemoRun& ARun);
int RunSearchPage(const TDemoRun& ARun);
TDemoPageForm* StartSearchPage();
int RunSortPage(const TDemoRun& ARun);
TDemoPageForm* StartSortPage();
int RunGroupPage(const TDemoRun& ARun);
TDemoPageForm* StartGroupPage();
int RunEditorsPage(const TDemoRun& ARun);
int RunClipboardPage(const TDemoRun& ARun);
int RunDragDropPage(const TDemoRun& ARun);
int RunPrintPreviewPage(const TDemoRun& ARun);

namespace {

// The default page's option and help text are both nullptr, so code that compares or prints them
// must test for that first. An entry that stops after its run function gets a nullptr Start from
// the struct's default, as --texts does, so Start needs a test before the call too. A "\n" within
// a help text starts a further line of the same entry.
const TDemoPage Pages[] = {
    {nullptr, nullptr, RunDefaultPage, StartDefaultPage},
    {"--texts", "a grid of markup, rich text and web addresses over a tiled picture instead",
     RunTextsPage},
    {"--cells",
     "a grid of a column per kind of cell graphic instead: check boxes, radio groups, bars, "
     "buttons ...;\n"
     "a floating footer sums the bars",
     RunCellsPage},
    {"--filter",
     "a search box narrowing a grid of --rows N rows down as you type, filter buttons in the "
     "header;\n"
     "actions: key:NAME, filter-button:C, checklist",
     RunFilterPage, StartFilterPage},
    {"--nodes",
     "a tree of 200 rows in three levels instead: click a glyph or press Right / Left to\n"
     "expand or contract a node",
     RunNodesPage},
    {"--search",
     "--rows N rows (1,000,000 unless given) with the search footer instead: typing finds and "
     "counts,\n"
     "Enter and Ctrl+Enter step; actions add type:TEXT",
     RunSearchPage, StartSearchPage},
    {"--sort",
     "a grid of --rows N rows sorted by a click on a header instead; the line below shows the time",
     RunSortPage, StartSortPage},
    {"--group",
     "--rows N rows grouped on their region instead, with merged coloured headers and sums",
     RunGroupPage, StartGroupPage},
    {"--editors",
     "a grid of a row per editor kind instead (the text, spin, check box, button, combo, "
     "edit-button,\n"
     "date, custom, rich-text and drop-down kinds editable) and a last row of two lines; actions "
     "add type:TEXT",
     RunEditorsPage},
    {"--clipboard",
     "two windows instead: a grid of 1,000 x 10 cells to copy from (Ctrl+C) and an empty one to\n"
     "paste into (Ctrl+V); actions add source and target (the window the next actions go to)",
     RunClipboardPage},
    {"--dragdrop",
     "two windows instead whose grids drag rows (Ctrl held: copies) and columns to each other and\n"
     "take a dropped .csv or spreadsheet file; with --log the rows after each drag and drop;\n"
     "actions add source, target (the window the next actions go to) and drag-to:C:R\n"
     "(drag-copy-to:C:R), the selected rows dragged onto cell (C, R) of the other window",
     RunDragDropPage},
    {"--print-preview",
     "a print preview of --rows N people (1,000 unless given) instead: Previous, Next,\n"
     "zoom and Print (to the chosen printer; the \"PDF file\" printer writes $ZELK_PRINTER_FILE);\n"
     "actions: next, prev, zoom:PERCENT, print",
     RunPrintPreviewPage},
    {"--griddropdown",
     "a grid dropdown of 1,000 rows (--rows N for N) instead of the grid; actions: open,\n"
     "click:C:R, key:NAME",
     RunGridDropDownPage},
};

}  // namespace

// The span points into the static table and copies nothing, so it stays valid as long as the
// program runs.
std::span<const TDemoPage> DemoPages() { return Pages; }
