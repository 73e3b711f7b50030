#include "parts/sheets/skSinglePartUserPage.h"

#include "core/PartAttrChange.h"
#include "parts/part/skPart.h"
#include "parts/sheets/PartUserTexts.h"
#include "platform/ui/DataExchange.h"

using PartUserTexts::kEntries;

skSinglePartUserPage::skSinglePartUserPage(const skPart& part) : CPropertyPage(IDD)
{
    m_texts = PartUserTexts::Read(part);
}

void skSinglePartUserPage::FillChange(PartAttrChange& change) const
{
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        change.attribText[std::size_t(kEntries[i].textIndex)].Set(m_texts[i]);
}

void skSinglePartUserPage::DoDataExchange(CDataExchange* pDX)
{
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        DDX_Text(pDX, kEntries[i].edit, m_texts[i]);
}
