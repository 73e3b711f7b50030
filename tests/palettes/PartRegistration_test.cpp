// The part commands that write shapes and properties into a part file of the catalogue: the
// plan symbol and the three areas drawn on the plan with a reference point, the elevation
// symbol, the registration dialog (property change and saving as another part) and the outline
// drawn on the plan.
#include "CatalogueFixture.h"

#include "core/controlpoint/skControlPoint.h"
#include "core/pickpoint/skPickPoint.h"
#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "palettes/PaletteText.h"
#include "palettes/PartFileEditing.h"
#include "palettes/skAttrChangeDialog.h"
#include "palettes/skAttrChangeDialog3.h"
#include "palettes/skAttrExChangeDialog.h"
#include "palettes/skBathMergeDialog.h"
#include "palettes/skKaikoMergeDialog.h"
#include "palettes/skPartPalette.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>

using namespace palettetest;

namespace {

// Reads one block of a part file as raw bytes, so a test can compare a block before and after a
// command and prove that nothing was written. The model defaults to -1; the elevation symbol is
// read with model 0 instead.
QByteArray Block(const QString& path, int id, int model = -1)
{
    QByteArray bytes;
    // The return code is not looked at. Callers judge by the bytes alone, which start out empty.
    ModelFileAccess().Mmi_GetExtendBlockData(path, model, id, &bytes);
    return bytes;
}

// Opens the part palette on a folder of chairs and leaves its first part as the target. A test
// draws and selects shapes on the plan, arms the answers for the dialog and message boxes, calls
// Run with a command id, then reads the part file back through the block readers. The answers have
// to be armed before Run, because the dialogs open inside it.
class RegistrationTest : public CatalogueTest
{
protected:
    // The folder list is filled by the time the first Settle returns, so the index can be set only
    // after it. OnFolderLevelChanged is then called by hand, and the second Settle lets the grid
    // fill before its first path is taken.
    RegistrationTest()
    {
        palette = Make<skPartPalette>(151, 5);
        Settle();
        QComboBox* list = palette->GetFolderList(0);
        list->setCurrentIndex(1); // チェア / 事務用 / 回転椅子: Chair, ChairArm
        palette->OnFolderLevelChanged(0);
        Settle();
        // QStringList::value gives an empty string when the list is empty, so a folder without
        // parts shows up as failed reads in the tests and not as a crash here.
        chair = palette->GetItemPaths().value(0);
    }
    // The handler is shared static state, and the tests install lambdas that capture their own
    // locals by reference. Clearing it here keeps a later test from calling into a finished one.
    ~RegistrationTest() override { FileDialogs::SetHandler({}); }

    skPrimitiveList& Plan() { return *document->GetPrimitiveList(); }
    // Adds the object to the plan and selects it, since the part commands work on what is
    // selected. The tests do not delete these objects themselves; Plan().DeleteAll() clears them
    // between cases.
    template <class T>
    T* Draw(T* object)
    {
        Plan().AddTail(object);
        object->Select();
        return object;
    }
    // Draws a selected four-cornered polygon, going round from (x1, y1) by way of (x2, y1). The
    // first corner is not repeated at the end.
    skPolygon* Rectangle(double x1, double y1, double x2, double y2)
    {
        return Draw(new skPolygon(std::vector<skPoint>{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, 0, 0, 0, 0));
    }
    // Arms the answer for the next registration dialog. The callback fills the open dialog and
    // returns true to close it with OK or false for Cancel; the tests count the answered ones in
    // dialogsAnswered.
    void AnswerDialog(std::function<bool(skAttrChangeDialog3&)> fill) { AnswerModal<skAttrChangeDialog3>(fill); }
    // Selects the first grid item again before each command, so a test running several commands
    // does not depend on what the previous one left selected. That item is the part whose path is
    // kept in chair.
    void Run(unsigned command)
    {
        palette->GetGrid()->SetSelection(0);
        palette->OnPartCommand(command);
    }
    // Static, so that dialog callbacks without any capture can call it too.
    static void SetText(skAttrChangeDialog3& dialog, unsigned id, const QString& text)
    {
        dialog.GetDlgItemAs<QLineEdit>(id)->setText(text);
    }
    // The bounds of the symbol a block holds (through the plan symbol reader).
    skRect SymbolBounds(const QString& path)
    {
        int handle = 0;
        // An EXPECT and not an ASSERT: the fatal googletest macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_EQ(ModelFileAccess().Mmi_GetSymbolBlockHandle(path, &handle), 0);
        skPartMaster read;
        skPartMaster::BuildSymbol(handle, read, 1.0);
        skRect bounds;
        read.GetSymbolBounds(bounds);
        return bounds;
    }

    skPartPalette* palette = nullptr;
    // Path of the part file the commands write to, taken from the grid's first item, the same one
    // Run selects.
    QString chair;
};

} // namespace

// Stored coordinates are the drawn ones minus the reference point. With the reference at (1000,
// 2000), the rectangle from (1000, 2000) to (1600, 2500) is stored as (0, 0) to (600, 500), and
// the pick point at (1300, 2500) as (300, 500).
TEST_F(RegistrationTest, PlanSymbolIsStoredWithTheReferencePointAtTheOrigin)
{
    Rectangle(1000, 2000, 1600, 2500);
    Draw(new skControlPoint(skPoint(1000, 2000), 0));
    Draw(new skPickPoint(0, 0, 1300, 2500));
    AnswerDialog([](skAttrChangeDialog3& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(skAttrChangeDialog3::IDC_NAME), QStringLiteral("回転椅子"));
        SetText(dialog, skAttrChangeDialog3::IDC_NAME, QStringLiteral("登録チェア"));
        // The row index of this list is what the file holds afterwards: row 4 is read back below
        // as PlacementKind 4.
        dialog.GetDlgItemAs<QComboBox>(skAttrChangeDialog3::IDC_HEIGHT_METHOD)->setCurrentIndex(4);
        return true;
    });
    Run(33143);
    // Fatal on purpose: without an answered dialog the checks below would be reading the file as
    // it was before the command.
    ASSERT_EQ(dialogsAnswered, 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();

    const skRect bounds = SymbolBounds(chair);
    EXPECT_NEAR(bounds.x1, 0, 1e-6);
    EXPECT_NEAR(bounds.y1, 0, 1e-6);
    EXPECT_NEAR(bounds.x2, 600, 1e-6);
    EXPECT_NEAR(bounds.y2, 500, 1e-6);
    skPartMaster read;
    ASSERT_EQ(ReadPartFileInfo(chair, read), PartFileOk);
    EXPECT_EQ(read.Name1, QStringLiteral("登録チェア"));
    // The dialog has one name box, and its text goes into both name fields of the part.
    EXPECT_EQ(read.Name2, QStringLiteral("登録チェア"));
    EXPECT_EQ(read.PlacementKind, 4);
    ASSERT_EQ(ReadPartPickPointBlock(chair, read), PartFileOk);
    // The count has to be certain before element 0 is used on the next lines.
    ASSERT_EQ(read.PickPoints.GetSize(), 1);
    auto* pick = dynamic_cast<skPickPoint*>(read.PickPoints[0]);
    ASSERT_NE(pick, nullptr);
    EXPECT_NEAR(pick->m_x, 300, 1e-6);
    EXPECT_NEAR(pick->m_y, 500, 1e-6);
}

// Each case must end with exactly one message, no dialog and unchanged blocks. The reference point
// is refused at the corner (1600, 2500) for the plan symbol, and for the solid area already when
// its y alone is the largest, as at (1000, 2500).
TEST_F(RegistrationTest, SelectionsThatCannotBeRegisteredWriteNothing)
{
    struct Case
    {
        const char* name;
        unsigned command;
        std::vector<skPoint> reference; // none, or one control point
        bool shape;
        // String table id of the one message the case expects.
        unsigned message;
    } cases[] = {
        {"shapes without a reference point", 33143, {}, true, 38452},
        {"reference point at the upper right", 33143, {{1600, 2500}}, true, 38451},
        {"reference point on the largest y (solid area)", 33236, {{1000, 2500}}, true, 38451},
        {"plan symbol without shapes", 33143, {{1000, 2000}}, false, 38490},
    };
    // Both blocks are read once before the loop, so every case is compared with the untouched
    // file, and a write by one case cannot become the expected value of the next.
    const QByteArray symbol = Block(chair, PartFileBlock::PlanSymbol);
    const QByteArray solid = Block(chair, PartFileBlock::SolidArea);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plan and the message list carry over from the previous case, so both are emptied
        // first. Otherwise an old rectangle would give the case without shapes something to
        // register.
        Plan().DeleteAll();
        boxes.clear();
        if (c.shape)
            Rectangle(1000, 2000, 1600, 2500);
        for (const skPoint& at : c.reference)
            Draw(new skControlPoint(at, 0));
        Run(c.command);
        // Comparing the whole list also proves that no second message followed the refusal.
        EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(c.message)});
        EXPECT_EQ(dialogsAnswered, 0);
        EXPECT_EQ(Block(chair, PartFileBlock::PlanSymbol), symbol);
        EXPECT_EQ(Block(chair, PartFileBlock::SolidArea), solid);
    }
}

TEST_F(RegistrationTest, AreasTakeTheirShapesAndSquareMetresAndCanBeEmptied)
{
    skPartMaster before;
    ASSERT_EQ(ReadPartSizeBlock(chair, before), PartFileOk);
    Rectangle(1000, 2000, 1600, 2500);
    Draw(new skControlPoint(skPoint(1000, 1900), 0));
    // Starts at a value no area can have, so a dialog that did not open fails the check below.
    double shown = -1;
    AnswerDialog([&](skAttrChangeDialog3& dialog) {
        shown = dialog.GetDlgItemText(skAttrChangeDialog3::IDC_WORK_AREA).toDouble();
        return true;
    });
    Run(33251);
    EXPECT_DOUBLE_EQ(shown, 0.3) << "600 x 500 mm";
    skPartMaster read;
    ASSERT_EQ(ReadPartWorkAreaBlock(chair, read), PartFileOk);
    ASSERT_EQ(read.WorkAreaShapes.GetSize(), 1);
    const skRect area = read.GetWorkAreaBounds();
    EXPECT_NEAR(area.x1, 0, 1e-6);
    EXPECT_NEAR(area.y1, 100, 1e-6);
    EXPECT_NEAR(area.x2, 600, 1e-6);
    EXPECT_NEAR(area.y2, 600, 1e-6);
    // The size block holds the plan box and the areas together. Writing the work area rewrites
    // that block, so the solid area and the box width have to be carried over from what was there.
    ASSERT_EQ(ReadPartSizeBlock(chair, read), PartFileOk);
    EXPECT_DOUBLE_EQ(read.WorkArea, 0.3);
    EXPECT_DOUBLE_EQ(read.SolidArea, before.SolidArea) << "the other areas are kept";
    // The plan box comes from the symbol block's box.
    EXPECT_NEAR(read.PlanBox.x1, 0, 1e-6);
    // Only the width is compared with the earlier box, because the left edge is checked on its own
    // to be 0.
    EXPECT_NEAR(read.PlanBox.x2 - read.PlanBox.x1, before.PlanBox.x2 - before.PlanBox.x1, 1e-6);

    // Nothing selected: Yes to the question empties the work area.
    Plan().DeleteAll();
    // The dialog still opens after the Yes, so both the box answer and the dialog answer are
    // needed for this run.
    answers = {platform::ui::IDYES};
    AnswerDialog([](skAttrChangeDialog3&) { return true; });
    Run(33251);
    // The message list was not cleared since the start of the test, so a single entry also shows
    // that the first run raised no box.
    EXPECT_EQ(boxes, QStringList{FormatTableString(36370, {platform::ui::LoadString(38050)})});
    // A fresh object, so that the shape read after the first run cannot be taken for what the file
    // holds now.
    skPartMaster emptied;
    ASSERT_EQ(ReadPartWorkAreaBlock(chair, emptied), PartFileOk);
    EXPECT_EQ(emptied.WorkAreaShapes.GetSize(), 0);
    ASSERT_EQ(ReadPartSizeBlock(chair, emptied), PartFileOk);
    EXPECT_EQ(emptied.WorkArea, 0.0);
}

// Storing an area also needs the box in the plan symbol block, because the plan box of the size
// block is taken from it. A symbol block cut short therefore has to stop the solid area command
// before its dialog, with nothing written.
TEST_F(RegistrationTest, ASymbolBlockTooShortForItsBoxIsRefusedWithAMessage)
{
    // 40 bytes: the box's four reals would reach byte 60.
    ASSERT_EQ(ModelFileAccess().Mmi_SetExtendBlockData(chair, -1, PartFileBlock::PlanSymbol, QByteArray(40, 'x')), 0);
    const QByteArray solid = Block(chair, PartFileBlock::SolidArea);
    Rectangle(1000, 2000, 1600, 2500);
    Draw(new skControlPoint(skPoint(1000, 2000), 0));
    // Armed although no dialog is expected: one that did open would be closed and counted, and the
    // check on dialogsAnswered would then fail.
    AnswerDialog([](skAttrChangeDialog3&) { return true; });
    Run(33236);
    EXPECT_EQ(dialogsAnswered, 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QFileInfo(chair).fileName())) << boxes[0].toStdString();
    EXPECT_EQ(Block(chair, PartFileBlock::SolidArea), solid);
    // A refusal must leave the palette usable, with the busy state ended and the services enabled.
    EXPECT_FALSE(palette->IsBusy());
    EXPECT_TRUE(services.enabled);
}

// The selection is one that could be registered, so the file's permissions are the only reason for
// the refusal. It comes before the dialog, sparing the user from filling in something that cannot
// be saved.
TEST_F(RegistrationTest, ReadOnlyPartFileIsNotWritten)
{
    QFile::setPermissions(chair, QFile::ReadOwner | QFile::ReadUser);
    Rectangle(1000, 2000, 1600, 2500);
    Draw(new skControlPoint(skPoint(1000, 2000), 0));
    Run(33143);
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38443)});
    EXPECT_EQ(dialogsAnswered, 0);
}

// The elevation symbol belongs to model 0 of the file, while the other blocks compared here are
// read with model -1. Its command asks in a message box instead of the registration dialog, and
// needs no reference point.
TEST_F(RegistrationTest, ElevationSymbolLeavesThePlanBoxAreasAndPropertiesAsTheyWere)
{
    const QByteArray sizes = Block(chair, PartFileBlock::Size);
    const QByteArray properties = Block(chair, PartFileBlock::Properties);
    const QByteArray symbol = Block(chair, PartFileBlock::PlanSymbol);
    Rectangle(0, 0, 600, 1100);
    answers = {platform::ui::IDOK};
    Run(33306);
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38434)});
    EXPECT_FALSE(Block(chair, PartFileBlock::ElevationSymbol, 0).isEmpty());
    EXPECT_EQ(Block(chair, PartFileBlock::Size), sizes);
    EXPECT_EQ(Block(chair, PartFileBlock::Properties), properties);
    EXPECT_EQ(Block(chair, PartFileBlock::PlanSymbol), symbol);

    // Cancel to the question writes nothing; nothing selected is refused first.
    ASSERT_EQ(ModelFileAccess().Mmi_SetExtendBlockData(chair, 0, PartFileBlock::ElevationSymbol, {}), 0);
    boxes.clear();
    answers = {platform::ui::IDCANCEL};
    Run(33306);
    EXPECT_TRUE(Block(chair, PartFileBlock::ElevationSymbol, 0).isEmpty());
    Plan().DeleteAll();
    boxes.clear();
    Run(33306);
    // The refusal is the sole entry, so the question from the earlier runs was not asked this
    // time.
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38491)});
}

// The save button inside the dialog writes the values typed so far to another file, and OK or
// Cancel then decides about the first one. The price 12800 is in the box at the click and reaches
// the copy; the 99 typed after it reaches neither file, since the dialog is cancelled.
TEST_F(RegistrationTest, PropertyChangeWritesTheDialogAndSavingAsAnotherPartLeavesTheFirstFile)
{
    const QString copy = QFileInfo(chair).absolutePath() + "/ChairCopy.m3d";
    FileDialogs::SetHandler([&](const FileDialogRequest& request) {
        EXPECT_TRUE(request.save);
        return FileDialogAnswer{true, copy, false};
    });
    const QByteArray original = Block(chair, PartFileBlock::Properties);
    skPartMaster first;
    ASSERT_EQ(ReadPartProperties(chair, first), PartFileOk);
    AnswerDialog([&](skAttrChangeDialog3& dialog) {
        // The box shows only the whole number at the start of the stored price, so the expected
        // text goes through the same helper.
        EXPECT_EQ(dialog.GetDlgItemText(skAttrChangeDialog3::IDC_PRICE), WholePriceText(first.Price));
        SetText(dialog, skAttrChangeDialog3::IDC_PRICE, QStringLiteral("12800"));
        SetText(dialog, skAttrChangeDialog3::IDC_REMARKS1, QStringLiteral("備考です"));
        dialog.GetDlgItemAs<QPushButton>(skAttrChangeDialog3::IDC_SAVE_AS)->click();
        SetText(dialog, skAttrChangeDialog3::IDC_PRICE, QStringLiteral("99"));
        return false; // Cancel after the copy was saved
    });
    Run(33141);
    EXPECT_EQ(dialogsAnswered, 1);
    EXPECT_EQ(Block(chair, PartFileBlock::Properties), original) << "the first file stays as it was";
    skPartMaster saved;
    ASSERT_EQ(ReadPartProperties(copy, saved), PartFileOk);
    EXPECT_EQ(saved.Price, QStringLiteral("12800"));
    // Remarks are kept in the data block under a key and not among the properties, hence the
    // second read of the copy.
    ASSERT_EQ(ReadPartDataBlock(copy, saved), PartFileOk);
    QString remarks;
    saved.GetDataItem(QStringLiteral("REMARKS1"), nullptr, &remarks);
    EXPECT_EQ(remarks, QStringLiteral("備考です"));

    // OK on the first file writes it.
    AnswerDialog([&](skAttrChangeDialog3& dialog) {
        SetText(dialog, skAttrChangeDialog3::IDC_PRICE, QStringLiteral("4500"));
        return true;
    });
    // Run picks item 0 again, which must still be the first part although the copy was saved into
    // the same folder.
    Run(33141);
    skPartMaster changed;
    ASSERT_EQ(ReadPartProperties(chair, changed), PartFileOk);
    EXPECT_EQ(changed.Price, QStringLiteral("4500"));
}

// The target folder does not exist, so the copy fails while the dialog is open. The dialog must
// then go on working on the first file: the 777 typed afterwards is written there by OK and not to
// the path that failed.
TEST_F(RegistrationTest, AFailedCopyToAnotherPartIsToldAndTheFirstFileStaysInHand)
{
    const QString copy = QFileInfo(chair).absolutePath() + "/missing/ChairCopy.m3d";
    FileDialogs::SetHandler([&](const FileDialogRequest&) { return FileDialogAnswer{true, copy, false}; });
    AnswerDialog([&](skAttrChangeDialog3& dialog) {
        dialog.GetDlgItemAs<QPushButton>(skAttrChangeDialog3::IDC_SAVE_AS)->click();
        SetText(dialog, skAttrChangeDialog3::IDC_PRICE, QStringLiteral("777"));
        return true;
    });
    boxes.clear();
    Run(33141);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("ファイルの保存に失敗しました。")});
    EXPECT_FALSE(QFileInfo::exists(copy));
    skPartMaster changed;
    ASSERT_EQ(ReadPartProperties(chair, changed), PartFileOk);
    EXPECT_EQ(changed.Price, QStringLiteral("777")) << "OK still writes the first file";
}

// Without the registration flag the property command opens the plain change dialog: its texts
// and areas are written into the file, its power consumption box is not taken, Cancel writes
// nothing.
TEST_F(RegistrationTest, ThePropertyChangeDialogWritesTextsAndAreasOnly)
{
    // Has to be set before Run, as the command chooses between the two dialogs when it is called.
    services.registrationDialog = false;
    skPartMaster before;
    ASSERT_EQ(ReadPartProperties(chair, before), PartFileOk);
    const QByteArray original = Block(chair, PartFileBlock::Properties);
    AnswerModal<skAttrChangeDialog>([](skAttrChangeDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(skAttrChangeDialog::IDC_NAME), QStringLiteral("回転椅子"));
        EXPECT_EQ(dialog.GetDlgItemText(skAttrChangeDialog::IDC_STORAGE_UNIT), QStringLiteral("fm"));
        EXPECT_TRUE(dialog.GetDlgItem(skAttrChangeDialog::IDC_TOTAL)->isHidden());
        dialog.GetDlgItemAs<QLineEdit>(skAttrChangeDialog::IDC_PRICE)->setText(QStringLiteral("99"));
        return false;
    });
    Run(33141);
    ASSERT_EQ(dialogsAnswered, 1);
    // The 99 was typed before Cancel, so equal bytes show that edits stay in the dialog until OK.
    EXPECT_EQ(Block(chair, PartFileBlock::Properties), original);

    AnswerModal<skAttrChangeDialog>([](skAttrChangeDialog& dialog) {
        const auto set = [&](unsigned id, const char* text) {
            dialog.GetDlgItemAs<QLineEdit>(id)->setText(QString::fromUtf8(text));
        };
        set(skAttrChangeDialog::IDC_NAME, "変更チェア");
        set(skAttrChangeDialog::IDC_NUMBER, "CH-2");
        set(skAttrChangeDialog::IDC_PRICE, "5600");
        set(skAttrChangeDialog::IDC_WATT, "120");
        set(skAttrChangeDialog::IDC_SOLID_AREA, "1.5");
        set(skAttrChangeDialog::IDC_STORAGE, "2");
        return true;
    });
    Run(33141);
    ASSERT_EQ(dialogsAnswered, 2);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    skPartMaster after;
    ASSERT_EQ(ReadPartProperties(chair, after), PartFileOk);
    EXPECT_EQ(after.Name1, QStringLiteral("変更チェア"));
    EXPECT_EQ(after.Name2, QStringLiteral("変更チェア"));
    EXPECT_EQ(after.Number2, QStringLiteral("CH-2"));
    EXPECT_EQ(after.Price, QStringLiteral("5600"));
    EXPECT_EQ(after.Maker, before.Maker);
    // The 120 typed above is dropped, and the stored value stays as it was read before the dialog.
    EXPECT_EQ(after.Watt, before.Watt);
    ASSERT_EQ(ReadPartSizeBlock(chair, after), PartFileOk);
    EXPECT_EQ(after.SolidArea, 1.5);
    EXPECT_EQ(after.AllowedStorage, 2.0);
}

// The outline comes from the part file and needs nothing drawn or selected on the plan. Each side
// gets one label, the front first, and the same number of elements.
TEST_F(RegistrationTest, OutlineIsDrawnFrontAndBackInOneUndoStep)
{
    Run(33157);
    int texts = 0, others = 0;
    QStringList labels;
    for (skPrimitive* object : Plan().GetAliveMembers()) {
        if (auto* text = dynamic_cast<skString*>(object)) {
            ++texts;
            labels << text->m_text;
        } else {
            ++others;
        }
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("表"), QStringLiteral("裏")}));
    EXPECT_GT(others, 0);
    // An odd number would mean that an element was drawn on one side and missed on the other.
    EXPECT_EQ(others % 2, 0) << "every outline element twice";
    EXPECT_TRUE(document->IsModified());
    // Undo is called once: with the two sides in separate steps, one of them would still be on the
    // plan.
    Plan().Undo();
    EXPECT_TRUE(Plan().GetAliveMembers().empty());
}

TEST(PartFileEditing, PriceIsShownAsTheWholeNumberAtItsStart)
{
    const std::pair<const char*, const char*> cases[] = {
        {"12800", "12800"}, {"12800.7", "12800"}, {" 350円", "350"}, {"", ""}, {"abc", ""}, {"-20", "-20"},
    };
    for (const auto& [text, whole] : cases)
        EXPECT_EQ(WholePriceText(QString::fromUtf8(text)), QString::fromUtf8(whole)) << text;
}

// Two measures are followed: the bounds of the drawn shapes and the box stored in the block.
// Doubling the set width scales both by 2 in x and leaves the depth alone. A box 600 wide becomes
// 1200 wide and is stored from -600 to 600.
TEST_F(RegistrationTest, ExtendedPropertiesScaleThePlanSymbolToTheSetSize)
{
    const skRect before = SymbolBounds(chair);
    const double width = before.x2 - before.x1, depth = before.y2 - before.y1;
    skRect box;
    ASSERT_EQ(ReadPlanSymbolBox(chair, box), SymbolBoxRead::Read);
    const double boxWidth = box.x2 - box.x1;
    // The scale is the new width divided by this one, so a box without width would make the rest
    // meaningless.
    ASSERT_GT(boxWidth, 0);
    AnswerModal<skAttrExChangeDialog>([&](skAttrExChangeDialog& dialog) {
        EXPECT_DOUBLE_EQ(dialog.GetDlgItemText(skAttrExChangeDialog::IDC_SYMBOL_WIDTH).toDouble(), boxWidth);
        // QString::number writes six significant digits, so the 1e-6 tolerances below hold as long
        // as twice the box width fits into them.
        dialog.SetDlgItemText(skAttrExChangeDialog::IDC_SET_WIDTH, QString::number(2 * boxWidth));
        // This is the height of the part, which goes into its properties; it has no effect on the
        // depth of the plan symbol.
        dialog.SetDlgItemText(skAttrExChangeDialog::IDC_SET_HEIGHT, QStringLiteral("720"));
        return true;
    });
    Run(33156);
    ASSERT_EQ(dialogsAnswered, 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    const skRect after = SymbolBounds(chair);
    EXPECT_NEAR(after.x2 - after.x1, 2 * width, 1e-6);
    EXPECT_NEAR(after.y2 - after.y1, depth, 1e-6);
    ASSERT_EQ(ReadPlanSymbolBox(chair, box), SymbolBoxRead::Read);
    EXPECT_NEAR(box.x1, -boxWidth, 1e-6) << "the box is centred on the origin";
    EXPECT_NEAR(box.x2, boxWidth, 1e-6);
    skPartMaster read;
    ASSERT_EQ(ReadPartProperties(chair, read), PartFileOk);
    EXPECT_EQ(read.Height, 720);
}

// Rescaling must either succeed as a whole or change nothing. A bad record can follow a valid
// header, so a failure found late must not leave the header already scaled.
TEST(RescaleSymbolBlock, RecordsReachingPastTheBlockLeaveItAsItWas)
{
    PrimitiveArray none;
    const QByteArray header = ComposeSymbolBlock(600, 400, none);
    // Builds a line record: a four-letter tag, six zero bytes, a four-byte point count and then
    // the points. The count and the number of point bytes are given separately so that they can
    // contradict each other; one point takes 17 bytes.
    auto line = [](quint32 count, int pointBytes) {
        QByteArray record("LINS");
        record += QByteArray(6, '\0');
        record += QByteArray(reinterpret_cast<const char*>(&count), 4);
        record += QByteArray(pointBytes, '\0');
        return record;
    };
    // The count 0x10000000 times 17 bytes is 4563402752, which no longer fits into 32 bits, so the
    // length check has to hold for such products too. The header cut to 59 bytes is one short of
    // the end of its box.
    const struct
    {
        const char* name;
        QByteArray block;
        bool scaled;
    } cases[] = {
        {"header only", header, true},
        {"one whole point", header + line(1, 17), true},
        {"shorter than its box", header.left(59), false},
        {"a count past the end", header + line(0x10000000, 17), false},
        {"a text cut short", header + QByteArray("CHAR") + QByteArray(10, '\0'), false},
    };
    for (const auto& c : cases) {
        // The function works in place, so each case gets its own copy and the original stays for
        // the comparison.
        QByteArray block = c.block;
        // The new size and the factors agree: 600 x 400 becomes 1200 x 400 with 2 in x and 1 in y.
        EXPECT_EQ(RescaleSymbolBlock(block, 1200, 400, 2, 1), c.scaled) << c.name;
        if (!c.scaled)
            EXPECT_EQ(block, c.block) << c.name;
    }
}

// The mode chosen in the dialog decides how many shapes must be selected: one for the front alone,
// two when front and back each have their own. The shapes keep their plan coordinates, so the back
// outline still starts at x 2900.
TEST_F(RegistrationTest, OpeningShapeIsTakenFromTheSelectedPolylines)
{
    auto chooseMode = [this](unsigned button) {
        // The button is captured by value because this callback runs during the later Run, when
        // the call to chooseMode has already returned.
        AnswerModal<skKaikoMergeDialog>([button](skKaikoMergeDialog& dialog) {
            dialog.CheckRadioButton(skKaikoMergeDialog::IDC_FRONT, skKaikoMergeDialog::IDC_BOTH_OWN, button);
            return true;
        });
    };
    Rectangle(-200, -200, 200, 200);
    Rectangle(2900, -100, 3100, 100);
    chooseMode(skKaikoMergeDialog::IDC_BOTH_OWN);
    Run(33150);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    int kind = -1;
    std::vector<skPoint> front, back;
    ASSERT_EQ(ReadPartOutlineBlock(kind, chair, front, back), PartFileOk);
    EXPECT_EQ(kind, OutlineFrontAndBack);
    // Fatal, since the next check indexes four points.
    ASSERT_EQ(back.size(), 4u);
    EXPECT_NEAR(std::min({back[0].x, back[1].x, back[2].x, back[3].x}), 2900, 1e-6);

    // Refusals: nothing more is written.
    const struct
    {
        const char* name;
        std::vector<std::array<double, 4>> shapes;
        unsigned button, message;
    } cases[] = {
        {"two shapes wanted, one given", {{-200, -200, 200, 200}}, skKaikoMergeDialog::IDC_BOTH_OWN, 38470},
        {"one shape wanted, two given", {{-200, -200, 200, 200}, {-100, -100, 100, 100}}, skKaikoMergeDialog::IDC_FRONT, 38469},
        {"outside the part", {{-200, -200, 2000, 200}}, skKaikoMergeDialog::IDC_FRONT, 38468},
    };
    // The successful run above stored an outline. It is emptied here so that an empty block after
    // each refusal proves that nothing was written.
    ASSERT_EQ(ModelFileAccess().Mmi_SetExtendBlockData(chair, -1, PartFileBlock::Outline, {}), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan().DeleteAll();
        boxes.clear();
        for (const auto& r : c.shapes)
            Rectangle(r[0], r[1], r[2], r[3]);
        // These refusals come after the dialog is closed with OK, as the number of shapes can be
        // judged only once the mode is known.
        chooseMode(c.button);
        Run(33150);
        EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(c.message)});
        EXPECT_TRUE(Block(chair, PartFileBlock::Outline).isEmpty());
    }
    // Without a polyline the command says so before anything opens.
    Plan().DeleteAll();
    boxes.clear();
    Run(33150);
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38473)});
}

// Three faces take three paths: the first is chosen through the file dialog and kept, the second
// is refused for its size, and the third is set and cleared again. Only the first may end up in
// the block.
TEST_F(RegistrationTest, BathMergeKeepsTheChosenPatternsAndRefusesOversizedOnes)
{
    const QString small = data.filePath("tile.png"), large = data.filePath("large.bmp");
    Pic(8, 8).save(small, "PNG");
    // Without an alpha channel the picture is saved with 3 bytes per pixel, so its data takes 200
    // x 200 x 3 = 120000 bytes.
    Pic(200, 200).save(large, "BMP"); // 120 kB: more than a block entry holds
    // The raw bytes of the picture file, because the block stores the file as it is and not a
    // re-encoded image.
    QByteArray tile;
    {
        QFile file(small);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        tile = file.readAll();
    }
    // The wall's pattern is chosen in the bitmap dialog, its preview beside the file list.
    FileDialogRequest asked;
    FileDialogs::SetHandler([&](const FileDialogRequest& request) {
        // The request is copied so that its title and customise function can still be examined
        // after the command has ended.
        asked = request;
        return FileDialogAnswer{true, small, false};
    });
    AnswerModal<skBathMergeDialog>([&](skBathMergeDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(skBathMergeDialog::IDC_NAME), QStringLiteral("回転椅子"));
        dialog.GetDlgItemAs<QPushButton>(skBathMergeDialog::IDC_FACE_CHOOSE[0])->click();
        EXPECT_FALSE(dialog.ChooseFace(1, large));
        EXPECT_TRUE(dialog.ChooseFace(2, small));
        dialog.ClearFace(2);
        return true;
    });
    Run(33149);
    EXPECT_EQ(asked.title, platform::ui::LoadString(38224));
    ASSERT_TRUE(asked.customise);
    // The handler stands in for the real file dialog, so the customise function is run here on a
    // dialog of the test's own to see that it adds the panel.
    QFileDialog files;
    asked.customise(files);
    EXPECT_NE(files.findChild<CDialog*>(), nullptr) << "no preview panel beside the file list";
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("large.bmp")) << boxes[0].toStdString();
    BathMergeSurfaces read;
    ASSERT_EQ(ReadPartBathMergeBlock(chair, read), PartFileOk);
    EXPECT_EQ(read.surface[0], tile);
    EXPECT_TRUE(read.surface[1].isEmpty());
    EXPECT_TRUE(read.surface[2].isEmpty());
}
