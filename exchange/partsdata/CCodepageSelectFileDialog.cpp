/*
 * Puts a panel of three character code buttons into a CSV save dialog and keeps the user's choice
 * in the registry. One index, m_codepage, links the parts: it is loaded at construction and again
 * when the panel is set up, replaced by the checked button on confirmation, and turned into a text
 * encoding by Encoding().
 */
#include "exchange/partsdata/CCodepageSelectFileDialog.h"

#include "platform/registry/ApplicationKey.h"

#include <QAbstractButton>

namespace {

constexpr char16_t kSection[] = u"Others";
constexpr char16_t kValue[] = u"CSVCodepage";
// A button's position here is the number kept in m_codepage and in the registry, so a new order
// would change what stored settings select.
constexpr unsigned kButtons[] = {CCodepageSelectFileDialog::IDC_SHIFT_JIS, CCodepageSelectFileDialog::IDC_UTF8,
                                 CCodepageSelectFileDialog::IDC_UTF16};

int RememberedCodepage()
{
    // A missing section or value gives 0, the first button.
    const auto key = platform::registry::openApplicationSection(kSection);
    return key ? int(key->readDword(kValue).value_or(0)) : 0;
}

} // namespace

// The remembered choice also holds where no panel is shown (a dialog answered without one).
CCodepageSelectFileDialog::CCodepageSelectFileDialog(const QString& filter, QWidget* parent)
    : CTSFileDialog(false, QStringLiteral("csv"), QString(), filter, parent), m_codepage(RememberedCodepage())
{
    m_request.overwritePrompt = true;
    m_request.panel.templateNumber = IDD;
    m_request.panel.setUp = [this](const platform::ui::DialogLayout& panel) {
        m_codepage = RememberedCodepage();
        for (int i = 0; i < 3; ++i)
            if (auto* button = panel.control<QAbstractButton>(kButtons[i])) {
                // An auto-exclusive button that is checked refuses to be unchecked by code, so
                // exclusivity is lifted while the state is set.
                button->setAutoExclusive(false);
                button->setChecked(i == m_codepage);
                button->setAutoExclusive(true);
            }
    };
    m_request.panel.confirm = [this](const platform::ui::DialogLayout& panel) {
        for (int i = 0; i < 3; ++i)
            if (auto* button = panel.control<QAbstractButton>(kButtons[i]); button && button->isChecked())
                m_codepage = i;
        if (const auto key = platform::registry::createUserSection(kSection))
            key->setDword(kValue, quint32(m_codepage));
    };
}

platform::text::TextEncoding CCodepageSelectFileDialog::Encoding() const
{
    using platform::text::TextEncoding;
    return m_codepage == 1 ? TextEncoding::Utf8 : m_codepage == 2 ? TextEncoding::Utf16LE : TextEncoding::Ansi;
}
