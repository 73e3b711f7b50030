// Data exchange and validation routines of the attribute dialogs: lengths and
// angles typed as numbers with a unit, scaled values, radio pairs and triples,
// and limits on text lengths. Each runs inside a dialog's DoDataExchange; a
// refused value shows its message and fails the exchange, which leaves the
// dialog open with the focus on the control.
#pragma once

#include "platform/ui/DataExchange.h"

#include <QString>

class QWidget;

// Control numbers that some routines use by themselves.
constexpr unsigned IDC_ANGLE_EDIT = 1007;
constexpr unsigned IDC_ONE_DECIMAL_EDIT = 1098;
constexpr unsigned IDC_THREE_RADIO_FIRST = 1675;
constexpr unsigned IDC_THREE_RADIO_SECOND = 1676;
constexpr unsigned IDC_THREE_RADIO_THIRD = 1677;

// Reading: a text shorter than minimum or longer than maximum characters is
// refused. Otherwise an edit exchanged last takes at most maximum characters.
void DDV_MinMaxTextLength(CDataExchange* pDX, int maximum, const QString& text, int minimum);
// Reading: a title longer than 40 half-width places (a full-width character
// takes two) is refused. Otherwise an edit exchanged last takes at most 40.
void DDV_TitleLength(CDataExchange* pDX, const QString& text);

// A number typed with an optional unit after it ("12.5度"). Reading takes the
// first 31 characters and refuses a text that is no number; writing shows
// 15 significant digits and the unit.
void DDX_TextLength(unsigned nIDC, double& value, const QString& unit, CDataExchange* pDX);
// An angle in degrees in control 1007, with the unit "度".
void DDX_Angle(double& value, CDataExchange* pDX);
// The value shows divided by factor, with the fewest decimals; reading
// multiplies the number the text begins with by factor, and refuses a text
// that begins with none (the number message).
void DDX_TextScaled(unsigned nIDC, double factor, CDataExchange* pDX, double& value);
// In either direction only reads: value = number typed × factor.
void ReadEditScaled(unsigned nIDC, double factor, CDataExchange* pDX, double& value);
// Control 1098: the value divided by factor with at most one decimal.
void DDX_FloatOneDecimal(double factor, CDataExchange* pDX, float& value);
// Two radio buttons: 0 for the first, 1 (any other value when writing) for the second.
void DDX_TwoRadio(unsigned firstId, CDataExchange* pDX, unsigned secondId, int& value);
// Radio buttons 1675, 1676, 1677: 0, 1 and 2 (any other value when writing).
void DDX_ThreeRadio(CDataExchange* pDX, int& value);

// An eye height in mm against the buttons 1223 (standing, 1500), 1222 (seated, 1150) and 1026 (the
// number in edit 1042). Reading: the checked button's height, 1500 with none checked. Writing: the
// button of the value (1026 for any other) and the value with the fewest of 0 to 3 decimals.
constexpr unsigned IDC_EYE_STANDING = 1223;
constexpr unsigned IDC_EYE_SEATED = 1222;
constexpr unsigned IDC_EYE_TYPED = 1026;
constexpr unsigned IDC_EYE_HEIGHT = 1042;
constexpr unsigned IDC_EYE_UNIT = 1115;
void ExchangeEyeHeight(CDataExchange* pDX, double& height);
// After the dialog's initialisation: the typed height's edit and unit are enabled only for a height
// that is neither standing nor seated, and afterwards only while the typed-number button is chosen.
void InstallEyeHeightButtons(CDialog& dialog, double height);

// Sets the text only when it differs (or is longer than 256 characters), so
// that the control does not flicker.
void SetWindowTextIfChanged(QWidget* window, const QString& text);
