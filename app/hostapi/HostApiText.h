// Texts and IDs across the plug-in interface: null-terminated UTF-16 in, buffers of a length in
// characters out, IDs as pairs of 32-bit halves.
#pragma once

#include <QString>

#include <cstdint>

namespace HostApiText {

// The text at the address; empty for null.
inline QString FromPlugin(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// Copies at most length characters and fills the rest of the buffer with zeros, so a text as long
// as the buffer or longer arrives without a terminator. Returns the buffer.
char16_t* CopyToBuffer(const QString& text, char16_t* buffer, std::int32_t length);

// A new null-terminated copy (delete[] frees it).
char16_t* NewText(const QString& text);

// An object ID as plug-ins receive it: the low half, then the high half.
inline void WriteIdPair(std::uint64_t id, std::uint32_t* pair)
{
    pair[0] = std::uint32_t(id);
    pair[1] = std::uint32_t(id >> 32);
}

} // namespace HostApiText
