#pragma once
// What the office servers' sources share: the office process and its connection, the base of every
// automation object over a UNO object, and conversions between the runtime's values and UNO's.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

#include "platform/rtl/ComObj.h"

namespace Office {

namespace css = com::sun::star;
using rtl::OUString;
template <class T>
using Ref = css::uno::Reference<T>;

// ---- the office

// A LibreOffice process reached through a URP pipe: started here (ended when the last object
// that uses it lets go), or one that was running already (left running).
class TOffice {
public:
  // The office this process started, started now when there is none: soffice (ZELK_SOFFICE, else
  // "soffice" on the PATH) headless with a profile folder of its own under the temporary folder,
  // accepting on PipeName(). EOleError when it cannot be started or does not answer in time
  // (ZELK_OFFICE_TIMEOUT seconds, 60 by default); no process is left behind then.
  static std::shared_ptr<TOffice> Started();
  // An office of this user accepting on PipeName(): the one this process started there, else a
  // connection to one started elsewhere; nullptr when none answers.
  static std::shared_ptr<TOffice> Running();
  // ZELK_OFFICE_PIPE, else "zelk_office_" and the user id.
  static String PipeName();

  ~TOffice();
  TOffice(const TOffice&) = delete;
  TOffice& operator=(const TOffice&) = delete;

  const Ref<css::frame::XDesktop2>& Desktop() const { return FDesktop; }
  const Ref<css::uno::XComponentContext>& Context() const { return FContext; }
  bool StartedHere() const { return FProcess > 0; }

private:
  TOffice() = default;
  void Stop() noexcept;

  String FPipe;                  // the pipe it accepts on
  pid_t FProcess = 0;            // the started process (also its process group); 0: not ours
  std::string FProfileFolder;    // the started office's user profile, removed at the end
  Ref<css::uno::XComponentContext> FContext;
  Ref<css::frame::XDesktop2> FDesktop;
};
using TOfficePtr = std::shared_ptr<TOffice>;

// ---- automation objects over UNO

// A dispatch object whose members call into the office: a UNO exception raised by a call becomes
// EOleException with the office's message (or, where it gives none, the exception's type name).
class TUnoObject : public TDispatchObject {
public:
  explicit TUnoObject(TOfficePtr Office) : FOffice(std::move(Office)) {}
  Variant Invoke(StringView Name, const TVarArgs& Args) override;
  void Put(StringView Name, const TVarArgs& Args, const Variant& Value) override;

protected:
  // The office, which an application object lets go of at Quit (EOleException after that).
  const TOfficePtr& Live() const;
  TOfficePtr FOffice;   // keeps the office running while the object lives
};

template <class T, class... A>
Variant NewObject(A&&... Args) {
  return Variant(TDispatchPtr(std::make_shared<T>(std::forward<A>(Args)...)));
}

// The object behind a dispatch Variant, when it is one of ours of class T; nullptr otherwise.
template <class T>
T* ObjectOf(const Variant& V) {
  return VarType(V) == varDispatch ? dynamic_cast<T*>(V.AsDispatch().get()) : nullptr;
}

// ---- documents

// The documents of the office that offer interface T (XSpreadsheetDocument, XTextDocument), in the
// order the office lists them.
template <class T>
std::vector<Ref<T>> DocumentsOf(const TOffice& Office);
// Loads a file (or a "private:factory/..." URL) as a hidden document; EOleException naming the
// file when the office cannot load it or it is no document of kind T.
template <class T>
Ref<T> LoadDocument(const TOffice& Office, const String& FileOrFactory, const char16_t* Kind);
// Whether a document is still open.
bool IsOpen(const Ref<css::uno::XInterface>& Document);
// Closes a document without saving it (a closed one is left alone).
void CloseDocument(const Ref<css::uno::XInterface>& Document);
// Stores a document under FileName with the export filter of its extension, from the table of
// the document's kind ({extension, filter} pairs, extensions lower case with their dot).
struct TExportFilter {
  const char16_t* Extension;
  const char16_t* Filter;
};
// A store that cannot be done raises EOleException "The file "<name>" cannot be saved: <cause>",
// the cause in the user's words: locked by another program (LockIsOthers: a lock file beside it
// is not this office's), read-only (by its mode: the superuser is refused too), its folder
// read-only, or what the office's error says. A file in such a state is not handed to the office.
void StoreDocument(const TOffice& Office, const Ref<css::uno::XInterface>& Document, const String& FileName,
                   std::initializer_list<TExportFilter> Filters);
void StoreChecked(const String& FileName, bool LockIsOthers, const std::function<void()>& Store);
// What keeps FileName from being written ("it is read-only" ...), empty when nothing does.
String WriteObstacle(const String& FileName, bool LockIsOthers);
// EOleException "The file "<name>" cannot be saved: <cause>".
[[noreturn]] void RaiseSaveError(const String& FileName, const String& Cause);
// The cause of the failed load or store being handled (called in its catch block) in the user's
// words, from the office's error class.
String FileErrorCause(bool Writing);

// Documents that one application object opened, newest last: the active document is the newest
// that is still open, else the office's current one of that kind, else the last one it lists.
template <class T>
class TDocumentList {
public:
  void Add(const Ref<T>& Document) { FDocuments.push_back(Document); }
  Ref<T> Active(const TOffice& Office);
  // Closes every document of the list that is still open.
  void CloseAll();

private:
  std::vector<Ref<T>> FDocuments;
};

// ---- values

// The office's strings are UTF-16 too; its code unit is a type of its own.
inline OUString ToOUString(StringView S) {
  return OUString(reinterpret_cast<const sal_Unicode*>(S.data()), static_cast<sal_Int32>(S.size()));
}
inline OUString U(const char16_t* S) { return OUString(reinterpret_cast<const sal_Unicode*>(S)); }
inline String ToString(const OUString& S) {
  return String(reinterpret_cast<const Char*>(S.getStr()), static_cast<std::size_t>(S.getLength()));
}
// A named argument of the office's calls (a filter name, a load option).
css::beans::PropertyValue Property(const char16_t* Name, const css::uno::Any& Value);
// "file:///..." for a file name (made absolute against the working folder).
OUString FileURL(const String& FileName);
// Column letters of A1 notation for a column from 1 (1 A, 26 Z, 27 AA, 30 AD).
String ColumnLetters(Integer Column);
// An argument as a whole number (EOleException when it is none).
Integer IntArg(const Variant& V);

// ---- the document templates

Ref<css::lang::XComponent> LoadComponent(const TOffice& Office, const String& FileOrFactory);

template <class T>
std::vector<Ref<T>> DocumentsOf(const TOffice& Office) {
  std::vector<Ref<T>> Found;
  const Ref<css::container::XEnumeration> Components = Office.Desktop()->getComponents()->createEnumeration();
  while (Components->hasMoreElements()) {
    Ref<T> Document(Components->nextElement(), css::uno::UNO_QUERY);
    if (Document.is()) Found.push_back(Document);
  }
  return Found;
}

template <class T>
Ref<T> LoadDocument(const TOffice& Office, const String& FileOrFactory, const char16_t* Kind) {
  const Ref<css::lang::XComponent> Component = LoadComponent(Office, FileOrFactory);
  Ref<T> Document(Component, css::uno::UNO_QUERY);
  if (!Document.is()) {
    CloseDocument(Component);
    throw EOleException(u"The file \"%s\" cannot be opened: it is not a %s", {FileOrFactory, String(Kind)});
  }
  return Document;
}

template <class T>
Ref<T> TDocumentList<T>::Active(const TOffice& Office) {
  for (auto It = FDocuments.rbegin(); It != FDocuments.rend(); ++It)
    if (IsOpen(*It)) return *It;
  Ref<T> Current(Office.Desktop()->getCurrentComponent(), css::uno::UNO_QUERY);
  if (Current.is()) return Current;
  const std::vector<Ref<T>> All = DocumentsOf<T>(Office);
  return All.empty() ? Ref<T>() : All.back();
}

template <class T>
void TDocumentList<T>::CloseAll() {
  for (const Ref<T>& Document : FDocuments) CloseDocument(Document);
  FDocuments.clear();
}

// The automation object TObject of a document, or a dispatch Variant of nothing when there is none
// (as ActiveWorkBook and ActiveDocument answer without one).
template <class TObject, class T>
Variant DocumentObject(const TOfficePtr& Office, const Ref<T>& Document) {
  return Document.is() ? NewObject<TObject>(Office, Document) : Variant(TDispatchPtr());
}

// Workbooks and Documents: Open(file), Add (a new document from the factory URL), Count (the
// office's open documents of kind T); the documents opened join the application's list.
template <class T, class TObject>
class TDocumentCollection : public TUnoObject {
public:
  // Kind names a document of kind T in messages ("workbook").
  TDocumentCollection(TOfficePtr Office, std::shared_ptr<TDocumentList<T>> Documents, const char16_t* Factory,
                      const char16_t* Kind)
      : TUnoObject(std::move(Office)), FDocuments(std::move(Documents)), FKind(Kind) {
    Member(u"Open", [this](const TVarArgs& A) { return Load(RequiredArg(A, 0).AsString()); });
    Member(u"Add", [this, Factory](const TVarArgs&) { return Load(Factory); });
    Member(u"Count", [this](const TVarArgs&) { return Variant(static_cast<Integer>(DocumentsOf<T>(*FOffice).size())); });
  }

protected:
  Variant Load(const String& FileOrFactory) { return Opened(LoadDocument<T>(*FOffice, FileOrFactory, FKind)); }
  // A document loaded here joins the application's list; its automation object.
  Variant Opened(const Ref<T>& Document) {
    FDocuments->Add(Document);
    return DocumentObject<TObject>(FOffice, Document);
  }

private:
  std::shared_ptr<TDocumentList<T>> FDocuments;
  const char16_t* FKind;
};

// The application objects the module creates; the caller owns them.
IDispatch* NewExcelApplication(TOfficePtr Office);
IDispatch* NewWordApplication(TOfficePtr Office);

}  // namespace Office
