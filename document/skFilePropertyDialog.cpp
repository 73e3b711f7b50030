/*
 * Fills the property dialog's controls and moves their contents to and from the dialog's members.
 * OnInitDialog prepares labels, length limits and the month and day lists, then hands over to the
 * base class. DoDataExchange runs in both directions, and the helpers turn a stored number into a
 * list text and back, with 0 standing for "--".
 */
#include "document/skFilePropertyDialog.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int kMaxFieldText = 200;
// The rent price and settlement date controls, shown in the office edition only.
constexpr unsigned kOfficeOnly[] = {1363, 1071, 1894, 1364, 1091, 1895, 1092, 1896};
const QString kUnset = QStringLiteral("--");

// The number at the start of a combo text ("--" gives 0), kept within 0..most.
std::int32_t leadingNumber(const QString& text, std::int32_t most)
{
    // Without leading digits the text is empty and toInt gives 0; a number too long for an int
    // gives 0 as well.
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    return std::clamp(text.left(digits).toInt(), 0, most);
}

QString shownNumber(std::int32_t value, std::int32_t most)
{
    // Zero and negative values show as "--"; a day of 40 shows as "31".
    return value > 0 ? QString::number(std::min(value, most)) : kUnset;
}

void fillNumbers(QComboBox* combo, int last)
{
    if (!combo)
        return;
    combo->addItem(kUnset);
    for (int n = 1; n <= last; ++n)
        combo->addItem(QString::number(n));
}

} // namespace

skFilePropertyDialog::skFilePropertyDialog(QStringList labels, bool office, QWidget* parent)
    : CDialog(IDD, parent), m_labels(std::move(labels)), m_office(office)
{
}

bool skFilePropertyDialog::OnInitDialog()
{
    for (int i = 0; i < FileProperties::kCount; ++i) {
        // A label list that is too short leaves the text empty, but the access key stays: index 0
        // gets A, index 17 gets R.
        const QString label = i < m_labels.size() ? m_labels[i] : QString();
        SetDlgItemText(kFirstLabel + unsigned(i), QStringLiteral("%1(&%2):").arg(label, QChar(u'A' + i)));
        if (auto* edit = GetDlgItemAs<QLineEdit>(kEdits[std::size_t(i)]))
            edit->setMaxLength(kMaxFieldText);
    }
    fillNumbers(GetDlgItemAs<QComboBox>(IDC_MONTH), 12);
    fillNumbers(GetDlgItemAs<QComboBox>(IDC_DAY), 31);
    if (m_office) {
        setWindowTitle(QStringLiteral("%1/%2").arg(platform::ui::LoadString(1075), windowTitle()));
    } else {
        // These controls are hidden, not removed: DoDataExchange makes no test for the edition and
        // still exchanges 1071, 1091 and 1092.
        for (unsigned id : kOfficeOnly)
            if (QWidget* control = GetDlgItem(id))
                control->setVisible(false);
    }
    return CDialog::OnInitDialog();
}

void skFilePropertyDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FILE_NAME, m_fileName);
    for (int i = 0; i < FileProperties::kCount; ++i)
        DDX_Text(pDX, kEdits[std::size_t(i)], m_texts[std::size_t(i)]);
    DDX_Check(pDX, IDC_SAVE_AS_DEFAULT, m_saveAsDefault);
    QString month = shownNumber(m_month, 12);
    QString day = shownNumber(m_day, 31);
    DDX_CBStringExact(pDX, IDC_MONTH, month);
    DDX_CBStringExact(pDX, IDC_DAY, day);
    if (!pDX->m_bSaveAndValidate)
        return;
    m_month = leadingNumber(month, 12);
    // The month must be settled first, because it limits the day: no month means no day, and 31 in
    // a month whose length is 30 becomes 30.
    m_day = m_month == 0 ? 0 : std::min(leadingNumber(day, 31), FileProperties::MonthLength(m_month));
}
