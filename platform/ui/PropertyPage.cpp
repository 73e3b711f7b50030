/*
 * Gives a page the default answers to the calls its sheet makes. Data moves through UpdateData:
 * from members to controls when the page is entered again, and back to the members, with
 * validation, when it is left. Overrides refuse a step by their return value.
 */
#include "platform/ui/PropertyPage.h"

#include "platform/ui/PropertySheet.h"
#include "platform/ui/ResourceSource.h"
#include "platform/ui/Strings.h"

#include <QKeyEvent>

CPropertyPage::CPropertyPage(unsigned nIDTemplate, unsigned nIDCaption)
    : CDialog(nIDTemplate), m_nIDCaption(nIDCaption)
{
}

bool CPropertyPage::OnSetActive()
{
    // The first activation follows OnInitDialog, which already wrote the members.
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(false);
    return true;
}

bool CPropertyPage::OnKillActive()
{
    return UpdateData(true);
}

bool CPropertyPage::OnApply()
{
    // OnOK runs before the flag is cleared, so an override can still ask IsModified.
    OnOK();
    m_bModified = false;
    return true;
}

// Empty in place of the dialog's own handler, as is OnCancel: the sheet does the closing, through
// done.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

bool CPropertyPage::OnQueryCancel()
{
    return true;
}

int CPropertyPage::OnWizardBack()
{
    return 0;
}

int CPropertyPage::OnWizardNext()
{
    return 0;
}

bool CPropertyPage::OnWizardFinish()
{
    return true;
}

void CPropertyPage::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_pSheet && event->modifiers() == Qt::NoModifier
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        // Left to the sheet, which the key reaches next.
        event->ignore();
        return;
    }
    CDialog::keyPressEvent(event);
}

void CPropertyPage::SetModified(bool bChanged)
{
    m_bModified = bChanged;
    if (m_pSheet)
        m_pSheet->PageModified();
}

QString CPropertyPage::GetCaption() const
{
    // The caption string wins, then the built template. Before the page is built, the template is
    // looked up in the resource source; if that fails too, the caption is empty.
    if (m_nIDCaption)
        return platform::ui::LoadString(m_nIDCaption);
    if (IsBuilt())
        return Template().caption;
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    const platform::resource::DialogTemplate* page = source ? source->dialog(GetTemplateId()) : nullptr;
    return page ? page->caption : QString();
}
