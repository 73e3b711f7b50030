/*
 * Copies Qt strings into plain UTF-16 memory, either a caller's fixed buffer or a new array that
 * the caller owns.
 */
#include "app/hostapi/HostApiText.h"

#include <algorithm>
#include <cstring>

namespace HostApiText {

char16_t* CopyToBuffer(const QString& text, char16_t* buffer, std::int32_t length)
{
    if (!buffer || length <= 0)
        return buffer;
    // With length 4, "AB" gives two characters and two zeros; "ABCDE" gives "ABCD" unterminated.
    const qsizetype copied = std::min<qsizetype>(text.size(), length);
    std::memcpy(buffer, text.utf16(), std::size_t(copied) * sizeof(char16_t));
    std::fill(buffer + copied, buffer + length, u'\0');
    return buffer;
}

char16_t* NewText(const QString& text)
{
    // size() excludes the terminator, hence one more.
    auto* copy = new char16_t[std::size_t(text.size()) + 1];
    std::memcpy(copy, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    copy[text.size()] = u'\0';
    return copy;
}

} // namespace HostApiText
