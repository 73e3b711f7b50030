// The parts palette over a copy of the shipped catalogue: folder lists from the catalogue's
// captions, thumbnails and titles read from the part files, a pick or a drag starting the part
// placement (unless a plug-in refuses), and the file commands of the context menu with their
// failures reported.
#include "CatalogueFixture.h"

#include "elements/polygon/skPolygon.h"
#include "palettes/skClassifyPartDialog.h"
#include "palettes/skPartPalette.h"
#include "parts/folders/skFolder.h"
#include "platform/paths/FileSystemPath.h"
#include "parts/partfile/PartFileBlocks.h"
#include "core/plugin/CustomEvents.h"
#include "parts/part/skPart.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/Strings.h"

#include <QComboBox>
#include <QMenu>

using namespace palettetest;

namespace {

// Notes the number of every event and answers only the question whether a part may be loaded. The
// answer travels back in the Result of the record, 1 to agree and 0 to refuse.
class RefusingSink : public ICustomEventSink
{
public:
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        events.push_back(eventNumber);
        if (eventNumber == skThumbnailPalette::kCanLoadPartsEvent) {
            paths << CustomEvent::GetText(record.Text1);
            record.Result = allow ? 1 : 0;
        }
    }
    std::vector<int> events;
    QStringList paths;
    bool allow = true;
};

class PartPaletteTest : public CatalogueTest
{
protected:
    // The parts palette on the task chairs (チェア / 事務用 / 回転椅子): Chair and ChairArm.
    skPartPalette* Open()
    {
        palette = Make<skPartPalette>(151, 5);
        Settle();
        // Choosing チェア at the first level is enough: the two lower levels settle on 事務用 and 回転椅子
        // by themselves.
        Choose(0, 1);
        return palette;
    }
    // The tests compare these paths with the palette's as plain strings, so folder names must be
    // spelled exactly as in the catalogue.
    QString PartsFolder(const char* relative) const { return QDir(data.filePath("parts")).filePath(relative); }
    // Shows the folder of the three captions' indices.
    void Choose(int level, int index)
    {
        QComboBox* list = palette->GetFolderList(level);
        list->setCurrentIndex(index);
        // The level handler is called here by the test itself, so the lower lists and the grid
        // follow the new index before anything is checked.
        palette->OnFolderLevelChanged(level);
        Settle();
    }

    // Null until a test makes the palette, either through Open or directly. Choose reads it, so
    // the palette must come first.
    skPartPalette* palette = nullptr;
};

} // namespace

TEST_F(PartPaletteTest, FolderListsShowTheCatalogueCaptionsAndTheGridItsPartsInNameOrder)
{
    palette = Make<skPartPalette>(151, 5);
    Settle();
    // The first folder at every level: ソファ / 応接 / ソファ.
    EXPECT_EQ(palette->GetFolderList(1)->currentText(), QStringLiteral("応接"));
    EXPECT_EQ(palette->GetFolderList(2)->currentText(), QStringLiteral("ソファ"));
    EXPECT_EQ(palette->GetItemPaths(), (QStringList{PartsFolder("ソファ/応接/ソファ/Sofa1.m3d"),
                                                    PartsFolder("ソファ/応接/ソファ/Sofa2.m3d")}));
    Choose(0, 1);
    QComboBox* first = palette->GetFolderList(0);
    ASSERT_NE(first, nullptr);
    // In the order expected below ソ (30BD), チ (30C1), テ (30C6) and デ (30C7) come by code unit, and
    // the kanji 収 (53CE) follows all kana.
    QStringList captions;
    for (int i = 0; i < first->count(); ++i)
        captions << first->itemText(i);
    // Sorted by folder name, code unit by code unit.
    EXPECT_EQ(captions, (QStringList{"ソファ", "チェア", "テーブル", "デスク", "収納"}));
    EXPECT_EQ(palette->GetFolderList(1)->currentText(), QStringLiteral("事務用"));
    EXPECT_EQ(palette->GetFolderList(2)->currentText(), QStringLiteral("回転椅子"));
    EXPECT_FALSE(palette->GetFolderList(2)->isEnabled()) << "one sub-folder only: nothing to choose";

    CTitledPicsWnd& grid = *palette->GetGrid();
    ASSERT_EQ(grid.GetCount(), 2);
    EXPECT_EQ(palette->GetItemPaths(), (QStringList{PartsFolder("チェア/事務用/回転椅子/Chair.m3d"),
                                                    PartsFolder("チェア/事務用/回転椅子/ChairArm.m3d")}));
    // After the paint every thumbnail is read from its file, and the titles are the parts' names.
    grid.viewport()->repaint();
    Settle();
    for (int i = 0; i < grid.GetCount(); ++i) {
        EXPECT_TRUE(grid.IsItemLoaded(i)) << i;
        EXPECT_FALSE(grid.GetItemPicture(i).isNull()) << i;
        // The thumbnail has to fit a box of 64 by 40. Neither side needs to fill it, so only upper
        // limits are checked.
        EXPECT_LE(grid.GetItemPicture(i).width(), 64);
        EXPECT_LE(grid.GetItemPicture(i).height(), 40);
        // The expected title is read from the part file a second time, independently of the grid,
        // so a title put on the wrong item is noticed.
        skPartMaster master(palette->GetItemPaths()[i]);
        EXPECT_EQ(grid.GetItemTitle(i), master.Name1) << i;
    }
}

TEST_F(PartPaletteTest, ChangingTheFirstFolderKeepsTheSubFolderOfTheSameCaption)
{
    palette = Make<skPartPalette>(151, 5);
    Choose(0, 2);  // テーブル: 会議用 / 丸型
    EXPECT_EQ(palette->GetFolderList(1)->currentText(), QStringLiteral("会議用"));
    // 角型 does not exist below チェア / 会議用, so the next change covers both cases at once: a caption
    // that can be kept at the second level and one that cannot at the third.
    Choose(2, 1);  // 角型
    Choose(0, 1);  // チェア has 会議用 too: kept; its only sub-folder is chosen
    EXPECT_EQ(palette->GetFolderList(1)->currentText(), QStringLiteral("会議用"));
    EXPECT_EQ(palette->GetFolderList(2)->currentText(), QStringLiteral("スタッキング"));
    EXPECT_EQ(palette->GetItemPaths(), QStringList{PartsFolder("チェア/会議用/スタッキング/ChairStacking.m3d")});
}

TEST_F(PartPaletteTest, FolderOfMixedCaseNamesListsOnlyPartFilesIgnoringCase)
{
    const QString folder = PartsFolder("チェア/事務用/回転椅子");
    // The extra files are put in place before the palette opens, so its first reading of the
    // folder already meets them.
    QFile::copy(folder + "/Chair.m3d", folder + "/b.M3D");
    QFile::copy(folder + "/Chair.m3d", folder + "/A.m3d");
    // The temporary QFile creates an empty file and closes it at the end of the statement; only
    // the name matters here.
    QFile(folder + "/c.txt").open(QIODevice::WriteOnly);
    Open();
    QStringList names;
    for (const QString& path : palette->GetItemPaths())
        names << QFileInfo(path).fileName();
    // With case respected, b.M3D would come after both chairs, as capitals sort before small
    // letters. Chair.m3d precedes ChairArm.m3d because the full stop sorts before the letter a.
    EXPECT_EQ(names, (QStringList{"A.m3d", "b.M3D", "Chair.m3d", "ChairArm.m3d"}));
}

TEST_F(PartPaletteTest, ClickAndDragStartThePlacementWithThePickedPart)
{
    Open();
    CTitledPicsWnd& grid = *palette->GetGrid();
    Click(grid, 1);
    // An assertion that stops the test, because the following lines index the list.
    ASSERT_EQ(services.parts.size(), 1u);
    EXPECT_EQ(services.parts[0]->FilePath, palette->GetItemPaths()[1]);
    EXPECT_EQ(services.parts[0]->Name1, skPartMaster(palette->GetItemPaths()[1]).Name1);
    EXPECT_FALSE(services.placements[0].drag);
    EXPECT_TRUE(services.enabled) << "the main window is enabled again";

    // The part's property window stands beside the palette, low, clear of the room.
    services.propertyWindow = true;
    Click(grid, 1);
    // The bottom right pixel of the palette in screen coordinates. For a palette 250 wide and 400
    // high at the screen origin it is (249, 399), and the property window is expected 20 pixels
    // higher, at (249, 379).
    const QPoint corner = palette->mapToGlobal(QPoint(palette->width() - 1, palette->height() - 1));
    EXPECT_EQ(services.propertyWindowAt, corner - QPoint(0, 20));
    services.propertyWindow = false;
    // Drops the second placement again, so the drag below is once more entry 1 of both lists.
    services.parts.pop_back();
    services.placements.pop_back();

    // Press, move 4 pixels: still a click; 5 pixels: a drag, and no click after it.
    const QPoint at = grid.GetItemRect(0).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    // Four pixels on both axes add up to 8, yet still count as a click. The limit of 5 therefore
    // applies to each axis on its own and not to the distance covered.
    QTest::mouseMove(grid.viewport(), at + QPoint(4, 4));
    Settle();
    EXPECT_EQ(services.parts.size(), 1u);
    QTest::mouseMove(grid.viewport(), at + QPoint(5, 0));
    // The release ends a drag and must not count as a click as well; a click here would make three
    // placements instead of two.
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at + QPoint(5, 0));
    Settle();
    ASSERT_EQ(services.parts.size(), 2u);
    EXPECT_TRUE(services.placements[1].drag);
    // The part dragged is the one under the press, item 0, although item 1 was picked last.
    EXPECT_EQ(services.parts[1]->FilePath, palette->GetItemPaths()[0]);

    // While the 3D scene is rebuilt, picks wait.
    services.rebuilding = true;
    Click(grid, 0);
    EXPECT_EQ(services.parts.size(), 2u);
}

TEST_F(PartPaletteTest, APlugInThatRefusesThePartStopsClickAndDrag)
{
    RefusingSink sink;
    host.sink = &sink;
    // The sink is in place before the palette is made and still agrees, so opening goes on as
    // usual; refusing starts only with the next line.
    skPartPalette* refused = Open();
    sink.allow = false;
    Click(*refused->GetGrid(), 0);
    // Selecting an item and calling OnPick(true) takes the way of a drag without moving the mouse.
    refused->GetGrid()->SetSelection(1);
    refused->OnPick(true);
    EXPECT_TRUE(services.parts.empty());
    // Exactly two paths mean one question for each attempt, click and drag alike. This is checked
    // before the third pick, which asks again.
    EXPECT_EQ(sink.paths, (QStringList{refused->GetItemPaths()[0], refused->GetItemPaths()[1]}));
    sink.allow = true;
    refused->OnPick(false);
    // The pick goes through as soon as the plug-in agrees, so a refusal leaves nothing behind that
    // blocks later ones.
    EXPECT_EQ(services.parts.size(), 1u);
}

TEST_F(PartPaletteTest, FavouritesAskBeforeReplacingAndReportOnlyWhatIsTrue)
{
    Open();
    // Commands act on the selected item. The selection is set again before each command, so no
    // step depends on what the previous one left selected.
    palette->GetGrid()->SetSelection(0);
    const QString favorite = PartsFolder("FAVORITE/Chair.m3d");
    const QString registered = platform::ui::LoadString(38346);

    palette->OnPartCommand(33292);
    EXPECT_TRUE(QFileInfo::exists(favorite));
    EXPECT_TRUE(boxes.contains(registered));

    // A same-named file is there now: No keeps it and says nothing of a registration.
    boxes.clear();
    // The registered copy is swapped for an empty file of the same name. Its size then tells the
    // outcome: 0 means it was kept, anything else that it was overwritten.
    QFile::remove(favorite);
    QFile(favorite).open(QIODevice::WriteOnly);
    palette->GetGrid()->SetSelection(0);
    answers = {platform::ui::IDNO};
    palette->OnPartCommand(33292);
    EXPECT_EQ(QFileInfo(favorite).size(), 0);
    EXPECT_FALSE(boxes.contains(registered));

    // A copy that fails is reported, and not called a registration.
    boxes.clear();
    PartFileSystem::Current().copy = [](const QString&, const QString&) { return false; };
    palette->GetGrid()->SetSelection(0);
    // Yes gets past the question about replacing, so the command really reaches the copy that
    // fails.
    answers = {platform::ui::IDYES};
    palette->OnPartCommand(33292);
    EXPECT_FALSE(boxes.contains(registered));
    // Stops the test when nothing was reported, since last() may not be called on an empty list.
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().contains(QStringLiteral("Chair.m3d"))) << boxes.last().toStdString();
}

TEST_F(PartPaletteTest, MoveAndDeleteCheckEveryStep)
{
    Open();
    // The path is held in a variable of its own, because the palette's list changes once the file
    // is moved and could no longer name it.
    const QString chair = palette->GetItemPaths()[0];
    const QString target = PartsFolder("ソファ/応接/ソファ");
    services.classifyFolder = target + "/";

    // A failed move is reported and leaves the file where it was.
    PartFileSystem::Current().rename = [](const QString&, const QString&) { return false; };
    // Copying fails along with renaming, so a move that fell back on copy and delete could not
    // succeed either.
    PartFileSystem::Current().copy = [](const QString&, const QString&) { return false; };
    palette->GetGrid()->SetSelection(0);
    palette->OnPartCommand(33140);
    EXPECT_TRUE(QFileInfo::exists(chair));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("Chair.m3d"));

    // The real file functions are put back, so that the same command on the same file can now
    // succeed.
    PartFileSystem::Current() = PartFileSystem::Real();
    // Of these three layers only 5 and 6 have a catalogue. Layer 3 drops out, which leaves the two
    // kinds checked below, 備品 first and 小物 second.
    host.rows = {{3, QStringLiteral("間仕切り")}, {5, QStringLiteral("備品")}, {6, QStringLiteral("小物")}};
    palette->GetGrid()->SetSelection(0);
    palette->OnPartCommand(33140);
    EXPECT_FALSE(QFileInfo::exists(chair));
    EXPECT_TRUE(QFileInfo::exists(target + "/Chair.m3d"));
    // The folder showed two parts and one has gone to a folder that is not shown, so one is left.
    EXPECT_EQ(palette->GetItemPaths().size(), 1) << "the grid shows what is on disk";
    // The dialog is offered the layers with a catalogue, on the palette's own kind, and the other
    // palettes read their folders again, as the file may have gone to one of them.
    ASSERT_EQ(services.classifyKinds.size(), 2u);
    EXPECT_EQ(services.classifyKinds[0].name, QStringLiteral("備品"));
    EXPECT_EQ(services.classifyKinds[1].code, FolderTreeCodeOfLayer(6));
    EXPECT_EQ(services.classifyCategory, FolderTreeCodeOfLayer(5));
    // A single entry means that only the successful move made the other palettes read again; the
    // failed one before it did not.
    EXPECT_EQ(services.refreshedExcept, std::vector<skThumbnailPalette*>{palette});

    // Delete: No keeps the file; a removal that fails is reported; Yes removes it.
    boxes.clear();
    // ChairArm has become item 0, now that Chair has left the folder.
    const QString arm = palette->GetItemPaths()[0];
    palette->GetGrid()->SetSelection(0);
    answers = {platform::ui::IDNO};
    palette->OnPartCommand(33142);
    EXPECT_TRUE(QFileInfo::exists(arm));
    PartFileSystem::Current().remove = [](const QString&) { return false; };
    palette->GetGrid()->SetSelection(0);
    answers = {platform::ui::IDYES};
    palette->OnPartCommand(33142);
    EXPECT_TRUE(QFileInfo::exists(arm));
    // Three boxes since the list was cleared: the question answered No, the question answered Yes,
    // and the report of the removal that failed.
    EXPECT_EQ(boxes.size(), 3);
    PartFileSystem::Current() = PartFileSystem::Real();
    palette->GetGrid()->SetSelection(0);
    answers = {platform::ui::IDYES};
    palette->OnPartCommand(33142);
    EXPECT_FALSE(QFileInfo::exists(arm));
    EXPECT_TRUE(palette->GetItemPaths().isEmpty());
}

TEST_F(PartPaletteTest, ContextMenuGreysReplacementUnlessOnlyPlacedPartsAreSelected)
{
    Open();
    palette->GetGrid()->SetSelection(0);
    // Builds a new menu on each call, so the state of command 33153 reflects the selection of that
    // moment. When no menu is built the answer is false.
    auto replaceEnabled = [&] {
        std::unique_ptr<QMenu> menu = palette->BuildContextMenu();
        return menu && platform::ui::findCommand(menu.get(), 33153)->isEnabled();
    };
    EXPECT_FALSE(replaceEnabled()) << "nothing selected in the plan";
    std::unique_ptr<QMenu> menu = palette->BuildContextMenu();
    ASSERT_TRUE(menu);
    // These two commands must be absent from the menu, not merely greyed. Leaving entries out can
    // bring separators together, which is what the loop below looks for.
    EXPECT_EQ(platform::ui::findCommand(menu.get(), 40091), nullptr);
    EXPECT_EQ(platform::ui::findCommand(menu.get(), 40148), nullptr);
    QAction* previous = nullptr;
    for (QAction* action : menu->actions()) {
        // A separator is wrong as the first entry, when there is no previous one, and directly
        // after another separator. The last entry is checked after the loop.
        EXPECT_FALSE(action->isSeparator() && (!previous || previous->isSeparator())) << "doubled separator";
        previous = action;
    }
    EXPECT_FALSE(menu->actions().last()->isSeparator());

    skPrimitiveList& list = *document->GetPrimitiveList();
    // The part in the plan uses the catalogue entry of item 0, so replacing it by item 1 has to
    // bring in a different entry.
    const int index = document->AddPartMaster(new skPartMaster(palette->GetItemPaths()[0]));
    auto* part = new skPart(document->GetPartMasterAt(index), 0, 5, nullptr, 0.0, 0.0);
    part->SetMasterIndex(index);
    list.AddTail(part);
    part->Select();
    EXPECT_TRUE(replaceEnabled());

    // Replacing the selected part by the arm chair: one new part in its place, one undo step.
    palette->GetGrid()->SetSelection(1);
    palette->OnPartCommand(33153);
    std::vector<skPart*> live;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* found = dynamic_cast<skPart*>(object))
            live.push_back(found);
    ASSERT_EQ(live.size(), 1u);
    // Replacement makes a new object instead of changing the selected one. Only the two addresses
    // are compared, and the old part is not read.
    EXPECT_NE(live[0], part);
    EXPECT_EQ(live[0]->m_pMaster->FilePath, palette->GetItemPaths()[1]);
    // The entry of the replaced part stays in the document and the arm chair adds its own, hence
    // two.
    EXPECT_EQ(document->GetPartMasters().GetSize(), 2);
}

TEST_F(PartPaletteTest, OpeningShapesAreShownOnThePlanAndDeletedFromTheFile)
{
    Open();
    const QString chair = palette->GetItemPaths()[0];
    palette->GetGrid()->SetSelection(0);
    palette->OnPartCommand(33158);
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38382)}) << "no opening shapes yet";

    // The front outline is 600 by 900. The back one is inset by 100 at the left and right and is
    // lower, 400 by 800, so the two cannot be mistaken for each other.
    const std::vector<skPoint> front{{0, 0}, {600, 0}, {600, 900}, {0, 900}};
    const std::vector<skPoint> back{{100, 0}, {500, 0}, {500, 800}, {100, 800}};
    // Zero means the block was written. The outlines go into the chair's own file, where the same
    // command finds them on its second run.
    ASSERT_EQ(WritePartOutlineBlock(chair, OutlineFrontAndBack, front, back, 600, 600), 0);
    boxes.clear();
    palette->GetGrid()->SetSelection(0);
    palette->OnPartCommand(33158);
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38311)});
    int polygons = 0;
    // The comparison counts as 1 for a polygon and 0 for any other object, so the sum is the
    // number of polygons: one for the front and one for the back.
    for (skPrimitive* object : document->GetPrimitiveList()->GetAliveMembers())
        polygons += dynamic_cast<skPolygon*>(object) != nullptr;
    EXPECT_EQ(polygons, 2);
    // A single Undo has to take both polygons away, so they must have been added as one step.
    document->GetPrimitiveList()->Undo();
    EXPECT_TRUE(document->GetPrimitiveList()->GetAliveMembers().empty()) << "one undo step";

    boxes.clear();
    answers = {platform::ui::IDYES};
    palette->GetGrid()->SetSelection(0);
    palette->OnPartCommand(33151);
    EXPECT_EQ(boxes.last(), platform::ui::LoadString(38206));
    int kind = -1;
    std::vector<skPoint> readFront, readBack;
    // The file is read again directly. The block has to be gone altogether; one with empty
    // outlines would give a different result.
    EXPECT_EQ(ReadPartOutlineBlock(kind, chair, readFront, readBack), PartFileBlockMissing);
}

// A second catalogue of two kinds' worth: Lamp (照明) with Desk (卓上) and Floor (床置), and Plant
// (植物) with Desk (卓上) as well.
static QString MakeOtherCatalogue(const QString& root)
{
    // Makes one folder and its TABNAME.TXT, which holds the caption as UTF-8 behind a byte order
    // mark. Folder names are Latin and captions Japanese, so a list that shows 照明 must have read
    // the caption file and not the folder name.
    const auto folder = [&](const QString& relative, const QString& caption) {
        QDir().mkpath(root + "/" + relative);
        QFile file(root + "/" + relative + "/TABNAME.TXT");
        if (file.open(QIODevice::WriteOnly))
            file.write("\xEF\xBB\xBF" + caption.toUtf8());
    };
    folder("Lamp", QStringLiteral("照明"));
    folder("Lamp/Desk", QStringLiteral("卓上"));
    folder("Lamp/Floor", QStringLiteral("床置"));
    folder("Plant", QStringLiteral("植物"));
    folder("Plant/Desk", QStringLiteral("卓上"));
    return root;
}

TEST_F(PartPaletteTest, ClassificationDialogOffersTheTabKindsAndGivesAFolderOfTheChosenOne)
{
    Open();
    // Deletes its folder when it goes out of scope. It is declared before the dialog, so the
    // catalogue outlasts the dialog that reads it.
    QTemporaryDir scratch;
    const QString other = MakeOtherCatalogue(scratch.filePath("acc"));
    const std::vector<ClassifyTabKind> kinds = {
        {QStringLiteral("備品"), FolderTreeCodeOfLayer(5), platform::paths::toStoredPath(data.filePath("parts"))},
        {QStringLiteral("小物"), FolderTreeCodeOfLayer(6), platform::paths::toStoredPath(other)}};
    // The palette's position at the three levels, handed to the dialog so that it can open on the
    // same folder.
    const int indices[3] = {palette->GetFolderIndex(0), palette->GetFolderIndex(1), palette->GetFolderIndex(2)};
    skClassifyPartDialog dialog(kinds, FolderTreeCodeOfLayer(5), indices);
    ASSERT_TRUE(dialog.Create());
    // The palette's own kind opens on the folder it shows.
    EXPECT_EQ(dialog.GetTabKindList()->currentText(), QStringLiteral("備品"));
    EXPECT_TRUE(dialog.GetTabKindList()->isEnabled());
    EXPECT_EQ(dialog.GetList(0)->currentText(), QStringLiteral("チェア"));
    EXPECT_EQ(dialog.GetList(1)->currentText(), QStringLiteral("事務用"));
    EXPECT_EQ(dialog.GetList(2)->currentText(), QStringLiteral("回転椅子"));
    // Index 2 is テーブル. Setting the index and then calling the handler refills the lower lists,
    // which end on its first folders, 会議用 and 丸型.
    dialog.GetList(0)->setCurrentIndex(2);
    dialog.OnLevelChanged(0);
    EXPECT_EQ(dialog.GetList(1)->currentText(), QStringLiteral("会議用"));
    EXPECT_EQ(dialog.GetList(2)->currentText(), QStringLiteral("丸型"));
    // Both sides are turned into absolute paths, so a trailing separator or the stored form of the
    // path makes no difference.
    EXPECT_EQ(QDir(platform::paths::toFileSystemPath(dialog.GetSelectedFolderPath())).absolutePath(),
              QDir(PartsFolder("テーブル/会議用/丸型")).absolutePath());

    // Another kind: its first folders, as deep as its tree goes.
    dialog.GetTabKindList()->setCurrentIndex(1);
    dialog.OnTabKindChanged();
    EXPECT_EQ(dialog.GetList(0)->currentText(), QStringLiteral("照明"));
    EXPECT_EQ(dialog.GetList(1)->currentText(), QStringLiteral("卓上"));
    EXPECT_FALSE(dialog.GetList(2)->isEnabled());
    // The deepest path of this catalogue is Lamp/Desk, two levels, so the third list has nothing
    // to offer and is disabled.
    EXPECT_EQ(dialog.m_levelCount, 2);
    // Chooses 床置 below 照明 first, so that the change to 植物 afterwards meets a caption it cannot
    // keep and has to fall back.
    dialog.GetList(1)->setCurrentIndex(1);
    dialog.OnLevelChanged(1);
    dialog.GetList(0)->setCurrentIndex(1);
    dialog.OnLevelChanged(0);
    EXPECT_EQ(dialog.GetList(1)->currentText(), QStringLiteral("卓上")) << "床置 is not among 植物's folders";
    EXPECT_FALSE(dialog.GetList(1)->isEnabled()) << "one folder leaves nothing to choose";
    EXPECT_EQ(QDir(platform::paths::toFileSystemPath(dialog.GetSelectedFolderPath())).absolutePath(),
              QDir(other + "/Plant/Desk").absolutePath());
}

TEST_F(PartPaletteTest, ClassificationDialogKeepsTheDoorCatalogueToItselfAndStopsAtAnEmptyTree)
{
    QTemporaryDir scratch;
    // The door catalogue holds nothing but SEARCH. As all three lists stay disabled and the level
    // count is 0, that folder does not count as one to choose.
    QDir().mkpath(scratch.filePath("doors/SEARCH"));
    const std::vector<ClassifyTabKind> kinds = {
        {QStringLiteral("備品"), FolderTreeCodeOfLayer(5), platform::paths::toStoredPath(data.filePath("parts"))},
        {QStringLiteral("建具"), FolderTreeCodeOfLayer(4), platform::paths::toStoredPath(scratch.filePath("doors"))}};
    EXPECT_EQ(FolderTreeCodeOfLayer(4), 0);
    // Code 0 belongs to the door layer, so the dialog must open on 建具 although it is second in the
    // list, and the kind cannot be changed. No starting folder is given.
    skClassifyPartDialog dialog(kinds, 0, nullptr);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetTabKindList()->currentText(), QStringLiteral("建具"));
    EXPECT_FALSE(dialog.GetTabKindList()->isEnabled());
    EXPECT_TRUE(dialog.m_tabKindDisabled);
    for (int level = 0; level < 3; ++level)
        EXPECT_FALSE(dialog.GetList(level)->isEnabled()) << level;
    EXPECT_EQ(dialog.m_levelCount, 0);
    // With no level to choose from, the selected folder is the root of the catalogue itself.
    EXPECT_EQ(QDir(platform::paths::toFileSystemPath(dialog.GetSelectedFolderPath())).absolutePath(),
              QDir(scratch.filePath("doors")).absolutePath());
}

// Parts that a dropped link brought into the extraction folder: the grid's notice files them into
// the folder shown and selects the first, which becomes the current part file; taken otherwise
// (command 40020) they go to the favourites.
TEST_F(PartPaletteTest, DownloadedPartsLandInTheFolderShownOrTheFavourites)
{
    Open();
    QTemporaryDir extract;
    services.extract = extract.path();
    const QString chair = palette->GetItemPaths()[0];
    // The copy gets a name that the shown folder does not contain yet, so filing it meets no file
    // of the same name.
    ASSERT_TRUE(QFile::copy(chair, extract.filePath("Downloaded.m3d")));
    palette->OnDownloadStored();
    const QString shown = PartsFolder("チェア/事務用/回転椅子/Downloaded.m3d");
    EXPECT_TRUE(QFileInfo::exists(shown));
    EXPECT_TRUE(palette->GetItemPaths().contains(shown));
    EXPECT_EQ(palette->GetSelectedPath(), shown);
    EXPECT_EQ(services.currentPartFile, shown);

    ASSERT_TRUE(QFile::copy(chair, extract.filePath("Second.m3d")));
    palette->TakeDownloadedParts();
    const QString favorite = PartsFolder("FAVORITE/Second.m3d");
    EXPECT_TRUE(QFileInfo::exists(favorite));
    EXPECT_EQ(services.currentPartFile, favorite);
    // The favourites are the last entry of the first list, and the palette has switched to them.
    EXPECT_EQ(palette->GetFolderList(0)->currentIndex(), palette->GetFolderList(0)->count() - 1);
    // The parts are moved and not copied: after both rounds nothing is left in the extraction
    // folder.
    EXPECT_TRUE(QDir(extract.path()).isEmpty());
}
