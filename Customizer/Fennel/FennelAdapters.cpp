/*
 * Filters the events of three host windows so that the office edition can answer the manual
 * commands, swallow two accelerators and show its own 3D context menu. Attach finds the widget by
 * its handle and installs the adapter as event filter, after which Qt passes the window's events
 * to eventFilter first. An event taken there returns true and stops; the rest go to
 * QObject::eventFilter, which lets them continue. Host calls go through CFennelApp::Api, which is
 * null while the plug-in is idle, so it is tested before use.
 */
#include "FennelAdapters.h"

#include "FennelApp.h"

#include "app/hostapi/IKVTSApi.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/CommandRoute.h"
#include "platform/ui/MenuBuilder.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr unsigned kWalkStart = 33347, kWalkEnd = 33350;
constexpr unsigned kUserManual = 32810, kReferenceManual = 33291;
constexpr unsigned kShowObject = 32774, kHideObject = 32775, kShowAll = 32776, kCloseMenu = 32777,
                   kColorPalette = 32778;
constexpr unsigned kHostColorPalette = 40066;
constexpr int kNoWindow3D = -2;

platform::ui::CommandEvent* commandEventOf(QEvent* event)
{
    return event->type() == platform::ui::CommandEvent::type() ? static_cast<platform::ui::CommandEvent*>(event)
                                                               : nullptr;
}

// Takes a command from the host: it goes no further.
bool takeCommand(QEvent* event)
{
    event->accept();
    return true;
}

} // namespace

void CleanSeparators(QWidget* menu)
{
    // Starts true so that a leading separator counts as a repeat. For separator, A, separator,
    // separator, B, separator, the loop drops the first and third separators, and the check after
    // it drops the last.
    bool afterKept = true;
    QList<QAction*> kept;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            afterKept = false;
        } else if (afterKept) {
            menu->removeAction(action);
            continue;
        } else {
            afterKept = true;
        }
        kept << action;
    }
    if (afterKept && !kept.isEmpty())
        menu->removeAction(kept.back());
}

QWidget* FennelMenuBar(QWidget* window)
{
    // menuWidget() gives null for a main window without a menu bar, whereas menuBar() would create
    // one.
    if (auto* main = qobject_cast<QMainWindow*>(window))
        return main->menuWidget();
    return window ? window->findChild<QMenuBar*>() : nullptr;
}

bool FennelAdapter::Attach(std::uint64_t handle)
{
    // Letting go of the old window first keeps the adapter on one window at a time, and a failed
    // lookup leaves it on none.
    Detach();
    m_window = handle ? QWidget::find(WId(handle)) : nullptr;
    if (!m_window)
        return false;
    m_window->installEventFilter(this);
    return true;
}

void FennelAdapter::Detach()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
}

void CTSMainFrame::CleanMenu(QWidget* menu)
{
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            // Cleaned before the emptiness test, so a pop-up that held nothing but separators or
            // emptied pop-ups goes too.
            CleanMenu(sub);
            if (sub->actions().isEmpty())
                menu->removeAction(action);
        }
    }
    CleanSeparators(menu);
}

void CTSMainFrame::OpenManual(const char16_t* fileName)
{
    IKVTSApi* api = CFennelApp::Get().Api();
    if (!api)
        return;
    char16_t folder[260] = {};
    api->GetAppPath(folder, 260);
    // The buffer is cut at its first null, so the zeroed rest stays out of the path: C:\App gives
    // C:\App\Manual\cbp3uman.pdf.
    const QString path = QString::fromUtf16(folder, 259).section(QChar(0), 0, 0) + QStringLiteral("\\Manual\\")
                         + QString::fromUtf16(fileName);
    api->OpenPdf(reinterpret_cast<const char16_t*>(path.utf16()));
}

bool CTSMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (const auto* command = commandEventOf(event)) {
        if (command->id() == kUserManual) {
            OpenManual(u"cbp3uman.pdf");
            return takeCommand(event);
        }
        if (command->id() == kReferenceManual) {
            OpenManual(u"cbp3rman.pdf");
            return takeCommand(event);
        }
    }
    return QObject::eventFilter(watched, event);
}

void CTS3DFrame::CleanMenu(QWidget* menuBar)
{
    for (QAction* top : menuBar->actions()) {
        if (QMenu* popup = top->menu()) {
            for (QAction* action : popup->actions())
                if (const unsigned id = platform::ui::commandOf(action); id == kWalkStart || id == kWalkEnd)
                    popup->removeAction(action);
            CleanSeparators(popup);
        }
    }
}

// The command's source is tested as well, so the same ids from anything but an accelerator pass on
// to the window.
bool CTS3DFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Alt+S and Alt+N do nothing in the 3D window.
    if (const auto* command = commandEventOf(event);
        command && command->source() == platform::ui::CommandSource::Accelerator
        && (command->id() == kWalkStart || command->id() == kWalkEnd))
        return takeCommand(event);
    return QObject::eventFilter(watched, event);
}

// The caller owns the menu. Null means an idle plug-in, no menu record or a failed build.
QMenu* CTS3DView::BuildContextMenu(QWidget* parent)
{
    const CFennelApp& app = CFennelApp::Get();
    IKVTSApi* api = app.Api();
    const platform::resource::Menu* record = api ? app.Resources().menu(8015) : nullptr;
    if (!record)
        return nullptr;
    QMenu* menu = platform::ui::buildPopupMenu(*record, 0, parent);
    if (!menu)
        return nullptr;
    if (api->GetPicked3DObject(0) == kNoWindow3D)
        for (unsigned id : {kShowObject, kHideObject})
            if (QAction* action = platform::ui::findCommand(menu, id))
                action->setEnabled(false);
    if (QAction* palette = platform::ui::findCommand(menu, kColorPalette)) {
        palette->setCheckable(true);
        palette->setChecked(api->IsColorPaletteVisible() != 0);
    }
    // The close item gets no handler, since choosing it closes the menu anyway. The id is captured
    // by value because the lambda outlives the loop.
    for (QAction* action : menu->actions())
        if (const unsigned id = platform::ui::commandOf(action); id && id != kCloseMenu)
            QObject::connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    return menu;
}

void CTS3DView::OnCommand(unsigned id)
{
    IKVTSApi* api = CFennelApp::Get().Api();
    if (!api)
        return;
    switch (id) {
    case kHideObject:
    case kShowObject: {
        const int object = api->GetPicked3DObject(0);
        if (object == kNoWindow3D)
            return;
        if (id == kHideObject) {
            api->Hide3DObject(0, object, 1);
            api->SetPicked3DObject(0, -1);
        } else {
            api->Show3DObject(0, object, 1);
        }
        api->Redraw3D(0);
        break;
    }
    case kShowAll: api->ShowAll3DObjects(0); break;
    // The plug-in's own menu id is exchanged here for the one the host's 3D frame is sent.
    case kColorPalette: api->PostCommandTo3DFrame(kHostColorPalette, 0); break;
    default: break;
    }
}

bool CTS3DView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && watched == Window()) {
        if (QMenu* menu = BuildContextMenu(Window())) {
            // exec() returns once the menu has closed; OnCommand runs inside it, before the
            // delete.
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            delete menu;
        }
        // Also taken when no menu could be built, so the window does not get the event in either
        // case.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
