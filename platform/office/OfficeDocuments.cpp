// Loading, storing and closing documents, UNO failures as automation errors, and the module's
// creation function.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/task/ErrorCodeIOException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/exc_hlp.hxx>

#include "platform/office/OfficeInternal.h"

namespace Office {

// ---- failures

namespace {

// The office's message without the place in its sources it names at the end (" at ./sc/...:5023").
String UnoMessage(const css::uno::Exception& E) {
  String Message = ToString(E.Message);
  const std::size_t At = Message.rfind(u" at ");
  if (At != String::npos && Message.find(u".cxx:", At) != String::npos) Message.erase(At);
  if (At == 0 || Message.find(u".cxx:") != String::npos) Message.clear();
  if (!Message.empty()) return Message;
  return ToString(cppu::getCaughtException().getValueTypeName());
}

}  // namespace

Variant TUnoObject::Invoke(StringView Name, const TVarArgs& Args) {
  try {
    return TDispatchObject::Invoke(Name, Args);
  } catch (const css::uno::Exception& E) {
    throw EOleException(UnoMessage(E));
  }
}

void TUnoObject::Put(StringView Name, const TVarArgs& Args, const Variant& Value) {
  try {
    TDispatchObject::Put(Name, Args, Value);
  } catch (const css::uno::Exception& E) {
    throw EOleException(UnoMessage(E));
  }
}

const TOfficePtr& TUnoObject::Live() const {
  if (!FOffice) throw EOleException(u"The application has quit");
  return FOffice;
}

// ---- values

OUString FileURL(const String& FileName) {
  if (FileName.rfind(u"private:", 0) == 0) return ToOUString(FileName);
  std::error_code Error;
  const std::filesystem::path Path = std::filesystem::absolute(std::filesystem::path(UTF8Encode(FileName)), Error);
  if (Error || FileName.empty()) throw EOleException(u"\"%s\" is no valid file name", {FileName});
  // Every byte outside the unreserved characters and '/' is percent-encoded.
  std::string URL = "file://";
  static const char Hex[] = "0123456789ABCDEF";
  for (const unsigned char C : Path.lexically_normal().string()) {
    if (std::isalnum(C) || C == '/' || C == '-' || C == '.' || C == '_' || C == '~') {
      URL += static_cast<char>(C);
    } else {
      URL += '%';
      URL += Hex[C >> 4];
      URL += Hex[C & 15];
    }
  }
  return ToOUString(UTF8ToString(URL));
}

String ColumnLetters(Integer Column) {
  String Letters;
  for (; Column > 0; Column = (Column - 1) / 26) Letters.insert(Letters.begin(), static_cast<Char>(u'A' + (Column - 1) % 26));
  return Letters;
}

Integer IntArg(const Variant& V) {
  try {
    return static_cast<Integer>(V.AsInt64());
  } catch (const Exception&) {
    throw EOleException(u"Type mismatch: a whole number was expected");
  }
}

// ---- documents

css::beans::PropertyValue Property(const char16_t* Name, const css::uno::Any& Value) {
  css::beans::PropertyValue P;
  P.Name = U(Name);
  P.Value = Value;
  return P;
}

namespace {

// The file loaded as a hidden document (read-only with ReadOnly); nothing when the office loads none.
Ref<css::lang::XComponent> LoadHidden(const TOffice& Office, const OUString& URL, bool ReadOnly) {
  const Ref<css::frame::XComponentLoader> Loader(Office.Desktop(), css::uno::UNO_QUERY_THROW);
  const css::beans::PropertyValue Options[] = {Property(u"Hidden", css::uno::Any(true)),
                                               Property(u"ReadOnly", css::uno::Any(true))};
  return Loader->loadComponentFromURL(URL, U(u"_blank"), 0,
                                      css::uno::Sequence<css::beans::PropertyValue>(Options, ReadOnly ? 2 : 1));
}

bool IsReadOnlyFolder(const std::filesystem::path& Folder) { return ::access(Folder.c_str(), W_OK) != 0; }

}  // namespace

// A file in a folder that takes no file, where the office cannot write its lock file either, is
// loaded read-only: the office refuses to load it for writing.
Ref<css::lang::XComponent> LoadComponent(const TOffice& Office, const String& FileOrFactory) {
  const OUString URL = FileURL(FileOrFactory);
  const bool IsFile = FileOrFactory.rfind(u"private:", 0) != 0;
  const std::filesystem::path File(UTF8Encode(FileOrFactory));
  if (IsFile && !std::filesystem::is_regular_file(File))
    throw EOleException(u"The file \"%s\" cannot be found", {FileOrFactory});
  const bool ClosedFolder = IsFile && IsReadOnlyFolder(std::filesystem::absolute(File).parent_path());
  Ref<css::lang::XComponent> Component;
  try {
    Component = LoadHidden(Office, URL, false);
    if (!Component.is() && ClosedFolder) Component = LoadHidden(Office, URL, true);
  } catch (const css::uno::Exception&) {
    throw EOleException(u"The file \"%s\" cannot be opened: %s", {FileOrFactory, FileErrorCause(false)});
  }
  if (!Component.is())
    throw EOleException(u"The file \"%s\" cannot be opened: it is damaged or no document the office can read", {FileOrFactory});
  return Component;
}

bool IsOpen(const Ref<css::uno::XInterface>& Document) {
  const Ref<css::frame::XModel> Model(Document, css::uno::UNO_QUERY);
  if (!Model.is()) return false;
  try {
    Model->getURL();
    return true;
  } catch (const css::lang::DisposedException&) {
    return false;
  }
}

void CloseDocument(const Ref<css::uno::XInterface>& Document) {
  if (!IsOpen(Document)) return;
  const Ref<css::util::XCloseable> Closeable(Document, css::uno::UNO_QUERY);
  if (Closeable.is()) {
    Closeable->close(true);
  } else {
    Ref<css::lang::XComponent>(Document, css::uno::UNO_QUERY_THROW)->dispose();
  }
}

// ---- what stands in the way of a file

namespace {

std::filesystem::path AbsolutePath(const String& FileName) {
  std::error_code Error;
  return std::filesystem::absolute(std::filesystem::path(UTF8Encode(FileName)), Error).lexically_normal();
}

// The office's lock file of a document: beside it, ".~lock." + its name + "#", while some office
// has it open for writing.
bool HasLockFile(const std::filesystem::path& File) {
  std::error_code Error;
  return std::filesystem::exists(File.parent_path() / (".~lock." + File.filename().string() + "#"), Error);
}

// A file whose mode has no write bit is read-only for everyone, the superuser too (whom the
// system would let write it).
bool IsReadOnlyFile(const std::filesystem::path& File) {
  struct stat St {};
  return ::stat(File.c_str(), &St) == 0 && ((St.st_mode & 0222) == 0 || ::access(File.c_str(), W_OK) != 0);
}


bool HasDocumentAt(const TOffice& Office, const String& FileName) {
  const OUString URL = FileURL(FileName);
  for (const Ref<css::frame::XModel>& Model : DocumentsOf<css::frame::XModel>(Office))
    if (Model->getURL() == URL) return true;
  return false;
}

}  // namespace

[[noreturn]] void RaiseSaveError(const String& FileName, const String& Cause) {
  throw EOleException(u"The file \"%s\" cannot be saved: %s", {FileName, Cause});
}

// The office writes a file anew beside it and puts it in its place, with its lock file beside it: a
// folder that takes no file keeps the file from being written, also where the file itself may be.
String WriteObstacle(const String& FileName, bool LockIsOthers) {
  const std::filesystem::path File = AbsolutePath(FileName);
  if (LockIsOthers && HasLockFile(File)) return u"it is locked by another program";
  if (IsReadOnlyFile(File)) return u"it is read-only";
  if (IsReadOnlyFolder(File.parent_path())) return u"its folder is read-only";
  return String();
}

String FileErrorCause(bool Writing) {
  // The office's error classes (the bits above the code's lowest eight).
  enum { ecNotExists = 3, ecAccess = 5, ecPath = 6, ecLocking = 7, ecSpace = 9, ecNotSupported = 10, ecRead = 11,
         ecWrite = 12, ecVersion = 14, ecFormat = 15, ecCreate = 16 };
  sal_Int32 Code = 0;
  const css::uno::Any Caught = cppu::getCaughtException();
  css::task::ErrorCodeIOException Coded;
  if (Caught >>= Coded) Code = Coded.ErrCode;
  // Only an input or output error is the file's; any other is the office's (gone, or refusing).
  if (!Caught.isExtractableTo(cppu::UnoType<css::io::IOException>::get()))
    return Writing ? u"the office could not write it" : u"the office could not open it";
  switch ((Code >> 8) & 0x1F) {
    case ecNotExists: return u"it does not exist";
    case ecAccess: return Writing ? u"it is read-only or its folder is" : u"it may not be read";
    case ecPath: return u"its folder does not exist";
    case ecLocking: return u"it is locked by another program";
    case ecSpace: return u"the disk is full";
    case ecNotSupported:
    case ecVersion:
    case ecFormat: return Writing ? u"the office cannot write it in this format" : u"it is no document the office can read";
    case ecRead: return u"it cannot be read";
    case ecWrite:
    case ecCreate: return u"it cannot be written";
    default: break;
  }
  return Writing ? u"the office could not write it" : u"it is damaged or no document the office can read";
}

void StoreChecked(const String& FileName, bool LockIsOthers, const std::function<void()>& Store) {
  const String Obstacle = WriteObstacle(FileName, LockIsOthers);
  if (!Obstacle.empty()) RaiseSaveError(FileName, Obstacle);
  try {
    Store();
  } catch (const css::uno::Exception&) {
    const String Found = WriteObstacle(FileName, true);
    RaiseSaveError(FileName, Found.empty() ? FileErrorCause(true) : Found);
  }
}

void StoreDocument(const TOffice& Office, const Ref<css::uno::XInterface>& Document, const String& FileName,
                   std::initializer_list<TExportFilter> Filters) {
  const String Extension = LowerCase(UTF8ToString(std::filesystem::path(UTF8Encode(FileName)).extension().string()));
  const TExportFilter* Found = nullptr;
  for (const TExportFilter& F : Filters)
    if (Extension == F.Extension) Found = &F;
  if (!Found) throw EOleException(u"The file type \"%s\" cannot be saved", {Extension});
  const Ref<css::frame::XStorable> Storable(Document, css::uno::UNO_QUERY_THROW);
  const css::beans::PropertyValue Options[] = {Property(u"FilterName", css::uno::Any(U(Found->Filter))),
                                               Property(u"Overwrite", css::uno::Any(true))};
  const OUString URL = FileURL(FileName);
  // A lock file of a document this office holds open is its own.
  StoreChecked(FileName, !HasDocumentAt(Office, FileName), [&] {
    Storable->storeAsURL(URL, css::uno::Sequence<css::beans::PropertyValue>(Options, 2));
  });
}

}  // namespace Office

// ---- the module's creation function

// ProgID "Excel.Application" or "Word.Application"; Active: connect to a running office instead of
// starting one. nullptr when the office cannot be reached.
extern "C" __attribute__((visibility("default"))) IDispatch* ZelkCreateOleObject(const char16_t* ProgID, int Active) {
  try {
    const String Name = UpperCase(String(ProgID));
    const bool Excel = Name == u"EXCEL.APPLICATION";
    if (!Excel && Name != u"WORD.APPLICATION") return nullptr;
    Office::TOfficePtr Office = Active ? Office::TOffice::Running() : Office::TOffice::Started();
    if (!Office) return nullptr;
    return Excel ? Office::NewExcelApplication(std::move(Office)) : Office::NewWordApplication(std::move(Office));
  } catch (...) {
    return nullptr;
  }
}
