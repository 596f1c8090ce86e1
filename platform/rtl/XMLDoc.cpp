// The XML document object model over libxml2.
#include "platform/rtl/XMLDoc.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <libxml/SAX2.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <string_view>

namespace {

std::atomic<bool> FactoryProhibitDTD{true};

// What a parse's context points to (_private): the URL of the external resource the parse asked
// for, which fails it as a whole.
struct TParseGuard {
  String Refused;
};

// Every external resource (entity, DTD, anything the parser would open) is refused; the parse
// that asked for one is marked so that it fails as a whole.
xmlParserInputPtr RefuseExternalResource(const char* URL, const char* ID, xmlParserCtxtPtr Context) {
  (void)ID;
  if (Context && Context->_private) static_cast<TParseGuard*>(Context->_private)->Refused = UTF8ToString(URL ? URL : "");
  return nullptr;
}

void InstallRefusingLoader() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RefuseExternalResource);
  });
}

String FromXml(const xmlChar* S) { return S ? UTF8ToString(reinterpret_cast<const char*>(S)) : String(); }

String QualifiedName(const xmlChar* Name, const xmlNs* Ns) {
  if (Ns && Ns->prefix) return FromXml(Ns->prefix) + u':' + FromXml(Name);
  return FromXml(Name);
}

bool IsBlank(const String& S) {
  for (Char c : S)
    if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
  return true;
}

// The most attributes an element may have. The parser compares each attribute of an element with
// every one before it, so that one element of a hundred thousand would take minutes.
constexpr std::size_t MaxAttributes = 1024;

// Refuses, before the parser sees it, an XML text in which a start tag holds more than
// MaxAttributes attributes: one pass over the text, which passes over comments, CDATA sections,
// processing instructions and declarations, and counts the '=' of a start tag outside quoted
// values, one per attribute. The text may come in pieces: what a construct cut at a piece's end
// needs is kept for the next, and the pieces find what the whole text finds.
class TAttributeCountCheck {
public:
  // EDOMParseError, with the line and column of the start tag, for a tag of too many attributes in
  // the text given so far; Last: no piece follows (a construct left open ends with the text).
  void Feed(std::string_view Piece, bool Last) {
    FText += Piece;
    while (Step(Last)) {
    }
    Drop(FPos);
  }

private:
  enum TState { sText, sMarkup, sUntil, sTag };

  // One step of the scan; false where it must wait for the next piece (or the text ended).
  bool Step(bool Last) {
    const std::string_view text = FText;
    switch (FState) {
      case sText: {
        const std::size_t at = text.find('<', FPos);
        FPos = at == std::string_view::npos ? text.size() : at;
        if (at == std::string_view::npos) return false;
        FState = sMarkup;
        return true;
      }
      case sMarkup: {
        const std::string_view rest = text.substr(FPos);
        // "<![CDATA[" is the longest start that decides.
        if (rest.size() < 9 && !Last) return false;
        if (rest.starts_with("<!--")) {
          Until("-->", 4);
        } else if (rest.starts_with("<![CDATA[")) {
          Until("]]>", 9);
        } else if (rest.starts_with("<?")) {
          Until("?>", 2);
        } else if (rest.starts_with("<!") || rest.starts_with("</")) {
          FPos += 2;
          FState = sText;
        } else {
          CountTo(FPos);
          FTagLine = FLine;
          FTagColumn = FColumn;
          FQuote = 0;
          FAttributes = 0;
          ++FPos;
          FState = sTag;
        }
        return true;
      }
      case sUntil: {
        const std::size_t at = text.find(FEnd, FPos);
        if (at == std::string_view::npos) {
          // The end may begin in the units kept; the rest was searched through.
          FPos = Last ? text.size() : std::max(FPos, text.size() - std::min(text.size(), FEnd.size() - 1));
          return false;
        }
        FPos = at + FEnd.size();
        FState = sText;
        return true;
      }
      case sTag: {
        std::size_t i = FPos;
        for (; i < text.size() && (FQuote || text[i] != '>'); ++i) {
          const char c = text[i];
          if (FQuote) {
            if (c == FQuote) FQuote = 0;
          } else if (c == '"' || c == '\'') {
            FQuote = c;
          } else if (c == '=') {
            ++FAttributes;
          }
        }
        FPos = i;
        if (i == text.size() && !Last) return false;
        if (FAttributes > MaxAttributes)
          throw EDOMParseError(u"An element holds more than " + IntToStr(static_cast<Integer>(MaxAttributes)) + u" attributes",
                               FTagLine, FTagColumn);
        FState = sText;
        return i < text.size();
      }
    }
    return false;
  }

  void Until(std::string_view End, std::size_t Start) {
    FEnd = End;
    FPos += Start;
    FState = sUntil;
  }

  // Moves the line and column counted on to FText[At] (at or after the one counted last).
  void CountTo(std::size_t At) {
    const std::string_view part = std::string_view(FText).substr(FCounted, At - FCounted);
    const std::size_t lastBreak = part.rfind('\n');
    if (lastBreak == std::string_view::npos) {
      FColumn += static_cast<Integer>(part.size());
    } else {
      FLine += static_cast<Integer>(std::count(part.begin(), part.end(), '\n'));
      FColumn = static_cast<Integer>(part.size() - lastBreak);
    }
    FCounted = At;
  }

  // The text before Count is scanned: it goes, the line and column of the rest kept.
  void Drop(std::size_t Count) {
    CountTo(Count);
    FText.erase(0, Count);
    FPos -= Count;
    FCounted = 0;
  }

  std::string FText;            // the text from the first byte the scan still needs
  std::size_t FPos = 0;         // where the scan goes on in FText
  TState FState = sText;
  std::string_view FEnd;        // sUntil: what ends the construct
  char FQuote = 0;              // sTag: the quote of the value being read, 0 outside one
  std::size_t FAttributes = 0;  // sTag: the attributes counted
  Integer FTagLine = 0, FTagColumn = 0;   // sTag: where the tag starts
  std::size_t FCounted = 0;               // the place in FText that FLine and FColumn give
  Integer FLine = 1, FColumn = 1;         // its line and column (in bytes, from 1)
};

struct TDocFree {
  void operator()(xmlDoc* Doc) const { xmlFreeDoc(Doc); }
};
struct TContextFree {
  void operator()(xmlParserCtxt* Context) const { xmlFreeParserCtxt(Context); }
};

}  // namespace

// Copies libxml2's tree into the document's own nodes.
class TXMLTreeBuilder {
public:
  static std::unique_ptr<IXMLNode> Element(xmlNode* Node) {
    auto result = std::make_unique<IXMLNode>(ntElement, QualifiedName(Node->name, Node->ns));
    for (xmlNs* ns = Node->nsDef; ns; ns = ns->next)
      result->FAttributes.push_back({ns->prefix ? u"xmlns:" + FromXml(ns->prefix) : String(u"xmlns"), FromXml(ns->href)});
    for (xmlAttr* a = Node->properties; a; a = a->next) {
      xmlChar* value = xmlNodeListGetString(Node->doc, a->children, 1);
      result->FAttributes.push_back({QualifiedName(a->name, a->ns), FromXml(value)});
      xmlFree(value);
    }
    for (xmlNode* child = Node->children; child; child = child->next)
      if (std::unique_ptr<IXMLNode> node = Child(child)) result->FChildren.push_back(std::move(node));
    return result;
  }

  // The node a child of an element becomes: an element, or a text (CDATA too) that is not blank;
  // nullptr for any other.
  static std::unique_ptr<IXMLNode> Child(xmlNode* Node) {
    if (Node->type == XML_ELEMENT_NODE) return Element(Node);
    if (Node->type != XML_TEXT_NODE && Node->type != XML_CDATA_SECTION_NODE) return nullptr;
    String text = FromXml(Node->content);
    if (IsBlank(text)) return nullptr;
    auto node = std::make_unique<IXMLNode>(ntText, u"#text");
    node->FValue = std::move(text);
    return node;
  }
};

namespace {

// The options of every parse. Never XML_PARSE_DTDLOAD, DTDVALID or HUGE: the loader refuses every
// resource anyway, and the entity amplification and depth limits stay on.
constexpr int ParseOptions = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOCDATA | XML_PARSE_IGNORE_ENC |
                             XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// A parser context whose external resources are refused into Guard.
std::unique_ptr<xmlParserCtxt, TContextFree> NewParserContext(TParseGuard& Guard) {
  InstallRefusingLoader();
  std::unique_ptr<xmlParserCtxt, TContextFree> context(xmlNewParserCtxt());
  if (!context) throw EOutOfMemory(u"Out of memory");
  context->_private = &Guard;
  return context;
}

// The error of a parse that Context ran and that gave Doc (nullptr when it failed), raised: a
// resource refused, a text that is not well-formed (Empty: there was no text at all), a DTD
// where ProhibitDTD forbids one.
void CheckParse(xmlParserCtxt* Context, const TParseGuard& Guard, const xmlDoc* Doc, bool Empty, bool ProhibitDTD) {
  if (!Guard.Refused.empty())
    throw EDOMParseError(u"External resource refused: " + Guard.Refused, Context->input ? Context->input->line : 0, 0);
  if (!Doc || !Context->wellFormed) {
    const xmlError* error = xmlCtxtGetLastError(Context);
    String reason = error && error->message ? Trim(FromXml(reinterpret_cast<const xmlChar*>(error->message)))
                                            : String(u"The document is not well-formed");
    if (Empty) reason = u"The document is empty";
    throw EDOMParseError(reason, error ? error->line : 0, error ? error->int2 : 0);
  }
  if (ProhibitDTD && (Doc->intSubset || Doc->extSubset)) throw EDOMParseError(u"DTD is prohibited", 1, 1);
}

}  // namespace

// A parse whose tree never holds more than one child of the document element: the parser's own
// tree builder makes the nodes, and each child of the document element is copied into the
// document's nodes, handed on and freed as soon as it is complete (an element at its end tag, a
// text when the next sibling starts or the document element ends). The text comes from Read
// through the parser's input callback, checked for attribute counts on the way.
class TXMLChildStream : public TParseGuard {
public:
  TXMLChildStream(const std::function<bool(std::string&)>& Read, const std::function<void(const IXMLNode&)>& OnChild)
      : FRead(Read), FOnChild(OnChild) {}

  void Run(bool ProhibitDTD) {
    const auto context = NewParserContext(*this);
    FContext = context.get();
    context->sax->startElementNs = StartElement;
    context->sax->endElementNs = EndElement;
    std::unique_ptr<xmlDoc, TDocFree> doc(xmlCtxtReadIO(FContext, Input, nullptr, this, nullptr, "UTF-8", ParseOptions));
    if (FFailure) std::rethrow_exception(FFailure);
    try {
      CheckParse(FContext, *this, doc.get(), FEmpty, ProhibitDTD);
    } catch (const EDOMParseError&) {
      // A tag of too many attributes anywhere in the text is the error, as for the whole text.
      Drain();
      throw;
    }
    Drain();
  }

private:
  // The stream of a context of its parse: its own, or that of an entity's text, which shares its
  // handlers (nullptr for one that keeps no guard).
  static TXMLChildStream* Of(void* Context) {
    void* guard = static_cast<xmlParserCtxt*>(Context)->_private;
    return guard ? static_cast<TXMLChildStream*>(static_cast<TParseGuard*>(guard)) : nullptr;
  }

  // The parser's input: the pieces Read gives, each checked before the parser sees it, the buffer
  // filled as a file fills it, so that the parser reads the text as it reads a file's, however
  // Read cuts it. A failure is kept for the caller and ends the parse as an error of the input.
  static int Input(void* Context, char* Buffer, int Length) {
    auto& self = *static_cast<TXMLChildStream*>(Context);
    if (self.FFailure) return -1;
    std::size_t filled = 0;
    try {
      while (filled < static_cast<std::size_t>(Length)) {
        if (self.FAt == self.FPiece.size()) {
          if (self.FEnded) break;
          self.NextPiece();
          continue;
        }
        const std::size_t n = std::min(self.FPiece.size() - self.FAt, static_cast<std::size_t>(Length) - filled);
        std::memcpy(Buffer + filled, self.FPiece.data() + self.FAt, n);
        self.FAt += n;
        filled += n;
      }
    } catch (...) {
      self.FFailure = std::current_exception();
      return -1;
    }
    return static_cast<int>(filled);
  }

  void NextPiece() {
    FPiece.clear();
    FAt = 0;
    FEnded = !FRead(FPiece);
    FEmpty &= FPiece.empty();
    FCheck.Feed(FPiece, FEnded);
  }

  // The rest of the text through the attribute check: the parse stopped before its end.
  void Drain() {
    while (!FEnded) NextPiece();
  }

  static void StartElement(void* Context, const xmlChar* LocalName, const xmlChar* Prefix, const xmlChar* URI,
                           int Namespaces, const xmlChar** NamespaceList, int Attributes, int Defaulted,
                           const xmlChar** AttributeList) {
    TXMLChildStream* self = Of(Context);
    auto* context = static_cast<xmlParserCtxt*>(Context);
    // An entity's text is parsed in a context of its own: its nodes are copied in where it stands.
    const bool main = self && context == self->FContext;
    if (main && self->FRoot && context->node == self->FRoot) self->Flush();
    xmlSAX2StartElementNs(Context, LocalName, Prefix, URI, Namespaces, NamespaceList, Attributes, Defaulted,
                          AttributeList);
    if (main && !self->FRoot) self->FRoot = context->node;
  }

  static void EndElement(void* Context, const xmlChar* LocalName, const xmlChar* Prefix, const xmlChar* URI) {
    TXMLChildStream* self = Of(Context);
    auto* context = static_cast<xmlParserCtxt*>(Context);
    const xmlNode* ended = context->node;
    xmlSAX2EndElementNs(Context, LocalName, Prefix, URI);
    if (!self || context != self->FContext || !self->FRoot) return;
    if (context->node == self->FRoot || ended == self->FRoot) self->Flush();
  }

  // Every child the document element holds now, in order, handed on and freed. A failure of the
  // receiver stops the parser and is kept for the caller.
  void Flush() {
    while (xmlNode* child = FRoot->children) {
      xmlUnlinkNode(child);
      const std::unique_ptr<xmlNode, void (*)(xmlNode*)> owned(child, xmlFreeNode);
      if (FFailure) continue;
      try {
        if (const std::unique_ptr<IXMLNode> node = TXMLTreeBuilder::Child(child)) FOnChild(*node);
      } catch (...) {
        FFailure = std::current_exception();
        xmlStopParser(FContext);
      }
    }
  }

  const std::function<bool(std::string&)>& FRead;
  const std::function<void(const IXMLNode&)>& FOnChild;
  xmlParserCtxt* FContext = nullptr;
  xmlNode* FRoot = nullptr;   // the document element, once it started
  std::string FPiece;         // the piece of text being read, up to FAt
  std::size_t FAt = 0;
  bool FEnded = false;        // Read gave its last piece
  bool FEmpty = true;         // no text so far
  TAttributeCountCheck FCheck;
  std::exception_ptr FFailure;
};

void ReadXMLChildren(const std::function<bool(std::string&)>& Read, const std::function<void(const IXMLNode&)>& OnChild,
                     bool ProhibitDTD) {
  TXMLChildStream(Read, OnChild).Run(ProhibitDTD);
}

// ---------------------------------------------------------------------------------------------
// EDOMParseError, IXMLNode
// ---------------------------------------------------------------------------------------------

EDOMParseError::EDOMParseError(const String& AReason, Integer ALine, Integer ALinePos)
    : Exception(AReason + u" (line " + IntToStr(ALine) + u", column " + IntToStr(ALinePos) + u")"),
      FReason(AReason), FLine(ALine), FLinePos(ALinePos) {}

bool IXMLNode::IsTextElement() const {
  if (FType != ntElement || FChildren.empty()) return false;
  for (const auto& c : FChildren)
    if (c->FType != ntText) return false;
  return true;
}

String IXMLNode::GetText() const {
  if (FType == ntText) return FValue;
  String result;
  for (const auto& c : FChildren)
    if (c->FType == ntText) result += c->FValue;
  return result;
}

String IXMLNode::GetNodeValue() const {
  if (FType == ntText) return FValue;
  return IsTextElement() ? GetText() : String();
}

bool IXMLNode::HasAttribute(StringView Name) const {
  for (const auto& a : FAttributes)
    if (a.Name == Name) return true;
  return false;
}

String IXMLNode::GetAttribute(StringView Name) const {
  for (const auto& a : FAttributes)
    if (a.Name == Name) return a.Value;
  return String();
}

// ---------------------------------------------------------------------------------------------
// IXMLDocument
// ---------------------------------------------------------------------------------------------

struct IXMLDocument::TImpl {
  std::unique_ptr<xmlDoc, TDocFree> Doc;
};

IXMLDocument::IXMLDocument() : FImpl(std::make_unique<TImpl>()), FProhibitDTD(FactoryProhibitDTD.load()) {}

IXMLDocument::~IXMLDocument() = default;

void IXMLDocument::LoadFromXML(const String& XML) {
  FRoot.reset();
  FImpl->Doc.reset();
  const UTF8String bytes = UTF8Encode(XML);
  TAttributeCountCheck().Feed(bytes, true);
  TParseGuard guard;
  const auto context = NewParserContext(guard);
  std::unique_ptr<xmlDoc, TDocFree> doc(
      xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, "UTF-8", ParseOptions));
  CheckParse(context.get(), guard, doc.get(), bytes.empty(), FProhibitDTD);
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (root) FRoot = TXMLTreeBuilder::Element(root);
  FImpl->Doc = std::move(doc);
}

UTF8String IXMLDocument::SaveToXML() const {
  if (!FImpl->Doc) return UTF8String();
  xmlChar* memory = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(FImpl->Doc.get(), &memory, &size, "UTF-8");
  UTF8String result(reinterpret_cast<const char*>(memory), memory ? static_cast<std::size_t>(size) : 0);
  xmlFree(memory);
  return result;
}

IXMLDocumentPtr NewXMLDocument() { return std::make_shared<IXMLDocument>(); }

void SetDOMProperty(const String& Name, bool Value) {
  if (Name != u"ProhibitDTD") throw EArgumentException(u"Unknown DOM property: " + Name);
  FactoryProhibitDTD = Value;
}

bool GetDOMProperty(const String& Name) {
  if (Name != u"ProhibitDTD") throw EArgumentException(u"Unknown DOM property: " + Name);
  return FactoryProhibitDTD;
}
