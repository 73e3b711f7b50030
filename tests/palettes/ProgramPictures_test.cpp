// The pictures shipped with the program: the bars show every item from the program folder's
// picture files, and every bitmap, icon and cursor the program names is in Res at its size.
#include "uikit/bars/ToolBarPictureNames.h"
#include "palettes/skToolBar.h"
#include "palettes/skToolBarEdit.h"

#include "PaletteTestHost.h"

#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

#include <QImageReader>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using platform::resource::PictureKind;

namespace {

const QString kBin = QStringLiteral(TESSARO_BIN_DIR);

// The built Res as the current resource module: the bars take their picture names from it.
class ShippedPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library = platform::resource::ResourceLibrary::load(kBin);
        ASSERT_TRUE(library);
        source = std::make_unique<platform::ui::LibraryResources>(*library);
        previous = platform::ui::setResourceSource(source.get());
    }
    void TearDown() override { platform::ui::setResourceSource(previous); }

    std::unique_ptr<platform::resource::ResourceLibrary> library;
    std::unique_ptr<platform::ui::LibraryResources> source;
    platform::ui::ResourceSource* previous = nullptr;
};

// The shipped program folder, the bars' settings that show the most items, and the choice
// between loading the pictures (the normal way) and only naming them (every item is added).
class ShippedHost : public palettetest::TestHost
{
public:
    explicit ShippedHost(bool namesOnly) : m_namesOnly(namesOnly)
    {
        rows.push_back({5, QStringLiteral("備品")});
        settings.enableViewRound = 1;
        settings.partsRealTimeTable = true;
    }
    QString GetProgramFolder() const override { return kBin; }
    bool IsWin9xFamily() const override { return m_namesOnly; }

private:
    bool m_namesOnly;
};

// The commands of the bar's items (separators and spacers, which differ between the two ways
// of filling, left out).
std::vector<int> CommandsOf(const CBar3DHW& bar)
{
    std::vector<int> ids;
    for (int i = 0; i < bar.GetItemCount(); ++i)
        if (bar.GetItem(i)->GetCommandId() > 0)
            ids.push_back(bar.GetItem(i)->GetCommandId());
    return ids;
}

template <class Bar>
void ExpectEveryItemLoads(const PaletteSettings& settings)
{
    ShippedHost named(true), loaded(false);
    named.settings = loaded.settings = settings;
    Bar byName(named), byPicture(loaded);
    ASSERT_TRUE(byName.CreateButtons(nullptr));
    ASSERT_TRUE(byPicture.CreateButtons(nullptr));
    // Named items are added whether their files exist or not; loaded ones only with all pictures.
    EXPECT_EQ(CommandsOf(byPicture), CommandsOf(byName));
    EXPECT_TRUE(loaded.log.isEmpty()) << loaded.log.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < byPicture.GetItemCount(); ++i) {
        const CBarButton* item = byPicture.GetItem(i);
        if (item->GetKind() == CBarButton::KindButton && item->GetCommandId() > 0)
            EXPECT_FALSE(item->GetItemPicture(0).isNull()) << "item " << i;
    }
}

} // namespace

TEST_F(ShippedPictures, MainToolBarShowsEveryItemInBothTrackForms)
{
    for (int multiple : {0, 1}) {
        PaletteSettings settings;
        settings.enableViewRound = 1;
        settings.partsRealTimeTable = true;
        settings.trackMultiple = multiple;
        settings.noEditToolbar = multiple; // the snap combo at the end, once
        SCOPED_TRACE(multiple);
        ExpectEveryItemLoads<skToolBar>(settings);
    }
}

TEST_F(ShippedPictures, EditToolBarShowsEveryItemWithAndWithoutTheSearch)
{
    for (int search : {0, 1}) {
        PaletteSettings settings;
        settings.enableContentsSearch = search;
        SCOPED_TRACE(search);
        ExpectEveryItemLoads<skToolBarEdit>(settings);
    }
}

// A resource library of another language may name other files; without a string the name is
// composed from the set's base name and the digit.
TEST(ToolBarPictureNames, TheStringTableNamesTheFiles)
{
    struct Strings : platform::ui::ResourceSource {
        QString string(platform::ui::ResourceId id) const override
        {
            return id == ToolBarPictureString("undo", 3) ? QStringLiteral("undo_grey.bmp") : QString();
        }
        const platform::resource::Menu* menu(platform::ui::ResourceId) const override { return nullptr; }
        const platform::resource::AcceleratorTable* accelerators(platform::ui::ResourceId) const override { return nullptr; }
        const platform::resource::DialogTemplate* dialog(platform::ui::ResourceId) const override { return nullptr; }
        const platform::resource::Toolbar* toolbar(platform::ui::ResourceId) const override { return nullptr; }
        const platform::resource::Picture* picture(PictureKind, platform::ui::ResourceId) const override { return nullptr; }
    } strings;
    platform::ui::ResourceSource* previous = platform::ui::setResourceSource(&strings);
    EXPECT_EQ(ToolBarPictureName("undo", 3), QStringLiteral("undo_grey.bmp"));
    EXPECT_EQ(ToolBarPictureName("undo", 4), QStringLiteral("undo4.bmp"));
    EXPECT_EQ(ToolBarPictureName("3dtool_print", 0), QStringLiteral("3dtool_print0.bmp")); // no number
    EXPECT_EQ(ToolBarPictureString("dropdown_button", 2), 36418u);
    EXPECT_EQ(ToolBarPictureString("new", 5), 0u);
    // Every number of the sets is the program's own: none falls on another string of the range.
    std::set<unsigned> numbers;
    for (const char* base : {"new", "partsreal", "select", "contents_search_clear", "separator_data", "backimage"})
        for (int digit = 0; digit < 5; ++digit)
            EXPECT_TRUE(numbers.insert(ToolBarPictureString(base, digit)).second);
    EXPECT_GE(*numbers.begin(), 36420u);
    EXPECT_LT(*numbers.rbegin(), 36668u);
    platform::ui::setResourceSource(previous);
}

// The picture files other bars and the layer tab read from the program folder, at their sizes.
TEST(ProgramPictures, PictureFilesOfTheBarsAndTabsHaveTheirSizes)
{
    struct Set {
        const char* folder;
        std::vector<const char*> bases;
        std::vector<int> digits;
        QSize size;
    };
    const Set sets[] = {
        {"BITMAP/3DTOOLBAR",
         {"3dtool_saveas", "3dtool_print", "3dtool_copy", "3dtool_zoomup", "3dtool_zoomdown", "3dtool_whole",
          "3dtool_select", "3dtool_horz", "3dtool_vert", "3dtool_approach", "3dtool_view_pan", "3dtool_angle",
          "3dtool_rotate", "3dtool_register", "3dtool_color", "3dwalk_stop", "3dwalk_rewind", "3dwalk_play",
          "3dwalk_end"},
         {0, 1, 2, 3},
         QSize(24, 24)},
        {"BITMAP/3DTOOLBAR", {"3dtool_ceiling", "3dtool_shadow"}, {0, 1}, QSize(24, 24)},
        {"BITMAP/3DTOOLBAR", {"3dtool_viewpointspin"}, {0, 1, 2, 3, 4, 5}, QSize(14, 11)},
        {"BITMAP/3DTOOLBAR", {"dropdown_button"}, {0, 1, 2}, QSize(16, 20)},
        {"BITMAP/TOOLBAR", {"partsreal"}, {4}, QSize(24, 24)},
    };
    for (const Set& set : sets)
        for (const char* base : set.bases)
            for (int digit : set.digits) {
                const QString file = QStringLiteral("%1/%2/%3%4.bmp").arg(kBin, QLatin1String(set.folder),
                                                                            QLatin1String(base)).arg(digit);
                EXPECT_EQ(QImageReader(file).size(), set.size) << file.toStdString();
            }
    const char* const decor[] = {"BITMAP/3DTOOLBAR/3dtoolbar_separator.bmp", "BITMAP/3DTOOLBAR/3dtoolbar_base.BMP",
                                 "BITMAP/3DTOOLBAR/3Dwalkbase.bmp", "BITMAP/3DTOOLBAR/3Dwalkbase2.bmp",
                                 "BITMAP/3DTOOLBAR/3Dwalk_sliderbase.bmp", "BITMAP/3DTOOLBAR/3dwalk_slider.bmp",
                                 "BITMAP/view0.bmp", "BITMAP/view2.bmp", "BITMAP/view3.bmp", "BITMAP/tabbase1.bmp",
                                 "BITMAP/PaletteTitleBase.bmp"};
    for (const char* file : decor)
        EXPECT_TRUE(QImageReader(kBin + QLatin1Char('/') + QLatin1String(file)).canRead()) << file;
    // The layer tab's pictures stand 16 pixels high beside the 18-pixel tabs.
    EXPECT_EQ(QImageReader(kBin + QStringLiteral("/BITMAP/view0.bmp")).size(), QSize(16, 16));
}

TEST(ProgramPictures, ResHoldsEveryBitmapIconAndCursorTheProgramNames)
{
    const auto res = platform::resource::ResourceLibrary::load(kBin);
    ASSERT_TRUE(res);
    struct Named {
        PictureKind kind;
        std::vector<unsigned> ids;
        QSize size; // empty: any size
    };
    const Named named[] = {
        // check pictures of the table grid, 13 x 13
        {PictureKind::Bitmap, {878, 879, 880}, QSize(13, 13)},
        // splash, eyedropper button and colour dialog ground, partition and palette buttons,
        // frame palette buttons, folder picture and mask, start menu, island help, room choice
        {PictureKind::Bitmap, {102, 111, 112, 114, 116, 118, 130, 563, 617, 618, 799, 800, 884, 885},
         QSize()},
        {PictureKind::Bitmap, {600, 601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 612, 613, 614, 615}, QSize()},
        {PictureKind::Bitmap, {686, 687, 688, 689, 690, 691, 692, 693}, QSize()},
        // the palettes' tool and step buttons, loaded as sets (normal, pressed, disabled, hover)
        {PictureKind::Bitmap, {124, 125, 126, 127, 633, 634, 635, 636, 637, 638, 639, 640, 641, 642, 643, 644, 645,
                               647, 648, 649, 650, 651, 652, 653, 654, 655, 656, 657, 658, 659, 660, 661, 662, 663,
                               664, 665, 667, 668, 669, 670, 671, 672, 673, 674, 707, 708, 709, 710, 711, 712, 713,
                               714, 715, 721, 722, 723, 724, 725, 726, 727, 568, 569, 570, 571, 572, 573, 574, 575,
                               576, 577, 578, 579, 580, 581, 582, 583, 584, 585, 586, 587, 588, 589, 590, 591, 592,
                               593, 594, 595, 596, 597, 598, 599},
         QSize(212, 26)},
        {PictureKind::Bitmap, {564, 565, 566}, QSize(212, 32)},
        {PictureKind::Bitmap, {759, 760, 761, 762, 763, 764, 765, 766, 767, 768, 769, 770, 771, 772, 773, 774}, QSize(74, 26)},
        {PictureKind::Bitmap, {698, 699, 701, 777}, QSize(68, 26)},
        {PictureKind::Bitmap, {781, 782, 783, 784, 785, 786, 787, 788, 789, 790, 791, 792, 793, 794, 795, 796, 797, 798,
                               896, 897, 898},
         QSize()},
        // the tool bar strips
        {PictureKind::Bitmap, {101}, QSize(16, 15)},
        {PictureKind::Bitmap, {205, 284}, QSize(8 * 16, 16)},
        // walker mark 16, default part 36, object tree 16, marker pins 16
        {PictureKind::Icon, {893, 868, 869, 155, 895, 896, 897, 898, 899, 900, 901, 902, 903}, QSize(16, 16)},
        {PictureKind::Icon, {894}, QSize(36, 36)},
        {PictureKind::Icon, {131, 203}, QSize(32, 32)},
        // the plan view's and the 3D window's mode cursors
        {PictureKind::Cursor, {119, 136, 139, 259, 269, 270, 271, 272, 273, 274, 275, 276, 347, 348, 349, 350, 351,
                               356, 357, 362, 363, 370, 371, 372, 376, 377, 378, 390, 391, 392, 394, 415, 427, 428,
                               429, 467, 468, 500, 501, 502, 561, 871, 891, 892},
         QSize(32, 32)},
    };
    for (const Named& set : named)
        for (unsigned id : set.ids) {
            const platform::resource::Picture* picture = res->picture(set.kind, id);
            ASSERT_NE(picture, nullptr) << "kind " << int(set.kind) << " number " << id;
            const QImage image = QImage::fromData(picture->bytes);
            ASSERT_FALSE(image.isNull()) << id;
            if (set.size.isValid())
                EXPECT_EQ(image.size(), set.size) << id;
            if (set.kind == PictureKind::Cursor)
                EXPECT_TRUE(image.rect().contains(picture->hotspot)) << id;
        }
}
