/*
 * Reads and writes text in one of three encodings on top of an untranslated byte file. Open and
 * AttachBuffer choose m_encoding from a sample of the data, and every later step depends on it.
 * ReadString has NextLineBytes cut the raw bytes at an LF, from the attached block if there is one
 * and otherwise from the file, and DecodeLine turns them into a string. Splitting comes before
 * decoding, so the search for LF must know the unit size.
 */
#include "platform/classlib/TextFile.h"

#include "platform/text/CodePage.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using platform::text::TextEncoding;

constexpr qint64 kSampleSize = 1024;
constexpr qint64 kChunkSize = 4096;

// The offset of the first LF unit in the bytes, or -1.
qsizetype findLineEnd(const char* bytes, qsizetype size, int unitSize)
{
    if (unitSize == 1) {
        const char* end = std::find(bytes, bytes + size, '\n');
        return end == bytes + size ? -1 : end - bytes;
    }
    // Stepping by whole units avoids false matches across two of them: the bytes 41 0A 00 42 hold
    // 0A 00 at offset 1, yet neither unit is an LF.
    for (qsizetype i = 0; i + 1 < size; i += 2)
        if (bytes[i] == '\n' && bytes[i + 1] == 0)
            return i;
    return -1;
}

} // namespace

bool CTextFile::Open(const QString& fileName, unsigned openFlags, CFileException* error)
{
    const QFileInfo info(fileName);
    // Read-only: the owner may not write (which a superuser would pass over), or this process may not.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        openFlags &= ~unsigned(modeWrite | modeReadWrite);
    if (!CFile::Open(fileName, openFlags, error))
        return false;
    // An empty file, or one opened for writing alone, keeps the encoding that was set.
    if (GetLength() == 0 || (openFlags & (modeWrite | modeReadWrite)) == modeWrite)
        return true;
    QByteArray sample(int(std::min(GetLength(), kSampleSize)), '\0');
    sample.truncate(int(CFile::Read(sample.data(), sample.size())));
    // The sample moved the position. Going back to 0 also leaves any mark to be read again, and
    // the readers skip it there.
    SeekToBegin();
    m_encoding = platform::text::encodingFromMark(sample);
    // A UTF-8 file that another program wrote without a mark is still UTF-8.
    if (m_encoding == TextEncoding::Ansi && platform::text::detectEncoding(sample) == TextEncoding::Utf8)
        m_encoding = TextEncoding::Utf8;
    return true;
}

void CTextFile::AttachBuffer(const char* data, qsizetype size)
{
    // A non-null block takes precedence over the file in NextLineBytes; a null one sends line
    // reading back to the file.
    m_block = data;
    m_blockSize = size;
    m_blockPosition = 0;
    if (size > 0)
        m_encoding = platform::text::detectEncoding(QByteArrayView(data, std::min<qsizetype>(size, kSampleSize)));
}

bool CTextFile::NextLineBytes(QByteArray& bytes)
{
    const int unitSize = m_encoding == TextEncoding::Utf16LE ? 2 : 1;
    bytes.clear();
    if (m_block) {
        // Data that ends in an LF yields no extra empty line, since the position then equals the
        // size.
        if (m_blockPosition >= m_blockSize)
            return false;
        const char* start = m_block + m_blockPosition;
        const qsizetype left = m_blockSize - m_blockPosition;
        const qsizetype end = findLineEnd(start, left, unitSize);
        const qsizetype taken = end < 0 ? left : end;
        bytes.append(start, taken);
        m_blockPosition += end < 0 ? left : end + unitSize;
        if (unitSize == 2 && bytes.size() % 2)
            bytes.chop(1);
        return true;
    }
    // Tells an empty line, which returns true with no bytes, from the end of the file, where
    // nothing was read.
    bool any = false;
    QByteArray chunk(int(kChunkSize), '\0');
    for (;;) {
        const qint64 start = GetPosition();
        const qint64 got = CFile::Read(chunk.data(), chunk.size());
        if (got <= 0)
            break;
        any = true;
        const qsizetype end = findLineEnd(chunk.constData(), got, unitSize);
        if (end >= 0) {
            bytes.append(chunk.constData(), end);
            // The chunk usually reaches past the line, so the position goes back to just after the
            // LF: a line starting at 100 with its LF at offset 20 continues at 121, or at 122 in
            // UTF-16.
            Seek(start + end + unitSize, begin);
            break;
        }
        // No LF in this chunk: a line of 5000 bytes is gathered from two or more reads, and a last
        // line without an LF ends when a read returns nothing.
        bytes.append(chunk.constData(), got);
    }
    if (unitSize == 2 && bytes.size() % 2)
        bytes.chop(1);
    return any;
}

QString CTextFile::DecodeLine(const QByteArray& raw, bool atStart) const
{
    QByteArray bytes = raw;
    switch (m_encoding) {
    case TextEncoding::Ansi:
        // CR can be dropped before decoding because CP932 trail bytes start at 0x40, so 0x0D is
        // never half of a character.
        bytes.replace('\r', QByteArray());
        return platform::text::fromAnsi(bytes);
    case TextEncoding::Utf8: {
        if (atStart) {
            qsizetype skip = 0;
            while (skip < 3 && skip < bytes.size() && quint8(bytes[skip]) == quint8("\xEF\xBB\xBF"[skip]))
                ++skip;
            bytes.remove(0, skip);
        }
        bytes.replace('\r', QByteArray());
        return platform::text::decodeText(bytes, TextEncoding::Utf8);
    }
    case TextEncoding::Utf16LE:
        break;
    }
    QString line;
    line.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: 42 30 becomes 0x3042. The quint8 casts keep bytes from 0x80 up
        // from being sign-extended into the other half.
        const char16_t unit = char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (unit != u'\r' && unit != 0xFEFF)
            line.append(QChar(unit));
    }
    return line;
}

bool CTextFile::ReadString(QString& line)
{
    line.clear();
    // Taken before NextLineBytes, which moves the position; only the first line may lose a UTF-8
    // mark.
    const bool atStart = m_block ? m_blockPosition == 0 : GetPosition() == 0;
    QByteArray bytes;
    if (!NextLineBytes(bytes))
        return false;
    line = DecodeLine(bytes, atStart);
    return true;
}

void CTextFile::ReadAll(QString& text)
{
    // Reads the file even when a block is attached, and moves the position, so a later ReadString
    // does not resume where an earlier one stopped.
    SeekToBegin();
    QByteArray bytes(int(GetLength()), '\0');
    bytes.truncate(int(CFile::Read(bytes.data(), bytes.size())));
    if (m_encoding == TextEncoding::Utf8) {
        qsizetype skip = 0;
        while (skip < 3 && skip < bytes.size() && quint8(bytes[skip]) == quint8("\xEF\xBB\xBF"[skip]))
            ++skip;
        bytes.remove(0, skip);
    }
    text = platform::text::decodeText(bytes, m_encoding);
}

void CTextFile::Write(const QString& text)
{
    QByteArray bytes;
    // Only a write at position 0 adds a mark, so text written in several calls gets a single one;
    // ANSI has none.
    if (GetPosition() == 0 && m_encoding != TextEncoding::Ansi)
        bytes = m_encoding == TextEncoding::Utf8 ? QByteArray("\xEF\xBB\xBF") : platform::text::byteOrderMark(m_encoding);
    // The text ends at its first NUL, as a wide C string does.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    bytes += platform::text::encodeText(nul < 0 ? QStringView(text) : QStringView(text).left(nul), m_encoding);
    CFile::Write(bytes.constData(), bytes.size());
}
