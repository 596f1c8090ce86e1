// The editor kinds: each kind's ordinal, name, text-kind flag and serving class; the grid's
// DefaultEditor stored in a form description and in JSON, and what a stored form with a kind that
// does not exist does.
#include <gtest/gtest.h>

#include <iterator>

#include "lib/base/NeoObjectJSON.h"
#include "lib/base/NeoPersistence.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/editing/NeoEditorKinds.h"
#include "platform/rtl/testsupport/Utf8.h"
#include "platform/ui/Filer.h"

namespace {

// Checks the enumeration against a hand-written table, then sends one of its values through the
// two stored formats. Each table row holds what is expected of one kind, so the first test is one
// loop that treats the kinds alike. The stored tests work on fixture grids: a changed grid is
// written out and new grids read the result back. Bad values are then read into a grid whose
// defaults have to survive the refusal.
struct TKindRow {
  Integer Ordinal;
  const char16_t* Name;
  bool Text;
  const char16_t* Server;
};

// The enumeration as the editing parts define it.
const TKindRow KindTable[] = {
    {0, u"edNormal", true, u"TNeoInplaceEdit"},
    {1, u"edSpinEdit", false, u"TGridSpin"},
    {2, u"edComboEdit", false, u"TGridCombo"},
    {3, u"edComboList", false, u"TGridCombo"},
    {4, u"edEditBtn", false, u"TGridEditBtn"},
    {5, u"edCheckBox", false, u"TGridCheckBox"},
    {6, u"edDateEdit", false, u"TGridDatePicker"},
    {7, u"edDateEditUpDown", false, u"TGridDatePicker"},
    {8, u"edTimeEdit", false, u"TGridDatePicker"},
    {9, u"edButton", false, u"TGridButton"},
    {10, u"edDataCheckBox", false, u""},
    {11, u"edNumeric", true, u"TNeoInplaceEdit"},
    {12, u"edPositiveNumeric", true, u"TNeoInplaceEdit"},
    {13, u"edFloat", true, u"TNeoInplaceEdit"},
    {14, u"edCapital", true, u"TNeoInplaceEdit"},
    {15, u"edMixedCase", true, u"TNeoInplaceEdit"},
    {16, u"edPassword", true, u"TNeoInplaceEdit"},
    {17, u"edUnitEditBtn", false, u"TGridUnitEditBtn"},
    {18, u"edLowerCase", true, u"TNeoInplaceEdit"},
    {19, u"edUpperCase", true, u"TNeoInplaceEdit"},
    {20, u"edFloatSpinEdit", false, u"TGridSpin"},
    {21, u"edTimeSpinEdit", false, u"TGridSpin"},
    {22, u"edDateSpinEdit", false, u"TGridSpin"},
    {23, u"edNumericEditBtn", false, u"TGridEditBtn"},
    {24, u"edFloatEditBtn", false, u"TGridEditBtn"},
    {25, u"edCustom", false, u"TEditLink"},
    {26, u"edRichEdit", false, u"TNeoRichEdit"},
    {27, u"edNone", false, u""},
    {28, u"edDateTimeEdit", false, u"TGridDateTimePicker"},
    {29, u"edValidChars", true, u"TNeoInplaceEdit"},
    {30, u"edTrackbarDropDown", false, u"TGridTrackbarDropDown"},
    {31, u"edMemoDropDown", false, u"TGridMemoDropDown"},
    {32, u"edCalculatorDropDown", false, u"TGridCalculatorDropDown"},
    {33, u"edTimePickerDropDown", false, u"TGridTimepickerDropDown"},
    {34, u"edDetailDropDown", false, u"TGridDetailPickerDropDown"},
    {35, u"edGridDropDown", false, u"TGridGridDropDown"},
    {36, u"edColorPickerDropDown", false, u"TGridColorDropDown"},
    {37, u"edImagePickerDropDown", false, u"TGridImageDropDown"},
    {38, u"edNeoGridDropDown", false, u"TGridNeoGridDropDown"},
    {39, u"edControlDropDown", false, u"TGridControlDropDown"},
    {40, u"edPositiveFloat", true, u"TNeoInplaceEdit"},
    {41, u"edNumericUnitEditBtn", false, u"TGridUnitEditBtn"},
    {42, u"edFloatUnitEditBtn", false, u"TGridUnitEditBtn"},
    {43, u"edMaskEditBtn", false, u"TGridEditBtn"},
};

TEST(NeoEditorKinds, EveryKindHasItsOrdinalNameTextFlagAndServer) {
  const TEnumInfo* info = EnumTypeInfo<TEditorType>();
  // Ordinals start at 0, so 44 rows go with a MaxValue of 43. A kind added to the enumeration
  // without a row here stops the test at once instead of staying unchecked.
  ASSERT_EQ(info->MaxValue() + 1, static_cast<Integer>(std::size(KindTable)));
  for (const TKindRow& row : KindTable) {
    // The checks in the loop share their source lines, so the trace names the kind that failed.
    SCOPED_TRACE(U8(row.Name));
    const auto kind = static_cast<TEditorType>(row.Ordinal);
    EXPECT_EQ(GetEnumName(info, row.Ordinal), row.Name);
    EXPECT_EQ(GetEnumValue(info, row.Name), row.Ordinal);
    EXPECT_EQ(IsTextKind(kind), row.Text);
    // An empty server name is a valid answer: edDataCheckBox and edNone have no serving class.
    EXPECT_EQ(String(EditorKindServer(kind)), row.Server);
  }
  // 44 is one past edMaskEditBtn, the last kind at 43. A value without an enumerator has to give
  // the empty name, not a neighbour's class.
  EXPECT_EQ(String(EditorKindServer(static_cast<TEditorType>(44))), u"");
}

class NeoEditorKindsStored : public TGridTest<> {};

// One grid is the source for both formats, and each format is read into a grid of its own, so a
// value seen there cannot be left over from the other reading.
TEST_F(NeoEditorKindsStored, DefaultEditorTravelsByNameInAFormAndInJson) {
  MakeGrid({});
  TNeoStringGrid* fresh = AddGrid({});
  // A fresh grid stores no editor kind: edNormal is the default.
  TTextWriter plain;
  // The search is for the property's name, not for a value, so a stored default would fail here
  // whatever its spelling.
  plain.WriteProperties(fresh);
  EXPECT_EQ(U8(plain.GetText()).find("DefaultEditor"), std::string::npos);

  G->SetDefaultEditor(edMaskEditBtn);
  G->SetMaxComboLength(12);
  // The euro sign is outside ASCII, so reading it back also shows that neither format loses such
  // characters.
  G->SetValidChars(u"0123456789€");
  TTextWriter writer;
  writer.WriteProperties(G);
  const std::string text = U8(writer.GetText());
  EXPECT_NE(text.find("DefaultEditor = edMaskEditBtn"), std::string::npos) << text;

  TNeoStringGrid* fromForm = AddGrid({});
  TTextReader(writer.GetText()).ReadProperties(fromForm);
  EXPECT_EQ(fromForm->GetDefaultEditor(), edMaskEditBtn);
  EXPECT_EQ(fromForm->GetMaxComboLength(), 12);
  EXPECT_EQ(fromForm->GetValidChars(), u"0123456789€");

  TNeoStringGrid* fromJson = AddGrid({});
  TObjectJSONHelper::FromJSON(fromJson, TObjectJSONHelper::ToJSON(G));
  EXPECT_EQ(fromJson->GetDefaultEditor(), edMaskEditBtn);
  EXPECT_EQ(fromJson->GetValidChars(), u"0123456789€");
}

// The refused readings all go to the same grid, and both properties are compared with their
// defaults after each format. A reader that assigned the value first and threw afterwards would be
// caught by that.
TEST_F(NeoEditorKindsStored, AKindThatDoesNotExistIsRefusedLikeAnyEnumerationValue) {
  MakeGrid({});
  // A name the enumeration lacks fails as a bad InvalidEntryIcon does; the grid keeps its default.
  EXPECT_THROW(TTextReader(u"DefaultEditor = edBogus").ReadProperties(G), EPropertyError);
  EXPECT_THROW(TTextReader(u"InvalidEntryIcon = ieBogus").ReadProperties(G), EPropertyError);
  EXPECT_EQ(G->GetDefaultEditor(), edNormal);
  EXPECT_EQ(G->GetInvalidEntryIcon(), ieWarning);
  // In JSON an ordinal past the last kind is refused the same way.
  EXPECT_THROW(TObjectJSONHelper::FromJSON(G, u"{\"DefaultEditor\": 44}"), TNeoJSONReader::EInvalidStateException);
  // The limit belongs to the enumeration, not to the reader: 4 is a good DefaultEditor, edEditBtn,
  // but is already out of range for this property.
  EXPECT_THROW(TObjectJSONHelper::FromJSON(G, u"{\"InvalidEntryIcon\": 4}"), TNeoJSONReader::EInvalidStateException);
  EXPECT_EQ(G->GetDefaultEditor(), edNormal);
  EXPECT_EQ(G->GetInvalidEntryIcon(), ieWarning);
}

}  // namespace
