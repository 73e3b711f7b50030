/*
 * Edits one part's label on a copy, which the shared label helpers fill and read; FillChange
 * passes on the whole copy with every flag set, whether or not the user touched anything.
 */
#include "parts/sheets/skSinglePartDispPage.h"

#include "core/PartAttrChange.h"
#include "parts/sheets/PartSheetFields.h"

skSinglePartDispPage::skSinglePartDispPage(const skAttrDisp& label, const QString& tableTitle)
    : CPropertyPage(IDD), m_attrDisp(label), m_tableTitle(tableTitle)
{
}

void skSinglePartDispPage::FillChange(PartAttrChange& change) const
{
    change.attrDisp = m_attrDisp;
    change.labelFlags.fill(1);
}

bool skSinglePartDispPage::OnInitDialog()
{
    m_picker = InitLabelControls(*this, m_tableTitle);
    return CPropertyPage::OnInitDialog();
}

void skSinglePartDispPage::DoDataExchange(CDataExchange* pDX)
{
    ExchangeLabel(pDX, m_attrDisp, m_picker);
}
