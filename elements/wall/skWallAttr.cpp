// The wall attribute record: defaults, the flagged copy and comparison, and
// its two stored forms.
#include "elements/wall/skWallAttr.h"

#include "core/persist/ElementNames.h"
#include "core/skData.h"
#include "elements/wall/WallBandIO.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

namespace {

// Bytes of the stream: the leading run, line and edge colour and the extra
// value, 8 bands, the length.
constexpr std::uint64_t kAttrStreamSize = WallBandIO::kBodySize + 3 * 4 + kWallBandCount * 12 + 8;

} // namespace

// Bands go out in array order with no count, each as an 8-byte height and a 4-byte colour, 96
// bytes in all; Read depends on exactly this order.
void WallBandIO::Write(platform::storage::Stream& stream, const skWallBands& bands)
{
    for (const skWallBand& band : bands) {
        stream.WriteDouble(band.height);
        stream.WriteInt32(band.color);
    }
}

bool WallBandIO::Read(platform::storage::Stream& stream, skWallBands& bands)
{
    // The size is tested before the first band is touched, so a false result leaves the bands
    // unchanged and the stream where it was.
    if (stream.Remaining() < kWallBandCount * 12)
        return false;
    for (skWallBand& band : bands) {
        stream.ReadDouble(band.height);
        stream.ReadInt32(band.color);
    }
    return true;
}

void WallBandIO::Archive(CArchive& ar, skWallBands& bands)
{
    for (skWallBand& band : bands) {
        if (ar.IsStoring())
            ar << band.height << band.color;
        else
            ar >> band.height >> band.color;
    }
}

void WallBandIO::WriteBody(platform::storage::Stream& stream, const Body& body)
{
    stream.WriteInt32(body.heightMethod);
    stream.WriteDouble(body.bottom);
    stream.WriteDouble(body.top);
    stream.WriteDouble(body.thickLeft);
    stream.WriteDouble(body.thickRight);
    stream.WriteInt32(body.colorLeft);
    stream.WriteInt32(body.colorRight);
}

// A const Body can still be filled because its members refer to the caller's own fields. Nothing
// is tested here, so the caller must know that the 44 bytes are there: three 4-byte integers and
// four doubles.
void WallBandIO::ReadBody(platform::storage::Stream& stream, const Body& body)
{
    stream.ReadInt32(body.heightMethod);
    stream.ReadDouble(body.bottom);
    stream.ReadDouble(body.top);
    stream.ReadDouble(body.thickLeft);
    stream.ReadDouble(body.thickRight);
    stream.ReadInt32(body.colorLeft);
    stream.ReadInt32(body.colorRight);
}

skWallAttr::skWallAttr()
{
    // A new record means every group but length and reversal, so CopyFlagged from it leaves the
    // destination's length alone.
    m_flags.fill(1);
    m_flags[GroupLength] = 0;
    m_flags[GroupReverse] = 0;
}

skWallAttr::~skWallAttr() = default;

void skWallAttr::CopyGroup(Group group, const skWallAttr& s)
{
    switch (group) {
    case GroupColors:
        m_colorLeft = s.m_colorLeft;
        m_colorRight = s.m_colorRight;
        m_lineColor = s.m_lineColor;
        m_edgeColor = s.m_edgeColor;
        break;
    case GroupHeight:
        m_heightMethod = s.m_heightMethod;
        m_bottom = s.m_bottom;
        m_top = s.m_top;
        break;
    case GroupThickness:
        m_thickLeft = s.m_thickLeft;
        m_thickRight = s.m_thickRight;
        break;
    case GroupExtra:
        m_extra = s.m_extra;
        break;
    case GroupLength:
        m_length = s.m_length;
        m_lengthValid = s.m_lengthValid;
        break;
    // Reversal has no value to copy; its flag is the whole message, and CopyFlagged hands it on
    // with the flag array.
    case GroupReverse:
    case GroupCount:
        break;
    default: // a band
        // GroupExtra sits between the flags of bands 3 and 4, so a plain subtraction cannot turn a
        // group into a band. GroupBand5 is 9: BandGroup(5) gives 8 + 5 - 4 = 9 and matches, where
        // 9 - 3 would give 6.
        for (int b = 0; b < kWallBandCount; ++b)
            if (BandGroup(b) == group)
                m_bands[std::size_t(b)] = s.m_bands[std::size_t(b)];
        break;
    }
}

// Doubles are compared exactly, so heights that differ only by rounding count as different. The
// length is compared without m_lengthValid, although CopyGroup copies both.
bool skWallAttr::GroupEquals(Group group, const skWallAttr& o) const
{
    switch (group) {
    case GroupColors:
        return m_colorLeft == o.m_colorLeft && m_colorRight == o.m_colorRight && m_lineColor == o.m_lineColor
            && m_edgeColor == o.m_edgeColor;
    case GroupHeight:
        return m_heightMethod == o.m_heightMethod && m_bottom == o.m_bottom && m_top == o.m_top;
    case GroupThickness:
        return m_thickLeft == o.m_thickLeft && m_thickRight == o.m_thickRight;
    case GroupExtra:
        return m_extra == o.m_extra;
    case GroupLength:
        return m_length == o.m_length;
    case GroupReverse:
    case GroupCount:
        return false;
    default:
        for (int b = 0; b < kWallBandCount; ++b)
            if (BandGroup(b) == group)
                return m_bands[std::size_t(b)] == o.m_bands[std::size_t(b)];
        return false;
    }
}

void skWallAttr::CopyFlagged(skWallAttr& destination, const skWallAttr& source)
{
    if (&destination == &source)
        return;
    for (int g = 0; g < GroupCount; ++g)
        if (source.m_flags[std::size_t(g)])
            destination.CopyGroup(Group(g), source);
    // The flags are replaced, not merged: a group flagged only in the destination keeps its values
    // there but loses its flag.
    destination.m_flags = source.m_flags;
}

void skWallAttr::MarkEqualGroups(const skWallAttr& other)
{
    // The reversal flag is left as it was, because GroupEquals has nothing to compare for it and
    // would clear it.
    for (int g = 0; g < GroupCount; ++g)
        if (g != GroupReverse)
            m_flags[std::size_t(g)] = GroupEquals(Group(g), other) ? 1 : 0;
}

bool skWallAttr::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"WallAttr", index);
    // A storage that is not entered leaves the record as it is and still gives true; only a stream
    // that is too short gives false.
    if (!skData::EnterStorage(storage, name, save))
        return true;
    bool intact = true;
    const WallBandIO::Body body{m_heightMethod, m_bottom, m_top, m_thickLeft, m_thickRight, m_colorLeft, m_colorRight};
    if (const auto stream = skData::OpenStream(storage, name, save)) {
        if (save) {
            WallBandIO::WriteBody(*stream, body);
            stream->WriteInt32(m_lineColor);
            stream->WriteInt32(m_edgeColor);
            stream->WriteInt32(m_extra);
            WallBandIO::Write(*stream, m_bands);
            stream->WriteDouble(m_length);
        } else if (stream->Remaining() < kAttrStreamSize) {
            intact = false; // a short record is refused whole
        } else {
            WallBandIO::ReadBody(*stream, body);
            stream->ReadInt32(m_lineColor);
            stream->ReadInt32(m_edgeColor);
            stream->ReadInt32(m_extra);
            // The size test above covered the whole record, bands included, so the result of Read
            // is not used.
            WallBandIO::Read(*stream, m_bands);
            stream->ReadDouble(m_length);
        }
    }
    // This also runs after a refused record or a stream that did not open, since the storage has
    // been entered by then.
    skData::CommitAndLeave(storage);
    return intact;
}

// Neither stored form holds m_lengthValid or the flags, so a load leaves both as they were.
void skWallAttr::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_heightMethod << m_bottom << m_top << m_length << m_thickLeft << m_thickRight << m_colorLeft
           << m_colorRight << m_lineColor << m_edgeColor << m_extra;
    else
        ar >> m_heightMethod >> m_bottom >> m_top >> m_length >> m_thickLeft >> m_thickRight >> m_colorLeft
            >> m_colorRight >> m_lineColor >> m_edgeColor >> m_extra;
    WallBandIO::Archive(ar, m_bands);
}
