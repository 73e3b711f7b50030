// Base64 text of a byte buffer (standard alphabet, "=" fill, no line breaks),
// as the XML export writes its packed document.
#pragma once

class CBase64
{
public:
    CBase64() = default;
    virtual ~CBase64() = default;

    // Encodes length bytes of source into buffer, followed by a terminating
    // zero. A length of -1 takes source as a zero-terminated string. The buffer
    // must hold RequiredSize(length) bytes; a smaller one (or a negative size or
    // length) gives 0 and is left untouched. 1 on success.
    int Encode(char* buffer, const char* source, int bufferSize, int length = -1) const;

    // The text's characters and the terminator: 4 per started group of 3 bytes, plus 1.
    static long long RequiredSize(long long length);
};
