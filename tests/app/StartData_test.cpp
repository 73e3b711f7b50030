// The start-up data the build writes beside the program: the sample layout opens as a sound
// room with its walls, door and furniture, no part lying on another and the shipped contents
// fields; the data folder tree; the shortcut list; Menu.ini; the default drawing frames of each
// paper lying and upright, their title blocks on white.
#include "app/startmenu/StartMenuButtons.h"

#include "document/DocumentFixture.h"
#include "document/contents/ContentsFields.h"
#include "document/skPaper.h"
#include "elements/door/skDoor.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "elements/symbol/skSymbol.h"
#include "elements/wall/skWall.h"
#include "parts/part/skPart.h"

#include <QTemporaryDir>

namespace {

const QString kBin = QStringLiteral(TESSARO_BIN_DIR);

class StartDataTest : public doctest::DocumentTest
{
};

TEST_F(StartDataTest, SampleLayoutOpensWithItsRoomDoorAndFurniture)
{
    // A copy, so that a test running beside this one never finds the sample in use.
    QTemporaryDir scratch;
    const QString sample = scratch.filePath(QStringLiteral("サンプル.q3d"));
    ASSERT_TRUE(QFile::copy(kBin + QStringLiteral("/data/sample/サンプル.q3d"), sample));
    ASSERT_TRUE(document->OnOpenDocument(sample));
    EXPECT_TRUE(document->GetLoadWarnings().isEmpty()) << document->GetLoadWarnings().join('\n').toStdString();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    int walls = 0, doors = 0, parts = 0;
    std::vector<skRect> placed;
    for (skPrimitive* object : list().GetAliveMembers()) {
        walls += dynamic_cast<skWall*>(object) != nullptr;
        if (auto* door = dynamic_cast<skDoor*>(object)) {
            ++doors;
            // Drawn and picked as a placed door: its plan symbol came with it, and a click on its
            // middle hits it.
            const skSymbol* symbol = door->GetSymbol();
            ASSERT_NE(symbol, nullptr);
            EXPECT_FALSE(symbol->m_lines.empty() && symbol->m_rects.empty() && symbol->m_arcs.empty());
            EXPECT_TRUE(door->ContainsPoint(door->GetDoorPosition(), 1.0));
        }
        if (auto* part = dynamic_cast<skPart*>(object)) {
            ++parts;
            EXPECT_NE(document->GetPartMasterAt(part->m_masterIndex), nullptr);
            skRect box;
            part->GetBoundsRect(box);
            box.Normalize();
            // Each part stands on floor of its own: none lies on another, hidden from the plan
            // and counted twice by the tables.
            for (const skRect& other : placed)
                EXPECT_TRUE(std::min(box.x2, other.x2) - std::max(box.x1, other.x1) < 1.0
                            || std::min(box.y2, other.y2) - std::max(box.y1, other.y1) < 1.0)
                    << "a part from (" << box.x1 << ", " << box.y1 << ") lies on one from (" << other.x1 << ", "
                    << other.y1 << ")";
            placed.push_back(box);
        }
    }
    EXPECT_EQ(walls, 4);
    EXPECT_EQ(doors, 1);
    EXPECT_EQ(parts, 13);
    // A storage part's contents can be entered at once: the sample carries the shipped fields.
    EXPECT_EQ(ContentsFields::Array(ContentsFields::StorageContents).size(), 3u);
}

TEST(StartData, FoldersShortcutsAndMenuFile)
{
    for (const char* folder : {"floor", "security", "fit", "parts", "acssry", "ceiling", "tel", "lan", "ac",
                               "partition", "sample", "color", "texture", "Back"})
        EXPECT_TRUE(QFileInfo(kBin + QStringLiteral("/data/") + folder).isDir()) << folder;
    EXPECT_FALSE(QImage(kBin + QStringLiteral("/data/Back/DefaultBack.bmp")).isNull());
    EXPECT_FALSE(QImage(kBin + QStringLiteral("/SPLASH.BMP")).isNull());

    QFile shortcuts(kBin + QStringLiteral("/ShortCutKey.dat"));
    ASSERT_TRUE(shortcuts.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(shortcuts.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 20);
    for (const QString& line : lines) {
        const QStringList fields = line.split('\t');
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        EXPECT_FALSE(fields[0].isEmpty() || fields[1].isEmpty()) << line.toStdString();
    }

    std::vector<StartMenuButton> read = StartMenu::DefaultButtons(true);
    const std::vector<StartMenuButton> defaults = read;
    StartMenu::ReadMenuFile(kBin + QStringLiteral("/Menu.ini"), read);
    ASSERT_EQ(read.size(), defaults.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, defaults[i].name);
        EXPECT_EQ(QRect(read[i].x, read[i].y, read[i].width, read[i].height),
                  QRect(defaults[i].x, defaults[i].y, defaults[i].width, defaults[i].height));
    }
}

TEST_F(StartDataTest, DefaultFramesHaveEachTitleTextInsideItsRow)
{
    const struct
    {
        const char* name;
        double width, height; // the paper, millimetres
    } frames[] = {{"9.Q3F", 297, 210}, {"8.Q3F", 420, 297}, {"9p.Q3F", 210, 297}, {"8p.Q3F", 297, 420}};
    for (const auto& [name, width, height] : frames) {
        skPaper paper;
        ASSERT_TRUE(paper.LoadFrameFile(kBin + QStringLiteral("/data/") + name)) << name;
        // The border is 10 mm inside the paper at 1:100.
        skRect border;
        ASSERT_GT(paper.GetFrameRectAtScale(skPaper::kLayoutScale, border), 0) << name;
        border.Normalize();
        EXPECT_NEAR(border.x2 - border.x1, (width - 20) * skPaper::kLayoutScale, 1.0) << name;
        EXPECT_NEAR(border.y2 - border.y1, (height - 20) * skPaper::kLayoutScale, 1.0) << name;
        std::vector<double> rules; // the heights of the horizontal lines
        std::vector<skRect> texts;
        QStringList shown;
        int grounds = 0;
        for (skPrimitive* object : paper.Frame().GetAliveMembers()) {
            // The title block's white ground comes first, with no outline: every line and text of
            // the frame, the border along its edges among them, is drawn over it.
            if (auto* ground = dynamic_cast<skPolygon*>(object)) {
                EXPECT_EQ(ground->GetHatchColor(), RGB(255, 255, 255)) << name;
                EXPECT_EQ(ground->GetLineStyle(), platform::gdi::PS_NULL) << name;
                EXPECT_TRUE(texts.empty() && rules.empty()) << name;
                ++grounds;
                continue;
            }
            if (auto* line = dynamic_cast<skPolyline*>(object); line && line->Points().size() == 2 &&
                                                               line->Points()[0].y == line->Points()[1].y)
                rules.push_back(line->Points()[0].y);
            else if (auto* text = dynamic_cast<skString*>(object)) {
                texts.push_back(object->m_bounds);
                shown << text->m_text;
            }
        }
        // Each label with the text that stands for its drawing property (物件名, 図面名, 製図者 and
        // 日付), which the frame shows as the layout's own.
        EXPECT_EQ(shown, (QStringList{"物件名", "%A", "図面名", "%B", "作成", "%N", "日付", "%O"})) << name;
        EXPECT_EQ(grounds, 1) << name;
        for (skRect text : texts) {
            text.Normalize();
            for (const double y : rules)
                EXPECT_FALSE(y > text.y1 && y < text.y2) << name << ": a rule at " << y << " crosses a text from "
                                                         << text.y1 << " to " << text.y2;
        }
    }
}

} // namespace
