/*
 * Shows the explanation page and carries its check box into m_noShowAgain, which start-up reads
 * after DoModal to decide whether the page appears next time.
 */
#include "converter/app/SmallDialogs.h"

#include "converter/service/QuilletApp.h"
#include "platform/ui/DataExchange.h"

namespace {
constexpr unsigned kExplanationTemplate = 155;
constexpr unsigned kNoShowCheck = 1097;
}  // namespace

CDlgExplanation::CDlgExplanation(QWidget* parent) : CDialog(kExplanationTemplate, parent) {}

bool CDlgExplanation::OnInitDialog()
{
    CDialog::OnInitDialog();
    theApp().SetDialogCaption(this);
    return true;
}

void CDlgExplanation::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, kNoShowCheck, m_noShowAgain);
}
