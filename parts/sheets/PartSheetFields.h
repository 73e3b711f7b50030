// Value fields shared by the part property pages: lengths shown with at most
// two decimals that keep their exact value while their text is untouched, the
// label's display-kind combos with their 44 entries, and the label size.
#pragma once

#include <QString>

#include <cstdint>

class CColorPicker;
class CDataExchange;
class CDialog;
class QComboBox;
class skAttrDisp;

// A length as a page shows it. Writing shows the value with the fewest of 0, 1
// or 2 decimals; reading keeps the exact value while the text is still the one
// shown, else takes the typed number (a text that is no number is refused).
struct SheetLength
{
    double value = 0.0;
    QString shown;
};
QString FormatSheetNumber(double value);
void DDX_SheetLength(CDataExchange* pDX, unsigned nIDC, SheetLength& field);

// The display kinds of a part's label, in the combos' order; code 99 is
// labelled with title (the plug-in table's title, or "備品番号").
void FillDisplayKindCombo(QComboBox* combo, const QString& title);
// The selected entry's code (0 with none); writing selects the entry of the
// code, or the first when none has it.
void DDX_DisplayKind(CDataExchange* pDX, unsigned nIDC, std::int32_t& code);

// The label size in an editable combo: shown as stored / 100, stored as the
// typed number x 100; a text that is no number is refused.
void DDX_LabelSize(CDataExchange* pDX, unsigned nIDC, double& stored);
// Style bits 1 (italic), 2 (bold) and 4 (underline) on boxes 1012, 1008 and 1013.
void DDX_LabelStyle(CDataExchange* pDX, std::uint8_t& style);
// The plan colour on a picker whose automatic entry stands for -1 (none).
void DDX_PlanColor(CDataExchange* pDX, CColorPicker* picker, std::int32_t& color);
// The label controls of the display pages: fills the kind, font and size
// combos and puts a colour picker on button 1006 (returned, null without one).
CColorPicker* InitLabelControls(CDialog& page, const QString& title);
// Kinds, font, size, colour, style, second-label mode and position.
void ExchangeLabel(CDataExchange* pDX, skAttrDisp& label, CColorPicker* picker);
// The number a page holds for its length fields (mm) when it may not check ranges.
constexpr double kSheetLengthLimit = 1000000.0;
