// TPrintSettings and THTMLSettings: construction, the owned objects' setters, Assign, and the
// grid's queries that read the print fonts.
#include "lib/grid/io/NeoPrintSettings.h"

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

// ---------------------------------------------------------------------------------------------
// TPrintSettings

TPrintSettings::TPrintSettings(TNeoStringGrid* AOwner)
    : FTitleLines(std::make_unique<TStringList>()), FFont(std::make_unique<TFont>()),
      FFixedFont(std::make_unique<TFont>()), FHeaderFont(std::make_unique<TFont>()),
      FFooterFont(std::make_unique<TFont>()) {
  (void)AOwner;
}

// The unique_ptr members free the four fonts and the title lines here, so a pointer taken from
// GetFont, GetTitleLines or their siblings must not be used after the settings object is gone.
TPrintSettings::~TPrintSettings() = default;

// The owned list takes over the content and is not itself replaced, so a pointer taken earlier
// from GetTitleLines stays valid and sees the new lines.
void TPrintSettings::SetTitleLines(TStrings* Value) { FTitleLines->Assign(Value); }

void TPrintSettings::SetFont(TFont* Value) {
  if (Value) FFont->Assign(Value);
}

void TPrintSettings::SetFixedFont(TFont* Value) {
  if (Value) FFixedFont->Assign(Value);
}

void TPrintSettings::SetHeaderFont(TFont* Value) {
  if (Value) FHeaderFont->Assign(Value);
}

void TPrintSettings::SetFooterFont(TFont* Value) {
  if (Value) FFooterFont->Assign(Value);
}

void TPrintSettings::Assign(TPersistent* Source) {
  // A null result returns before the first copy, so the target is then left exactly as it was.
  auto* s = As<TPrintSettings>(Source);
  if (!s) return;
  // The fields are copied one by one, bypassing the setters. A property added to the class is not
  // carried over until it gets its own line here.
  FFooterSize = s->FFooterSize;
  FHeaderSize = s->FHeaderSize;
  FTime = s->FTime;
  FDate = s->FDate;
  FDateFormat = s->FDateFormat;
  FPageNr = s->FPageNr;
  FTitle = s->FTitle;
  FTitleText = s->FTitleText;
  // The owned objects are copied by content. Each settings object is the sole owner of its list
  // and fonts through unique_ptr, so the pointers themselves cannot be shared.
  FTitleLines->Assign(s->FTitleLines.get());
  FFont->Assign(s->FFont.get());
  FFixedFont->Assign(s->FFixedFont.get());
  FHeaderFont->Assign(s->FHeaderFont.get());
  FFooterFont->Assign(s->FFooterFont.get());
  FBorders = s->FBorders;
  FBorderStyle = s->FBorderStyle;
  FBorderColor = s->FBorderColor;
  FCentered = s->FCentered;
  FRepeatFixedRows = s->FRepeatFixedRows;
  FRepeatFixedCols = s->FRepeatFixedCols;
  FLeftSize = s->FLeftSize;
  FRightSize = s->FRightSize;
  FColumnSpacing = s->FColumnSpacing;
  FRowSpacing = s->FRowSpacing;
  FTitleSpacing = s->FTitleSpacing;
  FOrientation = s->FOrientation;
  FPagePrefix = s->FPagePrefix;
  FPageSuffix = s->FPageSuffix;
  FPageNumberOffset = s->FPageNumberOffset;
  FMaxPagesOffset = s->FMaxPagesOffset;
  FFixedWidth = s->FFixedWidth;
  FFixedHeight = s->FFixedHeight;
  FUseFixedHeight = s->FUseFixedHeight;
  FUseFixedWidth = s->FUseFixedWidth;
  FFitToPage = s->FFitToPage;
  FJobName = s->FJobName;
  FPageNumSep = s->FPageNumSep;
  FNoAutoSize = s->FNoAutoSize;
  FNoAutoSizeRow = s->FNoAutoSizeRow;
  FPrintGraphics = s->FPrintGraphics;
  FUseDisplayFont = s->FUseDisplayFont;
  FUseDefaultOrientation = s->FUseDefaultOrientation;
  // PrintComments is copied here although PublishPrintSettings does not list it: Assign carries
  // it, the published properties do not.
  FPrintComments = s->FPrintComments;
}

// ---------------------------------------------------------------------------------------------
// THTMLSettings

THTMLSettings::THTMLSettings() : FColWidths(std::make_unique<TIntList>(0, 0)) {}

THTMLSettings::~THTMLSettings() = default;

void THTMLSettings::Assign(TPersistent* Source) {
  // The dynamic_cast gives null both for a null Source and for an object of another class, so
  // either one ends at the return below without an exception, unlike in TPrintSettings::Assign.
  auto* s = dynamic_cast<THTMLSettings*>(Source);
  if (!s) return;
  FAutoPreview = s->FAutoPreview;
  FConvertSpecialChars = s->FConvertSpecialChars;
  FNonBreakingText = s->FNonBreakingText;
  FSaveColor = s->FSaveColor;
  FSaveFonts = s->FSaveFonts;
  FFooterFile = s->FFooterFile;
  FHeaderFile = s->FHeaderFile;
  FBorderSize = s->FBorderSize;
  FCellSpacing = s->FCellSpacing;
  FCellPadding = s->FCellPadding;
  FTableStyle = s->FTableStyle;
  FPrefixTag = s->FPrefixTag;
  FSuffixTag = s->FSuffixTag;
  FSummary = s->FSummary;
  FHeaderText = s->FHeaderText;
  FFooterText = s->FFooterText;
  FWidth = s->FWidth;
  FXHTML = s->FXHTML;
  FExportImages = s->FExportImages;
  FImageBaseName = s->FImageBaseName;
  FImageFolder = s->FImageFolder;
}

// ---------------------------------------------------------------------------------------------
// The grid's groups and the print fonts


void TNeoStringGrid::SetPrintSettings(TPrintSettings* Value) { GetPrintSettings()->Assign(Value); }


// Value is only read and stays the caller's. Since the work is done by THTMLSettings::Assign,
// passing null changes nothing and the grid's export column widths survive.
void TNeoStringGrid::SetHTMLSettings(THTMLSettings* Value) { GetHTMLSettings()->Assign(Value); }

// Fills the caller's AFont, which must not be null, with a copy, so changing it afterwards, for
// example to scale it, leaves the settings' own font alone. Fixed chooses between FixedFont and
// Font; UseDisplayFont is not consulted here.
void TNeoStringGrid::TState::AssignPrintFont(TFont* AFont, bool Fixed) {
  TPrintSettings* settings = Grid->GetPrintSettings();
  AFont->Assign(Fixed ? settings->GetFixedFont() : settings->GetFont());
}
