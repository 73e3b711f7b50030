// Parts dropped on the real plan view from other programs (real drop events): part files and
// part links fetched from the local web server, unpacked, filed and placed at the drop point;
// the layers that take drops; a plug-in refusing the part; the main window enabled again on
// every way out; a plug-in replacing a downloaded part's model bytes.
#include "../planview/PlacingFixture.h"
#include "WebTestServer.h"

#include "app/customizer/CustomizerHost.h"
#include "app/customizer/LoadCustomizers.h"
#include "app/services/DownloadedParts.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "planview/commands/PartDrop.h"
#include "platform/lha/LhaTestWriter.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <dlfcn.h>

using namespace plantest;

namespace {

// Sends drag and drop events to the plan view while DropHost plays the program: it fills the
// extraction folder, moves part files to the favourites and answers event 76. PlanDropTest
// installs that host for the length of a test. After Drop has let the queued work run, the tests
// compare the document's parts, the two folders, the recorded events and the enabled state of the
// main window.
const QString kPartFile = QStringLiteral(TESSARO_BIN_DIR "/data/parts/チェア/会議用/スタッキング/ChairStacking.m3d");

// The program's side of a drop: the extraction folder, a palette's favourites and event 76.
class DropHost : public RecordingViewHost
{
public:
    explicit DropHost(const QString& root) : extract(root + "/~extr"), favorites(root + "/FAVORITE"), temp(root)
    {
        // Both folders must exist beforehand, because QFile's copy and rename do not create
        // missing directories.
        QDir().mkpath(extract);
        QDir().mkpath(favorites);
    }
    QWidget* GetMainWindow() const override { return const_cast<QWidget*>(&mainWindow); }
    bool DownloadToExtractFolder(const QString& url) override
    {
        // Downloads go through the test's root folder, which is why a test can look there for a
        // leftover archive.
        return DownloadedParts::DownloadIntoExtractFolder(nullptr, url, temp, extract);
    }
    int CopyToExtractFolder(const QStringList& files) override
    {
        // Counts the files that really arrived: a missing source or a target that already exists
        // makes QFile::copy fail and adds nothing.
        int copied = 0;
        for (const QString& file : files)
            copied += QFile::copy(file, QDir(extract).filePath(QFileInfo(file).fileName())) ? 1 : 0;
        return copied;
    }
    QString FileExtractedParts(DropClassifier::PartArrival arrival) override
    {
        // Taken before any file is moved, so a test can tell that the window was disabled during
        // this step.
        wasEnabledWhileFiling = mainWindow.isEnabled();
        arrivals.push_back(arrival);
        QString first;
        // The listing is sorted by name and does not descend into subfolders, so the path returned
        // is that of the alphabetically first part file, or empty when there is none.
        for (const QString& name : QDir(extract).entryList({"*.m3d"}, QDir::Files)) {
            const QString target = QDir(favorites).filePath(name);
            // QFile::rename refuses to overwrite, so a part filed earlier under the same name has
            // to go first.
            QFile::remove(target);
            QFile::rename(QDir(extract).filePath(name), target);
            if (first.isEmpty())
                first = target;
        }
        return first;
    }
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        RecordingViewHost::RaiseEvent(record, eventNumber);
        plugIns.RaiseEvent(record, eventNumber);
        // Set after the plug-ins have run, so for event 76 the test's own choice replaces whatever
        // they answered.
        if (eventNumber == 76)
            record.Result = allowParts ? 1 : 0;
    }

    QWidget mainWindow;
    QString extract, favorites, temp;
    bool allowParts = true;
    bool wasEnabledWhileFiling = true;
    CustomizerHost plugIns; // none loaded unless a test loads them
    std::vector<DropClassifier::PartArrival> arrivals;
};

class PlanDropTest : public PlacingViewTest
{
protected:
    // The host takes its folders from dir, so dir has to stay declared before host.
    PlanDropTest() : host(dir.path())
    {
        PlanViewHost::Set(&host);
        document->State().m_nCurrentLayer = 5;
    }
    // Puts the fixture's host back before the member host is destroyed; otherwise the global
    // pointer would dangle.
    ~PlanDropTest() override { PlanViewHost::Set(&viewHost); }

    // A drop of the data at the pixel, run to its end.
    bool Drop(QMimeData& data, QPoint at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&view, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&view, &drop);
        // The drop is answered first; the fetching and placing follow.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // True means that both events were accepted, not that a part was placed: a link whose
        // download fails later still gives true.
        return enter.isAccepted() && drop.isAccepted();
    }
    static std::unique_ptr<QMimeData> Files(const QStringList& files)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        data->setUrls(urls);
        return data;
    }
    static std::unique_ptr<QMimeData> Link(const QString& url)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl(url)});
        return data;
    }
    std::vector<skPart*> Parts() { return LiveOf<skPart>(*document->GetPrimitiveList()); }
    // The centre of the part's plan box.
    static skPoint Centre(const skPart& part)
    {
        skPoint offset;
        part.GetAnchorOffset(offset, 8);
        return skPoint(part.m_position.x + offset.x, part.m_position.y + offset.y);
    }
    int Events(int number) const
    {
        return int(std::count_if(host.events.begin(), host.events.end(), [&](auto& e) { return e.first == number; }));
    }
    bool Events76() const { return Events(76) > 0; }

    QTemporaryDir dir;
    DropHost host;
};

TEST_F(PlanDropTest, APartFileIsFiledAndPlacedCentredOnTheDropPoint)
{
    ASSERT_TRUE(QFileInfo::exists(kPartFile));
    const QPoint at(130, 40);
    // The text file beside the part must neither stop the drop nor add a second part.
    auto data = Files({kPartFile, dir.filePath("notes.txt")});
    ASSERT_TRUE(Drop(*data, at));
    ASSERT_EQ(Parts().size(), 1u);
    const skPart& part = *Parts().front();
    const skPoint expected = view.ClientToModel(at.x(), at.y());
    EXPECT_NEAR(Centre(part).x, expected.x, 1e-6);
    EXPECT_NEAR(Centre(part).y, expected.y, 1e-6);
    EXPECT_EQ(part.m_layer, 5);
    EXPECT_TRUE(part.IsSelected());
    EXPECT_TRUE(QFileInfo::exists(host.favorites + "/ChairStacking.m3d"));
    // Filing moves the part instead of copying it, so nothing stays behind in the extraction
    // folder.
    EXPECT_TRUE(QDir(host.extract).isEmpty());
    EXPECT_TRUE(Events76());
    EXPECT_FALSE(host.wasEnabledWhileFiling);
    EXPECT_TRUE(host.mainWindow.isEnabled());
    EXPECT_EQ(host.arrivals, std::vector{DropClassifier::PartArrival::PlanFileDrop});
    // One undo step takes it away.
    document->OnEditUndo();
    EXPECT_TRUE(Parts().empty());
}

TEST_F(PlanDropTest, OnlyTheDropLayersTakeDropsAndLayerTwoDoesNothingWithFiles)
{
    struct Case
    {
        int layer;
        bool taken;
    };
    // The document is kept between cases, so parts would pile up. Layers 4 and 12 come last and
    // are exempt from the emptiness check, which keeps that check valid for layers 1, 3, 11 and 2.
    for (const Case c : {Case{1, false}, Case{3, false}, Case{11, false}, Case{2, true}, Case{4, true}, Case{12, true}}) {
        SCOPED_TRACE(c.layer);
        document->State().m_nCurrentLayer = c.layer;
        auto data = Files({kPartFile});
        EXPECT_EQ(Drop(*data, QPoint(100, 50)), c.taken);
        if (c.layer != 4 && c.layer != 12)
            EXPECT_TRUE(Parts().empty());
        EXPECT_TRUE(host.mainWindow.isEnabled());
    }
    // Files that are no part files are not taken.
    document->State().m_nCurrentLayer = 5;
    auto text = Files({dir.filePath("notes.txt")});
    EXPECT_FALSE(Drop(*text, QPoint(100, 50)));
}

TEST_F(PlanDropTest, APlugInRefusingThePartLeavesItFiledAndUnplaced)
{
    host.allowParts = false;
    auto data = Files({kPartFile});
    ASSERT_TRUE(Drop(*data, QPoint(100, 50)));
    EXPECT_TRUE(Parts().empty());
    // The file is already among the favourites although the refusal kept the part out of the plan.
    EXPECT_TRUE(QFileInfo::exists(host.favorites + "/ChairStacking.m3d"));
    EXPECT_TRUE(host.mainWindow.isEnabled());
}

TEST_F(PlanDropTest, APartLinkIsDownloadedUnpackedAndPlaced)
{
    if (!resources.Loaded())
        GTEST_SKIP() << "libRes.so is not built in this tree";
    QFile part(kPartFile);
    ASSERT_TRUE(part.open(QIODevice::ReadOnly));
    QTemporaryDir served;
    lhatest::Writer archive;
    // The part sits in a subfolder of the archive but is expected directly under the favourites as
    // chair.m3d; the text file must not disturb this.
    archive.packed("Chair/chair.m3d", part.readAll()).file("readme.txt", "read me");
    ASSERT_TRUE(archive.save(served.filePath("chair.lzh")));
    WebTestServer server({"--root", served.path()});
    ASSERT_GT(server.Port(), 0);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());

    // A link the server cannot deliver is tried first, so the successful drop below also shows
    // that the failure left nothing blocking.
    auto missing = Link(base + "/missing/desk.m3d");
    ASSERT_TRUE(Drop(*missing, QPoint(100, 50)));
    EXPECT_TRUE(Parts().empty());
    EXPECT_TRUE(QDir(host.extract).isEmpty());
    EXPECT_TRUE(host.mainWindow.isEnabled());

    auto link = Link(base + "/root/chair.lzh");
    ASSERT_TRUE(Drop(*link, QPoint(60, 70)));
    ASSERT_EQ(Parts().size(), 1u);
    const skPoint expected = view.ClientToModel(60, 70);
    EXPECT_NEAR(Centre(*Parts().front()).x, expected.x, 1e-6);
    EXPECT_NEAR(Centre(*Parts().front()).y, expected.y, 1e-6);
    EXPECT_TRUE(QFileInfo::exists(host.favorites + "/chair.m3d"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("chair.lzh"))) << "the download is removed";
    // One entry in all: the failed download never reached the filing step.
    EXPECT_EQ(host.arrivals, std::vector{DropClassifier::PartArrival::PlanDownload});
    EXPECT_TRUE(host.mainWindow.isEnabled());
    EXPECT_EQ(Events(92), 1) << "the downloaded model goes to the plug-ins";
    EXPECT_EQ(Events(98), 0) << "nothing to free without a plug-in's answer";
}

TEST_F(PlanDropTest, APlugInReplacesTheModelOfADownloadedPartOnly)
{
    if (!resources.Loaded())
        GTEST_SKIP() << "libRes.so is not built in this tree";
    QDir(dir.path()).mkpath("program/Customizer");
    ASSERT_TRUE(QFile::copy(PLUGIN_A, dir.filePath("program/Customizer/a.so")));
    ASSERT_EQ(LoadCustomizers(host.plugIns, dir.filePath("program"), {}).loaded.size(), 1);
    // Looked up through the loaded module's own handle, so the counter read is that of the very
    // copy the host calls.
    const auto freed = reinterpret_cast<int (*)()>(dlsym(host.plugIns.Modules().front()->handle, "TestFreed"));
    ASSERT_NE(freed, nullptr);
    // The unchanged bytes, kept for comparison with the part file dropped at the end.
    const QByteArray model = skPartMaster(kPartFile).ModelBytes;
    ASSERT_FALSE(model.isEmpty());
    QTemporaryDir served;
    ASSERT_TRUE(QFile::copy(kPartFile, served.filePath(QStringLiteral("desk.m3d"))));
    WebTestServer server({"--root", served.path()});
    ASSERT_GT(server.Port(), 0);

    // The link reaches the plug-in as narrow text; its answer replaces the model's bytes and its
    // buffer is handed back.
    const QString url = QStringLiteral("http://127.0.0.1:%1/root/desk.m3d").arg(server.Port());
    auto link = Link(url);
    ASSERT_TRUE(Drop(*link, QPoint(60, 70)));
    ASSERT_EQ(Parts().size(), 1u);
    EXPECT_EQ(Parts().front()->GetMaster()->ModelBytes, "DL " + url.toLatin1());
    EXPECT_EQ(Events(92), 1);
    // Event 98 follows the plug-in's answer and hands its malloc'ed buffer back; the plug-in's own
    // counter confirms that it was freed once.
    EXPECT_EQ(Events(98), 1);
    EXPECT_EQ(freed(), 1);
    EXPECT_TRUE(host.mainWindow.isEnabled());

    // A dropped part file is no download: its bytes stay and the plug-in is not asked.
    auto files = Files({kPartFile});
    ASSERT_TRUE(Drop(*files, QPoint(120, 40)));
    ASSERT_EQ(Parts().size(), 2u);
    EXPECT_EQ(Parts().back()->GetMaster()->ModelBytes, model);
    // The counts run on from the download above, so staying at 1 means that this drop added none.
    EXPECT_EQ(Events(92), 1);
    EXPECT_EQ(freed(), 1);
}

} // namespace
