/*
 * Turns a run of images into a RIFF-structured video on disk: open() writes headers with zeroed
 * totals, writeFrame() encodes and appends each picture, and close() goes back to fill in the
 * totals. Lists are opened with a size of 0 and corrected once their end is known. When the next
 * frame would pass the size limit, the current RIFF gets its indexes and another one starts. Write
 * errors gather in m_failed, which stops further frames and keeps the target from being committed.
 */
#include "platform/engine3d/AviWriter.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace platform::engine3d {

namespace {

constexpr int kMaxFrameSide = 8192;
constexpr int kMaxRate = 1000;
constexpr quint32 kKeyFrame = 0x10;     // idx1: the frame stands alone
constexpr quint32 kHasIndex = 0x10;     // avih: an idx1 follows the movi list
constexpr int kDmlhSize = 248;
// One super index entry as close() writes it: an 8-byte offset, a 4-byte size and a 4-byte frame
// count.
constexpr int kIndxEntrySize = 16;

void put16(QByteArray& b, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void put32(QByteArray& b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

void put64(QByteArray& b, quint64 v)
{
    put32(b, quint32(v));
    put32(b, quint32(v >> 32));
}

// Takes exactly four characters and no terminator, so shorter names carry their own padding, as
// "DIB " does.
void putId(QByteArray& b, const char* id)
{
    b.append(id, 4);
}

const char* frameId(AviCodec codec)
{
    return codec == AviCodec::Uncompressed ? "00db" : "00dc";
}

}  // namespace

AviWriter::AviWriter(AviCodec codec, int quality, qint64 riffLimit)
    : m_codec(codec), m_quality(std::clamp(quality, 1, 100)), m_riffLimit(riffLimit)
{
}

// Finishes a movie still open, but the result of close() is lost here; a caller that must know
// whether the movie was stored calls close() itself.
AviWriter::~AviWriter()
{
    if (m_file)
        close();
}

bool AviWriter::open(const QString& path, int width, int height, int framesPerSecond)
{
    if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide || framesPerSecond <= 0 ||
        framesPerSecond > kMaxRate)
        return false;
    // One movie at a time: a second open() is refused and leaves the running one untouched.
    if (m_file)
        return false;
    auto target = std::make_unique<paths::ReplacingFile>(path);
    if (!target->Open())
        return false;
    m_target = std::move(target);
    // Borrowed from m_target, so it has to be set to null whenever m_target is released; isOpen()
    // and the other methods judge by this pointer.
    m_file = &m_target->File();
    m_failed = false;
    m_width = width;
    m_height = height;
    m_rate = framesPerSecond;
    writeHeaders();
    if (m_failed) {
        m_file = nullptr;
        m_target.reset();
        return false;
    }
    return true;
}

void AviWriter::putChunkHeader(const char* id, quint32 size)
{
    QByteArray b;
    putId(b, id);
    put32(b, size);
    m_failed |= m_file->write(b) != b.size();
}

// Returns where the list starts, which the caller hands to endList() once the contents are
// written; until then its size field reads 0.
qint64 AviWriter::beginList(const char* kind, const char* type)
{
    const qint64 start = m_file->pos();
    putChunkHeader(kind, 0);
    m_failed |= m_file->write(type, 4) != 4;
    return start;
}

void AviWriter::endList(qint64 start)
{
    const qint64 end = m_file->pos();
    QByteArray size;
    // The size leaves out the kind and the size field itself but counts the type word: a list from
    // 100 to 112 holds only its type and gets 4.
    put32(size, quint32(end - start - 8));
    m_file->seek(start + 4);
    m_failed |= m_file->write(size) != 4;
    // Back to the end, or the next chunk would overwrite the list's contents.
    m_file->seek(end);
}

void AviWriter::writeHeaders()
{
    m_riffStart = beginList("RIFF", "AVI ");
    const qint64 hdrl = beginList("LIST", "hdrl");
    // Rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes and is stored as
    // 16. At the largest side of 8192 the product is 201326592, which fits in 32 bits.
    const quint32 frameBytes = quint32(((m_width * 3 + 3) & ~3) * m_height);

    QByteArray avih;
    put32(avih, quint32(1000000 / m_rate));  // microseconds per frame
    put32(avih, frameBytes * quint32(m_rate));
    put32(avih, 0);
    put32(avih, kHasIndex);
    // The fields are still in memory, so the file position is worked out ahead: the chunk header
    // takes 8 bytes, then come the 16 bytes gathered so far. This holds only while nothing is
    // written before the chunk itself.
    m_avihFrames = m_file->pos() + 8 + avih.size();
    put32(avih, 0);  // frames of the first RIFF, patched
    put32(avih, 0);
    put32(avih, 1);  // streams
    m_avihBuffer = m_file->pos() + 8 + avih.size();
    put32(avih, 0);  // largest frame, patched
    put32(avih, quint32(m_width));
    put32(avih, quint32(m_height));
    avih.append(16, '\0');
    putChunkHeader("avih", quint32(avih.size()));
    m_failed |= m_file->write(avih) != avih.size();

    const qint64 strl = beginList("LIST", "strl");
    QByteArray strh;
    putId(strh, "vids");
    putId(strh, m_codec == AviCodec::Uncompressed ? "DIB " : "MJPG");
    put32(strh, 0);  // flags
    put32(strh, 0);  // priority and language
    put32(strh, 0);  // initial frames
    // Rate over scale is the exact frame rate; at 30 frames a second the microseconds above are
    // cut to 33333.
    put32(strh, 1);  // scale
    put32(strh, quint32(m_rate));
    put32(strh, 0);  // start
    m_strhLength = m_file->pos() + 8 + strh.size();
    put32(strh, 0);  // length in frames, patched
    m_strhBuffer = m_file->pos() + 8 + strh.size();
    put32(strh, 0);  // largest frame, patched
    put32(strh, 0xFFFFFFFF);  // default quality
    put32(strh, 0);  // sample size: frames vary
    put16(strh, 0);
    put16(strh, 0);
    put16(strh, quint16(m_width));
    put16(strh, quint16(m_height));
    putChunkHeader("strh", quint32(strh.size()));
    m_failed |= m_file->write(strh) != strh.size();

    QByteArray strf;  // BITMAPINFOHEADER; a positive height means rows bottom-up
    put32(strf, 40);
    put32(strf, quint32(m_width));
    put32(strf, quint32(m_height));
    put16(strf, 1);
    put16(strf, 24);
    if (m_codec == AviCodec::Uncompressed)
        put32(strf, 0);
    else
        putId(strf, "MJPG");
    put32(strf, frameBytes);
    strf.append(16, '\0');
    putChunkHeader("strf", quint32(strf.size()));
    m_failed |= m_file->write(strf) != strf.size();

    // The OpenDML super index, one entry per RIFF, filled at the end.
    QByteArray indx;
    put16(indx, 4);  // longs per entry
    indx.append(char(0));  // sub type
    indx.append(char(0));  // index of indexes
    put32(indx, 0);        // entries in use, patched
    putId(indx, frameId(m_codec));
    indx.append(12, '\0');
    // Room for the full number of RIFFs is set aside now, since the entries are known only at the
    // end and nothing can be inserted before the frames.
    indx.append(kMaxRiffs * kIndxEntrySize, '\0');
    // Start of the chunk's data: the entry count lies 4 bytes in and the first entry 24 bytes in,
    // and close() relies on both.
    m_indx = m_file->pos() + 8;
    putChunkHeader("indx", quint32(indx.size()));
    m_failed |= m_file->write(indx) != indx.size();
    endList(strl);
    endList(hdrl);

    const qint64 odml = beginList("LIST", "odml");
    QByteArray dmlh(kDmlhSize, '\0');
    m_dmlhFrames = m_file->pos() + 8;
    putChunkHeader("dmlh", kDmlhSize);
    m_failed |= m_file->write(dmlh) != dmlh.size();
    endList(odml);

    // Left open on purpose, as is the RIFF around it: frames are appended inside, and endRiff()
    // closes both.
    m_moviStart = beginList("LIST", "movi");
}

// Call only after endRiff(), which still needs the old starts and the frame list that are replaced
// here.
void AviWriter::beginRiff()
{
    m_riffStart = beginList("RIFF", "AVIX");
    m_moviStart = beginList("LIST", "movi");
    m_frames.clear();
}

// Closes the current RIFF from the inside out: 'ix00' must land within the movi list, 'idx1' after
// that list but still within the RIFF. The entry in m_riffs is added even when a write fails, so
// close() can count on at least one.
bool AviWriter::endRiff()
{
    // The RIFF's standard index: frame offsets from the RIFF's start.
    RiffIndex index;
    index.indexOffset = m_file->pos();
    index.frames = quint32(m_frames.size());
    QByteArray ix;
    put16(ix, 2);
    ix.append(char(0));
    ix.append(char(1));  // index of chunks
    put32(ix, quint32(m_frames.size()));
    putId(ix, frameId(m_codec));
    put64(ix, quint64(m_riffStart));
    put32(ix, 0);
    for (const auto& [offset, size] : m_frames) {
        // Points at the frame's data, past its 8-byte chunk header: a chunk at 5000 in a RIFF
        // starting at 0 is entered as 5008.
        put32(ix, quint32(offset + 8 - m_riffStart));
        put32(ix, size);
    }
    putChunkHeader("ix00", quint32(ix.size()));
    m_failed |= m_file->write(ix) != ix.size();
    // Counts the chunk header too: ten frames give 24 + 80 bytes of data and a size of 112.
    index.indexSize = quint32(ix.size() + 8);
    m_riffs.push_back(index);
    endList(m_moviStart);

    if (m_riffs.size() == 1) {
        // The classic index of the first RIFF: offsets from the movi list's type word.
        QByteArray idx1;
        for (const auto& [offset, size] : m_frames) {
            putId(idx1, frameId(m_codec));
            put32(idx1, kKeyFrame);
            // Points at the chunk header, not the data. The first frame follows the 12 bytes of
            // the list's head, so its offset is 4.
            put32(idx1, quint32(offset - (m_moviStart + 8)));
            put32(idx1, size);
        }
        putChunkHeader("idx1", quint32(idx1.size()));
        m_failed |= m_file->write(idx1) != idx1.size();
    }
    endList(m_riffStart);
    return !m_failed;
}

QByteArray AviWriter::encode(const QImage& frame) const
{
    QImage image = frame.size() == QSize(m_width, m_height)
                       ? frame
                       : frame.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (m_codec == AviCodec::MotionJpeg) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG", m_quality);
        return bytes;
    }
    // Gives the blue, green, red byte order that 24-bit bitmap rows use.
    image = image.convertToFormat(QImage::Format_BGR888);
    const int stride = (m_width * 3 + 3) & ~3;
    QByteArray bytes(qsizetype(stride) * m_height, '\0');
    // Copies the rows in reverse for the bottom-up layout; only the pixels are copied, so the
    // padding keeps the zeros it was filled with.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(bytes.data() + qsizetype(y) * stride, image.constScanLine(m_height - 1 - y), std::size_t(m_width) * 3);
    return bytes;
}

bool AviWriter::writeFrame(const QImage& frame)
{
    if (!m_file || m_failed || frame.isNull())
        return false;
    const QByteArray bytes = encode(frame);
    // A picture that encodes to nothing is left out without setting m_failed, so later frames can
    // still be written.
    if (bytes.isEmpty())
        return false;
    // Each frame costs 8 bytes in 'ix00' and 16 in 'idx1', hence 24. The 64 covers the fixed
    // parts, 32 and 8 bytes, and a padding byte.
    const qint64 indexReserve = 64 + qint64(m_frames.size() + 1) * 24;
    // The first frame of a RIFF is taken whatever its size; otherwise a frame larger than the
    // limit would close an empty RIFF.
    if (!m_frames.empty() && m_file->pos() + 8 + bytes.size() + indexReserve - m_riffStart > m_riffLimit) {
        // The RIFF being written is not in m_riffs yet: with 255 finished it is the 256th, and the
        // super index has no room for another.
        if (int(m_riffs.size()) + 1 >= kMaxRiffs)
            m_failed = true;
        if (m_failed || !endRiff())
            return false;
        beginRiff();
    }
    // The position is noted before the chunk header goes out, as both indexes count from there.
    // The size leaves out the padding byte: 1001 bytes are listed as 1001 while the next chunk
    // starts 1010 further on.
    m_frames.emplace_back(m_file->pos(), quint32(bytes.size()));
    putChunkHeader(frameId(m_codec), quint32(bytes.size()));
    m_failed |= m_file->write(bytes) != bytes.size();
    if (bytes.size() % 2)
        m_failed |= m_file->write("\0", 1) != 1;  // chunks start on even offsets
    m_largestFrame = std::max(m_largestFrame, quint32(bytes.size()));
    ++m_totalFrames;
    return !m_failed;
}

bool AviWriter::close()
{
    if (!m_file)
        return false;
    // Must come before the patches, as it writes at the end of the file and completes m_riffs. A
    // failure here stays in m_failed.
    endRiff();
    auto patch = [this](qint64 at, quint32 value) {
        QByteArray b;
        put32(b, value);
        m_file->seek(at);
        m_failed |= m_file->write(b) != 4;
    };
    // This header counts the first RIFF's frames only, while the stream header and 'dmlh' get the
    // total over all RIFFs.
    patch(m_avihFrames, m_riffs.front().frames);
    patch(m_avihBuffer, m_largestFrame + 8);
    patch(m_strhLength, quint32(m_totalFrames));
    patch(m_strhBuffer, m_largestFrame + 8);
    patch(m_dmlhFrames, quint32(m_totalFrames));
    patch(m_indx + 4, quint32(m_riffs.size()));
    QByteArray entries;
    for (const RiffIndex& r : m_riffs) {
        put64(entries, quint64(r.indexOffset));
        put32(entries, r.indexSize);
        put32(entries, r.frames);
    }
    m_file->seek(m_indx + 24);
    m_failed |= m_file->write(entries) != entries.size();
    // Commits only when every write succeeded; the short circuit skips Commit() after a failure.
    m_failed = m_failed || !m_target->Commit();
    m_file = nullptr;
    m_target.reset();
    m_riffs.clear();
    m_frames.clear();
    return !m_failed;
}

}  // namespace platform::engine3d
