#pragma once
// The wizard sheet: the arrange, colour and finish pages in that order, a
// header strip with the wizard's bitmap, and Control+Z for the arrange page's
// undo.

#include "Wizerd/Carvelle/ArrangeItemPage.h"
#include "Wizerd/Carvelle/FinishPage.h"
#include "Wizerd/Carvelle/SelectColorPage.h"
#include "platform/ui/PropertySheet.h"

#include <QImage>

namespace carvelle {

class CMainSheet : public CPropertySheet
{
    Q_OBJECT
public:
    // ownerWindow: the main program's window (0: none).
    CMainSheet(qint64 ownerWindow, const QImage &headerBitmap);
    ~CMainSheet() override;

    // Adds the three pages in order and sets the wizard style.
    void AddWizardPages();

    // Control+Z while the arrange page is active posts its undo command (1005)
    // and is taken; true when the message was handled here.
    bool PreTranslateMessage(QObject *target, QEvent *event);

    CArrangeItemPage &arrangePage() { return m_arrangePage; }
    CSelectColorPage &colorPage() { return m_colorPage; }
    CFinishPage &finishPage() { return m_finishPage; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    CArrangeItemPage m_arrangePage;
    CSelectColorPage m_colorPage;
    CFinishPage m_finishPage;
    qint64 m_ownerWindow;
};

} // namespace carvelle
