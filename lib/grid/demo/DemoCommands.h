#pragma once
// The commands of the grid demo, written once for every page: each is a call of the grid's own
// members on the page's grid. The context menu groups them (File, Edit, Rows, Sort, View), the
// pages' buttons run them by name, and the action menu:NAME[:ARGUMENT] scripts them.
#include <span>
#include <vector>

#include "lib/grid/demo/DemoPage.h"

// What a command takes besides the grid: nothing, a file to read or to write (a file dialog asks
// for it), one of a list of choices (a submenu offers them) or a text (a small form asks for it);
// "ak" for argument kind.
enum TCommandArgument { akNone, akOpenFile, akSaveFile, akChoice, akText };

struct TDemoCommand {
  const char16_t* Name;
  TCommandGroup Group;
  TCommandArgument Argument;
  // The file dialog's filter, or the prompt of a text ("FIND|REPLACE": one edit per part).
  const char16_t* Hint;
  // The choices of a akChoice command.
  std::vector<String> (*Choices)(TNeoStringGrid* Grid);
  void (*Run)(TDemoPageForm& Page, const String& Argument);
  // For a switch: whether it is on (its menu item is checked then); nullptr for the others.
  bool (*IsOn)(TNeoStringGrid* Grid) = nullptr;
};

std::span<const TDemoCommand> DemoCommands();
// The command of that name (compared as written); nullptr when there is none.
const TDemoCommand* FindDemoCommand(const String& Name);
// "File", "Edit", "Rows", "Sort", "View".
String CommandGroupCaption(TCommandGroup Group);
// The look of a name: its caption ("Office 2007") or its own name without "gl" ("office2007"), in
// any case. False when no look has that name.
bool FindLook(const String& Name, TGridLook& Look);
