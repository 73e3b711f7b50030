/*
 * Walks an LHA archive with liblhasa over a QIODevice, which is a file or a buffer in memory. The
 * constructor opens the device and sets up the library's stream and reader; next() then steps to a
 * header and turns it into a Member, and readContent() unpacks the member that next() has just
 * returned. They share the state in Data: the current header, the expected offset of the next one
 * and the last error. An error of the archive stops the walk for good, while an error of one
 * member's content is cleared by the following next().
 */
#include "platform/lha/LhaReader.h"

#include "platform/lha/LhaCrc.h"

#include "platform/text/CodePage.h"

#include <QBuffer>
#include <QFile>

#include <lhasa.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::lha {

namespace {
constexpr unsigned kFileTypeMask = 0170000;
constexpr unsigned kRegularFile = 0100000;
constexpr unsigned kFolder = 0040000;
constexpr unsigned kLink = 0120000;

int readStream(void *handle, void *buf, size_t len)
{
    const qint64 n = static_cast<QIODevice *>(handle)->read(static_cast<char *>(buf), static_cast<qint64>(len));
    return n < 0 ? -1 : static_cast<int>(n);
}

// Seeking beyond the end can succeed on a file, so the target is compared with the size first;
// otherwise data that are cut off would pass as skipped.
int skipStream(void *handle, size_t bytes)
{
    auto *file = static_cast<QIODevice *>(handle);
    const qint64 target = file->pos() + static_cast<qint64>(bytes);
    return target <= file->size() && file->seek(target) ? 1 : 0;
}

// The device belongs to Data, which frees it after the stream, so there is nothing to close here.
void closeStream(void *) {}

const LHAInputStreamType kStreamType = {readStream, skipStream, closeStream};

// A link target decides first, then the Unix mode where the header has one: 0100644 masked with
// 0170000 gives 0100000, a regular file. For a type of 0, a regular file or a folder, the
// compression method has the last word.
Member::Kind kindOf(const LHAFileHeader &h)
{
    if (h.symlink_target)
        return Member::Kind::SymbolicLink;
    const bool folder = std::strcmp(h.compress_method, LHA_COMPRESS_TYPE_DIR) == 0;
    if (LHA_FILE_HAVE_EXTRA(&h, LHA_FILE_UNIX_PERMS)) {
        const unsigned type = h.unix_perms & kFileTypeMask;
        if (type == kLink)
            return Member::Kind::SymbolicLink;
        if (type != 0 && type != kRegularFile && type != kFolder)
            return Member::Kind::Other;
    }
    return folder ? Member::Kind::Folder : Member::Kind::File;
}

unsigned le16(const std::uint8_t *p)
{
    return p[0] | (p[1] << 8);
}

// The name as the header stores it. liblhasa hands over a cleaned name (parent steps and roots
// dropped), which would hide what a hostile archive asks for; the raw header keeps it. Folders
// are separated by 0xFF in the headers of level 1 and 2 (never a byte of the code page), by '/'
// or '\' in older ones; these stay as they are. Nothing when the header is not one of level 0, 1
// or 2 or does not hold together.
std::optional<QByteArray> storedPath(const LHAFileHeader &h)
{
    const std::uint8_t *r = h.raw_data;
    const size_t n = h.raw_data_len;
    if (!r || h.header_level > 2)
        return std::nullopt;
    QByteArray folder, name;
    size_t next = 0; // where the size of the first extended header is
    // A level-2 header has a fixed part with the first extension size at byte 24, and its name
    // comes from the extensions alone.
    if (h.header_level == 2) {
        if (n < 26)
            return std::nullopt;
        next = 24;
    } else {
        // Byte 21 holds the length of the name and the name follows at 22, so both must lie inside
        // the header.
        if (n < 22 || 22 + size_t(r[21]) > n)
            return std::nullopt;
        name = QByteArray(reinterpret_cast<const char *>(r + 22), r[21]);
        // A name of 8 bytes puts the first extension size at 22 + 8 + 3 = 33. Level 0 leaves the
        // value unused.
        next = 22 + r[21] + 3; // CRC and system
    }
    if (h.header_level > 0) {
        if (next + 2 > n)
            return std::nullopt;
        // The size counts the type byte, the data and the two bytes of the following size. For the
        // name "a.txt" it is 8: the type at `at`, the text from at + 1 to at + 5, the following
        // size at at + 6.
        size_t size = le16(r + next);
        size_t at = next + 2;
        while (size != 0) {
            // Below 3 the data length size - 3 would wrap. The upper bound also keeps the read of
            // the following size inside the header, and as each step moves on by at least 3 bytes
            // the loop ends.
            if (size < 3 || at + size > n)
                return std::nullopt;
            const QByteArray data(reinterpret_cast<const char *>(r + at + 1), qsizetype(size - 3));
            if (r[at] == 0x01)
                name = data;
            else if (r[at] == 0x02)
                folder = data;
            const size_t following = le16(r + at + size - 2);
            at += size;
            size = following;
        }
    }
    // Folder "a\xFFb" and name "c.txt" become "a/b/c.txt"; without the added separator they would
    // run together.
    if (!folder.isEmpty() && !folder.endsWith('\xFF'))
        folder += '\xFF';
    QByteArray path = folder + name;
    path.replace('\xFF', '/');
    // A link is stored as its name, a '|' and the target, and the path is the part before the bar.
    if (h.symlink_target) {
        const qsizetype bar = path.indexOf('|');
        if (bar >= 0)
            path.truncate(bar);
    }
    return path;
}

QByteArray pathOf(const LHAFileHeader &h)
{
    QByteArray path;
    if (const std::optional<QByteArray> stored = storedPath(h)) {
        path = *stored;
    } else {
        path = h.path ? QByteArray(h.path) : QByteArray();
        if (h.filename)
            path += h.filename;
    }
    // A lone "/" keeps its slash, so a root does not turn into an empty path.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}
} // namespace

struct Reader::Data {
    std::unique_ptr<QIODevice> file;
    LHAInputStream *stream = nullptr;
    LHAReader *reader = nullptr;
    LHAFileHeader *current = nullptr;
    qint64 nextHeader = 0; // where the header after the current member starts
    bool ended = false;
    bool memberError = false; // error() tells of the current member's content only
    std::vector<char> buffer = std::vector<char>(64 * 1024);
    QString error;
    Failure failure;

    // The reader works on the stream and the stream on the device, so they go in that order;
    // `file` is destroyed after this body has run.
    ~Data()
    {
        if (reader)
            lha_reader_free(reader);
        if (stream)
            lha_input_stream_free(stream);
    }
};

Reader::Reader(const QString &archivePath, qint64 start) : d(std::make_unique<Data>())
{
    d->file = std::make_unique<QFile>(archivePath);
    d->nextHeader = start;
    // The parameter `start` hides the method of that name, hence `this->`.
    this->start(archivePath);
}

Reader::Reader(const QByteArray &archive) : d(std::make_unique<Data>())
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(archive);
    d->file = std::move(buffer);
    start(QStringLiteral("the archive"));
}

void Reader::start(const QString &name)
{
    // On failure `reader` stays null, which isOpen() reports and next() takes as nothing to read.
    if (!d->file->open(QIODevice::ReadOnly) || !d->file->seek(d->nextHeader)) {
        fail(Failure::Kind::Unopened, name, QStringLiteral("cannot open %1: %2").arg(name, d->file->errorString()));
        return;
    }
    d->stream = lha_input_stream_new(&kStreamType, d->file.get());
    d->reader = d->stream ? lha_reader_new(d->stream) : nullptr;
    if (!d->reader) {
        fail(Failure::Kind::Unreadable, name, QStringLiteral("cannot read %1").arg(name));
        return;
    }
    // Folders are handed over once, where they stand in the archive.
    lha_reader_set_dir_policy(d->reader, LHA_READER_DIR_PLAIN);
}

Reader::~Reader() = default;

bool Reader::isOpen() const
{
    return d->reader != nullptr;
}

const QString &Reader::error() const
{
    return d->error;
}

const Failure &Reader::failure() const
{
    return d->failure;
}

// The text must not be empty: next(), readContent() and listMembers() tell a failure by d->error
// alone.
void Reader::fail(Failure::Kind kind, const QString &subject, const QString &text, qint64 offset, const QString &method)
{
    d->error = text;
    d->failure = {kind, subject, offset, method};
}

std::optional<Member> Reader::next()
{
    if (d->memberError) {
        d->memberError = false;
        d->error.clear();
        d->failure = {};
    }
    if (!d->reader || !d->error.isEmpty() || d->ended)
        return std::nullopt;
    d->current = lha_reader_next_file(d->reader);
    if (!d->current) {
        // The library has moved the shared device, so the check below first seeks to the computed
        // offset. An archive that ends without the zero byte fails that read and counts as cut
        // short.
        d->ended = true;
        // liblhasa stops alike at the end mark and at a header it cannot read: only an end
        // mark (a zero byte) right after the last member's data is the archive's end.
        char mark = 1;
        if (!d->file->seek(d->nextHeader) || d->file->read(&mark, 1) != 1 || mark != 0)
            fail(Failure::Kind::CutShort, {},
                 QStringLiteral("the archive is damaged or cut short after %1 bytes").arg(d->nextHeader), d->nextHeader);
        return std::nullopt;
    }
    const LHAFileHeader &h = *d->current;
    // Members follow one another without gaps: a header of 50 bytes with 1000 bytes of packed data
    // at offset 0 puts the next header at 1050.
    d->nextHeader += static_cast<qint64>(h.raw_data_len) + static_cast<qint64>(h.compressed_length);
    Member m;
    m.kind = kindOf(h);
    m.path = pathOf(h);
    if (h.symlink_target)
        m.linkTarget = h.symlink_target;
    m.method = QByteArray(h.compress_method, static_cast<qsizetype>(qstrnlen(h.compress_method, 5)));
    m.size = static_cast<qint64>(h.length);
    m.compressedSize = static_cast<qint64>(h.compressed_length);
    m.timestamp = h.timestamp;
    return m;
}

// The sink gets its pieces before the length and CRC have been compared, so the content is
// confirmed once this returns true and not earlier.
bool Reader::readContent(const std::function<bool(QByteArrayView)> &sink)
{
    if (!d->current || !d->error.isEmpty() || d->ended)
        return false;
    const LHAFileHeader &h = *d->current;
    const QByteArray name = pathOf(h);
    std::uint16_t crc = 0;
    qint64 total = 0;
    for (;;) {
        const size_t n = lha_reader_read(d->reader, d->buffer.data(), d->buffer.size());
        if (n == 0)
            break;
        total += static_cast<qint64>(n);
        // Stops before the sink sees more bytes than the header declares; the length check after
        // the loop then reports the member.
        if (total > static_cast<qint64>(h.length))
            break;
        const QByteArrayView piece(d->buffer.data(), static_cast<qsizetype>(n));
        crc = updateCrc16(crc, piece);
        if (!sink(piece)) {
            fail(Failure::Kind::NotWritten, text::fromAnsi(name), QStringLiteral("%1 could not be written").arg(text::fromAnsi(name)));
            d->memberError = true;
            return false;
        }
    }
    if (total != static_cast<qint64>(h.length)) {
        const QString method = QString::fromLatin1(h.compress_method, qstrnlen(h.compress_method, 5));
        // No output at all from a member that should have some is taken as a method the library
        // cannot decode.
        if (total == 0 && h.length != 0)
            fail(Failure::Kind::UnknownMethod, text::fromAnsi(name),
                 QStringLiteral("%1 cannot be unpacked (method %2)").arg(text::fromAnsi(name), method), 0, method);
        else
            fail(Failure::Kind::MemberCut, text::fromAnsi(name), QStringLiteral("%1 is cut short or damaged").arg(text::fromAnsi(name)));
        d->memberError = true;
        return false;
    }
    if (crc != h.crc) {
        fail(Failure::Kind::BadCrc, text::fromAnsi(name), QStringLiteral("%1 is damaged (CRC error)").arg(text::fromAnsi(name)));
        d->memberError = true;
        return false;
    }
    return true;
}

qint64 findArchiveStart(const QString &archivePath)
{
    QFile file(archivePath);
    // A file that cannot be opened gives 0 as well, and a Reader opened on it then reports the
    // reason.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(qint64(1) << 20);
    if (!head.startsWith("MZ"))
        return 0;
    // A header: its size, its checksum or size byte, a method "-lh?-" or "-lz?-", and a level of
    // 0, 1 or 2 at byte 20.
    for (qsizetype at = head.indexOf("-l", 2); at >= 2 && at + 19 < head.size(); at = head.indexOf("-l", at + 1)) {
        // `at` is where the method starts, two bytes into the header, so byte 20 of the header is
        // at + 18 and a method found at 40002 gives a start of 40000. The search goes on after a
        // mismatch, since program code can hold "-l" by chance.
        const char kind = head[at + 2], end = head[at + 4], level = head[at + 18];
        if ((kind == 'h' || kind == 'z') && end == '-' && level >= 0 && level <= 2)
            return at - 2;
    }
    return -1;
}

std::optional<std::vector<Member>> listMembers(const QString &archivePath, QString *error, Failure *failure)
{
    // No content is read here, so an error concerns the archive itself, and the members found
    // before it are dropped.
    Reader reader(archivePath);
    std::vector<Member> members;
    while (auto m = reader.next())
        members.push_back(std::move(*m));
    if (!reader.error().isEmpty()) {
        if (error)
            *error = reader.error();
        if (failure)
            *failure = reader.failure();
        return std::nullopt;
    }
    return members;
}

} // namespace platform::lha
