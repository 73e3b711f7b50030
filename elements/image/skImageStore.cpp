// Both stored forms of an image: the archive of the old file format and the
// "Image" storage of the document image. The picture bytes are stored whole;
// the decoded picture never is.
#include "elements/image/skImage.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

#include <cstring>
#include <optional>

TESSARO_REGISTER_CLASS_WORD("Image", skImage)

namespace {

// Two doubles of 8 bytes, x first and y at offset 8. Both stored forms rely on this layout.
constexpr qint64 kCornerBytes = 16;

QByteArray cornerBytes(const std::vector<skPoint>& corners)
{
    // The coordinates are appended one by one, so the layout of skPoint in memory does not reach
    // the file.
    QByteArray bytes;
    for (const skPoint& c : corners) {
        bytes.append(reinterpret_cast<const char*>(&c.x), sizeof c.x);
        bytes.append(reinterpret_cast<const char*>(&c.y), sizeof c.y);
    }
    return bytes;
}

std::vector<skPoint> cornersOf(const QByteArray& bytes)
{
    // The division drops an incomplete corner: 40 bytes give 2 corners. The values are copied with
    // memcpy because bytes in the array need not be aligned for a double.
    std::vector<skPoint> corners(std::size_t(bytes.size() / kCornerBytes));
    for (std::size_t i = 0; i < corners.size(); ++i) {
        std::memcpy(&corners[i].x, bytes.constData() + kCornerBytes * qsizetype(i), sizeof(double));
        std::memcpy(&corners[i].y, bytes.constData() + kCornerBytes * qsizetype(i) + 8, sizeof(double));
    }
    return corners;
}

// UTF-16 text behind its length in characters, whatever the image's format version.
void writeText(platform::storage::Stream& stream, const QString& text)
{
    // The length counts UTF-16 units, so a character stored as a surrogate pair counts as 2. Each
    // unit goes low byte first: U+3042 becomes 42 30 in hexadecimal.
    stream.WriteInt32(std::int32_t(text.size()));
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    stream.WriteBytes(bytes);
}

std::optional<QString> readText(platform::storage::Stream& stream)
{
    std::int32_t length = 0;
    QByteArray bytes;
    // A negative length is refused before the cast, which would turn it into a huge count. The
    // doubling is done in 64 bits, since it could overflow an int32 for lengths above 0x3FFFFFFF.
    if (!stream.ReadInt32(length) || length < 0 || !stream.ReadBytes(2 * std::uint64_t(length), bytes))
        return std::nullopt;
    QString text(length, Qt::Uninitialized);
    // Without the uint8_t casts, a byte from 0x80 up could be sign-extended where char is signed,
    // and would spoil the other half of the unit.
    for (std::int32_t i = 0; i < length; ++i)
        text[i] = QChar(char16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8)));
    return text;
}

// The fields of the image stream, read whole before any of them is taken.
struct StreamFields
{
    QByteArray data;
    QString path;
    QString extension;
    std::int32_t height = 0;
    std::int32_t width = 0;
    double x = 0.0;
    double y = 0.0;
    std::vector<skPoint> corners;
};

// The order of the reads is the file format and has to match the writes in LoadSaveOle: data,
// path, extension, height, width, x, y, corner count, corners. The first failed read ends the
// chain and gives no value.
std::optional<StreamFields> readFields(platform::storage::Stream& stream)
{
    StreamFields f;
    std::uint32_t dataSize = 0;
    if (!stream.ReadUInt32(dataSize) || (dataSize && !stream.ReadBytes(dataSize, f.data)))
        return std::nullopt;
    std::optional<QString> path = readText(stream);
    std::optional<QString> extension = path ? readText(stream) : std::nullopt;
    std::int32_t cornerCount = 0;
    QByteArray corners;
    if (!extension || !stream.ReadInt32(f.height) || !stream.ReadInt32(f.width) || !stream.ReadDouble(f.x)
        || !stream.ReadDouble(f.y) || !stream.ReadInt32(cornerCount) || cornerCount < 0
        || !stream.ReadBytes(std::uint64_t(cornerCount) * kCornerBytes, corners))
        return std::nullopt;
    f.path = *path;
    f.extension = *extension;
    f.corners = cornersOf(corners);
    return f;
}

} // namespace

void skImage::Serialize(CArchive& ar)
{
    skPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        // The size precedes the bytes because the loading branch below needs it to know how much
        // to read. Both branches have to keep the same order of fields.
        ar << std::uint32_t(m_data.size());
        ar.Write(m_data.constData(), m_data.size());
        ar << m_path << m_extension << m_height << m_width << m_x << m_y;
        ar.WriteCount(m_corners.size());
        const QByteArray corners = cornerBytes(m_corners);
        ar.Write(corners.constData(), corners.size());
        return;
    }
    std::uint32_t dataSize = 0;
    ar >> dataSize;
    m_data = ar.ReadBytes(dataSize);
    ar >> m_path >> m_extension >> m_height >> m_width >> m_x >> m_y;
    const std::uint32_t count = ar.ReadCount();
    m_corners = cornersOf(ar.ReadBytes(std::uint64_t(count) * kCornerBytes));
    RestorePicture();
}

bool skImage::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Image", index);
    bool complete = true;
    if (EnterStorage(storage, name, save)) {
        skPrimitive::LoadSaveOle(storage, save, index);
        if (const auto stream = OpenStream(storage, name, save)) {
            if (save) {
                stream->WriteUInt32(std::uint32_t(m_data.size()));
                if (!m_data.isEmpty())
                    stream->WriteBytes(m_data);
                writeText(*stream, m_path);
                writeText(*stream, m_extension);
                stream->WriteInt32(m_height);
                stream->WriteInt32(m_width);
                stream->WriteDouble(m_x);
                stream->WriteDouble(m_y);
                stream->WriteInt32(std::int32_t(m_corners.size()));
                stream->WriteBytes(cornerBytes(m_corners));
            } else if (std::optional<StreamFields> f = readFields(*stream)) {
                // Reached after the whole stream was read, so a damaged one leaves the members as
                // they were and makes the method return false.
                m_data = f->data;
                m_path = f->path;
                m_extension = f->extension;
                m_height = f->height;
                m_width = f->width;
                m_x = f->x;
                m_y = f->y;
                m_corners = f->corners;
            } else {
                // A stream cut short or with sizes beyond it: the image is damaged.
                complete = false;
            }
        }
        // A failed read is noted in complete instead of returning at once, so that the storage
        // entered above is left again in that case too.
        CommitAndLeave(storage);
    }
    // Runs even when no fields were read, so the picture and corners are brought into line with
    // whatever the members hold.
    if (!save)
        RestorePicture();
    return complete;
}

void skImage::RestorePicture()
{
    // CreatePicture replaces the size by pixels times kUnitsPerPixel: a picture 96 pixels wide
    // would come back as 480, whatever width was stored. The size read is therefore saved and put
    // back. The result of CreatePicture is not used, since an image without a decoded picture
    // still keeps its place and size.
    const std::int32_t width = m_width;
    const std::int32_t height = m_height;
    CreatePicture();
    m_width = width;
    m_height = height;
    // An image stored without its four corners gets them from centre and size.
    EnsureCorners();
}
