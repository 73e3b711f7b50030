/*
 * Gives wizard pages their shared header texts, a yes/no question that decides whether cancelling
 * goes ahead, and a deferred way to set the sheet's buttons.
 */
#include "Wizerd/Carvelle/PropertyPageBase.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertySheet.h"

#include <QPointer>

namespace carvelle {

namespace {
constexpr unsigned kQueryCancelText = 131;
}

CPropertyPageBase::CPropertyPageBase(unsigned templateId) : CPropertyPage(templateId) {}

bool CPropertyPageBase::OnQueryCancel()
{
    return AfxMessageBox(kQueryCancelText, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION)
           == platform::ui::IDYES;
}

void CPropertyPageBase::SetHeader(const QString &title, const QString &subtitle)
{
    m_strHeaderTitle = title;
    m_strHeaderSubTitle = subtitle;
}

void CPropertyPageBase::PostWizardButtons(unsigned flags)
{
    // Runs later from the event loop, when the page may be gone or without a sheet, hence the
    // QPointer and both tests.
    QMetaObject::invokeMethod(
        this,
        [page = QPointer<CPropertyPageBase>(this), flags] {
            if (page && page->GetSheet())
                page->GetSheet()->SetWizardButtons(flags);
        },
        Qt::QueuedConnection);
}

} // namespace carvelle
