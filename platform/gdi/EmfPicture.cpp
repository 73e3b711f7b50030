/*
 * Builds an enhanced metafile around one picture and reads stored ones back, as bounds or as a
 * drawn image. The writer appends little-endian fields in file order, so a field's offset follows
 * from the calls before it; the total length is known last and is patched into the header. Reading
 * starts with EnhMetaFileBounds, which walks the chain of records; when it succeeds,
 * RenderEnhMetaFile hands a copy of the bytes to libemf2svg and paints the resulting SVG with Qt.
 */
#include "platform/gdi/EmfPicture.h"

#include "platform/gdi/EmfRecords.h"
#include "platform/dynload/Library.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <emf2svg.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::gdi {

namespace {

#define TESSARO_EMF2SVG_FUNCTIONS(X) X(emf2svg)
TESSARO_DYNLOAD_TABLE(Emf2SvgFunctions, "libemf2svg.so.1", TESSARO_EMF2SVG_FUNCTIONS)

constexpr std::uint32_t kMinHeaderSize = 88;
// Size of the StretchDIBits record up to its BITMAPINFOHEADER, type and size fields included, and
// so also the offset of that header within the record.
constexpr std::uint32_t kStretchFixedSize = 80;
constexpr std::uint32_t kInfoHeaderSize = 40;
// The reference device: 1024 x 768 pixels on 320 x 240 mm (hundredths of a millimetre per pixel).
constexpr std::int32_t kPreviewWidth = 1024, kPreviewHeight = 768, kPreviewWidthMm = 320, kPreviewHeightMm = 240;
// 100 * 320 / 1024 = 31.25, so a picture 200 pixels wide gets a frame 6250 wide.
constexpr double kFramePerPixel = 100.0 * kPreviewWidthMm / kPreviewWidth;
// A metafile with more records than this is not a preview.
constexpr int kMaxRecords = 1'000'000;

void put32(QByteArray& bytes, std::uint32_t value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void putRect(QByteArray& bytes, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    for (std::int32_t v : {left, top, right, bottom})
        put32(bytes, std::uint32_t(v));
}

// Overwrites four bytes in place; the buffer must already reach at + 4.
void set32(QByteArray& bytes, qsizetype at, std::uint32_t value) { qToLittleEndian(value, bytes.data() + at); }

// Reads without a bounds check, so callers first make sure that at + 4 lies within the bytes.
std::uint32_t get32(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<std::uint32_t>(bytes.data() + at); }

// Rows bottom first, blue green red, each padded to four bytes.
QByteArray dibBits(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // A width of 5 needs 15 bytes and gets 16; the zero fill below supplies the padding.
    const qsizetype stride = (qsizetype(rgb.width()) * 3 + 3) & ~qsizetype(3);
    QByteArray bits(stride * rgb.height(), '\0');
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* in = rgb.constScanLine(rgb.height() - 1 - y);
        char* out = bits.data() + stride * y;
        for (int x = 0; x < rgb.width(); ++x) {
            out[3 * x] = char(in[3 * x + 2]);
            out[3 * x + 1] = char(in[3 * x + 1]);
            out[3 * x + 2] = char(in[3 * x]);
        }
    }
    return bits;
}

} // namespace

QString MetafileDescription(const QString& name)
{
    return QStringLiteral("Corbel") + QChar(0) + name + QChar(0) + QChar(0);
}

QByteArray EnhMetaFileOfPicture(const QImage& picture, const QString& description)
{
    const std::int32_t width = std::max(picture.width(), 1), height = std::max(picture.height(), 1);
    const QImage source = picture.isNull() ? QImage(1, 1, QImage::Format_RGB888) : picture;
    QByteArray text(reinterpret_cast<const char*>(description.utf16()), description.size() * 2);
    // Records are multiples of four bytes long: 11 units are 22 bytes and grow to 24. The count
    // written to the header stays the unpadded 11.
    while (text.size() % 4)
        text.append('\0');

    QByteArray bytes;
    put32(bytes, emf::kHeaderRecord);
    put32(bytes, emf::kHeaderSize + std::uint32_t(text.size()));
    // Bounds are inclusive, hence the - 1; the frame after them is computed from the full width
    // and height.
    putRect(bytes, 0, 0, width - 1, height - 1);
    putRect(bytes, 0, 0, std::int32_t(width * kFramePerPixel), std::int32_t(height * kFramePerPixel));
    put32(bytes, emf::kSignature);
    put32(bytes, 0x00010000);
    put32(bytes, 0); // the file's length, set below
    put32(bytes, 3); // header, picture, end
    put32(bytes, 1); // handles: the metafile itself; the reserved half stays zero
    put32(bytes, std::uint32_t(description.size()));
    put32(bytes, emf::kHeaderSize);
    put32(bytes, 0);
    for (std::int32_t v : {kPreviewWidth, kPreviewHeight, kPreviewWidthMm, kPreviewHeightMm})
        put32(bytes, std::uint32_t(v));
    put32(bytes, 0); // no pixel format, no OpenGL
    put32(bytes, 0);
    put32(bytes, 0);
    put32(bytes, std::uint32_t(kPreviewWidthMm * 1000));
    put32(bytes, std::uint32_t(kPreviewHeightMm * 1000));
    bytes.append(text);

    const QByteArray bits = dibBits(source);
    put32(bytes, emf::kStretchDIBitsRecord);
    put32(bytes, kStretchFixedSize + kInfoHeaderSize + std::uint32_t(bits.size()));
    putRect(bytes, 0, 0, width - 1, height - 1);
    // Destination origin, source origin and source size. The destination size closes the fixed
    // part and is the same, so nothing is scaled.
    for (std::int32_t v : {0, 0, 0, 0, width, height})
        put32(bytes, std::uint32_t(v));
    // Offsets count from the start of this record: the info header at 80, the bits at 120.
    put32(bytes, kStretchFixedSize);
    put32(bytes, kInfoHeaderSize);
    put32(bytes, kStretchFixedSize + kInfoHeaderSize);
    put32(bytes, std::uint32_t(bits.size()));
    put32(bytes, 0); // DIB_RGB_COLORS
    put32(bytes, emf::kSrcCopy);
    put32(bytes, std::uint32_t(width));
    put32(bytes, std::uint32_t(height));
    // BITMAPINFOHEADER: size, width, height, one plane and 24 bits, BI_RGB, the bits' size, 96 dpi.
    for (std::uint32_t v : {kInfoHeaderSize, std::uint32_t(width), std::uint32_t(height), 1u | (24u << 16), 0u,
                            std::uint32_t(bits.size()), 3780u, 3780u, 0u, 0u})
        put32(bytes, v);
    bytes.append(bits);

    for (std::uint32_t v : {emf::kEndRecord, 20u, 0u, 16u, 20u})
        put32(bytes, v);
    // The header's length field sits at offset 48: type, size, two rectangles, signature and
    // version take 4 + 4 + 32 + 4 + 4 bytes.
    set32(bytes, 48, std::uint32_t(bytes.size()));
    return bytes;
}

std::optional<QRect> EnhMetaFileBounds(QByteArrayView bytes)
{
    if (bytes.size() < qsizetype(kMinHeaderSize) || get32(bytes, 0) != emf::kHeaderRecord || get32(bytes, 40) != emf::kSignature)
        return std::nullopt;
    qsizetype at = 0;
    for (int records = 0; records < kMaxRecords; ++records) {
        if (bytes.size() - at < 8)
            return std::nullopt;
        const std::uint32_t type = get32(bytes, at), size = get32(bytes, at + 4);
        // A size of 0 would keep the walk in place, and one below 8 would not cover the record's
        // own type and size. The size is compared with the bytes left before it is added, so a
        // huge value cannot push the position past the end.
        if (size < 8 || size % 4 || size > std::uint64_t(bytes.size() - at))
            return std::nullopt;
        if (records == 0 && size < kMinHeaderSize)
            return std::nullopt;
        at += size;
        // Bytes behind the end record are ignored.
        if (type == emf::kEndRecord) {
            // The fields are signed: 0xFFFFFFFF reads as -1, the right edge of an empty metafile.
            const auto left = std::int32_t(get32(bytes, 8)), top = std::int32_t(get32(bytes, 12));
            const auto right = std::int32_t(get32(bytes, 16)), bottom = std::int32_t(get32(bytes, 20));
            return QRect(QPoint(left, top), QPoint(right, bottom));
        }
    }
    return std::nullopt;
}

QImage RenderEnhMetaFile(QByteArrayView bytes, QSize size)
{
    if (!EnhMetaFileBounds(bytes) || size.isEmpty())
        return {};
    const Emf2SvgFunctions* converter = dynload::Functions<Emf2SvgFunctions>();
    if (!converter)
        return {};
    QByteArray copy = bytes.toByteArray(); // the converter takes a writable buffer
    // The options keep a pointer to this array, so it has to live until the conversion returns.
    char nameSpace[] = "svg";
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;
    options.emfplus = true;
    options.imgWidth = size.width();
    options.imgHeight = size.height();
    char* svg = nullptr;
    size_t svgLength = 0;
    const int ok = converter->emf2svg(copy.data(), std::size_t(copy.size()), &svg, &svgLength, &options);
    const QByteArray text = svg ? QByteArray(svg, qsizetype(svgLength)) : QByteArray();
    // The SVG buffer is the caller's to release. It has been copied into text by now, and freeing
    // before the checks covers the failure paths too.
    std::free(svg);
    if (!ok || text.isEmpty())
        return {};
    QSvgRenderer renderer(text);
    if (!renderer.isValid())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

} // namespace platform::gdi
