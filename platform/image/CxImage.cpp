/*
 * Holds one picture as a QImage with its bottom row first and passes decoding and encoding to the
 * codec function of the given type. SetRowsFromPicture and GetPicture are where the row order is
 * reversed, since the codecs work top row first; flipping, turning, greying and drawing use the
 * stored rows directly. Decode and Encode clear the error text when they start, so it tells of the
 * latest of these calls.
 */
#include "platform/image/CxImage.h"

#include "platform/image/Codecs.h"
#include "platform/image/StretchDIBits.h"

#include <QTransform>

#include <array>

namespace {

using namespace platform::image;

struct Signature
{
    std::uint32_t type;
    QByteArrayView bytes;
};

// Lengths are written out because some signatures contain zero bytes, at which a C string would
// end. No entry is the beginning of another, so their order does not affect the result.
const std::array<Signature, 10> kSignatures{{
    {CxImage::CXIMAGE_FORMAT_BMP, QByteArrayView("BM", 2)},
    {CxImage::CXIMAGE_FORMAT_JPG, QByteArrayView("\xFF\xD8\xFF", 3)},
    {CxImage::CXIMAGE_FORMAT_PNG, QByteArrayView("\x89PNG\r\n\x1A\n", 8)},
    {CxImage::CXIMAGE_FORMAT_MNG, QByteArrayView("\x8AMNG\r\n\x1A\n", 8)},
    {CxImage::CXIMAGE_FORMAT_MNG, QByteArrayView("\x8BJNG\r\n\x1A\n", 8)},
    {CxImage::CXIMAGE_FORMAT_TIF, QByteArrayView("II*\0", 4)},
    {CxImage::CXIMAGE_FORMAT_TIF, QByteArrayView("MM\0*", 4)},
    {CxImage::CXIMAGE_FORMAT_TIF, QByteArrayView("II+\0", 4)},
    {CxImage::CXIMAGE_FORMAT_JP2, QByteArrayView("\0\0\0\x0CjP  ", 8)},
    {CxImage::CXIMAGE_FORMAT_J2K, QByteArrayView("\xFF\x4F\xFF\x51", 4)},
}};

QString unknownTypeReason() { return QStringLiteral("扱えない種類の画像です"); }

// The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245 + 500) / 1000 =
// 76. A grey keeps its value, so greying twice changes nothing more.
int luminance(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000; }

} // namespace

// A null buffer counts as no bytes, whatever size says.
CxImage::CxImage(const std::uint8_t* buffer, std::size_t size, std::uint32_t type)
    : CxImage(QByteArrayView(buffer, qsizetype(buffer ? size : 0)), type)
{
}

// The result of Decode is dropped here; callers learn of a failure from IsValid and GetLastError.
CxImage::CxImage(QByteArrayView bytes, std::uint32_t type) { Decode(bytes, type); }

CxImage::CxImage(const QImage& picture) { SetRowsFromPicture(picture); }

std::uint32_t CxImage::GetTypeIdFromName(QStringView extension)
{
    static const std::array<std::pair<QStringView, std::uint32_t>, 15> names{{
        {u"bmp", CXIMAGE_FORMAT_BMP}, {u"dib", CXIMAGE_FORMAT_BMP},  {u"jpg", CXIMAGE_FORMAT_JPG},
        {u"jpeg", CXIMAGE_FORMAT_JPG}, {u"jpe", CXIMAGE_FORMAT_JPG}, {u"jfif", CXIMAGE_FORMAT_JPG},
        {u"png", CXIMAGE_FORMAT_PNG},  {u"tif", CXIMAGE_FORMAT_TIF}, {u"tiff", CXIMAGE_FORMAT_TIF},
        {u"mng", CXIMAGE_FORMAT_MNG},  {u"jng", CXIMAGE_FORMAT_MNG}, {u"jp2", CXIMAGE_FORMAT_JP2},
        {u"j2k", CXIMAGE_FORMAT_J2K},  {u"j2c", CXIMAGE_FORMAT_J2K}, {u"jpc", CXIMAGE_FORMAT_J2K},
    }};
    for (const auto& [name, type] : names)
        if (extension.compare(name, Qt::CaseInsensitive) == 0)
            return type;
    return CXIMAGE_FORMAT_UNKNOWN;
}

// A packed DIB has no signature and gives 0 here, although Decode takes it when told the type is
// BMP.
std::uint32_t CxImage::GetTypeIdFromContent(QByteArrayView bytes)
{
    for (const Signature& s : kSignatures)
        if (bytes.startsWith(s.bytes))
            return s.type;
    return CXIMAGE_FORMAT_UNKNOWN;
}

const std::vector<CxImage::EncoderInfo>& CxImage::GetEncoders()
{
    static const std::vector<EncoderInfo> encoders{
        {QStringLiteral("image/bmp"), CXIMAGE_FORMAT_BMP},  {QStringLiteral("image/jpeg"), CXIMAGE_FORMAT_JPG},
        {QStringLiteral("image/tiff"), CXIMAGE_FORMAT_TIF}, {QStringLiteral("image/png"), CXIMAGE_FORMAT_PNG},
        {QStringLiteral("video/x-mng"), CXIMAGE_FORMAT_MNG}, {QStringLiteral("image/jp2"), CXIMAGE_FORMAT_JP2},
        {QStringLiteral("image/x-jp2-codestream"), CXIMAGE_FORMAT_J2K},
    };
    return encoders;
}

bool CxImage::Decode(QByteArrayView bytes, std::uint32_t type)
{
    // The old picture and type go first, so a failed decode leaves the object empty rather than
    // holding the previous picture. The JPEG quality stays.
    m_rows = QImage();
    m_type = CXIMAGE_FORMAT_UNKNOWN;
    m_error.clear();
    QImage picture;
    bool ok = false;
    switch (type) {
    case CXIMAGE_FORMAT_BMP:
        ok = codec::DecodeBmp(bytes, picture, m_error);
        break;
    case CXIMAGE_FORMAT_JPG:
        ok = codec::DecodeJpeg(bytes, picture, m_error);
        break;
    case CXIMAGE_FORMAT_PNG:
        ok = codec::DecodePng(bytes, picture, m_error);
        break;
    case CXIMAGE_FORMAT_TIF:
        ok = codec::DecodeTiff(bytes, picture, m_error);
        break;
    case CXIMAGE_FORMAT_MNG:
        ok = codec::DecodeMng(bytes, picture, m_error);
        break;
    case CXIMAGE_FORMAT_JP2:
    case CXIMAGE_FORMAT_J2K:
        ok = codec::DecodeJpeg2000(bytes, picture, m_error);
        break;
    default:
        m_error = unknownTypeReason();
        return false;
    }
    if (!ok)
        return false;
    SetRowsFromPicture(picture);
    // This is the type the caller gave, not one found in the bytes.
    m_type = type;
    // Converting or reversing the rows can still fail for lack of memory and leave a null image,
    // even after the codec succeeded.
    return IsValid();
}

bool CxImage::Encode(QByteArray& out, std::uint32_t type)
{
    m_error.clear();
    if (!IsValid()) {
        m_error = NothingToWriteReason();
        return false;
    }
    const QImage picture = GetPicture();
    switch (type) {
    case CXIMAGE_FORMAT_BMP:
        return codec::EncodeBmp(picture, out, m_error);
    case CXIMAGE_FORMAT_JPG:
        return codec::EncodeJpeg(picture, m_jpegQuality, out, m_error);
    case CXIMAGE_FORMAT_PNG:
        return codec::EncodePng(picture, out, m_error);
    case CXIMAGE_FORMAT_TIF:
        return codec::EncodeTiff(picture, out, m_error);
    case CXIMAGE_FORMAT_MNG:
        return codec::EncodeMng(picture, out, m_error);
    case CXIMAGE_FORMAT_JP2:
    case CXIMAGE_FORMAT_J2K:
        return codec::EncodeJpeg2000(picture, type == CXIMAGE_FORMAT_J2K, out, m_error);
    default:
        m_error = unknownTypeReason();
        return false;
    }
}

void CxImage::SetRowsFromPicture(const QImage& topDown)
{
    // A palette picture stays Indexed8 and the rest become RGB32 or ARGB32; GrayScale relies on
    // this when it reads rows as QRgb.
    QImage rows = topDown.format() == QImage::Format_Indexed8 ? topDown : codec::TrueColor(topDown);
    m_rows = std::move(rows).mirrored(false, true);
}

QImage CxImage::GetPicture() const { return m_rows.mirrored(false, true); }

bool CxImage::Flip()
{
    if (!IsValid())
        return false;
    // Only the stored order changes, so GetPicture then gives the picture upside down; a second
    // call restores it.
    m_rows = std::move(m_rows).mirrored(false, true);
    return true;
}

// Rows are kept bottom first, so a turn as seen is the opposite turn of the rows.
bool CxImage::RotateLeft()
{
    if (!IsValid())
        return false;
    // For example, one row A B is turned clockwise into stored rows A, B. Row 0 is the bottom, so
    // B is seen above A, which is a left turn.
    m_rows = m_rows.transformed(QTransform().rotate(90));
    return IsValid();
}

bool CxImage::RotateRight()
{
    if (!IsValid())
        return false;
    m_rows = m_rows.transformed(QTransform().rotate(-90));
    return IsValid();
}

bool CxImage::GrayScale()
{
    if (!IsValid())
        return false;
    // There are three ways, by pixel format. With a palette, only the table entries are greyed and
    // the pixel indexes stay untouched.
    if (m_rows.format() == QImage::Format_Indexed8) {
        QList<QRgb> table = m_rows.colorTable();
        for (QRgb& c : table) {
            const int g = luminance(c);
            c = qRgba(g, g, g, qAlpha(c));
        }
        m_rows.setColorTable(table);
        return true;
    }
    // Alpha differs from pixel to pixel, so these pictures stay 32-bit and are greyed in place,
    // each pixel keeping its own alpha.
    if (m_rows.hasAlphaChannel()) {
        for (int y = 0; y < m_rows.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_rows.scanLine(y));
            for (int x = 0; x < m_rows.width(); ++x) {
                const int g = luminance(row[x]);
                row[x] = qRgba(g, g, g, qAlpha(row[x]));
            }
        }
        return true;
    }
    // An opaque picture becomes Indexed8, a quarter of the pixel data. It is built apart from
    // m_rows, so if the allocation fails the colour picture is still there.
    QImage grey(m_rows.size(), QImage::Format_Indexed8);
    if (grey.isNull())
        return false;
    QList<QRgb> table(256);
    // Entry i is the grey i, so a pixel's luminance serves directly as its index.
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    grey.setColorTable(table);
    // A new QImage does not take over the resolution, so it is copied.
    grey.setDotsPerMeterX(m_rows.dotsPerMeterX());
    grey.setDotsPerMeterY(m_rows.dotsPerMeterY());
    for (int y = 0; y < m_rows.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(m_rows.constScanLine(y));
        std::uint8_t* to = grey.scanLine(y);
        for (int x = 0; x < m_rows.width(); ++x)
            to[x] = std::uint8_t(luminance(from[x]));
    }
    m_rows = grey;
    return true;
}

bool CxImage::Draw2(platform::gdi::DeviceContext& dc, int x, int y, int cx, int cy) const
{
    // The rows go out as stored, without a reversed copy for each draw, and the source rectangle
    // covers the whole picture.
    return platform::image::StretchDIBits(dc, x, y, cx, cy, m_rows, {0, 0, m_rows.width(), m_rows.height()});
}
