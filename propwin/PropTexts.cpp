/*
 * Builds the texts the property window displays from a part's attributes, a part file's properties
 * block or a material picture's record. ComposeTexts works on a filled PropAttrBlock and writes
 * its composed fields, using FormatPrice for the price. The size functions share one scheme: the
 * sides that are present form a number from 0 to 7, which selects the format string.
 * SplitAttributeText and ReadPropertiesTexts take stored data apart, and WrapText breaks a long
 * text into lines with a measuring function from the caller.
 */
#include "propwin/PropTexts.h"

#include "platform/classlib/MemArchive.h"
#include "platform/image/MaterialTrailer.h"
#include "platform/material/MaterialTable.h"
#include "platform/numeric/CheckedConvert.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/text/AnsiLength.h"
#include "platform/text/CodePage.h"
#include "platform/text/NumberFormat.h"

#include <cstdint>

using platform::resource::loadString;
using platform::text::format;

namespace {

// The first format of the list whose texts are all present, by which of width, depth and
// height are not empty (bit 4 width, 2 depth, 1 height).
QString sizeFromParts(bool w, bool d, bool h, const std::function<QString(int)>& pick)
{
    // Width and height without depth give 4 + 1 = 5, for example; 0 means no side is known, and
    // the callers answer it with an empty text.
    return pick((w ? 4 : 0) | (d ? 2 : 0) | (h ? 1 : 0));
}

// Just the ASCII digits count, so a price in full-width digits is treated as plain text. An empty
// text passes too, which is why FormatPrice handles that case beforehand.
bool onlyDigits(const QString& text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool anyDigit(const QString& text)
{
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            return true;
    return false;
}

QString trimRight(QString text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

} // namespace

void ComposeTexts(PropAttrBlock& b, bool debug)
{
    using T = PropAttrBlock;
    // Composed before the names are filled in below, so a series standing in for a missing product
    // name does not get into the display name.
    b.displayName = (b[T::ModelName].isEmpty() ? QString() : b[T::ModelName] + u' ') + b[T::ProductName];
    // Product name and series name stand in for each other, so both are empty only if neither was
    // given.
    if (b[T::SeriesDisplay].isEmpty())
        b[T::SeriesDisplay] = b[T::ProductName];
    else if (b[T::ProductName].isEmpty())
        b[T::ProductName] = b[T::SeriesDisplay];
    b.priceText = FormatPrice(b[T::Price], b[T::PriceUnit]);
    // A size text that is already set is kept; the sides are used just when there is none.
    if (b.sizeText.isEmpty()) {
        const QString &w = b[T::Width], &d = b[T::Depth], &h = b[T::Height];
        b.sizeText = sizeFromParts(!w.isEmpty(), !d.isEmpty(), !h.isEmpty(), [&](int which) {
            switch (which) {
            case 7: return format(loadString(38710), w, d, h);
            case 6: return format(loadString(38706), w, d);
            case 5: return format(loadString(38708), w, h);
            case 4: return u'W' + w;
            case 3: return format(loadString(38704), d, h);
            case 2: return u'D' + d;
            case 1: return u'H' + h;
            }
            return QString();
        });
    }
    b.specText = b[T::Features] + (b[T::Features].isEmpty() ? QString() : QStringLiteral(" ")) + b[T::Remarks];
    if (debug)
        b.specText += loadString(38810) + b[T::Style];
    b.colourMaterial = b[T::Colour] + (b[T::Colour].isEmpty() ? QString() : QStringLiteral(" ")) + b[T::Material];
}

QString FormatPrice(const QString& price, const QString& unit)
{
    if (price.isEmpty())
        return {};
    // A price in words gets the unit as given, without the default one.
    if (!anyDigit(price))
        return price + unit;
    const QString unitText = unit.isEmpty() ? loadString(38001) : unit;
    // Digits mixed with other characters get a unit but no grouping, since the places of the
    // thousands are not known.
    if (!onlyDigits(price))
        return price + unitText;
    // A price made up of zeros alone counts as no price.
    if (price.count(u'0') == price.size())
        return {};
    QString grouped;
    for (qsizetype i = 0; i < price.size(); ++i) {
        // A comma goes in wherever the number of digits left is a multiple of three: 1234567 gets
        // one with 6 left and one with 3 left, giving 1,234,567.
        if (i > 0 && (price.size() - i) % 3 == 0)
            grouped += u',';
        grouped += price[i];
    }
    return grouped + unitText;
}

QString BoxSizeText(double width, double depth, double height)
{
    // A size from a damaged model that is no number or past the integers counts as none.
    const auto whole = [](double value) { return platform::numeric::TruncatedOr(value + 0.5, 0); };
    // Adding a half before truncating rounds to the nearest millimetre: 599.6 becomes 600, while
    // 0.4 becomes 0 and its side is left out of the text.
    const int w = whole(width), d = whole(depth), h = whole(height);
    return sizeFromParts(w != 0, d != 0, h != 0, [&](int which) {
        switch (which) {
        case 7: return format(loadString(38709), w, d, h);
        case 6: return format(loadString(38705), w, d);
        case 5: return format(loadString(38707), w, h);
        case 4: return format(u"W%d", w);
        case 2: return format(u"D%d", d);
        case 1: return format(u"H%d", h);
        case 3: return format(loadString(38703), d, h);
        }
        return QString();
    });
}

QString MaterialSizeText(const QString& width, const QString& depth, const QString& height)
{
    return sizeFromParts(!width.isEmpty(), !depth.isEmpty(), !height.isEmpty(), [&](int which) {
        switch (which) {
        // The values go in as depth, height, width, unlike in BoxSizeText, so these strings cannot
        // be exchanged with the ones used there.
        case 7: return format(loadString(38716), depth, height, width);
        case 6: return format(loadString(38712), depth, width);
        case 5: return format(loadString(38711), height, width);
        case 4: return format(loadString(38700), width);
        case 3: return format(loadString(38713), depth, height);
        case 2: return format(loadString(38702), depth);
        case 1: return format(loadString(38701), height);
        }
        return QString();
    });
}

std::array<QString, 4> SplitAttributeText(QByteArrayView ansi)
{
    // Fields counted in characters, a double-byte character being one.
    static constexpr int kFieldChars[3] = {48, 48, 16};
    // The text ends at the first zero byte, or at the end of the data if there is none.
    const qsizetype end = ansi.indexOf('\0') < 0 ? ansi.size() : ansi.indexOf('\0');
    std::array<QString, 4> fields;
    qsizetype at = 0;
    for (int f = 0; f < 4; ++f) {
        const qsizetype start = at;
        // Steps over whole characters, so a double-byte one is not cut in two. The first three
        // fields stop at their character count and the fourth takes the rest; when the text ends
        // early, the remaining fields come out empty.
        for (int n = 0; at < end && (f == 3 || n < kFieldChars[f]); ++n)
            at += platform::text::ansiCharSize(ansi.first(end), at);
        fields[std::size_t(f)] = trimRight(platform::text::fromAnsi(ansi.sliced(start, at - start)));
    }
    return fields;
}

std::array<QString, 4> WrapText(const QString& text, const std::function<int(QStringView)>& measure)
{
    std::array<QString, 4> lines;
    qsizetype start = 0;
    std::size_t taken = 0;
    for (qsizetype i = 0; i < text.size() && taken < 3; ++i) {
        // Measures the text up to, but not including, character i. While it fits, the line keeps
        // growing.
        if (measure(QStringView(text).sliced(start, i - start)) <= kSpecLineWidth)
            continue;
        // The last character measured made the line too wide, so the break goes before it and it
        // opens the next line. With characters 100 pixels wide, four exceed 368, so the line takes
        // three. The lower bound of 0 matters because mid reads a length of -1 as all the rest.
        lines[taken++] = text.mid(start, std::max<qsizetype>(0, i - 1 - start));
        start = std::max(start, i - 1);
    }
    // After three breaks, whatever remains goes into the fourth line without being measured.
    lines[taken] = text.mid(start);
    return lines;
}

bool ReadPropertiesTexts(const QByteArray& block, PropertiesTexts& out)
{
    PropertiesTexts read;
    return LoadFromBytes(block, [&](CArchive& ar) {
        std::uint32_t version = 0, a = 0, b = 0, code = 0;
        QString strings[9];
        double floats[4] = {};
        // The reads follow the order of the stored block, so values that are not used afterwards
        // still have to be read to reach the ones behind them.
        ar >> version >> a >> b;
        for (QString& s : strings)
            ar >> s;
        for (double& f : floats)
            ar >> f;
        ar >> code;
        // The size text is read just for versions above 1; for others it stays empty.
        if (version > 1)
            ar >> read.sizeText;
        read.maker = strings[2];
        read.productName = strings[3];
        read.number = strings[5];
        read.colour = strings[7];
        read.remarks = strings[8];
        // Written without decimals, so a stored 1200 gives the plain digits that FormatPrice can
        // group.
        read.price = format(u"%.0f", floats[3]);
        // Handed over after the last read, so the caller's texts are not filled piece by piece.
        out = std::move(read);
    });
}

QString MaterialSpecText(const platform::image::MaterialAttributes& r, bool hasTrailer, bool debug)
{
    QString text = r.features + (r.features.isEmpty() ? QString() : QStringLiteral(" ")) + r.remarks;
    if (hasTrailer) {
        // The attach block read as the 3D side reads it, so the text names what is drawn.
        const auto attach = platform::material::MaterialTableHeader::Read(r.attach);
        // The tile flag selects the wording, and both sizes are cut to whole numbers, with 0 for a
        // value that does not fit an integer.
        text += format(loadString(attach.IsTileSize() ? 38714 : 38715), platform::numeric::TruncatedOr(attach.width, 0),
                       platform::numeric::TruncatedOr(attach.height, 0));
    }
    if (debug)
        text += loadString(38810) + r.style;
    return text;
}
