/*
 * Edits the user texts of several parts, filled at first from one part. The index in kEntries ties
 * an edit and its box to m_texts and m_flags, while textIndex picks the slot in
 * PartAttrChange::attribText, so kEntries must not outgrow the eleven elements of the two arrays.
 * FillChange copies unticked texts too, with flag 0.
 */
#include "parts/sheets/skMultiPartUserPage.h"

#include "core/PartAttrChange.h"
#include "parts/part/skPart.h"
#include "parts/sheets/PartUserTexts.h"
#include "platform/ui/DataExchange.h"
#include "uikit/ChangeBoxes.h"

using PartUserTexts::kEntries;

skMultiPartUserPage::skMultiPartUserPage(const skPart& first) : CPropertyPage(IDD)
{
    m_texts = PartUserTexts::Read(first);
}

void skMultiPartUserPage::FillChange(PartAttrChange& change) const
{
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        auto& field = change.attribText[std::size_t(kEntries[i].textIndex)];
        field.flag = m_flags[i];
        field.value = m_texts[i];
    }
}

bool skMultiPartUserPage::OnInitDialog()
{
    for (const PartUserTexts::Entry& entry : kEntries)
        ChangeBoxes::TickOn(*this, entry.edit, platform::ui::Notify::Change, entry.box);
    return CPropertyPage::OnInitDialog();
}

void skMultiPartUserPage::DoDataExchange(CDataExchange* pDX)
{
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        DDX_Check(pDX, kEntries[i].box, m_flags[i]);
        DDX_Text(pDX, kEntries[i].edit, m_texts[i]);
    }
}
