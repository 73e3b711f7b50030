// The main frame built offscreen over the built resource library, with an application of plain
// values, a layer table of fourteen layers, a program folder of its own and an open document.
#pragma once

#include "app/folders/CLayerData.h"
#include "app/mainframe/CMainFrame.h"
#include "app/settings/AppSettings.h"
#include "document/CCorbelDoc.h"
#include "core/plugin/CustomEvents.h"

#include "elements/ResourceDialogTest.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace mainframetest {

class RecordingCustomizer : public ICustomEventSink
{
public:
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        events.push_back(eventNumber);
        // Param7 is taken before the callback runs, so the list holds the value the sender passed,
        // not an answer written over it.
        if (eventNumber == 53)
            layerChanges.push_back(record.Param7);
        if (answer)
            answer(record, eventNumber);
    }
    std::vector<int> events;
    std::vector<int> layerChanges;
    std::function<void(tagCUSTOMEVENT&, int)> answer;
};

class TestApplication : public IMainFrameApplication
{
public:
    TestApplication()
    {
        QString text;
        const char* names[] = {"下絵", "図面枠", "建物", "ゾーン", "建具", "備品", "小物", "天井",
                               "電話", "LAN", "電源", "注記", "間仕切り", "予備"};
        // One tab-separated line per layer, with the layer number in two columns: layer 2 gives 2,
        // 建物, 808080, C0C0C0, 2, 0, /, 1, 000000.
        for (int layer = 0; layer < 14; ++layer)
            text += QStringLiteral("%1\t%2\t808080\tC0C0C0\t%3\t0\t/\t1\t000000\n")
                        .arg(layer)
                        .arg(QString::fromUtf8(names[layer]))
                        .arg(layer);
        layers.Parse(text);
    }
    AppSettings& GetSettings() override { return settings; }
    const LayerDefinitions& GetLayers() const override { return layers; }
    QString GetProgramFolder() const override { return folder.path(); }
    QString GetAppName() const override { return QStringLiteral("テッサロ"); }
    ICustomEventSink* GetCustomizer() const override { return customizer; }
    CCorbelDoc* GetDocument() const override { return document; }
    int GetEditionType() const override { return edition; }
    CCmdTarget* GetAppCommandTarget() override { return ownCommandTarget ? &appTarget : nullptr; }
    void OnFileNew() override { ++newDocuments; }
    void WriteLog(const QString& line) override { log << line; }
    bool OpenExternalFile(const QString& path) override
    {
        opened << path;
        return true;
    }
    QString OpenWithDialog(const QString& startFolder, const QString&) override
    {
        openStartFolders << startFolder;
        return chosenFolder;
    }
    // Updater runs (from the frame's worker threads) are recorded and end with exit code 0.
    std::optional<int> RunUpdaterProgram(const QString& program, const QStringList& arguments, const QString&) override
    {
        std::lock_guard guard(updaterLock);
        updaterRuns << QFileInfo(program).fileName() + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return 0;
    }
    QStringList UpdaterRuns()
    {
        // The copy is made under the lock, so a test can read it while a worker is still adding
        // runs.
        std::lock_guard guard(updaterLock);
        return updaterRuns;
    }

    // A picture under the program folder.
    void Picture(const QString& relative, int w = 24, int h = 22)
    {
        const QString path = folder.filePath(relative);
        // QImage::save creates no folders, so those in the path must exist first.
        QDir().mkpath(QFileInfo(path).path());
        QImage image(w, h, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels.
        image.fill(Qt::gray);
        image.save(path, "BMP");
    }

    AppSettings settings;
    LayerDefinitions layers;
    QTemporaryDir folder;
    ICustomEventSink* customizer = nullptr;
    CCorbelDoc* document = nullptr;
    int edition = 0;
    CCmdTarget appTarget;
    bool ownCommandTarget = true;
    int newDocuments = 0;
    QStringList log, opened, openStartFolders;
    std::mutex updaterLock;
    QStringList updaterRuns;
    QString chosenFolder;
};

class TestDocumentServices : public IFrameDocumentServices
{
public:
    bool GetModeStatusTexts(QString& a, QString& b, int& w) override
    {
        if (!hasMode)
            return false;
        a = first;
        b = second;
        // A width of zero or less leaves the caller's w as it was, so with the default of -1 the
        // caller's own width stands.
        if (width > 0)
            w = width;
        return true;
    }
    void UpdateSelectionState() override
    {
        // Counted before the callback, which therefore sees the current call included.
        ++selectionUpdates;
        if (onSelectionUpdate)
            onSelectionUpdate();
    }
    std::function<void()> onSelectionUpdate;
    bool hasMode = true;
    QString first, second;
    int width = -1;
    int selectionUpdates = 0;
};

class MainFrameTest : public elementtest::ResourceDialogTest
{
protected:
    void SetUp() override
    {
        elementtest::ResourceDialogTest::SetUp();
        // A skip in the base SetUp ends only that function, so this one must stop by itself;
        // document then stays null.
        if (IsSkipped())
            return;
        document = std::make_unique<CCorbelDoc>();
        app.document = document.get();
    }
    // Builds the frame (call after setting up the application).
    CMainFrame& Build()
    {
        frame = std::make_unique<CMainFrame>(app);
        frame->SetDocumentServices(&services);
        // ASSERT_EQ needs a function returning void; EXPECT_EQ records the failure and Build still
        // returns the frame.
        EXPECT_EQ(frame->DoCreate(), 0);
        frame->resize(1000, 700);
        frame->show();
        return *frame;
    }
    void TearDown() override
    {
        // The frame goes while the document, app and services it was given still exist; the base
        // class clears up last.
        frame.reset();
        document.reset();
        elementtest::ResourceDialogTest::TearDown();
    }

    TestApplication app;
    TestDocumentServices services;
    RecordingCustomizer customizer;
    std::unique_ptr<CCorbelDoc> document;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace mainframetest
