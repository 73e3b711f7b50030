/*
 * Offers the four data types in a combo box, preselecting the one in m_type, and stores the picked
 * type's number back on OK. The name goes through the data exchange instead.
 */
#include "uikit/CDlgPropertyInput.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr std::pair<unsigned, int> kTypes[] = {{39052, CDlgPropertyInput::Text},
                                               {39053, CDlgPropertyInput::Integer},
                                               {39054, CDlgPropertyInput::Decimal},
                                               {39147, CDlgPropertyInput::Url}};

} // namespace

void CDlgPropertyInput::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_name);
}

bool CDlgPropertyInput::OnInitDialog()
{
    if (auto* types = GetDlgItemAs<QComboBox>(IDC_TYPE)) {
        for (const auto& [text, type] : kTypes)
            types->addItem(platform::ui::LoadString(text), type);
        // The initial m_type of -1 matches no entry, so findData answers -1 and the first entry,
        // Text, is preselected.
        const int index = types->findData(m_type);
        types->setCurrentIndex(index >= 0 ? index : 0);
    }
    if (auto* name = GetDlgItemAs<QLineEdit>(IDC_NAME))
        name->setReadOnly(!m_nameEditable);
    return CDialog::OnInitDialog();
}

void CDlgPropertyInput::OnOK()
{
    // Within the class m_type changes only here, so a cancelled dialog keeps the type it was
    // given.
    if (const auto* types = GetDlgItemAs<QComboBox>(IDC_TYPE))
        m_type = types->currentData().toInt();
    CDialog::OnOK();
}
