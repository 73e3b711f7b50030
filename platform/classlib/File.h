#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class CFileException;
class QFile;

// A binary file: the byte stream beneath an archive. The base is a file on
// disk; CMemFile keeps its bytes in memory. Sizes and positions are byte
// counts; failures throw CFileException.
class CFile
{
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,     // create the file, emptying an existing one...
        modeNoTruncate = 0x2000, // ...unless this is given too
        // For a large file written from start to end (a save's): the writes go to the disk on a
        // thread of their own while the caller makes the next bytes, and what they wrote is made
        // durable step by step on another, so that the sync that makes the file durable (the
        // save's) waits only for the last step. A failure of the writing is thrown by a later
        // Write, or by Flush or Close, which wait for the writing.
        modeWriteBehind = 0x4000,
    };
    enum SeekPosition { begin, current, end };

    CFile();
    // Opens the file; throws CFileException when it cannot.
    CFile(const QString& fileName, unsigned openFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Returns false and, when error is given, fills it in.
    bool Open(const QString& fileName, unsigned openFlags, CFileException* error = nullptr);
    QString GetFilePath() const { return m_strFileName; }

    // Reads up to count bytes; returns how many were read (0 at the end).
    virtual qint64 Read(void* buffer, qint64 count);
    virtual void Write(const void* buffer, qint64 count);
    // Returns the new position; a position before the start throws badSeek.
    virtual qint64 Seek(qint64 offset, SeekPosition from);
    void SeekToBegin() { Seek(0, begin); }
    qint64 SeekToEnd() { return Seek(0, end); }
    virtual qint64 GetPosition() const;
    virtual qint64 GetLength() const;
    virtual void SetLength(qint64 length);
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors (after a failure).
    virtual void Abort();

protected:
    [[noreturn]] void ThrowFileError(int cause) const;

    QString m_strFileName;

private:
    QFile& file() const;
    void startWriteBack();
    // Waits until the writing behind has written everything and throws its failure.
    void drainWriting() const;

    class WriteBehind;
    std::unique_ptr<QFile> m_file;
    qint64 m_writeBackFrom = 0; // where the written bytes not yet sent on to the disk begin
    std::unique_ptr<WriteBehind> m_behind; // with modeWriteBehind, while the file is open
};
