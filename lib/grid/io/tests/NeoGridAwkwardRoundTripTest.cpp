// The table of awkward values (with a merged block) through every text format the grid writes:
// an independent reader (Python's csv, json, ElementTree and html.parser, xmllint) gets every value,
// and the grid's own loader gets back what its writer wrote. Where a format cannot hold a value as
// it is, the expectation says how it arrives (line breaks as CR LF, characters a code page lacks as
// "?"). Skipped when python3 or xmllint is missing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/io/testsupport/AwkwardValues.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/XMLDOM.h"
#include "platform/rtl/testsupport/Command.h"

namespace awkward_round_trip_test {

using TRows = std::vector<std::vector<String>>;

// Reads a file the grid wrote and prints its cells: a line per row, each cell as the hexadecimal
// bytes of its UTF-8 form, cells apart by ",". Arguments: the format, the file, and the format's
// own (the delimiter of a CSV file, the field names of XML, the column count of HTML, the widths of
// a fixed-width file).
constexpr const char* ReaderScript = R"PY(
import csv, json, sys
import xml.etree.ElementTree as ET
from html.parser import HTMLParser

kind, path = sys.argv[1], sys.argv[2]

def placed(cells, cols):
    # cells: rows of (text, colspan, rowspan) as a table writes them; covered places stay empty
    taken, out = set(), []
    for r, row in enumerate(cells):
        while len(out) <= r: out.append([''] * cols)
        c = 0
        for text, span_x, span_y in row:
            while (r, c) in taken: c += 1
            for y in range(r, r + span_y):
                for x in range(c, c + span_x): taken.add((y, x))
            out[r][c] = text
            c += span_x
    return out

class TableReader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'tr': self.rows.append([])
        elif tag == 'td': self.cell = ['', int(a.get('colspan', 1)), int(a.get('rowspan', 1))]
        elif tag == 'br' and self.cell is not None: self.cell[0] += '\r'
    def handle_startendtag(self, tag, attrs): self.handle_starttag(tag, attrs)
    def handle_endtag(self, tag):
        if tag == 'td' and self.cell is not None:
            self.rows[-1].append(tuple(self.cell))
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell[0] += data

def xhtml_cells(path):
    ns = '{http://www.w3.org/1999/xhtml}'
    rows = []
    for tr in ET.parse(path).getroot().iter(ns + 'tr'):
        row = []
        for td in tr.findall(ns + 'td'):
            text = td.text or ''
            for child in td:
                text += ('\r' if child.tag == ns + 'br' else ''.join(child.itertext())) + (child.tail or '')
            row.append((text, int(td.get('colspan', 1)), int(td.get('rowspan', 1))))
        rows.append(row)
    return rows

if kind == 'csv':
    with open(path, newline='', encoding='utf-8-sig') as f:
        rows = list(csv.reader(f, delimiter=sys.argv[3]))
elif kind == 'json':
    with open(path, encoding='ascii') as f:
        rows = json.load(f)['grid']
elif kind == 'xml':
    # the field names of the columns, apart by ","; a field named FIELD<n> is column n
    names = sys.argv[3].split(',')
    rows = []
    for record in ET.parse(path).getroot():
        row = [''] * len(names)
        for field in record:
            at = names.index(field.tag) if field.tag in names else int(field.tag[len('FIELD'):])
            row[at] = field.text or ''
        rows.append(row)
elif kind == 'xhtml':
    rows = placed(xhtml_cells(path), int(sys.argv[3]))
elif kind == 'html':
    reader = TableReader()
    with open(path, encoding='utf-8-sig') as f:
        reader.feed(f.read())
    rows = placed(reader.rows, int(sys.argv[3]))
elif kind == 'fixed':
    widths = [int(w) for w in sys.argv[3].split(',')]
    with open(path, 'rb') as f:
        lines = f.read().decode('cp1252').split('\r\n')[:-1]
    rows = []
    for line in lines:
        row, start = [], 0
        for w in widths:
            row.append(line[start:start + w])
            start += w
        rows.append(row)
for row in rows:
    print(','.join(cell.encode('utf-8').hex() for cell in row))
)PY";

String FromHex(const std::string& Hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < Hex.size(); i += 2) bytes += static_cast<char>(std::stoi(Hex.substr(i, 2), nullptr, 16));
  return UTF8ToString(bytes);
}

// Every value with each of its line breaks (CR LF, a lone CR or LF) made Break.
TRows WithBreaks(TRows Rows, const String& Break) {
  for (auto& row : Rows)
    for (String& cell : row) {
      String out;
      for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != u'\r' && cell[i] != u'\n') {
          out += cell[i];
          continue;
        }
        out += Break;
        if (cell[i] == u'\r' && i + 1 < cell.size() && cell[i + 1] == u'\n') ++i;
      }
      cell = out;
    }
  return Rows;
}

// The table as the grid saves it (SaveMergedCells): every cell of the merged block holds its text.
TRows SavedCells() {
  TRows rows = AwkwardCells();
  for (Integer r = AwkwardMerge.Row; r < AwkwardMerge.Row + AwkwardMerge.SpanY; ++r)
    for (Integer c = AwkwardMerge.Col; c < AwkwardMerge.Col + AwkwardMerge.SpanX; ++c)
      rows[r][c] = rows[AwkwardMerge.Row][AwkwardMerge.Col];
  return rows;
}

class GridAwkwardRoundTrip : public GridFileTest {
protected:
  void SetUp() override {
    GridFileTest::SetUp();
    RegisterXMLDOMClass();
    std::ofstream(Folder / "read.py") << ReaderScript;
  }
  bool HaveReaders() const { return HaveCommands("python3 xmllint"); }
  // The awkward grid, its block merged.
  TRecordingGrid* Source() {
    TRecordingGrid* g = MakeFileGrid(1, 1);
    FillAwkwardGrid(*g);
    MergeAwkwardBlock(*g);
    return g;
  }
  // What Python's reader of Kind makes of the file Name.
  TRows ReadWithPython(const std::string& Kind, const std::string& Name, const std::string& Extra) const {
    const std::string command = "python3 '" + (Folder / "read.py").string() + "' " + Kind + " '" +
                                (Folder / Name).string() + "' '" + Extra + "'";
    const TCommandRun run = RunCommand(command);
    EXPECT_TRUE(run.Succeeded()) << command;
    TRows rows;
    std::istringstream lines(run.Output);
    for (std::string line; std::getline(lines, line);) {
      rows.emplace_back();
      std::size_t start = 0;
      for (;;) {
        const std::size_t comma = line.find(',', start);
        rows.back().push_back(FromHex(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    return rows;
  }
  bool XmllintAccepts(const std::string& Name) const {
    return Shell("xmllint --noout --nonet '" + (Folder / Name).string() + "' 2>/dev/null") == 0;
  }
};

// Compares row by row, so that a failure names the row and cell rather than printing the tables.
void ExpectSameRows(const TRows& Actual, const TRows& Expected, const char* What) {
  ASSERT_EQ(Actual.size(), Expected.size()) << What << ": rows";
  for (std::size_t r = 0; r < Expected.size(); ++r) {
    ASSERT_EQ(Actual[r].size(), Expected[r].size()) << What << ": cells of row " << r;
    for (std::size_t c = 0; c < Expected[r].size(); ++c)
      EXPECT_EQ(UTF8Encode(Actual[r][c]), UTF8Encode(Expected[r][c])) << What << ": cell " << c << " of row " << r;
  }
}

TEST_F(GridAwkwardRoundTrip, CSV) {
  if (!HaveReaders()) GTEST_SKIP() << "python3 or xmllint is not installed";
  const TRows table = SavedCells();
  // With Multilinecells a line break stays inside the quoted field: Python reads every value; the
  // grid joins a field's lines with CR LF.
  TRecordingGrid* source = Source();
  source->SetMultilineCells(true);
  source->SaveToCSV(Path("multi.csv"), true);
  ExpectSameRows(ReadWithPython("csv", "multi.csv", ","), table, "Python, Multilinecells");
  TRecordingGrid* back = MakeFileGrid(1, 1);
  back->SetCSVTrimSpaces(false);
  back->LoadFromCSV(Path("multi.csv"));
  ExpectSameRows(AwkwardGridCells(*back), WithBreaks(table, u"\r\n"), "grid, Multilinecells");

  // With the default switches every line break is character 11 inside quotes: each row is one
  // line for every reader, and the grid reads the breaks back as CR LF.
  source->SetMultilineCells(false);
  source->SaveToCSV(Path("plain.csv"), true);
  const TRows python = ReadWithPython("csv", "plain.csv", ",");
  ASSERT_EQ(python.size(), table.size());
  for (const auto& row : python) EXPECT_EQ(row.size(), table.front().size());
  TRecordingGrid* plain = MakeFileGrid(1, 1);
  plain->SetCSVTrimSpaces(false);
  plain->LoadFromCSV(Path("plain.csv"));
  ExpectSameRows(AwkwardGridCells(*plain), WithBreaks(table, u"\r\n"), "grid, default switches");
}

// XML with the default field names and with names of the caller's own (the last ones past the
// block's covered column), in every encoding the grid writes.
TEST_F(GridAwkwardRoundTrip, XMLAndJSON) {
  if (!HaveReaders()) GTEST_SKIP() << "python3 or xmllint is not installed";
  const TRows table = AwkwardCells();
  TRecordingGrid* source = Source();
  source->SetQuoteEmptyCells(false);
  std::string defaultNames;
  for (Integer c = 0; c < AwkwardColCount; ++c) defaultNames += (c ? ",FIELD" : "FIELD") + std::to_string(c);
  TStringList custom;
  for (const Char* name : {u"Kunde", u"Ort", u"Betrag", u"Datum", u"Strasse_1", u"note-2", u"x.y"})
    custom.Add(name);
  const struct {
    const char* What;
    TStrings* Names;
    std::string PythonNames;
  } namings[] = {
      {"default names", nullptr, defaultNames},
      {"names of our own", &custom, "Kunde,Ort,Betrag,Datum,Strasse_1,note-2,x.y,FIELD7"},
  };
  for (const auto& naming : namings)
    for (const String encoding : {u"ISO-8859-1", u"UTF-8", u"windows-1252", u"US-ASCII"}) {
      SCOPED_TRACE(std::string(naming.What) + ", " + UTF8Encode(encoding));
      source->SetXMLEncoding(encoding);
      source->SaveToXML(Path("cells.xml"), u"list", u"rec", naming.Names, false);
      EXPECT_TRUE(XmllintAccepts("cells.xml"));
      ExpectSameRows(ReadWithPython("xml", "cells.xml", naming.PythonNames), table, "Python's XML");
      // The grid's document object drops a text of blanks alone: such a cell comes back empty.
      TRows blanksDropped = table;
      blanksDropped[7][4].clear();
      TRecordingGrid* back = MakeFileGrid(1, 1);
      back->LoadFromXML(Path("cells.xml"), false, false);
      ExpectSameRows(AwkwardGridCells(*back), blanksDropped, "grid's XML");
    }
  source->SaveToJSON(Path("cells.json"), String(), nullptr);
  ExpectSameRows(ReadWithPython("json", "cells.json", ""), SavedCells(), "Python's JSON");
}

// A cell the grid shows as markup keeps its tags (the reader sees its text), every other value
// shows as it stands; an empty or blank cell is a non-breaking space. XHTML is well-formed.
TEST_F(GridAwkwardRoundTrip, HTMLAndXHTML) {
  if (!HaveReaders()) GTEST_SKIP() << "python3 or xmllint is not installed";
  TRows shown = AwkwardCells();
  for (auto& row : shown)
    for (String& cell : row)
      if (Trim(cell).empty()) cell = u"\u00A0";
  shown[1][7] = u"not bold";
  const TGridRect block{AwkwardMerge.Col, AwkwardMerge.Row, AwkwardMerge.Col + AwkwardMerge.SpanX - 1,
                        AwkwardMerge.Row + AwkwardMerge.SpanY - 1};
  for (Integer r = block.Top; r <= block.Bottom; ++r)
    for (Integer c = block.Left; c <= block.Right; ++c)
      if (c != block.Left || r != block.Top) shown[r][c] = String();
  TRecordingGrid* source = Source();
  source->SaveToHTML(Path("cells.html"), false, true);
  ExpectSameRows(ReadWithPython("html", "cells.html", std::to_string(AwkwardColCount)), shown, "Python's HTML");
  source->GetHTMLSettings()->SetXHTML(true);
  source->SaveToHTML(Path("cells.xhtml"), false, true);
  EXPECT_TRUE(XmllintAccepts("cells.xhtml"));
  ExpectSameRows(ReadWithPython("xhtml", "cells.xhtml", std::to_string(AwkwardColCount)), shown, "Python's XHTML");
}

// Fixed-width fields count the characters the file holds: a character the code page lacks is one
// "?" (an emoji of two code points two), a line break one blank, and every field keeps its width.
TEST_F(GridAwkwardRoundTrip, FixedWidth) {
  if (!HaveReaders()) GTEST_SKIP() << "python3 or xmllint is not installed";
  TIntList widths(0, 0);
  widths.Add(10002);
  for (Integer c = 1; c < AwkwardColCount; ++c) widths.Add(32);
  TRows written = WithBreaks(SavedCells(), u" ");
  std::string widthArg;
  for (auto& row : written)
    for (std::size_t c = 0; c < row.size(); ++c) {
      String& cell = row[c];
      cell = TEncoding::ANSI()->GetString(TEncoding::ANSI()->GetBytes(cell));
      cell.resize(static_cast<std::size_t>(widths.GetInteger(static_cast<Integer>(c))), u' ');
    }
  TIntList starts(0, 0);
  starts.Add(1);
  for (Integer c = 0; c < AwkwardColCount; ++c) {
    widthArg += (c ? "," : "") + std::to_string(widths.GetInteger(c));
    starts.Add(starts.GetInteger(c) + widths.GetInteger(c));
  }
  EXPECT_EQ(written[0][2], String(u"?") + String(31, u' '));
  EXPECT_EQ(written[0][3], String(u"??") + String(30, u' '));
  TRecordingGrid* source = Source();
  source->SaveToFixed(Path("cells.txt"), &widths);
  ExpectSameRows(ReadWithPython("fixed", "cells.txt", widthArg), written, "Python's slices");
  TRecordingGrid* back = MakeFileGrid(1, 1);
  back->LoadFromFixed(Path("cells.txt"), &starts, false, -1);
  ExpectSameRows(AwkwardGridCells(*back), written, "grid's fixed width");
}

// The cell text file, the grid's own format, keeps every value but one: its line-break encoding
// stands a CR for TAB, so a TAB in a text that holds CR LF comes back as CR.
TEST_F(GridAwkwardRoundTrip, CellTextFile) {
  TRecordingGrid* source = Source();
  source->SaveToFile(Path("cells.txt"), true);
  TRecordingGrid* back = MakeFileGrid(1, 1);
  back->SetMultilineCells(true);
  back->LoadFromFile(Path("cells.txt"));
  TRows expected = SavedCells();
  expected[6][7] = u"mixed\r\n\"quote\"\rTAB";
  ExpectSameRows(AwkwardGridCells(*back), expected, "grid's cell text file");
}

// The clipboard's text: a spreadsheet reader (Python's csv with TAB) gets every value, a line
// break as one LF; the grid's paste gets every value, a line break as CR LF.
TEST_F(GridAwkwardRoundTrip, ClipboardText) {
  if (!HaveReaders()) GTEST_SKIP() << "python3 or xmllint is not installed";
  TRecordingGrid* source = Source();
  source->CopyToClipBoard();
  const String text = ClipboardUnicodeText();
  Write("clip.txt", UTF8Encode(text));
  ExpectSameRows(ReadWithPython("csv", "clip.txt", "\t"), WithBreaks(SavedCells(), u"\n"), "Python's csv");

  TRecordingGrid* target = MakeFileGrid(AwkwardColCount, AwkwardRowCount);
  TGridOptions options = target->GetOptions();
  options.Include(goEditing);
  target->SetOptions(options);
  target->PasteFromClipboard();
  ExpectSameRows(AwkwardGridCells(*target), WithBreaks(SavedCells(), u"\r\n"), "grid's paste");
}

}  // namespace awkward_round_trip_test
