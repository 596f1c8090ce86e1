#pragma once
// The graphic record of a cell: one small object per cell that carries a picture, icon, check box,
// radio group, progress bar, button, shape, rating, comment ... A kind code (TCellType) says how
// the general-purpose fields are read; the grid's cell-object operations fill them, the painters
// and measuring read them, the binary cell format streams the published ones.
//
// Ownership
// - FCellBitmap and FCellIcon hold objects; the colours some kinds keep "in" them live in fields
//   of their own (CellBitmapColor, CellIconColor), so no colour is ever taken for an object.
// - The graphic frees, by kind: ctBitmap, ctRadio, ctPicture, ctFilePicture and ctBitButton their
//   object when CellCreated; ctImages and ctBalloon their object always; ctIcon its icon when
//   CellCreated; ctIcon, ctCheckBox, ctDataCheckBox and ctRadioButton the attached balloon list
//   when CellBalloon is set. Nothing else: interfaced objects and objects handed in by a caller stay
//   the caller's.
//
// Size
// - A grid may hold a graphic in a million cells (the node of every group header), so the record
//   is kept small (64 bytes): its kinds and alignments in a byte each, and what few kinds set (the
//   text, the comment and its colour, CellValue and the two colours of the kinds that keep colours,
//   a CellVar that is neither empty nor an integer) in a block of its own, made on the first write
//   of anything but a zero or empty value there. An integer CellVar stays in the record.
// - The balloon mark is a flag of its own (CellBalloon, not streamed), apart from CellAngle, which
//   keeps the radio group of a radio button and the grayed state of a check box.
#include <cstdint>
#include <memory>

#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

ZELK_DECLARE_ENUM_INFO(TCellType)
ZELK_DECLARE_ENUM_INFO(TCellHAlign)
ZELK_DECLARE_ENUM_INFO(TCellVAlign)
ZELK_DECLARE_ENUM_INFO(TCheckBoxState)

// What the object of a ctInterface cell implements to be drawn and measured.
class IInterfacedCell {
public:
  static constexpr const char* IID = "{0712BE3F-5C9A-4771-BF71-4C987CDC39B3}";
  virtual ~IInterfacedCell() = default;
  virtual void Draw(TCanvas* Canvas, const TRect& R, Integer Col, Integer Row, bool Selected, TNeoStringGrid* Grid) = 0;
  virtual Integer GetWidth() = 0;
  virtual Integer GetHeight() = 0;
  // Drawn before the cell text.
  virtual bool IsBackground() = 0;
};

class TBaseCellGraphic : public TPersistent {
  ZELK_CLASS(TBaseCellGraphic, TPersistent)
public:
  // ctNone, not created, every other field zero, empty or unassigned.
  TBaseCellGraphic();
  // Frees what the graphic owns (see the notes above).
  ~TBaseCellGraphic() override;
  TBaseCellGraphic(const TBaseCellGraphic&) = delete;
  TBaseCellGraphic& operator=(const TBaseCellGraphic&) = delete;

  // From another graphic: first frees what this one owns and forgets its objects, then copies
  // CellType, the alignments, CellIndex, CellTransparent, CellValue, CellAngle, CellBoolean,
  // CellErrFrom, CellErrLen, CellText and CellCreated. Objects, colours, CellVar and
  // CellCheckBoxState are not copied.
  void Assign(TPersistent* Source) override;

  // Kind setters: each sets CellType and the fields its kind uses, nothing else.
  void SetInterfacedCell(TInterfacedPersistent* AObject);
  void SetBitmap(TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val);
  // CellIndex := height in the high 16 bits, width in the low 16 bits.
  void SetButton(Integer bw, Integer bh, const String& Caption, TCellHAlign hal, TCellVAlign val);
  void SetBitButton(Integer bw, Integer bh, const String& Caption, TBitmap* Glyph, TCellHAlign hal, TCellVAlign val);
  void SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, Integer Padding, TCellHAlign hal,
                  TCellVAlign val);
  void SetFilePicture(TFilePicture* APicture, bool Transparent, TStretchMode StretchMode, Integer Padding,
                      TCellHAlign hal, TCellVAlign val);
  // ctDataCheckBox when Data, else ctCheckBox.
  void SetCheckBox(bool Value, bool Data, bool Flat, TCellHAlign hal, TCellVAlign val);
  void SetCheckBox(TCheckBoxState Value, bool Flat, TCellHAlign hal, TCellVAlign val);
  void SetRadioButton(bool Value, bool Flat, TCellHAlign hal, TCellVAlign val, TRadioButtonGroup Group);
  void SetIcon(TIcon* AIcon, TCellHAlign hal, TCellVAlign val);
  void SetDataImage(Integer Idx, TCellHAlign hal, TCellVAlign val);
  void SetDataPicture(TCellHAlign hal, TCellVAlign val);
  // A new index list for (Col, Row), owned, whose OnChange is Notifier; side by side when dir is 0.
  void SetMultiImage(Integer Col, Integer Row, Integer Dir, TCellHAlign hal, TCellVAlign val,
                     TImageChangeEvent Notifier);
  void SetImageIdx(Integer Idx, TCellHAlign hal, TCellVAlign val);
  // ctRotated with the angle brought into 0 .. 360 (360 stays 360).
  void SetAngle(Integer AAngle);

  // The size a picture of kind ctPicture, ctFilePicture or ctDataPicture (Graph: the data
  // picture) takes in cw x rh pixels, by its stretch mode and padding; (0, 0) for other kinds.
  // HasText is not used.
  TPoint GetPictureSize(Integer cw, Integer rh, TGraphic* Graph, bool HasText) const;

  // Published: the streamed state.
  TCellType GetCellType() const { return static_cast<TCellType>(FCellType); }
  void SetCellType(TCellType Value) { FCellType = static_cast<std::uint8_t>(Value); }
  TCellVAlign GetCellVAlign() const { return static_cast<TCellVAlign>(FCellVAlign); }
  void SetCellVAlign(TCellVAlign Value) { FCellVAlign = static_cast<std::uint8_t>(Value); }
  TCellHAlign GetCellHAlign() const { return static_cast<TCellHAlign>(FCellHAlign); }
  void SetCellHAlign(TCellHAlign Value) { FCellHAlign = static_cast<std::uint8_t>(Value); }
  Integer GetCellIndex() const { return FCellIndex; }
  void SetCellIndex(Integer Value) { FCellIndex = Value; }
  bool GetCellTransparent() const { return FCellTransparent; }
  void SetCellTransparent(bool Value) { FCellTransparent = Value; }
  bool GetCellCreated() const { return FCellCreated; }
  void SetCellCreated(bool Value) { FCellCreated = Value; }
  bool GetCellBoolean() const { return FCellBoolean; }
  void SetCellBoolean(bool Value) { FCellBoolean = Value; }
  TCheckBoxState GetCellCheckBoxState() const { return static_cast<TCheckBoxState>(FCellCheckBoxState); }
  void SetCellCheckBoxState(TCheckBoxState Value) { FCellCheckBoxState = static_cast<std::uint8_t>(Value); }
  Integer GetCellAngle() const { return FCellAngle; }
  void SetCellAngle(Integer Value) { FCellAngle = Value; }
  Double GetCellValue() const { return FRare ? FRare->Value : 0; }
  void SetCellValue(Double Value);
  Integer GetCellErrFrom() const { return FCellErrFrom; }
  void SetCellErrFrom(Integer Value) { FCellErrFrom = Value; }
  Integer GetCellErrLen() const { return FCellErrLen; }
  void SetCellErrLen(Integer Value) { FCellErrLen = Value; }
  const String& GetCellText() const;
  void SetCellText(const String& Value);

  // Public, not streamed.
  TObject* GetCellBitmap() const { return FCellBitmap; }
  void SetCellBitmap(TObject* Value) { FCellBitmap = Value; }
  TIcon* GetCellIcon() const { return FCellIcon; }
  void SetCellIcon(TIcon* Value) { FCellIcon = Value; }
  Variant GetCellVar() const;
  void SetCellVar(const Variant& Value);
  // The colours of the kinds that keep colours where others keep objects (ctProgress,
  // ctRangeIndicator, ctShape, ctRating).
  TColor GetCellBitmapColor() const { return FRare ? FRare->BitmapColor : 0; }
  void SetCellBitmapColor(TColor Value);
  TColor GetCellIconColor() const { return FRare ? FRare->IconColor : 0; }
  void SetCellIconColor(TColor Value);
  // A balloon list is attached in CellBitmap (icons, check boxes, radio buttons); owned.
  bool GetCellBalloon() const { return FCellBalloon; }
  void SetCellBalloon(bool Value) { FCellBalloon = Value; }

protected:
  // What few kinds set, made on the first write of any of it (see Size above).
  struct TRareFields {
    String Text;
    Variant Var;   // neither empty nor an integer (those stay in the record)
    String Comment;
    TColor CommentColor = 0;
    TColor BitmapColor = 0;
    TColor IconColor = 0;
    Double Value = 0;
  };
  const TRareFields* RareOrNull() const { return FRare.get(); }
  TRareFields& Rare();

private:
  // Frees what the graphic owns under its kind and flags and forgets both objects.
  void ReleaseObjects();
  void SetPlaced(TCellType Kind, TCellHAlign hal, TCellVAlign val);

  // How CellVar is held: empty, an integer in FCellVarInt, or any other value in the rare fields.
  enum class TVarHeld : std::uint8_t { Empty, Integer, Rare };

  TObject* FCellBitmap = nullptr;
  TIcon* FCellIcon = nullptr;
  std::unique_ptr<TRareFields> FRare;
  Integer FCellIndex = 0;
  Integer FCellAngle = 0;
  Integer FCellErrFrom = 0;
  Integer FCellErrLen = 0;
  Integer FCellVarInt = 0;
  std::uint8_t FCellType = ctNone;
  std::uint8_t FCellVAlign = vaTop;
  std::uint8_t FCellHAlign = haLeft;
  std::uint8_t FCellCheckBoxState = cbUnchecked;
  TVarHeld FVarHeld = TVarHeld::Empty;
  bool FCellTransparent = false;
  bool FCellCreated = false;
  bool FCellBoolean = false;
  bool FCellBalloon = false;
};

// The graphic every cell of the grid carries: the record and the cell's comment.
class TCellGraphic : public TBaseCellGraphic {
  ZELK_CLASS(TCellGraphic, TBaseCellGraphic)
public:
  TCellGraphic() = default;
  // Made by the hundred thousand (a group header's node each): from the pooled blocks.
  static void* operator new(std::size_t Bytes);
  static void operator delete(void* Object, std::size_t Bytes) noexcept;
  // As the base and, from another TCellGraphic, CommentColor and CellComment.
  void Assign(TPersistent* Source) override;

  const String& GetCellComment() const;
  void SetCellComment(const String& Value);
  TColor GetCommentColor() const { return RareOrNull() ? RareOrNull()->CommentColor : 0; }
  void SetCommentColor(TColor Value);
};

// Publishes the graphic classes' properties (once; the constructor runs it).
void RegisterCellGraphicRtti();
