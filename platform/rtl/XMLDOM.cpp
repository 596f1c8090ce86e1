#include "platform/rtl/XMLDOM.h"

#include <memory>
#include <string>

#include "platform/rtl/ComObj.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/XMLDoc.h"

namespace {

constexpr Char ProgID[] = u"Microsoft.XMLDOM";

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

// The text of a file's bytes; false for an encoding this object does not read.
bool DecodeXMLBytes(const std::string& Bytes, String& Text) {
  const TBytes raw(Bytes.begin(), Bytes.end());
  TEncoding* bom = nullptr;
  const Integer bomLength = TEncoding::GetBufferEncoding(raw, bom, TEncoding::ANSI());
  if (bomLength > 0) {
    Text = bom->GetString(raw.data() + bomLength, raw.size() - static_cast<std::size_t>(bomLength));
    return true;
  }
  const String name = DeclaredEncoding(Bytes);
  if (name.empty() || name == u"utf-8" || name == u"utf8") {
    Text = TEncoding::UTF8()->GetString(raw);
  } else if (name == u"iso-8859-1" || name == u"iso8859-1" || name == u"iso_8859-1" || name == u"latin1") {
    Text = Latin1ToString(Bytes);
  } else if (name == u"windows-1252" || name == u"cp1252") {
    Text = TEncoding::ANSI()->GetString(raw);
  } else if (name == u"us-ascii" || name == u"ascii") {
    Text = TEncoding::ASCII()->GetString(raw);
  } else {
    return false;
  }
  return true;
}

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
    if (!ReadFileBytes(FileName, bytes)) return Fail(XMLDOMFileError, 0, u"The file cannot be read.");
    String text;
    if (!DecodeXMLBytes(bytes, text)) return Fail(XMLDOMEncodingError, 1, u"The declared encoding is not supported.");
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

void RegisterXMLDOMClass() {
  RegisterOleClass(ProgID, {[] { return TDispatchPtr(std::make_shared<TXMLDOMDocument>()); }, nullptr});
}

void UnregisterXMLDOMClass() { UnregisterOleClass(ProgID); }
