/*
 * Turns DXF line types, colours and text heights into jw_cad's small numbers by fixed name
 * comparisons, range tables and a tolerance search, and cuts layer-name slots at character
 * boundaries. The functions keep no state, and input that matches nothing gets a default rather
 * than an error.
 */
#include "core/dxf/DxfJwCad.h"

#include "platform/text/AnsiLength.h"

#include <cmath>

int DxfLineTypeToJwStyle(const QString& name)
{
    if (name == u"CONTINUOUS" || name == u"SOLID")
        return 1;
    if (name == u"DOT")
        return 2;
    if (name == u"DASHED" || name == u"HIDDEN")
        return 4;
    if (name == u"DIVIDE" || name == u"BORDER" || name == u"PHANTOM" || name == u"DASHDOTDOT")
        return 7;
    if (name == u"DASHDOT" || name == u"CENTER")
        return 5;
    return 1;
}

int DxfColorToJwColor(int number)
{
    static constexpr int kLow[] = {2, 0, 4, 3, 1, 6, 5};
    if (number >= 0 && number <= 6)
        return kLow[number];
    // Rows rise by their upper bound, so the first row that reaches the number decides: 45 passes
    // 9 and 39 and stops at 69, giving 4.
    static constexpr struct
    {
        int last;
        int color;
    } kRanges[] = {{9, 2}, {39, 0}, {69, 4}, {99, 3}, {129, 6}, {149, 1}, {179, 6}, {209, 5}, {255, 2}};
    for (const auto& range : kRanges) {
        if (number >= 0 && number <= range.last)
            return range.color;
    }
    return 2;
}

int FindJwTextKind(const std::vector<double>& sizes, double height)
{
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (std::abs(sizes[i] - height) < 0.05)
            return 2 + int(i);
    }
    return 1;
}

QByteArrayView JwLayerNameBytes(QByteArrayView slot)
{
    if (slot.size() < 8)
        return slot;
    qsizetype i = 0;
    // Steps over whole characters, so i ends at 7 when a double-byte character starts at index 5,
    // and at 6 otherwise.
    while (i < 6)
        i += platform::text::isAnsiLeadByte(quint8(slot[i])) ? 2 : 1;
    const bool seventhIsSingle = i == 6 && !platform::text::isAnsiLeadByte(quint8(slot[6]));
    return slot.first(seventhIsSingle ? 7 : 8);
}
