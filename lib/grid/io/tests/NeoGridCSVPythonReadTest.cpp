// CSV files as other programs write them, made by Python's csv writer (quotes, commas, line breaks
// inside cells as CR LF, LF and CR, empty cells, an empty row, ragged rows, a byte-order mark, a last
// line without its end, files of many read chunks), read by the grid: every row and cell equals
// what Python's csv reader reads of the same file, also with leading lines skipped and a row limit.
// A line break inside a cell comes back as CR LF (the reader joins a cell's lines so); a row shorter
// than the grid is empty beyond its last field. Skipped when python3 is missing.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/testsupport/Command.h"

namespace {

using TRows = std::vector<std::vector<String>>;

// Writes the files into the folder given first, each as the case names it, then prints what the
// reader makes of each: a line "FILE name", then a line per row, its fields as hex UTF-8 after ":"
// each (an empty row: the bare line).
constexpr const char* FilesScript = R"PY(
import csv, io, os, random, sys

folder = sys.argv[1]
head = [['Nr', 'Name', 'Note'], ['1', 'Anna', 'x']]
awkward = head + [
    ['plain', 'a,b', 'say "hi"', '"', '', 'two\r\nlines', 'lf\nonly', 'cr\ronly'],
    ['Müller', 'Straße', 'emoji \U0001F600', 'tab\there', ' lead', 'trail ', ''],
    [],
    ['ragged'],
    ['', '', ''],
    ['x', '"quoted, and\r\nbroken"', 'end'],
]

def write(name, rows, bom=True, terminator='\r\n', cut_end=False):
    out = io.StringIO(newline='')
    csv.writer(out, lineterminator=terminator).writerows(rows)
    text = out.getvalue()
    if cut_end: text = text[:-len(terminator)]
    with open(os.path.join(folder, name), 'wb') as f:
        f.write((('\ufeff' if bom else '') + text).encode('utf-8'))

write('crlf.csv', awkward)
write('lf-no-mark.csv', awkward, bom=False, terminator='\n')
write('no-last-end.csv', awkward, cut_end=True)
rnd = random.Random(7)
pieces = ['a', 'b,c', '"q"', '\r\n', '\n', 'ß', '\U0001F600', '\t', ' ', 'long' * 20]
many = head + [[''.join(rnd.choice(pieces) for _ in range(rnd.randrange(0, 4))) for _ in range(rnd.randrange(1, 7))]
        for _ in range(6000)]
write('many-chunks.csv', many, cut_end=True)

for name in sorted(os.listdir(folder)):
    if not name.endswith('.csv'): continue
    print('FILE ' + name)
    with open(os.path.join(folder, name), newline='', encoding='utf-8-sig') as f:
        for row in csv.reader(f):
            print(''.join(':' + v.encode('utf-8').hex() for v in row))
)PY";

String FromHex(const std::string& Hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < Hex.size(); i += 2) bytes += static_cast<char>(std::stoi(Hex.substr(i, 2), nullptr, 16));
  return UTF8ToString(bytes);
}

// Each line break of Text (CR LF, a lone CR or LF) as CR LF.
String BreaksAsCRLF(const String& Text) {
  String out;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != u'\r' && Text[i] != u'\n') {
      out += Text[i];
      continue;
    }
    out += u"\r\n";
    if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
  }
  return out;
}

class GridCSVPythonRead : public GridFileTest {
protected:
  // Python's rows of every file the script wrote, by file name.
  std::vector<std::pair<std::string, TRows>> MakeFiles() {
    std::ofstream(Folder / "files.py") << FilesScript;
    const TCommandRun run = RunCommand("python3 '" + (Folder / "files.py").string() + "' '" + Folder.string() + "'");
    EXPECT_TRUE(run.Succeeded());
    std::vector<std::pair<std::string, TRows>> files;
    std::istringstream lines(run.Output);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("FILE ")) {
        files.emplace_back(line.substr(5), TRows());
        continue;
      }
      auto& row = files.back().second.emplace_back();
      for (std::size_t start = 0; start < line.size();) {
        const std::size_t next = line.find(':', start + 1);
        row.push_back(FromHex(line.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1)));
        start = next == std::string::npos ? line.size() : next;
      }
    }
    return files;
  }

  // The grid's rows equal Expected, a row shorter than the grid empty beyond its fields.
  void ExpectRows(TNeoStringGrid* Grid, const TRows& Expected, const std::string& What) {
    ASSERT_EQ(Grid->GetRowCount(), static_cast<Integer>(Expected.size())) << What;
    Integer wrong = 0;
    for (std::size_t r = 0; r < Expected.size(); ++r) {
      const auto& row = Expected[r];
      EXPECT_LE(static_cast<Integer>(row.size()), Grid->GetColCount()) << What << " row " << r;
      for (Integer c = 0; c < Grid->GetColCount(); ++c) {
        const String want = c < static_cast<Integer>(row.size()) ? BreaksAsCRLF(row[static_cast<std::size_t>(c)]) : String();
        const String got = Grid->GetCells(c, static_cast<Integer>(r));
        if (got != want && wrong++ < 5)
          ADD_FAILURE() << What << " cell " << c << "," << r << ": \"" << UTF8Encode(got) << "\" instead of \""
                        << UTF8Encode(want) << "\"";
      }
    }
    EXPECT_EQ(wrong, 0) << What;
  }
};

TEST_F(GridCSVPythonRead, FilesReadAsPythonsCsvReadsThem) {
  if (!HaveCommands("python3")) GTEST_SKIP() << "python3 is not installed";
  const auto files = MakeFiles();
  ASSERT_EQ(files.size(), 4u);
  struct TCase {
    Integer IgnoreRows, MaxRows;
  };
  // Skipped lines are lines of the file; the files' first two lines are whole records.
  const TCase cases[] = {{0, 0}, {2, 0}, {0, 3}, {1, 2}, {100000, 0}};
  for (const auto& [name, rows] : files) {
    ASSERT_GT(rows.size(), 5u) << name;
    for (const TCase& k : cases) {
      const std::string what = name + " skipping " + std::to_string(k.IgnoreRows) + " reading " + std::to_string(k.MaxRows);
      TRows expected = rows;
      if (k.IgnoreRows < static_cast<Integer>(expected.size())) expected.erase(expected.begin(), expected.begin() + k.IgnoreRows);
      if (k.MaxRows > 0 && k.MaxRows < static_cast<Integer>(expected.size())) expected.resize(static_cast<std::size_t>(k.MaxRows));
      TRecordingGrid* g = MakeFileGrid(1, 1);
      g->SetDelimiter(u',');
      g->SetCSVMultilineCellImport(true);
      g->SetCSVTrimSpaces(false);
      g->LoadFromCSV(Path(name), k.MaxRows, k.IgnoreRows);
      ExpectRows(g, expected, what);
    }
  }
}

// Without a delimiter set, the grid guesses it from the first two records: a comma here.
TEST_F(GridCSVPythonRead, TheGuessedDelimiterReadsTheSameCells) {
  if (!HaveCommands("python3")) GTEST_SKIP() << "python3 is not installed";
  for (const auto& [name, rows] : MakeFiles()) {
    TRecordingGrid* g = MakeFileGrid(1, 1);
    g->SetCSVMultilineCellImport(true);
    g->SetCSVTrimSpaces(false);
    g->LoadFromCSV(Path(name));
    EXPECT_EQ(g->GetDelimiter(), Char(0)) << name;
    ExpectRows(g, rows, name + " guessed");
  }
}

}  // namespace
