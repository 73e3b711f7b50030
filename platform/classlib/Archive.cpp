/*
 * Converts numbers, texts, counts and raw blocks to little-endian bytes in a CFile and back. The
 * typed operators and the count and text forms all end in Write or Read, which check the archive's
 * direction and that a file is still attached, so no caller has to. Stored lengths are compared
 * with the bytes left in the file before a buffer is allocated for them. Failures found here leave
 * through Fail as a CArchiveException; those of the file itself pass through unchanged.
 */
#include "platform/classlib/Archive.h"

#include "platform/classlib/Exceptions.h"
#include "platform/classlib/File.h"
#include "platform/text/CodePage.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// Length forms shared by both text forms.
constexpr std::uint8_t kByteLengthEscape = 0xFF;
constexpr std::uint16_t kUnicodeTag = 0xFFFE;
constexpr std::uint16_t kWordLengthEscape = 0xFFFF;
// Count form.
constexpr std::uint16_t kCountEscape = 0xFFFF;

void reverseIfBigEndian(void* value, int size)
{
    if constexpr (std::endian::native == std::endian::big) {
        auto* bytes = static_cast<unsigned char*>(value);
        std::reverse(bytes, bytes + size);
    }
}

} // namespace

CArchive::CArchive(CFile* file, Mode mode)
    : m_pFile(file)
    , m_nMode(mode)
{
}

// The file is only detached, neither closed nor deleted. If the flush throws, the archive stays
// attached; a second Close does nothing.
void CArchive::Close()
{
    if (m_pFile && IsStoring())
        m_pFile->Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
}

void CArchive::Flush()
{
    if (m_pFile && IsStoring())
        m_pFile->Flush();
}

void CArchive::Fail(int cause) const
{
    throw CArchiveException(static_cast<CArchiveException::Cause>(cause),
                            m_pFile ? m_pFile->GetFilePath() : QString());
}

// Direction is tested before attachment, so reading from a storing archive reports writeOnly even
// after Close.
void CArchive::RequireLoading() const
{
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    if (!m_pFile)
        Fail(CArchiveException::genericException);
}

void CArchive::RequireStoring() const
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    if (!m_pFile)
        Fail(CArchiveException::genericException);
}

void CArchive::RequireRemaining(std::uint64_t count) const
{
    // A position beyond the end gives a negative difference, which the unsigned cast below would
    // turn into a huge allowance; it counts as nothing left.
    const qint64 remaining = std::max<qint64>(m_pFile->GetLength() - m_pFile->GetPosition(), 0);
    if (count > static_cast<std::uint64_t>(remaining))
        Fail(CArchiveException::endOfFile);
}

void CArchive::WriteLittleEndian(const void* value, int size)
{
    // The bytes are reversed in a copy because the caller's value is const.
    unsigned char bytes[8];
    std::memcpy(bytes, value, size);
    reverseIfBigEndian(bytes, size);
    Write(bytes, size);
}

void CArchive::ReadLittleEndian(void* value, int size)
{
    ReadExact(value, size);
    reverseIfBigEndian(value, size);
}

qint64 CArchive::Read(void* buffer, qint64 count)
{
    RequireLoading();
    return m_pFile->Read(buffer, count);
}

void CArchive::ReadExact(void* buffer, qint64 count)
{
    if (Read(buffer, count) != count)
        Fail(CArchiveException::endOfFile);
}

QByteArray CArchive::ReadBytes(std::uint64_t count)
{
    RequireLoading();
    RequireRemaining(count);
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    ReadExact(bytes.data(), bytes.size());
    return bytes;
}

void CArchive::Write(const void* buffer, qint64 count)
{
    RequireStoring();
    m_pFile->Write(buffer, count);
}

// ---- texts

CArchive& CArchive::operator<<(const QString& text)
{
    *this << kByteLengthEscape << kUnicodeTag;
    const auto length = static_cast<std::uint32_t>(text.size());
    if (length < kByteLengthEscape) {
        *this << static_cast<std::uint8_t>(length);
    } else {
        *this << kByteLengthEscape;
        // A length of 0xFFFE takes the u32 form too, since as a u16 it would look like the tag.
        // 300 units give FF FE FF FF 2C 01, then 600 bytes.
        if (length < kUnicodeTag)
            *this << static_cast<std::uint16_t>(length);
        else
            *this << kWordLengthEscape << length;
    }
    QByteArray units(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), units.data());
    Write(units.constData(), units.size());
    return *this;
}

CArchive& CArchive::operator>>(QString& text)
{
    bool wide = false;
    std::uint32_t length = 0;
    std::uint8_t byteLength = 0;
    *this >> byteLength;
    length = byteLength;
    if (byteLength == kByteLengthEscape) {
        std::uint16_t wordLength = 0;
        *this >> wordLength;
        if (wordLength == kUnicodeTag) {
            wide = true;
            *this >> byteLength;
            length = byteLength;
            if (byteLength == kByteLengthEscape)
                *this >> wordLength;
        }
        // After a tag, byteLength holds the second length byte, so this one test serves both the
        // tagged and the untagged form.
        if (byteLength == kByteLengthEscape) {
            length = wordLength;
            if (wordLength == kWordLengthEscape)
                *this >> length;
        }
    }

    // Doubled in 64 bits: 0x80000000 units would wrap to 0 in 32 bits and pass the check.
    RequireRemaining(wide ? std::uint64_t(length) * 2 : length);
    if (wide) {
        QString result(static_cast<qsizetype>(length), Qt::Uninitialized);
        ReadExact(result.data(), qint64(length) * 2);
        qFromLittleEndian<char16_t>(result.constData(), result.size(), result.data());
        // Assigned only once everything is read, so a throw leaves the caller's text as it was.
        text = std::move(result);
    } else {
        text = platform::text::fromAnsi(ReadBytes(length));
    }
    return *this;
}

// ---- counts

void CArchive::WriteCount(std::uint64_t count)
{
    if (count > 0xFFFFFFFFu)
        Fail(CArchiveException::genericException);
    // 0xFFFF itself must take the long form, as FF FF FF FF 00 00, because the short form would
    // read as the escape.
    if (count < kCountEscape)
        *this << static_cast<std::uint16_t>(count);
    else
        *this << kCountEscape << static_cast<std::uint32_t>(count);
}

std::uint32_t CArchive::ReadCount()
{
    std::uint16_t shortCount = 0;
    *this >> shortCount;
    if (shortCount != kCountEscape)
        return shortCount;
    std::uint32_t count = 0;
    *this >> count;
    return count;
}

// ---- schema read-back

std::uint32_t CArchive::GetObjectSchema()
{
    // Reading resets the value, so a second call without SetObjectSchema in between gets
    // kNoObjectSchema.
    return std::exchange(m_nObjectSchema, kNoObjectSchema);
}
