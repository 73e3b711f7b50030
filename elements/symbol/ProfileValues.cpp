/*
 * Reads comma-separated numbers with one shared loop, which is given the parser for doubles or for
 * integers.
 */
#include "elements/symbol/ProfileValues.h"

#include "platform/text/NumberParse.h"

namespace {

template <class Parse, class T>
int Scan(QStringView text, T* out, int count, Parse parse)
{
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // "1,2;3" with a count of 3 stops at the semicolon and returns 2.
            if (at >= text.size() || text[at] != QLatin1Char(','))
                return i;
            ++at;
        }
        const auto parsed = parse(text.mid(at));
        // An end of 0 means no number was found, so "5," returns 1.
        if (parsed.end == 0)
            return i;
        out[i] = T(parsed.value);
        at += parsed.end;
    }
    return count;
}

} // namespace

int ScanDoubles(QStringView text, double* out, int count)
{
    return Scan(text, out, count, platform::text::parseDouble);
}

int ScanIntegers(QStringView text, int* out, int count)
{
    return Scan(text, out, count, platform::text::parseInt);
}
