/*
 * Loads a part's extended-information set into an editable list and writes the rows back on OK.
 * OnInitDialog looks the set up and may find none; OnOK checks that it still exists and otherwise
 * builds a new one for the manager to own.
 */
#include "document/contents/CPropertyInfo2Page.h"

#include "document/contents/CContentsSetManager.h"
#include "document/contents/CPropertyListEditCtrl.h"
#include "document/contents/ContentsFields.h"
#include "parts/part/skPart.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr unsigned kNoDefinitions = 1063; // "<拡張情報フィールドの定義がありません。>..."

} // namespace

CPropertyInfo2Page::CPropertyInfo2Page(CContentsSetManager& sets, const skPart& part)
    : CPropertyPage(IDD), m_sets(sets), m_partID(part.m_id.GetValue())
{
}

bool CPropertyInfo2Page::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_set = m_sets.FindExtendedInfoSet(m_partID);
    if (ContentsFields::Array(ContentsFields::ExtendedInfo).empty())
        AfxMessageBox(kNoDefinitions, platform::ui::MB_OK);
    m_list = CPropertyListEditCtrl::Install(*this, IDC_LIST, ContentsFields::ExtendedInfo, m_set);
    return true;
}

bool CPropertyInfo2Page::OnKillActive()
{
    // Edits made in the list reach the sheet's modified state when the page is left.
    if (m_list && m_list->m_modified)
        SetModified(true);
    return CPropertyPage::OnKillActive();
}

void CPropertyInfo2Page::OnOK()
{
    if (!m_list)
        return;
    // A cell editor may still be open; its text has to reach the row before the rows are read.
    m_list->CommitEdit();
    // The set found at the start may have gone since (an import of extended information).
    CContentsDataSet* set = m_sets.HoldsSet(m_set) ? m_set : nullptr;
    std::unique_ptr<CContentsDataSet> made;
    if (!set) {
        made = std::make_unique<CContentsDataSet>();
        set = made.get();
    }
    // A set names its part in one of two IDs, and this one marks it as extended information rather
    // than storage contents.
    set->m_contentsPartID = 0;
    set->m_extendedInfoPartID = m_partID;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        set->SetData(std::make_unique<CStorageContentsData>(m_list->RowName(row), std::uint16_t(m_list->RowType(row)),
                                                            m_list->RowValue(row)));
    // A new set is handed over only after all rows are in it.
    if (made) {
        m_set = m_sets.AddSet(std::move(made));
        m_sets.MarkDocumentModified();
    }
}
