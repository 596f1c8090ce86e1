// The rich edit's content: paragraphs of runs and the edits on them.
#include "platform/ui/RichText.h"

#include <algorithm>
#include <atomic>

// ---------------------------------------------------------------------------------------------
// TRichParagraph

std::size_t TRichParagraph::RunAt(Integer Offset) const {
  // Finds the last run starting at or before Offset, which needs the runs sorted by start. With
  // runs at 0 and 3, offset 2 gives run 0 and offset 3 gives run 1.
  auto it = std::upper_bound(Runs.begin(), Runs.end(), Offset,
                             [](Integer O, const TRichRun& R) { return O < R.Start; });
  return it == Runs.begin() ? 0 : static_cast<std::size_t>(it - Runs.begin()) - 1;
}

// Restores what the other methods rely on after an edit: at least one run, the first at 0, no
// empty runs in a paragraph with text, and no neighbours of equal format. With four characters and
// runs {0, 1}, {2, 2}, {2, 1}, the second is empty and the third repeats format 1, so only {0, 1}
// is left.
void TRichParagraph::Normalize() {
  std::vector<TRichRun> runs;
  runs.reserve(Runs.size());
  auto len = static_cast<Integer>(Text.size());
  for (std::size_t i = 0; i < Runs.size(); ++i) {
    TRichRun r = Runs[i];
    r.Start = std::clamp(r.Start, 0, len);
    // Run ends are read from the old list, which stays unchanged until the new one is complete.
    Integer end = RunEnd(i);
    bool empty = end <= r.Start;
    // An empty run survives only as the format of an empty paragraph.
    if (empty && !(len == 0 && runs.empty())) continue;
    if (!runs.empty() && runs.back().Start == r.Start) runs.back() = r;
    else if (!runs.empty() && runs.back().Format == r.Format) continue;
    else runs.push_back(r);
  }
  // A paragraph left without runs takes the format of its last one, or the first in the table.
  if (runs.empty()) runs.push_back({0, Runs.empty() ? 0 : Runs.back().Format});
  runs.front().Start = 0;
  Runs = std::move(runs);
  // The cached layout was built from the old text and runs.
  Layout.reset();
}

// ---------------------------------------------------------------------------------------------
// TRichDocument

void TRichDocument::Touch() {
  // The counter is shared by all documents, so an edit never reuses a version another document
  // had. TRichLayout compares nothing but this number, so a change without Touch wouldn't show.
  static std::atomic<std::uint64_t> counter{0};
  FVersion = ++counter;
}

// There is always at least one paragraph, even without text; Locate and Length depend on it.
TRichDocument::TRichDocument() {
  Touch();
  FFormats.push_back(Default);
  FParas.emplace_back();
}

// Returns the index of an equal format, or appends F. Since entries are only added here, the
// indexes already stored in runs stay valid.
Integer TRichDocument::Intern(const TRichFormat& F) {
  for (std::size_t i = 0; i < FFormats.size(); ++i)
    if (FFormats[i] == F) return static_cast<Integer>(i);
  FFormats.push_back(F);
  return static_cast<Integer>(FFormats.size()) - 1;
}

Integer TRichDocument::Length() const {
  // Paragraph ends count as one position, except after the last: "ab" and "cde" give 2 + 3 + 1 =
  // 6.
  Integer n = static_cast<Integer>(FParas.size()) - 1;
  for (const TRichParagraph& p : FParas) n += static_cast<Integer>(p.Text.size());
  return n;
}

String TRichDocument::Text(StringView Separator) const {
  String s;
  s.reserve(static_cast<std::size_t>(Length()) + FParas.size() * Separator.size());
  for (std::size_t i = 0; i < FParas.size(); ++i) {
    if (i) s += Separator;
    s += FParas[i].Text;
  }
  return s;
}

// Expects From at or before To; a reversed range gives an empty string. Separator stands in for
// each paragraph end inside the range.
String TRichDocument::TextRange(Integer From, Integer To, StringView Separator) const {
  Integer p0, o0, p1, o1;
  Locate(From, p0, o0);
  Locate(To, p1, o1);
  String s;
  for (Integer p = p0; p <= p1; ++p) {
    const String& t = Paragraph(p).Text;
    Integer a = p == p0 ? o0 : 0, b = p == p1 ? o1 : static_cast<Integer>(t.size());
    if (b > a) s.append(t, static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
    if (p < p1) s += Separator;
  }
  return s;
}

void TRichDocument::Clear(const TRichFormat& ADefault) {
  Default = ADefault;
  // The table shrinks to one entry, so format indexes obtained earlier no longer apply.
  FFormats.assign(1, ADefault);
  FParas.clear();
  FParas.emplace_back();
  Touch();
}

// Turns a document position into a paragraph and an offset, clamping positions outside the
// document. With "ab" and "cde", 2 is the end of the first paragraph (0, 2), 3 is the start of the
// second (1, 0), and 99 becomes (1, 3).
void TRichDocument::Locate(Integer Pos, Integer& Para, Integer& Offset) const {
  Pos = std::max(0, Pos);
  for (std::size_t i = 0; i < FParas.size(); ++i) {
    auto len = static_cast<Integer>(FParas[i].Text.size());
    if (Pos <= len || i + 1 == FParas.size()) {
      Para = static_cast<Integer>(i);
      Offset = std::min(Pos, len);
      return;
    }
    // Skips the text and the one position of the paragraph end.
    Pos -= len + 1;
  }
}

// The inverse of Locate for offset 0. It adds up the paragraphs before Para, so its cost grows
// with the document.
Integer TRichDocument::ParagraphStart(Integer Para) const {
  Integer pos = 0;
  for (Integer i = 0; i < Para && i < ParagraphCount(); ++i) pos += static_cast<Integer>(FParas[static_cast<std::size_t>(i)].Text.size()) + 1;
  return pos;
}

// Makes a run begin exactly at Offset without changing how the text looks. At the end of the text
// this leaves an empty run, and elsewhere two neighbours of equal format, so the caller must
// normalize the paragraph afterwards.
void TRichDocument::SplitRunAt(Integer Para, Integer Offset) {
  TRichParagraph& p = Paragraph(Para);
  std::size_t r = p.RunAt(Offset);
  if (p.Runs[r].Start != Offset) p.Runs.insert(p.Runs.begin() + static_cast<std::ptrdiff_t>(r) + 1, {Offset, p.Runs[r].Format});
}

// Builds a small document from the text and hands it to InsertDocument. FormatIndex must be a
// valid index of this document's table; in the piece that format becomes entry 0.
Integer TRichDocument::Insert(Integer Pos, StringView Text, Integer FormatIndex) {
  TRichDocument piece;
  piece.FFormats = {FFormats[static_cast<std::size_t>(FormatIndex)]};
  std::size_t i = 0;
  // The bound includes the size itself, so text ending in a line break still gets its empty last
  // paragraph.
  while (i <= Text.size()) {
    std::size_t end = Text.find_first_of(u"\r\n", i);
    if (end == StringView::npos) end = Text.size();
    piece.FParas.back().Text.assign(Text.substr(i, end - i));
    if (end >= Text.size()) break;
    // A carriage return followed by a line feed counts as one break; either alone counts too.
    i = end + (Text[end] == u'\r' && end + 1 < Text.size() && Text[end + 1] == u'\n' ? 2 : 1);
    piece.FParas.emplace_back();
  }
  return InsertDocument(Pos, piece);
}

// Cuts the paragraph at Pos, joins the piece's first paragraph to the head and the cut-off tail to
// its last one. Returns the position just after the inserted content. Inserting "X" at 2 in
// "hello" gives head "he", tail "llo", then "heXllo" and the result 3.
Integer TRichDocument::InsertDocument(Integer Pos, const TRichDocument& Piece) {
  Integer para, offset;
  Locate(Pos, para, offset);
  // Locate may have clamped Pos, and the returned position must count from the real place.
  Pos = ParagraphStart(para) + offset;
  std::vector<Integer> map(Piece.FFormats.size());
  // Runs hold indexes into their own document's table, so the piece's indexes have to be
  // translated.
  for (std::size_t i = 0; i < map.size(); ++i) map[i] = Intern(Piece.FFormats[i]);
  // Split the paragraph at the insertion point into head and tail.
  TRichParagraph& host = Paragraph(para);
  SplitRunAt(para, offset);
  TRichParagraph tail;
  tail.Text = host.Text.substr(static_cast<std::size_t>(offset));
  tail.Align = host.Align;
  tail.Justify = host.Justify;
  tail.Runs.clear();
  std::size_t firstTail = host.RunAt(offset);
  if (host.Runs[firstTail].Start < offset) ++firstTail;
  // Tail runs are counted from the start of the tail until append adds the length of the text
  // before them.
  for (std::size_t r = firstTail; r < host.Runs.size(); ++r) tail.Runs.push_back({host.Runs[r].Start - offset, host.Runs[r].Format});
  if (tail.Runs.empty()) tail.Runs.push_back({0, host.Runs.back().Format});
  host.Runs.resize(firstTail);
  host.Text.resize(static_cast<std::size_t>(offset));
  // Runs of the piece take this document's format indexes; the tail's are already this document's.
  auto append = [&](TRichParagraph& to, const TRichParagraph& from, bool fromPiece) {
    auto base = static_cast<Integer>(to.Text.size());
    to.Text += from.Text;
    for (const TRichRun& r : from.Runs)
      to.Runs.push_back({base + r.Start, fromPiece ? map[static_cast<std::size_t>(r.Format)] : r.Format});
  };
  Integer inserted = 0;
  std::vector<TRichParagraph> middle;
  for (std::size_t i = 0; i < Piece.FParas.size(); ++i) {
    const TRichParagraph& src = Piece.FParas[i];
    // Each paragraph after the first also brings one paragraph end.
    inserted += static_cast<Integer>(src.Text.size()) + (i ? 1 : 0);
    if (i == 0) {
      append(host, src, true);
      // A piece within one paragraph leaves the host's alignment alone. With several, the host
      // takes that of the first, and the tail's text ends up under that of the last.
      if (Piece.FParas.size() > 1) {
        host.Align = src.Align;
        host.Justify = src.Justify;
      }
    } else {
      TRichParagraph p = src;
      p.Runs.clear();
      for (const TRichRun& r : src.Runs) p.Runs.push_back({r.Start, map[static_cast<std::size_t>(r.Format)]});
      middle.push_back(std::move(p));
    }
  }
  TRichParagraph& last = middle.empty() ? host : middle.back();
  append(last, tail, false);
  if (host.Runs.empty()) host.Runs.push_back({0, tail.Runs.front().Format});
  host.Normalize();
  for (TRichParagraph& p : middle) p.Normalize();
  // This comes last because growing FParas may move the paragraphs and leave host and last
  // dangling.
  FParas.insert(FParas.begin() + para + 1, std::make_move_iterator(middle.begin()), std::make_move_iterator(middle.end()));
  Touch();
  return Pos + inserted;
}

void TRichDocument::Delete(Integer From, Integer To) {
  if (From > To) std::swap(From, To);
  Integer p0, o0, p1, o1;
  Locate(From, p0, o0);
  Locate(To, p1, o1);
  // An empty range leaves the version unchanged, so no layout is rebuilt.
  if (p0 == p1 && o0 == o1) return;
  // After both cuts no run crosses the edges of the range, so the runs below can be kept or
  // dropped whole.
  SplitRunAt(p0, o0);
  SplitRunAt(p1, o1);
  TRichParagraph& first = Paragraph(p0);
  const TRichParagraph& last = Paragraph(p1);
  // first keeps its text before o0 and takes last's text after o1.
  std::vector<TRichRun> runs;
  for (const TRichRun& r : first.Runs)
    if (r.Start < o0) runs.push_back(r);
  // If no runs are left, the paragraph keeps the format found where the deletion began.
  Integer keepFormat = first.Runs[first.RunAt(o0)].Format;
  // Runs behind the range move left by its length: for 2..5 a run at 7 now starts at 2 + 7 - 5 =
  // 4.
  for (const TRichRun& r : last.Runs)
    if (r.Start >= o1) runs.push_back({o0 + r.Start - o1, r.Format});
  // first and last are the same paragraph when the range lies within one, so text and runs are put
  // together separately before either is replaced.
  String text = first.Text.substr(0, static_cast<std::size_t>(o0)) + last.Text.substr(static_cast<std::size_t>(o1));
  first.Text = std::move(text);
  if (runs.empty()) runs.push_back({0, keepFormat});
  first.Runs = std::move(runs);
  first.Normalize();
  // Removes the paragraphs after the first up to the one that held To. The joined paragraph keeps
  // the first one's alignment.
  FParas.erase(FParas.begin() + p0 + 1, FParas.begin() + p1 + 1);
  Touch();
}

TRichDocument TRichDocument::Copy(Integer From, Integer To) const {
  if (From > To) std::swap(From, To);
  TRichDocument piece = *this;
  // The end goes first, because deleting the beginning would shift To. The copy keeps the whole
  // format table, so its run indexes need no translation.
  piece.Delete(To, piece.Length());
  piece.Delete(0, From);
  return piece;
}

void TRichDocument::ApplyFormat(Integer From, Integer To, DWORD Mask, const TRichFormat& F) {
  // Two negative positions stand for the whole document.
  if (From < 0 && To < 0) {
    From = 0;
    To = Length();
  }
  if (From > To) std::swap(From, To);
  // base is a copy, so Intern may grow the table without disturbing it. Attributes whose bit isn't
  // in Mask keep the run's own value, so mixed runs stay mixed in those.
  auto merge = [&](TRichFormat base) {
    if (Mask & rfBold) base.Bold = F.Bold;
    if (Mask & rfItalic) base.Italic = F.Italic;
    if (Mask & rfUnderline) base.Underline = F.Underline;
    if (Mask & rfStrikeOut) base.StrikeOut = F.StrikeOut;
    if (Mask & rfOffset) base.Offset = F.Offset;
    if (Mask & rfFace) base.Name = F.Name;
    if (Mask & rfColor) {
      base.AutoColor = F.AutoColor;
      base.Color = F.Color;
    }
    if (Mask & rfSize) base.Height = F.Height;
    if (Mask & rfCharset) base.Charset = F.Charset;
    if (Mask & rfScript) base.Script = F.Script;
    return Intern(base);
  };
  Integer p0, o0, p1, o1;
  Locate(From, p0, o0);
  Locate(To, p1, o1);
  for (Integer p = p0; p <= p1; ++p) {
    Integer a = p == p0 ? o0 : 0;
    Integer b = p == p1 ? o1 : static_cast<Integer>(Paragraph(p).Text.size());
    bool emptyPara = Paragraph(p).Text.empty();
    // Skips a paragraph the range only touches at an edge, but an empty one inside it still takes
    // the format.
    if (a == b && !emptyPara) continue;
    SplitRunAt(p, a);
    SplitRunAt(p, b);
    TRichParagraph& para = Paragraph(p);
    for (std::size_t r = 0; r < para.Runs.size(); ++r) {
      Integer end = para.RunEnd(r);
      // The cuts put each run wholly inside or outside the range: formatting 2..4 of "abcdef"
      // gives runs at 0, 2 and 4, and only the middle one changes. The last test passes over the
      // empty run a cut at the end of the text leaves.
      if ((para.Runs[r].Start >= a && end <= b && end > para.Runs[r].Start) || emptyPara)
        para.Runs[r].Format = merge(Format(para.Runs[r].Format));
    }
    para.Normalize();
  }
  Touch();
}

Integer TRichDocument::FormatIndexAt(Integer Pos) const {
  Integer para, offset;
  Locate(Pos, para, offset);
  const TRichParagraph& p = Paragraph(para);
  // Takes the character before Pos: with runs at 0 and 3, position 3 still gives the first run's
  // format. At the start of a paragraph it is the first character's.
  return p.Runs[p.RunAt(std::max(0, offset - 1))].Format;
}

// Returns the format of the first run counted. SameMask starts full and loses the bit of an
// attribute as soon as a later run differs, so only the attributes still in it hold for all the
// runs compared.
TRichFormat TRichDocument::FormatOfRange(Integer From, Integer To, DWORD& SameMask) const {
  if (From > To) std::swap(From, To);
  SameMask = rfAll;
  if (From == To) return Format(FormatIndexAt(From));
  Integer p0, o0, p1, o1;
  Locate(From, p0, o0);
  Locate(To, p1, o1);
  const TRichFormat* first = nullptr;
  for (Integer p = p0; p <= p1; ++p) {
    const TRichParagraph& para = Paragraph(p);
    Integer a = p == p0 ? o0 : 0, b = p == p1 ? o1 : static_cast<Integer>(para.Text.size());
    // The bound of at least a + 1 lets the single run of an empty paragraph be counted, although a
    // and b are both 0 there.
    for (std::size_t r = para.RunAt(a); r < para.Runs.size() && para.Runs[r].Start < std::max(b, a + 1); ++r) {
      // When the range starts at the end of a paragraph, the run before it contributes no
      // character.
      if (para.RunEnd(r) <= a && !para.Text.empty()) continue;
      const TRichFormat& f = Format(para.Runs[r].Format);
      if (!first) {
        first = &f;
        continue;
      }
      if (f.Bold != first->Bold) SameMask &= ~DWORD(rfBold);
      if (f.Italic != first->Italic) SameMask &= ~DWORD(rfItalic);
      if (f.Underline != first->Underline) SameMask &= ~DWORD(rfUnderline);
      if (f.StrikeOut != first->StrikeOut) SameMask &= ~DWORD(rfStrikeOut);
      if (f.Offset != first->Offset) SameMask &= ~DWORD(rfOffset);
      if (f.Name != first->Name) SameMask &= ~DWORD(rfFace);
      if (f.AutoColor != first->AutoColor || f.Color != first->Color) SameMask &= ~DWORD(rfColor);
      if (f.Height != first->Height) SameMask &= ~DWORD(rfSize);
      if (f.Charset != first->Charset) SameMask &= ~DWORD(rfCharset);
      if (f.Script != first->Script) SameMask &= ~DWORD(rfScript);
    }
  }
  return first ? *first : Format(FormatIndexAt(From));
}

void TRichDocument::ReplaceFormat(const TRichFormat& From, const TRichFormat& To) {
  // The table may then hold To twice; runs keep their indexes and Intern finds the first.
  for (TRichFormat& f : FFormats)
    if (f == From) f = To;
  if (Default == From) Default = To;
  // Run indexes stay the same, but the cached layouts still hold fonts and colours made from the
  // old format.
  for (TRichParagraph& p : FParas) p.Layout.reset();
  Touch();
}

// Alignment belongs to whole paragraphs, so one the range merely touches changes completely.
void TRichDocument::SetAlignment(Integer From, Integer To, TAlignment Align, bool Justify) {
  if (From > To) std::swap(From, To);
  Integer p0, o0, p1, o1;
  Locate(From, p0, o0);
  Locate(To, p1, o1);
  for (Integer p = p0; p <= p1; ++p) {
    Paragraph(p).Align = Align;
    Paragraph(p).Justify = Justify;
    // Normalize isn't called here, so the layout has to be dropped by hand.
    Paragraph(p).Layout.reset();
  }
  Touch();
}
