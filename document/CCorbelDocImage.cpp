// The document's compound-storage image (file versions from 25 on): an int32
// length and the image, whose storage "CorbelDoc" holds the document's own
// streams and the storages that the model classes write for themselves.
#include "document/CCorbelDoc.h"

#include "core/AppColorTable.h"
#include "core/persist/CCompoundStorage.h"
#include "core/skColorArray.h"
#include "core/skData.h"
#include "document/DocumentHost.h"
#include "document/contents/ContentsSection.h"
#include "document/DocumentMessages.h"
#include "document/ReadSettings.h"
#include "document/StreamFields.h"
#include "elements/track/skTrack.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/File.h"
#include "platform/classlib/HeapRoom.h"
#include "platform/classlib/MemFile.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/MemoryBlock.h"
#include "platform/storage/Storage.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A version-25 save writes this many property texts instead of kFilePropertyCount. The number
// stands in the stream ahead of the texts, so the reader needs no test of the version.
constexpr int kPropertiesOfVersion25 = 17;

// The heap a save takes by the objects it writes (their streams and what writing them makes; the
// storage tree's nodes lie apart), and an open by the image's size (the objects it makes).
constexpr std::size_t kSaveHeapPerObject = 2048;
constexpr std::size_t kOpenHeapPerImageByte = 1;

using StreamPtr = std::shared_ptr<platform::storage::Stream>;

// Opens a stream in the storage's current place, creating it if needed when storing, and returns
// null on failure. The caller holds a shared pointer of its own, so the main stream stays usable
// while storage.m_stream moves on to other streams.
StreamPtr openStream(CCompoundStorage& storage, QStringView name, bool storing)
{
    if (storage.OpenOrCreateStream(name, storing))
        return storage.m_stream;
    return nullptr;
}

// The image goes into the archive as the writer makes it, after its int32 length: a large
// layout is never gathered in memory whole.
class ArchiveImageSink final : public platform::storage::ImageSink
{
public:
    explicit ArchiveImageSink(CArchive& ar) : m_ar(ar) {}
    bool begin(std::uint64_t size) override
    {
        // The length field is an int32, so an image above 2,147,483,647 bytes is refused before a
        // single byte goes into the archive.
        if (size > std::uint64_t(INT32_MAX))
            return false;
        m_ar << std::int32_t(size);
        return true;
    }
    bool write(const char* data, std::size_t size) override
    {
        // The result is true whenever Write returns; a CException from the archive passes through
        // the writer and is caught in SerializeStorageImage.
        m_ar.Write(data, qint64(size));
        return true;
    }

private:
    CArchive& m_ar;
};

// The image's bytes where they lie when the archive reads from memory (an opened layout's file
// is mapped whole), else a copy; the archive moves past them either way.
std::shared_ptr<platform::storage::MemoryBlock> imageBlock(CArchive& ar, std::int32_t length)
{
    auto block = platform::storage::MemoryBlock::allocate(0);
    // The length must already be checked against the rest of the file, because neither branch
    // checks it here.
    if (auto* memory = dynamic_cast<CMemFile*>(ar.GetFile())) {
        const qint64 at = memory->GetPosition();
        // fromRawData copies nothing, so the memory file's bytes must stay in place and unchanged
        // while the block is used. At position 100 with length 5000 the block covers bytes 100 to
        // 5099, and the seek leaves the file at 5100.
        block->assign(QByteArray::fromRawData(memory->GetData().constData() + at, length));
        memory->Seek(length, CFile::current);
    } else {
        block->assign(ar.ReadBytes(std::uint64_t(length)));
    }
    return block;
}

} // namespace

// Saves or opens the whole image. A version before kFirstImageVersion has none, which counts as
// success and leaves the archive untouched. False means that the storage could not be made or
// opened, the length was impossible, the image was not written or read whole, or a CException came
// up.
bool CCorbelDoc::SerializeStorageImage(std::int32_t version, CArchive& ar, bool storing)
{
    if (version < kFirstImageVersion)
        return true;
    CCompoundStorage storage;
    storage.m_version = version;
    try {
        if (storing) {
            auto block = platform::storage::MemoryBlock::allocate(0);
            if (!storage.CreateOnHGlobal(block))
                return false;
            storage.m_flag = IsSavingLayoutOnly() ? 1 : 0;
            // The count is widened to size_t before the multiplication so that a large drawing
            // cannot overflow an int. 10,000 live objects ask for 20,480,000 bytes.
            const HeapRoom heap(std::size_t(m_state->m_pPrimitiveList->CountAlive()) * kSaveHeapPerObject);
            WriteStorageTree(storage);
            ArchiveImageSink sink(ar);
            // The tree is complete at this point; only now does the sink put the length and the
            // bytes into the archive. The result is kept in a variable because the storage is
            // closed before returning.
            const bool written = platform::storage::Succeeded(storage.m_root->file()->writeTo(sink));
            storage.Close();
            return written;
        }
        std::int32_t length = 0;
        ar >> length;
        // The length comes from the file: it must fit what the file still holds.
        const qint64 remaining = ar.GetFile()->GetLength() - ar.GetFile()->GetPosition();
        // With 400 bytes left in the file, a length of 401, 0 or -1 is refused here, before
        // imageBlock would reach past the end of the data.
        if (length <= 0 || qint64(length) > remaining) {
            NoteSkipped(DocumentMessages::Text(DocumentMessages::LayoutImageCutShort));
            return false;
        }
        // The block, and the streams read from it, may lie in the archive's bytes: the storage is
        // closed before they go. The objects are read while the image's later storages are still
        // being read in; closing tells whether the image was read whole.
        const auto block = imageBlock(ar, length);
        if (!storage.OpenOnHGlobal(block, platform::storage::TreeReading::Alongside))
            return false;
        storage.m_flag = 0; // reading always takes everything the file holds
        const HeapRoom heap(std::size_t(length) * kOpenHeapPerImageByte);
        // Damage inside the tree is noted and reading goes on, so it does not turn the result to
        // false. The result below speaks of the image itself.
        ReadStorageTree(storage);
        storage.Close();
        return platform::storage::Succeeded(storage.m_result);
    } catch (const CException&) {
        // Only CException and what derives from it ends as false; other exceptions go on to the
        // caller.
        storage.Close();
        return false;
    }
}

// Works on a storage the caller has already set up, without length or image around it. It returns
// true in either direction: a failed save shows as a CArchiveException, and reading problems go to
// NoteSkipped.
bool CCorbelDoc::SerializeStorageTree(CCompoundStorage& storage, bool storing)
{
    if (storing)
        WriteStorageTree(storage);
    else
        ReadStorageTree(storage);
    return true;
}

namespace {

// The main stream's fields 5 to 34 (what lies between the view values and the colour array).
void mainSettingsFields(StreamFields& io, CCorbelDocState& s, std::int32_t propertyCount)
{
    // One function serves both directions, so the order of the calls is the file format: moving,
    // adding or dropping a field shifts everything after it. Fields passed to Ignored hold their
    // place in the stream, but reading does not take them into the settings.
    DocumentDefaults& d = s.defaults;
    Print3DSettings& print = d.m_3DPrint;
    io.Value(print.orientation).Values(print.margins).Value(print.titleX).Value(print.titleY);
    io.Value(print.titleText);
    TitleFont& font = print.titleFont;
    io.Value(font.height).Value(font.width).Value(font.escapement).Value(font.orientation).Value(font.weight);
    io.Values(font.bytes);
    io.Value(font.face);
    if (!io.IsStoring())
        font.SetFace(font.face);
    io.Value(print.titleColor).Value(print.printOrigin).Value(print.resolution).Value(s.m_bDimOtherLayers);
    io.Values(s.m_OldBytes);
    // The file holds the opposite of the member: m_bNoDrawingFrame 0 is written as 1, and a stored
    // 1 reads back as 0. A stream that has already failed leaves the member alone.
    std::int32_t usesFrame = s.m_bNoDrawingFrame == 0 ? 1 : 0;
    io.Value(usesFrame);
    if (!io.IsStoring() && io.Ok())
        s.m_bNoDrawingFrame = usesFrame == 0 ? 1 : 0;
    io.Values(s.m_OldInts, 31).Values(s.m_OldDoubles);
    io.Value(s.defaults.m_dGridSpan).Value(s.m_bShowGrid).Value(s.m_nGridStyle).Value(s.m_nGridColor);
    io.Ignored(std::int32_t(1));
    io.Value(s.m_bDocSwitch2).Value(s.m_bNoPickFloor).Value(s.m_bNoPickCeiling);

    const LineSettings& line = d.m_LineSettings;
    io.Ignored(line.style[0]).Ignored(line.width[0]).Ignored(line.color[0]);
    io.Ignored(d.m_HatchSettings.style).Ignored(d.m_HatchSettings.width).Ignored(d.m_HatchSettings.color);
    const TextSettings& text = d.m_TextSettings;
    io.Ignored(text.size).Ignored(text.angle).Ignored(text.attribute).Ignored(text.alignment).Ignored(text.color);
    io.Ignored(text.font);
    WallSettings& wall = d.m_WallSettings;
    io.Value(wall.ceilingHeight);
    io.Ignored(wall.lineColor).Ignored(wall.heightMethod).Ignored(wall.bottom).Ignored(wall.top);
    io.Ignored(wall.leftThickness).Ignored(wall.rightThickness).Ignored(wall.leftColor).Ignored(wall.rightColor);
    const FloorSettings& floor = d.m_FloorSettings;
    io.Ignored(floor.lineStyle).Ignored(floor.lineWidth).Ignored(floor.lineColor).Ignored(floor.hatchStyle);
    io.Ignored(floor.hatchWidth).Ignored(floor.hatchColor).Ignored(floor.thickness).Ignored(floor.height);
    io.Ignored(floor.upperColor).Ignored(floor.lowerColor).Ignored(floor.name);
    const CeilingSettings& ceiling = d.m_CeilingSettings;
    io.Ignored(ceiling.lineStyle).Ignored(ceiling.lineWidth).Ignored(ceiling.lineColor).Ignored(ceiling.hatchStyle);
    io.Ignored(ceiling.hatchWidth).Ignored(ceiling.hatchColor).Ignored(ceiling.heightMethod).Ignored(ceiling.thickness);
    // The ceiling height stands in the stream a second time here. Reading takes it from its first
    // place, among the wall settings.
    io.Ignored(wall.ceilingHeight);
    io.Ignored(ceiling.upperColor).Ignored(ceiling.lowerColor).Ignored(ceiling.name);
    io.Value(s.m_nNextFloor).Value(s.m_nNextGroup);
    const PillarSettings& pillar = d.m_PillarSettings;
    io.Ignored(pillar.lineStyle).Ignored(pillar.lineWidth).Ignored(pillar.lineColor).Ignored(pillar.hatchStyle);
    io.Ignored(pillar.hatchWidth).Ignored(pillar.hatchColor).Ignored(pillar.heightMethod).Ignored(pillar.bottom);
    io.Ignored(pillar.top).Ignored(pillar.color);

    // A stored count above the texts there are: every text is read, the first 18 kept.
    std::int32_t count = propertyCount;
    // When reading, the caller passes 0 and the stored number replaces it.
    io.Value(count);
    if (io.IsStoring()) {
        for (std::int32_t i = 0; i < count; ++i)
            io.Value(s.m_strFileProperty[std::size_t(i)]);
    } else {
        // The Ok test ends the loop at the end of the stream, however large a damaged count may
        // be. With a count of 20, the last two texts are read and dropped so that the next field
        // is found in its place.
        for (std::int32_t i = 0; i < count && io.Ok(); ++i) {
            QString text;
            io.Value(text);
            if (i < CCorbelDocState::kFilePropertyCount && io.Ok())
                s.m_strFileProperty[std::size_t(i)] = text;
        }
        // Texts the file does not have are emptied, so none stay from the document held before. A
        // count of 17 clears only the last one; a negative count is taken as 0 and clears all of
        // them.
        for (std::int32_t i = std::max(count, 0); i < CCorbelDocState::kFilePropertyCount; ++i)
            s.m_strFileProperty[std::size_t(i)].clear();
    }
    io.Ignored(floor.name2);
}

// Besides the paper itself, this stream carries the frame centre and the paper size of the 3D
// print. On a save the centre must be worked out beforehand; on reading it is handed back through
// the reference.
void paperFields(StreamFields& io, skPaper& paper, Print3DSettings& print, skPoint& frameCentre)
{
    io.Value(paper.m_paperType).Value(paper.m_portrait);
    io.Value(paper.m_marginLeft).Value(paper.m_marginTop).Value(paper.m_marginRight).Value(paper.m_marginBottom);
    io.Value(paper.m_originX).Value(paper.m_originY).Value(paper.m_width).Value(paper.m_height);
    io.Ignored(std::int32_t(0)).Ignored(std::int32_t(0));
    // The two integers above are placeholders, written as 0 and not taken from the file, so both
    // members are set to 0 after reading.
    if (!io.IsStoring())
        paper.m_shown = paper.m_outlineFlag = 0;
    io.Value(paper.m_paperPenStyle).Value(paper.m_marginPenStyle).Value(paper.m_paperColor).Value(paper.m_marginColor);
    io.Value(frameCentre.x).Value(frameCentre.y);
    io.Value(print.paperType).Value(print.paperWidth).Value(print.paperHeight);
}

// These fields have a stream of their own. Where a file lacks it, the reader does not call this
// function and the settings keep their present values.
void pickFields(StreamFields& io, CCorbelDocState& s)
{
    DocumentDefaults& d = s.defaults;
    io.Value(s.m_bNoPickBeam);
    const BeamSettings& beam = d.m_BeamSettings;
    io.Ignored(beam.lineStyle).Ignored(beam.lineWidth).Ignored(beam.lineColor).Ignored(beam.hatchStyle);
    io.Ignored(beam.hatchWidth).Ignored(beam.hatchColor).Ignored(beam.heightMethod).Ignored(beam.thickness);
    io.Ignored(beam.height).Ignored(beam.upperColor).Ignored(beam.lowerColor).Ignored(beam.sameColorAsCeiling);
    io.Ignored(beam.name);
    io.Value(s.m_bNoPickPillar).Value(s.m_bNoPickWall).Value(s.m_bNoPickRoom);
    const RoomSettings& room = d.m_RoomSettings;
    io.Ignored(room.lineStyle).Ignored(room.lineWidth).Ignored(room.lineColor).Ignored(room.hatchStyle);
    io.Ignored(room.hatchWidth).Ignored(room.hatchColor).Ignored(room.thickness).Ignored(room.height);
    io.Ignored(room.upperColor).Ignored(room.lowerColor).Ignored(room.name).Ignored(room.name2);
    io.Value(d.m_FloorSettings.showFloorName).Value(d.m_FloorSettings.showSlopeName);
}

void laterFields(StreamFields& io, CCorbelDocState& s)
{
    DocumentDefaults& d = s.defaults;
    EllipseSettings& e = d.m_EllipseSettings;
    io.Value(s.m_dGridOriginX).Value(s.m_dGridOriginY).Value(e.width).Value(e.height);
    io.Value(e.lineStyle).Value(e.lineWidth).Value(e.lineColor).LowByte(e.hatchStyle).Value(e.hatchColor);
    io.LowByte(d.m_LineSettings.style4).Value(d.m_LineSettings.width4);
    io.LowByte(d.m_LineSettings.style5).Value(d.m_LineSettings.width5);
    io.Value(d.m_nSettleMonth).Value(d.m_nSettleDay);
    io.Ignored(std::int32_t(0)).Ignored(std::int32_t(0));
}

// Takes the live objects that `leftOut` names out of the list's current state for
// as long as it lives (they count as born after the step the list is at).
class ObjectsHidden
{
public:
    template <typename Pred>
    ObjectsHidden(skPrimitiveList& list, Pred leftOut)
    {
        // At step 7 the hidden objects are marked as born in step 8, so the list at step 7 does
        // not count them as alive. The step must not move on while this object exists.
        const std::uint32_t later = list.GetCurrentStep() + 1;
        for (skPrimitive* object : list.GetAliveMembers()) {
            if (leftOut(object)) {
                m_hidden.push_back({object, object->m_born});
                object->m_born = later;
            }
        }
    }
    ~ObjectsHidden()
    {
        // Being in the destructor, this also runs when writing the list throws, so the drawing
        // gets its objects back in either case.
        for (auto& [object, born] : m_hidden)
            object->m_born = born;
    }
    // A copy would restore the birth steps a second time, so copying is ruled out.
    ObjectsHidden(const ObjectsHidden&) = delete;
    ObjectsHidden& operator=(const ObjectsHidden&) = delete;

private:
    std::vector<std::pair<skPrimitive*, std::uint32_t>> m_hidden;
};

// What the list leaves out of the image: while the frame is edited its objects stand in
// the drawing on the frame layer and go into the paper's storage alone; a version-25
// image holds the first walk-through track only, so the others get no entry at all
// (an empty entry would read back as damage).
auto leftOutOfImage(bool frameEditing, bool singleTrack)
{
    // The lambda remembers whether a track has been seen, so it must be asked once for each
    // object, in list order, by one and the same copy.
    return [frameEditing, singleTrack, trackSeen = false](skPrimitive* object) mutable {
        if (frameEditing && object->m_layer == skPaper::kFrameLayer)
            return true;
        // The frame-layer test comes first, so a track hidden by it does not use up the single
        // place.
        if (!singleTrack || !dynamic_cast<skTrack*>(object))
            return false;
        // exchange returns the old value while setting the new one: of the tracks A, B and C, A
        // gives false and is kept, B and C give true and are left out.
        return std::exchange(trackSeen, true);
    };
}

// The frame centre a save records: the frame's, else the drawing's, else the paper's.
skPoint frameCentreForSave(const skPaper& paper, const skPrimitiveList& list, double scale)
{
    skPoint centre;
    if (paper.GetFrameCenter(centre) > 0)
        return centre;
    skRect extent;
    if (list.GetExtent(extent, false) > 0)
        return extent.Center();
    paper.GetPaperCenter(scale, centre);
    return centre;
}

// An older format lists tracks it could not keep: the list keeps the tracks the file holds.
void keepListedTracksOnly(skTrackIDArray& tracks, const skPrimitiveList& list)
{
    // A listed ID joins two 32-bit halves, the low one passed first: 0x0000000500000002 is looked
    // up as (2, 5). IDs that lead to no object, to something other than a track, or to a dead
    // track are dropped. The drawing objects must be loaded before this runs.
    std::erase_if(tracks.IDs, [&](std::uint64_t id) {
        const skPrimitive* object = list.FindByID(std::uint32_t(id), std::uint32_t(id >> 32));
        return !dynamic_cast<const skTrack*>(object) || !object->IsAlive(list);
    });
    // The current track may be among those dropped, so the choice is reset.
    tracks.CurrentID = 0;
}

// The island patterns the "Size" of "LayoutMasterArray" counts whose storage is missing (the
// array's reader puts an empty pattern in such a place); 0 without the array.
int missingLayoutMasters(CCompoundStorage& storage)
{
    // Compares the stored count with the numbered storages really there. For a Size of 5 with
    // LayoutMaster.0, .1 and .4 present, the result is 2.
    if (!storage.OpenStorage(u"LayoutMasterArray"))
        return 0;
    std::int32_t count = 0;
    // With an unreadable or negative size the count becomes 0; no index can then lie below it, and
    // the function reports nothing missing.
    if (StreamPtr size = openStream(storage, u"Size", false); !size || !size->ReadInt32(count) || count < 0)
        count = 0;
    storage.m_stream.reset();
    int present = 0;
    for (const platform::storage::ElementInfo& element : storage.m_current->EnumElements()) {
        bool number = false;
        const int index = element.name.mid(QStringLiteral("LayoutMaster.").size()).toInt(&number);
        if (element.isStorage && element.name.startsWith(u"LayoutMaster.") && number && index >= 0 && index < count)
            ++present;
    }
    // Goes back to the storage the caller was in; every path that entered the array reaches this.
    storage.LeaveStorage();
    return count - present;
}

} // namespace

// Writes the document's storage. The main stream stays open across most of the function, and its
// fields are written between the other storages, in the order in which ReadStorageTree takes them.
// Without the document storage or its main stream the save throws; a smaller stream that cannot be
// made is passed over.
void CCorbelDoc::WriteStorageTree(CCompoundStorage& storage)
{
    CCorbelDocState& s = *m_state;
    IDocumentHost& host = DocumentHost::Get();
    IDocumentViews& views = DocumentHost::Views();
    if (!storage.OpenOrCreateStorage(u"CorbelDoc", true))
        throw CArchiveException(CArchiveException::genericException);
    StreamPtr main = openStream(storage, u"CorbelDoc", true);
    if (!main)
        throw CArchiveException(CArchiveException::genericException);
    StreamFields io(storage, *main, true);

    if (storage.OpenOrCreateStorage(u"Layer", true)) {
        for (int i = 0; i < skLayer::kLayerCount; ++i)
            GetLayer(i)->LoadSaveOle(storage, true, i);
        skData::CommitAndLeave(storage);
    }
    s.m_ViewPoints.LoadSaveOle(storage, true, -1);
    s.m_Lights.LoadSaveOle(storage, true, -1);

    ViewTransform view;
    // Without a view to ask, zeros are written; the reader passes the stored view through
    // UsableView.
    if (!views.GetFirstViewTransform(view))
        view = ViewTransform{0.0, 0.0, 0.0, 0};
    io.Value(s.m_dScale).Value(view.originX).Value(view.originY).Value(view.scale);

    if (StreamPtr paperStream = openStream(storage, u"DBGpaper", true)) {
        StreamFields paperIo(storage, *paperStream, true);
        skPoint centre = frameCentreForSave(s.m_Paper, *s.m_pPrimitiveList, s.m_dScale);
        paperFields(paperIo, s.m_Paper, s.defaults.m_3DPrint, centre);
    }

    // The counter lives in ModelState and is copied into the document first, because
    // mainSettingsFields writes it from there.
    s.m_nNextGroup = ModelState::GroupCounter();
    mainSettingsFields(io, s, m_nSaveFormat == SaveFormatVersion25 ? kPropertiesOfVersion25
                                                                    : CCorbelDocState::kFilePropertyCount);

    if (skColorArray* colors = AppColorTable::Table()) {
        colors->PurgeUnused();
        colors->LoadSaveOle(storage, true);
    }
    PrepareModelForSave();
    const bool editing = host.IsFrameEditing();
    // A frame goes into the file if one is loaded, or if the one being edited has been changed.
    std::int32_t paperFlag = (s.m_Paper.m_frameLoaded || (editing && m_bEverModified)) ? 1 : 0;
    // During frame editing the frame's objects are in the plan, so the paper takes them over for
    // the save. ClearFrame below empties it again once the paper is written.
    if (editing)
        s.m_Paper.SetScale(*s.m_pPrimitiveList, s.m_dScale);
    {
        // The inner block ends the hiding as soon as the list is written, so the steps after it
        // see the full drawing again.
        const ObjectsHidden hidden(*s.m_pPrimitiveList, leftOutOfImage(editing, m_nSaveFormat == SaveFormatVersion25));
        s.m_pPrimitiveList->LoadSaveOle(storage, true, -1);
    }

    s.m_PartMasters->SaveLoadStorage(storage, true);
    s.m_LayoutMasters->LoadSaveOle(storage, true);

    io.Value(s.m_bShowAuxLines).Value(s.m_bShowTexts).Value(s.m_bShowDimensions).Value(s.m_bShowLeaders);
    io.Value(s.m_bPartOption1).Value(s.m_bPartOption2).Value(s.m_nDocOption3).Value(s.m_bShowTracks);
    io.Value(s.m_nNextWire);
    s.m_DoorMasters.LoadSaveOle(storage, true);

    // The flag goes ahead of the paper's storage, so the reader knows whether to look for one. The
    // raster picture below is handled in the same way.
    io.Value(paperFlag);
    if (paperFlag)
        s.m_Paper.LoadSaveOle(storage, true);
    if (editing)
        s.m_Paper.ClearFrame();

    io.Value(s.defaults.m_LineSettings.style[1]);
    std::int32_t rasterFlag = s.m_pRaster->HasPicture() ? 1 : 0;
    io.Value(rasterFlag);
    if (rasterFlag)
        s.m_pRaster->LoadSaveOle(storage, true, 0);
    s.m_Tracks.LoadSaveOle(storage, true, -1);
    io.Value(s.m_nDocOption4);
    // Both pointers are let go, since each would keep a stream open while the numbered streams are
    // made.
    main.reset();
    storage.m_stream.reset();

    if (StreamPtr one = openStream(storage, u"CorbelDoc.1", true)) {
        StreamFields oneIo(storage, *one, true);
        oneIo.Ignored(s.defaults.m_WallSettings.edgeColor);
    }
    if (StreamPtr two = openStream(storage, u"CorbelDoc.2", true)) {
        StreamFields twoIo(storage, *two, true);
        pickFields(twoIo, s);
    }
    if (StreamPtr three = openStream(storage, u"CorbelDoc.3", true))
        s.m_Categories.Write(storage, *three);
    storage.m_stream.reset();
    // The storage contents stand just before the last stream, unless the user saves the layout data only.
    if (!IsSavingLayoutOnly())
        ContentsSection::Write(storage, s.m_ContentsSets);
    if (StreamPtr four = openStream(storage, u"CorbelDoc.4", true)) {
        StreamFields fourIo(storage, *four, true);
        laterFields(fourIo, s);
    }
    // The last stream is released before the document storage is committed and left.
    storage.m_stream.reset();
    skData::CommitAndLeave(storage);
}

void CCorbelDoc::ReportEntriesLeftOut(bool islandPatterns, bool storageContents)
{
    // Expects at least one flag to be true: with both false the text would name the storage
    // contents.
    const QString what = islandPatterns && storageContents ? DocumentMessages::Text(DocumentMessages::IslandPatternsAndContents)
                         : islandPatterns                  ? DocumentMessages::Text(DocumentMessages::IslandPatterns)
                                                           : DocumentMessages::Text(DocumentMessages::StorageContents);
    DocumentMessages::ReportText(
        DocumentMessages::Text(DocumentMessages::NotKeptInFormat).arg(what));
}

// Reads as much as it can: a missing or damaged part is noted through NoteSkipped and the next one
// is tried. Named storages and streams can be found in any order, but the fields of the main
// stream must be read exactly as WriteStorageTree wrote them.
void CCorbelDoc::ReadStorageTree(CCompoundStorage& storage)
{
    CCorbelDocState& s = *m_state;
    IDocumentHost& host = DocumentHost::Get();
    if (!storage.OpenStorage(u"CorbelDoc")) {
        NoteSkipped(DocumentMessages::Text(DocumentMessages::NoDocumentStorage));
        return;
    }
    if (!ContentsSection::Read(storage, s.m_ContentsSets))
        NoteSkipped(DocumentMessages::Text(DocumentMessages::StorageContentsDamaged));
    bool frameRead = false;
    skPoint frameCentre;
    bool centreRead = false;
    if (StreamPtr main = openStream(storage, u"CorbelDoc", false)) {
        StreamFields io(storage, *main, false);
        if (storage.OpenStorage(u"Layer")) {
            for (int i = 0; i < skLayer::kLayerCount; ++i)
                GetLayer(i)->LoadSaveOle(storage, false, i);
            storage.LeaveStorage();
        }
        // Names from the host's layer table replace those just read from the file. Rows whose
        // number has no layer are skipped.
        for (const LayerDefinition& row : host.GetLayerTable()) {
            if (skLayer* layer = GetLayer(row.number))
                layer->m_name = row.name;
        }
        if (!s.m_ViewPoints.LoadSaveOle(storage, false, 0))
            NoteSkipped(DocumentMessages::Text(DocumentMessages::ViewPointsDamaged));
        if (!s.m_Lights.LoadSaveOle(storage, false, 0)) {
            NoteSkipped(DocumentMessages::Text(DocumentMessages::LightsDamaged));
            // Lights that were read before the damage are kept; the default ones are made only
            // when none came through.
            if (s.m_Lights.GetSize() == 0)
                s.m_Lights.CreateDefaultLights();
        }
        ViewTransform view;
        io.Value(s.m_dScale).Value(view.originX).Value(view.originY).Value(view.scale);
        // An incomplete view is not taken over, so m_firstView keeps the value it had.
        if (io.Ok())
            s.m_firstView = ReadSettings::UsableView(view);

        if (StreamPtr paperStream = openStream(storage, u"DBGpaper", false)) {
            StreamFields paperIo(storage, *paperStream, false);
            paperFields(paperIo, s.m_Paper, s.defaults.m_3DPrint, frameCentre);
            // The centre counts only if the whole paper stream was read. Otherwise FinishLoading
            // is later given a null pointer in its place.
            centreRead = paperIo.Ok();
            if (!paperIo.Ok())
                NoteSkipped(DocumentMessages::Text(DocumentMessages::PaperCutShort));
        }
        mainSettingsFields(io, s, 0);
        // Runs once both the paper stream and the main settings are in, because it looks at the
        // paper, the 3D print settings and the scale together.
        if (ReadSettings::KeepPaperUsable(s.m_Paper, s.defaults.m_3DPrint, s.m_dScale, frameCentre, centreRead))
            NoteSkipped(DocumentMessages::Text(DocumentMessages::PaperSettingsOutOfRange));
        // Counterpart of the copy made on saving: groups made from now on use the counter the file
        // recorded.
        ModelState::SetGroupCounter(s.m_nNextGroup);

        if (skColorArray* colors = AppColorTable::Table()) {
            // The old colours are removed before loading, and the conversion of texture names
            // follows the version the image was opened with.
            colors->RemoveAll();
            if (!colors->LoadSaveOle(storage, false))
                NoteSkipped(DocumentMessages::Text(DocumentMessages::ColourTableDamaged));
            colors->ConvertOldTextureNames(storage.m_version);
        }
        s.m_pPrimitiveList->DeleteAll();
        s.m_pPrimitiveList->LoadSaveOle(storage, false, -1);
        const skDataList::LoadReport& report = s.m_pPrimitiveList->GetLoadReport();
        if (report.storageMissing || report.sizeMissing)
            NoteSkipped(DocumentMessages::Text(DocumentMessages::DrawingObjectsMissing));
        // Both kinds of loss are reported as one number: 2 missing and 1 unreadable entry give 3.
        if (report.missingEntries || report.unreadableEntries)
            NoteSkipped(DocumentMessages::Text(DocumentMessages::ObjectsLeftOut)
                            .arg(report.missingEntries + report.unreadableEntries));
        // The default colours can be completed only now, since the call works from the objects
        // just loaded.
        if (skColorArray* colors = AppColorTable::Table())
            colors->EnsureDefaultColors(*s.m_pPrimitiveList);

        s.m_PartMasters->RemoveAll();
        s.m_PartMasters->SaveLoadStorage(storage, false);
        s.m_LayoutMasters->LoadSaveOle(storage, false);
        if (const int missing = missingLayoutMasters(storage))
            NoteSkipped(DocumentMessages::Text(DocumentMessages::IslandPatternsLeftEmpty).arg(missing));
        io.Value(s.m_bShowAuxLines).Value(s.m_bShowTexts).Value(s.m_bShowDimensions).Value(s.m_bShowLeaders);
        io.Value(s.m_bPartOption1).Value(s.m_bPartOption2).Value(s.m_nDocOption3).Value(s.m_bShowTracks);
        io.Value(s.m_nNextWire);
        s.m_DoorMasters.RemoveAll();
        s.m_DoorMasters.LoadSaveOle(storage, false);
        // Binding waits until the drawing objects and the part, layout and door masters have all
        // been loaded.
        BindMasters();

        std::int32_t paperFlag = 0;
        io.Value(paperFlag);
        s.m_Paper.m_frameLoaded = paperFlag ? 1 : 0;
        if (paperFlag) {
            if (!s.m_Paper.LoadSaveOle(storage, false))
                NoteSkipped(DocumentMessages::Text(DocumentMessages::FrameUnreadable));
            // Set whenever the file announces a frame, even if its storage could not be read;
            // FinishLoading is told of it below.
            frameRead = true;
        }
        io.Value(s.defaults.m_LineSettings.style[1]);
        FinishLoading(frameRead, centreRead ? &frameCentre : nullptr, false);

        std::int32_t rasterFlag = 0;
        io.Value(rasterFlag);
        if (rasterFlag)
            s.m_pRaster->LoadSaveOle(storage, false, 0);
        const bool tracksListed = s.m_Tracks.LoadSaveOle(storage, false, 0);
        // Runs whether or not the list was read whole, and after the drawing objects, in which it
        // looks up each ID. RemoveMissing follows only for a damaged list.
        keepListedTracksOnly(s.m_Tracks, *s.m_pPrimitiveList);
        if (!tracksListed) {
            NoteSkipped(DocumentMessages::Text(DocumentMessages::TracksListedAnew));
            s.m_Tracks.RemoveMissing();
        }
        io.Value(s.m_nDocOption4);
        // One test at the end covers the fields of the whole main stream, so the user gets a
        // single note about it.
        if (!io.Ok())
            NoteSkipped(DocumentMessages::Text(DocumentMessages::SettingsCutShort));
    } else {
        NoteSkipped(DocumentMessages::Text(DocumentMessages::NoDocumentStream));
    }
    storage.m_stream.reset();

    // The numbered streams are tried even when the main stream is missing.
    if (StreamPtr one = openStream(storage, u"CorbelDoc.1", false)) {
        StreamFields oneIo(storage, *one, false);
        oneIo.Ignored(s.defaults.m_WallSettings.edgeColor);
    }
    if (StreamPtr two = openStream(storage, u"CorbelDoc.2", false)) {
        StreamFields twoIo(storage, *two, false);
        pickFields(twoIo, s);
    }
    // Cleared first, so a file without this stream leaves no categories from an earlier document.
    s.m_Categories.Clear();
    if (StreamPtr three = openStream(storage, u"CorbelDoc.3", false); three && !s.m_Categories.Read(storage, *three))
        NoteSkipped(DocumentMessages::Text(DocumentMessages::DisplayCategoriesCutShort));
    if (StreamPtr four = openStream(storage, u"CorbelDoc.4", false)) {
        StreamFields fourIo(storage, *four, false);
        laterFields(fourIo, s);
    }
    // Comes after the last stream because the settings it checks are spread over several: the grid
    // span is in the main stream, for example, and the grid origin in CorbelDoc.4.
    if (ReadSettings::KeepDrawingSettingsUsable(s))
        NoteSkipped(DocumentMessages::Text(DocumentMessages::SettingsOutOfRange));
    storage.m_stream.reset();
    // Matches the OpenStorage at the top, so the caller finds the storage where it was.
    storage.LeaveStorage();
}
