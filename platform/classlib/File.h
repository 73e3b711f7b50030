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

    std::unique_ptr<QFile> m_file;
    qint64 m_writeBackFrom = 0; // where the written bytes not yet sent on to the disk begin
};
