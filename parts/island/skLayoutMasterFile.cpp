// The island pattern file (".QFL"): a BMP picture, then the pattern in the class library's
// archive form; and the preview written to and read from a BMP file.
#include "parts/island/skLayoutMaster.h"

#include "parts/master/PickPointReading.h"
#include "parts/master/skPartMaster.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemArchive.h"
#include "platform/paths/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>

namespace {

constexpr qsizetype kHeader = skLayoutMaster::kPreviewHeaderSize;

// The little-endian size at byte 2 of the BMP header counts the header too, so in a pattern file
// it is also the offset at which the archive starts.
quint32 FileSizeOf(const std::array<std::uint8_t, kHeader>& header)
{
    return qFromLittleEndian<quint32>(header.data() + 2);
}

// The file's version 1 kept one word of flags per part: bit 0 the left column, bit 1 mirrored.
void ReadPlaceCodes(CArchive& ar, std::int32_t version, std::int32_t& place, std::int32_t& reversed)
{
    if (version >= 2) {
        ar >> place >> reversed;
        return;
    }
    // Flags 3 give LeftColumn and mirrored, flags 2 give EveryCell and mirrored.
    std::int32_t flags = 0;
    ar >> flags;
    place = (flags & 1) ? skLayoutMaster::LeftColumn : skLayoutMaster::EveryCell;
    reversed = (flags & 2) ? 1 : 0;
}

} // namespace

// Reads the fields in the order their version wrote them. SaveFile writes the version 5 order, so
// a change there needs a new version number and a branch here. Parts are appended, so the caller
// must have cleared the master.
void skLayoutMaster::ReadFileBody(CArchive& ar, std::int32_t version, bool nameOnly, bool& stoppedAtName)
{
    stoppedAtName = false;
    // From version 4 the name comes first; older files hold it behind the spans, gaps and
    // boundary, which must be read to reach it.
    if (version >= 4) {
        ar >> m_name;
        if (nameOnly) {
            stoppedAtName = true;
            return;
        }
    }
    ar >> m_spanX >> m_spanY;
    if (version >= 2)
        ar >> m_gapLeft >> m_gapTop >> m_gapRight >> m_gapBottom >> m_extTop >> m_extBottom >> m_extLeft >> m_extRight;
    else
        m_gapLeft = m_gapTop = m_gapRight = m_gapBottom = m_extTop = m_extBottom = m_extLeft = m_extRight = 0;
    if (version >= 3) {
        for (double& v : m_boundary)
            ar >> v;
    } else {
        // The spans must already be read, since the boundary is made from them.
        SetBoundaryFromSpans();
    }
    if (version < 4)
        ar >> m_name;
    if (version >= 5)
        ar >> m_autoThumbnail;
    if (nameOnly) {
        stoppedAtName = true;
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    skPoint first;
    // One part at a time: a hostile count runs out of data, not memory.
    for (std::int32_t i = 0; i < count; ++i) {
        auto* master = static_cast<skPartMaster*>(ar.ReadNewObject(RUNTIME_CLASS(skPartMaster)));
        // With pick points on, a null master counts as a sign of the wrong reading mode, and the
        // exception sends LoadFile into its second pass. With them off the null stays as an entry,
        // so the arrays keep a common index.
        if (!master && PickPointReading::IsOn(ar))
            throw CArchiveException(CArchiveException::badClass);
        m_partMasters.emplace_back(master);
        skPoint position;
        double angle = 0, height = 0, sx = 0, sy = 0, sz = 0;
        ar >> position.x >> position.y >> angle >> height >> sx >> sy >> sz;
        std::int32_t place = 0, reversed = 0;
        ReadPlaceCodes(ar, version, place, reversed);
        // Positions (100, 50) and (300, 50) become (0, 0) and (200, 0).
        if (version == 1) {
            // Relative to the first part, which stands at the origin.
            if (i == 0)
                first = position;
            position = skPoint(position.x - first.x, position.y - first.y);
        }
        m_partPositions.push_back(position);
        m_partAngles.push_back(angle);
        m_partHeights.push_back(height);
        m_partScaleX.push_back(sx);
        m_partScaleY.push_back(sy);
        m_partScaleZ.push_back(sz);
        m_partPlaces.push_back(place);
        m_partReversed.push_back(reversed);
    }
}

int skLayoutMaster::LoadFile(skLayoutMaster& master, const QString& path, bool nameOnly)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    // Two passes at most: a file whose part masters were written without pick points is read
    // again with them off.
    for (const bool pickPoints : {true, false}) {
        // Each pass starts empty, because ReadFileBody appends and a broken first pass may have
        // left parts behind.
        master.Clear();
        if (bytes.size() < kHeader || bytes[0] != 'B' || bytes[1] != 'M')
            return -1;
        std::copy(bytes.begin(), bytes.begin() + kHeader, master.m_previewHeader.begin());
        // A size of 14 means a bare header: the preview is empty and the archive starts at byte
        // 14. With 1014, the preview gets 1000 bytes and the archive starts at byte 1014.
        const quint32 fileSize = FileSizeOf(master.m_previewHeader);
        if (fileSize < quint32(kHeader) || quint64(fileSize) > quint64(bytes.size()))
            return -1;
        master.m_preview = bytes.mid(kHeader, fileSize - kHeader);
        bool complete = false, stopped = false;
        try {
            CMemFile memory(bytes.mid(fileSize));
            CArchive ar(&memory, CArchive::load);
            const PickPointReading reading(ar, pickPoints);
            std::int32_t version = 0;
            ar >> version;
            master.ReadFileBody(ar, version, nameOnly, stopped);
            complete = true;
        } catch (const CException&) {
        }
        if (complete || stopped || !pickPoints) {
            // A read cut off inside a part leaves a master without its position and values; sizing
            // to the number of masters gives the arrays one length again.
            master.SetPartCount(master.GetPartCount());
            return 0;
        }
    }
    return 0;
}

int skLayoutMaster::SaveFile(const QString& path, const QString& picturePath) const
{
    QByteArray picture;
    QFile source(picturePath);
    if (source.open(QIODevice::ReadOnly)) {
        const QByteArray head = source.read(kHeader);
        const quint32 size = head.size() == kHeader ? qFromLittleEndian<quint32>(head.constData() + 2) : 0;
        if (head.startsWith("BM") && size > quint32(kHeader)) {
            // Bytes after the stated size are left out, and a picture shorter than it is dropped
            // whole, since LoadFile finds the pattern by that size.
            const QByteArray rest = source.read(size - kHeader);
            if (rest.size() == qsizetype(size - kHeader))
                picture = head + rest;
        }
    }
    // The bare header states its own length, 14, so LoadFile finds the pattern right behind it.
    if (picture.isEmpty()) {
        picture = QByteArray(kHeader, '\0');
        picture[0] = 'B';
        picture[1] = 'M';
        qToLittleEndian<quint32>(quint32(kHeader), picture.data() + 2);
    }
    const QByteArray pattern = StoreToBytes([&](CArchive& ar) {
        ar << kFileVersion << m_name << m_spanX << m_spanY << m_gapLeft << m_gapTop << m_gapRight << m_gapBottom
           << m_extTop << m_extBottom << m_extLeft << m_extRight;
        for (double v : m_boundary)
            ar << v;
        ar << m_autoThumbnail << std::int32_t(GetPartCount());
        for (qsizetype i = 0; i < GetPartCount(); ++i) {
            const size_t n = size_t(i);
            ar.WriteObject(m_partMasters[n].get());
            ar << m_partPositions[n].x << m_partPositions[n].y << m_partAngles[n] << m_partHeights[n] << m_partScaleX[n]
               << m_partScaleY[n] << m_partScaleZ[n] << m_partPlaces[n] << m_partReversed[n];
        }
    });
    if (!platform::paths::WriteFileReplacing(path, picture + pattern))
        return -1;
    return 0;
}

int skLayoutMaster::WritePreviewBmp(QString& path) const
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("$CBXXXXXX.BMP")));
    // The file must outlive this object; whoever receives the path deletes it, as EditAndSave
    // does.
    file.setAutoRemove(false);
    if (!file.open())
        return -1;
    const quint32 size = FileSizeOf(m_previewHeader);
    // A header size of 14 or less gives an empty body, so only the header is written.
    const QByteArray body = m_preview.left(size > quint32(kHeader) ? qsizetype(size - kHeader) : 0);
    if (file.write(reinterpret_cast<const char*>(m_previewHeader.data()), kHeader) != kHeader
        || file.write(body) != body.size()) {
        // With automatic removal off, a partly written file has to be deleted here.
        file.remove();
        return -1;
    }
    path = file.fileName();
    return 0;
}

void skLayoutMaster::LoadPreviewBmp(const QString& path)
{
    // Cleared first, so an early return leaves no picture: GetPreviewImage goes by m_preview being
    // empty, not by the header.
    m_preview.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Only a whole BMP whose header tells its size is taken.
    const QByteArray bytes = file.readAll();
    const quint32 size = bytes.size() >= kHeader ? qFromLittleEndian<quint32>(bytes.constData() + 2) : 0;
    if (!bytes.startsWith("BM") || size <= quint32(kHeader) || quint64(size) > quint64(bytes.size()))
        return;
    std::copy(bytes.begin(), bytes.begin() + kHeader, m_previewHeader.begin());
    m_preview = bytes.mid(kHeader, size - kHeader);
}

QImage skLayoutMaster::GetPreviewImage() const
{
    if (m_preview.isEmpty())
        return {};
    QByteArray bmp(reinterpret_cast<const char*>(m_previewHeader.data()), kHeader);
    bmp += m_preview;
    return QImage::fromData(bmp, "BMP");
}
