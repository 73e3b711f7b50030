// Taking a picture as the underlay: from a BMP or DIB file, from any other
// picture file (decoded here in place of a temporary BMP file), or from a
// scanned DIB. The new picture is made apart and replaces the old one only
// when it is complete.
#include "elements/raster/skRaster.h"

#include "platform/image/CxImage.h"
#include "platform/image/DibPixels.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QFile>
#include <QPainter>

#include <cstring>
#include <new>

using namespace platform::image;

namespace {

constexpr unsigned IDS_CANNOT_OPEN = 36341;     // "ファイル %s を開けません"
constexpr unsigned IDS_CANNOT_READ = 36346;     // "ファイル %s から読み出せません"
constexpr unsigned IDS_READ_ERROR = 36350;      // "ファイル %s 読み込み時のエラーです"
constexpr unsigned IDS_FORMAT_UNSUPPORTED = 38396; // "このファイル形式には対応していません"
constexpr unsigned IDS_NOT_DIB = 38416;         // "DIB形式のファイルに変換できませんでした。"
constexpr unsigned IDS_NO_MEMORY = 38426;       // "メモリが不足しているためファイルを開けません"

void tell(unsigned id, const QString& path = {})
{
    const QString text = platform::ui::LoadString(id);
    AfxMessageBox(path.isNull() ? text : platform::text::format(text, path), platform::ui::MB_OK);
}

// A picture file that is no BMP, as the bytes of a BMP file; transparent
// parts lie on white. Empty when it cannot be decoded.
QByteArray convertToBmp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::uint32_t type = CxImage::GetTypeIdFromContent(bytes);
    if (type == CxImage::CXIMAGE_FORMAT_UNKNOWN)
        type = CxImage::GetTypeIdFromName(path.mid(path.lastIndexOf(u'.') + 1));
    const CxImage decoded(bytes, type);
    if (!decoded.IsValid())
        return {};
    QImage picture = decoded.GetPicture();
    if (picture.hasAlphaChannel()) {
        QImage opaque(picture.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, picture);
        opaque.setDotsPerMeterX(picture.dotsPerMeterX());
        opaque.setDotsPerMeterY(picture.dotsPerMeterY());
        picture = opaque;
    }
    return ImageToBmp(picture);
}

// A 16- or 32-bit pixel of other bit fields in the underlay's own form:
// 5-5-5 words, or blue, green, red and an unused byte.
std::uint32_t standardPixel(std::uint32_t value, const DibLayout& l)
{
    const MaskChannel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
    const std::uint32_t r = red.Expand(value), g = green.Expand(value), b = blue.Expand(value);
    if (l.bitCount == 16)
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    return (r << 16) | (g << 8) | b;
}

bool standardMasks(const DibLayout& l)
{
    return l.bitCount == 16 ? l.masks[0] == 0x7C00 && l.masks[1] == 0x03E0 && l.masks[2] == 0x001F
                            : l.masks[0] == 0xFF0000 && l.masks[1] == 0xFF00 && l.masks[2] == 0xFF;
}

} // namespace

bool skRaster::SetFromPackedDib(QByteArrayView dib)
{
    DibLayout l;
    if (ReadDibLayout(dib, l) != DibError::None || l.topDown
        || (l.compression != BI_RGB && l.compression != BI_BITFIELDS && l.compression != BI_ALPHABITFIELDS))
        return false;
    try {
        skRaster made;
        made.m_bitCount = std::int16_t(l.bitCount);
        if (l.headerSize != kCoreHeaderSize && l.xPelsPerMeter > 0 && l.yPelsPerMeter > 0) {
            made.m_resolutionUnit = UnitMetre;
            made.m_resolutionX = l.xPelsPerMeter / 100.0;
            made.m_resolutionY = l.yPelsPerMeter / 100.0;
        } else {
            made.m_resolutionUnit = UnitInch2;
            made.m_resolutionX = made.m_resolutionY = 3.0;
        }
        made.m_colorCount = l.PaletteSize();
        made.m_palette.resize(made.m_colorCount);
        for (std::uint32_t i = 0; i < made.m_colorCount; ++i) {
            const std::uint32_t c = l.TableColor(dib, i);
            made.m_palette[i] = {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 0};
        }

        // Rows top first; other bit fields become the underlay's own form.
        const std::uint64_t stride = made.Stride(l.width);
        QByteArray rows(qsizetype(stride * std::uint64_t(l.height)), '\0');
        const bool convert = (l.bitCount == 16 || l.bitCount == 32) && !standardMasks(l);
        for (std::int64_t y = 0; y < l.height; ++y) {
            const auto* from = reinterpret_cast<const std::uint8_t*>(dib.data()) + l.bitsOffset
                + std::uint64_t(l.height - 1 - y) * l.stride;
            auto* to = reinterpret_cast<std::uint8_t*>(rows.data()) + std::uint64_t(y) * stride;
            if (!convert) {
                std::memcpy(to, from, std::size_t(stride));
                continue;
            }
            for (std::int64_t x = 0; x < l.width; ++x)
                made.SetPixel(to, x, standardPixel(ReadRowPixel(from, x, l.bitCount), l));
        }
        made.m_sourceSize = made.m_bitsSize = std::uint32_t(rows.size());
        made.m_sourceBits = made.m_bits = rows;
        made.m_sourceRect = made.m_rect = RasterRect{0, 0, l.width, l.height};
        made.m_scale = 1.0;
        made.m_pixelsPerMetreX = made.m_resolutionUnit == UnitMetre ? made.m_resolutionX : 3.0 * 1000.0 / 25.4;
        made.m_pixelsPerMetreY = made.m_resolutionUnit == UnitMetre ? made.m_resolutionY : 3.0 * 1000.0 / 25.4;
        if (!made.BuildDisplayHeader())
            return false;
        TakeOver(made);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool skRaster::SetFromDib(const BITMAPINFOHEADER& header, QByteArrayView tableAndBits)
{
    BITMAPINFOHEADER info = header;
    info.biSize = kInfoHeaderSize;
    return SetFromPackedDib(info.Bytes() + tableAndBits.toByteArray());
}

bool skRaster::LoadBitmapFile(const QString& path)
{
    const QString ending = path.right(4).toUpper();
    QByteArray bytes;
    if (ending == QStringLiteral(".BMP") || ending == QStringLiteral(".DIB")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            tell(IDS_CANNOT_OPEN, path);
            return false;
        }
        try {
            bytes = file.readAll();
        } catch (const std::bad_alloc&) {
            tell(IDS_NO_MEMORY);
            return false;
        }
        if (bytes.size() != file.size()) {
            tell(IDS_READ_ERROR, path);
            return false;
        }
    } else {
        bytes = convertToBmp(path);
        if (bytes.isEmpty()) {
            tell(IDS_FORMAT_UNSUPPORTED);
            return false;
        }
    }
    if (bytes.size() < qsizetype(kFileHeaderSize)) {
        tell(IDS_CANNOT_READ, path);
        return false;
    }
    if (ReadU16(reinterpret_cast<const std::uint8_t*>(bytes.constData())) != kBmpSignature) {
        tell(IDS_NOT_DIB);
        return false;
    }
    // The file's pixel offset decides where the rows start; a file that does
    // not hold what its header announces is a read error, a form the underlay
    // does not take is refused without a message.
    DibError error = DibError::None;
    const QByteArray dib = PackedDibOfFile(bytes, error);
    if (dib.isEmpty()) {
        if (error == DibError::Truncated || error == DibError::ColorTable || error == DibError::PixelOffset
            || error == DibError::Pixels || error == DibError::Masks)
            tell(IDS_READ_ERROR, path);
        return false;
    }
    return SetFromPackedDib(dib);
}
