/*
 * Runs the real program inside a test and works it the way a user would, with commands, palette
 * buttons, mouse and keys. A profile comes first: it points the configuration, data and temp
 * folders at places of its own and answers message boxes, and the program is then started on those
 * folders. Positions are given as plan points and turned into view pixels through the view's
 * current mapping. Input goes straight to the widgets, and each action then lets the event loop
 * run, so a test can read the result on the next line. Modal dialogs block their caller, so they
 * are answered from timers that tick inside the dialog's own loop.
 */
#include "ScenarioProgram.h"

#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/CSplashWnd.h"
#include "app/startmenu/StartMenuButtons.h"
#include "app/startmenu/skWizardPages.h"
#include "palettes/CTitledPicsWnd.h"
#include "palettes/ThumbnailCache.h"
#include "palettes/skElementPalette.h"
#include "palettes/skThumbnailPalette.h"
#include "palettes/skModeButton.h"
#include "planview/CCorbelView.h"
#include "planview/ViewTransform.h"
#include "platform/ui/Dialog.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryStore.h"
#include "support/WindowWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QMouseEvent>
#include <QComboBox>
#include <QScrollBar>

#include <algorithm>

namespace scenario {

// The old environment values are taken here, before the body overwrites them, so that the
// destructor can put them back.
Profile::Profile() : m_savedConfig(qgetenv("XDG_CONFIG_HOME")), m_savedData(qgetenv("XDG_DATA_HOME"))
{
    qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
    qputenv("XDG_DATA_HOME", Path("share").toUtf8());
    QDir().mkpath(Path("temp"));
    platform::registry::setMachineDataFolder(Path("machine"));
    platform::registry::resetApplicationKeyPath();
    m_previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
        m_messages << request.text;
        // The low four bits hold the set of buttons, the higher ones icons and flags: 0x24 & 0xF
        // leaves 4.
        switch (request.type & 0xF) {
        case platform::ui::MB_YESNOCANCEL: return m_answer;
        // A yes/no box has no cancel button, so a profile set to answer IDCANCEL says no here.
        case platform::ui::MB_YESNO: return m_answer == platform::ui::IDCANCEL ? int(platform::ui::IDNO) : m_answer;
        default: return int(platform::ui::IDOK);
        }
    });
}

// The message box handler holds this object's address, so it has to go with it. A variable that
// was not set before comes back empty, which the XDG rules treat like unset.
Profile::~Profile()
{
    platform::ui::setMessageBoxHandler(m_previousBoxes);
    qputenv("XDG_CONFIG_HOME", m_savedConfig);
    qputenv("XDG_DATA_HOME", m_savedData);
    platform::registry::setMachineDataFolder({});
    platform::registry::resetApplicationKeyPath();
}

Program::Program(const Profile& profile, const QStringList& arguments, bool attended)
{
    // The test outlives the program's windows: closing the main frame ends the program only.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    CCorbelApp::Options options;
    options.programFolder = QStringLiteral(TESSARO_BIN_DIR);
    options.arguments = arguments;
    options.systemTemp = profile.Path("temp");
    options.userDataRoot = profile.Path("share");
    options.unattended = !attended;
    // A user answering the start menu and the wizard's pages: the wizard button on the menu,
    // then "next" on every page with its proposed values.
    QElapsedTimer clock;
    // Start() does not return while a modal dialog is up, so these ticks arrive from the dialog's
    // event loop.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [this, &clock] {
        auto* dialog = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // 0.0 means the menu has not been seen yet, so only the first tick that finds it sets the
        // time.
        if (m_startMenuSeconds == 0.0 && dialog->GetDlgItem(StartMenu::kWizard))
            m_startMenuSeconds = double(clock.nsecsElapsed()) / 1e9;
        // One press per tick: the click may close the dialog, so the pointer is not used after it.
        // A disabled button is left for a later tick.
        for (const unsigned button : {unsigned(StartMenu::kWizard), unsigned(WizardPage::kNext)}) {
            if (auto* push = dialog->GetDlgItemAs<QAbstractButton>(button); push && push->isEnabled()) {
                m_wizardAnswers.push_back(button);
                push->click();
                return;
            }
        }
    });
    if (attended)
        answerer.start(10);
    clock.start();
    m_program = std::make_unique<TessaroProgram>(options);
    m_started = m_program->Start();
    answerer.stop();
    // Started means that Start() succeeded, the frame was exposed and, further down, the splash
    // has gone, each within its wait.
    if (m_started && Frame())
        m_started = QTest::qWaitForWindowExposed(Frame(), kWindowWaitMs);
    // Taken before the wait for the splash, so that wait is not counted as start time.
    m_startSeconds = double(clock.nsecsElapsed()) / 1e9;
    // A user goes on once the start's splash has gone: a press while it shows only takes it away.
    // It goes at its timer's first tick after the start, which a busy machine may put off.
    if (m_started)
        m_started = QTest::qWaitFor([] { return !CSplashWnd::Current(); }, kWindowWaitMs);
    Settle();
}

Program::~Program()
{
    m_program.reset();
    Settle();
}

CMainFrame* Program::Frame() const { return m_program->Windows().Frame(); }

CCorbelView* Program::View() const { return m_program->Windows().View(); }

CCorbelDoc* Program::Document() const { return m_program->App().GetDocumentObject(); }

void Program::Command(unsigned id)
{
    Frame()->SendCommand(id);
    Settle();
}

// The layer follows from the palette. Callers cast the result, which also covers a null or a
// palette of another kind.
skPaletteBase* Program::SwitchLayer(PaletteId palette)
{
    const int layer = SpecOf(palette).layer;
    Document()->SetCurrentLayer(layer, true);
    Frame()->ChangeLayer(layer, false);
    Settle();
    return Frame()->GetPalette(palette);
}

bool Program::PressPaletteButton(PaletteId palette, unsigned button)
{
    auto* elements = dynamic_cast<skElementPalette*>(SwitchLayer(palette));
    skModeButton* push = elements ? elements->GetToolButton(button) : nullptr;
    if (!push)
        return false;
    QTest::mouseClick(push, Qt::LeftButton);
    Settle();
    return true;
}

// A folder "A/B" picks A in list 0, then B in list 1; an empty one stays in the folder now shown.
// The name may be any part of an item's path, and the first match is taken.
bool Program::PickThumbnail(PaletteId palette, const QString& folder, const QString& name)
{
    auto* thumbnails = dynamic_cast<skThumbnailPalette*>(SwitchLayer(palette));
    if (!thumbnails)
        return false;
    // Repeated, so that thumbnail work begun by one round of events is waited for in the next.
    auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            ThumbnailCache::Instance().WaitForIdle();
            Settle(10);
        }
    };
    settle();
    const QStringList captions = folder.split(u'/', Qt::SkipEmptyParts);
    for (int level = 0; level < captions.size(); ++level) {
        // Each level of the folder lists shows the catalogue's folders by their captions.
        QComboBox* list = thumbnails->GetFolderList(level);
        const int index = list ? list->findText(captions[level]) : -1;
        if (index < 0)
            return false;
        // As a choice in the drop-down list: the palette follows its activation.
        const QString before = thumbnails->GetCurrentFolderPath();
        const int shown = list->currentIndex();
        list->setCurrentIndex(index);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand.
        emit list->activated(index);
        settle();
        // An unchanged path is a failure only if another entry was chosen; choosing the one
        // already shown may leave it as it was.
        if (index != shown && thumbnails->GetCurrentFolderPath() == before)
            return false;
    }
    const QStringList& paths = thumbnails->GetItemPaths();
    const auto found = std::find_if(paths.begin(), paths.end(), [&](const QString& p) { return p.contains(name); });
    if (found == paths.end())
        return false;
    CTitledPicsWnd& grid = *thumbnails->GetGrid();
    const int index = int(found - paths.begin());
    grid.EnsureVisible(index);
    // The scroll value is read after EnsureVisible, which may change it: an item centred at 900
    // with the bar at 700 is pressed at 200.
    const QPoint at = grid.GetItemRect(index).center() - QPoint(0, grid.verticalScrollBar()->value());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    settle();
    return true;
}

void Program::MoveTo(const skPoint& point)
{
    // The move itself, as the window system hands it to the view under the pointer (moving the
    // pointer of the virtual display would arrive later and only when the window has the pointer).
    const QPointF at = PixelOf(point);
    // No button is held, so the view sees a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, at, View()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(View(), &move);
    Settle(10);
}

QPoint Program::PixelOf(const skPoint& point) const
{
    // Plan point to the view's logical units, then through the view's mapping to its pixels.
    const platform::gdi::Point p = View()->GetClientDC()->LPtoDP(WorldToDevicePoint(point, View()->Transform()));
    return {p.x, p.y};
}

// The nudge is added after the mapping, so it is in pixels: (3, 0) is three pixels to the right at
// any zoom.
void Program::Click(const skPoint& point, QPoint nudge)
{
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, PixelOf(point) + nudge);
    Settle(10);
}

void Program::DoubleClick(const skPoint& point)
{
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, PixelOf(point));
    Settle(10);
}

void Program::Key(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(View(), Qt::Key(key), modifiers);
    Settle(10);
}

void Program::Type(const QString& text)
{
    QTest::keyClicks(View(), text);
    Settle(10);
}

// qWait goes on handling events, so timers falling due within the time run too.
void Program::Settle(int milliseconds)
{
    QCoreApplication::processEvents();
    QTest::qWait(milliseconds);
}

// Has to be made before the command that opens the dialog, since that command returns only once
// the dialog is closed.
DialogTyping::DialogTyping(unsigned templateId, std::function<void(QWidget& focus)> typing)
{
    QObject::connect(&m_poll, &QTimer::timeout, [this, templateId, typing] {
        auto* dialog = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
        if (m_answered || !dialog || dialog->GetTemplateId() != templateId || !dialog->isVisible())
            return;
        // Set before typing, which may run events itself: a further tick must not type a second
        // time.
        m_answered = true;
        m_poll.stop();
        QWidget* focus = dialog->focusWidget();
        typing(focus ? *focus : *dialog);
        QCoreApplication::processEvents();
        // A dialog the typing did not close is cancelled, or the caller would stay blocked;
        // m_leftOpen keeps the fact for the test.
        if (dialog->isVisible()) {
            m_leftOpen = true;
            dialog->EndDialog(platform::ui::IDCANCEL);
        }
    });
    m_poll.start(50);
}

QString OutputPath(const QString& name)
{
    const QString folder = QStringLiteral(TESSARO_BUILD_DIR "/scenario");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// The picture's format follows from the extension in the name.
QString SavePicture(const QImage& image, const QString& name)
{
    const QString path = OutputPath(name);
    image.save(path);
    return path;
}

} // namespace scenario
