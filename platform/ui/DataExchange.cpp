/*
 * Moves values between a dialog's controls and its members, in the direction that
 * m_bSaveAndValidate gives. A DDX function prepares its control through CDataExchange, which
 * remembers it, then reads or writes it; a DDV function that follows checks the value and relies
 * on that remembered control, so it must come directly after its DDX call. A refusal shows a
 * message and ends in Fail, which throws and so skips the rest of the exchange. Members read
 * before that point keep their new values, including a number that a DDV range check has just
 * refused.
 */
#include "platform/ui/DataExchange.h"

#include "platform/ui/ControlText.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

using namespace platform::ui;

CDataExchange::CDataExchange(CDialog* pDlgWnd, bool bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

QWidget* CDataExchange::PrepareCtrl(unsigned nIDC)
{
    QWidget* control = m_pDlgWnd->GetDlgItem(nIDC);
    // m_pLastControl still holds the control prepared before this one, so a missing number sends
    // the focus there. Fail throws, so callers never get null.
    if (!control) {
        qCritical("dialog %u has no control %u to exchange", m_pDlgWnd->GetTemplateId(), nIDC);
        Fail();
    }
    m_pLastControl = control;
    m_bEditLastControl = false;
    return control;
}

QWidget* CDataExchange::PrepareEditCtrl(unsigned nIDC)
{
    QWidget* control = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears the flag; the other way round a refusal would not select
    // the text.
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail()
{
    // Null when the exchange fails before a control has been prepared; then only the exception
    // remains.
    if (m_pLastControl) {
        m_pDlgWnd->GotoDlgCtrl(m_pLastControl);
        if (m_bEditLastControl)
            selectAllText(m_pLastControl);
    }
    throw DataExchangeFailure{};
}

namespace {

[[noreturn]] void refuse(CDataExchange* pDX, const QString& message, unsigned helpId)
{
    // The message has to come first, because Fail does not return.
    AfxMessageBox(message, MB_ICONEXCLAMATION, helpId);
    pDX->Fail();
}

// A whole number, blanks around it allowed; false when it is none or does not fit.
bool parseInteger(const QString& text, long long& out)
{
    // Only decimal digits with an optional sign pass: " +12 " gives 12, while "1,000", "0x10" and
    // an empty text are refused.
    static const QRegularExpression form(QStringLiteral("^[ \\t]*([+-]?[0-9]+)[ \\t]*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    // The pattern sets no length limit, so a run of digits too long for long long is caught here
    // through ok.
    out = m.captured(1).toLongLong(&ok);
    return ok;
}

// A decimal number in the C form, blanks around it allowed.
bool parseReal(const QString& text, double& out)
{
    bool ok = false;
    const QString t = text.trimmed();
    out = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(out) && !t.isEmpty();
}

template <typename T>
void exchangeInteger(CDataExchange* pDX, unsigned nIDC, T& value, unsigned parseMessage)
{
    QWidget* control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        setControlText(control, QString::number(value));
        return;
    }
    long long parsed = 0;
    // The range is tested in long long, before the cast to T: 300 for an unsigned char is refused
    // instead of wrapping to 44, and -1 is refused for an unsigned.
    if (!parseInteger(controlText(control), parsed) || parsed < (long long)std::numeric_limits<T>::min() ||
        parsed > (long long)std::numeric_limits<T>::max()) {
        refuse(pDX, LoadString(parseMessage), parseMessage);
    }
    value = T(parsed);
}

template <typename T>
void exchangeReal(CDataExchange* pDX, unsigned nIDC, T& value, int digits)
{
    QWidget* control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        // The digits hide the noise of widening to double: 0.1f at 6 digits shows as 0.1, not
        // 0.100000001.
        setControlText(control, QString::asprintf("%.*g", digits, double(value)));
        return;
    }
    double parsed = 0;
    // The second test matters for float, where 1e39 parses as a finite double but exceeds the
    // type.
    if (!parseReal(controlText(control), parsed) ||
        std::fabs(parsed) > double(std::numeric_limits<T>::max()))
        refuse(pDX, LoadString(IDS_PARSE_REAL), IDS_PARSE_REAL);
    value = T(parsed);
}

template <typename T>
void checkIntRange(CDataExchange* pDX, T value, T minVal, T maxVal, unsigned message)
{
    // Both bounds belong to the range. When writing, the member goes to the control unchecked.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    refuse(pDX, FormatString(message, QString::number(minVal), QString::number(maxVal)), message);
}

// A bound of a range message to the type's significant digits, written out in full (10000000,
// 0.0001): users read no exponent.
QString rangeBound(double bound, int digits)
{
    // Rounding through text turns 0.0001f, slightly off once widened to double, back into 0.0001.
    const double rounded = QString::asprintf("%.*g", digits, bound).toDouble();
    // Zero and non-finite values would give no usable exponent in the logarithm below.
    if (rounded == 0 || !std::isfinite(rounded))
        return QString::number(rounded);
    // Decimals left after the leading digit's position. With 6 digits, 0.0001 has exponent -4 and
    // gets 6 - 1 + 4 = 9 decimals; 10000000 has exponent 7, and -2 is raised to 0.
    const int decimals = std::max(0, digits - 1 - int(std::floor(std::log10(std::fabs(rounded)))));
    QString text = QString::number(rounded, 'f', decimals);
    // Zeros are cut only after a decimal point: 0.000100000 becomes 0.0001, but 10000000 must keep
    // its own. A point left at the end goes too, so 100.000 becomes 100.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

void checkRealRange(CDataExchange* pDX, double value, double minVal, double maxVal, int digits)
{
    // A NaN fails both comparisons and is refused.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    refuse(pDX, FormatString(IDS_PARSE_REAL_RANGE, rangeBound(minVal, digits), rangeBound(maxVal, digits)),
           IDS_PARSE_REAL_RANGE);
}

// The first item starting with `text` (exact: equal to it), without regard to case; -1 for none.
int findItem(const QStringList& items, const QString& text, bool exact)
{
    // List order decides: with the items "Area" and "Ar", the text "ar" finds index 0 as a prefix
    // but index 1 when exact.
    for (int i = 0; i < items.size(); ++i)
        if (exact ? items[i].compare(text, Qt::CaseInsensitive) == 0 : items[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QComboBox* prepareCombo(CDataExchange* pDX, unsigned nIDC)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC));
    // A control of another type ends the exchange without a message, with the focus on that
    // control.
    if (!combo)
        pDX->Fail();
    return combo;
}

QListWidget* prepareList(CDataExchange* pDX, unsigned nIDC)
{
    auto* list = qobject_cast<QListWidget*>(pDX->PrepareCtrl(nIDC));
    if (!list)
        pDX->Fail();
    return list;
}

void exchangeComboString(CDataExchange* pDX, unsigned nIDC, QString& value, bool exact)
{
    QComboBox* combo = prepareCombo(pDX, nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = controlText(combo);
        return;
    }
    // An empty text is a prefix of anything and would select the first item, so it is treated as
    // no match. An unmatched text goes into an editable combo as it is; otherwise the selection is
    // cleared.
    const int index = value.isEmpty() ? -1 : findItem(comboItems(combo), value, exact);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else if (combo->isEditable())
        combo->setEditText(value);
    else
        combo->setCurrentIndex(-1);
}

}  // namespace

// The member's type picks the overload, and with it the accepted range and the message for a
// refused text.
void DDX_Text(CDataExchange* pDX, unsigned nIDC, int& value)
{
    exchangeInteger(pDX, nIDC, value, IDS_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, unsigned nIDC, unsigned& value)
{
    exchangeInteger(pDX, nIDC, value, IDS_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, unsigned nIDC, long& value)
{
    exchangeInteger(pDX, nIDC, value, IDS_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, unsigned nIDC, short& value)
{
    exchangeInteger(pDX, nIDC, value, IDS_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, unsigned nIDC, unsigned char& value)
{
    exchangeInteger(pDX, nIDC, value, IDS_PARSE_BYTE);
}

void DDX_Text(CDataExchange* pDX, unsigned nIDC, float& value)
{
    exchangeReal(pDX, nIDC, value, FLT_DIG);
}

void DDX_Text(CDataExchange* pDX, unsigned nIDC, double& value)
{
    exchangeReal(pDX, nIDC, value, DBL_DIG);
}

// Any text is accepted here. It is prepared as an edit so that a refusal by a following
// DDV_MaxChars selects the text.
void DDX_Text(CDataExchange* pDX, unsigned nIDC, QString& value)
{
    QWidget* control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = controlText(control);
    else
        setControlText(control, value);
}

void DDX_Check(CDataExchange* pDX, unsigned nIDC, int& value)
{
    QWidget* control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = buttonCheck(control);
    else
        setButtonCheck(control, value);
}

void DDX_Radio(CDataExchange* pDX, unsigned nIDC, int& value)
{
    // Called for its effects: it fails on a missing number and makes the first button the one a
    // refusal returns to.
    pDX->PrepareCtrl(nIDC);
    const std::vector<QWidget*> group = pDX->m_pDlgWnd->RadioGroup(nIDC);
    // The loop assigns only for a checked button, so -1 remains when there is none.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    for (size_t i = 0; i < group.size(); ++i) {
        if (pDX->m_bSaveAndValidate) {
            if (buttonCheck(group[i]))
                value = int(i);
        } else {
            // A value outside the group, such as -1, matches no button and clears them all.
            setButtonCheck(group[i], int(i) == value ? 1 : 0);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, unsigned nIDC, int& index)
{
    QComboBox* combo = prepareCombo(pDX, nIDC);
    // With 3 items, indexes 0 to 2 are taken; 3 or a negative one clears the selection.
    if (pDX->m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DDX_CBString(CDataExchange* pDX, unsigned nIDC, QString& value)
{
    exchangeComboString(pDX, nIDC, value, false);
}

void DDX_CBStringExact(CDataExchange* pDX, unsigned nIDC, QString& value)
{
    exchangeComboString(pDX, nIDC, value, true);
}

void DDX_LBIndex(CDataExchange* pDX, unsigned nIDC, int& index)
{
    QListWidget* list = prepareList(pDX, nIDC);
    // The current item can be unselected, so both are tested; a row that merely has the keyboard
    // position reads as -1.
    if (pDX->m_bSaveAndValidate)
        index = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
    else
        list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
}

void DDX_LBString(CDataExchange* pDX, unsigned nIDC, QString& value)
{
    QListWidget* list = prepareList(pDX, nIDC);
    if (pDX->m_bSaveAndValidate) {
        const QListWidgetItem* item = list->currentItem();
        value = item && item->isSelected() ? item->text() : QString();
        return;
    }
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    // As for combos, an empty text must not reach the prefix search, where it would match row 0.
    list->setCurrentRow(value.isEmpty() ? -1 : findItem(items, value, false));
}

void DDX_Slider(CDataExchange* pDX, unsigned nIDC, int& value)
{
    auto* slider = qobject_cast<QAbstractSlider*>(pDX->PrepareCtrl(nIDC));
    if (!slider)
        pDX->Fail();
    // setValue clamps to the slider's range, so the range has to be set before the write; a member
    // outside it reads back as the nearest end.
    if (pDX->m_bSaveAndValidate)
        value = slider->value();
    else
        slider->setValue(value);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    checkIntRange(pDX, value, minVal, maxVal, IDS_PARSE_INT_RANGE);
}

void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal)
{
    checkIntRange(pDX, value, minVal, maxVal, IDS_PARSE_INT_RANGE);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    checkIntRange(pDX, value, minVal, maxVal, IDS_PARSE_INT_RANGE);
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    checkIntRange(pDX, value, minVal, maxVal, IDS_PARSE_INT_RANGE);
}

void DDV_MinMaxByte(CDataExchange* pDX, unsigned char value, unsigned char minVal, unsigned char maxVal)
{
    checkIntRange(pDX, unsigned(value), unsigned(minVal), unsigned(maxVal), IDS_PARSE_INT_RANGE);
}

// Value and bounds widen from float alike, so a typed 0.1 still passes a maximum of 0.1f.
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal)
{
    checkRealRange(pDX, value, minVal, maxVal, FLT_DIG);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal)
{
    checkRealRange(pDX, value, minVal, maxVal, DBL_DIG);
}

void DDV_MaxChars(CDataExchange* pDX, const QString& value, int nChars)
{
    if (!pDX->m_bSaveAndValidate) {
        // Uses the control left by the preceding DDX call. Types that setTextLimit does not handle
        // get no typing limit and rely on the length check at reading.
        setTextLimit(pDX->m_pLastControl, nChars);
        return;
    }
    // The size counts UTF-16 units, so a character outside the basic plane counts as two. A text
    // of exactly nChars passes.
    if (value.size() > nChars)
        refuse(pDX, FormatString(IDS_PARSE_STRING_SIZE, QString::number(nChars)), IDS_PARSE_STRING_SIZE);
}
