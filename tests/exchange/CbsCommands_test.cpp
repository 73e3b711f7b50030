// The CBS commands through a real document: a layout of every kind written and read back into
// an equal layout, the document left as it was by the write, the choice of encoding when the
// layout holds what the ANSI code page cannot, and a file that cannot be read.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"

#include "core/skGroup.h"
#include "elements/beam/skBeam.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/dimension/skDimension.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMaster.h"
#include "elements/floor/skFloor.h"
#include "elements/leader/skLeader.h"
#include "elements/pillar/skPillar.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "elements/wall/skWall.h"
#include "elements/wire/skWire.h"
#include "elements/zone/skZone.h"
#include "exchange/cbs/CbsCommands.h"
#include "exchange/cbs/CbsWriter.h"
#include "exchange/partsdata/PartsDataHost.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "planview/DocumentCommands.h"
#include "planview/PlanModes.h"
#include "platform/text/CodePage.h"
#include "uikit/CTSFileDialog.h"

using namespace doctest;

namespace {

// Exports a document to a CBS file and imports it again, with the dialogs answered by the fixture.
// Write and ReadBack set chosen, which the file dialog handler returns as the picked path, and
// then run the command. Message boxes are recorded in boxes and answered from answers, so a test
// queues its answers before the command and clears boxes between commands. BuildLayout supplies
// the layout whose values the first test looks for in the text. The last test calls MakeCbsText
// directly to watch its progress calls.
const QString kFace = QStringLiteral("ＭＳ ゴシック");

class DataApplication : public DocumentApplication
{
public:
    QString GetCommonDataFolder() const override { return folder; }
    QString folder;
};

class CbsCommandsTest : public DocumentTest
{
protected:
    CbsCommandsTest()
    {
        // The data folder lies inside the test's temporary directory. Model paths below it are
        // written relative to it, which is why BuildLayout builds the door's path from
        // data.folder.
        data.folder = QDir(files.path()).filePath(QStringLiteral("data"));
        data.document = document.get();
        ModelServices::SetApplication(&data);
        // Each request is kept for the test to look at. An empty chosen makes the answer a
        // cancelled dialog. The handler before this one is kept, because the new one captures this
        // and is put back by the destructor.
        previousDialogs = FileDialogs::SetHandler([this](const FileDialogRequest& request) {
            requests.push_back(request);
            return FileDialogAnswer{!chosen.isEmpty(), chosen, false};
        });
        platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            boxes.append(request.text);
            // Answers are used up in the order they were queued. When none is left the box gets
            // IDOK, so a plain notice needs no entry.
            return answers.isEmpty() ? int(platform::ui::IDOK) : answers.takeFirst();
        });
        // The remembered folder outlives a single test, so it is emptied here to keep a path of an
        // earlier test from showing.
        CbsCommands::RememberedFolder().clear();
    }
    ~CbsCommandsTest() override { FileDialogs::SetHandler(previousDialogs); }
    // Writing shows its progress dialog, a template of the resources.
    void SetUp() override
    {
        if (!resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
    }

    // A layout with an object of every kind the CBS text carries.
    void BuildLayout()
    {
        // The group is made first because the two polylines below take its m_group, the number
        // that ties members to their group.
        auto* group = new skGroup(&list(), 5, QString());
        add(group);
        add(new skPolyline(5, 1, 2, 0x0000FF, std::vector<skPoint>{{0, 0}, {1000, 0}, {1000, 800}}, group->m_group));
        add(new skPolyline(12, 0, 1, 0x00FF00, std::vector<skPoint>{{0, 0}, {5, 5}}, group->m_group));
        add(new skPolygon(std::vector<skPoint>{{0, 0}, {500, 0}, {500, 500}}, 2, 0x00FF00, 2, 0xC0C0C0));
        // The text ends in a backslash followed by the letter n, not in a line break. It checks
        // that the writer leaves backslashes alone and does not treat the pair as an escape.
        add(new skString(5, 0, {100, 200}, 3, 0x11, 0x123456, QStringLiteral("会議室 C:\\共有\\n"), kFace, 300.0, 15.0));
        auto* dimension = new skDimension(7, 0, 2, 1, 0, 4, 0x0000FF, 0xFF0000, kFace, 250.0);
        dimension->m_points[0] = {0, 0};
        dimension->m_points[1] = {3000, 1000};
        dimension->m_points[2] = {1500, 1500};
        // The three points are stored straight into the array, which updates nothing else, so
        // Recalculate has to come after them.
        dimension->Recalculate(true);
        add(dimension);
        // The text has three lines while the file has two keys for it, String and String2. This is
        // what makes the write ask about the encoding: in the ANSI form the second and third lines
        // would be joined.
        auto* leader = new skLeader(7, 0, 0, 2, 0x00FFFF, QStringLiteral("一行目\r\n二行目\r\n三行目"), kFace, 1, 0x808080, 5, 250.0,
                                    0.5, 8.0);
        leader->AddPoint({0, 0});
        leader->AddPoint({800, 800});
        add(leader);
        skWall::Attrs wall;
        wall.layer = 5;
        wall.heightMethod = skWall::HeightManual;
        wall.bottom = 100.0;
        wall.top = 2500.0;
        wall.thickLeft = 60.0;
        wall.thickRight = 60.0;
        wall.edgeColor = 0x404040;
        add(new skWall(skPolyline(5, 0, 0, 0x202020, std::vector<skPoint>{{0, 0}, {4000, 0}}), wall));
        skCeiling::Values ceiling;
        ceiling.heightMethod = skCeiling::HeightManual;
        ceiling.height = 2400.0;
        ceiling.thickness = 30.0;
        skBeam::Values beam;
        beam.beamHeight = 450.0;
        // The pillar, the ceiling and the beam are closed shells built on skPolyline, so one loop
        // can give the same triangle to each through the base class.
        for (skPolyline* shell : std::initializer_list<skPolyline*>{
                 new skPillar(5, 0, 0x101010, 1, 0x202020, skPillar::HeightManual, 10.0, 2600.0),
                 new skCeiling(7, 0, 0x111111, 2, 0x222222, ceiling), new skBeam(7, 0, 0x111111, 2, 0x222222, beam)}) {
            for (const skPoint& p : {skPoint{0, 0}, skPoint{600, 0}, skPoint{600, 600}})
                shell->AddPoint(p);
            add(shell);
        }
        skFloor::Attrs floor;
        floor.name1 = QStringLiteral("事務室");
        floor.name2 = QStringLiteral("二階");
        floor.height = 50.0;
        floor.thickness = 120.0;
        floor.layer = 4;
        auto* floorObject = new skFloor(floor);
        for (const skPoint& p : {skPoint{0, 0}, skPoint{6000, 0}, skPoint{6000, 4000}, skPoint{0, 4000}})
            floorObject->AddPoint(p);
        add(floorObject);
        // A routed wire on document layer 8 with radius 40 appears in the file as Layer=6, Type=1
        // and Radius=40.000000.
        auto* wire = new skWire(skPolyline(8, 0, 1, 0x0080FF, std::vector<skPoint>{{0, 0}, {0, 900}, {700, 900}}),
                                skWire::kRouted);
        wire->m_radius = 40.0;
        add(wire);
        add(new skZone(skPolygon(std::vector<skPoint>{{0, 0}, {100, 0}, {100, 100}}, 1, 0, 0, 0), 1,
                       QStringLiteral("営業部")));

        auto* doorMaster = new skDoorMaster(QStringLiteral("片開き"));
        // One model name stands for a pair of files. The path ends in D100.M3D, but the table of
        // the file names Door\D100R.M3D as Path1, without the data folder in front.
        doorMaster->SetModelPath(data.folder + QStringLiteral("\\Door\\D100.M3D"), true);
        document->AddDoorMaster(doorMaster);
        skDoor::Size size;
        size.angle = 90.0;
        size.width = 900.0;
        size.depth = 100.0;
        size.height = 2000.0;
        auto* door = new skDoor(doorMaster, 1, 2, 0, {2000, 0}, size);
        // Index 0 names the first door master in the document, so the master has to be added
        // before the door refers to it. The part further down depends on its own master in the
        // same way.
        door->SetMasterIndex(0);
        add(door);

        auto* partMaster = new skPartMaster;
        partMaster->FilePath = QStringLiteral("Parts\\desk.m3d");
        document->AddPartMaster(partMaster);
        auto* part = new skPart(partMaster, 0, 3, nullptr, 30.0, 0.0);
        part->SetMasterIndex(0);
        part->m_position = {1500, 1500};
        part->m_autoHeight = 0;
        part->m_color = 0x0010FF;
        add(part);

        CCorbelDocState& s = document->State();
        // Index i holds 項目i, while the numbers in the file start at 1. Index 17 therefore comes
        // out as Property018=項目17.
        for (int i = 0; i < CCorbelDocState::kFilePropertyCount; ++i)
            s.m_strFileProperty[std::size_t(i)] = QStringLiteral("項目%1").arg(i);
        // A header without a grid span resets it to 1000, so 910 can only return through the file
        // if it was really written and read.
        s.defaults.m_dGridSpan = 910.0;
    }

    QString Write(const QString& name)
    {
        chosen = path(name);
        CbsCommands::WriteCbsFile(*document);
        return chosen;
    }
    // The commands take the path from the file dialog alone, so the file to read is passed through
    // chosen, just as in Write.
    void ReadBack(const QString& file)
    {
        chosen = file;
        PlanModes modes;
        CbsCommands::ReadCbsFile(DocCommandContext{*document, modes, nullptr});
    }

    LibraryResourcesScope resources;
    DataApplication data;
    FileDialogHandler previousDialogs;
    std::vector<FileDialogRequest> requests;
    QString chosen;
    QList<int> answers;
};

TEST_F(CbsCommandsTest, ALayoutGoesOutAndComesBackEqualAndTheWriteChangesNothing)
{
    BuildLayout();
    list().SetSteps(1);
    // The undo state, the modified flag and the number of objects are taken before the write, so
    // that the export can be shown to leave them alone.
    const bool couldUndo = document->CanUndo();
    document->SetModifiedFlag(false);
    const std::size_t objects = list().GetAliveMembers().size();

    answers = {platform::ui::IDYES}; // the leader's line break: written as UTF-8
    const QString first = Write(QStringLiteral("first.cbs"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].fileName.isEmpty());
    EXPECT_EQ(requests[0].filter, QStringLiteral("CBSﾌｧｲﾙ(*.cbs)|*.cbs||"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("[Leader]"))) << boxes[0].toStdString();
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->CanUndo(), couldUndo);
    EXPECT_EQ(list().GetAliveMembers().size(), objects);
    const QByteArray written = fileBytes(first);
    ASSERT_TRUE(written.startsWith("\xEF\xBB\xBF"));
    // The first three bytes are the UTF-8 byte order mark and are cut off before decoding.
    const QString text = QString::fromUtf8(written.mid(3));
    EXPECT_TRUE(text.contains(QStringLiteral("PropertyMax=18\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Property018=項目17\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("String=会議室 C:\\共有\\n\r\n"))) << "backslashes as they stand";
    EXPECT_TRUE(text.contains(QStringLiteral("Layer=12\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Fitting0001Path1=Door\\D100R.M3D\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Part0001Path=Parts\\desk.m3d\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Wire]\r\nLayer=6\r\n"))) << "document layer 8 as file layer 6";
    EXPECT_TRUE(text.contains(QStringLiteral("Type=1\r\nRadius=40.000000\r\n")));

    ReadBack(first);
    EXPECT_EQ(CbsCommands::RememberedFolder(), files.path());
    boxes.clear();
    // The leader read back still has three lines, so the second write asks the same question and
    // needs its own answer.
    answers = {platform::ui::IDYES};
    const QString second = Write(QStringLiteral("second.cbs"));
    // Comparing the two texts covers each value that the writer puts out. A value the file does
    // not carry would be missing from both and would not be noticed here.
    EXPECT_EQ(QString::fromUtf8(fileBytes(second).mid(3)), text) << "every value the file carries read back";
}

TEST_F(CbsCommandsTest, KeepingTheAnsiCodePageReplacesWhatItCannotHoldAndSaysHowMuch)
{
    add(new skString(5, 0, {0, 0}, 0, 0x11, 0, QStringLiteral("Ω😀☃ー"), kFace, 300.0, 0.0));
    add(new skLeader(7, 0, 0, 2, 0, QStringLiteral("上\r\n中\r\n下"), kFace, 0, 0, 5, 250.0, 0.5, 8.0));
    // One answer is queued for the question about the encoding. The second box, which tells how
    // much was lost, gets IDOK from the handler.
    answers = {platform::ui::IDNO};
    const QString file = Write(QStringLiteral("ansi.cbs"));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("[String]"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("3 文字"))) << boxes[1].toStdString();
    const QString text = platform::text::fromAnsi(fileBytes(file));
    // The emoji and the snowman have no place in the ANSI code page and become one question mark
    // each, while Ω and ー on either side stay.
    EXPECT_TRUE(text.contains(QStringLiteral("String=Ω??ー\r\n"))) << text.toStdString();
    // The leader's first line goes to String. The second and third have to share String2, so the
    // break between them turns into a blank.
    EXPECT_TRUE(text.contains(QStringLiteral("String2=中 下\r\n"))) << text.toStdString();

    boxes.clear();
    answers = {platform::ui::IDCANCEL};
    // The file of the first write is removed beforehand. Otherwise it would still be there after
    // the cancel and the check could not tell the two writes apart.
    QFile::remove(file);
    Write(QStringLiteral("ansi.cbs"));
    EXPECT_FALSE(QFile::exists(file)) << "cancelled: nothing written";
}

TEST_F(CbsCommandsTest, AFileThatCannotBeReadLeavesTheLayoutAndSaysWhy)
{
    BuildLayout();
    document->SetModifiedFlag(false);
    const std::size_t objects = list().GetAliveMembers().size();
    ReadBack(path(QStringLiteral("missing.cbs")));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("missing.cbs")));
    // The number of objects is unchanged, so the present layout is not cleared before the file is
    // known to open.
    EXPECT_EQ(list().GetAliveMembers().size(), objects);

    boxes.clear();
    Write(QStringLiteral("no-such-folder/out.cbs"));
    ASSERT_FALSE(boxes.isEmpty());
    // The last box is the one that counts, because the layout's three-line leader can bring up the
    // question about the encoding before the file is opened.
    EXPECT_TRUE(boxes.last().contains(QStringLiteral("開くことができません")));
}

// A part master kept only in the layout is written with the path of the part file that holds its
// model, found in the parts folder index; the master keeps its empty path.
TEST_F(CbsCommandsTest, AMasterWithoutAPathIsWrittenWithThePathItsModelIsFoundAt)
{
    class Host : public IPartsDataHost
    {
    public:
        QStringList PartIndexRoots() const override { return roots; }
        QStringList roots;
    } host;
    host.roots = {QDir(data.folder).filePath(QStringLiteral("parts"))};
    // The host is a local object, so the previous one is kept here and set again before the test
    // ends.
    IPartsDataHost* previous = PartsDataHost::Set(&host);
    const QByteArray model("the desk's model");
    // The part file is six leading bytes followed by the model, whereas the master holds the model
    // alone. The search therefore has to match what follows these bytes, not the file as a whole.
    QByteArray file(6, '\0');
    file[2] = 6;
    QDir().mkpath(data.folder + QStringLiteral("/parts/Desk/Flat/Standard"));
    QFile part(data.folder + QStringLiteral("/parts/Desk/Flat/Standard/Desk.m3d"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(file + model);
    // Closing the file puts its content on disk before the export scans the folder.
    part.close();
    auto* kept = new skPartMaster;
    kept->ModelBytes = model;
    document->AddPartMaster(kept);
    // This model is in no file under the roots, so the master cannot be given a path. It keeps its
    // row with an empty path, which leaves the number of the master after it at 3.
    auto* unknown = new skPartMaster;
    unknown->ModelBytes = "no file holds this";
    document->AddPartMaster(unknown);
    // A part placed from a folder keeps the file system's path; the file names it in stored form.
    auto* placed = new skPartMaster;
    placed->ModelBytes = "a wizard's cabinet";
    // The path is stored with forward slashes; in the file it appears with backslashes, as the
    // table's paths are written.
    placed->FilePath = QStringLiteral("parts/FAVORITE/Cabinet.m3d");
    document->AddPartMaster(placed);

    std::vector<int> told;
    // The callback receives the progress in percent, and its return value says whether to go on:
    // true here, false in the second call below, which acts as Cancel.
    const QString text = MakeCbsText(*document, [&told](int percent) {
                             told.push_back(percent);
                             return true;
                         }).text;
    EXPECT_EQ(told, (std::vector<int>{15, 100})) << "after the one tree scanned, and at the end";
    // Cancel in the progress stops the making after the tree being scanned.
    host.roots << host.roots.first();
    told.clear();
    const CbsText stopped = MakeCbsText(*document, [&told](int percent) {
        told.push_back(percent);
        return false;
    });
    EXPECT_TRUE(stopped.stopped);
    // A stopped export gives no partial text. The caller has to look at stopped, since the empty
    // text alone does not tell why nothing was made.
    EXPECT_TRUE(stopped.text.isEmpty());
    EXPECT_EQ(told, (std::vector<int>{15}));
    PartsDataHost::Set(previous);
    // The numbers follow the order in which the masters were added: Part0001 is the one found by
    // its model, Part0002 the unknown one and Part0003 the placed one.
    EXPECT_TRUE(text.contains(QStringLiteral("Part0003Path=parts\\FAVORITE\\Cabinet.m3d\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Part0001Path=parts\\Desk\\Flat\\Standard\\Desk.m3d\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Part0002Path=\r\n")));
    EXPECT_TRUE(kept->FilePath.isEmpty()) << "the export leaves the master as it was";
}

} // namespace
