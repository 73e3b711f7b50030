// The door and window palette over a copy of the shipped fittings: left and right files shown as
// one picture, a pick building the catalogue entry of the pair, commands acting on both files, and
// the replacement of placed doors reusing an equal catalogue entry.
#include "CatalogueFixture.h"

#include "elements/door/skDoor.h"
#include "elements/door/skDoorMasterArray.h"
#include "palettes/skAttrChangeFitCssDialog.h"
#include "palettes/skAttrChangeFitDialog.h"
#include "palettes/skWindowPro2Palette.h"
#include "core/PartFileHost.h"
#include "core/PartModelSummary.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/resource/ResourceLibrary.h"

#include <QScopeGuard>

#include <QLineEdit>

using namespace palettetest;

namespace {

// The application's part model library, through which a model's own sizes are read.
class ModelLibraryHost : public IPartFileHost
{
public:
    // Registers itself for as long as it lives. The destructor sets the host to null and does not
    // put an earlier one back, so only one may be alive at a time.
    ModelLibraryHost() { ModelServices::SetPartFileHost(this); }
    ~ModelLibraryHost() override { ModelServices::SetPartFileHost(nullptr); }
    CCWSDKApi& GetModelLibrary() override { return library; }
    QString GetExtractFolder() const override { return {}; }
    void EndExtractWait() override {}
    bool SetCurrentLayer(int, bool) override { return false; }
    bool SelectLayerTab(int) override { return false; }
    IStepPalette* GetActiveStepPalette() override { return nullptr; }

    // Owned by the host. The reference given out by GetModelLibrary is valid only as long as the
    // host lives.
    CCWSDKApi library;
};

class DoorPaletteTest : public CatalogueTest
{
protected:
    // Every sample door and window straight in the fit folder, as a catalogue without tabs keeps
    // them: the palette then shows them all at once.
    DoorPaletteTest()
    {
        QDir fit(data.filePath("fit"));
        for (QDirIterator it(fit.path(), {QStringLiteral("*.M3D")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            // next() has to come before fileName(), which names the entry next() has just
            // returned.
            const QString file = it.next();
            EXPECT_TRUE(QFile::rename(file, fit.filePath(it.fileName())));
        }
        // The tab folders go only after their files have been moved out, since removeRecursively
        // deletes whatever is still inside them.
        for (const QString& tab : fit.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_TRUE(QDir(fit.filePath(tab)).removeRecursively());
    }
    skWindowPro2Palette* Open()
    {
        palette = Make<skWindowPro2Palette>(204, 4);
        Settle();
        return palette;
    }
    QString Fit(const QString& name) const { return QDir(data.filePath("fit")).filePath(name); }
    // Gives -1 for an entry that is not listed, which the deletion test uses to show that a pair
    // is gone.
    int IndexOf(const QString& entry) const { return int(palette->GetItemPaths().indexOf(entry)); }
    // Looks the entry up anew each time, because its index can change whenever the palette
    // refills. The entry must be listed.
    void Run(unsigned command, const QString& entry)
    {
        palette->GetGrid()->SetSelection(IndexOf(entry));
        palette->OnPartCommand(command);
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static skDoorMaster Properties(const QString& path)
    {
        // A failed read marks the test as failed but does not stop it; the entry is returned in
        // any case.
        skDoorMaster entry;
        EXPECT_EQ(ReadPartRecordProperties(path, entry), PartFileOk) << path.toStdString();
        return entry;
    }
    template <class Dialog>
    static void SetText(Dialog& dialog, unsigned id, const QString& text)
    {
        // The dialog's type is a template parameter, so the word template is needed for the
        // compiler to read the angle bracket as a template argument.
        dialog.template GetDlgItemAs<QLineEdit>(id)->setText(text);
    }

    skWindowPro2Palette* palette = nullptr;
};

} // namespace

TEST(skWindowPro2Palette, HandsAndPathsOfEntries)
{
    // The last character decides, in either case: L is left, R is right and a question mark stands
    // for the pair. C ends in none of them and has no hand, and neither has an empty title.
    const std::pair<const char*, skWindowPro2Palette::Hand> hands[] = {
        {"DOOR01L", skWindowPro2Palette::HandLeft}, {"door01r", skWindowPro2Palette::HandRight},
        {"DOOR01?", skWindowPro2Palette::HandPair}, {"C", skWindowPro2Palette::HandNone}, {"", skWindowPro2Palette::HandNone}};
    for (const auto& [title, hand] : hands)
        EXPECT_EQ(skWindowPro2Palette::HandOf(QString::fromLatin1(title)), hand) << title;
    const QString pair = QStringLiteral("/fit/DOOR01?.M3D");
    EXPECT_EQ(skWindowPro2Palette::LeftPath(pair), QStringLiteral("/fit/DOOR01L.M3D"));
    EXPECT_EQ(skWindowPro2Palette::RightPath(pair), QStringLiteral("/fit/DOOR01R.M3D"));
    // The base path drops the hand mark altogether, so DOOR01? becomes DOOR01. A name without a
    // mark, such as C, comes back unchanged.
    EXPECT_EQ(skWindowPro2Palette::BasePath(pair), QStringLiteral("/fit/DOOR01.M3D"));
    EXPECT_EQ(skWindowPro2Palette::BasePath(QStringLiteral("/fit/C.M3D")), QStringLiteral("/fit/C.M3D"));
}

TEST_F(DoorPaletteTest, PairsShowAsOnePictureAndLoneHandsAsPlainItems)
{
    // Removed before the palette opens, so the left window has no partner and must keep its own
    // file name instead of turning into a pair.
    QFile::remove(Fit("WindowCasementR.M3D"));
    Open();
    EXPECT_EQ(palette->GetItemPaths(),
              (QStringList{Fit("DoorDouble.M3D"), Fit("DoorSingle?.M3D"), Fit("DoorSliding?.M3D"),
                           Fit("WindowCasementL.M3D"), Fit("WindowSliding.M3D")}));
    CTitledPicsWnd& grid = *palette->GetGrid();
    const int pair = IndexOf(Fit("DoorSingle?.M3D"));
    EXPECT_EQ(grid.GetPicturePath(pair), Fit("DoorSingleL.M3D")) << "the left file's picture";
    grid.viewport()->repaint();
    Settle();
    EXPECT_FALSE(grid.GetItemPicture(pair).isNull());
    EXPECT_EQ(grid.GetItemTitle(pair), QStringLiteral("片開き戸 左吊")) << "the model's own name once read";
    EXPECT_EQ(grid.GetItemTitle(IndexOf(Fit("WindowCasementL.M3D"))), QStringLiteral("片開き窓 左吊"));
}

TEST_F(DoorPaletteTest, APickPlacesThePairOrThePlainFile)
{
    QFile::remove(Fit("WindowCasementR.M3D"));
    Open();
    CTitledPicsWnd& grid = *palette->GetGrid();
    services.propertyWindow = true;
    Click(grid, IndexOf(Fit("DoorSingle?.M3D")));
    ASSERT_EQ(services.doors.size(), 1u);
    // For a pair M3dLR is 1 and both file names are filled, left at 0 and right at 1, without
    // their folder. The lone window further down has M3dLR 0 and its name at index 0.
    EXPECT_EQ(services.doors[0]->M3dLR, 1);
    EXPECT_EQ(services.doors[0]->M3dFile[0], QStringLiteral("DoorSingleL.M3D"));
    EXPECT_EQ(services.doors[0]->M3dFile[1], QStringLiteral("DoorSingleR.M3D"));
    EXPECT_FALSE(services.doorDrags[0]);
    // The detail window shows the hand the status bar describes.
    EXPECT_EQ(services.propertyWindowPath, Fit("DoorSingleL.M3D"));
    services.propertyWindow = false;

    grid.SetSelection(IndexOf(Fit("WindowCasementL.M3D")));
    // True marks the pick as a drag; the flag arrives with the door placement, as the last line
    // checks.
    palette->OnPick(true);
    ASSERT_EQ(services.doors.size(), 2u);
    EXPECT_EQ(services.doors[1]->M3dLR, 0);
    EXPECT_EQ(services.doors[1]->M3dFile[0], QStringLiteral("WindowCasementL.M3D"));
    EXPECT_TRUE(services.doorDrags[1]);
}

TEST_F(DoorPaletteTest, DeletingAPairRemovesBothFilesOrNeither)
{
    Open();
    palette->GetGrid()->SetSelection(IndexOf(Fit("DoorSliding?.M3D")));
    answers = {platform::ui::IDNO};
    palette->OnPartCommand(33142);
    // After No both files must still exist. The check after Yes is stricter than the opposite of
    // this one: neither file may be left.
    EXPECT_TRUE(QFileInfo::exists(Fit("DoorSlidingL.M3D")) && QFileInfo::exists(Fit("DoorSlidingR.M3D")));
    palette->GetGrid()->SetSelection(IndexOf(Fit("DoorSliding?.M3D")));
    answers = {platform::ui::IDYES};
    palette->OnPartCommand(33142);
    EXPECT_FALSE(QFileInfo::exists(Fit("DoorSlidingL.M3D")) || QFileInfo::exists(Fit("DoorSlidingR.M3D")));
    EXPECT_EQ(IndexOf(Fit("DoorSliding?.M3D")), -1);
}

TEST_F(DoorPaletteTest, ReplacementReusesAnEqualCatalogueEntry)
{
    Open();
    const QString entry = Fit("DoorSingle?.M3D");
    // The result 0 is the index of the new entry, the first in the document. The door below refers
    // to it by that index and by pointer, and both must name the same entry.
    ASSERT_EQ(document->AddDoorMaster(new skDoorMaster(skWindowPro2Palette::BasePath(entry), true, true)), 0);
    skPrimitiveList& list = *document->GetPrimitiveList();
    auto* door = new skDoor;
    door->m_layer = 4;
    door->m_masterIndex = 0;
    door->m_master = document->GetDoorMasters().GetAt(0);
    list.AddTail(door);
    door->Select();

    palette->GetGrid()->SetSelection(IndexOf(entry));
    palette->OnPartCommand(33153);
    EXPECT_EQ(document->GetDoorMasters().GetSize(), 1) << "the equal entry is used again";
    std::vector<skDoor*> live;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* found = dynamic_cast<skDoor*>(object))
            live.push_back(found);
    ASSERT_EQ(live.size(), 1u);
    // The door itself is a new object; only the catalogue entry is shared with the one it
    // replaced.
    EXPECT_NE(live[0], door);
    EXPECT_EQ(live[0]->m_masterIndex, 0);

    // Another model is a new entry.
    live[0]->Select();
    palette->GetGrid()->SetSelection(IndexOf(Fit("DoorDouble.M3D")));
    palette->OnPartCommand(33153);
    EXPECT_EQ(document->GetDoorMasters().GetSize(), 2);
}

TEST_F(DoorPaletteTest, RegisteringASingleFileWritesItsTextsAndCancelWritesNothing)
{
    Open();
    const QString file = Fit("WindowSliding.M3D");
    using D = skAttrChangeFitDialog;
    // The answer has to be set up before the command runs, because the dialog is modal and holds
    // the command until it closes. Returning true accepts it and false cancels it.
    AnswerModal<D>([](D& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_MAKER), QStringLiteral("Korvath"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_NAME), QStringLiteral("引違い窓"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_NUMBER), QStringLiteral("KF-W1611"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_SPEC), QStringLiteral("枠見込100"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_PRICE), QStringLiteral("54000"));
        SetText(dialog, D::IDC_MAKER, QStringLiteral("Tessera"));
        SetText(dialog, D::IDC_NAME, QStringLiteral("引違い窓 改"));
        SetText(dialog, D::IDC_NUMBER, QStringLiteral("KF-W1612"));
        SetText(dialog, D::IDC_SPEC, QStringLiteral("枠見込120"));
        // Typed with a thousands separator, which must not reach the file: 55,500 is stored as
        // 55500.
        SetText(dialog, D::IDC_PRICE, QStringLiteral("55,500"));
        return true;
    });
    Run(33141, file);
    ASSERT_EQ(dialogsAnswered, 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    const skDoorMaster written = Properties(file);
    EXPECT_EQ(written.Maker, QStringLiteral("Tessera"));
    EXPECT_EQ(written.Name[0], QStringLiteral("引違い窓 改"));
    EXPECT_EQ(written.Number[0], QStringLiteral("KF-W1612"));
    EXPECT_EQ(written.Spec[0], QStringLiteral("枠見込120"));
    EXPECT_EQ(written.PriceText, QStringLiteral("55500"));
    EXPECT_EQ(written.Class1, QStringLiteral("建具")) << "what the dialog does not show stays";
    EXPECT_EQ(written.Width, 1690);
    EXPECT_EQ(IndexOf(file), palette->GetGrid()->GetSelection()) << "the palette refilled on the entry";

    // Comparing the whole file before and after shows that cancelling writes nothing at all, not
    // only that the name stays.
    const QByteArray before = Bytes(file);
    AnswerModal<D>([](D& dialog) {
        SetText(dialog, D::IDC_NAME, QStringLiteral("取り消し"));
        return false;
    });
    Run(33141, file);
    // The count runs on from the first dialog, so 2 proves that the cancelled one really opened.
    EXPECT_EQ(dialogsAnswered, 2);
    EXPECT_EQ(Bytes(file), before);
}

TEST_F(DoorPaletteTest, RegisteringAPairWritesEachHandAndReportsTheFileThatCouldNotBeWritten)
{
    // The part file messages come from the application's resource library.
    auto previous = platform::resource::setCurrentResources(
        platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    // Puts the previous resources back at every way out of the test, including an ASSERT that
    // returns early.
    const auto restore = qScopeGuard([&] { platform::resource::setCurrentResources(std::move(previous)); });
    Open();
    const QString left = Fit("DoorSingleL.M3D"), right = Fit("DoorSingleR.M3D");
    // Write-protects only the right file, so one of the two writes fails while the other can
    // succeed.
    QFile::setPermissions(right, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray rightBefore = Bytes(right);
    using D = skAttrChangeFitCssDialog;
    AnswerModal<D>([](D& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_FILE[0]), QStringLiteral("DoorSingleL.M3D"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_FILE[1]), QStringLiteral("DoorSingleR.M3D"));
        EXPECT_FALSE(dialog.GetDlgItem(D::IDC_FILE[0])->isEnabled());
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_NAME[0]), QStringLiteral("片開き戸 左吊"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_NAME[1]), QStringLiteral("片開き戸 右吊"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_NUMBER[1]), QStringLiteral("KF-D0820R"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_PRICE[0]), QStringLiteral("68000"));
        SetText(dialog, D::IDC_NAME[0], QStringLiteral("左吊ドア"));
        SetText(dialog, D::IDC_NUMBER[0], QStringLiteral("KF-D0821L"));
        SetText(dialog, D::IDC_NAME[1], QStringLiteral("右吊ドア"));
        return true;
    });
    Run(33141, Fit("DoorSingle?.M3D"));
    ASSERT_EQ(dialogsAnswered, 1);
    ASSERT_EQ(boxes.size(), 1) << "only the right file failed";
    EXPECT_FALSE(boxes[0].isEmpty());
    // The expected text is the resource string with its %s replaced by the path, written with the
    // platform's own separators.
    EXPECT_EQ(boxes[0], platform::resource::loadString(36344).replace(QStringLiteral("%s"), QDir::toNativeSeparators(right)))
        << "write-protected, naming the file";
    const skDoorMaster written = Properties(left);
    EXPECT_EQ(written.Name[0], QStringLiteral("左吊ドア"));
    EXPECT_EQ(written.Number[0], QStringLiteral("KF-D0821L"));
    EXPECT_EQ(written.Class2, QStringLiteral("ドア")) << "what the dialog does not show stays in the left file";
    EXPECT_TRUE(written.Name[1].isEmpty()) << "the left file names its own hand only";
    EXPECT_EQ(Bytes(right), rightBefore);
}

TEST_F(DoorPaletteTest, AFileWithoutPropertiesIsRegisteredWithWhatTheModelHolds)
{
    // Hides the fixture's member of the same name inside this test. It is declared before the
    // palette opens and lives to the end, so the model's sizes can be read throughout.
    ModelLibraryHost host;
    Open();
    const QString file = Fit("WindowSliding.M3D");
    // Writing empty data takes the properties block out of the file, and the failed read below
    // confirms it.
    ASSERT_EQ(ModelFileAccess().Mmi_SetExtendBlockData(file, -1, PartFileBlock::Properties, {}), 0);
    skDoorMaster none;
    ASSERT_NE(ReadPartRecordProperties(file, none), PartFileOk);
    PartModelSummary model;
    ASSERT_TRUE(ReadPartModelSummary(file, model));
    // Without a real width the size comparison at the end would prove little, as an entry that was
    // never filled might match it too.
    ASSERT_GT(model.width, 0);
    using D = skAttrChangeFitDialog;
    // The model is captured by reference. That holds because the dialog is answered during Run,
    // while the variable is still in scope.
    AnswerModal<D>([&](D& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_NAME), model.fields[0]);
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_MAKER), model.maker);
        SetText(dialog, D::IDC_NAME, QStringLiteral("引違い窓 新"));
        return true;
    });
    Run(33141, file);
    ASSERT_EQ(dialogsAnswered, 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    const skDoorMaster written = Properties(file);
    EXPECT_EQ(written.Name[0], QStringLiteral("引違い窓 新"));
    EXPECT_DOUBLE_EQ(written.Width, model.width) << "the sizes the model measures";
    EXPECT_DOUBLE_EQ(written.Depth, model.depth);
    EXPECT_DOUBLE_EQ(written.Height, model.height);
}
