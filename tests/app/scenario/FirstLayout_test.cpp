// A new user's first layout, end to end through the real program: start with a fresh profile and
// answer the start wizard, draw a room's walls with snapping, place a door, a window, desks and
// chairs from the palettes, undo and redo, look at it in the 3D window, save, close, start again
// and open it from the recent files, and find everything back; the file is also read by an
// independent compound-file reader, and the older save formats reopen equal too.
#include "ScenarioProgram.h"

#include "app/mainframe/CMainFrame.h"
#include "app/startmenu/StartMenuButtons.h"
#include "document/CCorbelDoc.h"
#include "document/CCorbelDocState.h"
#include "elements/door/skDoor.h"
#include "elements/wall/skWall.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "planview/CCorbelView.h"
#include "planview/modes/skPositionDialog.h"
#include "platform/engine3d/EngineTypes.h"
#include "platform/ui/CommandAction.h"
#include "uikit/CTSFileDialog.h"
#include "view3d/View3DWindow.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewFrame.h"
#include "support/WindowWait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using scenario::Program;

// The 3D window command of the main frame (opens and closes it).
constexpr unsigned ID_3D_WINDOW = 32897;
// Commands of the Edit and File menus.
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_EDIT_REDO = 57644;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_SAVE_VERSION_18 = 33206;
constexpr unsigned ID_FILE_SAVE_VERSION_28 = 33207;
constexpr unsigned ID_FILE_SAVE_OLD_FORMAT = 33193; // version 25
constexpr unsigned ID_FILE_MRU_FIRST = 57616;
constexpr unsigned ID_APP_EXIT = 57665;
// The floor palette's buttons of a run of walls and of one straight wall.
constexpr unsigned ID_WALL_RUN_BUTTON = 1201;
constexpr unsigned ID_WALL_LINE_BUTTON = 1242;

template <class T>
std::vector<T*> LiveOf(const CCorbelDoc& document)
{
    std::vector<T*> found;
    for (skPrimitive* object : document.GetPrimitiveList()->GetAliveMembers())
        if (auto* typed = dynamic_cast<T*>(object))
            found.push_back(typed);
    return found;
}

// The share of the picture's pixels whose colour is not the given one.
double ShareUnlike(const QImage& image, QRgb colour)
{
    qint64 unlike = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            unlike += image.pixel(x, y) != colour ? 1 : 0;
    return double(unlike) / double(std::max<qint64>(1, qint64(image.width()) * image.height()));
}

// A timing of the scenario: kept as a property of the test and printed with the machine's load
// average of the last minute (the figures mean little on a loaded machine).
void ReportSeconds(const char* what, double seconds)
{
    ::testing::Test::RecordProperty(what, QString::number(seconds, 'f', 3).toStdString());
    QFile loadFile(QStringLiteral("/proc/loadavg"));
    const QString load = loadFile.open(QIODevice::ReadOnly) ? QString::fromLatin1(loadFile.readAll()).section(u' ', 0, 0)
                                                           : QStringLiteral("?");
    std::printf("timing: %-28s %8.3f s  (load %s)\n", what, seconds, qPrintable(load));
    std::fflush(stdout);
}

// What the 3D view shows at a grid of its pixels: the model objects whose bodies the view's ray
// through each sampled pixel meets first, each with the number of pixels it was met at.
std::map<const skPrimitive*, int> ShownObjects(skViewChild& view, const skPrimitiveList& list)
{
    using platform::engine3d::Handle;
    std::map<const skPrimitive*, int> shown;
    constexpr int kStep = 6;
    for (int y = kStep / 2; y < view.height(); y += kStep)
        for (int x = kStep / 2; x < view.width(); x += kStep) {
            Handle group = platform::engine3d::kNoGroup, face = platform::engine3d::kNoGroup;
            if (!view.GetPartsIDFromPoint(group, face, x, y))
                continue;
            // From the face's group up to the group of the object it belongs to.
            for (Handle g = group; g != platform::engine3d::kNoGroup && g != platform::engine3d::kTop;
                 g = view.Engine().EngineGetParent(g))
                if (const skPrimitive* object = list.FindBy3DObjectID(g)) {
                    ++shown[object];
                    break;
                }
        }
    return shown;
}

// The items of the main menu that show enabled though no part of the program carries them out,
// each as its menu path; every menu is brought up to date as opening it does.
QStringList DeadMenuItems(CMainFrame& frame)
{
    QStringList dead;
    const std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            const QString name = path + QStringLiteral(" > ") + action->text().section(u'\t', 0, 0);
            if (action->menu())
                walk(action->menu(), name);
            else if (const unsigned id = platform::ui::commandOf(action);
                     id != 0 && action->isEnabled() && !frame.GetRoute().hasHandler(id))
                dead << name;
        }
    };
    for (QAction* top : frame.GetMainMenu()->actions())
        if (top->menu())
            walk(top->menu(), top->text());
    return dead;
}

// What a user sees of a layout, sorted so that two documents compare: the walls' centre lines,
// where the doors and windows stand, and each part's place, turn and product name.
struct Snapshot
{
    std::vector<std::array<double, 4>> walls;
    std::vector<std::array<double, 2>> doors;
    std::vector<std::tuple<double, double, double, std::string>> parts;
    bool operator==(const Snapshot&) const = default;
};

Snapshot SnapshotOf(const CCorbelDoc& document);

void PrintTo(const Snapshot& s, std::ostream* out)
{
    *out << s.walls.size() << " walls, doors at";
    for (const auto& d : s.doors)
        *out << " (" << d[0] << ", " << d[1] << ")";
    *out << ", parts";
    for (const auto& [x, y, angle, name] : s.parts)
        *out << " (" << x << ", " << y << ", " << angle << "° " << name << ")";
}

// The live walls of a document as their two centre-line points, sorted so that two documents compare.
std::vector<std::array<double, 4>> WallsOf(const CCorbelDoc& document)
{
    std::vector<std::array<double, 4>> walls;
    for (skPrimitive* object : document.GetPrimitiveList()->GetAliveMembers())
        if (auto* wall = dynamic_cast<skWall*>(object); wall && wall->m_points.size() >= 2)
            walls.push_back({wall->m_points[0].x, wall->m_points[0].y, wall->m_points[1].x, wall->m_points[1].y});
    std::sort(walls.begin(), walls.end());
    return walls;
}

Snapshot SnapshotOf(const CCorbelDoc& document)
{
    Snapshot out;
    out.walls = WallsOf(document);
    for (const skDoor* door : LiveOf<skDoor>(document))
        out.doors.push_back({door->m_position.x, door->m_position.y});
    for (const skPart* part : LiveOf<skPart>(document)) {
        const skPartMaster* master = part->GetMaster();
        out.parts.emplace_back(part->m_position.x, part->m_position.y, part->m_angle,
                               master ? master->Name1.toStdString() : std::string());
    }
    std::sort(out.doors.begin(), out.doors.end());
    std::sort(out.parts.begin(), out.parts.end());
    return out;
}

// The compound image of a layout file (after its eight-byte head) as the strict reader of
// python3-olefile lists it, every stream read whole; empty when the reader refuses it.
QString OleListing(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString imagePath = path + QStringLiteral(".cfb");
    QFile image(imagePath);
    if (!image.open(QIODevice::WriteOnly) || image.write(file.readAll().mid(8)) < 0)
        return {};
    image.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, olefile\n"
                                 "f = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
                                 "names = ['/'.join(e) for e in f.listdir(streams=True, storages=True)]\n"
                                 "for n in names:\n"
                                 "    if f.get_type(n) == olefile.STGTY_STREAM: f.openstream(n).read()\n"
                                 "print('\\n'.join(names))\n"),
                  imagePath});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    return QString::fromUtf8(python.readAllStandardOutput());
}

// Answers every file dialog with one path while it lives, as a user typing the name.
class FileDialogAnswers
{
public:
    explicit FileDialogAnswers(const QString& path)
        : m_previous(FileDialogs::SetHandler([path](const FileDialogRequest&) { return FileDialogAnswer{true, path, false}; }))
    {
    }
    ~FileDialogAnswers() { FileDialogs::SetHandler(m_previous); }

private:
    FileDialogHandler m_previous;
};

class FirstLayout : public ::testing::Test
{
protected:
    // The first day: the start wizard's room, a room of four walls drawn by clicks, a door and a
    // window from the door palette, two desks and two chairs from the parts palette (one desk
    // turned with Tab), the last placement undone and redone.
    static void DrawFirstLayout(Program& program)
    {
        SCOPED_TRACE("step: start");
        ASSERT_TRUE(program.Started()) << "the program did not start";
        ASSERT_TRUE(program.Frame() && program.View() && program.Document());

        SCOPED_TRACE("step: the main frame fits the screen");
        {
            const QRect available = program.Frame()->screen()->availableGeometry();
            const QRect frame = program.Frame()->frameGeometry();
            EXPECT_TRUE(available.contains(frame)) << "the main frame is " << frame.width() << " x " << frame.height()
                                                   << " on " << available.width() << " x " << available.height();
        }

        SCOPED_TRACE("step: the start wizard gives a new layout with a room");
        ASSERT_FALSE(program.WizardAnswers().empty()) << "no start menu was shown";
        EXPECT_EQ(program.WizardAnswers().front(), unsigned(StartMenu::kWizard));
        const std::vector<std::array<double, 4>> wizardWalls = WallsOf(*program.Document());
        EXPECT_GE(wizardWalls.size(), 4u) << "the wizard's room has no walls";

        SCOPED_TRACE("step: walls of a room by clicks, snapped to the grid");
        ASSERT_TRUE(program.PressPaletteButton(PaletteId::Floor, ID_WALL_RUN_BUTTON)) << "no wall button";
        for (const skPoint& corner : std::vector<skPoint>{{0, 0}, {6000, 0}, {6000, 4000}, {0, 4000}, {0, 0}})
            program.Click(corner, QPoint(1, -1));
        const std::vector<std::array<double, 4>> drawn = WallsOf(*program.Document());
        std::vector<std::array<double, 4>> added;
        std::set_difference(drawn.begin(), drawn.end(), wizardWalls.begin(), wizardWalls.end(),
                            std::back_inserter(added));
        // Clicked a pixel off each corner: the grid snap puts every wall end on the corner.
        const std::vector<std::array<double, 4>> expected{
            {0, 0, 6000, 0}, {0, 4000, 0, 0}, {6000, 0, 6000, 4000}, {6000, 4000, 0, 4000}};
        EXPECT_EQ(added, expected) << "the walls drawn are not the room's four sides";

        SCOPED_TRACE("step: one wall drawn by a typed length");
        {
            // A partition north of the drawn room, from the wizard room's left wall: its start
            // clicked, its length typed into the relative position dialog that the keypad's plus
            // key opens (a length off the grid, so that only the typed value can give it).
            ASSERT_TRUE(program.PressPaletteButton(PaletteId::Floor, ID_WALL_LINE_BUTTON)) << "no straight wall button";
            program.Click({0, 5000}, QPoint(1, -1));
            scenario::DialogTyping typing(skPositionDialog::IDD, [](QWidget& x) {
                QTest::keyClick(&x, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(&x, QStringLiteral("2345"));
                QTest::keyClick(&x, Qt::Key_Tab);
                // The dialog's own focus: the application has none while the dialog's window
                // is not yet active.
                QWidget* y = x.window()->focusWidget();
                ASSERT_TRUE(y) << "Tab left no field with the focus";
                QTest::keyClick(y, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(y, QStringLiteral("0"));
                QTest::keyClick(y, Qt::Key_Return);
            });
            program.Key(Qt::Key_Plus, Qt::KeypadModifier);
            ASSERT_TRUE(typing.Answered()) << "the plus key opened no position dialog";
            EXPECT_FALSE(typing.LeftOpen()) << "the position dialog did not take the typed length";
            std::vector<skWall*> typed;
            for (skWall* wall : LiveOf<skWall>(*program.Document()))
                if (wall->m_points.size() >= 2 && wall->m_points[0].y == 5000)
                    typed.push_back(wall);
            ASSERT_EQ(typed.size(), 1u) << "the typed length gave no wall or more than one";
            const skWall& wall = *typed.front();
            const WallSettings& settings = program.Document()->Defaults().m_WallSettings;
            ASSERT_EQ(wall.m_points.size(), 2u);
            EXPECT_EQ((std::array{wall.m_points[0].x, wall.m_points[0].y, wall.m_points[1].x, wall.m_points[1].y}),
                      (std::array{0.0, 5000.0, 2345.0, 5000.0}))
                << "the wall does not run from the clicked start for the typed length";
            EXPECT_EQ(std::pair(wall.m_thickLeft, wall.m_thickRight),
                      std::pair(settings.leftThickness, settings.rightThickness));
            EXPECT_EQ(std::pair(wall.m_bottom, wall.m_top), std::pair(settings.bottom, settings.top));
            EXPECT_EQ(wall.m_heightMethod, settings.heightMethod);
            EXPECT_EQ(WallsOf(*program.Document()).size(), drawn.size() + 1) << "more than one wall changed";
        }

        SCOPED_TRACE("step: a door and a window from the door palette into the new walls");
        ASSERT_TRUE(program.PickThumbnail(PaletteId::WindowPro2, QStringLiteral("ドア/開き戸/片開き"),
                                          QStringLiteral("DoorSingle")))
            << "no single door in the door palette";
        program.Click({3000, 0});    // on the lower wall
        program.Click({3200, -600}); // opening outwards
        ASSERT_TRUE(program.PickThumbnail(PaletteId::WindowPro2, QStringLiteral("窓"), QStringLiteral("WindowSliding")))
            << "no sliding window in the door palette";
        program.Click({6000, 2000}); // on the right wall
        program.Click({6600, 2200});
        const std::vector<skDoor*> doors = LiveOf<skDoor>(*program.Document());
        ASSERT_EQ(doors.size(), 2u) << "the door and the window are not in the walls";
        for (const skDoor* door : doors)
            EXPECT_EQ(door->m_inWall, 1);

        SCOPED_TRACE("step: two desks and two chairs from the parts palette, one desk turned with Tab");
        const struct
        {
            const char* folder;
            skPoint at;
            bool turn;
        } placements[] = {{"デスク", {1500, 2500}, true}, {"デスク", {4000, 2500}, false},
                          {"チェア", {1500, 1200}, false}, {"チェア", {4000, 1200}, false}};
        for (const auto& p : placements) {
            ASSERT_TRUE(program.PickThumbnail(PaletteId::Part, QString::fromUtf8(p.folder), QStringLiteral(".")))
                << "no part in the folder " << p.folder;
            program.MoveTo(p.at);
            if (p.turn)
                program.Key(Qt::Key_Tab);
            program.Click(p.at);
            program.Key(Qt::Key_Escape);
        }
        const std::vector<skPart*> parts = LiveOf<skPart>(*program.Document());
        ASSERT_EQ(parts.size(), 4u) << "the desks and chairs were not placed";
        EXPECT_EQ(std::count_if(parts.begin(), parts.end(), [](const skPart* part) { return part->m_angle == 90; }), 1)
            << "the desk turned with Tab";

        SCOPED_TRACE("step: undo and redo the last placement");
        const Snapshot placed = SnapshotOf(*program.Document());
        program.Command(ID_EDIT_UNDO);
        EXPECT_EQ(LiveOf<skPart>(*program.Document()).size(), 3u) << "undo left the last chair";
        program.Command(ID_EDIT_REDO);
        EXPECT_EQ(SnapshotOf(*program.Document()), placed) << "redo did not bring the chair back as it was";
    }

    // Saves through a save command of the File menu, the file dialog answered with the path.
    static void SaveWith(Program& program, unsigned command, const QString& path)
    {
        QFile::remove(path);
        FileDialogAnswers answers(path);
        program.Command(command);
        ASSERT_TRUE(QFileInfo::exists(path)) << "nothing was saved";
    }

    scenario::Profile profile;
};

TEST_F(FirstLayout, DrawSaveAndReopenFromTheRecentFiles)
{
    const QString file = scenario::OutputPath(QStringLiteral("first-layout.q3d"));
    Snapshot saved;
    {
        Program program(profile, {}, true);
        ReportSeconds("start_to_start_menu", program.StartMenuSeconds());
        ReportSeconds("start_through_the_wizard", program.StartSeconds());
        DrawFirstLayout(program);
        if (HasFatalFailure())
            return;
        scenario::SavePicture(program.Frame()->grab().toImage(), QStringLiteral("plan.png"));

        SCOPED_TRACE("step: the 3D window shows the walls and the desks");
        QElapsedTimer opening;
        opening.start();
        program.Command(ID_3D_WINDOW);
        View3DWindow* window = program.Window3D();
        ASSERT_TRUE(window && window->IsWindow()) << "the 3D window did not open";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Frame(), kWindowWaitMs));
        const QImage scene = window->Frame()->View()->GrabScene();
        ReportSeconds("open_3d_window", opening.nsecsElapsed() / 1e9);
        ASSERT_FALSE(scene.isNull());
        scenario::SavePicture(scene, QStringLiteral("3d-window.png"));
        EXPECT_GT(ShareUnlike(scene, scene.pixel(1, 1)), 0.02) << "the scene shows hardly anything but background";
        {
            const std::map<const skPrimitive*, int> shown =
                ShownObjects(*window->Frame()->View(), *program.Document()->GetPrimitiveList());
            const auto count = [&](auto isKind) {
                return std::count_if(shown.begin(), shown.end(), [&](const auto& entry) { return isKind(entry.first); });
            };
            EXPECT_GE(count([](const skPrimitive* o) { return dynamic_cast<const skWall*>(o) != nullptr; }), 4)
                << "fewer than four walls are seen in the 3D window";
            EXPECT_GE(count([](const skPrimitive* o) {
                          const auto* part = dynamic_cast<const skPart*>(o);
                          const skPartMaster* master = part ? part->GetMaster() : nullptr;
                          return master && master->FilePath.contains(QStringLiteral("/デスク/"));
                      }),
                      1)
                << "no desk is seen in the 3D window";
        }

        program.Command(ID_3D_WINDOW);
        EXPECT_FALSE(window->IsWindow());

        SCOPED_TRACE("step: every enabled item of the main menu does something");
        EXPECT_EQ(DeadMenuItems(*program.Frame()).join(QStringLiteral(", ")).toStdString(), "");

        SCOPED_TRACE("step: File > Exit on the changed layout asks first; cancelling keeps the program");
        {
            const qsizetype asked = profile.Messages().size();
            profile.SetAnswer(platform::ui::IDCANCEL);
            program.Command(ID_APP_EXIT);
            profile.SetAnswer(platform::ui::IDYES);
            EXPECT_EQ(profile.Messages().size(), asked + 1) << "no question before closing a changed layout";
            EXPECT_TRUE(program.Frame()->isVisible()) << "the program closed although the question was cancelled";
        }

        SCOPED_TRACE("step: save as a layout file");
        QElapsedTimer saving;
        saving.start();
        SaveWith(program, ID_FILE_SAVE_AS, file);
        EXPECT_FALSE(program.Document()->IsModified()) << "the saved document still counts as changed";
        ReportSeconds("save_as", saving.nsecsElapsed() / 1e9);
        saved = SnapshotOf(*program.Document());

        SCOPED_TRACE("step: close with File > Exit");
        const qsizetype asked = profile.Messages().size();
        program.Command(ID_APP_EXIT);
        EXPECT_FALSE(program.Frame()->isVisible()) << "File > Exit left the main window open";
        EXPECT_EQ(profile.Messages().size(), asked) << "the saved layout was offered for saving again";
    }
    {
        SCOPED_TRACE("step: the saved file read by python3-olefile (strict)");
        const QString listing = OleListing(file);
        EXPECT_TRUE(listing.contains(QStringLiteral("CorbelDoc/skPrimitiveList"))) << listing.toStdString();
    }
    {
        SCOPED_TRACE("step: start again and open the layout from the recent-file list");
        Program program(profile, {}, false);
        ASSERT_TRUE(program.Started());
        QElapsedTimer opening;
        opening.start();
        program.Command(ID_FILE_MRU_FIRST);
        ReportSeconds("open_recent_file", opening.nsecsElapsed() / 1e9);
        EXPECT_EQ(QFileInfo(program.Document()->GetPathName()), QFileInfo(file)) << "the recent file was not opened";
        EXPECT_EQ(SnapshotOf(*program.Document()), saved) << "the layout did not come back equal";
    }
}

// The same first layout saved in the older save formats and opened again.
class OlderFormat : public FirstLayout, public ::testing::WithParamInterface<std::pair<unsigned, const char*>>
{
};

TEST_P(OlderFormat, ReopensEqual)
{
    const QString file = scenario::OutputPath(QStringLiteral("first-layout-%1.q3d").arg(GetParam().second));
    Snapshot saved;
    {
        Program program(profile, {}, true);
        DrawFirstLayout(program);
        if (HasFatalFailure())
            return;
        SCOPED_TRACE(std::string("step: save in format ") + GetParam().second);
        QElapsedTimer saving;
        saving.start();
        SaveWith(program, GetParam().first, file);
        ReportSeconds((std::string("save_version_") + GetParam().second).c_str(), saving.nsecsElapsed() / 1e9);
        saved = SnapshotOf(*program.Document());
    }
    SCOPED_TRACE("step: start again with the saved layout");
    Program program(profile, {file}, false);
    ASSERT_TRUE(program.Started()) << profile.Messages().join(QStringLiteral(" / ")).toStdString();
    ReportSeconds((std::string("start_with_version_") + GetParam().second).c_str(), program.StartSeconds());
    EXPECT_EQ(SnapshotOf(*program.Document()), saved) << "the layout did not come back equal";
    EXPECT_TRUE(profile.Messages().filter(QStringLiteral("読")).isEmpty())
        << "opening warned: " << profile.Messages().join(QStringLiteral(" / ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, OlderFormat,
                         ::testing::Values(std::pair{ID_FILE_SAVE_VERSION_28, "28"},
                                           std::pair{ID_FILE_SAVE_OLD_FORMAT, "25"},
                                           std::pair{ID_FILE_SAVE_VERSION_18, "18"}),
                         [](const auto& info) { return std::string("Version") + info.param.second; });

} // namespace

