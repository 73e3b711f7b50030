// JPEG 2000 through openjp2, on memory: JP2 files and bare codestreams.
#include "platform/image/Codecs.h"
#include "platform/image/DibFormat.h"

#include <algorithm>
#include <cstring>

#include <openjpeg.h>

namespace platform::image::codec {

namespace {

// Each openjp2 function that the code below calls through OpenJpeg() is named in this list, so a
// call to a further one needs its name added here first.
#define TESSARO_OPENJPEG_FUNCTIONS(X)                                                                    \
    X(opj_stream_create) X(opj_stream_destroy) X(opj_stream_set_user_data)                                \
    X(opj_stream_set_user_data_length) X(opj_stream_set_read_function) X(opj_stream_set_write_function)   \
    X(opj_stream_set_skip_function) X(opj_stream_set_seek_function) X(opj_set_error_handler)             \
    X(opj_set_warning_handler) X(opj_set_info_handler) X(opj_create_decompress) X(opj_create_compress)    \
    X(opj_destroy_codec) X(opj_set_default_decoder_parameters) X(opj_setup_decoder) X(opj_read_header)    \
    X(opj_decode) X(opj_end_decompress) X(opj_set_default_encoder_parameters) X(opj_setup_encoder)        \
    X(opj_start_compress) X(opj_encode) X(opj_end_compress) X(opj_image_create) X(opj_image_destroy)
TESSARO_DYNLOAD_TABLE(OpenJpegFunctions, "libopenjp2.so.7", TESSARO_OPENJPEG_FUNCTIONS)

// Called once an entry point has found the library loaded.
const OpenJpegFunctions& OpenJpeg() { return *dynload::Functions<OpenJpegFunctions>(); }

constexpr QLatin1StringView kJpeg2000Format("JPEG 2000");

// Serves two checks in DecodeJpeg2000: the component count known from the header, and the samples
// known only after decoding.
QString componentsReason() { return QStringLiteral("JPEG 2000 の色成分から画像を作れません"); }

// A stream over memory: reads from the input, or writes (with seeks back, as
// the JP2 writer patches box lengths) into the output.
struct Buffer
{
    // Borrowed from the caller's bytes, which must outlive the stream.
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    // Grows only in writeProc: a seek or skip past its end adds no bytes until something is
    // written there.
    QByteArray output;
};

// Hands over what is left when less than count remains: with size 10, position 8 and count 4 it
// copies 2 bytes and returns 2. The next call finds position 10 and returns -1, which openjp2
// takes as the end of the stream.
OPJ_SIZE_T readProc(void* to, OPJ_SIZE_T count, void* user)
{
    auto* b = static_cast<Buffer*>(user);
    if (b->position >= b->size)
        return OPJ_SIZE_T(-1);
    const std::uint64_t n = std::min<std::uint64_t>(count, b->size - b->position);
    std::memcpy(to, b->data + b->position, std::size_t(n));
    b->position += n;
    return OPJ_SIZE_T(n);
}

// Overwrites bytes already there and lengthens the output only when the write ends past it: with
// size 12, position 10 and count 4 the end is 14, so the output grows to 14, while 4 bytes at
// position 0 leave its size alone. A gap left by a forward seek is filled with zeros.
OPJ_SIZE_T writeProc(void* from, OPJ_SIZE_T count, void* user)
{
    auto* b = static_cast<Buffer*>(user);
    const std::uint64_t end = b->position + count;
    if (end > std::uint64_t(b->output.size()))
        b->output.resize(qsizetype(end), '\0');
    std::memcpy(b->output.data() + b->position, from, count);
    b->position = end;
    return count;
}

// Refuses a step back or one past the end, leaving the position as it was. With size 100 and
// position 90 a count of 10 succeeds and 11 returns -1.
OPJ_OFF_T skipReading(OPJ_OFF_T count, void* user)
{
    auto* b = static_cast<Buffer*>(user);
    if (count < 0 || std::uint64_t(count) > b->size - std::min(b->position, b->size))
        return -1;
    b->position += std::uint64_t(count);
    return count;
}

// Offsets count from the start of the input. One equal to the size is accepted, and the next read
// then reports the end.
OPJ_BOOL seekReading(OPJ_OFF_T offset, void* user)
{
    auto* b = static_cast<Buffer*>(user);
    if (offset < 0 || std::uint64_t(offset) > b->size)
        return OPJ_FALSE;
    b->position = std::uint64_t(offset);
    return OPJ_TRUE;
}

// Unlike skipReading this accepts a negative count while the position stays at zero or above, and
// it sets no upper bound because the output can grow.
OPJ_OFF_T skipWriting(OPJ_OFF_T count, void* user)
{
    auto* b = static_cast<Buffer*>(user);
    if (count < 0 || std::int64_t(b->position) + count < 0)
        return -1;
    // A negative count wraps to a large unsigned value, and the wrapping sum still gives the lower
    // position: 10 and -4 make 6.
    b->position += std::uint64_t(count);
    return count;
}

OPJ_BOOL seekWriting(OPJ_OFF_T offset, void* user)
{
    auto* b = static_cast<Buffer*>(user);
    if (offset < 0)
        return OPJ_FALSE;
    b->position = std::uint64_t(offset);
    return OPJ_TRUE;
}

// openjp2's messages are not printed nor shown: a failure is told by the step that failed.
void ignore(const char*, void*) {}

// Handlers belong to one codec, so each new codec needs this call, made before its setup so that
// messages from the setup are dropped too.
void installHandlers(opj_codec_t* codec)
{
    OpenJpeg().opj_set_error_handler(codec, ignore, nullptr);
    OpenJpeg().opj_set_warning_handler(codec, ignore, nullptr);
    OpenJpeg().opj_set_info_handler(codec, ignore, nullptr);
}

// A component sample at a picture pixel, scaled to 0-255; positions outside
// the component take its nearest sample.
int sample(const opj_image_comp_t& c, const opj_image_t& image, std::uint32_t x, std::uint32_t y)
{
    // Takes a position on the image grid to a sample index: divide by the step, subtract the
    // component's origin, hold to the last sample. With step 2, origin 0 and size 4, position 5
    // gives 2, and position 9 gives 4, held to 3.
    auto place = [](std::uint64_t at, std::uint32_t step, std::uint32_t origin, std::uint32_t size) {
        const std::uint64_t p = at / step;
        return p > origin ? std::uint32_t(std::min<std::uint64_t>(p - origin, size - 1)) : 0u;
    };
    // x counts from the picture's left edge, so the image's own offset is added first; the 64-bit
    // sum cannot wrap.
    const std::uint32_t cx = place(std::uint64_t(x) + image.x0, c.dx, c.x0, c.w);
    const std::uint32_t cy = place(std::uint64_t(y) + image.y0, c.dy, c.y0, c.h);
    std::int64_t v = c.data[std::size_t(cy) * c.w + cx];
    // Signed samples are centred on zero; adding half the range moves them to start at 0, so at 8
    // bits -128 becomes 0 and 127 becomes 255.
    if (c.sgnd)
        v += std::int64_t(1) << (c.prec - 1);
    // Deeper samples lose their low bits (4095 at 12 bits becomes 255); shallower ones are
    // stretched so that their maximum reaches 255 (7 at 4 bits becomes 7 * 255 / 15 = 119).
    if (c.prec > 8)
        v >>= (c.prec - 8);
    else if (c.prec < 8)
        v = v * 255 / ((std::int64_t(1) << c.prec) - 1);
    return int(std::clamp<std::int64_t>(v, 0, 255));
}

// Components a picture can be made of: one to four, each with its samples,
// a size, a subsampling step and a precision of 1 to 31 bits.
bool usable(const opj_image_t& image)
{
    if (image.numcomps == 0 || image.numcomps > 4 || !image.comps)
        return false;
    for (std::uint32_t i = 0; i < image.numcomps; ++i) {
        const opj_image_comp_t& c = image.comps[i];
        // sample() divides by dx and dy, subtracts one from w and h and shifts by prec - 1, so a
        // zero in any of them has to be refused here.
        if (!c.data || c.w == 0 || c.h == 0 || c.dx == 0 || c.dy == 0 || c.prec == 0 || c.prec > 31)
            return false;
    }
    return true;
}

// One component is grey, two are grey and alpha, three are colour, four are colour and alpha. The
// image must have passed usable() first; the result is null when the picture cannot be allocated.
QImage toPicture(const opj_image_t& image, std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t n = image.numcomps;
    const bool alpha = n == 2 || n == 4;
    QImage picture(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    // Only an image marked as sYCC is converted; any other with three or four components is taken
    // as RGB.
    const bool ycc = n >= 3 && image.color_space == OPJ_CLRSPC_SYCC;
    for (std::uint32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(int(y)));
        for (std::uint32_t x = 0; x < width; ++x) {
            int r = sample(image.comps[0], image, x, y), g = r, b = r;
            if (n >= 3) {
                g = sample(image.comps[1], image, x, y);
                b = sample(image.comps[2], image, x, y);
                if (ycc) {
                    // Chroma is neutral at 128, also for signed components, which sample() has
                    // already shifted. Y 100, Cb 128, Cr 228 give red 240, green 29 and blue 100.
                    const double cb = g - 128.0, cr = b - 128.0, luma = r;
                    r = std::clamp(int(luma + 1.402 * cr + 0.5), 0, 255);
                    g = std::clamp(int(luma - 0.344136 * cb - 0.714136 * cr + 0.5), 0, 255);
                    b = std::clamp(int(luma + 1.772 * cb + 0.5), 0, 255);
                }
            }
            const int a = alpha ? sample(image.comps[n - 1], image, x, y) : 255;
            row[x] = qRgba(r, g, b, a);
        }
    }
    return picture;
}

} // namespace

// Once the stream and codec are requested, every failure runs on to the same release code with ok
// false. A step that knows a more exact cause sets reason; otherwise the general unreadable text
// is used. out changes only on success.
bool DecodeJpeg2000(QByteArrayView bytes, QImage& out, QString& error)
{
    if (!LibraryLoaded<OpenJpegFunctions>(error))
        return false;
    static constexpr std::uint8_t kJp2Signature[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20};
    const bool jp2 = bytes.size() >= 8 && std::memcmp(bytes.data(), kJp2Signature, 8) == 0;
    Buffer buffer;
    buffer.data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    buffer.size = std::uint64_t(bytes.size());
    opj_stream_t* stream = OpenJpeg().opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_codec_t* codec = OpenJpeg().opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_image_t* image = nullptr;
    QString reason;
    bool ok = stream && codec;
    if (ok) {
        // No free function is given because the buffer is a local of this function; the stream is
        // destroyed before it goes out of scope.
        OpenJpeg().opj_stream_set_user_data(stream, &buffer, nullptr);
        OpenJpeg().opj_stream_set_user_data_length(stream, buffer.size);
        OpenJpeg().opj_stream_set_read_function(stream, readProc);
        OpenJpeg().opj_stream_set_skip_function(stream, skipReading);
        OpenJpeg().opj_stream_set_seek_function(stream, seekReading);
        installHandlers(codec);
        opj_dparameters_t parameters;
        OpenJpeg().opj_set_default_decoder_parameters(&parameters);
        ok = OpenJpeg().opj_setup_decoder(codec, &parameters) && OpenJpeg().opj_read_header(stream, codec, &image) && image;
    }
    std::uint32_t width = 0, height = 0;
    if (ok) {
        // The edges are unsigned, so an x1 not beyond x0 must give 0 here instead of a huge
        // wrapped width.
        width = image->x1 > image->x0 ? image->x1 - image->x0 : 0;
        height = image->y1 > image->y0 ? image->y1 - image->y0 : 0;
        // Tested between the header and opj_decode, so that a picture of refused size never gets
        // its samples decoded.
        if (!PictureSizeAllowed(width, height))
            reason = SizeOutOfRangeReason();
        else if (image->numcomps == 0 || image->numcomps > 4)
            reason = componentsReason();
        ok = reason.isEmpty();
    }
    ok = ok && OpenJpeg().opj_decode(codec, stream, image) && OpenJpeg().opj_end_decompress(codec, stream);
    // The sample arrays are filled by opj_decode, so this check cannot move up to the header
    // checks.
    if (ok && !usable(*image)) {
        reason = componentsReason();
        ok = false;
    }
    QImage picture;
    if (ok) {
        picture = toPicture(*image, width, height);
        ok = !picture.isNull();
        if (!ok)
            reason = NoMemoryReason();
    }
    // Each object is tested by itself, since a failure may come when only some of them exist.
    if (image)
        OpenJpeg().opj_image_destroy(image);
    if (codec)
        OpenJpeg().opj_destroy_codec(codec);
    if (stream)
        OpenJpeg().opj_stream_destroy(stream);
    if (!ok) {
        error = reason.isEmpty() ? UnreadableReason(kJpeg2000Format) : reason;
        return false;
    }
    out = picture;
    return true;
}

bool EncodeJpeg2000(const QImage& picture, bool codestream, QByteArray& out, QString& error)
{
    if (picture.isNull()) {
        error = NothingToWriteReason();
        return false;
    }
    if (!LibraryLoaded<OpenJpegFunctions>(error))
        return false;
    const QImage source = TrueColor(picture);
    const bool alpha = source.hasAlphaChannel();
    const std::uint32_t count = alpha ? 4 : 3;
    const auto width = std::uint32_t(source.width());
    const auto height = std::uint32_t(source.height());
    opj_image_cmptparm_t parameters[4];
    std::memset(parameters, 0, sizeof parameters);
    for (std::uint32_t i = 0; i < count; ++i) {
        parameters[i].dx = parameters[i].dy = 1;
        parameters[i].w = width;
        parameters[i].h = height;
        parameters[i].prec = 8;
    }
    opj_image_t* image = OpenJpeg().opj_image_create(count, parameters, OPJ_CLRSPC_SRGB);
    if (!image) {
        error = NoMemoryReason();
        return false;
    }
    // The component sizes do not set the picture's area; the encoder takes that from these edges.
    image->x1 = width;
    image->y1 = height;
    // Marks the fourth component as opacity, so that it is not taken for a further colour.
    if (alpha)
        image->comps[3].alpha = 1;
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(int(y)));
        for (std::uint32_t x = 0; x < width; ++x) {
            // Each component is a separate array of width * height samples with no padding between
            // rows, unlike the rows of a QImage.
            const std::size_t i = std::size_t(y) * width + x;
            image->comps[0].data[i] = qRed(row[x]);
            image->comps[1].data[i] = qGreen(row[x]);
            image->comps[2].data[i] = qBlue(row[x]);
            if (alpha)
                image->comps[3].data[i] = qAlpha(row[x]);
        }
    }
    Buffer buffer;
    opj_stream_t* stream = OpenJpeg().opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_codec_t* codec = OpenJpeg().opj_create_compress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
    bool ok = stream && codec;
    if (ok) {
        OpenJpeg().opj_stream_set_user_data(stream, &buffer, nullptr);
        OpenJpeg().opj_stream_set_write_function(stream, writeProc);
        OpenJpeg().opj_stream_set_skip_function(stream, skipWriting);
        OpenJpeg().opj_stream_set_seek_function(stream, seekWriting);
        installHandlers(codec);
        opj_cparameters_t settings;
        OpenJpeg().opj_set_default_encoder_parameters(&settings);
        settings.tcp_numlayers = 1;
        settings.tcp_rates[0] = 0; // lossless
        settings.cp_disto_alloc = 1;
        // Turns on the colour transform across the red, green and blue components.
        settings.tcp_mct = 1;
        // Each resolution level halves the picture; small pictures have fewer.
        int levels = 1;
        // With a shorter side of 5 the shifts give 2, 1, 0, so levels stops at 3; a shorter side
        // of 32 or more reaches the limit of 6.
        while (levels < 6 && (std::min(width, height) >> levels) > 0)
            ++levels;
        settings.numresolution = levels;
        ok = OpenJpeg().opj_setup_encoder(codec, &settings, image) && OpenJpeg().opj_start_compress(codec, image, stream)
            && OpenJpeg().opj_encode(codec, stream) && OpenJpeg().opj_end_compress(codec, stream);
    }
    if (codec)
        OpenJpeg().opj_destroy_codec(codec);
    if (stream)
        OpenJpeg().opj_stream_destroy(stream);
    OpenJpeg().opj_image_destroy(image);
    if (!ok) {
        error = UnwritableReason(kJpeg2000Format);
        return false;
    }
    // Taken only after opj_end_compress has succeeded, as the file is not complete before that.
    out = buffer.output;
    return true;
}

} // namespace platform::image::codec
