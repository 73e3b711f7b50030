/*
 * Fits out four tool palettes: rooms, pillars, walls and floors; ceilings and beams; zones;
 * partitions. The tables at the top tie control ids to inputs, locks and captions, and each
 * InitPalette passes its own tables to the shared SetUp helpers. The variant is read before
 * anything else, because it decides which controls are hidden and, in the floor and zone palettes,
 * whether the thumbnail setup runs or only the base setup. The floor and partition palettes also
 * choose their coordinates by it. Positions are fixed pixel values, so hiding a group and closing
 * the gap it leaves are separate steps that have to agree.
 */
#include "palettes/ElementPalettes.h"

#include "palettes/CTitledPicsWnd.h"
#include "palettes/skModeButton.h"

#include "platform/m3d/CCWSDKApi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>

namespace {

// Each row ties a button id to the input it starts and to four numbers. Rows may share the
// numbers: RoomPolygon and FloorPolygon both use 638, 641, 640, 639, so changing them in one row
// leaves the other as it was.
constexpr ToolButtonSpec kFloorTools[] = {
    {1245, ElementInput::RoomPolygon, {638, 641, 640, 639}},
    {1244, ElementInput::RoomRect, {634, 637, 636, 635}},
    {1205, ElementInput::PillarSizeRect, {651, 654, 653, 652}},
    {1204, ElementInput::PillarDiagRect, {647, 650, 649, 648}},
    {1206, ElementInput::PillarCircleSizeRect, {655, 658, 657, 656}},
    {1201, ElementInput::WallPolyline, {663, 633, 665, 664}},
    {1242, ElementInput::WallLine, {659, 662, 661, 660}},
    {1241, ElementInput::FloorDiagRect, {634, 637, 636, 635}},
    {1240, ElementInput::FloorPolygon, {638, 641, 640, 639}},
    {1243, ElementInput::Slope, {642, 645, 644, 643}},
};
constexpr LockSpec kFloorLocks[] = {
    {1284, ElementLock::Room}, {1283, ElementLock::Pillar}, {1282, ElementLock::Wall}, {1281, ElementLock::Floor}};
const CaptionSpec kFloorCaptions[] = {
    {1746, 1028, 33}, {1743, 1017, 30}, {1744, 1018, 31}, {1745, 1019, 32}};

constexpr ToolButtonSpec kCeilingTools[] = {
    {1316, ElementInput::CeilingPolygon, {711, 714, 713, 712}},
    {1315, ElementInput::CeilingDiagRect, {707, 710, 709, 708}},
    {1317, ElementInput::BeamDiagRect, {707, 710, 709, 708}},
};
constexpr LockSpec kCeilingLocks[] = {{1377, ElementLock::Ceiling}, {1378, ElementLock::Beam}};
const CaptionSpec kCeilingCaptions[] = {{1746, 1023, 40, 2, 14, {11, 47}}, {1747, 1027, 40, 2, 14, {11, 170}}};

// Ids 1240 to 1245 also occur in kFloorTools with other inputs (1244 is RoomRect there, SpaceRect
// here), so an id has a meaning only within its own palette.
constexpr ToolButtonSpec kZoneTools[] = {
    {1240, ElementInput::ZonePolygon, {671, 674, 673, 672}}, {1241, ElementInput::ZoneRect, {667, 670, 669, 668}},
    {1243, ElementInput::AreaPolygon, {671, 674, 673, 672}}, {1242, ElementInput::AreaRect, {667, 670, 669, 668}},
    {1245, ElementInput::SpacePolygon, {671, 674, 673, 672}}, {1244, ElementInput::SpaceRect, {667, 670, 669, 668}},
};
const CaptionSpec kZoneCaptions[] = {
    {1741, 1004, 35, 1, 13}, {1746, 1020, 36}, {1745, 1021, 37}, {1744, 1022, 38}};

const CaptionSpec kPartitionCaptions[] = {{1041, 1029, 51, 2, 14, {11, 47}}};

// Shared by the layouts below. Tools stacked in one group are 30 apart, which with a height of 26
// leaves 4 pixels between them.
constexpr int kToolWidth = 212, kToolHeight = 26, kToolX = 18;

} // namespace

// --- pillars, walls, floors and rooms ---

skFloorPalette::skFloorPalette(IPaletteHost& host) : skElementPalette(host)
{
    m_folderTreeKind = 7;
}

void skFloorPalette::InitPalette()
{
    ReadVariant();
    // The header bitmap of the variant stays, the others go.
    const unsigned kept = m_variant == 0 ? 1640 : m_variant == 3 ? 1641 : 1806;
    for (unsigned header : {1640u, 1641u, 1806u})
        if (header != kept)
            HideControls({header});
    SetUpTools(kFloorTools, kFloorLocks);
    SetUpCaptions(kFloorCaptions);
    switch (m_variant) {
    case 0:
        HideControls({kSearchButton, kFolderList1, kFolderList2, kFolderList3, kGridPlaceholder});
        break;
    // These variants have no room group and keep only the floor lock (1281). Variant 5 passes two
    // of the tests below: it loses the folder lists and search button as variant 2 does, and the
    // grid placeholder as well.
    case 1:
    case 2:
    case 4:
    case 5:
        HideControls({1746, 1244, 1245, 1284, 1282, 1283});
        if (m_variant == 2 || m_variant == 5)
            HideControls({kSearchButton, kFolderList1, kFolderList2, kFolderList3});
        if (m_variant == 4)
            HideControls({kSearchButton, kFolderList2, kFolderList3});
        if (m_variant == 5)
            HideControls({kGridPlaceholder});
        break;
    case 3:
        // Only the two floor tools 1240 and 1241 and the floor lock remain, matching what
        // LayoutControls places for variant 3.
        HideControls({1242, 1201, 1243, 1204, 1205, 1206, 1244, 1245, 1743, 1744, 1745, 1746, 1284, 1282, 1283});
        if (QCheckBox* floorLock = GetLockBox(1281))
            floorLock->setText(OfferText(floorLock->text(), 33));
        break;
    default:
        break;
    }
    if (m_variant >= 1 && m_variant <= 4) {
        skThumbnailPalette::InitPalette();
        if (m_grid)
            m_grid->show();
    } else {
        // Without the thumbnail setup, the layout and the base setup have to be called here
        // directly. Variants 0 and 5 come this way, as does any value the switch doesn't list.
        LayoutControls();
        InitPaletteBase(this, windowTitle());
    }
    // Runs after the switch has hidden its controls. isHidden() reports an explicit hide;
    // isVisible() would also be false for a button whose palette is not on screen yet.
    if (QWidget* search = GetDlgItem(kSearchButton); !search || search->isHidden())
        RemoveSearchEntry();
    update();
}

void skFloorPalette::LayoutControls()
{
    auto tool = [this](unsigned id, int y) { Place(id, kToolX, y, kToolWidth, kToolHeight); };
    auto lock = [this](unsigned id, int y) { Place(id, kToolX, y); };
    if (m_variant == 0) {
        // ys and ids are matched by index, so both need the same ten entries in the same order.
        // Each lock sits 33 below the last tool of its group, for example 107 + 33 = 140 for the
        // rooms.
        const int ys[] = {77, 107, 199, 229, 259, 350, 380, 471, 501, 531};
        const unsigned ids[] = {1244, 1245, 1205, 1204, 1206, 1201, 1242, 1241, 1240, 1243};
        for (int i = 0; i < 10; ++i)
            tool(ids[i], ys[i]);
        lock(1284, 140), lock(1283, 292), lock(1282, 413), lock(1281, 564);
        return;
    }
    if (m_variant == 3) {
        tool(1241, 77), tool(1240, 107), lock(1281, 142);
        PlaceThumbnailControls(1641, 170);
        return;
    }
    // With the room group gone, the pillar, wall and floor groups move up, so their captions have
    // to be moved along with the tools.
    for (const auto& [id, y] : std::initializer_list<std::pair<unsigned, int>>{{1743, 46}, {1744, 180}, {1745, 284}})
        if (CTitleWnd* caption = GetCaption(id))
            caption->setGeometry(kToolX, y, kToolWidth, 20);
    tool(1205, 77), tool(1204, 107), tool(1206, 137), tool(1201, 211), tool(1242, 241);
    tool(1241, 317), tool(1240, 347), tool(1243, 377), lock(1281, 411);
    const QWidget* floorLock = GetDlgItem(1281);
    // The lock starts at 411, so the lists begin 16 below its bottom edge: a lock 20 high gives
    // 447.
    const int listTop = 427 + (floorLock ? floorLock->height() : 0);
    // The third argument equals the number of folder lists InitPalette left unhidden: three in
    // variant 1, one in variant 4, none in variants 2 and 5. Change both places together.
    PlaceThumbnailControls(1806, listTop, m_variant == 1 ? 3 : m_variant == 4 ? 1 : 0, m_variant == 1);
}

// --- ceilings and beams ---

skCeilingPalette::skCeilingPalette(IPaletteHost& host) : skElementPalette(host)
{
    m_folderTreeKind = 3;
}

void skCeilingPalette::InitPalette()
{
    ReadVariant();
    SetUpTools(kCeilingTools, kCeilingLocks);
    SetUpCaptions(kCeilingCaptions);
    skThumbnailPalette::InitPalette();
    // The thumbnail setup has already run for this variant too; its controls are only hidden
    // afterwards, so m_grid may exist here without being shown.
    if (m_variant == 1) {
        HideControls({kFolderList1, kFolderList2, kFolderList3, kSearchButton});
        if (m_grid)
            m_grid->hide();
    }
}

void skCeilingPalette::LayoutControls()
{
    Place(1315, kToolX, 78, kToolWidth, kToolHeight);
    Place(1316, kToolX, 108, kToolWidth, kToolHeight);
    Place(1317, kToolX, 199, kToolWidth, kToolHeight);
    Place(1377, kToolX, 141);
    Place(1378, kToolX, 234);
    PlaceThumbnailControls(1639, 261);
}

// --- zones ---

skZonePalette::skZonePalette(IPaletteHost& host) : skElementPalette(host)
{
    m_folderTreeKind = 8;
}

void skZonePalette::InitPalette()
{
    ReadVariant();
    // Each caption goes 30 or 31 above the first tool of its group as LayoutControls places it:
    // 171 and 201, 273 and 304, 377 and 407.
    for (const auto& [id, y] : std::initializer_list<std::pair<unsigned, int>>{{1746, 171}, {1745, 273}, {1744, 377}})
        if (QWidget* text = GetDlgItem(id))
            text->move(11, y);
    // Zones have no lock boxes, hence the empty list.
    SetUpTools(kZoneTools, {});
    SetUpCaptions(kZoneCaptions);
    if (m_variant != 1) {
        skThumbnailPalette::InitPalette();
        HideControls({kGridPlaceholder});
        if (m_grid) {
            m_grid->show();
            m_grid->viewport()->update();
        }
    } else {
        // Variant 1 is tools only, so it skips the thumbnail setup and makes the layout and base
        // calls itself.
        HideControls({kFolderList1, kFolderList2, kFolderList3, kSearchButton, kGridPlaceholder});
        LayoutControls();
        InitPaletteBase(this, windowTitle());
    }
}

void skZonePalette::LayoutControls()
{
    const std::pair<unsigned, int> tools[] = {{1241, 201}, {1240, 231}, {1242, 304}, {1243, 334}, {1244, 407}, {1245, 437}};
    for (const auto& [id, y] : tools)
        Place(id, kToolX, y, kToolWidth, kToolHeight);
    const QWidget* header = GetDlgItem(1648);
    // Leaves a margin of 11 on both sides of the header: 249 - 22 = 227, which is also the width
    // used when the header control is absent.
    const int width = (header ? header->width() : 249) - 22;
    PlaceFolderControls(11, 480, 0, width, 300, 480, 480);
}

// --- partitions ---

skPartitionPalette::skPartitionPalette(IPaletteHost& host) : skElementPalette(host)
{
    m_folderTreeKind = 9;
}

void skPartitionPalette::InitPalette()
{
    ReadVariant();
    if (m_variant == 0) {
        if (skBitmapButton* wizard = ReplaceWithBitmapButton(kWizardButton)) {
            wizard->LoadBitmapSet(124, 127, 0, 126, 125);
            // The handler captures nothing, so it doesn't depend on this palette object. EditItem
            // launches the same wizard, but with the path of the selected part.
            MapNotify(kWizardButton, platform::ui::Notify::Clicked,
                      [] { PaletteServices::Get().LaunchWizard(QStringLiteral("Partwell"), QString()); });
        }
        SetUpCaptions(kPartitionCaptions);
        HideControls({1047});
        if (QWidget* header = GetDlgItem(1046))
            header->show();
    } else if (m_variant == 1) {
        HideControls({1041, kWizardButton, 1046});
        if (QWidget* header = GetDlgItem(1047))
            header->show();
    } else {
        // Without its pictures and its command the button would show its template label and do nothing.
        HideControls({kWizardButton});
    }
    skThumbnailPalette::InitPalette();
}

void skPartitionPalette::RedrawPalette()
{
    // Only variant 0 redraws through the base class; for the others the call does nothing.
    if (m_variant == 0)
        skElementPalette::RedrawPalette();
}

void skPartitionPalette::LayoutControls()
{
    // Variant 1 hides the wizard button, so its thumbnails start at 23 + 27 = 50. Variant 0 starts
    // them at 91 + 27 = 118, clear of the button, which ends at 77 + 26 = 103.
    const int o = m_variant == 1 ? 23 : 91;
    Place(kWizardButton, kToolX, 77, kToolWidth, kToolHeight);
    PlaceThumbnailControls(m_variant == 1 ? 1047 : 1046, o + 27);
}

bool skPartitionPalette::CanEditItem()
{
    // The cheap tests come first: without a selection, a document or an existing file the part is
    // never queried.
    const QString path = GetSelectedPath();
    if (path.isEmpty() || !GetDocument() || !QFileInfo::exists(path))
        return false;
    Mmt_PartsDefInfo info;
    CCWSDKApi api;
    // info is looked at only once the call has returned 0; a part qualifies only with kind 10 and
    // kindFlag 1 together.
    return api.Mmi_GetPartsDefInfo(path, -1, &info) == 0 && info.kind == 10 && info.kindFlag == 1;
}

void skPartitionPalette::EditItem()
{
    const QString path = GetSelectedPath();
    // Only an empty selection is caught here; the document, file and kind tests are made in
    // CanEditItem alone.
    if (!path.isEmpty())
        PaletteServices::Get().LaunchWizard(QStringLiteral("Partwell"), path);
}
