#pragma once
// The grid's option groups of printing and of the HTML export. TPrintSettings holds every option of
// printing and preview (sizes in 0.1 mm) and owns four fonts and the title lines; THTMLSettings
// holds the options of the HTML and XHTML export and owns the list of column widths. Both are
// plain stores: setting a property repaints nothing and notifies no one.
#include <memory>

#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "platform/rtl/StringLists.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Printers.h"

class TNeoStringGrid;

enum TPrintPosition { ppNone, ppTopLeft, ppTopRight, ppTopCenter, ppBottomLeft, ppBottomRight, ppBottomCenter };
enum TPrintBorders {
  pbNoborder, pbSingle, pbDouble, pbVertical, pbHorizontal, pbAround, pbAroundVertical, pbAroundHorizontal, pbCustom
};
enum TFitToPage { fpNever, fpGrow, fpShrink, fpAlways, fpCustom };

// ---------------------------------------------------------------------------------------------
// TPrintSettings
// ---------------------------------------------------------------------------------------------
class TPrintSettings : public TPersistent {
  ZELK_CLASS(TPrintSettings, TPersistent)
public:
  // The owner is not kept. The fonts start as the platform's default font.
  explicit TPrintSettings(TNeoStringGrid* AOwner);
  ~TPrintSettings() override;

  // Only from another TPrintSettings (any other class raises EInvalidCast): every published
  // property, the fonts and title lines by value, and PrintComments. FixedCellsAlways,
  // ScaleHeader and ScaleFooter stay as they are.
  void Assign(TPersistent* Source) override;

  // Published, in declaration order.
  NEO_PLAIN_PROPERTY(Integer, FooterSize, 0)
  NEO_PLAIN_PROPERTY(Integer, HeaderSize, 0)
  NEO_PLAIN_PROPERTY(TPrintPosition, Time, ppNone)
  NEO_PLAIN_PROPERTY(TPrintPosition, Date, ppNone)
  NEO_PLAIN_PROPERTY(String, DateFormat, u"dd/mm/yyyy")
  NEO_PLAIN_PROPERTY(TPrintPosition, PageNr, ppNone)
  NEO_PLAIN_PROPERTY(TPrintPosition, Title, ppNone)
  NEO_PLAIN_PROPERTY(String, TitleText, u"")
  // The setters copy the given list or font into the owned one (a nil font is ignored).
  TStringList* GetTitleLines() const { return FTitleLines.get(); }
  void SetTitleLines(TStrings* Value);
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value);
  TFont* GetFixedFont() const { return FFixedFont.get(); }
  void SetFixedFont(TFont* Value);
  TFont* GetHeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(TFont* Value);
  TFont* GetFooterFont() const { return FFooterFont.get(); }
  void SetFooterFont(TFont* Value);
  NEO_PLAIN_PROPERTY(TPrintBorders, Borders, pbSingle)
  NEO_PLAIN_PROPERTY(TPenStyle, BorderStyle, psSolid)
  NEO_PLAIN_PROPERTY(TColor, BorderColor, 0)
  NEO_PLAIN_PROPERTY(bool, Centered, true)
  NEO_PLAIN_PROPERTY(bool, RepeatFixedRows, false)
  NEO_PLAIN_PROPERTY(bool, RepeatFixedCols, false)
  NEO_PLAIN_PROPERTY(Integer, LeftSize, 0)
  NEO_PLAIN_PROPERTY(Integer, RightSize, 0)
  NEO_PLAIN_PROPERTY(Integer, ColumnSpacing, 0)
  NEO_PLAIN_PROPERTY(Integer, RowSpacing, 0)
  NEO_PLAIN_PROPERTY(Integer, TitleSpacing, 0)
  NEO_PLAIN_PROPERTY(TPrinterOrientation, Orientation, poPortrait)
  NEO_PLAIN_PROPERTY(String, PagePrefix, u"")
  NEO_PLAIN_PROPERTY(String, PageSuffix, u"")
  NEO_PLAIN_PROPERTY(Integer, PageNumberOffset, 0)
  NEO_PLAIN_PROPERTY(Integer, MaxPagesOffset, 0)
  NEO_PLAIN_PROPERTY(Integer, FixedWidth, 0)
  NEO_PLAIN_PROPERTY(Integer, FixedHeight, 0)
  NEO_PLAIN_PROPERTY(bool, UseFixedHeight, false)
  NEO_PLAIN_PROPERTY(bool, UseFixedWidth, false)
  NEO_PLAIN_PROPERTY(TFitToPage, FitToPage, fpNever)
  NEO_PLAIN_PROPERTY(String, JobName, u"")
  NEO_PLAIN_PROPERTY(String, PageNumSep, u"/")
  NEO_PLAIN_PROPERTY(bool, NoAutoSize, false)
  NEO_PLAIN_PROPERTY(bool, NoAutoSizeRow, false)
  NEO_PLAIN_PROPERTY(bool, PrintGraphics, false)
  NEO_PLAIN_PROPERTY(bool, UseDisplayFont, true)
  NEO_PLAIN_PROPERTY(bool, UseDefaultOrientation, false)

  // Public.
  // Fixed rows and columns always pass the selected-only filter.
  NEO_PLAIN_PROPERTY(bool, FixedCellsAlways, false)
  // Comment markers are printed.
  NEO_PLAIN_PROPERTY(bool, PrintComments, true)
  // HeaderSize and FooterSize are multiplied by the fit scale.
  NEO_PLAIN_PROPERTY(bool, ScaleHeader, true)
  NEO_PLAIN_PROPERTY(bool, ScaleFooter, true)

private:
  std::unique_ptr<TStringList> FTitleLines;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TFont> FFixedFont;
  std::unique_ptr<TFont> FHeaderFont;
  std::unique_ptr<TFont> FFooterFont;
};

// ---------------------------------------------------------------------------------------------
// THTMLSettings
// ---------------------------------------------------------------------------------------------
class THTMLSettings : public TPersistent {
  ZELK_CLASS(THTMLSettings, TPersistent)
public:
  THTMLSettings();
  ~THTMLSettings() override;

  // From another THTMLSettings every published property; ColWidths stays. Any other source is
  // ignored.
  void Assign(TPersistent* Source) override;

  // Published, in declaration order.
  NEO_PLAIN_PROPERTY(bool, AutoPreview, false)
  NEO_PLAIN_PROPERTY(bool, ConvertSpecialChars, false)
  NEO_PLAIN_PROPERTY(bool, NonBreakingText, false)
  NEO_PLAIN_PROPERTY(bool, SaveColor, true)
  NEO_PLAIN_PROPERTY(bool, SaveFonts, true)
  NEO_PLAIN_PROPERTY(String, FooterFile, u"")
  NEO_PLAIN_PROPERTY(String, HeaderFile, u"")
  NEO_PLAIN_PROPERTY(Integer, BorderSize, 1)
  NEO_PLAIN_PROPERTY(Integer, CellSpacing, 0)
  NEO_PLAIN_PROPERTY(Integer, CellPadding, 0)
  NEO_PLAIN_PROPERTY(String, TableStyle, u"")
  NEO_PLAIN_PROPERTY(String, PrefixTag, u"")
  NEO_PLAIN_PROPERTY(String, SuffixTag, u"")
  NEO_PLAIN_PROPERTY(String, Summary, u"")
  NEO_PLAIN_PROPERTY(String, HeaderText, u"")
  NEO_PLAIN_PROPERTY(String, FooterText, u"")
  NEO_PLAIN_PROPERTY(Integer, Width, 100)
  NEO_PLAIN_PROPERTY(bool, XHTML, false)
  NEO_PLAIN_PROPERTY(bool, ExportImages, true)
  NEO_PLAIN_PROPERTY(String, ImageBaseName, u"img")
  NEO_PLAIN_PROPERTY(String, ImageFolder, u"images")

  // Public, read only: the pixel width of column i in the export; columns beyond it get none.
  TIntList* GetColWidths() const { return FColWidths.get(); }

private:
  std::unique_ptr<TIntList> FColWidths;
};

// Publishes the two groups' properties (once; the grid's registration runs it).
void RegisterPrintSettingsRtti();
