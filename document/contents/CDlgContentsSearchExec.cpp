/*
 * Offers the storage-contents fields in a combo box and, on OK, keeps the choice and the keyword
 * for the caller.
 */
#include "document/contents/CDlgContentsSearchExec.h"

#include "document/DocumentMessages.h"
#include "document/contents/ContentsFields.h"

#include <QComboBox>

namespace {

constexpr unsigned kAllFields = 39017; // "すべてのフィールド"

} // namespace

bool CDlgContentsSearchExec::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* fields = GetDlgItemAs<QComboBox>(IDC_FIELD)) {
        // This entry must stay first, because OnOK reads index 0 as all fields.
        fields->addItem(DocumentMessages::Text(kAllFields), 0);
        int position = 0;
        for (const auto& field : ContentsFields::Array(ContentsFields::StorageContents))
            fields->addItem(field->m_name, ++position);
        fields->setCurrentIndex(0);
    }
    return true;
}

void CDlgContentsSearchExec::OnOK()
{
    const auto* fields = GetDlgItemAs<QComboBox>(IDC_FIELD);
    // Going by index keeps the caption of the first entry from being returned as a field name.
    m_fieldName = fields && fields->currentIndex() > 0 ? fields->currentText() : QString();
    m_keyword = GetDlgItemText(IDC_KEYWORD);
    CDialog::OnOK();
}
