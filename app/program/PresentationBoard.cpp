/*
 * Hands the drawing to a separate presentation or flyer program: the plan goes as a metafile and
 * the 3D view points as pictures into that program's data folder, and then the program is started.
 * OnStartPresentationBoard finds the target, through the selector library if it is loaded and
 * otherwise by looking up the exchange program. ExportForPresentationBoard writes the files, and
 * only its answer 1 leads to a start. The main frame's share comes as callbacks that SetWindows
 * must have supplied, or no plan can be written. The splash is shared: the export opens it and the
 * caller closes it.
 */
#include "app/program/PresentationBoard.h"

#include "app/mainframe/MainFrameServices.h"
#include "app/services/ExchangeApp.h"
#include "core/ModelServices.h"
#include "core/util/ShellLauncher.h"
#include "core/skLayer.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/CCorbelDocState.h"
#include "document/DocCommandIds.h"
#include "planview/DocumentCommands.h"
#include "planview/PlanViewHost.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <array>
#include <memory>

namespace PresentationBoard {

namespace {

constexpr unsigned kPerspectiveFolder = 36900; // "\パース図"
constexpr unsigned kPlanFolder = 36901;        // "\間取り図"
constexpr unsigned kNotSaved = 38444;
constexpr unsigned kCurrentViewPoint = 38123;
constexpr unsigned kBoardSplash = 380;
constexpr unsigned kFlyerSplash = 1790;
// Counted in char16_t, not bytes; both text buffers given to the selector have this length.
constexpr int kBufferSize = 260;
// Serves both for clearing the old file and for naming the new one, so the two cannot drift apart.
const QString kPlanFile = QStringLiteral("間取り図.mxm");
constexpr QStringView kFlyerKey = u"SOFTWARE\\KORVATH\\Homestead Flyleaf\\MainFrm";

// Empty until SetWindows is called. PlanWindows empties it again in its destructor, because the
// callbacks it supplies capture it.
Windows& windows()
{
    static Windows instance;
    return instance;
}

// Folder paths are joined with backslashes here and pass through this before they are used on
// disk.
QString fileSystemPath(const QString& stored) { return platform::paths::toFileSystemPath(stored); }

// Whether the plan shows anything: an object that is shown on a displayed layer.
bool HasVisiblePlan(CCorbelDoc& document)
{
    const skPrimitiveList* list = document.GetPrimitiveList();
    if (!list)
        return false;
    for (skPrimitive* object : list->GetAliveMembers()) {
        // An object whose layer is not found counts as not visible.
        const skLayer* layer = document.GetLayer(object->m_layer);
        if (object->IsShown() && layer && layer->IsDisplayed())
            return true;
    }
    return false;
}

// The pictures the 3D window writes: the current camera and every named view point.
QStringList PictureFiles(CCorbelDoc& document)
{
    // The list serves to remove old pictures before the export, so its names must match those the
    // 3D window writes. View points A and B give A.bmp and B.bmp after the current camera's file.
    QStringList files{platform::ui::LoadString(kCurrentViewPoint) + QStringLiteral(".bmp")};
    const sk3DViewPointArray& points = document.GetViewPoints();
    for (int i = 0; i < points.GetSize(); ++i)
        files << points.GetAt(i).Name + QStringLiteral(".bmp");
    return files;
}

void Report(const QString& text) { AfxMessageBox(text, platform::ui::MB_ICONEXCLAMATION); }

void ReportNoBoard()
{
    Report(QStringLiteral("プレゼンテーションボードのアプリケーション（モザイクス）がインストールされていないため、"
                          "図面を引き渡せません。"));
}

void ReportNotSaved(const QString& reason)
{
    QString text = platform::ui::LoadString(kNotSaved);
    if (!reason.isEmpty())
        text += reason;
    AfxMessageBox(text);
}

// The wait cursor for the scope.
struct WaitCursor
{
    // Qt keeps override cursors on a stack, so the destructor undoes exactly this one on each
    // return from the export.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The splash window of the hand-off ("…を起動しています"), shown while the pictures are made.
std::unique_ptr<CDialog> ShowSplash(int kind)
{
    auto splash = std::make_unique<CDialog>(kind == Flyer ? kFlyerSplash : kBoardSplash, windows().mainWindow);
    // Without a splash the export simply goes on; the caller's reset() of an empty pointer does no
    // harm.
    if (!splash->Create(windows().mainWindow))
        return nullptr;
    splash->show();
    // Lets the splash be painted now, since the pictures are made within the same call.
    QCoreApplication::processEvents();
    return splash;
}

// The flyer program is started without an argument, so its document is named in the current user's
// registry instead: folder D:\data and plan A give D:\data\A.mwd.
bool WriteFlyerPath(const QString& dataPath, const QString& planName)
{
    const auto key = platform::registry::Key::create(platform::registry::Hive::CurrentUser, kFlyerKey);
    return key && key->setString(u"path", dataPath + QStringLiteral("\\") + planName + QStringLiteral(".mwd"));
}

// Kept outside the export so that the splash stays up after it returns, until the program has been
// started.
std::unique_ptr<CDialog>& splashWindow()
{
    static std::unique_ptr<CDialog> instance;
    return instance;
}

} // namespace

void SetWindows(Windows next) { windows() = std::move(next); }

Selector LoadSelector(const QString& libraryPath)
{
    // Loaded once and never unloaded, whatever the path of later calls.
    static const Selector selector = [&] {
        Selector s;
        // RTLD_NOW makes missing dependencies fail here and not at the first call; RTLD_LOCAL
        // keeps the library's names away from other libraries. A failed load is remembered too and
        // not tried again.
        void* library = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return s;
        s.loaded = true;
        // dlsym gives null for a missing name, so callers test each pointer even when loaded is
        // true.
        s.setApplicationName = reinterpret_cast<decltype(s.setApplicationName)>(dlsym(library, "QYS_SetApplicationName"));
        s.selectApplication = reinterpret_cast<decltype(s.selectApplication)>(dlsym(library, "QYS_SelectApplication"));
        s.runApplication = reinterpret_cast<decltype(s.runApplication)>(dlsym(library, "QYS_RunApplication"));
        return s;
    }();
    return selector;
}

QString SelectorLibraryPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libQuayside.so"));
}

// Answers 1 when the folder exists and holds none of ownFiles, otherwise 0; other files are left
// alone. It stops at the first file it cannot remove, with the earlier ones already gone. An empty
// path gives 0 without an error text.
int PrepareExportFolder(const QString& path, const QStringList& ownFiles, QString* error)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo folder(path);
    if (folder.exists() && !folder.isDir()) {
        if (error)
            *error = QStringLiteral("%1 はフォルダではありません。").arg(path);
        return 0;
    }
    if (!folder.exists()) {
        if (QDir().mkpath(path))
            return 1;
        if (error)
            *error = QStringLiteral("フォルダ %1 を作れません。").arg(path);
        return 0;
    }
    for (const QString& name : ownFiles) {
        QFile file(QDir(path).filePath(name));
        if (!QFileInfo(file).isFile())
            continue;
        // Write permission is added first because some systems refuse to remove a read-only file.
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        if (!file.remove()) {
            if (error)
                *error = QStringLiteral("%1 を削除できません: %2").arg(file.fileName(), file.errorString());
            return 0;
        }
    }
    return 1;
}

// The answer 1 stands for a written plan metafile and a prepared picture folder; the number of
// pictures saved does not enter into it.
int ExportForPresentationBoard(CCorbelDoc& document, int kind, const QString& planName, Exchange& exchange)
{
    // A negative kind means no target has been chosen, so exchange is filled here. For other kinds
    // the caller must already have set its data path.
    if (kind < 0) {
        ExchangeApp found;
        if (!FindExchangeApp(found)) {
            ReportNoBoard();
            return 0;
        }
        exchange = {found.folder, found.executable};
    }
    // An empty plan has nothing to hand over: nothing is written and nothing started.
    if (!HasVisiblePlan(document)) {
        Report(QStringLiteral("図面に表示されている図形がないため、引き渡すものがありません。"));
        return 0;
    }
    const Windows& w = windows();
    const QString data = exchange.dataPath;
    // An empty data path stays empty and is refused by PrepareExportFolder; with the folder name
    // appended it would become \間取り図, a folder at the root.
    const QString planFolder = data.isEmpty() ? QString() : data + platform::ui::LoadString(kPlanFolder);
    QString error;
    if (!PrepareExportFolder(fileSystemPath(planFolder), {kPlanFile}, &error)) {
        ReportNotSaved(error);
        return 0;
    }
    WaitCursor wait;
    std::int32_t& grid = document.State().m_bShowGrid;
    const std::int32_t gridShown = grid;
    // The grid is a setting of the document itself, so it is off only for this one call and put
    // back before any return, keeping it out of the picture.
    grid = 0;
    const QString planPath = planFolder + (planName.isEmpty() ? QString() : QStringLiteral("\\") + planName)
                             + QStringLiteral("\\") + kPlanFile;
    const int written = w.exportPlanMetafile ? w.exportPlanMetafile(fileSystemPath(planPath), QString(), document) : -1;
    grid = gridShown;
    if (written == -1) // this program cannot write the plan picture
        ReportNotSaved(QString());
    // Any answer but 1 ends the export, but only -1 is reported here.
    if (written != 1)
        return 0;
    splashWindow() = ShowSplash(kind);

    const QString pictureFolder = data.isEmpty() ? QString() : data + platform::ui::LoadString(kPerspectiveFolder);
    const QString pictures = fileSystemPath(pictureFolder);
    if (!PrepareExportFolder(pictures, PictureFiles(document), &error)) {
        splashWindow().reset();
        ReportNotSaved(error);
        return 0;
    }
    if (w.mainWindow)
        w.mainWindow->setEnabled(false);
    // True only if the 3D window was closed and is opened here, so a window the user already had
    // open stays open.
    const bool opened = w.is3DWindowOpen && !w.is3DWindowOpen() && w.toggle3DWindow;
    if (opened)
        w.toggle3DWindow();
    if (w.saveViewPointImages)
        w.saveViewPointImages(pictures);
    // Asked again because the call toggles: if the window did not open or has closed meanwhile, it
    // would open it.
    if (opened && w.is3DWindowOpen())
        w.toggle3DWindow();
    if (w.mainWindow)
        w.mainWindow->setEnabled(true);
    return 1;
}

void OnStartPresentationBoard(CCorbelDoc& document, const Selector& selector, Exchange& exchange,
                              const QString& applicationName)
{
    // The command keeps one Exchange for all its runs, so paths from an earlier run are cleared
    // first.
    exchange = {};
    if (selector.loaded) {
        if (selector.setApplicationName)
            selector.setApplicationName(reinterpret_cast<const char16_t*>(applicationName.utf16()));
        int kind = NoneInstalled;
        QString planName;
        if (selector.selectApplication) {
            // Zero-filled, so that fromUtf16 finds an end even if the selector writes nothing.
            std::array<char16_t, kBufferSize> path{}, name{};
            kind = selector.selectApplication(path.data(), kBufferSize, name.data(), kBufferSize, 0);
            if (kind < 0)
                return; // cancelled, or none installed (the selector said so)
            // Only the data path is needed on this route, as the selector starts the program
            // itself.
            exchange.dataPath = QString::fromUtf16(path.data());
            planName = QString::fromUtf16(name.data()).trimmed();
        }
        if (ExportForPresentationBoard(document, kind, planName, exchange) != 1) {
            splashWindow().reset();
            return;
        }
        if (selector.runApplication) {
            if (kind == Flyer) {
                // Written before the start, so the path is already there when the flyer program
                // comes up.
                WriteFlyerPath(exchange.dataPath, planName);
                selector.runApplication(Flyer, nullptr);
            } else {
                selector.runApplication(kind, u"/M");
            }
        }
        splashWindow().reset();
        PlanViewHost::Get().UpdateAllBars(false);
        return;
    }
    // Without the selector there is no choice: the target is the board, and with an empty plan
    // name the metafile goes directly into the plan folder.
    ExchangeApp found;
    if (!FindExchangeApp(found)) {
        ReportNoBoard();
        return;
    }
    exchange = {found.folder, found.executable};
    if (ExportForPresentationBoard(document, Board, QString(), exchange) != 1) {
        splashWindow().reset();
        return;
    }
    const QString program = fileSystemPath(exchange.programPath);
    const bool started = ShellLauncher::StartProgram(program, {QStringLiteral("/M")});
    // The splash is closed before a failure is reported, so the message does not appear beside it.
    splashWindow().reset();
    if (!started)
        Report(QStringLiteral("%1 を起動できませんでした。").arg(program));
    PlanViewHost::Get().UpdateAllBars(false);
}

// The command is mapped when the group is run for a document. Its handler holds that document by
// reference, so it must not be called after the document is gone.
void AddCommand()
{
    DocumentCommands::AddGroup("presentation board", [](const DocCommandContext& context) {
        CCorbelDoc& document = context.document;
        document.MapCommand(DocCmd::StartPresentationBoard, [&document] {
            static Exchange exchange;
            // Null when there is no application object or it is of another type; Qt's application
            // name is used then.
            auto* app = dynamic_cast<IMainFrameApplication*>(ModelServices::Application());
            OnStartPresentationBoard(document, LoadSelector(SelectorLibraryPath()), exchange,
                                     app ? app->GetAppName() : QCoreApplication::applicationName());
        });
    });
}

} // namespace PresentationBoard
