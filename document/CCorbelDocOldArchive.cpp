// The older object archive of layout versions 1 to 23, read in full and
// written for the oldest save format (version 18).
#include "document/CCorbelDoc.h"

#include "core/AppColorTable.h"
#include "core/skColorArray.h"
#include "core/skPrimitive.h"
#include "document/DocumentHost.h"
#include "document/DocumentMessages.h"
#include "document/OldArchiveSchemas.h"
#include "document/ReadSettings.h"
#include "document/contents/ContentsSection.h"
#include "elements/raster/skRaster.h"
#include "elements/track/skTrack.h"
#include "elements/viewpoint/sk3DLight.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/ReadFailure.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// The writer stores this count in front of its texts. The reader then fills entries 0 to 16 and
// clears entry 17, the last of the eighteen the state keeps.
constexpr int kOldFormatProperties = 17;
// Files before this version carry lights that are not the layout's own.
constexpr std::int32_t kFirstVersionWithLights = 10;

// The objects one archive read. They live as long as the reading does: the
// archive may refer back to any of them, so none may go before it ends.
class ReadObjects
{
public:
    // Reads one object that must be of the named class.
    template <typename T = CObject>
    T* Read(CArchive& ar, std::string_view className)
    {
        // The class is looked up by its runtime name. An unknown name is reported here, where the
        // name is still at hand, because the exception carries only its cause.
        const CRuntimeClass* wanted = CRuntimeClass::FromName(className);
        if (!wanted) {
            DocumentMessages::ReportText(
                DocumentMessages::Text(DocumentMessages::UnknownClass)
                    .arg(QLatin1String(className.data(), qsizetype(className.size()))));
            throw CArchiveException(CArchiveException::badClass);
        }
        // Callers use the result without a test, so a null object read from the archive ends the
        // reading here.
        CObject* object = ar.ReadObject(wanted);
        if (!object)
            throw CArchiveException(CArchiveException::badClass);
        // A reference back to an object read before is the same object: it is owned once.
        if (std::none_of(m_objects.begin(), m_objects.end(), [&](const auto& kept) { return kept.get() == object; }))
            m_objects.emplace_back(object);
        // The cast checks nothing, so T must be the class that className names. The default
        // CObject serves callers that only need to get past an object, as with the layers.
        return static_cast<T*>(object);
    }
    // Takes an object out, for the document to keep.
    template <typename T>
    std::unique_ptr<T> Take(T* object)
    {
        // The search goes by address. The emptied slot stays in the vector as a null pointer, so
        // the object no longer dies with this one. An object not held here gives null, which
        // callers turn into a badIndex exception.
        for (auto& kept : m_objects) {
            if (kept.get() == object)
                return std::unique_ptr<T>(static_cast<T*>(kept.release()));
        }
        return nullptr;
    }

private:
    // Owns each object read until Take releases it, so objects that were only copied from, or left
    // over when an exception is thrown, are deleted here.
    std::vector<std::unique_ptr<CObject>> m_objects;
};

// The item of the archive being read; when reading breaks off, it goes in front of the
// account of where (so a failed open can say which item it could not read).
class ReadingItem
{
public:
    // The count of exceptions in flight is kept so that the destructor can tell unwinding from a
    // normal end. Built with 0 in flight, it sees 1 when a read throws. The path left by an
    // earlier reading is cleared first.
    ReadingItem() : m_exceptions(std::uncaught_exceptions()) { platform::classlib::ClearReadFailurePath(); }
    ~ReadingItem()
    {
        if (std::uncaught_exceptions() > m_exceptions && !m_item.isEmpty())
            platform::classlib::AddReadFailureContext(m_item);
    }
    // A copy would have a destructor of its own and add the same item to the account a second
    // time.
    ReadingItem(const ReadingItem&) = delete;
    ReadingItem& operator=(const ReadingItem&) = delete;
    void operator()(const QString& item) { m_item = item; }

private:
    int m_exceptions;
    QString m_item;
};

// Layers 1 (the drawing frame) and 3 have no counterpart among the old twelve.
bool HasOldLayer(int layer) { return layer != 1 && layer != 3; }

// The value is read and dropped. T must be the exact stored type, since it alone decides how far
// the archive advances.
template <typename T>
void skip(CArchive& ar)
{
    T value{};
    ar >> value;
}

// The fold over the comma operator runs from left to right, so the types are listed in file order.
template <typename... T>
void skipAll(CArchive& ar)
{
    (skip<T>(ar), ...);
}

} // namespace

// One forward pass over fields that carry no tags: each version test decides whether a field is in
// the file at all, and a field that is not wanted must still be read to reach the next.
// WriteOldArchive follows the same order for version 18, so a change to the common part belongs in
// both.
void CCorbelDoc::ReadOldArchive(CArchive& ar, std::int32_t version)
{
    CCorbelDocState& s = *m_state;
    ReadObjects objects;
    ReadingItem reading;
    reading(DocumentMessages::Text(DocumentMessages::ReadingLayers));
    // 1: the twelve layers of the old numbering; names and flags come from the layer table.
    for (int layer = 0; layer < skLayer::kLayerCount; ++layer)
        if (HasOldLayer(layer))
            objects.Read(ar, "skLayer");
    // 2, 3: the view points and lights; files before version 10 keep the default lights.
    if (version >= 3) {
        reading(DocumentMessages::Text(DocumentMessages::ReadingViewPoints));
        s.m_ViewPoints.CopyFrom(*objects.Read<sk3DViewPointArray>(ar, "sk3DViewPointArray"));
        reading(DocumentMessages::Text(DocumentMessages::ReadingLights));
        // The lights are read for version 3 onwards even when they are not used, because the view
        // of the file behind them depends on it. Versions 3 to 9 only skip the copying.
        const auto* lights = objects.Read<sk3DLightArray>(ar, "sk3DLightArray");
        if (version >= kFirstVersionWithLights)
            s.m_Lights.CopyFrom(*lights);
    }
    reading(DocumentMessages::Text(DocumentMessages::ReadingScalePaperSettings));
    ar >> s.m_dScale;
    // Version 1 stores no view, so these starting values go through UsableView in its place.
    ViewTransform view{0.0, 0.0, 100.0, 0};
    if (version >= 2)
        ar >> view.originX >> view.originY >> view.scale;
    s.m_firstView = ReadSettings::UsableView(view);

    skPaper& paper = s.m_Paper;
    Print3DSettings& print = s.defaults.m_3DPrint;
    // Tells a centre that came from the file (version 16 on) from the untouched frameCentre. Both
    // the paper check and FinishLoading depend on the difference.
    bool centreRead = false;
    skPoint frameCentre;
    if (version >= 2) {
        ar >> paper.m_paperType >> paper.m_portrait >> paper.m_marginLeft >> paper.m_marginTop >> paper.m_marginRight
            >> paper.m_marginBottom >> paper.m_originX >> paper.m_originY >> paper.m_width >> paper.m_height;
        // Two integers without a place in the state; WriteOldArchive fills them with zeros.
        skipAll<std::int32_t, std::int32_t>(ar);
        paper.m_shown = paper.m_outlineFlag = 0;
        ar >> paper.m_paperPenStyle >> paper.m_marginPenStyle >> paper.m_paperColor >> paper.m_marginColor;
        if (version >= 16) {
            ar >> frameCentre.x >> frameCentre.y;
            centreRead = true;
        }
        ar >> print.paperType >> print.paperWidth >> print.paperHeight >> print.orientation;
        for (double& margin : print.margins)
            ar >> margin;
        ar >> print.titleX >> print.titleY >> print.titleText;
        TitleFont& font = print.titleFont;
        ar >> font.height >> font.width >> font.escapement >> font.orientation >> font.weight;
        for (std::uint8_t& byte : font.bytes)
            ar >> byte;
        QString face;
        ar >> face;
        font.SetFace(face);
        ar >> print.titleColor >> print.printOrigin;
    } else {
        // Version 1 stores neither sheet nor print settings, so they are set here and nothing of
        // the state's earlier paper or print values is carried over.
        paper.SetDefaultSheet();
        paper.m_originX = paper.m_originY = 0.0;
        paper.m_shown = paper.m_outlineFlag = 0;
        paper.m_paperPenStyle = 0;
        paper.m_marginPenStyle = 3;
        paper.m_paperColor = paper.m_marginColor = RGB(0, 128, 0);
        print = Print3DSettings();
        print.titleFont.face = DocumentMessages::Text(DocumentMessages::DefaultFontFace);
    }
    if (version >= 13)
        ar >> print.resolution;
    // Runs once the scale, sheet, print settings and centre are all in, since it judges them
    // together. A true result leaves a note for the user instead of stopping the reading.
    if (ReadSettings::KeepPaperUsable(paper, print, s.m_dScale, frameCentre, centreRead))
        NoteSkipped(DocumentMessages::Text(DocumentMessages::PaperSettingsOutOfRange));
    // These two values stand for versions 1 to 4; from version 5 the file replaces them.
    s.m_bDimOtherLayers = 1;
    s.m_bNoDrawingFrame = 0;
    if (version >= 5) {
        ar >> s.m_bDimOtherLayers;
        for (std::uint8_t& byte : s.m_OldBytes)
            ar >> byte;
        // The file says whether the frame is used, the state whether it is not: a stored 1 becomes
        // 0 and a stored 0 becomes 1. The writer turns it round again.
        std::int32_t usesFrame = 1;
        ar >> usesFrame;
        s.m_bNoDrawingFrame = usesFrame == 0 ? 1 : 0;
        // The file holds exactly 31 of these integers, and the writer uses the same number.
        // Another count would shift all that follows.
        for (int i = 0; i < 31; ++i)
            ar >> s.m_OldInts[std::size_t(i)];
        for (double& value : s.m_OldDoubles)
            ar >> value;
    }
    ar >> s.defaults.m_dGridSpan >> s.m_bShowGrid >> s.m_nGridStyle >> s.m_nGridColor;
    skip<std::int32_t>(ar);
    ar >> s.m_bDocSwitch2;
    // Each switch came with its own version: a file of version 10 brings the floor switch and
    // leaves the ceiling switch at 0.
    s.m_bNoPickFloor = s.m_bNoPickCeiling = 0;
    if (version >= 8)
        ar >> s.m_bNoPickFloor;
    if (version >= 18)
        ar >> s.m_bNoPickCeiling;
    // 21: line, hatch and text settings, not taken from the file.
    skipAll<std::uint8_t, std::uint8_t, std::int32_t, std::uint8_t, std::uint8_t, std::int32_t>(ar);
    skipAll<double, double, std::uint8_t, std::uint8_t, std::int32_t, QString>(ar);
    ar >> s.defaults.m_WallSettings.ceilingHeight;
    // Of the wall settings only the ceiling height above is kept. These eight are the line colour,
    // height method, bottom, top, two thicknesses and two colours, as the writer lists them.
    skipAll<std::int32_t, std::int32_t, double, double, double, double, std::int32_t, std::int32_t>(ar);
    skipAll<std::uint8_t, std::uint8_t, std::int32_t, std::uint8_t, std::uint8_t, std::int32_t, double, double,
            std::int32_t, std::int32_t, QString>(ar);
    // The ceiling block exists from version 11. Version 12 put one integer, the height method, in
    // its middle, which is why the block is skipped in two parts.
    if (version >= 11) {
        skipAll<std::uint8_t, std::uint8_t, std::int32_t, std::uint8_t, std::uint8_t, std::int32_t>(ar);
        if (version >= 12)
            skip<std::int32_t>(ar);
        skipAll<double, double, std::int32_t, std::int32_t, QString>(ar);
        ar >> s.m_nNextFloor >> s.m_nNextGroup;
        // The group counter is kept outside the state too, so the value read is passed on at once.
        ModelState::SetGroupCounter(s.m_nNextGroup);
    }
    skipAll<std::uint8_t, std::uint8_t, std::int32_t, std::uint8_t, std::uint8_t, std::int32_t, std::int32_t, double,
            double, std::int32_t>(ar);
    if (version >= 14) {
        reading(DocumentMessages::Text(DocumentMessages::ReadingFileProperties));
        // Every stored text is read, whatever the count; the first eighteen are kept.
        std::int32_t count = 0;
        ar >> count;
        // With a count of 20, texts 18 and 19 are read and dropped.
        for (std::int32_t i = 0; i < count; ++i) {
            QString text;
            ar >> text;
            if (i < CCorbelDocState::kFilePropertyCount)
                s.m_strFileProperty[std::size_t(i)] = text;
        }
        // A count below eighteen leaves entries to clear. The maximum with 0 keeps a negative
        // count from becoming a negative index; the reading loop does not run for one.
        for (std::int32_t i = std::max(count, 0); i < CCorbelDocState::kFilePropertyCount; ++i)
            s.m_strFileProperty[std::size_t(i)].clear();
    }
    if (version >= 15)
        skip<QString>(ar);

    reading(DocumentMessages::Text(DocumentMessages::ReadingColourTable));
    const skColorArray* colors = objects.Read<skColorArray>(ar, "skColorArray");
    // The table is copied by value into the application's own, and the one read stays with the
    // other read objects. Without an application table it is read and dropped.
    if (skColorArray* table = AppColorTable::Table()) {
        *table = *colors;
        table->ConvertOldTextureNames(version);
    }
    reading(DocumentMessages::Text(DocumentMessages::ReadingDrawingObjects));
    std::unique_ptr<skPrimitiveList> list = objects.Take(objects.Read<skPrimitiveList>(ar, "skPrimitiveList"));
    if (!list)
        throw CArchiveException(CArchiveException::badIndex);
    // The notification link is taken over from the present list. This must come before the next
    // line, which destroys that list.
    list->m_notify = s.m_pPrimitiveList->m_notify;
    s.m_pPrimitiveList = std::move(list);
    if (version < 19)
        s.m_pPrimitiveList->ConvertLayerIndexes(version);
    if (skColorArray* table = AppColorTable::Table())
        table->EnsureDefaultColors(*s.m_pPrimitiveList);
    // The archive carries no IDs and no links: every object gets its ID first,
    // so that rooms and ceilings can take back the walls and ceilings built for them.
    AssignMissingIDs();
    // Runs only after all IDs are assigned and the list is the document's own, as each object is
    // given the whole list to look in.
    for (skPrimitive* object : s.m_pPrimitiveList->GetAliveMembers())
        object->AfterLoad(*s.m_pPrimitiveList);
    // Part and island-pattern masters belong to the parts classes.
    if (version >= 7) {
        reading(DocumentMessages::Text(DocumentMessages::ReadingPartMasters));
        std::unique_ptr<skPartMasterArray> masters =
            objects.Take(objects.Read<skPartMasterArray>(ar, "skPartMasterArray"));
        if (!masters)
            throw CArchiveException(CArchiveException::badIndex);
        s.m_PartMasters = std::move(masters);
    }
    bool frameRead = false;
    // The writer produces version 18, so nothing in this block has a counterpart there.
    if (version >= 19) {
        reading(DocumentMessages::Text(DocumentMessages::ReadingIslandPatternMasters));
        std::unique_ptr<skLayoutMasterArray> patterns =
            objects.Take(objects.Read<skLayoutMasterArray>(ar, "skLayoutMasterArray"));
        if (!patterns)
            throw CArchiveException(CArchiveException::badIndex);
        s.m_LayoutMasters = std::move(patterns);
        reading(DocumentMessages::Text(DocumentMessages::ReadingDisplaySwitches));
        ar >> s.m_bShowAuxLines >> s.m_bShowTexts >> s.m_bShowDimensions >> s.m_bShowLeaders >> s.m_bPartOption1
            >> s.m_bPartOption2 >> s.m_nDocOption3 >> s.m_bShowTracks;
        ar >> s.m_nNextWire;
        reading(DocumentMessages::Text(DocumentMessages::ReadingDoorMasters));
        // The door masters are copied by value, unlike the part and pattern masters above, whose
        // ownership moves to the document.
        s.m_DoorMasters = *objects.Read<skDoorMasterArray>(ar, "skDoorMasterArray");
        reading(DocumentMessages::Text(DocumentMessages::ReadingDrawingFrame));
        std::int32_t frameStored = 0;
        ar >> frameStored;
        // The frame's data follows only when the flag is not zero. frameRead later tells
        // FinishLoading whether a frame came from the file.
        paper.m_frameLoaded = frameStored ? 1 : 0;
        if (frameStored) {
            paper.SerializeFrame(ar);
            frameRead = true;
        }
    }
    reading(DocumentMessages::Text(DocumentMessages::ReadingLineSettings));
    if (version >= 20)
        ar >> s.defaults.m_LineSettings.style[1];
    // Waits for the line style of version 20, the last of the drawing settings to be read.
    if (ReadSettings::KeepDrawingSettingsUsable(s))
        NoteSkipped(DocumentMessages::Text(DocumentMessages::SettingsOutOfRange));
    reading(DocumentMessages::Text(DocumentMessages::ReadingDrawingObjects));
    // Needs both the objects and the masters in place, so it comes after the last of the master
    // arrays.
    BindMasters();
    FinishLoading(frameRead, centreRead ? &frameCentre : nullptr, true);

    reading(DocumentMessages::Text(DocumentMessages::ReadingUnderlay));
    std::int32_t underlay = 0;
    // The underlay ends the archive. A zero flag means no raster follows, and the document's
    // present one stays.
    ar >> underlay;
    if (underlay) {
        std::unique_ptr<skRaster> raster = objects.Take(objects.Read<skRaster>(ar, "skRaster"));
        if (!raster)
            throw CArchiveException(CArchiveException::badIndex);
        s.m_pRaster = std::move(raster);
    }
}

// Writes the fields in the order in which ReadOldArchive takes them for version 18. There are no
// field tags, so the type and place of each value must agree with the reader, including those it
// skips.
void CCorbelDoc::WriteOldArchive(CArchive& ar)
{
    CCorbelDocState& s = *m_state;
    IDocumentViews& views = DocumentHost::Views();
    // For this one save only.
    const OldArchiveSchemas schemas;

    // What this format cannot hold, the contents sets and the island patterns, is reported before
    // anything is written.
    const bool contents = ContentsSection::HasContents(s.m_ContentsSets);
    if (contents || s.m_LayoutMasters->GetSize() > 0)
        ReportEntriesLeftOut(s.m_LayoutMasters->GetSize() > 0, contents);
    for (int layer = 0; layer < skLayer::kLayerCount; ++layer)
        if (HasOldLayer(layer))
            ar.WriteObject(GetLayer(layer));
    // The format carries the default lights, not the layout's. Each object the archive
    // sees must live until it ends: the archive tells objects apart by their address.
    sk3DLightArray defaultLights;
    defaultLights.CreateDefaultLights();
    ar.WriteObject(&s.m_ViewPoints);
    ar.WriteObject(&defaultLights);
    ar << s.m_dScale;
    ViewTransform view{0.0, 0.0, 100.0, 0};
    views.GetFirstViewTransform(view);
    ar << view.originX << view.originY << view.scale;

    skPaper& paper = s.m_Paper;
    ar << paper.m_paperType << paper.m_portrait << paper.m_marginLeft << paper.m_marginTop << paper.m_marginRight
       << paper.m_marginBottom << paper.m_originX << paper.m_originY << paper.m_width << paper.m_height;
    ar << std::int32_t(0) << std::int32_t(0);
    ar << paper.m_paperPenStyle << paper.m_marginPenStyle << paper.m_paperColor << paper.m_marginColor;
    skPoint centre;
    // The centre comes from the first source that has one: the drawing frame, then the extent of
    // the objects, then the middle of the paper at the current scale.
    if (paper.GetFrameCenter(centre) == 0) {
        skRect extent;
        if (s.m_pPrimitiveList->GetExtent(extent, false) > 0)
            centre = extent.Center();
        else
            paper.GetPaperCenter(s.m_dScale, centre);
    }
    ar << centre.x << centre.y;
    const Print3DSettings& print = s.defaults.m_3DPrint;
    ar << print.paperType << print.paperWidth << print.paperHeight << print.orientation;
    for (double margin : print.margins)
        ar << margin;
    ar << print.titleX << print.titleY << print.titleText;
    const TitleFont& font = print.titleFont;
    ar << font.height << font.width << font.escapement << font.orientation << font.weight;
    for (std::uint8_t byte : font.bytes)
        ar << byte;
    ar << font.face << print.titleColor << print.printOrigin << print.resolution;
    ar << s.m_bDimOtherLayers;
    for (std::uint8_t byte : s.m_OldBytes)
        ar << byte;
    ar << std::int32_t(s.m_bNoDrawingFrame ? 0 : 1);
    for (int i = 0; i < 31; ++i)
        ar << s.m_OldInts[std::size_t(i)];
    for (double value : s.m_OldDoubles)
        ar << value;
    // The constant 1 fills the integer that the reader skips between the grid colour and the next
    // switch.
    ar << s.defaults.m_dGridSpan << s.m_bShowGrid << s.m_nGridStyle << s.m_nGridColor << std::int32_t(1)
       << s.m_bDocSwitch2 << s.m_bNoPickFloor << s.m_bNoPickCeiling;

    const DocumentDefaults& d = s.defaults;
    ar << d.m_LineSettings.style[0] << d.m_LineSettings.width[0] << d.m_LineSettings.color[0];
    ar << d.m_HatchSettings.style << d.m_HatchSettings.width << d.m_HatchSettings.color;
    const TextSettings& text = d.m_TextSettings;
    ar << text.size << text.angle << text.attribute << text.alignment << text.color << text.font;
    const WallSettings& wall = d.m_WallSettings;
    ar << wall.ceilingHeight << wall.lineColor << wall.heightMethod << wall.bottom << wall.top << wall.leftThickness
       << wall.rightThickness << wall.leftColor << wall.rightColor;
    const FloorSettings& floor = d.m_FloorSettings;
    ar << floor.lineStyle << floor.lineWidth << floor.lineColor << floor.hatchStyle << floor.hatchWidth
       << floor.hatchColor << floor.thickness << floor.height << floor.upperColor << floor.lowerColor << floor.name;
    const CeilingSettings& ceiling = d.m_CeilingSettings;
    // The ceiling height goes out a second time here, because the format has a place for it among
    // the ceiling settings as well. The reader takes it from the wall settings and skips this one.
    ar << ceiling.lineStyle << ceiling.lineWidth << ceiling.lineColor << ceiling.hatchStyle << ceiling.hatchWidth
       << ceiling.hatchColor << ceiling.heightMethod << ceiling.thickness << wall.ceilingHeight << ceiling.upperColor
       << ceiling.lowerColor << ceiling.name;
    // Comes before the counters and the object list are written, so that whatever it changes in
    // them reaches the file.
    PrepareModelForSave();
    ar << s.m_nNextFloor << s.m_nNextGroup;
    const PillarSettings& pillar = d.m_PillarSettings;
    ar << pillar.lineStyle << pillar.lineWidth << pillar.lineColor << pillar.hatchStyle << pillar.hatchWidth
       << pillar.hatchColor << pillar.heightMethod << pillar.bottom << pillar.top << pillar.color;
    ar << std::int32_t(kOldFormatProperties);
    for (int i = 0; i < kOldFormatProperties; ++i)
        ar << s.m_strFileProperty[std::size_t(i)];
    ar << floor.name2;

    std::unique_ptr<skColorArray> noTable;
    skColorArray* colors = AppColorTable::Table();
    if (!colors) {
        noTable = std::make_unique<skColorArray>();
        noTable->SetDefaultColors();
        colors = noTable.get();
    }
    // This works on the application's table itself when there is one, not on a copy.
    colors->PurgeUnused();
    ar.WriteObject(colors);
    ar.WriteObject(s.m_pPrimitiveList.get());
    ar.WriteObject(s.m_PartMasters.get());
    const bool underlay = s.m_pRaster->HasPicture();
    ar << std::int32_t(underlay ? 1 : 0);
    if (underlay)
        ar.WriteObject(s.m_pRaster.get());
}
