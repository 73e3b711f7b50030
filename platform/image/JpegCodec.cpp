// JPEG through libjpeg-turbo. The library reports errors by a long jump, so the
// work is done in functions whose own locals are plain C data; every C++ object
// they fill lives in the caller's frame.
#include "platform/image/Codecs.h"
#include "platform/image/DibFormat.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

namespace platform::image::codec {

namespace {

// Pixels of a QImage in memory: B, G, R, A on a little-endian machine.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kQtPixelSpace = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kQtPixelSpace = JCS_EXT_ARGB;
#endif
// The most the decoder may hold at once (progressive pictures keep all coefficients).
constexpr long kMaxDecoderMemory = 1024L * 1024 * 1024;

constexpr QLatin1StringView kJpegFormat("JPEG");

// The library knows only the jpeg_error_mgr part. onError casts that pointer back to the whole
// struct, so pub must stay the first member.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// The library's message is not formatted: the user is told the step that failed.
void onError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// msg_code is still the code of the error that caused the jump. A need for backing store counts as
// memory too: it arises when the decoder would exceed its memory limit and has nowhere to put the
// rest.
Failure failureOf(const ErrorManager& manager)
{
    const int code = manager.pub.msg_code;
    return code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE ? Failure::Memory : Failure::Data;
}

void onMessage(j_common_ptr, int) {} // warnings of damaged but readable data are not printed

// jpeg_std_error fills in every handler, so the two replacements have to come after it. The
// default error_exit would end the process.
void installErrors(ErrorManager& manager, j_common_ptr info)
{
    info->err = jpeg_std_error(&manager.pub);
    manager.pub.error_exit = onError;
    manager.pub.emit_message = onMessage;
}

// Unit 1 is dots per inch: 72 gives 72 * 10000 / 254 = 2834.6, rounded to 2835. Unit 2 is dots per
// centimetre. Any other unit states only a pixel shape, so no resolution is returned.
int dotsPerMeter(int density, int unit)
{
    if (unit == 1)
        return int(density * 10000.0 / 254.0 + 0.5);
    if (unit == 2)
        return density * 100;
    return 0;
}

// Inverted (Adobe) or plain CMYK to RGB, in place in a row of four-byte pixels.
void cmykToRgb(std::uint8_t* row, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x) {
        std::uint8_t* p = row + 4 * x;
        // All four values are read before the pixel is written, because the result lands on the
        // same four bytes. After the inversion 255 means no ink: c 255 with k 128 gives red 128.
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        *reinterpret_cast<QRgb*>(p) = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

bool decode(const unsigned char* data, unsigned long size, QImage* out, Failure* failure)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    installErrors(errors, reinterpret_cast<j_common_ptr>(&info));
    // Returns 0 when set and 1 when onError jumps back here. It must stand before the first
    // library call that can fail, or the jump would have no valid target.
    if (setjmp(errors.jump)) {
        *failure = failureOf(errors);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // The memory manager exists only once jpeg_create_decompress has run, and the limit must be in
    // place before the header is read.
    info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    if (!PictureSizeAllowed(info.image_width, info.image_height)) {
        *failure = Failure::Size;
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The library turns YCCK into CMYK but neither of them into RGB, so both are read as CMYK and
    // finished by cmykToRgb.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // jpeg_read_header sets a default output space and jpeg_start_decompress acts on it, so the
    // choice belongs between the two.
    info.out_color_space = cmyk ? JCS_CMYK : kQtPixelSpace;
    jpeg_start_decompress(&info);
    *out = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (out->isNull()) {
        *failure = Failure::Memory;
        jpeg_destroy_decompress(&info);
        return false;
    }
    out->setDotsPerMeterX(dotsPerMeter(info.X_density, info.density_unit));
    out->setDotsPerMeterY(dotsPerMeter(info.Y_density, info.density_unit));
    // jpeg_read_scanlines advances output_scanline. Both output spaces have four bytes a pixel, as
    // RGB32 does, so each row is decoded straight into the picture.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            cmykToRgb(row, info.output_width, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// buffer and size belong to the caller's frame and so outlast a jump; the caller also frees the
// buffer.
bool encode(const QImage* picture, int quality, unsigned char** buffer, unsigned long* size, Failure* failure)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    installErrors(errors, reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.jump)) {
        *failure = failureOf(errors);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(picture->width());
    info.image_height = JDIMENSION(picture->height());
    info.input_components = 4;
    info.in_color_space = kQtPixelSpace;
    // Derives its settings from in_color_space, which must be set before, and resets quality and
    // density, which must be set after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (picture->dotsPerMeterX() > 0 && picture->dotsPerMeterY() > 0) {
        info.density_unit = 2; // dots per centimetre
        // Whole dots per centimetre are stored, so 2835 dots per metre becomes 28 and is read back
        // as 2800.
        info.X_density = UINT16(picture->dotsPerMeterX() / 100);
        info.Y_density = UINT16(picture->dotsPerMeterY() / 100);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture->constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool DecodeJpeg(QByteArrayView bytes, QImage& out, QString& error)
{
    Failure failure = Failure::Data;
    if (bytes.isEmpty()) {
        error = UnreadableReason(kJpegFormat);
        return false;
    }
    // Decoding into a local leaves the caller's picture untouched when a damaged file fails
    // halfway.
    QImage picture;
    if (!decode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()),
                &picture, &failure)) {
        error = FailureReason(failure, kJpegFormat, false);
        return false;
    }
    out = picture;
    return true;
}

bool EncodeJpeg(const QImage& picture, int quality, QByteArray& out, QString& error)
{
    if (picture.isNull()) {
        error = NothingToWriteReason();
        return false;
    }
    // JPEG has no alpha: what is transparent is written over white.
    QImage opaque(picture.size(), QImage::Format_RGB32);
    if (opaque.isNull()) {
        error = NoMemoryReason();
        return false;
    }
    opaque.fill(Qt::white);
    // encode reads the resolution from the picture it is given, so it has to be carried over to
    // the new one.
    opaque.setDotsPerMeterX(picture.dotsPerMeterX());
    opaque.setDotsPerMeterY(picture.dotsPerMeterY());
    {
        // The blend multiplies by alpha itself, so it needs colours that are not premultiplied.
        QImage source = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(opaque.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                const int a = qAlpha(from[x]);
                // Adding 127 rounds to the nearest value. Black at alpha 128 gives (0 + 255 * 127
                // + 127) / 255 = 127; alpha 255 keeps the colour and alpha 0 gives white.
                auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
                to[x] = qRgb(blend(qRed(from[x])), blend(qGreen(from[x])), blend(qBlue(from[x])));
            }
        }
    }
    Failure failure = Failure::Data;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = encode(&opaque, std::clamp(quality, 1, 100), &buffer, &size, &failure);
    if (ok)
        out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    else
        error = FailureReason(failure, kJpegFormat, true);
    // jpeg_mem_dest was given a null buffer and so allocated with malloc, which calls for free and
    // not delete.
    std::free(buffer);
    return ok;
}

} // namespace platform::image::codec
