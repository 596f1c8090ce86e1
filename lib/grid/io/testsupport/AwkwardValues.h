#pragma once
// A small grid of the values that file formats, other programs and the clipboard find hard:
// umlauts, emoji (surrogate pairs, a skin-tone modifier, a joined family), CJK, quotes, markup
// characters and an entity as text, numbers with leading zeros, decimal comma and point, dates,
// times, percentages, exponents, booleans, texts that look like formulas, leading apostrophes,
// empty cells, a 10,000-character cell, CR LF, LF and TAB inside cells and leading blanks. Every
// cell is a String; the grid is AwkwardColCount x AwkwardRowCount without fixed cells, and the
// cells a merged block covers (AwkwardMerge) are empty in the table.
#include <string>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"

inline constexpr Integer AwkwardColCount = 8;
inline constexpr Integer AwkwardRowCount = 8;

// The block MergeAwkwardBlock merges: its base cell holds text, the cells it covers are empty.
struct TAwkwardBlock {
  Integer Col;
  Integer Row;
  Integer SpanX;
  Integer SpanY;
};
inline constexpr TAwkwardBlock AwkwardMerge{2, 5, 2, 2};

// A cell of 10,000 characters: ASCII words with an umlaut and a euro sign now and then.
inline String AwkwardLongCell() {
  const String piece = u"Lorem ipsum dolor sit amet, Gr\u00FC\u00DFe \u20AC 42; ";
  String text;
  while (text.size() < 10000) text += piece;
  text.resize(10000);
  return text;
}

// The table, row by row; every row has AwkwardColCount cells.
inline std::vector<std::vector<String>> AwkwardCells() {
  return {
      {u"\u00C4pfel", u"Gr\u00FC\u00DFe aus K\u00F6ln", u"\U0001F600", u"\U0001F44D\U0001F3FD",
       u"\U0001F468\u200D\U0001F469\u200D\U0001F467", u"\u6F22\u5B57\u30C6\u30B9\u30C8", u"\u4E2D\u6587\uFF0C\u6807\u70B9",
       u"\uD55C\uAD6D\uC5B4"},
      {u"say \"hi\"", u"\"", u"\"quoted\"", u"12\"", u"b\"c", u"<&>", u"&amp;", u"<b>not bold</b>"},
      {u"007", u"00123", u"1,5", u"1.5", u"1.234,56", u"-0,5", u"3.14159", u"\u20AC 12,50"},
      {u"31.12.2024", u"2024-12-31", u"12/30/1899", u"12:30", u"13:45:30", u"12%", u"12,5 %", u"1e5"},
      {u"1,5E-3", u"TRUE", u"FALSE", u"wahr", u"=SUM(A1:A2)", u"+1", u"-A1", u"'single'"},
      {u"'007", u"", u"merged \u00E4 block", u"", u"  leading blanks", u"trailing  ", u"\tleading tab", u""},
      {u"CR LF\r\ninside", u"\u00E4\nLF only", u"", u"", u"tab\tinside", u"a;b,c", u"#N/A",
       u"mixed\r\n\"quote\"\tTAB"},
      {AwkwardLongCell(), u"@mention", u"-", u"null", u"  ", u"\u00DF", u"x\u00A0y", u"end"},
  };
}

// Makes Grid AwkwardColCount x AwkwardRowCount without fixed cells and fills it from the table.
inline void FillAwkwardGrid(TNeoStringGrid& Grid) {
  Grid.SetColCount(AwkwardColCount);
  Grid.SetRowCount(AwkwardRowCount);
  Grid.SetFixedCols(0);
  Grid.SetFixedRows(0);
  const std::vector<std::vector<String>> cells = AwkwardCells();
  for (Integer r = 0; r < AwkwardRowCount; ++r)
    for (Integer c = 0; c < AwkwardColCount; ++c) Grid.SetCells(c, r, cells[r][c]);
}

// Merges the block AwkwardMerge names.
inline void MergeAwkwardBlock(TNeoStringGrid& Grid) {
  Grid.MergeCells(AwkwardMerge.Col, AwkwardMerge.Row, AwkwardMerge.SpanX, AwkwardMerge.SpanY);
}

// The grid's cells, row by row, as the table holds them.
inline std::vector<std::vector<String>> AwkwardGridCells(TNeoStringGrid& Grid) {
  std::vector<std::vector<String>> rows;
  for (Integer r = 0; r < Grid.GetRowCount(); ++r) {
    std::vector<String> row;
    for (Integer c = 0; c < Grid.GetColCount(); ++c) row.push_back(Grid.GetCells(c, r));
    rows.push_back(row);
  }
  return rows;
}
