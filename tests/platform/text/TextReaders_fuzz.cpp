// Hostile bytes through the encoding detector, the decoders and the number parser.
#include "platform/text/Encoding.h"
#include "platform/text/NumberParse.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace platform::text;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TextEncoding detected = detectEncoding(bytes);
    (void)encodingFromMark(bytes);
    const QString text = decodeText(bytes, detected);
    for (TextEncoding e : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE})
        (void)decodeText(bytes, e);
    // A decoded text encodes and decodes back to itself in UTF-16 (a leading
    // U+FEFF would be taken for the byte-order mark).
    if (!text.startsWith(QChar(0xFEFF))
        && decodeText(encodeText(text, TextEncoding::Utf16LE), TextEncoding::Utf16LE) != text)
        std::abort();
    const ParsedDouble d = parseDouble(text);
    const ParsedInteger i = parseInt(text);
    if (d.end < 0 || d.end > text.size() || i.end < 0 || i.end > text.size())
        std::abort();
    return 0;
}
