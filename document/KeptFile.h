// A layout file held open while the document is bound to it. Opened for
// writing it carries a write lock on the open file, so that a second program
// (or a second document of this one) gets the file only for reading; opened
// for reading it locks nothing.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>

class KeptFile
{
public:
    enum class OpenResult { Writable, ReadOnly, SharingViolation, Failed };

    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // Read-write with the write lock; when another holder has the lock or
    // the file cannot be written, read-only (unless readOnlyFallback is off:
    // then the cause is answered and no file).
    static std::unique_ptr<KeptFile> Open(const QString& path, bool readOnlyFallback, OpenResult& result);

    const QString& Path() const { return m_path; }
    bool IsReadOnly() const { return m_readOnly; }
    // The whole content, valid while the object lives. It is mapped in from the file rather than
    // copied into fresh memory (a large layout's pages cost more to come by than to read), and
    // read only where the file cannot be mapped. Check Content::Intact() after the reading. Nothing when the file cannot be read or is
    // larger than maxBytes.
    class Content;
    std::unique_ptr<Content> Read(qint64 maxBytes) const;
    qint64 Size() const;

private:
    KeptFile(int fd, QString path, bool readOnly);
    int m_fd;
    QString m_path;
    bool m_readOnly;
};

class KeptFile::Content
{
public:
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // The bytes where they lie. Copies of the array share them without keeping them: none may
    // outlive the object.
    const QByteArray& Bytes() const { return m_bytes; }
    // False when the file was cut short while its bytes were read: what was read of them is not
    // the file's.
    bool Intact() const;

private:
    friend class KeptFile;
    Content() = default;
    void* m_mapping = nullptr;
    std::size_t m_mapped = 0;
    QByteArray m_bytes;
};
