#include "document/KeptFile.h"

#include "document/MappingGuard.h"
#include "platform/paths/ReplacingFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A write lock on the whole file, owned by the open file (not the process), so
// that two documents of one process exclude each other as two programs do.
bool lockForWriting(int fd)
{
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

} // namespace

KeptFile::KeptFile(int fd, QString path, bool readOnly) : m_fd(fd), m_path(std::move(path)), m_readOnly(readOnly) {}

KeptFile::~KeptFile()
{
    // The file a save replaced goes without the save waiting for its blocks to be freed.
    platform::paths::CloseReleasing(m_fd);
}

std::unique_ptr<KeptFile> KeptFile::Open(const QString& path, bool readOnlyFallback, OpenResult& result)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    bool shared = false;
    if (fd >= 0) {
        if (lockForWriting(fd)) {
            result = OpenResult::Writable;
            return std::unique_ptr<KeptFile>(new KeptFile(fd, path, false));
        }
        shared = errno == EAGAIN || errno == EACCES;
        ::close(fd);
    }
    if (!readOnlyFallback) {
        result = shared ? OpenResult::SharingViolation : OpenResult::Failed;
        return nullptr;
    }
    fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result = OpenResult::Failed;
        return nullptr;
    }
    result = OpenResult::ReadOnly;
    return std::unique_ptr<KeptFile>(new KeptFile(fd, path, true));
}

qint64 KeptFile::Size() const
{
    struct stat info{};
    return ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : -1;
}

KeptFile::Content::~Content()
{
    if (m_mapping) {
        mappingguard::Release(m_mapping);
        ::munmap(m_mapping, m_mapped);
    }
}

bool KeptFile::Content::Intact() const
{
    return !m_mapping || !mappingguard::LostPages(m_mapping);
}

std::unique_ptr<KeptFile::Content> KeptFile::Read(qint64 maxBytes) const
{
    const qint64 size = Size();
    if (size < 0 || size > maxBytes)
        return nullptr;
    std::unique_ptr<Content> content(new Content);
    if (size == 0)
        return content;
    // Mapped, the pages are the file's own in the page cache (a layout just saved or read lies
    // there), not fresh memory of this process that must be faulted in and filled by a copy; all
    // are entered at once rather than fault by fault. The mapping is guarded: should another
    // program cut the file short meanwhile, what it lost reads as zeros and Intact() says so.
    void* mapping = ::mmap(nullptr, std::size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, 0);
    if (mapping != MAP_FAILED && mappingguard::Guard(mapping, std::size_t(size))) {
        content->m_mapping = mapping;
        content->m_mapped = std::size_t(size);
        content->m_bytes = QByteArray::fromRawData(static_cast<const char*>(mapping), size);
        return content;
    }
    if (mapping != MAP_FAILED)
        ::munmap(mapping, std::size_t(size));
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, bytes.data() + done, size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return nullptr;
        done += n;
    }
    content->m_bytes = std::move(bytes);
    return content;
}
