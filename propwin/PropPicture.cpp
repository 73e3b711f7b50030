/*
 * Turns bitmap, JPEG and GIF data into one form in memory, an info header and its pixel rows, from
 * which CreateBitmap builds the image to draw. Bitmaps of 8 and 24 bits are unpacked here
 * directly; other pictures are decoded first and converted by SetFromImage. CJpeg2 and CGif2
 * override the loading but share the storage of CImage2, so a caller can use them through the base
 * class. BitmapFromBytes picks the class from the leading bytes, loads and converts in one call.
 */
#include "propwin/PropPicture.h"

#include "propwin/PropMessage.h"

#include "platform/image/Codecs.h"
#include "platform/image/DibFormat.h"
#include "platform/image/DibPixels.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstdint>
#include <cstring>

using namespace platform::image;

namespace {

// Three bytes a pixel, rounded up to a multiple of 4: a width of 5 needs 15 bytes and gets 16.
constexpr std::uint64_t propRowBytes(std::uint64_t width) { return (3 * width + 3) / 4 * 4; }

// A picture read through the platform's image reader, as 24-bit pixels.
QImage readPlatformPicture(QIODevice& device)
{
    QImageReader reader(&device);
    const QSize size = reader.size();
    // The size is asked for before decoding, so a picture over the limit is refused before its
    // pixels are read. A format that cannot tell its size in advance goes straight on to the read.
    if (size.isValid() && !PictureSizeAllowed(size.width(), size.height()))
        return {};
    return reader.read();
}

} // namespace

void CImage2::Clear()
{
    m_header.clear();
    m_bits.clear();
    m_width = m_height = 0;
}

bool CImage2::CheckHeader(bool noSizeCheck, bool hasRecord)
{
    const std::size_t size = std::size_t(m_data.size());
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    if (!file.Read(m_data) || file.bfType != kBmpSignature || size < kFileHeaderSize + kInfoHeaderSize)
        return false;
    // The size field has to match the data exactly, unless the size check is off or the caller
    // wants the attribute record.
    if (!hasRecord && !noSizeCheck && file.bfSize != size)
        return false;
    if (file.bfReserved1 != 0 && file.bfReserved2 != 0)
        return false;
    info.Read(QByteArrayView(m_data).sliced(kFileHeaderSize));
    // A picture with no pixels is refused as well: nothing could be drawn of it.
    if (info.biSize != kInfoHeaderSize || info.biHeight <= 0 || info.biWidth <= 0 || info.biCompression != BI_RGB)
        return false;
    // The one refusal here that tells the user; the others return false silently. A picture of
    // exactly 1280 by 1024 still passes.
    if (!noSizeCheck && (info.biWidth > kPropPictureMaxWidth || info.biHeight > kPropPictureMaxHeight)) {
        ShowPropMessage(38816, QMessageBox::Warning);
        return false;
    }
    return true;
}

bool CImage2::SetFromImage(const QImage& picture)
{
    if (picture.isNull())
        return false;
    // Any depth (a grayscale JPEG's one byte a pixel included) becomes 24 bits.
    const QByteArray dib = ImageToDib(picture.convertToFormat(QImage::Format_RGB32));
    if (dib.size() < qsizetype(kInfoHeaderSize))
        return false;
    // The DIB is one block, so it is cut after the info header into the two parts the class keeps.
    m_header = dib.first(kInfoHeaderSize);
    m_bits = dib.sliced(kInfoHeaderSize);
    m_width = picture.width();
    m_height = picture.height();
    return true;
}

bool CImage2::LoadBitmapData(QByteArrayView data, bool noSizeCheck, bool makeBitmap, MaterialAttributes* record,
                             bool photos, bool* hasTrailer, const QString& path)
{
    m_data.clear();
    if (hasTrailer)
        *hasTrailer = false;
    if (data.isEmpty())
        return false;
    m_data = data.toByteArray();
    if (!CheckHeader(noSizeCheck, record != nullptr))
        return false;
    // Comes after the header check, so a refused header leaves the picture of an earlier load in
    // place, although m_data already holds the new bytes.
    Clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_data.constData());
    const std::uint64_t size = std::uint64_t(m_data.size());
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    file.Read(m_data);
    info.Read(QByteArrayView(m_data).sliced(kFileHeaderSize));
    // Shared end of the failures below: it drops whatever has been stored, shows the message and
    // returns false for the caller to pass on.
    const auto memoryFailure = [this] {
        Clear();
        ShowPropMessage(38202, QMessageBox::Critical);
        return false;
    };
    if (makeBitmap) {
        const std::uint64_t width = std::uint64_t(info.biWidth), height = std::uint64_t(info.biHeight);
        const std::uint64_t row = propRowBytes(width);
        QByteArray header = QByteArray(m_data.constData() + kFileHeaderSize, kInfoHeaderSize);
        QByteArray bits;
        if (info.biBitCount == 24) {
            // Sizes in 64 bits; rows the data cannot hold are refused.
            if (file.bfOffBits > size || row * height > size - file.bfOffBits)
                return memoryFailure();
            bits = QByteArray(m_data.constData() + file.bfOffBits, qsizetype(row * height));
        } else if (info.biBitCount == 8) {
            // Source rows hold one byte a pixel and are padded to 4 as well: a width of 5 takes 8
            // bytes here and 16 in the 24-bit result. A colour count of 0 in the header means the
            // full 256.
            const std::uint64_t sourceRow = (width + 3) / 4 * 4;
            const std::uint64_t colours = info.biClrUsed ? info.biClrUsed : 256;
            const std::uint64_t table = kFileHeaderSize + kInfoHeaderSize;
            if (colours > 256 || table + 4 * colours > size || file.bfOffBits > size
                || sourceRow * height > size - file.bfOffBits)
                return memoryFailure();
            // Filled with zeros, so the padding at the end of each row is defined. The checks
            // above keep this at no more than three times the size of the source pixels.
            bits = QByteArray(qsizetype(row * height), '\0');
            auto* out = reinterpret_cast<std::uint8_t*>(bits.data());
            for (std::uint64_t y = 0; y < height; ++y)
                for (std::uint64_t x = 0; x < width; ++x) {
                    const std::uint8_t index = bytes[file.bfOffBits + y * sourceRow + x];
                    if (index >= colours) // an index past the colour table
                        return memoryFailure();
                    // A table entry has four bytes, blue, green, red and one unused; the first
                    // three are already in the order of a 24-bit pixel.
                    std::memcpy(out + y * row + 3 * x, bytes + table + 4 * index, 3);
                }
            // The copied header still describes 8-bit pixels, so its bit count (offset 14) and
            // colour count (offset 32) are changed to match the expanded rows.
            WriteU16(reinterpret_cast<std::uint8_t*>(header.data()) + 14, 24);
            WriteU32(reinterpret_cast<std::uint8_t*>(header.data()) + 32, 0);
        } else if (!path.isEmpty()) {
            QFile source(path);
            QImage picture;
            if (source.open(QIODevice::ReadOnly))
                picture = readPlatformPicture(source);
            if (picture.isNull())
                return memoryFailure();
            SetFromImage(picture);
            header = m_header;
            bits = m_bits;
        }
        m_header = header;
        m_bits = bits;
        m_width = info.biWidth;
        m_height = info.biHeight;
    }
    if (!record)
        return true;
    bool trailer = false;
    // The trailer is read from the whole file data, not from the unpacked pixels. A failure here
    // also discards the picture made above, and hasTrailer keeps the false set at the start.
    if (ReadMaterialAttributes(m_data, *record, photos, trailer) != TrailerError::None)
        return memoryFailure();
    if (hasTrailer)
        *hasTrailer = trailer;
    return true;
}

bool CImage2::LoadFile(const QString& path, bool noSizeCheck, bool makeBitmap, MaterialAttributes* record,
                       bool photos, bool* hasTrailer)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An empty file is not mapped and counts as a failed load. The mapping lasts as long as the
    // file object, which is enough because LoadBitmapData copies the bytes into m_data.
    uchar* view = file.size() > 0 ? file.map(0, file.size()) : nullptr;
    if (!view)
        return false;
    return LoadBitmapData(QByteArrayView(view, file.size()), noSizeCheck, makeBitmap, record, photos, hasTrailer,
                          path);
}

QImage CImage2::CreateBitmap() const
{
    if (m_header.isEmpty() || m_bits.isEmpty())
        return {};
    // Header and pixels are joined again because the layout reader expects one continuous DIB.
    const QByteArray dib = m_header + m_bits;
    DibLayout layout;
    if (ReadDibLayout(dib, layout) != DibError::None)
        return {};
    return DibToImage(dib, layout, RowOrder::TopDown);
}

bool CJpeg2::LoadBitmapData(QByteArrayView data, bool, bool, MaterialAttributes*, bool, bool* hasTrailer,
                            const QString&)
{
    if (hasTrailer)
        *hasTrailer = false;
    Clear();
    QImage picture;
    // The picture is stored just when decoding succeeded; after a failure the object stays
    // cleared.
    QString error;
    // Decoder errors end the load quietly.
    return codec::DecodeJpeg(data, picture, error) && SetFromImage(picture);
}

bool CJpeg2::LoadFile(const QString& path, bool noSizeCheck, bool makeBitmap, MaterialAttributes* record, bool photos,
                      bool* hasTrailer)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadBitmapData(file.readAll(), noSizeCheck, makeBitmap, record, photos, hasTrailer, path);
}

bool CGif2::LoadBitmapData(QByteArrayView data, bool, bool, MaterialAttributes*, bool, bool* hasTrailer,
                           const QString&)
{
    if (hasTrailer)
        *hasTrailer = false;
    Clear();
    // Wraps the caller's bytes without copying them, so they must stay valid until the picture has
    // been decoded below.
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return SetFromImage(readPlatformPicture(buffer));
}

bool CGif2::LoadFile(const QString& path, bool, bool, MaterialAttributes*, bool, bool* hasTrailer)
{
    if (hasTrailer)
        *hasTrailer = false;
    Clear();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && SetFromImage(readPlatformPicture(file));
}

QImage BitmapFromBytes(QByteArrayView data, const QString& path)
{
    std::unique_ptr<CImage2> picture;
    if (data.startsWith("\xFF\xD8\xFF"))
        picture = std::make_unique<CJpeg2>();
    else if (data.startsWith("BM"))
        picture = std::make_unique<CImage2>();
    else if (data.startsWith("GIF"))
        picture = std::make_unique<CGif2>();
    // A bitmap needs the path for depths other than 8 and 24 bits; the JPEG and GIF loaders ignore
    // it.
    if (!picture || !picture->LoadBitmapData(data, true, true, nullptr, false, nullptr, path))
        return {};
    return picture->CreateBitmap();
}

QSize FitToBox(QSize source, QSize box)
{
    // Sides below 1 are raised to 1, which keeps the divisions below from dividing by zero.
    const std::uint64_t sw = std::uint64_t(std::max(source.width(), 1)), sh = std::uint64_t(std::max(source.height(), 1));
    const std::uint64_t W = std::uint64_t(box.width()), H = std::uint64_t(box.height());
    // Ratios compared as sw/W against sh/H without division.
    if (sw * H == sh * W)
        return box;
    // The source is wider in proportion than the box, so the width is filled: 800 by 600 in 100 by
    // 100 gives 100 by 75.
    if (sw * H > sh * W)
        return QSize(int(W), int(sh * W / sw));
    return QSize(int(sw * H / sh), int(H));
}
