#pragma once
// "Microsoft.XMLDOM": the XML document as an automation object, for callers that reach it late
// bound by name, over the document object model of XMLDoc.h (no DTD, nothing fetched).
//
// Document: load(FileName) -> Boolean (false when the file cannot be read or parsed), parseError
// (errorCode 0 after a good load, else non-zero, with line and reason), documentElement (Empty
// before a good load). Node: nodeName, text (the text of the node and all its descendants, in
// document order), childNodes, attributes. Node list: length, item(Index). An attribute is a node
// whose nodeName is its name and whose text is its value. Member names are matched in any case.
//
// The file's bytes are decoded by their byte-order mark, else by the encoding its declaration
// names (UTF-8 when none): UTF-8, ISO-8859-1 (Latin-1), Windows-1252 or US-ASCII; any other
// encoding is a parse error.
#include <cstddef>
#include <functional>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/XMLDoc.h"

// Parse error codes of the document object.
enum : Integer { XMLDOMFileError = 1, XMLDOMEncodingError = 2, XMLDOMSyntaxError = 3 };

// A parse error as the document object's parseError gives it: Code 0 for none.
struct TXMLParseError {
  Integer Code = 0;
  Integer Line = 0;
  String Reason;
};

// Reads FileName as the document object's load reads it (the same decoding, parser and limits, the
// same parse error for the same file) without holding the document: each child of the document
// element is handed to OnChild as soon as it is complete, built as the object's nodes are, and
// dropped after the call. The file is read ChunkBytes at a time. False, with Error as parseError
// would give it, when the file cannot be read or parsed; the children handed on before the failure
// were handed on all the same. An exception of OnChild ends the reading and reaches the caller.
bool ReadXMLFileChildren(const String& FileName, const std::function<void(const IXMLNode&)>& OnChild,
                         TXMLParseError& Error, std::size_t ChunkBytes = 256 * 1024);

// Adds and removes the ProgID "Microsoft.XMLDOM" (the grid's unit start-up adds it).
void RegisterXMLDOMClass();
void UnregisterXMLDOMClass();
