#include "platform/classlib/File.h"

#include "platform/classlib/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QIODevice::OpenMode openModeOf(unsigned flags)
{
    QIODevice::OpenMode mode;
    if (flags & CFile::modeReadWrite)
        mode = QIODevice::ReadWrite;
    else if (flags & CFile::modeWrite)
        mode = QIODevice::WriteOnly;
    else
        mode = QIODevice::ReadOnly;
    if (!(flags & CFile::modeCreate))
        mode |= QIODevice::ExistingOnly;
    else if (mode != QIODevice::ReadOnly && !(flags & CFile::modeNoTruncate))
        mode |= QIODevice::Truncate;
    return mode;
}

CFileException::Cause openFailureCause(const QFile& file, unsigned flags)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return (flags & CFile::modeCreate) ? CFileException::accessDenied
                                            : CFileException::fileNotFound;
    if (file.error() == QFileDevice::PermissionsError || !info.isReadable()
        || ((flags & (CFile::modeWrite | CFile::modeReadWrite)) && !info.isWritable()))
        return CFileException::accessDenied;
    return CFileException::genericException;
}

// A large file starts on its way to the disk while the rest is written, so that the sync that
// makes it durable (a save's) waits only for its last part.
constexpr qint64 kWriteBackStep = 4 * 1024 * 1024;

} // namespace

// The bytes go to the disk behind the caller: its writes are copied into chunks that a writer
// thread writes in their order, starting each step on its way to the disk as it is written, while
// a syncer thread makes what was written durable, a step at a time (on a virtual machine's disk
// the sync at the end of a save otherwise waits for the whole file). The first failure stops the
// writing; the caller learns of it at its next write or when it waits for the writing.
class CFile::WriteBehind
{
public:
    explicit WriteBehind(int fd) : m_fd(fd)
    {
        m_writer = std::thread([this] { writeChunks(); });
        try {
            m_syncer = std::thread([this] { syncSteps(); });
        } catch (...) {
            finish();
            throw;
        }
    }
    ~WriteBehind() { finish(); }
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Takes a copy of the bytes; false when the writing has failed.
    bool put(const char* data, std::size_t count)
    {
        while (count > 0) {
            if (!m_filling.bytes && !takeFreeChunk())
                return false;
            const std::size_t n = std::min(count, kChunkSize - m_filling.size);
            std::memcpy(m_filling.bytes.get() + m_filling.size, data, n);
            m_filling.size += n;
            data += n;
            count -= n;
            if (m_filling.size == kChunkSize)
                queueFilling();
        }
        const std::lock_guard lock(m_mutex);
        return m_error == 0;
    }
    // Waits until everything put is written: 0, or the errno of the first failure.
    int drain()
    {
        if (m_filling.bytes && m_filling.size > 0)
            queueFilling();
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_writing; });
        return m_error;
    }
    // Whether the failure was the writing's (else a sync's).
    bool failedWriting() const
    {
        const std::lock_guard lock(m_mutex);
        return m_writeFailed;
    }

private:
    static constexpr std::size_t kChunkSize = 256 * 1024;
    static constexpr std::size_t kChunks = 4;
    // What the syncer leaves to the next sync: a sync costs about as much for a little as for a
    // few megabytes.
    static constexpr qint64 kSyncStep = 4 * 1024 * 1024;

    struct Chunk
    {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };

    bool takeFreeChunk()
    {
        std::unique_lock lock(m_mutex);
        if (m_free.empty() && m_made < kChunks) {
            ++m_made;
            lock.unlock();
            m_filling.bytes.reset(new char[kChunkSize]);
            m_filling.size = 0;
            return true;
        }
        m_chunkFreed.wait(lock, [this] { return !m_free.empty(); });
        m_filling = std::move(m_free.back());
        m_free.pop_back();
        m_filling.size = 0;
        return m_error == 0;
    }
    void queueFilling()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(m_filling));
        }
        m_filling = Chunk{};
        m_chunkQueued.notify_one();
    }
    void finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_chunkQueued.notify_all();
        m_syncWanted.notify_all();
        if (m_writer.joinable())
            m_writer.join();
        if (m_syncer.joinable())
            m_syncer.join();
    }
    // Writes the whole chunk: 0, or the errno of the failure.
    int writeAll(const Chunk& chunk)
    {
        std::size_t done = 0;
        while (done < chunk.size) {
            const ssize_t n = ::write(m_fd, chunk.bytes.get() + done, chunk.size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            done += std::size_t(n);
        }
        return 0;
    }
    void writeChunks()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_chunkQueued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            Chunk chunk = std::move(m_queue.front());
            m_queue.pop_front();
            const bool failed = m_error != 0;
            m_writing = true;
            lock.unlock();
            const int error = failed ? 0 : writeAll(chunk);
            if (!failed && error == 0 && m_written + qint64(chunk.size) - m_writeBackFrom >= kWriteBackStep) {
                const qint64 end = m_written + qint64(chunk.size);
                // Advice: a failure changes nothing.
                (void)::sync_file_range(m_fd, m_writeBackFrom, end - m_writeBackFrom, SYNC_FILE_RANGE_WRITE);
                m_writeBackFrom = end;
            }
            lock.lock();
            m_writing = false;
            if (error != 0 && m_error == 0) {
                m_error = error;
                m_writeFailed = true;
            }
            if (!failed && error == 0)
                m_written += qint64(chunk.size);
            m_free.push_back(std::move(chunk));
            m_chunkFreed.notify_one();
            m_idle.notify_all();
            if (m_written - m_synced >= kSyncStep)
                m_syncWanted.notify_one();
        }
    }
    void syncSteps()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_syncWanted.wait(lock, [this] { return m_stopping || (m_error == 0 && m_written - m_synced >= kSyncStep); });
            // The last step is the caller's own sync.
            if (m_stopping)
                return;
            const qint64 upTo = m_written;
            lock.unlock();
            const int result = ::fdatasync(m_fd);
            const int error = result == 0 ? 0 : errno;
            lock.lock();
            if (error != 0 && error != EINVAL && m_error == 0)
                m_error = error;
            m_synced = upTo;
        }
    }

    const int m_fd;
    mutable std::mutex m_mutex;
    std::condition_variable m_chunkQueued; // for the writer
    std::condition_variable m_chunkFreed;  // for the caller
    std::condition_variable m_idle;        // for the caller's drain
    std::condition_variable m_syncWanted;  // for the syncer
    std::deque<Chunk> m_queue;
    std::vector<Chunk> m_free;
    std::size_t m_made = 0;
    Chunk m_filling; // the caller's
    bool m_writing = false;
    bool m_stopping = false;
    int m_error = 0;
    bool m_writeFailed = false;
    qint64 m_written = 0;
    qint64 m_synced = 0;
    qint64 m_writeBackFrom = 0; // the writer's
    std::thread m_writer;
    std::thread m_syncer;
};

CFile::CFile() = default;

CFile::CFile(const QString& fileName, unsigned openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile() = default;

bool CFile::Open(const QString& fileName, unsigned openFlags, CFileException* error)
{
    m_behind.reset();
    m_file = std::make_unique<QFile>(fileName);
    m_strFileName = fileName;
    m_writeBackFrom = 0;
    // QFile would open a directory for reading; a file object never does.
    const bool opened = !QFileInfo(fileName).isDir() && m_file->open(openModeOf(openFlags));
    if (!opened) {
        if (error)
            *error = CFileException(openFailureCause(*m_file, openFlags), fileName);
        m_file.reset();
        return false;
    }
    if ((openFlags & modeWriteBehind) && (openFlags & (modeWrite | modeReadWrite))) {
        try {
            m_behind = std::make_unique<WriteBehind>(m_file->handle());
        } catch (const std::system_error&) {
            // Without threads to be had the file is written as any other.
        }
    }
    return true;
}

void CFile::drainWriting() const
{
    if (!m_behind)
        return;
    if (m_behind->drain() != 0)
        ThrowFileError(m_behind->failedWriting() ? CFileException::diskFull : CFileException::hardIO);
}

QFile& CFile::file() const
{
    if (!m_file)
        ThrowFileError(CFileException::genericException);
    return *m_file;
}

void CFile::ThrowFileError(int cause) const
{
    throw CFileException(static_cast<CFileException::Cause>(cause), m_strFileName);
}

qint64 CFile::Read(void* buffer, qint64 count)
{
    if (count < 0)
        throw CInvalidArgException();
    if (m_behind) {
        drainWriting();
        // At the descriptor's own place, where the writing behind and Seek leave it: the QFile
        // knows nothing of either.
        ssize_t got;
        do
            got = ::read(m_file->handle(), buffer, std::size_t(count));
        while (got < 0 && errno == EINTR);
        if (got < 0)
            ThrowFileError(CFileException::hardIO);
        return qint64(got);
    }
    const qint64 got = file().read(static_cast<char*>(buffer), count);
    if (got < 0)
        ThrowFileError(CFileException::hardIO);
    return got;
}

void CFile::Write(const void* buffer, qint64 count)
{
    if (count < 0)
        throw CInvalidArgException();
    if (m_behind) {
        if (!m_behind->put(static_cast<const char*>(buffer), std::size_t(count)))
            drainWriting();
        return;
    }
    if (file().write(static_cast<const char*>(buffer), count) != count)
        ThrowFileError(CFileException::diskFull);
    startWriteBack();
}

void CFile::startWriteBack()
{
    // Advice: a failure changes nothing.
    const qint64 end = m_file->pos();
    if (end - m_writeBackFrom < kWriteBackStep || !m_file->flush())
        return;
    (void)::sync_file_range(m_file->handle(), m_writeBackFrom, end - m_writeBackFrom, SYNC_FILE_RANGE_WRITE);
    m_writeBackFrom = end;
}

qint64 CFile::Seek(qint64 offset, SeekPosition from)
{
    if (m_behind) {
        // The writer writes at the descriptor's own position.
        drainWriting();
        const qint64 base = from == begin ? 0 : from == current ? GetPosition() : GetLength();
        const qint64 target = base + offset;
        if (target < 0 || ::lseek(m_file->handle(), off_t(target), SEEK_SET) < 0)
            ThrowFileError(CFileException::badSeek);
        return target;
    }
    const qint64 base = from == begin ? 0 : from == current ? GetPosition() : GetLength();
    const qint64 target = base + offset;
    if (target < 0 || !file().seek(target))
        ThrowFileError(CFileException::badSeek);
    return target;
}

qint64 CFile::GetPosition() const
{
    if (m_behind) {
        drainWriting();
        const off_t at = ::lseek(m_file->handle(), 0, SEEK_CUR);
        if (at < 0)
            ThrowFileError(CFileException::badSeek);
        return qint64(at);
    }
    return file().pos();
}

qint64 CFile::GetLength() const
{
    if (m_behind) {
        drainWriting();
        struct stat info{};
        if (::fstat(m_file->handle(), &info) != 0)
            ThrowFileError(CFileException::hardIO);
        return qint64(info.st_size);
    }
    return file().size();
}

void CFile::SetLength(qint64 length)
{
    if (m_behind) {
        drainWriting();
        if (length < 0 || ::ftruncate(m_file->handle(), off_t(length)) != 0)
            ThrowFileError(CFileException::hardIO);
        return;
    }
    if (length < 0 || !file().resize(length))
        ThrowFileError(CFileException::hardIO);
}

void CFile::Flush()
{
    drainWriting();
    if (!file().flush())
        ThrowFileError(CFileException::hardIO);
}

void CFile::Close()
{
    if (!m_file)
        return;
    if (m_behind) {
        const int failure = m_behind->drain();
        const bool writing = m_behind->failedWriting();
        m_behind.reset();
        m_file->close();
        m_file.reset();
        if (failure != 0)
            ThrowFileError(writing ? CFileException::diskFull : CFileException::hardIO);
        return;
    }
    const bool flushed = !m_file->isWritable() || m_file->flush();
    m_file->close();
    m_file.reset();
    if (!flushed)
        ThrowFileError(CFileException::hardIO);
}

void CFile::Abort()
{
    m_behind.reset();
    m_file.reset();
}
