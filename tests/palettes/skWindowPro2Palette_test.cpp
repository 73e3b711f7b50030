// The door and window palette over a copy of the shipped fittings: left and right files shown as
// one picture, a pick building the catalogue entry of the pair, commands acting on both files, and
// the replacement of placed doors reusing an equal catalogue entry.
#include "CatalogueFixture.h"

#include "elements/door/skDoor.h"
#include "elements/door/skDoorMasterArray.h"
#include "palettes/skWindowPro2Palette.h"

using namespace palettetest;

namespace {

class DoorPaletteTest : public CatalogueTest
{
protected:
    skWindowPro2Palette* Open()
    {
        palette = Make<skWindowPro2Palette>(204, 4);
        Settle();
        return palette;
    }
    QString Fit(const QString& name) const { return QDir(data.filePath("fit")).filePath(name); }
    int IndexOf(const QString& entry) const { return int(palette->GetItemPaths().indexOf(entry)); }

    skWindowPro2Palette* palette = nullptr;
};

} // namespace

TEST(skWindowPro2Palette, HandsAndPathsOfEntries)
{
    const std::pair<const char*, skWindowPro2Palette::Hand> hands[] = {
        {"DOOR01L", skWindowPro2Palette::HandLeft}, {"door01r", skWindowPro2Palette::HandRight},
        {"DOOR01?", skWindowPro2Palette::HandPair}, {"C", skWindowPro2Palette::HandNone}, {"", skWindowPro2Palette::HandNone}};
    for (const auto& [title, hand] : hands)
        EXPECT_EQ(skWindowPro2Palette::HandOf(QString::fromLatin1(title)), hand) << title;
    const QString pair = QStringLiteral("/fit/DOOR01?.M3D");
    EXPECT_EQ(skWindowPro2Palette::LeftPath(pair), QStringLiteral("/fit/DOOR01L.M3D"));
    EXPECT_EQ(skWindowPro2Palette::RightPath(pair), QStringLiteral("/fit/DOOR01R.M3D"));
    EXPECT_EQ(skWindowPro2Palette::BasePath(pair), QStringLiteral("/fit/DOOR01.M3D"));
    EXPECT_EQ(skWindowPro2Palette::BasePath(QStringLiteral("/fit/C.M3D")), QStringLiteral("/fit/C.M3D"));
}

TEST_F(DoorPaletteTest, PairsShowAsOnePictureAndLoneHandsAsPlainItems)
{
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
    Click(grid, IndexOf(Fit("DoorSingle?.M3D")));
    ASSERT_EQ(services.doors.size(), 1u);
    EXPECT_EQ(services.doors[0]->M3dLR, 1);
    EXPECT_EQ(services.doors[0]->M3dFile[0], QStringLiteral("DoorSingleL.M3D"));
    EXPECT_EQ(services.doors[0]->M3dFile[1], QStringLiteral("DoorSingleR.M3D"));
    EXPECT_FALSE(services.doorDrags[0]);

    grid.SetSelection(IndexOf(Fit("WindowCasementL.M3D")));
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
    EXPECT_NE(live[0], door);
    EXPECT_EQ(live[0]->m_masterIndex, 0);

    // Another model is a new entry.
    live[0]->Select();
    palette->GetGrid()->SetSelection(IndexOf(Fit("DoorDouble.M3D")));
    palette->OnPartCommand(33153);
    EXPECT_EQ(document->GetDoorMasters().GetSize(), 2);
}
