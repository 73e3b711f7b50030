// The wire's two stored forms: the stream "Wire.%d" inside the storage "Wire"
// and the archive, which hold the same fields in the same order and widths.
#include "elements/wire/skWire.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/storage/Stream.h"

#include <limits>

namespace {

const QString kWireWord = QStringLiteral("Wire");
// The image version of the current format; lower versions are the older images.
constexpr int kCurrentImageVersion = 103;
// Bytes of one bend record: kind and value.
constexpr std::uint64_t kStoredBendSize = 12;

struct StreamOut
{
    platform::storage::Stream& stream;
    bool Int(std::int32_t& value) { return stream.WriteInt32(value); }
    bool Real(double& value) { return stream.WriteDouble(value); }
    bool BendCountFits(std::int32_t) const { return true; }
};

struct StreamIn
{
    platform::storage::Stream& stream;
    bool Int(std::int32_t& value) { return stream.ReadInt32(value); }
    bool Real(double& value) { return stream.ReadDouble(value); }
    bool BendCountFits(std::int32_t count) const
    {
        return count >= 0 && std::uint64_t(count) <= stream.Remaining() / kStoredBendSize;
    }
};

struct ArchiveOut
{
    CArchive& ar;
    bool Int(std::int32_t& value) { return ar << value, true; }
    bool Real(double& value) { return ar << value, true; }
    bool BendCountFits(std::int32_t) const { return true; }
};

// Reading past the end of the archive throws; a negative count is damage.
struct ArchiveIn
{
    CArchive& ar;
    bool Int(std::int32_t& value) { return ar >> value, true; }
    bool Real(double& value) { return ar >> value, true; }
    bool BendCountFits(std::int32_t count) const { return count >= 0; }
};

// The stored rectangle: left, right, bottom, top.
template <class IO>
bool exchangeRect(IO& io, skRect& rect)
{
    return io.Real(rect.x1) && io.Real(rect.x2) && io.Real(rect.y1) && io.Real(rect.y2);
}

// Writes the fields, or reads them into the wire; false when a read ran short or the bend
// count does not fit what is left (the wire is then left as it was).
template <class IO>
bool exchangeFields(IO& io, skWire& wire, bool reading)
{
    skWire read;
    skWire& w = reading ? read : wire;
    std::int32_t bendCount = std::int32_t(wire.m_bends.size());
    if (!(io.Int(w.m_wireType) && io.Real(w.m_radius) && io.Int(w.m_number) && io.Int(bendCount)))
        return false;
    if (!io.BendCountFits(bendCount))
        return false;
    for (std::int32_t i = 0; i < bendCount; ++i) {
        skWireSub bend = reading ? skWireSub{} : wire.m_bends[std::size_t(i)];
        if (!(io.Int(bend.kind) && io.Real(bend.value)))
            return false;
        if (reading)
            read.m_bends.push_back(bend);
    }
    std::int32_t numberAgain = w.m_number;
    if (!(io.Int(w.m_startSide) && io.Int(w.m_endSide) && exchangeRect(io, w.m_startRect)
          && exchangeRect(io, w.m_endRect) && io.Int(numberAgain) && io.Int(w.m_startRectFlag)
          && io.Int(w.m_endRectFlag)))
        return false;
    if (reading) {
        wire.m_wireType = read.m_wireType;
        wire.m_radius = read.m_radius;
        wire.m_number = numberAgain;
        wire.m_bends = std::move(read.m_bends);
        wire.m_startSide = read.m_startSide;
        wire.m_endSide = read.m_endSide;
        wire.m_startRect = read.m_startRect;
        wire.m_endRect = read.m_endRect;
        wire.m_startRectFlag = read.m_startRectFlag;
        wire.m_endRectFlag = read.m_endRectFlag;
    }
    return true;
}

} // namespace

void skWire::Serialize(CArchive& ar)
{
    skPolyline::Serialize(ar);
    if (ar.IsStoring()) {
        ArchiveOut out{ar};
        exchangeFields(out, *this, false);
        return;
    }
    ArchiveIn in{ar};
    if (!exchangeFields(in, *this, true))
        throw CArchiveException(CArchiveException::badIndex);
    RecordEndsFromPoints();
}

bool skWire::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    // The images of versions 25 and 28 keep the free wire that stands for this one.
    if (save && storage.m_version < kCurrentImageVersion && !m_olderImageCopy)
        return skWire(*this, OlderImageCopy{}).LoadSaveOle(storage, save, index);
    if (!EnterStorage(storage, kWireWord, save))
        return true;
    bool intact = skPolyline::LoadSaveOle(storage, save, index);
    const IndexedName name = IndexedElementName(kWireWord, index);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            StreamOut out{*stream};
            exchangeFields(out, *this, false);
        } else {
            StreamIn in{*stream};
            intact = exchangeFields(in, *this, true) && intact;
        }
    } else if (!save) {
        // Without its number and ends the wire would follow nothing.
        intact = false;
    }
    if (!save)
        RecordEndsFromPoints();
    CommitAndLeave(storage);
    return intact;
}
