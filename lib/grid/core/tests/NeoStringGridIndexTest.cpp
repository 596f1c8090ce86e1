// The index at the head of the grid class's header lists every topic banner and, under it, every
// section banner of the declaration, in the order of the declaration; the index stays true. The
// files that the header's call-flow note and docs/grid.md name are in the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace grid_header_index_test {

// A topic or a section, as "topic" or "  section".
using TIndexEntries = std::vector<std::string>;

std::vector<std::string> HeaderIndexLines(const std::string& Path) {
  std::ifstream file(Path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& S, const std::string& Prefix) { return S.rfind(Prefix, 0) == 0; }

std::string Trimmed(const std::string& S) {
  const auto first = S.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return S.substr(first, S.find_last_not_of(' ') - first + 1);
}

// Runs of spaces as one space.
std::string Collapsed(const std::string& S) {
  std::string out;
  for (char c : Trimmed(S))
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// The index: "//   Topic" lines, "//     section" lines under them, a section name that goes on
// continuing on lines indented deeper. It ends at the first line that is none of these.
TIndexEntries IndexOf(const std::vector<std::string>& Lines) {
  TIndexEntries entries;
  std::size_t i = 0;
  while (i < Lines.size() && !StartsWith(Lines[i], "// TNeoStringGrid's declaration is ordered by topic")) ++i;
  while (i < Lines.size() && !StartsWith(Lines[i], "//   ")) ++i;
  for (; i < Lines.size() && StartsWith(Lines[i], "//   "); ++i) {
    const std::string& line = Lines[i];
    if (!StartsWith(line, "//     ")) {
      entries.push_back(Collapsed(line.substr(2)));
    } else if (StartsWith(line, "//       ") && !entries.empty() && StartsWith(entries.back(), "  ")) {
      entries.back() += " " + Collapsed(line.substr(2));
    } else {
      entries.push_back("  " + Collapsed(line.substr(2)));
    }
  }
  return entries;
}

// The banners of the class declaration: a topic is its name between two full rules of dashes, a
// section "// ===== name =====", its name going on over comment lines until the closing "=====".
TIndexEntries BannersOf(const std::vector<std::string>& Lines) {
  const std::string rule = "  // " + std::string(93, '-');
  TIndexEntries entries;
  std::size_t i = 0;
  while (i < Lines.size() && !StartsWith(Lines[i], "class TNeoStringGrid :")) ++i;
  for (; i < Lines.size() && Lines[i] != "};"; ++i) {
    const std::string& line = Lines[i];
    if (line == rule && i + 2 < Lines.size() && Lines[i + 2] == rule && StartsWith(Lines[i + 1], "  // ")) {
      entries.push_back(Collapsed(Lines[i + 1].substr(5)));
      i += 2;
    } else if (StartsWith(line, "  // =====")) {
      std::string name = line.substr(10);
      while (Trimmed(name).size() < 5 || Trimmed(name).substr(Trimmed(name).size() - 5) != "=====") {
        if (++i >= Lines.size()) break;
        name += " " + Trimmed(Trimmed(Lines[i]).substr(2));
      }
      name = Trimmed(name);
      if (name.size() >= 5) name = name.substr(0, name.size() - 5);
      entries.push_back("  " + Collapsed(name));
    }
  }
  return entries;
}

std::string Listed(const TIndexEntries& Entries) {
  std::ostringstream out;
  for (const std::string& e : Entries) out << e << "\n";
  return out.str();
}

TEST(NeoStringGridHeaderIndex, ListsEveryBannerInOrder) {
  const std::vector<std::string> lines = HeaderIndexLines(std::string(ZELK_TEST_DATA) + "/../../NeoStringGrid.h");
  ASSERT_FALSE(lines.empty()) << "the grid header was not found beside the tests";
  const TIndexEntries index = IndexOf(lines), banners = BannersOf(lines);
  ASSERT_FALSE(banners.empty());
  EXPECT_EQ(Listed(index), Listed(banners));
}

// The parsers on a small header: a wrapped index entry, a wrapped banner, a topic, and comments
// that look alike but are neither.
TEST(NeoStringGridHeaderIndex, ParsesWrappedEntriesAndBanners) {
  const std::string rule = "  // " + std::string(93, '-');
  const std::vector<std::string> lines = {
      "// TNeoStringGrid's declaration is ordered by topic. Each ...",
      "//   Life cycle",
      "//     construction   (NeoStringGrid.cpp)",
      "//     a long section",
      "//       that wraps",
      "// Notes",
      "class TNeoStringGrid : public TBaseGrid {",
      rule,
      "  // Life cycle",
      rule,
      "  // ===== construction   (NeoStringGrid.cpp) =====",
      "  // ---- not a banner",
      "  // ===== a long section",
      "  // that wraps =====",
      "};",
      "  // ===== after the class =====",
  };
  const TIndexEntries want = {"Life cycle", "  construction (NeoStringGrid.cpp)", "  a long section that wraps"};
  EXPECT_EQ(Listed(IndexOf(lines)), Listed(want));
  EXPECT_EQ(Listed(BannersOf(lines)), Listed(want));
}

// The paths a text names: under lib/grid, written in full (`lib/grid/data/...`) or from a folder of
// the grid (`data/...`); each with the root it is relative to.
std::vector<std::string> NamedGridFiles(const std::string& Text, const std::string& Prefix) {
  static const std::regex path(R"((?:lib/grid/)?(?:core|cells|editing|data|io|dropdown)/[A-Za-z0-9_/]+\.(?:cpp|h))");
  std::vector<std::string> files;
  for (auto it = std::sregex_iterator(Text.begin(), Text.end(), path); it != std::sregex_iterator(); ++it) {
    const std::string name = it->str();
    files.push_back(name.rfind("lib/grid/", 0) == 0 ? name : Prefix + name);
  }
  return files;
}

std::string TextOf(const std::string& Path) {
  std::ifstream file(Path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The source tree's root, from the test data folder (lib/grid/core/tests/data).
std::string SourceRoot() { return std::string(ZELK_TEST_DATA) + "/../../../../../"; }

// docs/grid.md names, per topic, the files that hold it: each one is in the tree.
TEST(NeoStringGridHeaderIndex, GridDocNamesFilesThatExist) {
  const std::string doc = TextOf(SourceRoot() + "docs/grid.md");
  ASSERT_FALSE(doc.empty()) << "docs/grid.md was not found";
  const std::vector<std::string> files = NamedGridFiles(doc, "lib/grid/");
  ASSERT_FALSE(files.empty());
  for (const std::string& f : files) EXPECT_TRUE(std::filesystem::exists(SourceRoot() + f)) << f;
}

// The header's call-flow note names files of the grid's folders: each one is in the tree.
TEST(NeoStringGridHeaderIndex, CallFlowNamesFilesThatExist) {
  const std::string header = TextOf(std::string(ZELK_TEST_DATA) + "/../../NeoStringGrid.h");
  const std::size_t from = header.find("// Call flow");
  ASSERT_NE(from, std::string::npos) << "the grid header has no call-flow note";
  const std::size_t to = header.find("\n#include", from);
  const std::vector<std::string> files = NamedGridFiles(header.substr(from, to - from), "lib/grid/");
  ASSERT_FALSE(files.empty());
  for (const std::string& f : files) EXPECT_TRUE(std::filesystem::exists(SourceRoot() + f)) << f;
}

}  // namespace grid_header_index_test
