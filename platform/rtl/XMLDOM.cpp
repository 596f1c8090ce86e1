#include "platform/rtl/XMLDOM.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/ComObj.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/XMLDoc.h"

namespace {

constexpr Char ProgID[] = u"Microsoft.XMLDOM";
constexpr Char FileReadReason[] = u"The file cannot be read.";
constexpr Char EncodingReason[] = u"The declared encoding is not supported.";

String LowerAscii(std::string_view Text) {
  String result;
  for (char c : Text) result += static_cast<Char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return result;
}

// The encoding named in the XML declaration at the start of Bytes ("" when none is named).
String DeclaredEncoding(std::string_view Bytes) {
  if (Bytes.substr(0, 5) != "<?xml") return String();
  const std::string_view decl = Bytes.substr(0, Bytes.find("?>"));
  const std::size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return String();
  const std::size_t open = decl.find_first_of("\"'", at);
  if (open == std::string_view::npos) return String();
  const std::size_t close = decl.find(decl[open], open + 1);
  if (close == std::string_view::npos) return String();
  return LowerAscii(decl.substr(open + 1, close - open - 1));
}

String Latin1ToString(std::string_view Bytes) {
  String result(Bytes.size(), u'\0');
  for (std::size_t i = 0; i < Bytes.size(); ++i) result[i] = static_cast<Char>(static_cast<unsigned char>(Bytes[i]));
  return result;
}

// How the bytes of a file after its byte-order mark (Mark bytes) are decoded: by Encoding, or as
// Latin-1 where it is nullptr.
struct TXMLFileEncoding {
  TEncoding* Encoding = nullptr;
  std::size_t Mark = 0;
};

// The encoding of a file that starts with Start: its byte-order mark's, else the one its
// declaration names (UTF-8 when none). Start holds the first three bytes, and the declaration
// whole up to its "?>" (or the whole file when it has none). False for an encoding this object
// does not read.
bool XMLFileEncodingOf(std::string_view Start, TXMLFileEncoding& Result) {
  TEncoding* bom = nullptr;
  const Integer bomLength =
      TEncoding::GetBufferEncoding(reinterpret_cast<const Byte*>(Start.data()), Start.size(), bom, TEncoding::ANSI());
  if (bomLength > 0) {
    Result = {bom, static_cast<std::size_t>(bomLength)};
    return true;
  }
  const String name = DeclaredEncoding(Start);
  if (name.empty() || name == u"utf-8" || name == u"utf8") {
    Result = {TEncoding::UTF8(), 0};
  } else if (name == u"iso-8859-1" || name == u"iso8859-1" || name == u"iso_8859-1" || name == u"latin1") {
    Result = {nullptr, 0};
  } else if (name == u"windows-1252" || name == u"cp1252") {
    Result = {TEncoding::ANSI(), 0};
  } else if (name == u"us-ascii" || name == u"ascii") {
    Result = {TEncoding::ASCII(), 0};
  } else {
    return false;
  }
  return true;
}

String DecodeXMLText(const TXMLFileEncoding& Encoding, std::string_view Bytes) {
  if (!Encoding.Encoding) return Latin1ToString(Bytes);
  return Encoding.Encoding->GetString(reinterpret_cast<const Byte*>(Bytes.data()), Bytes.size());
}

// The text of a file's bytes; false for an encoding this object does not read.
bool DecodeXMLBytes(const std::string& Bytes, String& Text) {
  TXMLFileEncoding encoding;
  if (!XMLFileEncodingOf(Bytes, encoding)) return false;
  Text = DecodeXMLText(encoding, std::string_view(Bytes).substr(encoding.Mark));
  return true;
}

// A file read that failed after its start.
struct TXMLFileReadFailure {};

// The text of an XML file as UTF-8, read and decoded a chunk at a time as DecodeXMLBytes decodes
// the whole file: a chunk is decoded up to and with its last ASCII character, which no decoder
// reads as part of another one, so that the pieces together are the whole file's text.
class TXMLFileText {
public:
  TXMLFileText(const String& FileName, std::size_t ChunkBytes)
      : FFile(UTF8Encode(FileName), std::ios::binary), FChunkBytes(std::max<std::size_t>(ChunkBytes, 1)) {}

  // 0 when the file reads, else the parse error's code: it cannot be read, or its encoding is not
  // one this object reads.
  Integer Open() {
    if (!FFile) return XMLDOMFileError;
    try {
      while (FBytes.size() < 5 && ReadChunk()) {
      }
      // A declaration is read whole before its encoding is looked for.
      if (FBytes.starts_with("<?xml"))
        while (FBytes.find("?>") == std::string::npos && ReadChunk()) {
        }
    } catch (const TXMLFileReadFailure&) {
      return XMLDOMFileError;
    }
    if (!XMLFileEncodingOf(FBytes, FEncoding)) return XMLDOMEncodingError;
    FBytes.erase(0, FEncoding.Mark);
    return 0;
  }

  // Appends the next piece of the text to Out; false after the last. TXMLFileReadFailure when the
  // file cannot be read on.
  bool Read(std::string& Out) {
    if (FDone) return false;
    while (!FEnded && Decodable() == 0) ReadChunk();
    const std::size_t n = FEnded ? FBytes.size() : Decodable();
    const std::string_view bytes = std::string_view(FBytes).substr(0, n);
    if (!FEncoding.Encoding)
      AppendLatin1AsUtf8(Out, bytes);
    else
      Out += UTF8Encode(DecodeXMLText(FEncoding, bytes));
    FBytes.erase(0, n);
    FDone = FEnded;
    return true;
  }

private:
  // False at the end of the file.
  bool ReadChunk() {
    const std::size_t had = FBytes.size();
    FBytes.resize(had + FChunkBytes);
    FFile.read(FBytes.data() + had, static_cast<std::streamsize>(FChunkBytes));
    FBytes.resize(had + static_cast<std::size_t>(FFile.gcount()));
    if (FFile.bad()) throw TXMLFileReadFailure();
    FEnded = FFile.eof();
    return !FEnded;
  }

  // The bytes held that decode as they would within the whole file: up to and with the last ASCII
  // character (of two bytes in UTF-16); all of them in a single-byte encoding.
  std::size_t Decodable() const {
    const Cardinal page = FEncoding.Encoding ? FEncoding.Encoding->GetCodePage() : 28591;
    if (page == 65001) {
      for (std::size_t i = FBytes.size(); i > 0; --i)
        if (static_cast<unsigned char>(FBytes[i - 1]) < 0x80) return i;
      return 0;
    }
    if (page == 1200 || page == 1201) {
      for (std::size_t i = FBytes.size() / 2 * 2; i > 0; i -= 2) {
        const auto high = static_cast<unsigned char>(FBytes[page == 1201 ? i - 2 : i - 1]);
        const auto low = static_cast<unsigned char>(FBytes[page == 1201 ? i - 1 : i - 2]);
        if (high == 0 && low < 0x80) return i;
      }
      return 0;
    }
    return FBytes.size();
  }

  // Latin-1 bytes as UTF-8: what UTF8Encode makes of Latin1ToString's text.
  static void AppendLatin1AsUtf8(std::string& Out, std::string_view Bytes) {
    const std::size_t start = Out.size();
    Out.resize(start + 2 * Bytes.size());
    char* out = Out.data() + start;
    for (const char b : Bytes) {
      const auto c = static_cast<unsigned char>(b);
      if (c < 0x80) {
        *out++ = b;
      } else {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    Out.resize(static_cast<std::size_t>(out - Out.data()));
  }

  std::ifstream FFile;
  std::size_t FChunkBytes;
  std::string FBytes;   // read and not yet decoded
  bool FEnded = false;  // the file's end was read
  bool FDone = false;   // the last piece was given
  TXMLFileEncoding FEncoding;
};

// Every text below Node in document order.
String DescendantText(const IXMLNode& Node) {
  if (Node.GetNodeType() == ntText) return Node.GetText();
  String result;
  for (const auto& child : Node.GetChildNodes()) result += DescendantText(*child);
  return result;
}

// An automation object of a loaded document whose read-only members T lists in a table of its
// class, Members: no table is built per object, so that the one made for each node a caller
// reaches costs a single allocation. A name no member has goes to TDispatchObject's (empty) table,
// which raises the error naming it.
template <class T>
class TXMLDOMReadOnly : public TDispatchObject {
public:
  struct TMember {
    const Char* Name;
    Variant (T::*Get)(const TVarArgs& Args) const;
  };

  Variant Invoke(StringView Name, const TVarArgs& Args) override {
    if (const TMember* member = Find(Name)) return (static_cast<const T*>(this)->*member->Get)(Args);
    return TDispatchObject::Invoke(Name, Args);
  }
  void Put(StringView Name, const TVarArgs& Args, const Variant& Value) override {
    if (Find(Name)) throw EOleException(u"Property \"%s\" cannot be written", {String(Name)});
    TDispatchObject::Put(Name, Args, Value);
  }

private:
  static const TMember* Find(StringView Name) {
    for (const TMember& member : T::Members)
      if (SameText(Name, member.Name)) return &member;
    return nullptr;
  }
};

// An attribute of a loaded node: its name and value, read where the document holds them.
class TXMLDOMAttribute : public TXMLDOMReadOnly<TXMLDOMAttribute> {
public:
  TXMLDOMAttribute(IXMLDocumentPtr Document, const TXMLAttribute* Attribute)
      : FDocument(std::move(Document)), FAttribute(Attribute) {}

private:
  Variant NodeName(const TVarArgs&) const { return Variant(FAttribute->Name); }
  Variant Text(const TVarArgs&) const { return Variant(FAttribute->Value); }

  IXMLDocumentPtr FDocument;
  const TXMLAttribute* FAttribute;

public:
  static constexpr TMember Members[] = {{u"nodeName", &TXMLDOMAttribute::NodeName}, {u"text", &TXMLDOMAttribute::Text}};
};

Variant WrapNode(const IXMLDocumentPtr& Document, const IXMLNode* Node);

// The child nodes or the attributes of a loaded node; each item is wrapped when it is asked for.
class TXMLDOMList : public TXMLDOMReadOnly<TXMLDOMList> {
public:
  enum TKind { lkChildNodes, lkAttributes };
  TXMLDOMList(IXMLDocumentPtr Document, const IXMLNode* Node, TKind Kind)
      : FDocument(std::move(Document)), FNode(Node), FKind(Kind) {}

private:
  std::size_t Count() const {
    return FKind == lkChildNodes ? FNode->GetChildNodes().size() : FNode->GetAttributeNodes().size();
  }
  Variant Length(const TVarArgs&) const { return Variant(static_cast<Integer>(Count())); }
  Variant Item(const TVarArgs& Args) const {
    const Int64 index = RequiredArg(Args, 0).AsInt64();
    // Out of range answers Empty, as the document's lists do.
    if (index < 0 || index >= static_cast<Int64>(Count())) return Variant();
    const auto at = static_cast<std::size_t>(index);
    if (FKind == lkChildNodes) return WrapNode(FDocument, FNode->GetChildNodes()[at].get());
    return Variant(TDispatchPtr(std::make_shared<TXMLDOMAttribute>(FDocument, &FNode->GetAttributeNodes()[at])));
  }

  IXMLDocumentPtr FDocument;
  const IXMLNode* FNode;
  TKind FKind;

public:
  static constexpr TMember Members[] = {{u"length", &TXMLDOMList::Length}, {u"item", &TXMLDOMList::Item}};
};

// A node of a loaded document; it, its lists and their items keep the document alive.
class TXMLDOMNode : public TXMLDOMReadOnly<TXMLDOMNode> {
public:
  TXMLDOMNode(IXMLDocumentPtr Document, const IXMLNode* Node) : FDocument(std::move(Document)), FNode(Node) {}

private:
  Variant NodeName(const TVarArgs&) const { return Variant(FNode->GetNodeName()); }
  Variant Text(const TVarArgs&) const { return Variant(DescendantText(*FNode)); }
  Variant ChildNodes(const TVarArgs&) const { return ListOf(TXMLDOMList::lkChildNodes); }
  Variant Attributes(const TVarArgs&) const { return ListOf(TXMLDOMList::lkAttributes); }
  Variant ListOf(TXMLDOMList::TKind Kind) const {
    return Variant(TDispatchPtr(std::make_shared<TXMLDOMList>(FDocument, FNode, Kind)));
  }

  IXMLDocumentPtr FDocument;
  const IXMLNode* FNode;

public:
  static constexpr TMember Members[] = {{u"nodeName", &TXMLDOMNode::NodeName},
                                        {u"text", &TXMLDOMNode::Text},
                                        {u"childNodes", &TXMLDOMNode::ChildNodes},
                                        {u"attributes", &TXMLDOMNode::Attributes}};
};

Variant WrapNode(const IXMLDocumentPtr& Document, const IXMLNode* Node) {
  return Variant(TDispatchPtr(std::make_shared<TXMLDOMNode>(Document, Node)));
}

class TXMLDOMParseError : public TDispatchObject {
public:
  TXMLDOMParseError(Integer Code, Integer Line, String Reason) {
    Member(u"errorCode", [Code](const TVarArgs&) { return Variant(Code); });
    Member(u"line", [Line](const TVarArgs&) { return Variant(Line); });
    Member(u"reason", [Reason](const TVarArgs&) { return Variant(Reason); });
  }
};

class TXMLDOMDocument : public TDispatchObject {
public:
  TXMLDOMDocument() {
    Member(u"load", [this](const TVarArgs& A) { return Variant(Load(RequiredArg(A, 0).AsString())); });
    Member(u"parseError", [this](const TVarArgs&) {
      return Variant(TDispatchPtr(std::make_shared<TXMLDOMParseError>(FErrorCode, FErrorLine, FErrorReason)));
    });
    Member(u"documentElement", [this](const TVarArgs&) {
      IXMLNode* root = FDocument ? FDocument->GetDocumentElement() : nullptr;
      return root ? WrapNode(FDocument, root) : Variant();
    });
  }

private:
  bool Load(const String& FileName) {
    FDocument.reset();
    std::string bytes;
    if (!ReadFileBytes(FileName, bytes)) return Fail(XMLDOMFileError, 0, FileReadReason);
    String text;
    if (!DecodeXMLBytes(bytes, text)) return Fail(XMLDOMEncodingError, 1, EncodingReason);
    IXMLDocumentPtr document = NewXMLDocument();
    try {
      document->LoadFromXML(text);
    } catch (EDOMParseError& E) {
      return Fail(XMLDOMSyntaxError, E.GetLine(), E.GetReason());
    }
    FDocument = std::move(document);
    FErrorCode = 0;
    FErrorLine = 0;
    FErrorReason.clear();
    return true;
  }
  bool Fail(Integer Code, Integer Line, const String& Reason) {
    FErrorCode = Code;
    FErrorLine = Line;
    FErrorReason = Reason;
    return false;
  }

  IXMLDocumentPtr FDocument;
  Integer FErrorCode = 0;
  Integer FErrorLine = 0;
  String FErrorReason;
};

}  // namespace

bool ReadXMLFileChildren(const String& FileName, const std::function<void(const IXMLNode&)>& OnChild,
                         TXMLParseError& Error, std::size_t ChunkBytes) {
  const auto fail = [&Error](Integer Code, Integer Line, const String& Reason) {
    Error = {Code, Line, Reason};
    return false;
  };
  TXMLFileText text(FileName, ChunkBytes);
  switch (text.Open()) {
    case XMLDOMFileError: return fail(XMLDOMFileError, 0, FileReadReason);
    case XMLDOMEncodingError: return fail(XMLDOMEncodingError, 1, EncodingReason);
    default: break;
  }
  try {
    ReadXMLChildren([&text](std::string& Piece) { return text.Read(Piece); }, OnChild, GetDOMProperty(u"ProhibitDTD"));
  } catch (const TXMLFileReadFailure&) {
    return fail(XMLDOMFileError, 0, FileReadReason);
  } catch (const EDOMParseError& E) {
    return fail(XMLDOMSyntaxError, E.GetLine(), E.GetReason());
  }
  Error = {};
  return true;
}

void RegisterXMLDOMClass() {
  RegisterOleClass(ProgID, {[] { return TDispatchPtr(std::make_shared<TXMLDOMDocument>()); }, nullptr});
}

void UnregisterXMLDOMClass() { UnregisterOleClass(ProgID); }
