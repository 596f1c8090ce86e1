#pragma once
// The binary component stream: one image per component, as other programs of the platform write
// and read it (all integers little-endian).
//
//   "TPF0", the class name and the component name as short strings (a length byte, UTF-8),
//   each property as its path ("Font.Style") in a short string and a tagged value, 0 after the
//   last property, 0 after the (absent) child components.
//
// Value tags: 2, 3, 4 and 19 integers of 1, 2, 4 and 8 bytes (the smallest that holds the value);
// 5 an 80-bit extended float; 6 and 12 ASCII text with a 1- or 4-byte length; 20 UTF-8 text (when
// its bytes are fewer than twice its characters) and 18 UTF-16 text, each with a 4-byte length;
// 7 an identifier (enumeration value, colour name, component reference); 8 and 9 False and True;
// 10 binary data with a 4-byte length; 11 a set as its element names ended by an empty name;
// 1 a list of values ended by 0; 13 nil.
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Filer.h"

class TComponentImageBytes;

class TBinaryWriter : public TWriter {
  ZELK_CLASS(TBinaryWriter, TWriter)
public:
  explicit TBinaryWriter(TStream* Stream) : FStream(Stream) {}
  // One whole image of Instance at the stream's position.
  void WriteComponent(TComponent* Instance);
  void WriteInteger(Int64 Value) override;
  void WriteString(const String& Value) override;

protected:
  void WritePropName(const String& Path) override;
  void WriteOrdinal(PPropInfo Prop, Int64 Value) override;
  void WriteBoolean(bool Value) override;
  void WriteIdent(const String& Ident) override;
  void WriteSet(const TEnumInfo* Elements, UInt64 Members) override;
  void WriteFloat(Double Value) override;
  void WriteBinary(const TBytes& Data) override;
  void WriteReference(const String& Path, TComponent* Component) override;
  void WriteStrings(const String& Path, TStrings* Strings) override;

private:
  // Encode appends to the image being made, or, outside WriteComponent, to bytes that go to the
  // stream at once.
  template <class F> void Emit(F Encode);
  TStream* FStream;
  TComponentImageBytes* FImage = nullptr;
};

class TBinaryReader : public TReader {
  ZELK_CLASS(TBinaryReader, TReader)
public:
  explicit TBinaryReader(TStream* Stream);
  ~TBinaryReader() override;
  // Reads one image from the stream's position into Instance. The image is read whole and every
  // property checked against Instance before the first is set: a truncated or malformed image
  // raises EReadError ("Stream read error", "Invalid stream format", "Invalid property value",
  // "Property X does not exist") and leaves Instance as it was. Data an object defines itself (a
  // picture's) is checked by that object as it is set: its error leaves the properties before it
  // set, so callers that must not see half an image read into a scratch component and copy. The class name is not checked; a
  // component name in the image is given to Instance. A reference names a component of Instance's
  // owner (or of Instance); one that names none is left as it was.
  void ReadComponent(TComponent* Instance);
  Int64 ReadInteger() override;
  String ReadString() override;
  void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) override;

  struct TValue;

private:
  struct TDefined {
    bool Binary = false;
    std::function<void()> Read;
  };
  struct TTarget;
  TTarget Resolve(TComponent* Root, const String& Path, const TValue& Value);
  void Apply(const TTarget& Target, const TValue& Value);
  const std::map<String, TDefined>& DefinedOf(TObject* Object);
  TStream* FStream;
  const TValue* FCurrent = nullptr;
  std::map<const TObject*, std::map<String, TDefined>> FDefined;
  std::map<String, TDefined>* FCollecting = nullptr;
  // The inner object the last dotted path named, by its root and path ("Font" for "Font.Size").
  TComponent* FPrefixRoot = nullptr;
  String FPrefix;
  TObject* FPrefixObject = nullptr;
};

// Writes Instance as one image at the stream's position.
void WriteComponent(TStream* Stream, TComponent* Instance);
// Reads one image from the stream's position into Instance (see TBinaryReader::ReadComponent).
void ReadComponent(TStream* Stream, TComponent* Instance);

// The images of one component class, written and read by a plan made once from the class's
// published properties: each property's path as the bytes of its name, its kind and its accessors,
// in the order the writer visits them. Write gives the bytes WriteComponent gives, and Read the
// component ReadComponent gives, errors and stream position included: an image or a component the
// plan does not cover goes to the generic codec whole. Not covered are a component name, a property
// out of the plan's order or spelled otherwise, a value of another kind or out of range, a
// reference to read, an object that defines properties of its own or holds strings, an inner object
// of another class than its property's, and streams other than memory streams when reading.
// The codecs keep no state of their own between calls: one serves every thread.
class TBinaryImageCodec {
public:
  // The codec of a TComponent class, made on its first use: the class and the classes of its inner
  // objects publish their properties before that.
  static const TBinaryImageCodec& Of(TClass AClass);
  ~TBinaryImageCodec();
  TBinaryImageCodec(const TBinaryImageCodec&) = delete;
  TBinaryImageCodec& operator=(const TBinaryImageCodec&) = delete;

  // Writes Instance as one image at the stream's position.
  void Write(TStream* Stream, TComponent* Instance) const;
  // Reads one image from the stream's position into Instance.
  void Read(TStream* Stream, TComponent* Instance) const;

  struct TPlan;

private:
  explicit TBinaryImageCodec(TClass AClass);
  std::unique_ptr<const TPlan> FPlan;
};
