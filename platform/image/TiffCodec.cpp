// TIFF through libtiff, on memory. The first page is read through libtiff's
// RGBA conversion, which takes every photometric form and bit depth it knows.
#include "platform/image/Codecs.h"
#include "platform/image/DibFormat.h"
#include "platform/numeric/CheckedConvert.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include <tiffio.h>

namespace platform::image::codec {

namespace {

// Tiff() gives access to just the functions named in this list; add a name here before calling it.
#define TESSARO_TIFF_FUNCTIONS(X)                                                                        \
    X(TIFFOpenOptionsAlloc) X(TIFFOpenOptionsFree) X(TIFFOpenOptionsSetMaxSingleMemAlloc)                \
    X(TIFFOpenOptionsSetErrorHandlerExtR) X(TIFFOpenOptionsSetWarningHandlerExtR) X(TIFFClientOpenExt)    \
    X(TIFFClose) X(TIFFFlush) X(TIFFGetField) X(TIFFGetFieldDefaulted) X(TIFFSetField)                     \
    X(TIFFReadRGBAImageOriented) X(TIFFDefaultStripSize) X(TIFFWriteScanline)
TESSARO_DYNLOAD_TABLE(TiffFunctions, "libtiff.so.6", TESSARO_TIFF_FUNCTIONS)

// Called once an entry point has found the library loaded.
const TiffFunctions& Tiff() { return *dynload::Functions<TiffFunctions>(); }

// Limit for one libtiff allocation, 536870912 bytes; writeProc allows four times as much for the
// whole output.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t(512) * 1024 * 1024;
constexpr QLatin1StringView kTiffFormat("TIFF");

// A file held in memory for libtiff's callbacks. The caller owns it and must keep it until
// TIFFClose, since the TIFF handle holds only its address.
struct MemoryFile
{
    QByteArray bytes;
    // May lie past the end after a seek: a read there gives nothing, and a write fills the gap.
    toff_t position = 0;
};

MemoryFile& fileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

// Returns fewer bytes near the end: with 100 bytes, position 90 and count 20 it copies 10, and the
// next call returns 0.
tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t count)
{
    MemoryFile& f = fileOf(handle);
    const toff_t size = toff_t(f.bytes.size());
    // toff_t is unsigned, so a position past the end must be caught before the subtraction below,
    // which would wrap.
    if (count <= 0 || f.position >= size)
        return 0;
    const tmsize_t n = tmsize_t(std::min<toff_t>(toff_t(count), size - f.position));
    std::memcpy(buffer, f.bytes.constData() + f.position, std::size_t(n));
    f.position += toff_t(n);
    return n;
}

// Overwrites or extends the bytes at the current position, as libtiff goes back to fill in offsets
// it learns later. With 100 bytes, position 120 and count 8, the array grows to 128 and bytes 100
// to 119 become zero.
tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t count)
{
    MemoryFile& f = fileOf(handle);
    if (count < 0)
        return 0;
    const toff_t end = f.position + toff_t(count);
    // Refuses to let the output pass 2147483648 bytes. Returning 0 instead of count tells libtiff
    // that the write failed.
    if (end > toff_t(kMaxSingleAllocation) * 4)
        return 0;
    if (end > toff_t(f.bytes.size()))
        f.bytes.resize(qsizetype(end), '\0');
    std::memcpy(f.bytes.data() + f.position, buffer, std::size_t(count));
    f.position = end;
    return count;
}

// Moves the position and returns it, or returns -1 and leaves it alone when the target is before
// the start. Seeking past the end is allowed.
toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    MemoryFile& f = fileOf(handle);
    // A step back arrives as a huge unsigned number, so it is read as signed: from position 50, an
    // offset of -10 leads to 40.
    const auto signedOffset = static_cast<std::int64_t>(offset);
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = std::int64_t(f.position);
    else if (whence == SEEK_END)
        base = f.bytes.size();
    const std::int64_t target = whence == SEEK_SET ? std::int64_t(offset) : base + signedOffset;
    if (target < 0)
        return toff_t(-1);
    f.position = toff_t(target);
    return f.position;
}

// Frees nothing, so the caller can still use the bytes after TIFFClose.
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return toff_t(fileOf(handle).bytes.size()); }
// 0 means that the file can't be mapped, and libtiff then uses readProc.
int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

// libtiff's messages are not printed nor shown: a failure is told by the step that failed.
int ignoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Opens the memory file for reading or writing and returns null when libtiff refuses it. The
// memory limit and message handlers are set for this handle alone, not for the process.
TIFF* open(MemoryFile& file, const char* mode)
{
    TIFFOpenOptions* options = Tiff().TIFFOpenOptionsAlloc();
    Tiff().TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
    // ignoreMessage returns 1, which tells libtiff not to go on to its global handler.
    Tiff().TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreMessage, nullptr);
    Tiff().TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreMessage, nullptr);
    TIFF* tif = Tiff().TIFFClientOpenExt("memory", mode, &file, readProc, writeProc, seekProc, closeProc, sizeProc,
                                  mapProc, unmapProc, options);
    // libtiff has taken over the settings by now, so the options are freed whether or not the open
    // worked.
    Tiff().TIFFOpenOptionsFree(options);
    return tif;
}

} // namespace

bool DecodeTiff(QByteArrayView bytes, QImage& out, QString& error)
{
    if (!LibraryLoaded<TiffFunctions>(error))
        return false;
    MemoryFile file;
    file.bytes = bytes.toByteArray();
    // The m turns off memory mapping.
    TIFF* tif = open(file, "rm");
    if (!tif) {
        error = UnreadableReason(kTiffFormat);
        return false;
    }
    // Both stay 0 if their tag is missing, and the size check then judges that.
    std::uint32_t width = 0, height = 0;
    Tiff().TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    Tiff().TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    if (!PictureSizeAllowed(width, height)) {
        Tiff().TIFFClose(tif);
        error = SizeOutOfRangeReason();
        return false;
    }
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    // extra points into libtiff's memory and is gone after TIFFClose, so the answer is worked out
    // here.
    const bool alpha = Tiff().TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0
        && (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA);
    // The conversion gives words with red in the low byte and alpha
    // multiplied in; rows of a 32-bit picture follow each other without a gap.
    QImage picture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        Tiff().TIFFClose(tif);
        error = NoMemoryReason();
        return false;
    }
    auto* raster = reinterpret_cast<std::uint32_t*>(picture.bits());
    // The last argument makes libtiff stop at the first error, so a damaged strip fails the decode
    // instead of leaving a partly filled picture. The orientation puts the top row first, as
    // QImage expects.
    const int ok = Tiff().TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_TOPLEFT, 1);
    float resX = 0, resY = 0;
    std::uint16_t unit = RESUNIT_INCH;
    // Both tags must be present; a single one isn't used.
    const bool resolution = Tiff().TIFFGetField(tif, TIFFTAG_XRESOLUTION, &resX) && Tiff().TIFFGetField(tif, TIFFTAG_YRESOLUTION, &resY);
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Everything needed from the handle has been read, and the pixels belong to picture.
    Tiff().TIFFClose(tif);
    if (!ok) {
        error = UnreadableReason(kTiffFormat);
        return false;
    }
    // Widened before the product, which could overflow 32 bits.
    const std::size_t count = std::size_t(width) * height;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t v = raster[i];
        // Swaps red and blue in place, as QRgb keeps blue in the low byte: 0x80402010 becomes
        // 0x80102040. Without an alpha sample the pixel is made opaque.
        raster[i] = qRgba(int(TIFFGetR(v)), int(TIFFGetG(v)), int(TIFFGetB(v)), alpha ? int(TIFFGetA(v)) : 255);
    }
    // For ARGB32 this also divides the colours by alpha again, since the picture was declared
    // premultiplied.
    out = picture.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (resolution && resX > 0 && resY > 0 && (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER)) {
        // Dots per inch or centimetre to dots per metre: 300 per inch times 39.37 is about
        // 11811.02, and the added 0.5 rounds it to 11811.
        const double perMetre = unit == RESUNIT_INCH ? 10000.0 / 254.0 : 100.0;
        // A resolution past the integers is none.
        out.setDotsPerMeterX(platform::numeric::TruncatedOr(resX * perMetre + 0.5, 0));
        out.setDotsPerMeterY(platform::numeric::TruncatedOr(resY * perMetre + 0.5, 0));
    }
    return true;
}

bool EncodeTiff(const QImage& picture, QByteArray& out, QString& error)
{
    if (picture.isNull()) {
        error = NothingToWriteReason();
        return false;
    }
    if (!LibraryLoaded<TiffFunctions>(error))
        return false;
    const QImage source = TrueColor(picture);
    const bool alpha = source.hasAlphaChannel();
    const int samples = alpha ? 4 : 3;
    MemoryFile file;
    TIFF* tif = open(file, "w");
    if (!tif) {
        error = UnwritableReason(kTiffFormat);
        return false;
    }
    Tiff().TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(source.width()));
    Tiff().TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(source.height()));
    Tiff().TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    Tiff().TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    Tiff().TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    Tiff().TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    Tiff().TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Must follow the size, depth, sample and compression tags, because libtiff works out the
    // strip from the length of a row; 0 leaves the choice to it.
    Tiff().TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, Tiff().TIFFDefaultStripSize(tif, 0));
    if (alpha) {
        // Declares the colours as not multiplied by alpha, so the source pixels must hold them
        // that way.
        std::uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        Tiff().TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    if (source.dotsPerMeterX() > 0 && source.dotsPerMeterY() > 0) {
        Tiff().TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
        // Metres to centimetres: 11811 dots per metre are written as 118.11.
        Tiff().TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(source.dotsPerMeterX() / 100.0));
        Tiff().TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(source.dotsPerMeterY() / 100.0));
    }
    // One packed row without padding, reused for every line: 10 pixels take 30 bytes as RGB and 40
    // as RGBA.
    std::vector<std::uint8_t> row(std::size_t(source.width()) * samples);
    bool ok = true;
    for (int y = 0; y < source.height() && ok; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            std::uint8_t* p = row.data() + std::size_t(x) * samples;
            p[0] = std::uint8_t(qRed(pixels[x]));
            p[1] = std::uint8_t(qGreen(pixels[x]));
            p[2] = std::uint8_t(qBlue(pixels[x]));
            if (alpha)
                p[3] = std::uint8_t(qAlpha(pixels[x]));
        }
        // A failed row ends the loop through ok.
        ok = Tiff().TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0) == 1;
    }
    // TIFFClose returns no result, so the last strip and the directory are flushed first to learn
    // whether they could be written.
    ok = ok && Tiff().TIFFFlush(tif) == 1;
    Tiff().TIFFClose(tif);
    if (!ok) {
        error = UnwritableReason(kTiffFormat);
        return false;
    }
    out = file.bytes;
    return true;
}

} // namespace platform::image::codec
