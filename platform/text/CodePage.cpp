#include "platform/text/CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>
#include <stdexcept>

namespace platform::text {
namespace {

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

constexpr UChar kUnicodeDefaultChar = 0x30FB; // KATAKANA MIDDLE DOT

// Single bytes that the Windows table maps and the ICU table leaves undefined.
struct ExtraByte {
    unsigned char byte;
    UChar32 unit;
};
constexpr ExtraByte kExtraBytes[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

// Undefined or malformed bytes decode to the Unicode default character of CP932.
void toUnicodeDefault(const void *, UConverterToUnicodeArgs *args, const char *bytes, int32_t length,
                      UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return; // reset, close and clone carry no bytes
    *err = U_ZERO_ERROR;
    UChar unit = kUnicodeDefaultChar;
    for (const ExtraByte &extra : kExtraBytes) {
        if (length == 1 && static_cast<unsigned char>(bytes[0]) == extra.byte)
            unit = UChar(extra.unit);
    }
    ucnv_cbToUWriteUChars(args, &unit, 1, 0, err);
}

// Characters CP932 cannot hold become '?', except the few the Windows table adds.
void fromUnicodeDefault(const void *context, UConverterFromUnicodeArgs *args, const UChar *units,
                        int32_t length, UChar32 codePoint, UConverterCallbackReason reason,
                        UErrorCode *err)
{
    if (reason == UCNV_UNASSIGNED) {
        for (const ExtraByte &extra : kExtraBytes) {
            if (codePoint == extra.unit) {
                *err = U_ZERO_ERROR;
                ucnv_cbFromUWriteBytes(args, reinterpret_cast<const char *>(&extra.byte), 1, 0, err);
                return;
            }
        }
    }
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(context, args, units, length, codePoint, reason, err);
}

ConverterPtr openConverter()
{
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open("windows-932", &err));
    if (U_FAILURE(err) || !c)
        throw std::runtime_error("ICU converter windows-932 is not available");
    // Windows converts with best-fit mappings and falls back to '?' for the rest.
    ucnv_setFallback(c.get(), true);
    ucnv_setSubstChars(c.get(), "?", 1, &err);
    ucnv_setFromUCallBack(c.get(), fromUnicodeDefault, nullptr, nullptr, nullptr, &err);
    ucnv_setToUCallBack(c.get(), toUnicodeDefault, nullptr, nullptr, nullptr, &err);
    if (U_FAILURE(err))
        throw std::runtime_error("ICU converter windows-932 cannot be set up");
    return c;
}

// ICU converters are stateful and not thread-safe: one per thread.
UConverter *converter()
{
    thread_local ConverterPtr c = openConverter();
    ucnv_reset(c.get());
    return c.get();
}

} // namespace

QByteArray toAnsi(QStringView text)
{
    if (text.isEmpty())
        return {};
    UConverter *c = converter();
    // Each UTF-16 unit gives at most two bytes in CP932.
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c, out.data(), int32_t(out.size()),
                                      reinterpret_cast<const UChar *>(text.utf16()),
                                      int32_t(text.size()), &err);
    if (U_FAILURE(err))
        throw std::runtime_error("CP932 conversion failed");
    out.truncate(n);
    return out;
}

QString fromAnsi(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    UConverter *c = converter();
    // A byte never gives more than one UTF-16 unit in CP932.
    QString out(bytes.size(), Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                                    bytes.data(), int32_t(bytes.size()), &err);
    if (U_FAILURE(err))
        throw std::runtime_error("CP932 conversion failed");
    out.truncate(n);
    return out;
}

} // namespace platform::text
