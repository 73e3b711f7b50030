#include "Wizerd/Carvelle/MainSheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QWindow>

namespace carvelle {

namespace {
constexpr unsigned kSheetCaption = 57344;
constexpr unsigned kArrangeUndoCommand = 1005;
} // namespace

CMainSheet::CMainSheet(qint64 ownerWindow, const QImage &headerBitmap)
    : CPropertySheet(kSheetCaption, nullptr, 0), m_ownerWindow(ownerWindow)
{
    SetHeaderBitmap(headerBitmap);
    qApp->installEventFilter(this);
}

CMainSheet::~CMainSheet() { qApp->removeEventFilter(this); }

void CMainSheet::AddWizardPages()
{
    AddPage(&m_arrangePage);
    AddPage(&m_colorPage);
    AddPage(&m_finishPage);
    SetWizardMode();
}

bool CMainSheet::PreTranslateMessage(QObject *target, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Z || !(key->modifiers() & Qt::ControlModifier))
        return false;
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget || (widget != this && !isAncestorOf(widget)) || GetActivePage() != &m_arrangePage)
        return false;
    QMetaObject::invokeMethod(
        &m_arrangePage, [page = QPointer<CArrangeItemPage>(&m_arrangePage)] {
            if (page)
                page->OnCmdMsg(kArrangeUndoCommand, nullptr);
        },
        Qt::QueuedConnection);
    return true;
}

bool CMainSheet::eventFilter(QObject *watched, QEvent *event)
{
    return PreTranslateMessage(watched, event) || CPropertySheet::eventFilter(watched, event);
}

void CMainSheet::showEvent(QShowEvent *event)
{
    CPropertySheet::showEvent(event);
    // The header's subtitle wraps at the sheet's width, which may take it to more lines than the
    // sheet's first size allowed for: the sheet grows so that the pages keep their whole height
    // (the arrange page's クリア and 元に戻す stand at its very bottom).
    if (QLayout *sheet = layout(); sheet && sheet->hasHeightForWidth())
        if (const int needed = sheet->totalHeightForWidth(width()); needed > height())
            resize(width(), needed);
    // On X11 the main program's window, named by its id, owns the sheet; elsewhere
    // the sheet stands alone.
    if (m_ownerWindow != 0 && QGuiApplication::platformName() == QLatin1String("xcb") && windowHandle()
        && !windowHandle()->transientParent()) {
        if (QWindow *owner = QWindow::fromWinId(WId(m_ownerWindow))) {
            static_cast<QObject *>(owner)->setParent(this); // kept for the sheet's life
            windowHandle()->setTransientParent(owner);
        }
    }
}

} // namespace carvelle
