// The text file of the program's readers and writers: lines as wide strings from a file or
// from a block of memory, written in the ANSI code page (CP932), UTF-8 or UTF-16 little-endian.
// Every byte goes to the file untranslated; the encoding is applied here.
#pragma once

#include "platform/classlib/File.h"
#include "platform/text/Encoding.h"

#include <QByteArray>
#include <QString>

class CTextFile : public CFile
{
public:
    using TextEncoding = platform::text::TextEncoding;

    CTextFile() = default;

    // Opens the file. A read-only file asked for with write access opens for reading. A file
    // that is not empty sets the encoding from its first bytes: FF FE UTF-16, EF BB UTF-8,
    // valid UTF-8 with a multi-byte character and no mark UTF-8 too, anything else ANSI. An
    // empty file, or one opened for writing alone, keeps the encoding that was set.
    bool Open(const QString& fileName, unsigned openFlags, CFileException* error = nullptr);

    // Lines come from this block from now on (not copied: the caller keeps it alive). A block
    // that is not empty sets the encoding from its contents.
    virtual void AttachBuffer(const char* data, qsizetype size);

    // The next line without its LF; every CR is dropped, and U+FEFF in UTF-16. False at the end.
    bool ReadString(QString& line);
    // The whole file from its start (a leading byte-order mark skipped).
    void ReadAll(QString& text);

    // Writes the text in the encoding. At the start of a file a UTF-16 or UTF-8 text is
    // preceded by its byte-order mark, so that the file opens again in its encoding.
    void Write(const QString& text);
    void WriteString(const QString& text) { Write(text); }
    using CFile::Write;

    TextEncoding m_encoding = TextEncoding::Utf16LE;

private:
    // The raw bytes of the next line (LF consumed, not returned); false when none are left.
    bool NextLineBytes(QByteArray& bytes);
    bool NextUtf16Units(QByteArray& bytes);
    QString DecodeLine(const QByteArray& bytes, bool atStart) const;

    const char* m_block = nullptr;
    qsizetype m_blockSize = 0;
    qsizetype m_blockPosition = 0;
};
