/*
 * Builds the address of a maker's product page and passes it to a caller-supplied opener.
 * OpenProductPage reads the base address from a file and checks it, then ProductAddress appends
 * four query values. Each value is converted to ANSI bytes and EncodeQueryValue writes it as
 * percent-encoded EUC-JP, using the two conversion functions for kana and double-byte characters.
 */
#include "propwin/ProductPage.h"

#include "platform/text/AnsiLength.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

// Full-width JIS X 0208 codes of the half-width katakana 0xA0..0xDF, in byte order; the voiced
// and semi-voiced marks stand on their own.
constexpr std::uint16_t kHalfKana[64] = {
    0x2121, 0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523, 0x2525, 0x2527, 0x2529, 0x2563,
    0x2565, 0x2567, 0x2543, 0x213C, 0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F, 0x2531,
    0x2533, 0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F, 0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B,
    0x254C, 0x254D, 0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F, 0x2560, 0x2561, 0x2562,
    0x2564, 0x2566, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,
};

void appendPercent(QByteArray& out, std::uint8_t byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

void appendPair(QByteArray& out, std::uint16_t code)
{
    appendPercent(out, std::uint8_t(code >> 8));
    appendPercent(out, std::uint8_t(code & 0xFF));
}

} // namespace

// Answers 0 outside 0xA0..0xDF; that bound also keeps the table index within its 64 entries.
std::uint16_t HalfKanaToJis(std::uint8_t byte)
{
    return byte >= 0xA0 && byte <= 0xDF ? kHalfKana[byte - 0xA0] : 0;
}

// Two JIS rows share one Shift_JIS lead byte, so the trail byte decides between odd and even row.
// For 0x8ABF, j1 starts as 2 * (0x8A - 0x71) + 1 = 0x33; the trail 0xBF gives j2 = 0x41 and moves
// j1 to 0x34. Setting both high bits turns 0x3441 into 0xB4C1. The input must be a valid
// double-byte code, as nothing is checked here.
std::uint16_t ShiftJisToEucJp(std::uint16_t code)
{
    const int s1 = code >> 8, s2 = code & 0xFF;
    int j1 = s1 <= 0x9F ? 2 * (s1 - 0x71) + 1 : 2 * (s1 - 0xB1) + 1;
    int j2 = 0;
    // Trail bytes from 0x9F start the even row; 0x9E still ends the odd one (as 0x7E).
    if (s2 >= 0x9F) {
        j2 = s2 - 0x7E;
        ++j1;
    } else {
        // Shift_JIS trail bytes skip 0x7F, so those above it subtract one more to keep the cells
        // contiguous: 0x7E gives 0x5F and 0x80 gives 0x60.
        j2 = s2 > 0x7F ? s2 - 0x20 : s2 - 0x1F;
    }
    return std::uint16_t(((j1 << 8) + j2) | 0x8080);
}

QByteArray EncodeQueryValue(QByteArrayView ansi)
{
    QByteArray out;
    // Six characters per byte is the worst case: one half-width kana becomes two %XX groups.
    out.reserve(ansi.size() * 6);
    for (qsizetype i = 0; i < ansi.size(); ++i) {
        const auto byte = std::uint8_t(ansi[i]);
        if (platform::text::isAnsiLeadByte(byte)) {
            // A lead byte without its trail ends the value; what was encoded before it is kept.
            if (i + 1 >= ansi.size() || ansi[i + 1] == '\0')
                break;
            appendPair(out, ShiftJisToEucJp(std::uint16_t(byte << 8 | std::uint8_t(ansi[++i]))));
        } else if (byte >= 0xA1 && byte <= 0xDF) {
            appendPair(out, HalfKanaToJis(byte) | 0x8080);
        } else if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
            out += char(byte);
        } else {
            // Punctuation is escaped too, so an & or = inside a value cannot split the query.
            appendPercent(out, byte);
        }
    }
    return out;
}

QString ProductAddress(const QString& base, const QString& maker, const QString& number, const QString& series,
                       const QString& name)
{
    QString address = base;
    // The order here is the order in the address. An empty value still leaves its key, and the
    // base must not carry a query of its own, since the first key brings the question mark.
    const std::pair<const char*, const QString*> pieces[] = {
        {"?maker=", &maker}, {"&number=", &number}, {"&series=", &series}, {"&name=", &name}};
    for (const auto& [key, value] : pieces)
        address += QLatin1String(key)
                   + QString::fromLatin1(EncodeQueryValue(platform::text::toAnsi(value->trimmed())));
    return address;
}

int OpenProductPage(const QString& maker, const QString& number, const QString& series, const QString& name,
                    const QString& hostFolder, const std::function<bool(const QString&)>& open,
                    const std::function<void(int)>& message)
{
    QFile file(QDir(hostFolder).filePath(QStringLiteral("Product")));
    if (!file.open(QIODevice::ReadOnly)) {
        message(38817);
        return -1;
    }
    // At most 128 bytes count, and text after a NUL is dropped.
    QByteArray bytes = file.read(128);
    if (bytes.isNull() && file.error() != QFileDevice::NoError) {
        message(38818);
        return -2;
    }
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        bytes.truncate(nul);
    const QString base = platform::text::fromAnsi(bytes);
    // The file's text goes to the browser only as a web address.
    const QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || (url.scheme() != u"http" && url.scheme() != u"https")
        || url.host().isEmpty()) {
        message(38817);
        return -1;
    }
    // The opener's result is not looked at: 0 means the address was handed over.
    open(ProductAddress(base, maker, number, series, name));
    return 0;
}
