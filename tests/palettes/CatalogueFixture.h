// What the thumbnail palette tests share: the shipped sample catalogue copied into a scratch
// folder, an open document, the resource library, palette services that record what the
// palettes start, and a main window that hosts a palette built from its template.
#pragma once

#include "PaletteTestHost.h"

#include "core/ModelServices.h"
#include "document/CCorbelDoc.h"
#include "elements/door/skDoorMaster.h"
#include "palettes/CTitledPicsWnd.h"
#include "palettes/PaletteServices.h"
#include "palettes/PartFileTransfer.h"
#include "palettes/skClassifyPartDialog.h"
#include "palettes/skThumbnailPalette.h"
#include "palettes/ThumbnailCache.h"
#include "parts/island/skLayoutMaster.h"
#include "parts/master/skPartMaster.h"
#include "platform/registry/RegistryStore.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "platform/ui/MessageBox.h"
#include "support/WindowLayerApplication.h"
#include "support/WindowWait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QDirIterator>
#include <QDockWidget>
#include <QMainWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace palettetest {

// Copies a folder tree, leaving out the favourites and search folders that a run of the program
// (a user's-eye case in the same build) may have made beside the shipped catalogue.
inline bool CopyTree(const QString& from, const QString& to)
{
    // QFile::copy makes no folders, so the root must exist before the first file arrives. An empty
    // source folder gives an empty target and true.
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(from).relativeFilePath(source);
        // The test is on the path relative to the root, so it takes out a matching top folder
        // together with its contents: SEARCH/a.m3d is skipped, while chairs/SEARCH/a.m3d is
        // copied.
        if (relative.startsWith(QLatin1String("FAVORITE")) || relative.startsWith(QLatin1String("SEARCH")))
            continue;
        const QString target = QDir(to).filePath(relative);
        // Folders are made as the iterator meets them, ahead of the files inside. QFile::copy
        // refuses to overwrite, so a target that already holds one of the files ends the copy with
        // false.
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target))
            return false;
    }
    return true;
}

// A test host whose customizer a test may set.
class SinkHost : public TestHost
{
public:
    // Null until a test sets the sink, which stays owned by the test.
    ICustomEventSink* GetCustomizer() const override { return sink; }
    ICustomEventSink* sink = nullptr;
};

// What the progress windows of an operation were told.
struct ProgressLog
{
    int made = 0;
    std::vector<int> positions;
    QString caption, status;
    int cancelAfter = -1; // cancelled once the bar was set that often (never when negative)
};

// A progress window without a window, writing into a log.
class RecordingProgress : public IPaletteProgress
{
public:
    // The log is held by reference and must outlive the window. It stays readable after the
    // operation has destroyed its progress window.
    explicit RecordingProgress(ProgressLog& log) : m_log(log) { ++log.made; }
    void SetRange(int, int) override {}
    void SetPos(int pos) override { m_log.positions.push_back(pos); }
    void SetCaption(const QString& text) override { m_log.caption = text; }
    void SetStatus(const QString& text) override { m_log.status = text; }
    bool IsCancelled() const override
    {
        // With cancelAfter at 3 the answer turns true once the third SetPos is recorded; with 0
        // the operation is cancelled before its first step.
        return m_log.cancelAfter >= 0 && int(m_log.positions.size()) >= m_log.cancelAfter;
    }
    QWidget* Window() override { return nullptr; }

private:
    ProgressLog& m_log;
};

// Stands in for the program behind the palettes: calls that would start something are recorded and
// mostly answered with success, and queries are answered from the public fields, which a test sets
// beforehand. Nothing is really started, except that TakeExtractedParts does move files on disk.
class RecordingServices : public IPaletteServices
{
public:
    void DeselectAll() override { ++deselections; }
    skThumbnailPalette* GetPartsPalette() const override { return partsPalette; }
    std::unique_ptr<IPaletteProgress> CreateProgress() override
    {
        // A refused window leaves the log as it was, so made counts the windows actually handed
        // out.
        if (!progressAvailable)
            return nullptr;
        // The count that cancelAfter is compared with starts afresh for each window. The caption,
        // the status and made carry over from the window before.
        progress.positions.clear();
        return std::make_unique<RecordingProgress>(progress);
    }

    CCorbelDoc* GetDocument() const override { return document; }
    QString GetLayerFolder(int layer) const override
    {
        const auto found = folders.find(layer);
        // A layer without an entry gets an empty path, not an error.
        return found == folders.end() ? QString() : found->second;
    }
    int GetLayerValue(int layer) const override
    {
        const auto found = layerValues.find(layer);
        return found == layerValues.end() ? 1 : found->second;
    }
    bool IsSceneRebuilding() const override { return rebuilding; }
    void SetSelectMode() override { ++selectModes; }
    bool StartPartInput(std::unique_ptr<skPartMaster> master, const PartPlacement& placement) override
    {
        // The recorder takes ownership, so a test can inspect the master after the palette has let
        // go of it. Entry i of parts belongs to entry i of placements; doors pair with doorDrags
        // and layouts with layoutDrags in the same way.
        parts.push_back(std::move(master));
        placements.push_back(placement);
        return true;
    }
    bool StartDoorInput(std::unique_ptr<skDoorMaster> master, bool drag) override
    {
        doors.push_back(std::move(master));
        doorDrags.push_back(drag);
        return true;
    }
    bool StartLayoutInput(std::unique_ptr<skLayoutMaster> master, bool drag) override
    {
        layouts.push_back(std::move(master));
        layoutDrags.push_back(drag);
        return true;
    }
    void EnableMainWindow(bool enable) override { enabled = enable; }
    void UpdateAllViews() override { ++viewUpdates; }
    bool DownloadToExtractFolder(const QString& url) override
    {
        // Recorded before the answer is given, so a download that is told to fail is listed too.
        // No file is fetched or written.
        downloads << url;
        return downloadAnswer;
    }
    // Moves the part files of `extract` as the program does.
    int TakeExtractedParts(const QString& folder, QString& firstPath, QStringList& notMoved) override
    {
        takenInto << folder;
        int moved = 0;
        // Sorting by name fixes the order of the moves, and with it which file becomes firstPath.
        for (const QString& name : QDir(extract).entryList({QStringLiteral("*.m3d")}, QDir::Files, QDir::Name)) {
            const QString target = QDir(folder).filePath(name);
            // QFile::rename does not overwrite, so a part of the same name in the target folder
            // has to go first.
            QFile::remove(target);
            if (!QFile::rename(QDir(extract).filePath(name), target)) {
                notMoved << name;
                continue;
            }
            // The first successful move sets firstPath: if A.m3d cannot be moved and B.m3d can,
            // firstPath names B.m3d, notMoved holds A.m3d and the result is 1. When nothing moves,
            // firstPath keeps the caller's value.
            if (moved++ == 0)
                firstPath = target;
        }
        return moved;
    }
    void SetCurrentPartFile(const QString& path) override { currentPartFile = path; }
    bool UsesPartRegistrationDialog() const override { return registrationDialog; }
    QString ChooseClassifyFolder(const std::vector<ClassifyTabKind>& kinds, int category, const int[3]) override
    {
        // Keeps what the palette asked for and answers the folder the test prepared, which is
        // empty unless set. The three numbers of the last parameter are not recorded.
        classifyKinds = kinds;
        classifyCategory = category;
        return classifyFolder;
    }
    void RefreshThumbnailPalettes(skThumbnailPalette* except) override { refreshedExcept.push_back(except); }
    bool ShowsPropertyWindow() const override { return propertyWindow; }
    void ShowPropertyWindow(const QString& path, int x, int y) override
    {
        propertyWindowPath = path;
        propertyWindowAt = QPoint(x, y);
    }
    int GetLayerVariant(int) const override { return variant; }
    bool StartElementInput(ElementInput input) override
    {
        inputs.push_back(input);
        // inputs keeps the whole history, current just the latest start, which
        // IsElementInputCurrent compares with. Before any start it answers false for every input.
        current = input;
        return true;
    }
    bool IsElementInputCurrent(ElementInput input) const override { return current && *current == input; }
    // A lock that was never set reads as off. The count comes first because at() throws for a
    // missing key.
    bool GetLock(ElementLock lock) const override { return locks.count(lock) && locks.at(lock); }
    void SetLock(ElementLock lock, bool on) override { locks[lock] = on; }
    void RunUnderlayAction(UnderlayAction action) override { actions.push_back(action); }
    bool HasUnderlay() const override { return underlay; }
    bool WasUnderlaySizeCorrected() const override { return sizeCorrected; }
    void SetAssistStep(int step) override { steps.push_back(step); }
    void ChangeLayer(int layer) override { layers.push_back(layer); }
    bool StartWireInput(int wireKind, const WiringPen& pen) override
    {
        wires.emplace_back(wireKind, pen);
        return true;
    }
    bool GetWiringPen(WiringKind kind, WiringPen& pen) const override
    {
        if (!document)
            return false;
        // With a document, a kind that has no stored pen still succeeds and gets a default one.
        // Without a document the caller's pen is left untouched.
        pen = pens.count(kind) ? pens.at(kind) : WiringPen{};
        return true;
    }
    bool SetWiringPen(WiringKind kind, const WiringPen& pen) override
    {
        if (!document)
            return false;
        pens[kind] = pen;
        return true;
    }

    CCorbelDoc* document = nullptr;
    std::map<int, QString> folders;
    std::map<int, int> layerValues; // 1 unless set
    bool rebuilding = false;
    int selectModes = 0, viewUpdates = 0;
    bool enabled = true;
    QString classifyFolder;
    std::vector<ClassifyTabKind> classifyKinds;
    int classifyCategory = -1;
    bool propertyWindow = false;
    QPoint propertyWindowAt;
    QString propertyWindowPath;
    std::vector<skThumbnailPalette*> refreshedExcept;
    std::vector<std::unique_ptr<skPartMaster>> parts;
    std::vector<PartPlacement> placements;
    std::vector<std::unique_ptr<skDoorMaster>> doors;
    std::vector<std::unique_ptr<skLayoutMaster>> layouts;
    std::vector<bool> layoutDrags;
    std::vector<bool> doorDrags;
    int variant = 0;
    std::vector<ElementInput> inputs;
    std::optional<ElementInput> current;
    std::map<ElementLock, bool> locks;
    std::vector<UnderlayAction> actions;
    bool underlay = false, sizeCorrected = false;
    std::vector<int> steps, layers;
    std::vector<std::pair<int, WiringPen>> wires;
    std::map<WiringKind, WiringPen> pens;
    QStringList downloads, takenInto;
    bool downloadAnswer = true, registrationDialog = true;
    QString extract, currentPartFile;
    int deselections = 0;
    skThumbnailPalette* partsPalette = nullptr;
    bool progressAvailable = true;
    ProgressLog progress;
};

// What the model asks of its application. The handle size and rotation step are constants, so
// results do not depend on a user's settings.
class ModelApplication : public WindowLayerApplication
{
public:
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
    IModelDocument* document = nullptr;
};

// The constructor swaps the process-wide hooks (resource source, message box handler, model
// application, palette services, file system, thumbnail cache) for test versions working on
// scratch folders, and the destructor puts them back or clears them. Derived fixtures can
// therefore rely on a new document and a fresh copy of the catalogue in every test.
class CatalogueTest : public ::testing::Test
{
protected:
    CatalogueTest()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        platform::registry::setMachineDataFolder(config.path());
        library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
        EXPECT_TRUE(library) << "the resource library is built beside the tests";
        // GoogleTest's fatal assertions cannot be used in a constructor, so a missing library is
        // reported above and the guard keeps it from being dereferenced. The destructor uses the
        // same condition, through resources, to decide whether there is a source to restore.
        if (library) {
            resources = std::make_unique<platform::ui::LibraryResources>(*library);
            previousResources = platform::ui::setResourceSource(resources.get());
        }
        // Message boxes do not appear: their text is collected in boxes, and the reply is the next
        // entry of answers, or IDOK once these run out. The handler captures this, so it must be
        // replaced before the fixture dies.
        previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            boxes.append(request.text);
            return answers.empty() ? int(platform::ui::IDOK) : TakeAnswer();
        });
        document = std::make_unique<CCorbelDoc>();
        application.document = document.get();
        // The application is registered with its document before OnNewDocument runs, so code
        // called from there that asks ModelServices finds both.
        ModelServices::SetApplication(&application);
        document->OnNewDocument();
        services.document = document.get();
        for (const char* folder : {"parts", "accessory", "fit"})
            EXPECT_TRUE(CopyTree(QStringLiteral(TESSARO_BIN_DIR "/data/") + folder, data.filePath(folder))) << folder;
        // GetLayerFolder(5) now answers the scratch copy of parts, so tests may add, move or
        // delete files without touching the shipped catalogue.
        services.folders = {{5, data.filePath("parts")}, {6, data.filePath("accessory")}, {4, data.filePath("fit")}};
        previousServices = PaletteServices::Set(&services);
        PartFileSystem::Current() = PartFileSystem::Real();
        // The cache is shared by the whole process. Clearing it lets a test count decodes from
        // zero and keeps pictures of an earlier test out.
        ThumbnailCache::Instance().Clear();
    }
    ~CatalogueTest() override
    {
        // The window goes first, while the services, document and resources that its palettes may
        // use are still installed.
        window.reset();
        ThumbnailCache::Instance().Clear();
        PartFileSystem::Current() = PartFileSystem::Real();
        PaletteServices::Set(previousServices);
        // Unregistered before the document is destroyed, so ModelServices does not lead to a dead
        // one.
        ModelServices::SetApplication(nullptr);
        document.reset();
        platform::ui::setMessageBoxHandler(previousBoxes);
        if (resources)
            platform::ui::setResourceSource(previousResources);
    }

    // Answers the next modal dialog of class T: `fill` edits it and answers whether to press OK
    // (else Cancel). Counts the dialogs answered.
    template <class T>
    void AnswerModal(std::function<bool(T&)> fill)
    {
        // Call this before the action that opens the dialog: a modal dialog blocks its caller, and
        // the timer fires inside the dialog's own event loop. With a window as parent the timer
        // dies with it at the latest.
        auto* timer = new QTimer(window.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, fill, polls = 0]() mutable {
            // No modal dialog, or one of another class, leaves the timer polling until a T comes
            // up.
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // A dialog shows before its window becomes active, and until then moving the focus
            // between its fields sends no focus events (those that fill fields in): the answer
            // waits for the activation, for five seconds at most.
            if (!dialog->isActiveWindow() && ++polls < 500) {
                dialog->activateWindow();
                return;
            }
            // Stopped before fill runs, because fill may itself enter an event loop and a further
            // tick would answer the dialog twice. deleteLater is needed as this code is running
            // from the timer's own signal.
            timer->stop();
            timer->deleteLater();
            ++dialogsAnswered;
            const bool ok = fill(*dialog);
            // Clicking the button takes the path a user takes, including the dialog's own checks.
            // After an OK that the dialog turns down it stays open, and this timer does not answer
            // it again.
            dialog->template GetDlgItemAs<QPushButton>(ok ? platform::ui::IDOK : platform::ui::IDCANCEL)->click();
        });
        timer->start();
    }

    int TakeAnswer()
    {
        // Answers are used in the order they were queued. The list must not be empty, which the
        // message box handler checks before calling.
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    // Builds the palette from its template in a shown main window and sets it up.
    template <class Palette, class... Args>
    Palette* Make(unsigned templateId, int layer, Args... args)
    {
        // A second call replaces the window, so pointers to a palette made by the first must not
        // be used afterwards.
        window = std::make_unique<QMainWindow>();
        window->resize(800, 900);
        auto* palette = new Palette(host, args...);
        EXPECT_TRUE(palette->Create(window.get(), templateId, Qt::LeftDockWidgetArea, templateId, nullptr));
        // The layer and the size are in place before SetUpPalette, so the setup already works with
        // them.
        palette->SetLayerNumber(layer);
        palette->resize(249, 700);
        palette->SetUpPalette();
        window->show();
        palette->GetDockWidget()->show();
        // Painting and simulated mouse input need a window that is really on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), kWindowWaitMs));
        return palette;
    }

    // Lets queued notifications and thumbnail reads arrive.
    static void Settle()
    {
        // One round is not enough: a delivered event can cause a repaint that requests further
        // thumbnails, whose results are again queued. Each round first lets the workers finish,
        // then delivers what they posted.
        for (int i = 0; i < 5; ++i) {
            ThumbnailCache::Instance().WaitForIdle();
            QCoreApplication::processEvents();
        }
    }

    // Clicks the grid item (press and release in place).
    static void Click(CTitledPicsWnd& grid, int index, Qt::MouseButton button = Qt::LeftButton)
    {
        // Item rectangles are in content coordinates and mouse events in viewport coordinates: a
        // centre at y 500 with the bar at 300 is clicked at y 200. The item has to be scrolled
        // into view beforehand.
        const QPoint at = grid.GetItemRect(index).center() - QPoint(0, grid.verticalScrollBar()->value());
        QTest::mousePress(grid.viewport(), button, {}, at);
        QTest::mouseRelease(grid.viewport(), button, {}, at);
        // The grid's notifications arrive through the event queue, so the owner has reacted only
        // after this.
        Settle();
    }

    // Declared before resources, which is built on *library, so that it is destroyed after it.
    std::unique_ptr<platform::resource::ResourceLibrary> library;
    std::unique_ptr<platform::ui::LibraryResources> resources;
    platform::ui::ResourceSource* previousResources = nullptr;
    // Both folders are deleted from disk when the fixture is destroyed. Being declared before
    // document and window, they outlive them.
    QTemporaryDir config, data;
    SinkHost host;
    RecordingServices services;
    ModelApplication application;
    std::unique_ptr<CCorbelDoc> document;
    std::unique_ptr<QMainWindow> window;
    IPaletteServices* previousServices = nullptr;
    platform::ui::MessageBoxHandler previousBoxes;
    QStringList boxes;
    std::vector<int> answers;
    int dialogsAnswered = 0;
};

} // namespace palettetest
