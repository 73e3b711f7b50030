// BMP files and packed DIBs, read and written by this library's own DIB code.
#include "platform/image/Codecs.h"
#include "platform/image/DibPixels.h"

namespace platform::image::codec {

bool DecodeBmp(QByteArrayView bytes, QImage& out, QString& error)
{
    DibLayout layout;
    // A file begins with "BM"; anything else is taken as a packed DIB.
    const bool file = bytes.size() >= 2 && ReadU16(reinterpret_cast<const std::uint8_t*>(bytes.data())) == kBmpSignature;
    const DibError e = file ? ReadBmpLayout(bytes, layout) : ReadDibLayout(bytes, layout);
    if (e != DibError::None) {
        error = DibErrorText(e);
        return false;
    }
    out = DibToImage(file ? bytes.sliced(kFileHeaderSize) : bytes, layout, RowOrder::TopDown);
    if (out.isNull()) {
        error = NoMemoryReason();
        return false;
    }
    return true;
}

bool EncodeBmp(const QImage& picture, QByteArray& out, QString& error)
{
    out = ImageToBmp(picture);
    if (out.isEmpty()) {
        error = NothingToWriteReason();
        return false;
    }
    return true;
}

QImage TrueColor(const QImage& picture)
{
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace platform::image::codec
