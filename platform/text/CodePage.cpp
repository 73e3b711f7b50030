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

// Characters without a CP932 form that Windows writes as a near one (its best-fit table) and
// the ICU table has no fallback for. They read back as the full-width forms.
struct BestFit {
    UChar32 unit;
    char bytes[2];
};
constexpr BestFit kBestFits[] = {
    {0x00A2, {'\x81', '\x91'}}, // cent sign
    {0x00A3, {'\x81', '\x92'}}, // pound sign
    {0x00AC, {'\x81', '\xCA'}}, // not sign
};

// The ICU table swaps three control codes, as IBM's tables do: byte 1A reads as U+001C, 1C as
// U+007F and 7F as U+001A, and back. Windows maps them one to one. The swap is undone on the
// converted text: no other mapping and no trail byte gives these bytes or units, so each one in
// ICU's result stands for the other side of its pair.
struct IcuControl {
    char byte;
    char16_t unit;
};
constexpr IcuControl kIcuControls[] = {{0x1A, 0x001C}, {0x1C, 0x007F}, {0x7F, 0x001A}};

void undoControlSwap(QString &text)
{
    for (QChar &c : text) {
        for (const IcuControl &swap : kIcuControls) {
            if (c.unicode() == swap.unit) {
                c = QChar(char16_t(swap.byte));
                break;
            }
        }
    }
}

void undoControlSwap(QByteArray &bytes)
{
    for (char &b : bytes) {
        for (const IcuControl &swap : kIcuControls) {
            if (b == swap.byte) {
                b = char(swap.unit);
                break;
            }
        }
    }
}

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

// Characters CP932 cannot hold become '?', except the few the Windows table adds and its best
// fits. ICU's own substitution would drop the default-ignorable ones (soft hyphen, zero-width and
// directional marks, variation selectors...), and nothing may vanish from a stored text.
void fromUnicodeDefault(const void *, UConverterFromUnicodeArgs *args, const UChar *, int32_t,
                        UChar32 codePoint, UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return;
    *err = U_ZERO_ERROR;
    if (reason == UCNV_UNASSIGNED) {
        for (const ExtraByte &extra : kExtraBytes) {
            if (codePoint == extra.unit) {
                ucnv_cbFromUWriteBytes(args, reinterpret_cast<const char *>(&extra.byte), 1, 0, err);
                return;
            }
        }
        for (const BestFit &fit : kBestFits) {
            if (codePoint == fit.unit) {
                ucnv_cbFromUWriteBytes(args, fit.bytes, 2, 0, err);
                return;
            }
        }
    }
    ucnv_cbFromUWriteBytes(args, "?", 1, 0, err);
}

ConverterPtr openConverter()
{
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open("windows-932", &err));
    if (U_FAILURE(err) || !c)
        throw std::runtime_error("ICU converter windows-932 is not available");
    // Windows converts with best-fit mappings and falls back to '?' for the rest.
    ucnv_setFallback(c.get(), true);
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
    undoControlSwap(out);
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
    undoControlSwap(out);
    return out;
}

} // namespace platform::text
