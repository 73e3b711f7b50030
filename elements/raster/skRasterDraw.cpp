// Drawing the underlay: only the visible part of the picture, grown by a
// margin of 10 pixels so that stretching shows no seams at its edges.
#include "elements/raster/skRaster.h"

#include "core/ModelServices.h"
#include "platform/gdi/Types.h"
#include "platform/image/StretchDIBits.h"

#include <algorithm>
#include <cmath>

using namespace platform::image;
using platform::gdi::TruncToInt;

namespace {

constexpr int kMargin = 10;

} // namespace

// Returns the picture as a QImage, building it on the first call and keeping it in m_displayImage
// until that is null again. The 16- and 24-bit forms lie directly over the bytes of m_bits, so
// that buffer must stay alive and in place as long as such an image is in use.
const QImage& skRaster::DisplayImage()
{
    if (!m_displayImage.isNull() || m_bits.isEmpty())
        return m_displayImage;
    const int width = int(m_rect.Width());
    const int height = int(m_rect.Height());
    const qsizetype stride = qsizetype(Stride(width));
    const auto* bits = reinterpret_cast<const uchar*>(m_bits.constData());

    // The colours of palette pictures are the display header's table, filled
    // up to the entries the pixels can name.
    QList<QRgb> table;
    if (m_bitCount <= 8) {
        BITMAPINFOHEADER header;
        header.Read(m_displayHeader);
        const qsizetype held = (m_displayHeader.size() - qsizetype(kInfoHeaderSize)) / 4;
        // The smallest of three limits keeps the loop inside both the stored bytes and the table.
        // With 8 bits, 200 colours announced and 256 held, 200 entries are filled and the other 56
        // stay black. A header shorter than its fixed part makes held negative, and nothing is
        // read.
        const qsizetype count = std::min<qsizetype>({qsizetype(header.biClrUsed), held, qsizetype(1) << m_bitCount});
        table.fill(qRgb(0, 0, 0), qsizetype(1) << m_bitCount);
        for (qsizetype i = 0; i < count; ++i) {
            const auto* e = reinterpret_cast<const std::uint8_t*>(m_displayHeader.constData()) + kInfoHeaderSize + 4 * i;
            // Table entries are stored blue, green, red, unused, hence the reversed indexes.
            table[i] = qRgb(e[2], e[1], e[0]);
        }
    }
    // Most depths are shown straight from the rows; 4 and 32 bits are converted.
    switch (m_bitCount) {
    case 1:
        m_displayImage = QImage(bits, width, height, stride, QImage::Format_Mono);
        m_displayImage.setColorTable(table);
        break;
    case 8:
        m_displayImage = QImage(bits, width, height, stride, QImage::Format_Indexed8);
        m_displayImage.setColorTable(table);
        break;
    case 16:
        m_displayImage = QImage(bits, width, height, stride, QImage::Format_RGB555);
        break;
    case 24:
        m_displayImage = QImage(bits, width, height, stride, QImage::Format_BGR888);
        break;
    case 4: {
        QImage indexed(width, height, QImage::Format_Indexed8);
        // QImage has no 4-bit format, so each index gets a byte of its own. If the image could not
        // be allocated it is null, the loop is skipped and the null image is returned.
        for (int y = 0; y < height && !indexed.isNull(); ++y)
            for (int x = 0; x < width; ++x)
                indexed.scanLine(y)[x] = std::uint8_t(GetPixel(bits + stride * y, x));
        indexed.setColorTable(table);
        m_displayImage = indexed;
        break;
    }
    case 32: {
        QImage opaque(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height && !opaque.isNull(); ++y) {
            auto* to = reinterpret_cast<QRgb*>(opaque.scanLine(y));
            for (int x = 0; x < width; ++x)
                to[x] = 0xFF000000u | GetPixel(bits + stride * y, x);
        }
        m_displayImage = opaque;
        break;
    }
    default:
        break;
    }
    return m_displayImage;
}

// Clips in plan coordinates, widens the result in picture pixels, then maps those pixel edges to
// the device. Returns false when there are no pixels or the picture lies wholly outside the
// visible part.
bool skRaster::Draw(const PlanRect& visible, const ViewTransform& view, DC& dc)
{
    if (m_bits.isEmpty())
        return false;
    const double h = double(m_rect.Height());
    // Plan y grows upwards while rows count downwards, so top takes the smaller value and bottom
    // the larger.
    const double left = std::max(PixelToPlanX(m_rect.left), visible.left);
    const double top = std::min(PixelToPlanY(m_rect.top, h), visible.top);
    const double right = std::min(PixelToPlanX(m_rect.right), visible.right);
    const double bottom = std::max(PixelToPlanY(m_rect.bottom, h), visible.bottom);
    if (left > right || bottom > top)
        return false;

    // The margin stops at the picture's edges: a left edge at pixel 4 becomes 0, not -6, and a
    // right edge at 95 in a picture 100 wide becomes 100, not 105.
    const int l = std::max(TruncToInt(PlanToPixelX(left)) - kMargin, 0);
    const int t = std::max(TruncToInt(PlanToPixelY(top, h)) - kMargin, 0);
    const int r = std::min(TruncToInt(PlanToPixelX(right)) + kMargin, m_rect.right);
    const int b = std::min(TruncToInt(PlanToPixelY(bottom, h)) + kMargin, m_rect.bottom);
    auto device = [&view](double v, double origin) { return TruncToInt((v - origin) / view.scale); };
    // The device edges come from the widened whole pixels, not from the clipped plan values, so
    // source and target describe the same area.
    const int dl = device(PixelToPlanX(l), view.originX);
    const int dt = device(PixelToPlanY(t, h), view.originY);
    const int dr = device(PixelToPlanX(r), view.originX);
    const int db = device(PixelToPlanY(b, h), view.originY);

    const QImage& shown = DisplayImage();
    // Rows beyond the picture (a rectangle that does not start at 0) are not drawn.
    const platform::gdi::Rect source{l, t, std::min(r, shown.width()), std::min(b, shown.height())};
    // With a positive scale db is the smaller of the two device y values, so it goes with the
    // height as the start of the target.
    StretchDIBits(dc, dl, db, TruncToInt(std::fabs(double(dl) - dr)), TruncToInt(std::fabs(double(db) - dt)), shown, source);
    return true;
}
