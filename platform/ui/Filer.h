#pragma once
// The streaming of an object's properties. TWriter walks the published properties that are stored
// and differ from their declared default (a floating-point value without default only when not
// 0), the properties of an owned persistent object (a font, an appearance) under the path
// "Object.Name", then what each object's DefineProperties adds; TReader sets them again. How a
// value looks is the form's business:
//
// - TTextWriter / TTextReader: the text of a form description, one "Name = Value" line per
//   property. Integers in decimal, enumerations and Booleans by name, sets as "[a,b]", strings in
//   single quotes (a quote doubled), floating-point numbers in the shortest text that reads back
//   exactly, binary data as hexadecimal digits in braces. References to other components, event
//   bindings and string lists are not part of this text.
// - TBinaryWriter / TBinaryReader (BinaryFiler.h): the binary component stream.
#include <functional>
#include <map>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/StringLists.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"

class TFiler : public TObject {
  ZELK_CLASS(TFiler, TObject)
public:
  using TReaderProc = std::function<void(TReader* Reader)>;
  using TWriterProc = std::function<void(TWriter* Writer)>;
  using TStreamProc = std::function<void(TStream* Stream)>;
  // Called from DefineProperties: a property the object stores itself. The writer writes it when
  // HasData; the reader calls ReadData when the stream holds it.
  virtual void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) = 0;
  // The same for data of any length the object writes to and reads from a stream of its own.
  virtual void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                                    bool HasData) = 0;

protected:
  static void CallDefineProperties(TPersistent* Instance, TFiler* Filer) { Instance->DefineProperties(Filer); }
};

class TWriter : public TFiler {
  ZELK_CLASS(TWriter, TFiler)
public:
  // Inside a TWriterProc: the value of the defined property.
  virtual void WriteInteger(Int64 Value) = 0;
  virtual void WriteString(const String& Value) = 0;
  void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) override;

protected:
  // Every stored property of Instance and of the persistent objects it owns, each announced by
  // WritePropName(Prefix + its path) and followed by its value.
  void WriteObject(TObject* Instance, const String& Prefix);

  virtual void WritePropName(const String& Path) = 0;
  virtual void WriteOrdinal(PPropInfo Prop, Int64 Value) { (void)Prop; WriteInteger(Value); }
  virtual void WriteBoolean(bool Value) = 0;
  virtual void WriteIdent(const String& Ident) = 0;
  virtual void WriteSet(const TEnumInfo* Elements, UInt64 Members) = 0;
  virtual void WriteFloat(Double Value) = 0;
  virtual void WriteBinary(const TBytes& Data) = 0;
  // A property naming another component, and the items of an owned string list (not empty):
  // forms that carry them override these.
  virtual void WriteReference(const String& Path, TComponent* Component) { (void)Path; (void)Component; }
  virtual void WriteStrings(const String& Path, TStrings* Strings) { (void)Path; (void)Strings; }

private:
  void WriteProperty(TObject* Instance, PPropInfo Prop, const String& Path);
  String FPrefix;
};

class TReader : public TFiler {
  ZELK_CLASS(TReader, TFiler)
public:
  // Inside a TReaderProc: the value of the defined property; EReadError when it is of another kind.
  virtual Int64 ReadInteger() = 0;
  virtual String ReadString() = 0;

protected:
  // The component is being read: csLoading until EndLoading, which calls Loaded when the reading
  // succeeded.
  static void BeginLoading(TComponent* Instance) { Instance->FComponentState.Include(csLoading); }
  static void EndLoading(TComponent* Instance, bool Succeeded);
  static void SetComponentName(TComponent* Instance, const String& Name) { Instance->SetName(Name); }
};

class TTextWriter : public TWriter {
  ZELK_CLASS(TTextWriter, TWriter)
public:
  void WriteProperties(TPersistent* Instance) { WriteObject(Instance, String()); }
  // The lines written so far, each ended by a line break.
  String GetText() const;
  void WriteInteger(Int64 Value) override;
  void WriteString(const String& Value) override;

protected:
  void WritePropName(const String& Path) override { FLines.emplace_back(Path, String()); }
  void WriteBoolean(bool Value) override;
  void WriteIdent(const String& Ident) override;
  void WriteSet(const TEnumInfo* Elements, UInt64 Members) override;
  void WriteFloat(Double Value) override;
  void WriteBinary(const TBytes& Data) override;

private:
  std::vector<std::pair<String, String>> FLines;
};

class TTextReader : public TReader {
  ZELK_CLASS(TTextReader, TReader)
public:
  // Raises EReadError for a line without "=".
  explicit TTextReader(const String& Text);
  // Raises EReadError for a property the object neither publishes nor defines, or a bad value.
  void ReadProperties(TPersistent* Instance);
  Int64 ReadInteger() override;
  String ReadString() override;
  void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) override;

private:
  void SetValue(TObject* Instance, const String& Path, const String& Value);
  std::vector<std::pair<String, String>> FLines;
  std::map<String, std::function<void()>> FDefined;
  String FValue;
};
