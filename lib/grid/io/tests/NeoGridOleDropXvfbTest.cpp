// The grid demo's drag-and-drop page on a real X server (Xvfb): xdotool selects three rows of
// window A and drags them into window B, of the same program or of a second one; with Ctrl held the
// rows are copied. A text dragged out of a Qt program lands in a cell, a spreadsheet file dragged out
// of another program of ours fills the grid. The screenshots before and after stay under the build
// folder for a person to look at.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/testsupport/Command.h"

namespace grid_oledrop_xvfb_test {

std::string Out(const std::string& AName) { return std::string(ZELK_TEST_OUTPUT) + "/GridOleDropXvfb-" + AName; }

// The lines of a log that start with Prefix (the prefix taken off).
std::vector<std::string> Lines(const std::string& Log, const std::string& Prefix) {
  std::vector<std::string> v;
  for (const std::string& l : FileLines(Log))
    if (l.rfind(Prefix, 0) == 0) v.push_back(l.substr(Prefix.size()));
  return v;
}

// The shell functions of the scripts:
//   ready LOG      waits until the program of LOG is ready (at most 20 s);
//   ended PID...   waits until the programs have ended (at most 60 s, then ends them), and fails
//                  unless each ended well (the sanitizers' findings end a program badly);
//   at LOG WINDOW ROW  the screen point of the name in that row;
//   over LOG "WINDOW ROW" X Y  waits (at most 30 s) until the last row the drag over a window came
//                  to, as LOG tells, is that one, the pointer nudged a pixel at (X, Y) meanwhile so
//                  that the source sends its position again.
const char* const ShellFunctions =
    "set -u\n"
    "over() { i=0; until [ \"$(grep '^over ' \"$1\" | tail -n 1)\" = \"over $2\" ]; do i=$((i+1)); "
    "[ $i -gt 300 ] && return 1; xdotool mousemove $(( $3 + i % 2 )) $4; sleep 0.1; done; }\n"
    "ready() { i=0; until grep -q '^ready' \"$1\" 2>/dev/null; do i=$((i+1)); [ $i -gt 200 ] && return 1; "
    "sleep 0.1; done; }\n"
    "ended() { i=0; while kill -0 \"$@\" 2>/dev/null; do i=$((i+1)); [ $i -gt 600 ] && { kill \"$@\"; return 1; }; "
    "sleep 0.1; done; for e in \"$@\"; do wait $e || return 1; done; }\n"
    "at() { grep \"^$2 $3 \" \"$1\" | head -n 1 | cut -d' ' -f3,4; }\n";

// The command line that starts the demo's drag-and-drop page with the arguments given.
std::string Demo(const std::string& Arguments) {
  return std::string("env ZELK_BACKEND=x11 ") + LeakSuppressions() + "'" + ZELK_NEOGRID_DEMO + "' --dragdrop --log " +
         Arguments;
}

// Empties the logs before the programs start: a "ready" left from an earlier run must not count.
std::string Emptied(const std::vector<std::string>& Logs) {
  std::string s;
  for (const std::string& l : Logs) s += ": > '" + l + "'\n";
  return s;
}

// xdotool presses at (FromX, FromY), moves there in 20 steps to (ToX, ToY) (shell expressions) and
// Then does what follows (a key held for the end); once the target's log (Log) tells that the drag
// came to Over ("B 2"), the button is let go, and After follows.
std::string Drag(const std::string& FromX, const std::string& FromY, const std::string& ToX, const std::string& ToY,
                 const std::string& Log, const std::string& Over, const std::string& Then = "",
                 const std::string& After = "") {
  std::string s = "xdotool mousemove " + FromX + " " + FromY + " sleep 0.2 mousedown 1 sleep 0.3";
  for (int i = 1; i <= 20; ++i)
    s += " mousemove $(( " + FromX + " + (" + ToX + " - " + FromX + ") * " + std::to_string(i) + " / 20 )) $(( " + FromY +
         " + (" + ToY + " - " + FromY + ") * " + std::to_string(i) + " / 20 ))" + " sleep 0.05";
  s += Then + "\n";
  s += "over '" + Log + "' '" + Over + "' " + ToX + " " + ToY + " || { xdotool mouseup 1" + After + "; exit 5; }\n";
  return s + "xdotool mouseup 1" + After + "\n";
}

// Runs a script on Xvfb (written to Out(Name + ".sh")).
void RunScript(const std::string& Name, const std::string& Script) {
  const std::string file = Out(Name + ".sh");
  std::ofstream(file) << Script;
  const std::string cmd = OnXvfb("-screen 0 1024x600x24") + "sh '" + file + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "run " << cmd;
}

// The last line of the log that starts with Prefix (the prefix taken off).
std::string LastLine(const std::string& Log, const std::string& Prefix) {
  std::vector<std::string> v = Lines(Log, Prefix);
  return v.empty() ? std::string() : v.back();
}

struct TScenario {
  std::string Name;
  bool Ctrl;
  bool TwoPrograms;   // A and B in programs of their own
};

// A shell script for one Xvfb session: the demo (or one demo per window), started in the
// background, waited for, driven by xdotool through the row selection and the drag, waited for again.
std::string Script(const TScenario& S, const std::string& LogA, const std::string& LogB) {
  std::string s = ShellFunctions + Emptied({LogA, LogB});
  if (S.TwoPrograms) {
    // Each program ends after its one event: A's drag ended, B's drop taken.
    s += Demo("--only source --exit-after 1 --capture '" + Out(S.Name + "-a") + "' > '" + LogA + "' 2>&1 &\np=$!\n");
    s += Demo("--only target --exit-after 1 --capture '" + Out(S.Name + "-b") + "' > '" + LogB + "' 2>&1 &\np=\"$p $!\"\n");
  } else {
    s += Demo("--exit-after 2 --capture '" + Out(S.Name) + "' > '" + LogA + "' 2>&1 &\np=$!\n");
  }
  s += "ready '" + LogA + "' && ready '" + LogB + "' || { kill $p; exit 3; }\nsleep 0.5\n";
  s += "set -- $(at '" + LogA + "' A 5) $(at '" + LogA + "' A 6) $(at '" + LogA + "' A 7) $(at '" + LogB + "' B 2)\n";
  // Rows 5 to 7 selected by a click and a click with Shift, then dragged from row 6 onto B's row 2.
  s += "xdotool mousemove $1 $2 click 1 sleep 0.3 keydown shift mousemove $5 $6 click 1 keyup shift sleep 0.3\n";
  s += S.Ctrl ? Drag("$3", "$4", "$7", "$8", LogB, "B 2", " keydown ctrl sleep 0.2 mousemove $(( $7 + 2 )) $8 sleep 0.2",
                     " keyup ctrl")
              : Drag("$3", "$4", "$7", "$8", LogB, "B 2");
  return s + "ended $p || exit 4\n";
}

// Runs the script of S on Xvfb; the last "A=" line and the last "B=" line the programs printed.
void RunScenario(const TScenario& S, std::string& A, std::string& B) {
  const std::string logA = Out(S.Name + (S.TwoPrograms ? "-a.log" : ".log"));
  const std::string logB = S.TwoPrograms ? Out(S.Name + "-b.log") : logA;
  RunScript(S.Name, Script(S, logA, logB));
  A = LastLine(logA, "A=");
  B = LastLine(logB, "B=");
}

// Window B of the demo alone and another program (PeerCommand, then its log, then PeerTail) whose
// window at (20, 440) starts a drag when pressed: xdotool drags from there onto B's row Row. DemoEnv
// goes before the demo's command. B's last rows.
std::string PeerDrop(const std::string& Name, const std::string& PeerCommand, int Row, const std::string& PeerTail = "",
                     const std::string& DemoEnv = "") {
  const std::string log = Out(Name + "-b.log"), peerLog = Out(Name + "-peer.log");
  std::string s = ShellFunctions + Emptied({log, peerLog});
  s += DemoEnv + Demo("--only target --exit-after 1 --capture '" + Out(Name) + "' > '" + log + "' 2>&1 &\np=$!\n");
  s += PeerCommand + " '" + peerLog + "'" + PeerTail + " >/dev/null 2>&1 &\nq=$!\n";
  s += "ready '" + log + "' && ready '" + peerLog + "' || { kill $p $q; exit 3; }\nsleep 0.5\n";
  s += "set -- $(at '" + log + "' B " + std::to_string(Row) + ")\n";
  s += Drag("120", "510", "$1", "$2", log, "B " + std::to_string(Row));
  s += "ended $p || { kill $q; exit 4; }\nkill $q 2>/dev/null; exit 0\n";
  RunScript(Name, s);
  return LastLine(log, "B=");
}

std::string ARows(bool Moved) {
  std::string s;
  for (int r = 1; r <= 30; ++r) {
    if (Moved && r >= 5 && r <= 7) continue;
    s += (s.empty() ? "a" : "|a") + std::to_string(r) + (r % 3 == 0 ? "*" : "") + (r == 5 ? "+" : "");
  }
  return s;
}

TEST(GridOleDropXvfb, ThreeRowsTravelFromOneGridToAnother) {
  if (!HaveCommands("Xvfb xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const std::string gained = "b1|a5+|a6*|a7|b2|b3*|b4|b5+";
  const std::vector<TScenario> scenarios = {
      {"moved", false, false},
      {"copied-with-ctrl", true, false},
      {"moved-between-programs", false, true},
      {"copied-with-ctrl-between-programs", true, true},
  };
  for (const TScenario& s : scenarios) {
    SCOPED_TRACE(s.Name);
    std::string a, b;
    RunScenario(s, a, b);
    EXPECT_EQ(b, gained);
    EXPECT_EQ(a, ARows(!s.Ctrl));
  }
}

#ifdef ZELK_QT_XDND_PEER
TEST(GridOleDropXvfb, ATextFromAQtProgramLandsInACell) {
  if (!HaveCommands("Xvfb xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const std::string peer =
      std::string("env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb '") + ZELK_QT_XDND_PEER + "' source 20 440";
  EXPECT_EQ(PeerDrop("qt", peer, 1), "qt text \xC3\xA9|b2|b3*|b4|b5+");
}
#endif

#ifdef ZELK_XDND_PEER
// A spreadsheet LibreOffice made of a CSV file, dragged as a file out of another program onto window
// B: the grid reads it through the office, cell A1 into the grid's first cell, and holds its rows.
TEST(GridOleDropXvfb, ASpreadsheetFileFromAnotherProgramFillsTheGrid) {
  if (!HaveCommands("Xvfb xdotool soffice")) GTEST_SKIP() << "Xvfb, xdotool or soffice (LibreOffice) is not installed";
  const std::string dir = Out("book");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/book.csv") << "Nr,Name,Ort\n1,x1,Basel\n2,x2,Genf\n";
  const std::string convert = "cd '" + dir + "' && soffice --headless -env:UserInstallation=file://" + dir +
                              "/profile --convert-to xlsx book.csv > /dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0) << "run " << convert;
  ASSERT_TRUE(std::filesystem::exists(dir + "/book.xlsx"));
  const std::string peer = std::string("env ZELK_BACKEND=x11 ") + LeakSuppressions() + "'" + ZELK_XDND_PEER + "' source 20 440";
  EXPECT_EQ(PeerDrop("xlsx", peer, 1, " file '" + dir + "/book.xlsx'", "env ZELK_OFFICE_PIPE=zelk_office_griddrop_$$ "),
            "x1|x2");
}
#endif

}  // namespace grid_oledrop_xvfb_test
