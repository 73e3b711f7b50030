// PNG through libpng, from and to memory. libpng reports errors by a long jump,
// so the C++ state lives in a record of the caller's frame.
#include "platform/image/Codecs.h"
#include "platform/image/DibFormat.h"

#include <QList>

#include <cstring>
#include <vector>

#include <png.h>

namespace platform::image::codec {

namespace {

// Limit on the memory libpng may take for one chunk, 67108864 bytes.
constexpr png_alloc_size_t kMaxChunk = 64u * 1024 * 1024;
constexpr QLatin1StringView kPngFormat("PNG");

// A long jump out of decode or encode skips the destructors of their locals, so whatever owns
// memory is kept here and freed when DecodePng or EncodePng returns. A new buffer for either
// function belongs here too.
struct PngJob
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    QByteArray output;
    QImage picture;
    // Pointers into picture's own pixels, valid only while picture is neither replaced nor
    // detached.
    std::vector<png_bytep> rows;
    std::vector<png_color> palette;
    // Starts as Data, so an error raised by libpng itself is reported as bad data; other causes
    // are set before giving up.
    Failure failure = Failure::Data;
};

// The io pointer is set by png_set_read_fn or png_set_write_fn, so this works only after one of
// them.
PngJob& jobOf(png_structp png) { return *static_cast<PngJob*>(png_get_io_ptr(png)); }

// libpng doesn't allow its error handler to return. The jump lands at the setjmp in decode or
// encode, which then yields 1 and takes the cleanup branch.
void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// For failures found by this code rather than by libpng: it records the cause, then leaves by the
// same jump as onError.
[[noreturn]] void refuse(png_structp png, Failure failure)
{
    static_cast<PngJob*>(png_get_error_ptr(png))->failure = failure;
    png_longjmp(png, 1);
}

// Keeps libpng from printing warnings to the error stream, which is its default.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep to, png_size_t count)
{
    PngJob& job = jobOf(png);
    // The callback has no way to report a short read, so too few bytes must end the decode.
    // position never passes size, so the subtraction can't wrap.
    if (count > job.size - job.position)
        refuse(png, Failure::Data);
    std::memcpy(to, job.data + job.position, count);
    job.position += count;
}

void writeBytes(png_structp png, png_bytep from, png_size_t count)
{
    jobOf(png).output.append(reinterpret_cast<const char*>(from), qsizetype(count));
}

// Nothing is buffered here. Passing a function still matters, because libpng's default flush would
// treat the io pointer as a FILE.
void flushNothing(png_structp) {}

bool decode(PngJob* job)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, onError, onWarning);
    if (!png) {
        job->failure = Failure::Memory;
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // The jump target must be set before the libpng calls below, since they may fail. Every later
    // error comes back to this branch, which frees both structures.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, job, readBytes);
    // Sizes are checked below, once the header is read, so that a picture too large is named so.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(png, kMaxChunk);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Checked before the sizes are cast to int and used for the picture and its rows.
    if (!PictureSizeAllowed(width, height))
        refuse(png, Failure::Size);
    const int colorType = png_get_color_type(png, info);
    // A tRNS chunk counts as alpha because png_set_expand turns it into an alpha channel, also for
    // palette pictures.
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // After these three steps each pixel is 8-bit RGB or RGBA, whatever the file's colour type and
    // depth.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Puts the bytes in the order of a 32-bit QImage pixel on this machine. Without alpha a filler
    // byte is added, because the picture's rows take four bytes for each pixel.
    png_set_bgr(png);
    if (!alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
#else
    // On a big-endian machine the pixel begins with alpha, so alpha or its filler goes in front.
    png_set_swap_alpha(png);
    if (!alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
#endif
    // Lets png_read_image merge the passes of an interlaced file; it must be asked for before
    // png_read_update_info.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    job->picture = QImage(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (job->picture.isNull())
        refuse(png, Failure::Memory);
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    // With an unknown unit, pHYs gives only the shape of a pixel, so it isn't taken as a
    // resolution.
    if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) {
        job->picture.setDotsPerMeterX(int(resX));
        job->picture.setDotsPerMeterY(int(resY));
    }
    job->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        job->rows[y] = job->picture.scanLine(int(y));
    // Data that ends too soon makes readBytes jump out of this call, so a picture with missing
    // rows isn't returned.
    png_read_image(png, job->rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool encode(PngJob* job)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, onError, onWarning);
    if (!png) {
        job->failure = Failure::Memory;
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, job, writeBytes, flushNothing);
    const QImage& picture = job->picture;
    const bool indexed = picture.format() == QImage::Format_Indexed8;
    const bool alpha = !indexed && picture.hasAlphaChannel();
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        for (QRgb c : picture.colorTable())
            job->palette.push_back(png_color{png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
        png_set_PLTE(png, info, job->palette.data(), int(job->palette.size()));
    }
    // Written only when both values are positive, since the cast to unsigned would turn a negative
    // one into a huge number.
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(picture.dotsPerMeterX()), png_uint_32(picture.dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
    // Writes the chunks that precede the image data, so the palette and resolution have to be set
    // by now.
    png_write_info(png, info);
    if (!indexed) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // The source rows hold four bytes for each pixel. When writing, png_set_filler makes
        // libpng drop the fourth byte, and the value 0 isn't used.
        png_set_bgr(png);
        if (!alpha)
            png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
        png_set_swap_alpha(png);
        if (!alpha)
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    }
    for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, picture.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool DecodePng(QByteArrayView bytes, QImage& out, QString& error)
{
    PngJob job;
    job.data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    job.size = std::size_t(bytes.size());
    if (!decode(&job)) {
        error = FailureReason(job.failure, kPngFormat, false);
        return false;
    }
    out = job.picture;
    return true;
}

bool EncodePng(const QImage& picture, QByteArray& out, QString& error)
{
    if (picture.isNull()) {
        error = NothingToWriteReason();
        return false;
    }
    PngJob job;
    // An indexed picture keeps its palette if it fits the 256 entries PNG allows. Others go
    // through TrueColor, because encode takes rows that aren't indexed to be 32-bit pixels.
    job.picture = picture.format() == QImage::Format_Indexed8 && picture.colorCount() <= 256 ? picture
                                                                                                : TrueColor(picture);
    if (!encode(&job)) {
        error = FailureReason(job.failure, kPngFormat, true);
        return false;
    }
    out = job.output;
    return true;
}

} // namespace platform::image::codec
