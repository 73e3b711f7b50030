/*
 * Packs three bytes at a time into 24 bits and writes them as four characters of six bits. The
 * size check runs before the first write, so the loops need no bounds test.
 */
#include "core/util/CBase64.h"

#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

long long CBase64::RequiredSize(long long length)
{
    // Whole-number division rounds up to full groups: 4 bytes give 6 / 3 * 4 + 1 = 9, none give 1.
    return (length + 2) / 3 * 4 + 1;
}

int CBase64::Encode(char* buffer, const char* source, int bufferSize, int length) const
{
    if (!buffer || (!source && length != 0))
        return 0;
    const long long count = length == -1 ? static_cast<long long>(std::strlen(source)) : length;
    if (count < 0 || bufferSize < 0 || bufferSize < RequiredSize(count))
        return 0;
    // As signed char, bytes above 127 would sign-extend and spoil the group's upper bits.
    const auto* in = reinterpret_cast<const unsigned char*>(source);
    char* out = buffer;
    long long i = 0;
    for (; i + 3 <= count; i += 3) {
        const unsigned group = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
        *out++ = kAlphabet[group >> 18];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = kAlphabet[(group >> 6) & 63];
        *out++ = kAlphabet[group & 63];
    }
    if (const long long rest = count - i; rest > 0) {
        const unsigned group = unsigned(in[i]) << 16 | (rest == 2 ? unsigned(in[i + 1]) << 8 : 0u);
        *out++ = kAlphabet[group >> 18];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out = '\0';
    return 1;
}
