// The word-processor server "Word.Application" over LibreOffice Writer: application, documents,
// document, selection, ranges and tables.
#include <filesystem>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XBookmarksSupplier.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/view/XLineCursor.hpp>

#include "platform/office/OfficeInternal.h"

namespace Office {

namespace {

using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using TDoc = css::text::XTextDocument;
using TDocList = TDocumentList<TDoc>;
using TTextRange = Ref<css::text::XTextRange>;

// Writer's export filters by the file's extension.
const std::initializer_list<TExportFilter> WriterFilters = {
    {u".doc", u"MS Word 97"},
    {u".docx", u"MS Word 2007 XML"},
    {u".odt", u"writer8"},
};

// The filters a document opened without a window is read with, by the file's extension.
const std::initializer_list<TExportFilter> WriterImportFilters = {
    {u".doc", u"MS Word 97"},
    {u".docx", u"MS Word 2007 XML"},
    {u".odt", u"writer8"},
    {u".fodt", u"OpenDocument Text Flat XML"},
};

// A file loaded as a text document without a frame or a view: the office lays none of it out (a
// long table takes it far longer to lay out than to read). EOleException naming the file when it is
// missing, of a type the office is not told how to read, or unreadable.
Ref<TDoc> LoadWithoutView(const TOffice& Office, const String& FileName) {
  std::error_code Error;
  const std::filesystem::path File(UTF8Encode(FileName));
  if (!std::filesystem::is_regular_file(File, Error)) throw EOleException(u"The file \"%s\" cannot be found", {FileName});
  const String Extension = LowerCase(UTF8ToString(File.extension().string()));
  const TExportFilter* Found = nullptr;
  for (const TExportFilter& F : WriterImportFilters)
    if (Extension == F.Extension) Found = &F;
  if (!Found) throw EOleException(u"The file \"%s\" cannot be opened without a window: it is of no type the office is told how to read", {FileName});
  const Ref<css::frame::XLoadable> Document(
      Office.Context()->getServiceManager()->createInstanceWithContext(U(u"com.sun.star.text.TextDocument"), Office.Context()),
      UNO_QUERY_THROW);
  const css::beans::PropertyValue Options[] = {Property(u"URL", css::uno::Any(FileURL(FileName))),
                                               Property(u"FilterName", css::uno::Any(U(Found->Filter)))};
  try {
    Document->load(css::uno::Sequence<css::beans::PropertyValue>(Options, 2));
  } catch (const css::uno::Exception&) {
    const String Cause = FileErrorCause(false);
    CloseDocument(Document);
    throw EOleException(u"The file \"%s\" cannot be opened: %s", {FileName, Cause});
  }
  return Ref<TDoc>(Document, UNO_QUERY_THROW);
}

// The targets of Goto: what = bookmark (-1) or line (3); which = first (1) or last (-1).
constexpr Integer GotoBookmark = -1, GotoLine = 3, GotoFirst = 1, GotoLast = -1;

Ref<css::text::XTextViewCursor> ViewCursor(const Ref<TDoc>& Doc) {
  const Ref<css::text::XTextViewCursorSupplier> View(Ref<css::frame::XModel>(Doc, UNO_QUERY_THROW)->getCurrentController(), UNO_QUERY);
  if (!View.is()) throw EOleException(u"The document has no view");
  return View->getViewCursor();
}

// The text range of a bookmark; EOleException when the document has none of that name.
TTextRange BookmarkAnchor(const Ref<TDoc>& Doc, const String& Name) {
  const Ref<css::container::XNameAccess> Marks = Ref<css::text::XBookmarksSupplier>(Doc, UNO_QUERY_THROW)->getBookmarks();
  if (!Marks->hasByName(ToOUString(Name))) throw EOleException(u"The bookmark \"%s\" does not exist", {Name});
  return Ref<css::text::XTextContent>(Marks->getByName(ToOUString(Name)), UNO_QUERY_THROW)->getAnchor();
}

// The name argument of Goto(what, which, count, name), also taken as Goto(what, name).
String GotoName(const TVarArgs& A) {
  const Variant Name = A.size() > 3 && !VarIsEmpty(A[3]) ? A[3] : A.size() > 1 ? A[1] : Variant();
  if (VarType(Name) != varUString) throw EOleException(u"Goto a bookmark needs the bookmark's name");
  return Name.AsString();
}

// Moves a cursor by Count characters (the office moves at most 32767 at a time); false when the
// text ended first.
bool GoRight(const Ref<css::text::XTextCursor>& Cursor, sal_Int32 Count, bool Expand) {
  for (; Count > 0; Count -= 0x7FFF)
    if (!Cursor->goRight(static_cast<sal_Int16>(std::min<sal_Int32>(Count, 0x7FFF)), Expand)) return false;
  return true;
}

// The character position of a place in the document's text, counted from 0 at its start.
Integer PositionOf(const Ref<TDoc>& Doc, const TTextRange& Place) {
  const Ref<css::text::XTextCursor> Cursor = Doc->getText()->createTextCursor();
  Cursor->gotoStart(false);
  Cursor->gotoRange(Place, true);
  return Cursor->getString().getLength();
}

// The office's paragraph adjustment of an alignment: 0 left, 1 centre, 2 right, 3 justified.
sal_Int16 AdjustOf(Integer Alignment) {
  static const css::style::ParagraphAdjust Adjusts[] = {css::style::ParagraphAdjust_LEFT, css::style::ParagraphAdjust_CENTER,
                                                        css::style::ParagraphAdjust_RIGHT, css::style::ParagraphAdjust_BLOCK};
  if (Alignment < 0 || Alignment > 3) throw EOleException(u"Alignment %d is out of range", {Alignment});
  return static_cast<sal_Int16>(Adjusts[Alignment]);
}

// ---- objects

// Alignment of a range's paragraphs: 0 left, 1 centre, 2 right, 3 justified.
class TParagraphFormat : public TUnoObject {
public:
  TParagraphFormat(TOfficePtr Office, TTextRange Range) : TUnoObject(std::move(Office)) {
    const Ref<css::beans::XPropertySet> Paragraphs(Range->getText()->createTextCursorByRange(Range), UNO_QUERY_THROW);
    Member(u"Alignment",
           [Paragraphs](const TVarArgs&) {
             sal_Int16 Adjust = 0;
             Paragraphs->getPropertyValue(U(u"ParaAdjust")) >>= Adjust;
             for (Integer A = 0; A < 4; ++A)
               if (AdjustOf(A) == Adjust) return Variant(A);
             return Variant(0);
           },
           [Paragraphs](const TVarArgs&, const Variant& V) {
             Paragraphs->setPropertyValue(U(u"ParaAdjust"), css::uno::Any(AdjustOf(IntArg(V))));
           });
  }
};

class TWordRange : public TUnoObject {
public:
  TWordRange(TOfficePtr Office, TTextRange Range) : TUnoObject(std::move(Office)), FRange(std::move(Range)) {
    Member(u"InsertAfter", [this](const TVarArgs& A) {
      FRange->getText()->insertString(FRange->getEnd(), ToOUString(RequiredArg(A, 0).AsString()), false);
      return Variant();
    });
    Member(u"ParagraphFormat", [this](const TVarArgs&) { return NewObject<TParagraphFormat>(FOffice, FRange); });
  }
  const TTextRange& Range() const { return FRange; }

private:
  TTextRange FRange;
};

class TTableCell : public TUnoObject {
public:
  TTableCell(TOfficePtr Office, TTextRange Text) : TUnoObject(std::move(Office)) {
    Member(u"Range", [this, Text](const TVarArgs&) { return NewObject<TWordRange>(FOffice, Text); });
  }
};

class TTable : public TUnoObject {
public:
  TTable(TOfficePtr Office, Ref<TDoc> Doc, Ref<css::text::XTextTable> Table) : TUnoObject(std::move(Office)) {
    Member(u"Cell", [this, Table](const TVarArgs& A) {
      const Integer Row = IntArg(RequiredArg(A, 0)), Column = IntArg(RequiredArg(A, 1));
      if (Row < 1 || Row > Table->getRows()->getCount() || Column < 1 || Column > Table->getColumns()->getCount())
        throw EOleException(u"The table has no cell (%d, %d)", {Row, Column});
      const Ref<css::table::XCell> Cell = Ref<css::table::XCellRange>(Table, UNO_QUERY_THROW)->getCellByPosition(Column - 1, Row - 1);
      return NewObject<TTableCell>(FOffice, TTextRange(Cell, UNO_QUERY_THROW));
    });
    // Every cell's text in one call, from a two-dimensional array (rows, columns) as large as the
    // table: a text's CR starts a paragraph, as in a text InsertAfter puts.
    Member(u"Texts", nullptr, [Doc, Table](const TVarArgs&, const Variant& V) { SetTexts(Doc, Table, V); });
    // AlignCells(row, first column, last column, alignment): the paragraphs of a run of a row's
    // cells (from 1) aligned in one call, as each cell's ParagraphFormat.Alignment would.
    Member(u"AlignCells", [Table](const TVarArgs& A) {
      const Integer Row = IntArg(RequiredArg(A, 0)), First = IntArg(RequiredArg(A, 1)), Last = IntArg(RequiredArg(A, 2));
      if (Row < 1 || Row > Table->getRows()->getCount() || First < 1 || Last < First || Last > Table->getColumns()->getCount())
        throw EOleException(u"The table has no cells (%d, %d) to (%d, %d)", {Row, First, Row, Last});
      const Ref<css::beans::XPropertySet> Cells(
          Ref<css::table::XCellRange>(Table, UNO_QUERY_THROW)->getCellRangeByPosition(First - 1, Row - 1, Last - 1, Row - 1),
          UNO_QUERY_THROW);
      Cells->setPropertyValue(U(u"ParaAdjust"), css::uno::Any(AdjustOf(IntArg(RequiredArg(A, 3)))));
      return Variant();
    });
  }

private:
  // The document lays itself out once, after all the cells: cell by cell it would lay the table
  // out again for each.
  static void SetTexts(const Ref<TDoc>& Doc, const Ref<css::text::XTextTable>& Table, const Variant& V) {
    const sal_Int32 Rows = Table->getRows()->getCount(), Columns = Table->getColumns()->getCount();
    if (!VarIsArray(V) || VarArrayDimCount(V) != 2 || VarArrayHighBound(V, 1) - VarArrayLowBound(V, 1) + 1 != Rows ||
        VarArrayHighBound(V, 2) - VarArrayLowBound(V, 2) + 1 != Columns)
      throw EOleException(u"Texts needs an array of the table's %d rows and %d columns", {Integer{Rows}, Integer{Columns}});
    css::uno::Sequence<css::uno::Sequence<css::uno::Any>> Data(Rows);
    auto Lines = Data.getArray();
    for (sal_Int32 R = 0; R < Rows; ++R) {
      Lines[R].realloc(Columns);
      auto Cells = Lines[R].getArray();
      for (sal_Int32 C = 0; C < Columns; ++C)
        Cells[C] <<= ToOUString(VarToStr(V.Item({VarArrayLowBound(V, 1) + R, VarArrayLowBound(V, 2) + C})));
    }
    const Ref<css::frame::XModel> Model(Doc, UNO_QUERY_THROW);
    Model->lockControllers();
    try {
      Ref<css::sheet::XCellRangeData>(Table, UNO_QUERY_THROW)->setDataArray(Data);
    } catch (...) {
      Model->unlockControllers();
      throw;
    }
    Model->unlockControllers();
  }
};

// The document's view cursor: typing (which replaces what is selected and leaves the cursor after
// what was typed), Goto and End.
class TSelection : public TUnoObject {
public:
  TSelection(TOfficePtr Office, Ref<TDoc> Doc) : TUnoObject(std::move(Office)), FDoc(std::move(Doc)) {
    Member(u"TypeText", [this](const TVarArgs& A) {
      const auto Cursor = ViewCursor(FDoc);
      Cursor->getText()->insertString(TTextRange(Cursor, UNO_QUERY_THROW), ToOUString(RequiredArg(A, 0).AsString()), true);
      Cursor->collapseToEnd();
      return Variant();
    });
    Member(u"TypeParaGraph", [this](const TVarArgs&) {
      const auto Cursor = ViewCursor(FDoc);
      Cursor->getText()->insertControlCharacter(TTextRange(Cursor, UNO_QUERY_THROW), css::text::ControlCharacter::PARAGRAPH_BREAK, true);
      Cursor->collapseToEnd();
      return Variant();
    });
    Member(u"Goto", [this](const TVarArgs& A) { return Goto(A); });
    Member(u"End", [this](const TVarArgs&) { return Variant(PositionOf(FDoc, ViewCursor(FDoc)->getEnd())); });
  }

private:
  Variant Goto(const TVarArgs& A) {
    const auto Cursor = ViewCursor(FDoc);
    const Integer What = IntArg(RequiredArg(A, 0));
    if (What == GotoBookmark) {
      Cursor->gotoRange(BookmarkAnchor(FDoc, GotoName(A)), false);
    } else if (What == GotoLine) {
      const Integer Which = IntArg(Arg(A, 1, Variant(GotoFirst)));
      if (Which == GotoLast) {
        Cursor->gotoEnd(false);
        Ref<css::view::XLineCursor>(Cursor, UNO_QUERY_THROW)->gotoStartOfLine(false);
      } else if (Which == GotoFirst) {
        Cursor->gotoStart(false);
      } else {
        throw EOleException(u"Goto a line supports the first and the last line");
      }
    } else {
      throw EOleException(u"Goto supports bookmarks and lines");
    }
    return NewObject<TWordRange>(FOffice, TTextRange(Cursor->getStart()));
  }

  Ref<TDoc> FDoc;
};

class TWordDocument : public TUnoObject {
public:
  TWordDocument(TOfficePtr Office, Ref<TDoc> Doc) : TUnoObject(std::move(Office)), FDoc(std::move(Doc)) {
    // Accepted: the office marks no spelling errors in the hidden documents it serves.
    Member(u"ShowSpellingErrors", nullptr, [](const TVarArgs&, const Variant& V) { V.AsBoolean(); });
    Member(u"Bookmarks", [this](const TVarArgs&) { return NewObject<TBookmarks>(FOffice, FDoc); });
    Member(u"Goto", [this](const TVarArgs& A) {
      if (IntArg(RequiredArg(A, 0)) != GotoBookmark) throw EOleException(u"A document goes to bookmarks only");
      return NewObject<TWordRange>(FOffice, BookmarkAnchor(FDoc, GotoName(A)));
    });
    Member(u"Paragraphs", [this](const TVarArgs&) { return NewObject<TParagraphs>(FOffice, FDoc); });
    Member(u"Range", [this](const TVarArgs& A) { return Range(IntArg(Arg(A, 0, Variant(0))), IntArg(Arg(A, 1, Variant(0)))); });
    Member(u"Tables", [this](const TVarArgs&) { return NewObject<TTables>(FOffice, FDoc); });
    Member(u"SaveAs", [this](const TVarArgs& A) {
      StoreDocument(*Live(), FDoc, RequiredArg(A, 0).AsString(), WriterFilters);
      return Variant();
    });
    // Close(SaveChanges = False): a document closed unsaved; saving it first is not offered.
    Member(u"Close", [this](const TVarArgs& A) {
      if (Arg(A, 0, Variant(false)).AsBoolean()) throw EOleException(u"Close saves nothing: SaveAs first");
      CloseDocument(FDoc);
      return Variant();
    });
  }

private:
  class TBookmarks : public TUnoObject {
  public:
    TBookmarks(TOfficePtr Office, Ref<TDoc> Doc) : TUnoObject(std::move(Office)) {
      Member(u"Exists", [Doc](const TVarArgs& A) {
        return Variant(Ref<css::text::XBookmarksSupplier>(Doc, UNO_QUERY_THROW)->getBookmarks()->hasByName(ToOUString(RequiredArg(A, 0).AsString())));
      });
    }
  };

  // Add: a paragraph at the end of the document; gives its place.
  class TParagraphs : public TUnoObject {
  public:
    TParagraphs(TOfficePtr Office, Ref<TDoc> Doc) : TUnoObject(std::move(Office)) {
      Member(u"Add", [this, Doc](const TVarArgs&) {
        const Ref<css::text::XText> Body = Doc->getText();
        Body->insertControlCharacter(Body->getEnd(), css::text::ControlCharacter::PARAGRAPH_BREAK, false);
        return NewObject<TWordRange>(FOffice, Body->getEnd());
      });
    }
  };

  // Add(range, rows, columns): a table inserted at the range.
  class TTables : public TUnoObject {
  public:
    TTables(TOfficePtr Office, Ref<TDoc> Doc) : TUnoObject(std::move(Office)) {
      Member(u"Add", [this, Doc](const TVarArgs& A) {
        const TWordRange* At = ObjectOf<TWordRange>(RequiredArg(A, 0));
        if (!At) throw EOleException(u"Tables.Add needs a range of the document");
        const Integer Rows = IntArg(RequiredArg(A, 1)), Columns = IntArg(RequiredArg(A, 2));
        if (Rows < 1 || Columns < 1) throw EOleException(u"A table needs at least one row and one column");
        const Ref<css::text::XTextTable> Table(
            Ref<css::lang::XMultiServiceFactory>(Doc, UNO_QUERY_THROW)->createInstance(U(u"com.sun.star.text.TextTable")), UNO_QUERY_THROW);
        Table->initialize(Rows, Columns);
        At->Range()->getText()->insertTextContent(At->Range(), Ref<css::text::XTextContent>(Table, UNO_QUERY_THROW), false);
        return NewObject<TTable>(FOffice, Doc, Table);
      });
    }
  };

  // The text from character Start to character End.
  Variant Range(Integer Start, Integer End) const {
    if (Start < 0 || End < Start) throw EOleException(u"Range(%d, %d) is no range of the document", {Start, End});
    const Ref<css::text::XTextCursor> Cursor = FDoc->getText()->createTextCursor();
    Cursor->gotoStart(false);
    GoRight(Cursor, Start, false);
    GoRight(Cursor, End - Start, true);
    return NewObject<TWordRange>(FOffice, TTextRange(Cursor, UNO_QUERY_THROW));
  }

  Ref<TDoc> FDoc;
};

// Documents: Open(file, ..., Visible) with Visible (the twelfth argument) False opens the file
// without a window (LoadWithoutView), for a document that is only to be saved in another format
// and closed; as it has no view, it has no selection either.
class TWordDocuments : public TDocumentCollection<TDoc, TWordDocument> {
public:
  TWordDocuments(TOfficePtr Office, std::shared_ptr<TDocList> Documents)
      : TDocumentCollection(std::move(Office), std::move(Documents), u"private:factory/swriter", u"text document") {
    Member(u"Open", [this](const TVarArgs& A) {
      const String File = RequiredArg(A, 0).AsString();
      const Variant Visible = Arg(A, 11, Variant(true));
      return VarIsEmpty(Visible) || Visible.AsBoolean() ? Load(File) : Opened(LoadWithoutView(*FOffice, File));
    });
  }
};

// Quit closes the documents this object opened and lets go of the office (see Excel's).
class TWordApplication : public TUnoObject {
public:
  explicit TWordApplication(TOfficePtr Office) : TUnoObject(std::move(Office)) {
    Member(u"Documents", [this](const TVarArgs&) { return NewObject<TWordDocuments>(Live(), FDocs); });
    Member(u"ActiveDocument", [this](const TVarArgs&) { return DocumentObject<TWordDocument>(Live(), FDocs->Active(*Live())); });
    Member(u"Selection", [this](const TVarArgs&) {
      const Ref<TDoc> Doc = FDocs->Active(*Live());
      if (!Doc.is()) throw EOleException(u"No document is open");
      return NewObject<TSelection>(FOffice, Doc);
    });
    Member(u"Quit", [this](const TVarArgs&) {
      FDocs->CloseAll();
      FOffice.reset();
      return Variant();
    });
  }

private:
  std::shared_ptr<TDocList> FDocs = std::make_shared<TDocList>();
};

}  // namespace

IDispatch* NewWordApplication(TOfficePtr Office) { return new TWordApplication(std::move(Office)); }

}  // namespace Office
