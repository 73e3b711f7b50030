// libFuzzer target: the DIB reader over arbitrary bytes, as a BMP file and as a
// packed DIB, with the picture decoded, a pixel read, and what the picture
// class makes of the bytes written and read back.

#include "platform/image/CxImage.h"
#include "platform/image/DibFormat.h"
#include "platform/image/DibPixels.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void readBack(QByteArrayView dib, const platform::image::DibLayout& layout, platform::image::RowOrder order)
{
    const QImage picture = platform::image::DibToImage(dib, layout, order);
    if (picture.isNull() || picture.width() != layout.width || picture.height() != layout.height)
        std::abort();
    platform::image::DibPixelColor(dib, layout, layout.width - 1, layout.height - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::image;
    const QByteArrayView bytes(data, qsizetype(size));
    DibLayout layout;
    if (ReadBmpLayout(bytes, layout) == DibError::None)
        readBack(bytes.sliced(kFileHeaderSize), layout, RowOrder::TopDown);
    if (ReadDibLayout(bytes, layout) == DibError::None)
        readBack(bytes, layout, RowOrder::BottomUp);

    CxImage picture(bytes, CxImage::CXIMAGE_FORMAT_BMP);
    QByteArray written;
    if (picture.IsValid() && picture.Encode(written, CxImage::CXIMAGE_FORMAT_BMP)) {
        const CxImage again(written, CxImage::CXIMAGE_FORMAT_BMP);
        if (again.GetPicture().convertToFormat(QImage::Format_ARGB32)
            != picture.GetPicture().convertToFormat(QImage::Format_ARGB32))
            std::abort();
    }
    return 0;
}
