// MNG through libmng: the first frame is displayed onto a picture of the
// stream's size; writing makes a one-frame stream whose image is PNG data
// compressed here with zlib.
#include "platform/image/Codecs.h"
#include "platform/image/DibFormat.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <libmng.h>
#include <zlib.h>

namespace platform::image::codec {

namespace {

// Mng() gives access to just the functions named in this list, so a call to another libmng
// function needs its name added here first.
#define TESSARO_MNG_FUNCTIONS(X)                                                                         \
    X(mng_initialize) X(mng_cleanup) X(mng_get_userdata) X(mng_set_canvasstyle)                         \
    X(mng_setcb_openstream) X(mng_setcb_closestream) X(mng_setcb_readdata) X(mng_setcb_writedata)        \
    X(mng_setcb_processheader) X(mng_setcb_getcanvasline) X(mng_setcb_refresh) X(mng_setcb_gettickcount) \
    X(mng_setcb_settimer) X(mng_readdisplay) X(mng_create) X(mng_write) X(mng_putchunk_mhdr)             \
    X(mng_putchunk_ihdr) X(mng_putchunk_idat) X(mng_putchunk_iend) X(mng_putchunk_mend)
TESSARO_DYNLOAD_TABLE(MngFunctions, "libmng.so.1", TESSARO_MNG_FUNCTIONS)

// Called once an entry point has found the library loaded (the callbacks run inside its calls).
const MngFunctions& Mng() { return *dynload::Functions<MngFunctions>(); }

// Limit for one libmng allocation, 536870912 bytes. The canvas is a QImage and is bounded by
// PictureSizeAllowed instead.
constexpr mng_size_t kMaxAllocation = mng_size_t(512) * 1024 * 1024;
constexpr QLatin1StringView kMngFormat("MNG");

// State of one decode or encode. It lives in the caller's frame and is given to mng_initialize as
// user data, so it must outlive the handle. Decoding fills everything but output; encoding uses
// output alone.
struct MngJob
{
    // Borrowed from the caller, not copied; readData keeps position at or below size.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    // Null until processHeader accepts a size, which is how DecodeMng knows that there was a
    // usable header.
    QImage canvas;
    // Why the header was refused; empty when it was taken.
    QString refusal;
    // Canvas lines handed out; a stream that asks for far more than one
    // frame's worth is not drawn further.
    std::uint64_t linesGiven = 0;
    std::uint64_t lineBudget = 0;
    // A made-up clock that moves only when tickCount is called.
    mng_uint32 ticks = 0;
    QByteArray output;
};

MngJob& jobOf(mng_handle handle) { return *static_cast<MngJob*>(Mng().mng_get_userdata(handle)); }

// calloc, because libmng expects zeroed memory from this callback. A null result makes libmng fail
// with MNG_OUTOFMEMORY, which DecodeMng turns into the memory reason.
mng_ptr MNG_DECL allocate(mng_size_t size) { return size > kMaxAllocation ? nullptr : std::calloc(1, size); }
void MNG_DECL release(mng_ptr pointer, mng_size_t) { std::free(pointer); }
// The bytes are already in memory, so opening and closing have nothing to do but let libmng go on.
mng_bool MNG_DECL openStream(mng_handle) { return MNG_TRUE; }
mng_bool MNG_DECL closeStream(mng_handle) { return MNG_TRUE; }

// Copies what is left when libmng asks for more: with 10 bytes left and 16 asked, it copies 10 and
// reports 10. At the end it reports 0 and still returns MNG_TRUE, so the count alone tells libmng
// that the data ran out.
mng_bool MNG_DECL readData(mng_handle handle, mng_ptr buffer, mng_uint32 length, mng_uint32p read)
{
    MngJob& job = jobOf(handle);
    const std::size_t n = std::min<std::size_t>(length, job.size - job.position);
    std::memcpy(buffer, job.data + job.position, n);
    job.position += n;
    *read = mng_uint32(n);
    return MNG_TRUE;
}

// libmng writes in pieces, and each is appended in the order it comes. Reporting the full length
// tells libmng that nothing is left over.
mng_bool MNG_DECL writeData(mng_handle handle, mng_ptr buffer, mng_uint32 length, mng_uint32p written)
{
    jobOf(handle).output.append(static_cast<const char*>(buffer), qsizetype(length));
    *written = length;
    return MNG_TRUE;
}

// libmng calls this once it knows the picture size and before it asks for canvas lines. MNG_FALSE
// stops the decode, and the refusal stored first lets DecodeMng give the exact reason instead of
// the general one.
mng_bool MNG_DECL processHeader(mng_handle handle, mng_uint32 width, mng_uint32 height)
{
    MngJob& job = jobOf(handle);
    // Must come before the casts to int and the allocation, which rely on an allowed size.
    if (!PictureSizeAllowed(width, height)) {
        job.refusal = SizeOutOfRangeReason();
        return MNG_FALSE;
    }
    job.canvas = QImage(int(width), int(height), QImage::Format_ARGB32);
    if (job.canvas.isNull()) {
        job.refusal = NoMemoryReason();
        return MNG_FALSE;
    }
    // A new QImage holds undefined pixels; clearing them leaves places the frame doesn't cover
    // transparent.
    job.canvas.fill(0);
    // Room for 64 full frames and 4096 lines more: a height of 100 allows 10496 lines. The product
    // is taken in 64 bits so that a large height can't overflow it.
    job.lineBudget = std::uint64_t(height) * 64 + 4096;
    // On a little-endian machine an ARGB32 pixel lies in memory as blue, green, red, alpha, so
    // libmng can draw straight into the rows.
    return Mng().mng_set_canvasstyle(handle, MNG_CANVAS_BGRA8) == MNG_NOERROR ? MNG_TRUE : MNG_FALSE;
}

mng_ptr MNG_DECL canvasLine(mng_handle handle, mng_uint32 line)
{
    MngJob& job = jobOf(handle);
    // The range test comes first, so only lines inside the canvas count against the budget.
    if (line >= mng_uint32(job.canvas.height()) || ++job.linesGiven > job.lineBudget)
        return MNG_NULL;
    return job.canvas.scanLine(int(line));
}

// Nothing is shown while libmng draws; DecodeMng takes the canvas after the call ends.
mng_bool MNG_DECL refresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) { return MNG_TRUE; }
// Each call moves the clock on by 10, so libmng sees time pass without any real waiting.
mng_uint32 MNG_DECL tickCount(mng_handle handle) { return jobOf(handle).ticks += 10; }
// No timer is started. libmng then returns MNG_NEEDTIMERWAIT, and DecodeMng stops there with the
// frame drawn so far.
mng_bool MNG_DECL setTimer(mng_handle, mng_uint32) { return MNG_TRUE; }

// An opaque canvas becomes an RGB32 picture.
QImage withoutUnusedAlpha(const QImage& canvas)
{
    // The first pixel that isn't fully opaque settles it and the canvas is returned as it is; only
    // an opaque canvas is scanned to the end.
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return canvas;
    }
    return canvas.convertToFormat(QImage::Format_RGB32);
}

// The PNG image data of the picture: each row behind filter byte 0 (none),
// RGB or RGBA, compressed with zlib.
bool compressRows(const QImage& picture, bool alpha, std::vector<std::uint8_t>& out)
{
    const int samples = alpha ? 4 : 3;
    // The extra 1 is the filter byte: a row 10 pixels wide takes 31 bytes as RGB and 41 as RGBA.
    const std::size_t rowBytes = 1 + std::size_t(picture.width()) * samples;
    std::vector<std::uint8_t> raw(rowBytes * std::size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* p = raw.data() + rowBytes * std::size_t(y);
        *p++ = 0;
        // Reads 32-bit pixels, so the picture must be in a 32-bit format; EncodeMng passes the
        // result of TrueColor.
        const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            *p++ = std::uint8_t(qRed(pixels[x]));
            *p++ = std::uint8_t(qGreen(pixels[x]));
            *p++ = std::uint8_t(qBlue(pixels[x]));
            if (alpha)
                *p++ = std::uint8_t(qAlpha(pixels[x]));
        }
    }
    // compressBound gives the worst case, so compress2 has room even for rows that don't shrink.
    // size goes in as the capacity and comes back as the length used.
    uLongf size = compressBound(uLong(raw.size()));
    out.resize(size);
    if (compress2(out.data(), &size, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    // Cuts off the unused tail, since EncodeMng takes the IDAT length from the vector's size.
    out.resize(size);
    return true;
}

} // namespace

bool DecodeMng(QByteArrayView bytes, QImage& out, QString& error)
{
    // Must succeed before the first Mng() call, which dereferences the table without a check.
    if (!LibraryLoaded<MngFunctions>(error))
        return false;
    MngJob job;
    job.data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    job.size = std::size_t(bytes.size());
    mng_handle handle = Mng().mng_initialize(&job, allocate, release, MNG_NULL);
    if (!handle) {
        error = NoMemoryReason(); // libmng could not allocate its state
        return false;
    }
    // The callbacks have to be in place before mng_readdisplay, which runs the whole decode
    // through them.
    Mng().mng_setcb_openstream(handle, openStream);
    Mng().mng_setcb_closestream(handle, closeStream);
    Mng().mng_setcb_readdata(handle, readData);
    Mng().mng_setcb_processheader(handle, processHeader);
    Mng().mng_setcb_getcanvasline(handle, canvasLine);
    Mng().mng_setcb_refresh(handle, refresh);
    Mng().mng_setcb_gettickcount(handle, tickCount);
    Mng().mng_setcb_settimer(handle, setTimer);
    // MNG_NEEDTIMERWAIT means that libmng has drawn a frame and wants to pause before going on;
    // for a still picture that counts as success.
    const mng_retcode result = Mng().mng_readdisplay(handle);
    const bool ok = (result == MNG_NOERROR || result == MNG_NEEDTIMERWAIT) && !job.canvas.isNull();
    // libmng's own message is not shown: the header's refusal, memory, or else the data.
    if (!ok && !job.refusal.isEmpty())
        error = job.refusal;
    else if (!ok)
        error = result == MNG_OUTOFMEMORY ? NoMemoryReason() : UnreadableReason(kMngFormat);
    // Frees libmng's state on success and failure alike. The canvas belongs to job, so it can
    // still be read afterwards.
    Mng().mng_cleanup(&handle);
    if (ok)
        out = withoutUnusedAlpha(job.canvas);
    return ok;
}

bool EncodeMng(const QImage& picture, QByteArray& out, QString& error)
{
    if (picture.isNull()) {
        error = NothingToWriteReason();
        return false;
    }
    if (!LibraryLoaded<MngFunctions>(error))
        return false;
    const QImage source = TrueColor(picture);
    const bool alpha = source.hasAlphaChannel();
    std::vector<std::uint8_t> data;
    // Done before the libmng handle exists, so a failure here has nothing to clean up.
    if (!compressRows(source, alpha, data)) {
        error = UnwritableReason(kMngFormat);
        return false;
    }
    MngJob job;
    mng_handle handle = Mng().mng_initialize(&job, allocate, release, MNG_NULL);
    if (!handle) {
        error = NoMemoryReason(); // libmng could not allocate its state
        return false;
    }
    Mng().mng_setcb_openstream(handle, openStream);
    Mng().mng_setcb_closestream(handle, closeStream);
    Mng().mng_setcb_writedata(handle, writeData);
    const auto width = mng_uint32(source.width());
    const auto height = mng_uint32(source.height());
    // The chunks must be put in stream order, and the chain stops at the first one that fails.
    // Colour type 6 is RGBA and 2 is RGB, which must agree with the samples compressRows wrote.
    // mng_write then sends the collected chunks through writeData.
    const bool ok = Mng().mng_create(handle) == MNG_NOERROR
        && Mng().mng_putchunk_mhdr(handle, width, height, 1000, 1, 1, 0, 0) == MNG_NOERROR
        && Mng().mng_putchunk_ihdr(handle, width, height, 8, alpha ? 6 : 2, 0, 0, 0) == MNG_NOERROR
        && Mng().mng_putchunk_idat(handle, mng_uint32(data.size()), data.data()) == MNG_NOERROR
        && Mng().mng_putchunk_iend(handle) == MNG_NOERROR && Mng().mng_putchunk_mend(handle) == MNG_NOERROR
        && Mng().mng_write(handle) == MNG_NOERROR;
    if (!ok)
        error = UnwritableReason(kMngFormat);
    // Needed after a failed chunk too; job.output is separate from the handle and stays valid.
    Mng().mng_cleanup(&handle);
    if (ok)
        out = job.output;
    return ok;
}

} // namespace platform::image::codec
