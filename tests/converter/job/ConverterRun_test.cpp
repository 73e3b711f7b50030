// Whole conversion runs on saved scenes: the local output, packing and sending, the question
// about large archives, failures that end the run, and a cancel at each stage.
#include "JobScenes.h"
#include "converter/AerReader.h"
#include "converter/job/JobUpload.h"
#include "converter/job/ProgressWindow.h"
#include "converter/job/UploadArchive.h"
#include "converter/service/AerieServer.h"
#include "converter/service/ServiceClient.h"
#include "platform/text/CodePage.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace converter_test;
using namespace platform::engine3d;

namespace {

// The window of a run, kept in memory: what it was told, and answers to its questions.
class RecordingWindow : public JobWindow {
public:
    // Holds a reference to the job, not a copy, because a cancel has to reach the very stop flag
    // that the running conversion looks at. The job must outlive the window.
    explicit RecordingWindow(UploadJob& job) : m_job(job) {}
    void SetStatusText(const QString& text) override
    {
        texts << text;
        // Cancels from inside the report, so the stop falls at a known stage without any timing.
        if (text == stopAtText)
            m_job.stop.Set();
    }
    void SetProgress(int position) override
    {
        progress.push_back(position);
        // Zero switches this off. The comparison is "at least", since the position may jump over
        // the chosen number.
        if (stopAtProgress > 0 && position >= stopAtProgress)
            m_job.stop.Set();
    }
    void DisableCancel() override { cancelDisabled = true; }
    bool Message(const QString& text, const QString& caption, Icon, Buttons buttons, bool) override
    {
        messages << caption + QStringLiteral(": ") + text;
        // A box with only an OK button has nothing to refuse, so answerOk decides just the real
        // questions.
        return buttons == Ok || answerOk;
    }
    // Every code is kept, so comparing with a list of one also proves that the run ended exactly
    // once.
    void End(int code) override { ends.push_back(code); }

    QStringList texts, messages;
    std::vector<int> progress, ends;
    bool cancelDisabled = false;
    bool answerOk = true;
    QString stopAtText;
    int stopAtProgress = 0;

private:
    UploadJob& m_job;
};

// A layout as the program saves it for the converter: a root group with "Ceiling", "Floor"
// and "Door" and the other objects beside them, and two stored views.
QString saveLayout(const QString& folder, int desks = 3)
{
    RecordingEngine engine;
    const Handle root = addObject(engine, kTop, "layout");
    addQuad(engine, addObject(engine, root, "Ceiling"), 2700);
    addQuad(engine, addObject(engine, root, "Floor"));
    addQuad(engine, addObject(engine, root, "Door"));
    for (int i = 0; i < desks; ++i) {
        const Handle desk = addObject(engine, root, "desk");
        // A table top of 1200 x 700 and two triangles that meet in a point on the floor, all in
        // one mesh.
        addMesh(engine, desk, {{0, 0, 700}, {1200, 0, 700}, {1200, 700, 700}, {0, 700, 700}, {600, 350, 0}},
                {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}});
        // The desks stand 1500 apart, so the third spans x from 3000 to 4200; the test of the
        // bounding box relies on this.
        engine.EnginePlaceModel(desk, {{float(1500 * i), 0, 0}, {0, 0, 0}, {1, 1, 1}});
    }
    for (const char* name : {"現在の視点", "寝室"}) {
        const int index = engine.EngineNewView(1);
        CameraView view;
        view.eye = {0, -5000, 1500};
        view.name = name;
        engine.EngineSetView(1, index, view);
    }
    const QString path = QDir(folder).filePath("layout.m3d");
    // EXPECT and not ASSERT, as a fatal assertion can only be used in functions returning void.
    EXPECT_EQ(engine.EngineSaveScene(path, "layout", 0), kOk);
    return path;
}

struct JobRun {
    QTemporaryDir dir;
    UploadJob job;
    RecordingWindow window{job};
    CQuilletApp app;
    RecordingEngine engine;
    int uploads = 0;
    int packs = 0;
    bool uploadAnswer = true;
    QString uploadMessage;
    QStringList archiveEntries;
    qint64 archiveBytes = -1;  // >= 0: the packer writes an archive of that size instead

    JobRun()
    {
        app.productIndex = 2;
        job.SetWorkFolder(dir.filePath("work"));
        // The staging folder has to be there before the conversion writes into it.
        QDir().mkpath(dir.filePath("work/300_iphonetemp"));
        job.m3dPath = saveLayout(dir.path());
        job.title = QStringLiteral("Quillet");
        job.registrant = QStringLiteral("nick");
        job.background = 2;
    }

    void run()
    {
        Converter converter(app, engine);
        // The first callable uploads and the second packs, although packing happens earlier in the
        // run.
        converter.Run(
            job, window,
            [this](UploadJob& j, const QString&, QString& message) {
                ++uploads;
                // The entries are read during the upload, because the run deletes the archive
                // before it returns.
                archiveEntries = listArchive(j.archivePath);
                message = uploadMessage;
                return uploadAnswer;
            },
            [this](const QString& folder, const QString& archive) {
                ++packs;
                // The default of -1 packs for real. Any other value only stretches an empty file
                // to that size, which is enough for the question about large archives and takes no
                // time to compress.
                if (archiveBytes < 0)
                    return PackFolder(folder, archive);
                QFile f(archive);
                return f.open(QIODevice::WriteOnly) && f.resize(archiveBytes);
            });
    }

    static QStringList listArchive(const QString& path)
    {
        // Reads the archive with Python's zipfile, independently of the library that wrote it.
        // testzip compares the checksums; if it finds a bad entry, the assertion stops the script
        // before it prints, and the list stays empty. Each line is the entry's name and its
        // compression method.
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QStringLiteral("import sys, zipfile\n"
                                                           "z = zipfile.ZipFile(sys.argv[1])\n"
                                                           "assert z.testzip() is None\n"
                                                           "print('\\n'.join(i.filename + ' ' + str(i.compress_type) for i in z.infolist()))"),
                      path});
        EXPECT_TRUE(testwait::Ends(python));
        return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    bool engineShutDown() const
    {
        // Both calls are required: the scene released and the engine ended.
        return !engine.callsOf("EngineReleaseScene").empty() && !engine.callsOf("EngineEnd").empty();
    }
};

}  // namespace

TEST(ConversionRun, LocalOutputLandsBesideTheSceneFileAndNothingIsSent)
{
    JobRun r;
    r.job.localOutput = 1;
    r.run();
    // The output folder takes the name of the scene file without its ending: layout.m3d gives
    // layout.
    const QString result = r.dir.filePath("layout");
    ASSERT_TRUE(QFile::exists(result + "/house.aer")) << r.window.messages.join("\n").toStdString();
    const auto read = readAer(result + "/house.aer");
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    QFile property(result + "/property.txt");
    ASSERT_TRUE(property.open(QIODevice::ReadOnly));
    EXPECT_EQ(property.readAll(), "2");
    EXPECT_EQ(r.uploads, 0);
    EXPECT_EQ(r.packs, 0);
    EXPECT_EQ(r.window.ends, std::vector<int>{0});
    EXPECT_TRUE(r.window.messages.last().contains(QStringLiteral("aerファイルを作成しました。")));
    EXPECT_FALSE(QFile::exists(r.job.thumbnailPngPath));
    EXPECT_TRUE(r.engineShutDown());

    // The scene: the root node with its attributes, the three groups on their floors, the desks.
    const QJsonObject model = read.scene["nodes"].toArray().last().toObject();
    EXPECT_EQ(model["id"].toString(), "Model");
    EXPECT_EQ(model["attributes"].toObject()["APP_CLASS_TYPE"].toObject()["value"].toInt(), 2);
    int primitives = 0;
    // A std::function, because a lambda has to have a name to call itself.
    std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
        if (node["id"].toString().endsWith("_primitive")) {
            ++primitives;
            EXPECT_TRUE(node["item"].toObject()["kind"] == "geometry");
        }
        for (const auto& child : node["children"].toArray())
            walk(child.toObject());
    };
    walk(model);
    // One mesh each for the ceiling, the floor, the door and the three desks.
    EXPECT_EQ(primitives, 6);
    EXPECT_FALSE(read.scene["cameras"].toArray().isEmpty());
    const QJsonArray box = read.scene["box"].toArray();
    EXPECT_LT(box[0].toDouble(), 0);
    // The right edge of the last desk is at 2 x 1500 + 1200 = 4200, the same as 3 x 1500 - 300.
    // Elements 0 and 3 are the lowest and highest x.
    EXPECT_GT(box[3].toDouble(), 3 * 1500 - 300);
    // The sum is 97; the last 3 up to 100 are left for a run that also packs and sends.
    EXPECT_EQ(r.window.progress.back(), 2 + 7 + 18 + 70);  // the plan up to the end of the conversion
}

TEST(ConversionRun, TheArchiveIsPackedAndSentWithTheThumbnail)
{
    JobRun r;
    r.run();
    EXPECT_EQ(r.uploads, 1);
    // The number after the name is the compression method, and the folder's own name is part of
    // the entry.
    EXPECT_TRUE(r.archiveEntries.contains("300_iphonetemp/house.aer 8"));  // deflated
    EXPECT_TRUE(r.archiveEntries.contains("300_iphonetemp/property.txt 8"));
    EXPECT_EQ(r.window.ends, std::vector<int>{0});
    EXPECT_TRUE(r.window.cancelDisabled);
    EXPECT_EQ(r.window.texts.last(), QStringLiteral("完了"));
    EXPECT_EQ(r.window.progress.back(), 100);
    EXPECT_TRUE(r.window.messages.last().startsWith(QStringLiteral("エアリーサーバーへの登録")));
    // After a successful upload nothing of the job's files may stay in the work folder, the staged
    // folder included.
    for (const QString& path : {r.job.archivePath, r.job.thumbnailPngPath, r.job.thumbnailPath, r.job.thumbnailWorkPath})
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_FALSE(QDir(r.dir.filePath("work/300_iphonetemp")).exists());
}

TEST(ConversionRun, AnExistingThumbnailIsUsedAsItIs)
{
    JobRun r;
    QImage thumb(20, 10, QImage::Format_ARGB32);
    thumb.fill(Qt::blue);
    // The picture has to be in place before the run, which looks for it at this path.
    ASSERT_TRUE(thumb.save(r.job.thumbnailPngPath));
    r.job.localOutput = 1;
    r.run();
    EXPECT_FALSE(QFile::exists(r.job.thumbnailPath));  // no new thumbnail was made
}

// The limit is 5 x 1024 x 1024 = 5242880 bytes and belongs to the archives that go without a
// question; one byte more asks.
TEST(ConversionRun, ArchivesAboveFiveMegabytesAskFirst)
{
    struct Case {
        qint64 bytes;
        bool answerOk;
        bool asked;
        int uploads;
    };
    // The first row would refuse if it were asked, so its upload proves that no question came. The
    // second is refused and sends nothing, yet ends with 0 like the others: declining is not a
    // failure.
    for (const Case& c : {Case{5242880, false, false, 1}, Case{5242881, false, true, 0}, Case{5242881, true, true, 1}}) {
        SCOPED_TRACE(c.bytes);
        JobRun r;
        r.archiveBytes = c.bytes;
        r.window.answerOk = c.answerOk;
        r.run();
        EXPECT_EQ(r.window.messages.join("\n").contains(QStringLiteral("5MB以上のデータは")), c.asked);
        EXPECT_EQ(r.uploads, c.uploads);
        EXPECT_EQ(r.window.ends, std::vector<int>{0});
        // The archive goes away in each row, sent or not.
        EXPECT_FALSE(QFile::exists(r.job.archivePath));
    }
}

TEST(ConversionRun, ARefusedUploadSaysWhyAndEndsWithOne)
{
    // Without a message from the upload the text names a busy server on the same line; with one,
    // that message follows after an empty line.
    for (auto [message, expected] :
         {std::pair{QString(), QStringLiteral("アップロードに失敗しました。[サーバーが混雑しています]")},
          {QStringLiteral("容量が足りません"), QStringLiteral("アップロードに失敗しました。\r\n\r\n[容量が足りません]")}}) {
        JobRun r;
        r.uploadAnswer = false;
        r.uploadMessage = message;
        r.run();
        // A refused upload is the case that ends with 1; a declined question or a cancel ends with
        // 0.
        EXPECT_EQ(r.window.ends, std::vector<int>{1});
        EXPECT_TRUE(r.window.messages.last().contains(expected)) << r.window.messages.last().toStdString();
        EXPECT_TRUE(r.window.messages.last().startsWith(QStringLiteral("サーバーへ送信する")));
    }
}

TEST(ConversionRun, ASceneFileThatCannotBeWrittenEndsTheRunWithoutPackingOrSending)
{
    JobRun r;
    // Set after the constructor has laid out the work folder, and pointing into a folder that
    // nobody makes, so opening the scene file fails.
    r.job.sceneFilePath = r.dir.filePath("work/missing-folder/house.aer");
    r.run();
    EXPECT_TRUE(r.window.messages.join("\n").contains(QStringLiteral("ConvertError: ")));
    EXPECT_EQ(r.packs, 0);
    EXPECT_EQ(r.uploads, 0);
    // A failed conversion is reported by its message alone; the code is still 0, and the engine is
    // shut down as after a good run.
    EXPECT_EQ(r.window.ends, std::vector<int>{0});
    EXPECT_TRUE(r.engineShutDown());
}

TEST(ConversionRun, ACancelAtAnyStageSendsNothingAndShutsTheEngineDown)
{
    struct Case {
        const char* what;
        QString text;
        int progress;
        bool engineStarted;
    };
    // Four rows stop at a status text. The row without a text stops by position: 40 lies above 2 +
    // 7 + 18 = 27 and below 97, within the share of 70 for the conversion. The first row stops
    // before the engine is started, so there is no shutdown to look for.
    const Case cases[] = {
        {"while preparing", QStringLiteral("変換処理の初期中..."), 0, false},
        {"while loading", QStringLiteral("M3Dを読み込んでいます..."), 0, true},
        {"while converting", QStringLiteral("スマートフォンで読み込める形式に変換しています..."), 0, true},
        {"during the object tree", {}, 40, true},
        {"while packing", QStringLiteral("圧縮しています..."), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobRun r;
        r.window.stopAtText = c.text;
        r.window.stopAtProgress = c.progress;
        r.run();
        EXPECT_EQ(r.uploads, 0);
        EXPECT_EQ(r.window.ends, std::vector<int>{0});
        if (c.engineStarted)
            EXPECT_TRUE(r.engineShutDown());
        // Not even the status text of the upload may appear, so the run must have stopped before
        // that stage.
        EXPECT_FALSE(r.window.texts.contains(QStringLiteral("データをアップロードしています...")));
    }
}

TEST(ConversionRun, AConvertedLayoutUploadsToEachAreaOfTheServiceAndIsListed)
{
    converter_test::AerieServer server;
    // Reset before and after, since the application object is shared by all tests of the process
    // and its settings would otherwise carry over.
    ResetTheApp();
    theApp().productIndex = 2;
    theApp().registryKey = QStringLiteral("Software\\Korvath\\Tessaro");
    for (int area : {0, 1, 2}) {
        SCOPED_TRACE(area);
        JobRun r;
        r.job.area = area;
        r.job.userNumber = QStringLiteral("1001");
        r.job.accessCode = QStringLiteral("AC1001");
        r.job.dataName = QStringLiteral("事務所%1").arg(area);
        // The thread routine itself: an engine of its own, the service's upload.
        ConversionThreadProc(r.job, r.window, UploadJobFiles);
        EXPECT_EQ(r.window.ends, std::vector<int>{0}) << r.window.messages.join("\n").toStdString();
        const QJsonObject received = server.lastRequest();
        // Area 0 goes out as a free upload without an account. Areas 1 and 2 share the other mode
        // and are told apart by the flag, 1 and 0.
        EXPECT_EQ(received["fields"].toObject()["mode"].toString(), area == 0 ? "upload" : "uploadpro");
        if (area != 0)
            EXPECT_EQ(received["fields"].toObject()["freeflag"].toString(), area == 1 ? "1" : "0");
    }
    ServiceClient client(theApp().registryKey);
    QString message;
    ServiceList free, member;
    ASSERT_EQ(client.GetDataList(message, free), 1);
    // Only the upload to area 0 is in the free list. Names come as bytes in the ANSI code page, so
    // the expected one is converted first.
    EXPECT_EQ(free.names, QByteArrayList{platform::text::toAnsi(QStringLiteral("事務所0"))});
    ASSERT_EQ(client.GetDataListPro("1001", "AC1001", QString(), message, member, "1"), 1);
    // The member's list holds the uploads to areas 1 and 2.
    EXPECT_EQ(member.names.size(), 2);
    ResetTheApp();
}

TEST(ConversionRun, TheProgressWindowRunsTheUploadOnItsOwnThreadAndKeepsTheRegistrant)
{
    converter_test::AerieServer server;
    ResetTheApp();
    theApp().productIndex = 2;
    theApp().registryKey = QStringLiteral("Software\\Korvath\\Tessaro");
    JobRun r;
    r.job.registrant = QStringLiteral("登録者");
    r.job.dataName = QStringLiteral("窓口");
    // Message boxes of the run are answered as they come up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        // The cast picks out message boxes, so another modal window that is active at that moment
        // is left open.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    // Has to run before the next call, which blocks in the window's own event loop; the timer
    // fires within that loop.
    closer.start(50);
    ProgressWindow::RunUploadJob(nullptr, QStringLiteral("Quillet"), r.job);
    EXPECT_EQ(server.lastRequest()["fields"].toObject()["mode"].toString(), "upload");
    // The registrant set on the job can be read back as the nickname once the run is over.
    EXPECT_EQ(theApp().ReadNickname(), QStringLiteral("登録者"));
    ResetTheApp();
}
