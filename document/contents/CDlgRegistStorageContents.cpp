/*
 * Edits one set's values in a property list and, on OK, builds m_result from the trimmed rows that
 * are not empty. The whole list has to pass the type check before the dialog closes.
 */
#include "document/contents/CDlgRegistStorageContents.h"

#include "document/contents/CPropertyListEditCtrl.h"
#include "document/contents/ContentsFields.h"
#include "platform/ui/MessageBox.h"

bool CDlgRegistStorageContents::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list = CPropertyListEditCtrl::Install(*this, IDC_LIST, ContentsFields::StorageContents, m_set);
    return true;
}

void CDlgRegistStorageContents::OnOK()
{
    m_result.clear();
    if (m_list) {
        // Ends a cell edit still in progress before the rows are read.
        m_list->CommitEdit();
        for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
            const QString value = m_list->RowValue(row).trimmed();
            const int type = m_list->RowType(row);
            if (!CPropertyListEditCtrl::IsValueOfType(value, type)) {
                // The older formats store integer and real rows as numbers.
                m_result.clear();
                AfxMessageBox(type == ContentsInteger ? QStringLiteral("整数を入力してください。")
                                                      : QStringLiteral("数字を入力してください。"),
                              platform::ui::MB_ICONEXCLAMATION);
                // The failing row is made current, and returning before CDialog::OnOK keeps the
                // dialog open for a correction.
                m_list->setCurrentItem(m_list->topLevelItem(row), 1);
                return;
            }
            if (!value.isEmpty())
                m_result.push_back(std::make_unique<CStorageContentsData>(m_list->RowName(row), std::uint16_t(type), value));
        }
    }
    CDialog::OnOK();
}
