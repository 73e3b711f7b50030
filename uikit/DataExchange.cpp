/*
 * Moves values between dialog controls and variables, in the direction m_bSaveAndValidate gives:
 * set reads the controls, clear shows the variables. A routine gets its control from
 * PrepareEditCtrl or PrepareCtrl, which also makes it the control exchanged last. The two length
 * checks rely on that to find the edit they limit, so each belongs right after the exchange of its
 * text. Refused input shows its message first and then calls Fail().
 */
#include "uikit/DataExchange.h"
#include "uikit/ReadNumber.h"

#include "core/util/NumberText.h"
#include "platform/text/AnsiLength.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/NumberParse.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

using namespace platform::ui;

namespace {

constexpr unsigned IDS_TEXT_LENGTH_RANGE = 33364; // "%d 文字以上、%d文字以下で入力してください。"
constexpr unsigned IDS_TITLE_LENGTH = 33411;      // "タイトルは%d文字（半角の場合は%d文字）以内で入力してください"
constexpr unsigned IDS_DEGREE_UNIT = 38002;       // "度"
// Twenty full-width characters fill these 40 places.
constexpr int kTitleHalfWidthPlaces = 40;
constexpr int kNumberTextChars = 31;   // a number field's buffer
constexpr int kScaledTextChars = 254;  // a scaled field's buffer

// The cut comes before any parsing, so characters beyond maxChars do not take part in the number.
QString editText(CDataExchange* pDX, unsigned nIDC, int maxChars)
{
    return controlText(pDX->PrepareEditCtrl(nIDC)).left(maxChars);
}

// Does nothing when no control has been exchanged yet or the last one was not an edit.
void limitLastEdit(CDataExchange* pDX, int maxChars)
{
    if (pDX->m_pLastControl && pDX->m_bEditLastControl)
        setTextLimit(pDX->m_pLastControl, maxChars);
}

// Sets every button of the group, so the one checked before is cleared. An id outside the list
// would leave them all unchecked.
void setRadioPair(CDataExchange* pDX, unsigned checkedId, std::initializer_list<unsigned> ids)
{
    for (unsigned id : ids)
        setButtonCheck(pDX->PrepareCtrl(id), id == checkedId ? 1 : 0);
}

bool isChecked(CDataExchange* pDX, unsigned id)
{
    return buttonCheck(pDX->PrepareCtrl(id)) == 1;
}

} // namespace

void DDV_MinMaxTextLength(CDataExchange* pDX, int maximum, const QString& text, int minimum)
{
    // Length is checked only when reading, whereas the limit on typing below is set in both
    // directions.
    if (pDX->m_bSaveAndValidate && (text.size() > maximum || text.size() < minimum)) {
        AfxMessageBox(platform::text::format(LoadString(IDS_TEXT_LENGTH_RANGE), minimum, maximum),
                      MB_ICONEXCLAMATION, IDS_TEXT_LENGTH_RANGE);
        pDX->Fail();
    }
    limitLastEdit(pDX, maximum);
}

void DDV_TitleLength(CDataExchange* pDX, const QString& text)
{
    // Measures bytes of the ANSI text, not characters: 20 full-width characters make 40 and pass,
    // 21 make 42 and are refused.
    if (pDX->m_bSaveAndValidate && platform::text::ansiByteLength(text) > kTitleHalfWidthPlaces) {
        AfxMessageBox(platform::text::format(LoadString(IDS_TITLE_LENGTH), kTitleHalfWidthPlaces / 2,
                                             kTitleHalfWidthPlaces),
                      MB_ICONEXCLAMATION, IDS_PARSE_STRING_SIZE);
        pDX->Fail();
    }
    limitLastEdit(pDX, kTitleHalfWidthPlaces);
}

void DDX_TextLength(unsigned nIDC, double& value, const QString& unit, CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate) {
        double parsed = 0.0;
        // Parses into a local, so the caller's variable is not touched before the text has been
        // judged.
        if (!ParseDoubleText(editText(pDX, nIDC, kNumberTextChars), parsed)) {
            AfxMessageBox(LoadString(IDS_PARSE_REAL), MB_ICONEXCLAMATION, IDS_PARSE_REAL);
            pDX->Fail();
        }
        value = parsed;
        return;
    }
    // A double carries 15 decimal digits faithfully, so 0.1 shows as 0.1 without a tail of
    // rounding digits.
    SetWindowTextIfChanged(pDX->PrepareEditCtrl(nIDC), platform::text::format(u"%.*g%s", 15, value, unit));
}

void DDX_Angle(double& value, CDataExchange* pDX)
{
    DDX_TextLength(IDC_ANGLE_EDIT, value, LoadString(IDS_DEGREE_UNIT), pDX);
}

// With a factor of 1000, a value of 1500 shows as 1.5, and a typed 2 reads back as 2000. The
// factor must not be 0, because writing divides by it.
void DDX_TextScaled(unsigned nIDC, double factor, CDataExchange* pDX, double& value)
{
    if (!pDX->m_bSaveAndValidate) {
        setControlText(pDX->PrepareEditCtrl(nIDC), FormatNumberMinDecimals(value / factor));
        return;
    }
    value = factor * ReadNumberOrFail(pDX, nIDC, kScaledTextChars);
}

double ReadNumberOrFail(CDataExchange* pDX, unsigned nIDC, int maxChars)
{
    // A text without a leading number is refused rather than read as 0.
    const platform::text::ParsedDouble parsed = platform::text::parseDouble(editText(pDX, nIDC, maxChars));
    // An end of 0 means that no character belonged to a number; a number too large for a double is
    // refused the same way.
    if (parsed.end == 0 || parsed.outOfRange) {
        AfxMessageBox(LoadString(IDS_PARSE_REAL), MB_ICONEXCLAMATION, IDS_PARSE_REAL);
        pDX->Fail();
    }
    return parsed.value;
}

void ReadEditScaled(unsigned nIDC, double factor, CDataExchange* pDX, double& value)
{
    // Unlike DDX_TextScaled, this shows no message and does not call Fail(), whatever the text.
    value = platform::text::toDouble(editText(pDX, nIDC, kScaledTextChars)) * factor;
}

void DDX_FloatOneDecimal(double factor, CDataExchange* pDX, float& value)
{
    // Both directions calculate in double; the value is narrowed to float only at the end.
    if (pDX->m_bSaveAndValidate)
        value = float(factor * platform::text::toDouble(editText(pDX, IDC_ONE_DECIMAL_EDIT, kScaledTextChars)));
    else
        setControlText(pDX->PrepareEditCtrl(IDC_ONE_DECIMAL_EDIT), FormatNumberOneDecimal(double(value) / factor));
}

void DDX_TwoRadio(unsigned firstId, CDataExchange* pDX, unsigned secondId, int& value)
{
    // Only the second button is asked, so a pair with nothing checked reads as 0.
    if (pDX->m_bSaveAndValidate)
        value = isChecked(pDX, secondId) ? 1 : 0;
    else
        setRadioPair(pDX, value == 0 ? firstId : secondId, {firstId, secondId});
}

void DDX_ThreeRadio(CDataExchange* pDX, int& value)
{
    if (pDX->m_bSaveAndValidate) {
        // Starts from the first button's value, which also stands when none is checked.
        value = 0;
        if (isChecked(pDX, IDC_THREE_RADIO_SECOND))
            value = 1;
        if (isChecked(pDX, IDC_THREE_RADIO_THIRD))
            value = 2;
        return;
    }
    const unsigned checked = value == 0 ? IDC_THREE_RADIO_FIRST
                             : value == 1 ? IDC_THREE_RADIO_SECOND
                                          : IDC_THREE_RADIO_THIRD;
    setRadioPair(pDX, checked, {IDC_THREE_RADIO_FIRST, IDC_THREE_RADIO_SECOND, IDC_THREE_RADIO_THIRD});
}

void ExchangeEyeHeight(CDataExchange* pDX, double& height)
{
    constexpr double kStanding = 1500.0, kSeated = 1150.0;
    constexpr int kMaxText = 128;
    if (pDX->m_bSaveAndValidate) {
        if (isChecked(pDX, IDC_EYE_STANDING))
            height = kStanding;
        else if (isChecked(pDX, IDC_EYE_SEATED))
            height = kSeated;
        else if (isChecked(pDX, IDC_EYE_TYPED))
            height = ReadNumberOrFail(pDX, IDC_EYE_HEIGHT, kMaxText);
        else
            height = kStanding;
        return;
    }
    // The comparison is exact: 1500.1 selects the typed button, while a typed 1500 comes back as
    // standing the next time the dialog shows it.
    const unsigned checked = height == kStanding ? IDC_EYE_STANDING
                             : height == kSeated ? IDC_EYE_SEATED
                                                 : IDC_EYE_TYPED;
    setRadioPair(pDX, checked, {IDC_EYE_STANDING, IDC_EYE_SEATED, IDC_EYE_TYPED});
    // The edit is filled for the fixed heights too, so switching to the typed button starts from
    // the height shown.
    setControlText(pDX->PrepareEditCtrl(IDC_EYE_HEIGHT), FormatNumberMinDecimals(height));
}

void InstallEyeHeightButtons(CDialog& dialog, double height)
{
    // Holds the dialog by reference and is copied into the click handlers, which therefore must
    // not outlive the dialog.
    const auto enable = [&dialog](bool on) {
        for (unsigned id : {IDC_EYE_HEIGHT, IDC_EYE_UNIT})
            if (QWidget* item = dialog.GetDlgItem(id))
                item->setEnabled(on);
    };
    // These two numbers must stay equal to kStanding and kSeated in ExchangeEyeHeight, or the
    // edit's state would not match the checked button.
    enable(height != 1500.0 && height != 1150.0);
    for (unsigned id : {IDC_EYE_STANDING, IDC_EYE_SEATED, IDC_EYE_TYPED})
        dialog.MapNotify(id, platform::ui::Notify::Clicked, [enable, id] { enable(id == IDC_EYE_TYPED); });
}

void SetWindowTextIfChanged(QWidget* window, const QString& text)
{
    if (!window)
        return;
    // The length is tested first, so a long text is set without fetching and comparing the
    // control's present one.
    if (text.size() > 256 || controlText(window) != text)
        setControlText(window, text);
}
