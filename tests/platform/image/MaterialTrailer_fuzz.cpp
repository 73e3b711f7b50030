// libFuzzer target: the material picture trailer over arbitrary bytes, as a
// whole file and from every place the bytes could start a trailer, with every
// value of every descriptor read back.

#include "platform/image/MaterialTrailer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::image;
    const QByteArrayView bytes(data, qsizetype(size));
    MaterialAttributes record;
    bool hasTrailer = false;
    if (ReadMaterialAttributes(bytes, record, true, hasTrailer) == TrailerError::None) {
        std::size_t photoBytes = 0;
        for (const QByteArray& photo : record.photos)
            photoBytes += std::size_t(photo.size());
        if (photoBytes > size || (!hasTrailer && !record.photos.empty()))
            std::abort();
    }
    MaterialTrailer trailer;
    if (trailer.Read(bytes, 0) == TrailerError::None) {
        if (std::size_t(trailer.ValueArea().size()) > size)
            std::abort();
        for (const TrailerEntry& entry : trailer.Entries()) {
            trailer.Text(entry);
            trailer.Block(entry);
            trailer.Fixed(entry, kAttachBlockSize);
        }
    }
    return 0;
}
