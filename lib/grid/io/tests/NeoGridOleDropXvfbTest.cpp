// The grid demo's drag-and-drop page on a real X server (Xvfb): xdotool selects three rows of
// window A and drags them into window B, of the same program or of a second one; with Ctrl held the
// rows are copied. A text dragged out of a Qt program lands in a cell. The screenshots before and
// after stay under the build folder for a person to look at.
#include <cstdio>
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

struct TScenario {
  std::string Name;
  bool Ctrl;
  bool TwoPrograms;   // A and B in programs of their own
};

// A shell script for one Xvfb session: the demo (or one demo per window), started in the
// background, waited for, driven by xdotool through the row selection and the drag, waited for again.
std::string Script(const TScenario& S) {
  const std::string demo = std::string("env ZELK_BACKEND=x11 ") + LeakSuppressions() + "'" + ZELK_NEOGRID_DEMO +
                           "' --dragdrop --log ";
  std::string s = "set -u\n";
  // ready LOG: waits until the program of LOG is ready (at most 20 s).
  s += "ready() { i=0; until grep -q '^ready' \"$1\" 2>/dev/null; do i=$((i+1)); [ $i -gt 200 ] && return 1; "
       "sleep 0.1; done; }\n";
  // ended PID...: waits until the programs have ended (at most 15 s).
  s += "ended() { i=0; while kill -0 \"$@\" 2>/dev/null; do i=$((i+1)); [ $i -gt 150 ] && { kill \"$@\"; return 1; }; "
       "sleep 0.1; done; }\n";
  // at LOG WINDOW ROW: the screen point of the name in that row.
  s += "at() { grep \"^$2 $3 \" \"$1\" | head -n 1 | cut -d' ' -f3,4; }\n";
  const std::string logA = Out(S.Name + (S.TwoPrograms ? "-a.log" : ".log"));
  const std::string logB = S.TwoPrograms ? Out(S.Name + "-b.log") : logA;
  // The logs emptied before the programs start: a "ready" left from an earlier run must not count.
  s += ": > '" + logA + "'\n: > '" + logB + "'\n";
  if (S.TwoPrograms) {
    // Each program ends after its one event: A's drag ended, B's drop taken.
    s += demo + "--only source --exit-after 1 --capture '" + Out(S.Name + "-a") + "' > '" + logA + "' 2>&1 &\np=$!\n";
    s += demo + "--only target --exit-after 1 --capture '" + Out(S.Name + "-b") + "' > '" + logB + "' 2>&1 &\np=\"$p $!\"\n";
  } else {
    s += demo + "--exit-after 2 --capture '" + Out(S.Name) + "' > '" + logA + "' 2>&1 &\np=$!\n";
  }
  s += "ready '" + logA + "' && ready '" + logB + "' || { kill $p; exit 3; }\nsleep 0.5\n";
  s += "set -- $(at '" + logA + "' A 5) $(at '" + logA + "' A 6) $(at '" + logA + "' A 7) $(at '" + logB + "' B 2)\n";
  // Rows 5 to 7 selected by a click and a click with Shift, then dragged from row 6 onto B's row 2.
  s += "xdotool mousemove $1 $2 click 1 sleep 0.3 keydown shift mousemove $5 $6 click 1 keyup shift sleep 0.3\n";
  std::string drag = "xdotool mousemove $3 $4 sleep 0.2 mousedown 1 sleep 0.3";
  for (int i = 1; i <= 20; ++i)
    drag += " mousemove $(( $3 + ($7 - $3) * " + std::to_string(i) + " / 20 )) $(( $4 + ($8 - $4) * " +
            std::to_string(i) + " / 20 )) sleep 0.05";
  if (S.Ctrl) drag += " keydown ctrl sleep 0.2 mousemove $(( $7 + 2 )) $8 sleep 0.2";
  drag += " sleep 0.3 mouseup 1";
  if (S.Ctrl) drag += " keyup ctrl";
  s += drag + "\n";
  s += "ended $p || exit 4\n";
  return s;
}

// The last line of the log that starts with Prefix (the prefix taken off).
std::string LastLine(const std::string& Log, const std::string& Prefix) {
  std::vector<std::string> v = Lines(Log, Prefix);
  return v.empty() ? std::string() : v.back();
}

// Runs the script of S on Xvfb; the last "A=" line and the last "B=" line the programs printed.
void RunScenario(const TScenario& S, std::string& A, std::string& B) {
  const std::string script = Out(S.Name + ".sh");
  std::ofstream(script) << Script(S);
  const std::string cmd = OnXvfb("-screen 0 1024x600x24") + "sh '" + script + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "run " << cmd;
  A = LastLine(Out(S.Name + (S.TwoPrograms ? "-a.log" : ".log")), "A=");
  B = LastLine(Out(S.Name + (S.TwoPrograms ? "-b.log" : ".log")), "B=");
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
  const std::string log = Out("qt-b.log"), peerLog = Out("qt-peer.log"), script = Out("qt.sh");
  std::string s = "set -u\n: > '" + log + "'\n: > '" + peerLog + "'\n";
  s += std::string("env ZELK_BACKEND=x11 ") + LeakSuppressions() + "'" + ZELK_NEOGRID_DEMO +
       "' --dragdrop --only target --log --exit-after 1 --capture '" + Out("qt") + "' > '" + log + "' 2>&1 &\np=$!\n";
  s += std::string("env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb '") + ZELK_QT_XDND_PEER +
       "' source 20 440 '" + peerLog + "' >/dev/null 2>&1 &\nq=$!\n";
  s += "i=0; until grep -q '^ready' '" + log + "' 2>/dev/null && grep -q '^ready' '" + peerLog +
       "' 2>/dev/null; do i=$((i+1)); [ $i -gt 200 ] && { kill $p $q; exit 3; }; sleep 0.1; done\nsleep 0.5\n";
  s += "set -- $(grep '^B 1 ' '" + log + "' | cut -d' ' -f3,4)\n";
  s += "xdotool mousemove 120 510 sleep 0.2 mousedown 1 sleep 0.3";
  for (int i = 1; i <= 20; ++i)
    s += " mousemove $(( 120 + ($1 - 120) * " + std::to_string(i) + " / 20 )) $(( 510 + ($2 - 510) * " +
         std::to_string(i) + " / 20 )) sleep 0.05";
  s += " sleep 0.3 mouseup 1\n";
  s += "i=0; while kill -0 $p 2>/dev/null; do i=$((i+1)); [ $i -gt 150 ] && { kill $p; exit 4; }; sleep 0.1; done\n"
       "kill $q 2>/dev/null; exit 0\n";
  std::ofstream(script) << s;
  const std::string cmd = OnXvfb("-screen 0 1024x600x24") + "sh '" + script + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "run " << cmd;
  EXPECT_EQ(LastLine(log, "B="), "qt text \xC3\xA9|b2|b3*|b4|b5+");
}
#endif

}  // namespace grid_oledrop_xvfb_test
