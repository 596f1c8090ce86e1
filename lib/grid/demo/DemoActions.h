#pragma once
// The actions of --actions: input as the devices deliver it (the message queue turns it into WM_*
// messages with screen points for the wheel and the key state for Shift and Ctrl), played on one
// grid; points are in the grid's client pixels, cells column:row. Every page takes these:
//   wheel:N, ctrl-wheel:N      N notches (negative: towards the user, down / zoom out)
//   key:NAME                   a key with optional modifiers, e.g. key:pagedown, key:ctrl+end
//   type:TEXT                  the characters typed
//   click:C:R, shift-click:C:R, ctrl-click:C:R, right-click:C:R   a click in the middle of cell (C,
//   R) click-at:X:Y               a left click at a point, also outside the cells (the scroll bars)
//   drag:X1:Y1:X2:Y2           the left button from one point to the other
//   header-drag:C:DX           the right border of column C in the header row DX pixels on
//   middle-drag:X1:Y1:X2:Y2:T  a middle press, the pointer moved, T pan steps, a middle press again
//   hover:C:R                  the pointer resting on the middle of cell (C, R) for two seconds
//   pagedown                   a page down
//   filter-button:C, checklist a click on column C's filter button; the filter lists as check lists
//   menu:NAME[:ARGUMENT]       the page's command NAME (with its file, choice or text)
//   button:NAME                a click on the page's button of command NAME
//   cells:FILE                 the cells the grid shows written to FILE as DumpCells writes them
//   close                      the page's window asked to close, as its close button asks
//   queued:ACTION              ACTION's input given but not yet handled: the next action's command
//                              meets it while it runs (a click or key while a save shows progress)
// A page adds its own verbs through its Verbs hook. A modal dialog that an action opens (the file
// dialog of Open CSV..., a message box) takes the actions that follow until it closes, as a person
// answers it; the actions after that go on below it. A run whose actions end with a dialog open
// ends with 1.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"

std::vector<std::string> SplitText(const std::string& Text, char Sep);
// The grid's cells as it shows them (its rows and columns, hidden ones left out, a merged cell's
// text in each cell it covers): a line per row,
// cells apart by TAB, with TAB, CR, LF and backslash written as \t, \r, \n, \\.
void DumpCells(TNeoStringGrid* G, std::FILE* Out);
// An action that is not understood ends the program with 1.
[[noreturn]] void BadAction(const std::string& Action);

class TActionRunner {
public:
  // The page's own verbs: true when it took the action (its words split at ':').
  using TVerbs = std::function<bool(TActionRunner& Runner, const std::vector<std::string>& Words,
                                    const std::string& Action)>;

  explicit TActionRunner(TNeoStringGrid* AGrid, TVerbs AVerbs = nullptr)
      : G(AGrid), Verbs(std::move(AVerbs)) {}

  void Run(const std::string& Action);
  // Plays the actions in order, those that come while a dialog is open in the dialog.
  void RunAll(const std::vector<std::string>& Actions);
  // The grid the next actions go to.
  void SetGrid(TNeoStringGrid* AGrid) { G = AGrid; }
  TNeoStringGrid* GetGrid() const { return G; }

  // What the verbs are made of, for the pages' own verbs. Pump handles the messages there are;
  // in a dialog it stops once the dialog is answered, as its modal loop closes it before it
  // handles the input that follows (the release of the key that closed it).
  static void Pump();
  Integer Number(const std::string& Text, const std::string& Action) const;
  void Key(const std::string& Spec, const std::string& Action);
  void Click(int Button, Integer X, Integer Y);
  void ClickControl(TControl* Control);
  void ClickScreen(Integer X, Integer Y);

private:
  TPoint Screen(TPoint P) { return G->ClientToScreen(P); }
  template <class F> void WithModifier(UINT Vk, F Body);
  void Wheel(Integer Notches);
  void Rest(TPoint At);
  void Drag(TPoint From, TPoint To);
  void MiddleDrag(TPoint From, TPoint To, Integer Steps);
  void Menu(const std::string& Action);
  void Button(const std::string& Action);

  TNeoStringGrid* G;
  TVerbs Verbs;
  // Set while a queued action plays: Pump leaves its input in the queue.
  static inline bool Holding = false;
};
