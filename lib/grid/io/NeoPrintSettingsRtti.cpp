// Published properties of the print and HTML settings, in declaration order, so that the
// persistence layer saves and loads both groups with the grid.
#include <mutex>

#include "lib/grid/io/NeoPrintSettings.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/GraphicsRtti.h"

// The enumerators are listed in the order of their declarations, so a value added to one of these
// enums has to be added here at the same place.
ZELK_ENUM_INFO(TPrintPosition, ppNone, ppTopLeft, ppTopRight, ppTopCenter, ppBottomLeft, ppBottomRight, ppBottomCenter)
ZELK_ENUM_INFO(TPrintBorders, pbNoborder, pbSingle, pbDouble, pbVertical, pbHorizontal, pbAround, pbAroundVertical,
               pbAroundHorizontal, pbCustom)
ZELK_ENUM_INFO(TFitToPage, fpNever, fpGrow, fpShrink, fpAlways, fpCustom)
ZELK_ENUM_INFO(TPrinterOrientation, poPortrait, poLandscape)

#define NEO_PROP(Name) Property(u## #Name, &C::Get##Name, &C::Set##Name)
#define NEO_COLOR(Name) NEO_PROP(Name).Type(u"TColor")

namespace {

// FixedCellsAlways, PrintComments, ScaleHeader and ScaleFooter are public but not listed, so they
// are not among the published properties.
void PublishPrintSettings() {
  using C = TPrintSettings;
  // NEO_PROP builds the name and both accessors from one word: FooterSize becomes
  // Property(u"FooterSize", &C::GetFooterSize, &C::SetFooterSize). The alias C must therefore name
  // the class being published, and each property needs a getter and a setter of that pattern.
  // BorderColor goes through NEO_COLOR, which also names its type as TColor.
  Publish<C>()
      .NEO_PROP(FooterSize).NEO_PROP(HeaderSize).NEO_PROP(Time).NEO_PROP(Date).NEO_PROP(DateFormat)
      .NEO_PROP(PageNr).NEO_PROP(Title).NEO_PROP(TitleText).NEO_PROP(TitleLines).NEO_PROP(Font)
      .NEO_PROP(FixedFont).NEO_PROP(HeaderFont).NEO_PROP(FooterFont).NEO_PROP(Borders).NEO_PROP(BorderStyle)
      .NEO_COLOR(BorderColor).NEO_PROP(Centered).NEO_PROP(RepeatFixedRows).NEO_PROP(RepeatFixedCols)
      .NEO_PROP(LeftSize).NEO_PROP(RightSize).NEO_PROP(ColumnSpacing).NEO_PROP(RowSpacing).NEO_PROP(TitleSpacing)
      .NEO_PROP(Orientation).NEO_PROP(PagePrefix).NEO_PROP(PageSuffix).NEO_PROP(PageNumberOffset)
      .NEO_PROP(MaxPagesOffset).NEO_PROP(FixedWidth).NEO_PROP(FixedHeight).NEO_PROP(UseFixedHeight)
      .NEO_PROP(UseFixedWidth).NEO_PROP(FitToPage).NEO_PROP(JobName).NEO_PROP(PageNumSep).NEO_PROP(NoAutoSize)
      .NEO_PROP(NoAutoSizeRow).NEO_PROP(PrintGraphics).NEO_PROP(UseDisplayFont).NEO_PROP(UseDefaultOrientation);
}

// ColWidths is absent because it has only a getter, while NEO_PROP also needs a setter.
void PublishHTMLSettings() {
  using C = THTMLSettings;
  Publish<C>()
      .NEO_PROP(AutoPreview).NEO_PROP(ConvertSpecialChars).NEO_PROP(NonBreakingText).NEO_PROP(SaveColor)
      .NEO_PROP(SaveFonts).NEO_PROP(FooterFile).NEO_PROP(HeaderFile).NEO_PROP(BorderSize).NEO_PROP(CellSpacing)
      .NEO_PROP(CellPadding).NEO_PROP(TableStyle).NEO_PROP(PrefixTag).NEO_PROP(SuffixTag).NEO_PROP(Summary)
      .NEO_PROP(HeaderText).NEO_PROP(FooterText).NEO_PROP(Width).NEO_PROP(XHTML).NEO_PROP(ExportImages)
      .NEO_PROP(ImageBaseName).NEO_PROP(ImageFolder);
}

}  // namespace

#undef NEO_COLOR
#undef NEO_PROP

void RegisterPrintSettingsRtti() {
  static std::once_flag once;
  // Later calls do nothing, and a thread arriving during the first call waits until it has
  // finished. If the registration throws, the flag stays unset and the next call runs the whole
  // block again.
  std::call_once(once, [] {
    // The graphics types come first, since the print settings publish properties of font, pen
    // style and colour types.
    RegisterGraphicsRtti();
    PublishPrintSettings();
    PublishHTMLSettings();
  });
}
