/*
 * Ties the apply command to the numbers of the attached table. AttachTable places the command and
 * remembers the table; the command and a confirmed close both end in ApplyCurrent, which writes
 * the numbers into the plan, redraws it and sets the modified flag. The table is only borrowed, so
 * Forget has to be called before it is destroyed.
 */
#include "FennelTableWindow.h"

#include "FennelApp.h"
#include "FennelPartsTable.h"

#include "app/hostapi/IKVTSApi.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>

namespace {

QAction* applyAction(QObject* parent, CTotalFrameWnd& adapter)
{
    auto* action = new QAction(CFennelApp::Get().String(2014), parent);
    platform::ui::setCommandOf(action, PartsTable::kApplyCommand);
    action->setToolTip(CFennelApp::Get().String(2013));
    // The adapter is the connection's context object, so the action stops calling it once the
    // adapter is destroyed.
    QObject::connect(action, &QAction::triggered, &adapter, [&adapter] { adapter.ApplyCurrent(); });
    return action;
}

} // namespace

void CTotalFrameWnd::AttachTable(std::uint64_t frame, std::uint64_t bar, PartsTable* table)
{
    if (table && table->kind == 0) {
        if (auto* toolBar = qobject_cast<QToolBar*>(bar ? QWidget::find(WId(bar)) : nullptr)) {
            QAction* action = applyAction(toolBar, *this);
            if (const auto* picture = CFennelApp::Get().Resources().picture(platform::resource::PictureKind::Bitmap, 32779)) {
                QPixmap pixmap;
                if (pixmap.loadFromData(picture->bytes))
                    action->setIcon(pixmap);
            }
            toolBar->addSeparator();
            toolBar->addAction(action);
        }
    }
    Attach(frame);
    if (QWidget* menuBar = FennelMenuBar(Window()); menuBar && menuBar->actions().size() > 1)
        if (QMenu* edit = menuBar->actions()[1]->menu()) {
            const QList<QAction*> items = edit->actions();
            // The command becomes the second entry; with fewer than two entries the null position
            // makes Qt append it.
            edit->insertAction(items.size() > 1 ? items[1] : nullptr, applyAction(edit, *this));
        }
    m_table = table;
}

void CTotalFrameWnd::Forget(PartsTable* table)
{
    // A table attached later stays in place when an earlier one is forgotten.
    if (m_table == table)
        m_table = nullptr;
}

void CTotalFrameWnd::ApplyCurrent()
{
    IKVTSApi* api = CFennelApp::Get().Api();
    if (!api || !m_table)
        return;
    m_table->ApplyNumbers(true);
    // The plan is drawn again, not only repainted from the picture the view keeps of it: the
    // labels show the new numbers at once.
    api->UpdateAllViews();
    api->SetModifiedFlag(1);
}

bool CTotalFrameWnd::eventFilter(QObject* watched, QEvent* event)
{
    // The numbers are applied before the base class sees the close, while the table is still
    // attached. Any answer but yes passes the close on without writing to the plan.
    if (event->type() == QEvent::Close && watched == Window() && m_table && m_table->kind == 0 && m_table->changed
        && platform::ui::ShowMessageBox(Window(), CFennelApp::Get().String(9012), CFennelApp::Get().AppName(),
                                        platform::ui::MB_YESNO)
               == platform::ui::IDYES)
        ApplyCurrent();
    return FennelAdapter::eventFilter(watched, event);
}
