// The layout file: every save format reopens with every object and setting
// equal; refused versions and damaged files leave the open document as it was.
#include "DocumentFixture.h"

#include "core/skGroup.h"
#include "elements/circle/skCircle.h"
#include "elements/dimension/skDimension.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/floor/skFloor.h"
#include "elements/ellipse/skEllipse.h"
#include "elements/leader/skLeader.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "elements/wall/skWall.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/StorageTestSupport.h"
#include "support/HostileNumbers.h"
#include "support/Waits.h"

#include <QFileInfo>
#include <QProcess>

#include <string>

using namespace doctest;

namespace {

const QString kFace = QStringLiteral("ＭＳ ゴシック");

class LayoutFileTest : public DocumentTest
{
protected:
    // A layout with an object of every kind there is, groups, categories, properties and settings.
    void BuildLayout()
    {
        add(new skPolyline(5, 1, 2, 0x0000FF, std::vector<skPoint>{{0, 0}, {1000, 0}, {1000, 800}}));
        add(new skPolygon(std::vector<skPoint>{{0, 0}, {500, 0}, {500, 500}, {0, 500}}, 2, 0x00FF00, 2, 0xC0C0C0));
        add(new skString(5, 0, {100, 200}, 0, 0, 0x000000, QStringLiteral("会議室 A"), kFace, 300.0, 0.0));
        add(new skEllipse(2000.0, 1200.0));
        add(new skCircle());
        auto* dimension = new skDimension(7, 0, 0, 0, 1, 0, 0, 0, kFace, 250.0);
        add(dimension);
        add(new skLeader(7, 0, 0, 2, 0, QStringLiteral("引出"), kFace, 0, 0, 5, 250.0, 100.0, 8.0));
        skWall::Attrs attrs;
        attrs.layer = 5;
        add(new skWall(skPolyline(5, 0, 0, 0, std::vector<skPoint>{{0, 0}, {4000, 0}}), attrs));
        auto* group = new skGroup(&list(), 5, QStringLiteral("机の島"));
        add(group);
        skFloor::Values floor;
        floor.name1 = QStringLiteral("事務室");
        floor.colorUpper = 2;
        floor.thickness = 120.0;
        auto* floorObject =
            new skFloor(skPolygon(std::vector<skPoint>{{0, 0}, {6000, 0}, {6000, 4000}, {0, 4000}}, 2, 0, 0, 0), floor);
        floorObject->m_lineWidth = 2; // a stored 1 reads as 0
        add(floorObject);
        document->AddDoorMaster(new skDoorMaster);
        auto* door = new skDoor;
        door->m_layer = 5;
        door->m_masterIndex = 0;
        add(door);

        CCorbelDocState& s = document->State();
        s.m_dScale = 50.0;
        s.m_bShowGrid = 0;
        s.m_bNoPickWall = 1;
        s.m_bNoPickBeam = 1;
        s.m_nDocOption4 = 1;
        s.m_dGridOriginX = 125.0;
        for (int i = 0; i < CCorbelDocState::kFilePropertyCount; ++i)
            s.m_strFileProperty[std::size_t(i)] = QStringLiteral("項目%1").arg(i);
        s.defaults.m_nSettleMonth = 9;
        s.defaults.m_nSettleDay = 30;
        s.defaults.m_EllipseSettings.width = 1234.0;
        auto category = std::make_unique<CDxfLayerData>();
        category->id = 2001;
        category->name = QStringLiteral("壁");
        category->visible = 0;
        s.m_Categories.Add(std::move(category));
    }

    // Saves in a format and reopens the file in a second document.
    std::unique_ptr<CCorbelDoc> SaveAndReopen(std::int32_t selector, const QString& name)
    {
        const QString target = path(name);
        document->SetSaveFormatSelector(selector);
        EXPECT_TRUE(document->DoSave(target, false)) << host.messages.join(u'\n').toStdString();
        document->SetSaveFormatSelector(SaveFormatCurrent);
        auto reopened = std::make_unique<CCorbelDoc>();
        application.document = reopened.get();
        EXPECT_TRUE(reopened->OnOpenDocument(target));
        return reopened;
    }

    static QByteArray Int32(std::int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }
};

TEST_F(LayoutFileTest, EveryImageFormatReopensWithEveryObjectAndSettingEqual)
{
    BuildLayout();
    struct Format
    {
        std::int32_t selector;
        std::int32_t version;
        int properties;
    };
    for (const Format format : {Format{SaveFormatCurrent, 103, 18}, Format{SaveFormatVersion28, 28, 18},
                                Format{SaveFormatVersion25, 25, 17}, Format{7, 103, 18}}) {
        application.document = document.get();
        const QString name = QStringLiteral("plan%1.q3d").arg(format.selector);
        std::unique_ptr<CCorbelDoc> reopened = SaveAndReopen(format.selector, name);
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        std::int32_t version = 0;
        file.read(reinterpret_cast<char*>(&version), 4);
        EXPECT_EQ(version, format.version);

        ExpectSameObjects(*reopened->GetPrimitiveList(), list(), name.toUtf8().constData());
        EXPECT_TRUE(reopened->GetLoadWarnings().isEmpty()) << reopened->GetLoadWarnings().join(u'\n').toStdString();
        const CCorbelDocState& a = document->State();
        const CCorbelDocState& b = reopened->State();
        EXPECT_EQ(b.m_dScale, 50.0);
        EXPECT_EQ(b.m_bShowGrid, 0);
        EXPECT_EQ(b.m_bNoPickWall, 1);
        EXPECT_EQ(b.m_bNoPickBeam, 1);
        EXPECT_EQ(b.m_nDocOption4, 1);
        EXPECT_EQ(b.m_dGridOriginX, 125.0);
        EXPECT_EQ(b.defaults.m_EllipseSettings.width, 1234.0);
        EXPECT_EQ(b.defaults.m_nSettleMonth, 9);
        for (int i = 0; i < CCorbelDocState::kFilePropertyCount; ++i)
            EXPECT_EQ(b.m_strFileProperty[std::size_t(i)],
                      i < format.properties ? a.m_strFileProperty[std::size_t(i)] : QString())
                << format.version << " property " << i;
        const CDxfLayerData* category = b.m_Categories.FindById(2001);
        ASSERT_NE(category, nullptr);
        EXPECT_EQ(category->name, QStringLiteral("壁"));
        EXPECT_FALSE(reopened->IsCategoryVisible(2001));
        application.document = document.get();
    }
}

// A number of the paper record, the drawing scale or the settings new objects take, that no
// sheet, scale, place or size takes, opens as the default with a note, in the image formats and
// in the oldest: the plan, its scroll bars, the printers and the next object drawn get a sheet
// at a scale somewhere on the plan, and sizes that are lengths.
TEST_F(LayoutFileTest, SettingsWithNumbersNoSheetOrSizeTakesOpenAsTheDefaults)
{
    add(new skPolyline(5, 1, 2, 0x0000FF, std::vector<skPoint>{{0, 0}, {1000, 0}, {1000, 800}}));
    const QString paperNote = DocumentMessages::Text(DocumentMessages::PaperSettingsOutOfRange);
    const QString settingsNote = DocumentMessages::Text(DocumentMessages::SettingsOutOfRange);
    struct Field
    {
        const char* name;
        void (*set)(CCorbelDocState&, double);
        const QString& note;
        bool oldest; // the oldest format keeps it
    };
    const Field fields[] = {
        {"paper width", [](CCorbelDocState& s, double v) { s.m_Paper.m_width = v; }, paperNote, true},
        {"paper height", [](CCorbelDocState& s, double v) { s.m_Paper.m_height = v; }, paperNote, true},
        {"left margin", [](CCorbelDocState& s, double v) { s.m_Paper.m_marginLeft = v; }, paperNote, true},
        {"bottom margin", [](CCorbelDocState& s, double v) { s.m_Paper.m_marginBottom = v; }, paperNote, true},
        {"origin x", [](CCorbelDocState& s, double v) { s.m_Paper.m_originX = v; }, paperNote, true},
        {"origin y", [](CCorbelDocState& s, double v) { s.m_Paper.m_originY = v; }, paperNote, true},
        {"drawing scale", [](CCorbelDocState& s, double v) { s.m_dScale = v; }, paperNote, true},
        {"3D paper width", [](CCorbelDocState& s, double v) { s.defaults.m_3DPrint.paperWidth = v; }, paperNote, true},
        {"3D paper height", [](CCorbelDocState& s, double v) { s.defaults.m_3DPrint.paperHeight = v; }, paperNote, true},
        {"3D top margin", [](CCorbelDocState& s, double v) { s.defaults.m_3DPrint.margins[1] = v; }, paperNote, true},
        {"3D title x", [](CCorbelDocState& s, double v) { s.defaults.m_3DPrint.titleX = v; }, paperNote, true},
        {"grid span", [](CCorbelDocState& s, double v) { s.defaults.m_dGridSpan = v; }, settingsNote, true},
        {"ceiling height", [](CCorbelDocState& s, double v) { s.defaults.m_WallSettings.ceilingHeight = v; },
         settingsNote, true},
        {"grid origin", [](CCorbelDocState& s, double v) { s.m_dGridOriginY = v; }, settingsNote, false},
        {"ellipse width", [](CCorbelDocState& s, double v) { s.defaults.m_EllipseSettings.width = v; }, settingsNote,
         false},
        {"arrow size", [](CCorbelDocState& s, double v) { s.defaults.m_LineSettings.width5 = float(v); },
         settingsNote, false},
    };
    const auto within = [](double v, double low, double high) { return v >= low && v <= high; };
    const auto length = [&](double v) { return within(v, 1e-9, 1e9); };
    CCorbelDocState& own = document->State();
    const DocumentDefaults defaults = own.defaults;
    int saved = 0;
    for (const Field& field : fields)
        for (const double value : testsupport::kHostileNumbers)
            for (const std::int32_t selector : {SaveFormatCurrent, SaveFormatVersion18}) {
                if (selector == SaveFormatVersion18 && !field.oldest)
                    continue;
                const std::string what = std::string(field.name) + " " + std::to_string(value) + ", format " +
                                         std::to_string(selector);
                application.document = document.get();
                field.set(own, value);
                // A file of its own each time: a save never writes over a layout another document opened.
                std::unique_ptr<CCorbelDoc> reopened =
                    SaveAndReopen(selector, QStringLiteral("settings%1.q3d").arg(++saved));
                // The layout's own values back, for the next field.
                own.defaults = defaults;
                own.m_Paper.SetDefaultSheet();
                own.m_Paper.m_originX = own.m_Paper.m_originY = 0.0;
                own.m_dScale = 100.0;
                own.m_dGridOriginY = 0.0;

                const CCorbelDocState& s = reopened->State();
                const skPaper& paper = s.m_Paper;
                EXPECT_TRUE(reopened->GetLoadWarnings().contains(field.note)) << what;
                EXPECT_TRUE(within(paper.m_width, 1.0, 10000.0) && within(paper.m_height, 1.0, 10000.0)) << what;
                for (const double margin :
                     {paper.m_marginLeft, paper.m_marginTop, paper.m_marginRight, paper.m_marginBottom})
                    EXPECT_TRUE(within(margin, 0.0, 10000.0)) << what;
                EXPECT_TRUE(within(s.m_dScale, 1.0, 100000.0)) << what;
                skRect sheet;
                paper.GetPaperRect(s.m_dScale, sheet);
                for (const double edge : {sheet.x1, sheet.y1, sheet.x2, sheet.y2})
                    EXPECT_TRUE(within(edge, -1e10, 1e10)) << what;
                const Print3DSettings& print = s.defaults.m_3DPrint;
                EXPECT_TRUE(within(print.paperWidth, 0.0, 10000.0) && within(print.paperHeight, 0.0, 10000.0)) << what;
                for (const double margin : print.margins)
                    EXPECT_TRUE(within(margin, 0.0, 10000.0)) << what;
                EXPECT_TRUE(within(print.titleX, 0.0, 10000.0)) << what;
                EXPECT_TRUE(length(s.defaults.m_dGridSpan) && within(s.m_dGridOriginY, -1e9, 1e9)) << what;
                EXPECT_TRUE(length(s.defaults.m_WallSettings.ceilingHeight)) << what;
                EXPECT_TRUE(length(s.defaults.m_EllipseSettings.width)) << what;
                EXPECT_TRUE(within(s.defaults.m_LineSettings.width5, 0.0, 1000.0)) << what;
            }
    application.document = document.get();
}

TEST_F(LayoutFileTest, RefusedVersionsAndDamagedFilesLeaveTheOpenDocumentAsItWas)
{
    BuildLayout();
    const QString good = path(QStringLiteral("good.q3d"));
    ASSERT_TRUE(document->DoSave(good, true));
    const QByteArray bytes = fileBytes(good);
    const std::vector<QByteArray> before = objectBytes(list());

    struct Case
    {
        const char* what;
        QByteArray content;
        unsigned message;
    };
    const QByteArray image = bytes.mid(8);
    const Case cases[] = {
        {"version 24", Int32(24) + Int32(0), DocumentMessages::LoadFailed},
        {"version 104", Int32(104) + bytes.mid(4), DocumentMessages::NewerVersion},
        {"version 0", Int32(0), DocumentMessages::LoadFailed},
        {"empty file", QByteArray(), DocumentMessages::LoadFailed},
        {"no image length", Int32(103), DocumentMessages::LoadFailed},
        {"image length beyond the file", Int32(103) + Int32(0x7FFFFFF0) + image, DocumentMessages::LoadFailed},
        {"negative image length", Int32(103) + Int32(-5) + image, DocumentMessages::LoadFailed},
        {"truncated image", bytes.left(bytes.size() / 2), DocumentMessages::LoadFailed},
        {"image that is no compound file", Int32(103) + Int32(64) + QByteArray(64, 'x'), DocumentMessages::LoadFailed},
    };
    for (const Case& c : cases) {
        const QString bad = path(QStringLiteral("bad.q3d"));
        WriteFile(bad, c.content);
        host.messages.clear();
        EXPECT_FALSE(document->OnOpenDocument(bad)) << c.what;
        ASSERT_FALSE(host.messages.isEmpty()) << c.what;
        EXPECT_EQ(host.messages.last(), DocumentMessages::Text(c.message)) << c.what;
        EXPECT_TRUE(objectBytes(list()) == before) << c.what;
        EXPECT_EQ(document->GetPathName(), good) << c.what;
        EXPECT_EQ(document->State().m_dScale, 50.0) << c.what;
        EXPECT_TRUE(document->HasKeptFile()) << c.what;
    }
}

// A large layout's image is read on a second thread while its objects are read: it reopens with
// every object, and one found broken late in the image is refused as a whole.
TEST_F(LayoutFileTest, ALargeLayoutReopensWholeAndOneBrokenLateInItsImageIsRefused)
{
    BuildLayout();
    for (int i = 0; i < 600; ++i)
        add(new skPolyline(5, 1, 2, 0x0000FF, std::vector<skPoint>{{0, 100.0 * i}, {1000, 100.0 * i}}));
    const QString large = path(QStringLiteral("large.q3d"));
    ASSERT_TRUE(document->DoSave(large, true));
    const QByteArray bytes = fileBytes(large);
    const std::vector<QByteArray> before = objectBytes(list());
    {
        auto reopened = std::make_unique<CCorbelDoc>();
        application.document = reopened.get();
        ASSERT_TRUE(reopened->OnOpenDocument(large));
        ExpectSameObjects(*reopened->GetPrimitiveList(), list(), "the large layout reopened");
        EXPECT_TRUE(reopened->GetLoadWarnings().isEmpty());
        application.document = document.get();
    }
    const QByteArray image = bytes.mid(8);
    ASSERT_GE(storage_test::directoryEntries(image).size(), platform::storage::TreeReadAlongsideEntries)
        << "too small a layout to be read alongside";
    const std::vector<storage_test::DirectoryStorage> storages = storage_test::storagesWithElements(image);
    const QString bad = path(QStringLiteral("bad.q3d"));
    WriteFile(bad, bytes.left(8) + storage_test::withBrokenStorage(image, storages.back()));
    host.messages.clear();
    EXPECT_FALSE(document->OnOpenDocument(bad));
    ASSERT_FALSE(host.messages.isEmpty());
    EXPECT_EQ(host.messages.last(), DocumentMessages::Text(DocumentMessages::LoadFailed));
    EXPECT_TRUE(objectBytes(list()) == before);
    EXPECT_EQ(document->GetPathName(), large);
}

TEST_F(LayoutFileTest, ImageIsACompoundFileThatAnIndependentReaderAccepts)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no python3";
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import olefile")});
    ASSERT_TRUE(testwait::Ends(probe));
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-olefile is not installed";
    BuildLayout();
    for (std::int32_t selector : {SaveFormatCurrent, SaveFormatVersion28, SaveFormatVersion25}) {
        application.document = document.get();
        const QString target = path(QStringLiteral("ole%1.q3d").arg(selector));
        document->SetSaveFormatSelector(selector);
        ASSERT_TRUE(document->DoSave(target, false));
        document->SetSaveFormatSelector(SaveFormatCurrent);
        const QByteArray bytes = fileBytes(target);
        const QString imagePath = path(QStringLiteral("image%1.cfb").arg(selector));
        WriteFile(imagePath, bytes.mid(8));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, olefile\n"
                                     "f = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
                                     "names = ['/'.join(e) for e in f.listdir(streams=True, storages=True)]\n"
                                     "for n in names:\n"
                                     "    if f.get_type(n) == olefile.STGTY_STREAM: f.openstream(n).read()\n"
                                     "print('\\n'.join(sorted(names)))\n"),
                      imagePath});
        ASSERT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        const QString listing = QString::fromUtf8(python.readAllStandardOutput());
        for (const char* entry : {"CorbelDoc/CorbelDoc", "CorbelDoc/DBGpaper", "CorbelDoc/Layer/Layer.13",
                                  "CorbelDoc/CorbelDoc.3", "CorbelDoc/CorbelDoc.4", "CorbelDoc/skPrimitiveList"})
            EXPECT_TRUE(listing.contains(QLatin1String(entry))) << entry << " in format " << selector;
    }
}

} // namespace

namespace {

// Layouts written by earlier builds (also the fuzz seeds) keep opening whole.
TEST_F(LayoutFileTest, StoredLayoutsOfEachFormatStillOpen)
{
    const QDir folder(QStringLiteral(TESSARO_TEST_DATA "/document/fuzz"));
    const QStringList files = folder.entryList({QStringLiteral("layout*.q3d")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const QString copy = path(name);
        ASSERT_TRUE(QFile::copy(folder.filePath(name), copy));
        ASSERT_TRUE(document->OnOpenDocument(copy)) << name.toStdString();
        EXPECT_EQ(list().CountAlive(), 2) << name.toStdString();
        EXPECT_TRUE(document->GetLoadWarnings().isEmpty()) << name.toStdString();
        ASSERT_NE(document->GetCategories().FindById(2001), nullptr) << name.toStdString();
    }
}

} // namespace
