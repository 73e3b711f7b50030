/*
 * Takes the program from its arguments to its last dialog. InitInstance merges the product file
 * with the command line, copies the result into the application object and then runs the dialogs
 * modally, one after another. The dialogs are callbacks, so a set given through SetStartupDialogs
 * must be in place before InitInstance starts. Two scope guards cover the dialog phase: one gives
 * the dialogs their foreign owner window, the other removes a temporary scene on every return
 * path.
 */
#include "converter/app/QuilletStartup.h"

#include "converter/app/ProductSetting.h"
#include "converter/app/QuilletCommandLine.h"
#include "converter/app/QuilletDlg.h"
#include "converter/app/SmallDialogs.h"
#include "converter/app/StartDialog.h"
#include "converter/service/FloorPlanServer.h"
#include "converter/service/HelpPages.h"
#include "converter/service/QuilletApp.h"
#include "platform/engine3d/GlEngine.h"
#include "platform/text/NumberParse.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

namespace {

constexpr unsigned kFormWithFileField = 131;
constexpr unsigned kFormForScene = 132;

StartupDialogs g_testDialogs;

// The callbacks read theApp() when they are called, not when they are made here, so they see the
// settings InitInstance stores after this call.
StartupDialogs programDialogs()
{
    StartupDialogs dialogs;
    dialogs.explanation = [](QWidget* owner, bool& noShowAgain) {
        CDlgExplanation page(owner);
        const int result = page.DoModal();
        // The tick is read while the page object still exists; it is handed back whatever the
        // result, and the caller decides whether to store it.
        noShowAgain = page.m_noShowAgain != 0;
        return result;
    };
    dialogs.start = [](QWidget* owner, unsigned, const QString& scene) {
        CDlgAerieStart start(owner);
        start.m_strM3DPath = scene;
        return start.DoModal();
    };
    dialogs.main = [](QWidget* owner, unsigned templateId, const QString& scene) {
        const CQuilletApp& app = theApp();
        CQuilletDlg dialog(templateId, owner, app.LocalOut, app.registryKey, app.applicationName, app.author,
                           app.iconFile);
        dialog.m_strM3DPath = scene;
        dialog.DoModal();
    };
    dialogs.loadFloorPlans = [](const QString& scene) {
        // Static, so the picture folder outlives this call and lasts until the program exits; the
        // engine is needed just for the loading and goes at once.
        static QTemporaryDir pictures(QDir(QDir::tempPath()).filePath(QStringLiteral("quillet-plans-XXXXXX")));
        platform::engine3d::GlEngine engine;
        FloorPlanData(theApp(), engine, pictures.path(), pictures.path()).LoadFloorPlanData(scene);
    };
    return dialogs;
}

// The window whose number came on the command line, as the transient parent of the dialogs:
// a hidden stand-in widget whose native window is made transient for the foreign one (X11
// only; elsewhere, and for 0, the dialogs have no owner).
class OwnerWindow {
public:
    explicit OwnerWindow(int windowNumber)
    {
        if (windowNumber == 0 || QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        // The number goes through unsigned so that an ID above the int range is not sign-extended
        // in a 64-bit WId: -2147483647 becomes 2147483649.
        m_foreign = QWindow::fromWinId(WId(unsigned(windowNumber)));
        if (!m_foreign)
            return;
        m_stand = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        // Asking for the ID forces the native window into being; before that windowHandle() would
        // be null. The widget itself is never shown.
        m_stand->winId();
        m_stand->windowHandle()->setTransientParent(m_foreign);
    }
    ~OwnerWindow()
    {
        m_stand.reset();
        delete m_foreign;
    }
    QWidget* widget() const { return m_stand.get(); }

private:
    QWindow* m_foreign = nullptr;
    std::unique_ptr<QWidget> m_stand;
};

// The scene handed over with /DELETE is the caller's temporary copy: it goes however the
// program ends, a dialog closed at the start included. A scene that cannot be removed (still
// open elsewhere) stays; the program ends anyway.
class SceneRemoval {
public:
    SceneRemoval(const QString& scene, bool remove) : m_scene(remove ? scene : QString()) {}
    ~SceneRemoval()
    {
        // The isFile test leaves a folder or an already missing path alone; an empty name means
        // removal was not asked for.
        if (!m_scene.isEmpty() && QFileInfo(m_scene).isFile())
            QFile::remove(m_scene);
    }
    SceneRemoval(const SceneRemoval&) = delete;
    SceneRemoval& operator=(const SceneRemoval&) = delete;

private:
    QString m_scene;
};

}  // namespace

void SetStartupDialogs(StartupDialogs dialogs)
{
    // Replaces the whole set, so a member left empty in a later call brings the program's own
    // dialog back.
    g_testDialogs = std::move(dialogs);
}

void CQuilletApp::ParseCommandLine(skCommandLineInfo& info, const QStringList& arguments)
{
    info.Parse(arguments);
}

bool CQuilletApp::InitInstance(const QStringList& arguments)
{
    StartupDialogs dialogs = programDialogs();
    if (g_testDialogs.explanation)
        dialogs.explanation = g_testDialogs.explanation;
    if (g_testDialogs.start)
        dialogs.start = g_testDialogs.start;
    if (g_testDialogs.main)
        dialogs.main = g_testDialogs.main;
    if (g_testDialogs.loadFloorPlans)
        dialogs.loadFloorPlans = g_testDialogs.loadFloorPlans;

    // The product file fills the fields before the arguments are parsed, so whatever the parser
    // sets replaces the file's value and the rest stays as default.
    skCommandLineInfo info;
    ProductSetting product;
    product.Load(QDir(GetModuleDirectory()).filePath(QStringLiteral("ps.ini")));
    info.registryKey = product.RegKeyIn;
    info.applicationName = product.Name;
    info.author = product.Author;
    info.iconFile = product.IconFile;
    info.title = product.Title;
    info.applicationType = platform::text::toInt(product.AppType);
    ParseCommandLine(info, arguments);

    LocalOut = info.LocalOut;
    registryKey = info.registryKey;
    applicationName = info.applicationName;
    author = info.author;
    iconFile = info.iconFile;
    title = info.title;
    applicationType = info.applicationType;
    previewArgument = info.previewArgument;
    northDirection = info.northDirection;
    // The index comes from the product file's class alone; the command line has no part in it.
    productIndex = FindProductIndex(product.Class);
    if (!title.isEmpty()) {
        platform::ui::setMessageBoxCaption(title);
        QGuiApplication::setApplicationDisplayName(title);
    }

    const QString& scene = info.m_strFileName;
    // A scene that is named but does not exist gets the form with a file field, yet its name is
    // still passed on to the dialogs.
    const unsigned templateId = !scene.isEmpty() && QFileInfo::exists(scene) ? kFormForScene : kFormWithFileField;
    // Declared before the owner, so it is destroyed after it: the scene file is removed once the
    // dialogs and the owner window are gone.
    const SceneRemoval removal(scene, info.deleteScene);
    const OwnerWindow owner(info.ownerWindow);

    if (applicationType == 2) {
        if (ReadShowExplanation() && templateId == kFormForScene) {
            bool noShowAgain = false;
            if (dialogs.explanation(owner.widget(), noShowAgain) != platform::ui::IDOK)
                return false;
            // Stored after OK alone; leaving the page any other way ends the program with the
            // setting unchanged.
            WriteShowExplanation(noShowAgain ? 0 : 1);
        }
    } else {
        // The floor plans must be loaded before the start dialog opens; both ways out of this
        // branch delete their images again.
        if (productIndex == 0)
            dialogs.loadFloorPlans(scene);
        if (dialogs.start(owner.widget(), templateId, scene) != platform::ui::IDOK) {
            DeleteFloorPlanImages(*this);
            return false;
        }
    }
    dialogs.main(owner.widget(), templateId, scene);
    DeleteFloorPlanImages(*this);
    // False on success too: the modal dialogs have done all the work, so no main event loop has to
    // follow.
    return false;
}
