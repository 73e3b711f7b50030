// Blocks 104 to 106 (area shapes), 107 (plan box and areas), 108 (key/value data) and 122
// (pick points).

#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"

#include "core/ModelServices.h"
#include "core/skPrimitive.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemArchive.h"
#include "platform/classlib/SchemaOverride.h"

namespace {

// This number opens the shape, key/value and pick-point blocks. Their readers take it off the
// front to reach the fields behind it and do not branch on its value.
constexpr std::uint32_t kBlockVersion = 1;
constexpr std::uint32_t kAreaShapeSchema = VERSIONABLE_SCHEMA | 17;
// Only classes registered with exactly this schema are switched to kAreaShapeSchema. A class
// registered under another number keeps its own, so this constant has to follow the number the
// model classes register with.
constexpr std::uint32_t kModelClassSchema = VERSIONABLE_SCHEMA | 25;

// While area shapes are written: the document's save format of version 25 and the model
// classes' schema 17; both are put back afterwards.
class AreaShapeFormat
{
public:
    // The schemas change as soon as m_schemas is built, before this body runs. Without a document
    // the save format is left alone and only the schemas change.
    AreaShapeFormat() : m_schemas(modelClasses(), kAreaShapeSchema)
    {
        if (m_document) {
            m_saved = m_document->GetSaveFormatSelector();
            m_document->SetSaveFormatSelector(SaveFormatVersion25);
        }
    }
    // The selector is put back here, and m_schemas is destroyed after this body. Because a
    // destructor does the work, it also happens when writing a shape throws.
    ~AreaShapeFormat()
    {
        if (m_document)
            m_document->SetSaveFormatSelector(m_saved);
    }
    // A copy would set the document's selector a second time when it is destroyed, possibly after
    // someone else had changed it.
    AreaShapeFormat(const AreaShapeFormat&) = delete;
    AreaShapeFormat& operator=(const AreaShapeFormat&) = delete;

private:
    static std::vector<const CRuntimeClass*> modelClasses()
    {
        std::vector<const CRuntimeClass*> classes;
        for (const CRuntimeClass* c : CRuntimeClass::RegisteredClasses())
            if (c->GetRegisteredSchema() == kModelClassSchema)
                classes.push_back(c);
        return classes;
    }

    platform::classlib::SchemaOverride m_schemas;
    IModelDocument* m_document = ModelServices::Document();
    std::int32_t m_saved = SaveFormatCurrent;
};

// Writes one shape list as the block version followed by the array's own serialized form. The
// result is a writer's code from PartBlockAccess.
int writeShapes(const QString& path, int id, const CObArray& shapes)
{
    // WriteArchivedBlock makes the same check, but asking first means that a missing or read-only
    // file returns before any schema or document setting is touched.
    if (const int result = PartBlockAccess::CheckWritable(path))
        return result;
    // This has to stay alive until WriteArchivedBlock returns, because the lambda that serializes
    // the shapes runs inside that call.
    AreaShapeFormat format;
    return PartBlockAccess::WriteArchivedBlock(path, id, [&](CArchive& ar) {
        ar << kBlockVersion;
        const_cast<CObArray&>(shapes).Serialize(ar);
    });
}

// The shapes are polygons: drawing objects, of the polygon class once it is registered.
bool areShapes(const CObArray& shapes)
{
    // When the name is not registered the pointer is null, and being an skPrimitive is then
    // enough. A null entry fails the dynamic_cast, so it refuses the whole list before IsKindOf
    // could be called on it. An empty list passes.
    const CRuntimeClass* polygon = CRuntimeClass::FromName("skPolygon");
    for (CObject* shape : shapes)
        if (!dynamic_cast<skPrimitive*>(shape) || (polygon && !shape->IsKindOf(polygon)))
            return false;
    return true;
}

// Replaces target only after the whole block has been read and its classes checked. On failure the
// objects read so far are cleared and target keeps its shapes. A block that reads well but holds
// other classes gives 2, like a damaged one.
int readShapes(const QString& path, int id, CObArray& target)
{
    CObArray read;
    const int result = PartBlockAccess::ReadArchivedBlock(path, id, [&](CArchive& ar) {
        std::uint32_t version = 0;
        ar >> version;
        read.Serialize(ar);
    });
    if (result || !areShapes(read)) {
        ClearObArray(read);
        return result ? result : 2;
    }
    // The old shapes go first, then target takes over the pointers. From here the new objects
    // belong to target, so read must not be passed to ClearObArray.
    ClearObArray(target);
    target.Append(read);
    return 0;
}

} // namespace

int WritePartMovableAreaBlock(const QString& path, const PartFileMaster& master)
{
    return writeShapes(path, PartFileBlock::MovableArea, master.MovableAreaShapes);
}

int WritePartWorkAreaBlock(const QString& path, const PartFileMaster& master)
{
    return writeShapes(path, PartFileBlock::WorkArea, master.WorkAreaShapes);
}

int WritePartSolidAreaBlock(const QString& path, const PartFileMaster& master)
{
    return writeShapes(path, PartFileBlock::SolidArea, master.SolidAreaShapes);
}

int ReadPartMovableAreaBlock(const QString& path, PartFileMaster& master)
{
    return readShapes(path, PartFileBlock::MovableArea, master.MovableAreaShapes);
}

int ReadPartWorkAreaBlock(const QString& path, PartFileMaster& master)
{
    return readShapes(path, PartFileBlock::WorkArea, master.WorkAreaShapes);
}

int ReadPartSolidAreaBlock(const QString& path, PartFileMaster& master)
{
    return readShapes(path, PartFileBlock::SolidArea, master.SolidAreaShapes);
}

int WritePartSizeBlock(const PartFileMaster& master, const QString& path)
{
    PartSizeRecord record;
    const skRect& box = master.PlanBox;
    record.planBox[0] = box.x1;
    record.planBox[1] = box.y1;
    record.planBox[2] = box.x2;
    record.planBox[3] = box.y2;
    record.solidArea = master.SolidArea;
    record.workArea = master.WorkArea;
    record.movableArea = master.MovableArea;
    record.allowedStorage = master.AllowedStorage;
    // The model index -1 is the one ReadBlock asks for; a block stored under another index would
    // not be found by ReadPartSizeBlock.
    return PartBlockAccess::WriteBlock(path, -1, PartFileBlock::Size, ComposeSizeBlock(record));
}

// The codes of ReadBlock pass through unchanged, and a block that does not parse gives 2. The
// master is assigned only after both steps have succeeded.
int ReadPartSizeBlock(const QString& path, PartFileMaster& master)
{
    QByteArray block;
    if (const int result = PartBlockAccess::ReadBlock(path, PartFileBlock::Size, block))
        return result;
    PartSizeRecord r;
    if (!ParseSizeBlock(block, r))
        return 2;
    master.PlanBox = skRect(r.planBox[0], r.planBox[1], r.planBox[2], r.planBox[3]);
    master.SolidArea = r.solidArea;
    master.WorkArea = r.workArea;
    master.MovableArea = r.movableArea;
    master.AllowedStorage = r.allowedStorage;
    return 0;
}

int WritePartDataBlock(const QString& path, PartFileMaster& master)
{
    return PartBlockAccess::WriteArchivedBlock(path, PartFileBlock::Data, [&](CArchive& ar) {
        ar << kBlockVersion;
        master.KeyValueData().Serialize(ar);
    });
}

int ReadPartDataBlock(const QString& path, PartFileMaster& master)
{
    CObject& data = master.KeyValueData();
    // Read into a new object of the data's class, so that a damaged block leaves the master's
    // data as it was; then the master's data takes what was read.
    std::unique_ptr<CObject> fresh(data.GetRuntimeClass()->CreateObject());
    // If the class cannot create an object, the block is read straight into the master's data and
    // the copying step below is skipped.
    CObject& target = fresh ? *fresh : data;
    const int result = PartBlockAccess::ReadArchivedBlock(path, PartFileBlock::Data, [&](CArchive& ar) {
        std::uint32_t version = 0;
        ar >> version;
        target.Serialize(ar);
    });
    if (result || !fresh)
        return result;
    // The data is known here only as a CObject, so its contents are carried over by its own
    // Serialize, stored to bytes and loaded again. This works for whatever class KeyValueData
    // returns.
    LoadFromBytes(StoreToBytes([&](CArchive& ar) { fresh->Serialize(ar); }),
                  [&](CArchive& ar) { data.Serialize(ar); });
    return 0;
}

int WritePartPickPointBlock(const QString& path, const PartFileMaster& master)
{
    // The points are written by calling Serialize directly, with no class information between
    // them. Three points give the version, the count 3 and three bare records, so the reader must
    // create objects that read the same fields.
    return PartBlockAccess::WriteArchivedBlock(path, PartFileBlock::PickPoints, [&](CArchive& ar) {
        ar << kBlockVersion << std::uint32_t(master.PickPoints.GetSize());
        for (qsizetype i = 0; i < master.PickPoints.GetSize(); ++i)
            master.PickPoints[i]->Serialize(ar);
    });
}

int ReadPartPickPointBlock(const QString& path, PartFileMaster& master)
{
    PrimitiveArray read;
    // When NewPickPoint returns null the lambda ends without an exception, so the read itself may
    // report success. This flag carries the failure out and turns it into 2.
    bool created = true;
    const int result = PartBlockAccess::ReadArchivedBlock(path, PartFileBlock::PickPoints, [&](CArchive& ar) {
        std::uint32_t version = 0, count = 0;
        ar >> version >> count;
        CFile* file = ar.GetFile();
        // Every point takes bytes of its own: a count beyond the bytes left, or a point that
        // reads nothing, is a damaged block.
        if (count > file->GetLength() - file->GetPosition())
            throw CArchiveException(CArchiveException::endOfFile);
        for (std::uint32_t i = 0; i < count; ++i) {
            skPrimitive* point = master.NewPickPoint();
            if (!point) {
                created = false;
                return;
            }
            // The point joins the list before it is read, so that if Serialize throws, the cleanup
            // after the read still reaches it.
            read.Add(point);
            const qint64 before = file->GetPosition();
            point->Serialize(ar);
            if (file->GetPosition() == before)
                throw CArchiveException(CArchiveException::endOfFile);
        }
    });
    if (result || !created) {
        ClearObArray(read);
        return result ? result : 2;
    }
    // The master gets its points only once every one has been read. Nothing here removes points it
    // already holds; the new ones are added through AddPickPoint.
    for (qsizetype i = 0; i < read.GetSize(); ++i)
        master.AddPickPoint(read[i]);
    // The points now belong to the master, so the local list only forgets them, where the failure
    // path clears them with ClearObArray.
    read.RemoveAll();
    return 0;
}
