// The plan handed to a sibling application: the files land in the sibling's folders (only the
// hand-off's own files are replaced), the sibling starts with its switch, and a missing sibling,
// an empty plan or a cancelled choice start nothing.
#include "app/program/PresentationBoard.h"

#include "elements/polyline/skPolyline.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "tests/appselect/SiblingFixture.h"
#include "tests/document/DocumentFixture.h"

#include <QDir>

#include <iterator>

using namespace doctest;
using namespace quaysidetest;

namespace {

// Gives a marker instead of empty bytes for a file that cannot be opened, so that a comparison
// tells a missing file from an empty one.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Makes the parent folders first, so tests can seed files in folders that do not exist yet. An
// existing file is replaced.
void Put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What the stub selector was asked to start.
struct Runs
{
    // Static because the selector consists of plain function pointers, which cannot carry a test's
    // state. The values survive from test to test, so the fixture's constructor resets them.
    static inline std::vector<std::pair<int, QString>> calls;
    static inline QString dataPath;
    static inline int answer = PresentationBoard::Flyer;
};

// Plays the user's choice in the selector. With any answer but the flyer it writes neither buffer
// and makes no folder, so the cancel test can require that the disk stays untouched.
int SelectFlyer(char16_t* path, int, char16_t* name, int, int)
{
    if (Runs::answer == PresentationBoard::Flyer) {
        // One more than the size, to copy the terminating zero as well.
        std::copy(Runs::dataPath.utf16(), Runs::dataPath.utf16() + Runs::dataPath.size() + 1, path);
        // The blanks around the name are deliberate: the plan is expected under Plan1, so they
        // have to be trimmed on the way.
        const char16_t plan[] = u" Plan1 ";
        std::copy(std::begin(plan), std::end(plan), name);
        QDir().mkpath(Runs::dataPath + QStringLiteral("/間取り図/Plan1")); // as the selector makes it
    }
    return Runs::answer;
}

int RunSibling(int type, const char16_t* arguments)
{
    // Records a null argument as (none), which keeps it apart from an empty string.
    Runs::calls.emplace_back(type, arguments ? QString::fromUtf16(arguments) : QStringLiteral("(none)"));
    return type;
}

// Replaces the plan export, the 3D window and the picture export by small stubs, so a hand-off
// writes known bytes and leaves a count of what it touched. The members are in building order: the
// resources refer to the library, and the data path comes from the siblings.
class PresentationBoardTest : public DocumentTest
{
protected:
    PresentationBoardTest()
    {
        // The folder names, the registry key and the splash come from the resource library.
        previousSource = platform::ui::setResourceSource(&resources);
        // One line, so that the plan is not empty; the empty-plan check later hides it.
        add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {1000, 0}}));
        PresentationBoard::SetWindows({[this](const QString& path, const QString&, CCorbelDoc&) {
                                           plans << path;
                                           QFile file(path);
                                           // The comparison and the && bind before the ?:, so the
                                           // result is 1 only when the file was opened and bytes
                                           // were written.
                                           return file.open(QIODevice::WriteOnly) && file.write("new plan") > 0 ? 1 : 0;
                                       },
                                       [this] { return window3D; },
                                       [this] {
                                           // The state alone cannot tell a window opened and
                                           // closed again from one never touched; the count can, 2
                                           // against 0.
                                           window3D = !window3D;
                                           ++toggles;
                                       },
                                       [](const QString& folder) {
                                           Put(folder + QStringLiteral("/現在の視点.bmp"), "new picture");
                                           return 1;
                                       },
                                       nullptr});
        Runs::calls.clear();
        // The members are initialised before this body runs, so the path is already set.
        Runs::dataPath = data;
        Runs::answer = PresentationBoard::Flyer;
    }
    // The stubs capture this and the resource source is a member, so both have to be unhooked
    // before the fixture goes.
    ~PresentationBoardTest() override
    {
        PresentationBoard::SetWindows({});
        platform::ui::setResourceSource(previousSource);
    }

    // An empty selector, the default, has loaded unset and stands for a program without the
    // selector library; the hand-off then goes by the registered board.
    void Start(const PresentationBoard::Selector& selector = {})
    {
        PresentationBoard::OnStartPresentationBoard(*document, selector, exchange, QStringLiteral("テッサロ"));
    }

    std::unique_ptr<platform::resource::ResourceLibrary> library =
        platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
    platform::ui::LibraryResources resources{*library};
    platform::ui::ResourceSource* previousSource = nullptr;
    Siblings siblings;
    const QString data = siblings.path(QStringLiteral("data"));
    PresentationBoard::Exchange exchange;
    QStringList plans;
    bool window3D = false;
    int toggles = 0;
};

TEST_F(PresentationBoardTest, WithoutTheSelectorTheRegisteredBoardGetsThePlanAndStartsWithItsSwitch)
{
    const QString board = siblings.program(QStringLiteral("board/Mosaix"));
    // Registered with a trailing backslash, as a Windows path may be; the files must still land in
    // the same data folder.
    siblings.exchangeEntry(false, QStringLiteral("Entry"), 1, board, data + QStringLiteral("\\"));
    // An earlier hand-off's files, a flyer plan and the user's own files.
    Put(data + QStringLiteral("/間取り図/間取り図.mxm"), "old plan");
    Put(data + QStringLiteral("/間取り図/メモ.txt"), "user");
    Put(data + QStringLiteral("/間取り図/Plan0/間取り図.mxm"), "flyer plan");
    Put(data + QStringLiteral("/パース図/現在の視点.bmp"), "old picture");
    Put(data + QStringLiteral("/パース図/写真.bmp"), "user picture");

    Start();
    EXPECT_EQ(Siblings::startedWith(board), QStringList{QStringLiteral("/M")});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // Only the plan and the picture carry names that the hand-off writes itself. The memo, the
    // photo and the flyer's plan one folder down lie beside them and must survive.
    EXPECT_EQ(Read(data + QStringLiteral("/間取り図/間取り図.mxm")), "new plan");
    EXPECT_EQ(Read(data + QStringLiteral("/間取り図/メモ.txt")), "user");
    EXPECT_EQ(Read(data + QStringLiteral("/間取り図/Plan0/間取り図.mxm")), "flyer plan");
    EXPECT_EQ(Read(data + QStringLiteral("/パース図/現在の視点.bmp")), "new picture");
    EXPECT_EQ(Read(data + QStringLiteral("/パース図/写真.bmp")), "user picture");
    EXPECT_EQ(toggles, 2) << "the 3D window opened for the pictures and closed again";
    EXPECT_FALSE(window3D);
    EXPECT_EQ(document->State().m_bShowGrid, 1);
}

TEST_F(PresentationBoardTest, TheFlyerChosenInTheSelectorGetsItsPlanFolderAndRegistryValue)
{
    // Open from the start, so the pictures need no toggle and the window must not be closed
    // afterwards.
    window3D = true;
    PresentationBoard::Selector selector;
    selector.loaded = true;
    selector.selectApplication = SelectFlyer;
    selector.runApplication = RunSibling;
    Start(selector);
    EXPECT_EQ(plans, QStringList{data + QStringLiteral("/間取り図/Plan1/間取り図.mxm")});
    EXPECT_EQ(Read(data + QStringLiteral("/パース図/現在の視点.bmp")), "new picture");
    const auto key = platform::registry::Key::open(platform::registry::Hive::CurrentUser,
                                                   u"SOFTWARE\\KORVATH\\Homestead Flyleaf\\MainFrm");
    ASSERT_TRUE(key);
    // The registry value names Plan1.mwd directly in the data folder, with a backslash, while the
    // plan file itself lies in the Plan1 folder below.
    EXPECT_EQ(key->readString(u"path"), data + QStringLiteral("\\Plan1.mwd"));
    // The flyer starts through the selector's run function, with a null argument where the board
    // gets its switch.
    EXPECT_EQ(Runs::calls, (std::vector<std::pair<int, QString>>{{2, QStringLiteral("(none)")}}));
    EXPECT_EQ(toggles, 0) << "an open 3D window stays open";
    EXPECT_TRUE(window3D);
}

TEST_F(PresentationBoardTest, NothingStartsWithoutASiblingForAnEmptyPlanOrOnCancel)
{
    // No selector and no board registered: said plainly.
    Start();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("インストールされていない"))) << boxes[0].toStdString();

    // An empty plan: nothing written, nothing started.
    const QString board = siblings.program(QStringLiteral("board/Mosaix"));
    siblings.exchangeEntry(false, QStringLiteral("Entry"), 1, board, data);
    // The plan still holds its line, but on a hidden layer: a plan with nothing visible counts as
    // empty.
    list().ForEach([](skPrimitive* object) { object->m_layer = 5; });
    document->GetLayer(5)->m_visible = 0;
    Start();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("引き渡すもの"))) << boxes[1].toStdString();
    EXPECT_TRUE(plans.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(board + QStringLiteral(".args")));

    // Cancelled in the selector: nothing written, nothing said.
    document->GetLayer(5)->m_visible = 1;
    Runs::answer = PresentationBoard::Cancelled;
    PresentationBoard::Selector selector;
    selector.loaded = true;
    selector.selectApplication = SelectFlyer;
    selector.runApplication = RunSibling;
    Start(selector);
    // Still the two messages from before: a cancel adds none.
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_TRUE(plans.isEmpty());
    EXPECT_TRUE(Runs::calls.empty());
    // The data folder itself must be missing, which shows that no export folder is prepared before
    // the choice is made.
    EXPECT_FALSE(QFileInfo::exists(data));
}

TEST_F(PresentationBoardTest, TheProgramsOwnSelectorStartsTheOnlyBoard)
{
    const QString board = siblings.program(QStringLiteral("board/Mosaix"));
    siblings.exchangeEntry(false, QStringLiteral("Entry"), 1, board, data);
    // Loads the real selector library in place of the stubs, so this covers its entry points as
    // well; all must be found before the hand-off may use them.
    const PresentationBoard::Selector selector = PresentationBoard::LoadSelector(TESSARO_BIN_DIR "/libQuayside.so");
    ASSERT_TRUE(selector.loaded && selector.selectApplication && selector.runApplication);
    Start(selector);
    EXPECT_EQ(Siblings::startedWith(board), QStringList{QStringLiteral("/M")});
    // The board's plan lies directly in the plan folder, without the flyer's subfolder for each
    // plan.
    EXPECT_EQ(plans, QStringList{data + QStringLiteral("/間取り図/間取り図.mxm")});
}

TEST(PrepareExportFolder, MakesMissingFoldersAndRemovesOnlyTheNamedFiles)
{
    QTemporaryDir root;
    EXPECT_EQ(PresentationBoard::PrepareExportFolder(QString(), {}), 0);
    Put(root.filePath(QStringLiteral("file")), "x");
    QString error;
    // A plain file stands where the folder should be, so the folder cannot be made: the result is
    // 0 and the reason is given. The error pointer is optional, as the other calls show.
    EXPECT_EQ(PresentationBoard::PrepareExportFolder(root.filePath(QStringLiteral("file")), {}, &error), 0);
    EXPECT_FALSE(error.isEmpty());
    const QString nested = root.filePath(QStringLiteral("a/b/c"));
    // The named file does not exist yet, and that is no failure; all three missing levels are
    // made.
    EXPECT_EQ(PresentationBoard::PrepareExportFolder(nested, {QStringLiteral("x.bmp")}), 1);
    EXPECT_TRUE(QFileInfo(nested).isDir());
    Put(nested + QStringLiteral("/x.bmp"), "ours");
    Put(nested + QStringLiteral("/y.bmp"), "theirs");
    // Read-only, as a copied file may be: the named file has to go all the same, and its unnamed
    // neighbour has to stay.
    QFile(nested + QStringLiteral("/x.bmp")).setPermissions(QFileDevice::ReadOwner);
    EXPECT_EQ(PresentationBoard::PrepareExportFolder(nested, {QStringLiteral("x.bmp")}), 1);
    EXPECT_FALSE(QFileInfo::exists(nested + QStringLiteral("/x.bmp")));
    EXPECT_TRUE(QFileInfo::exists(nested + QStringLiteral("/y.bmp")));
}

} // namespace
