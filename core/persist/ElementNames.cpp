/*
 * Builds an element name in one buffer, sized once from the word, the number part and the suffix.
 */
#include "core/persist/ElementNames.h"

#include <algorithm>
#include <array>

IndexedName IndexedElementName(QStringView word, std::int64_t index, QStringView suffix)
{
    // The number's digits, written from the end.
    std::array<char16_t, 21> digits{};
    // The 21 units just hold the longest number part: a dot, a minus sign and 19 digits.
    auto first = digits.end();
    if (index != -1) {
        const bool negative = index < 0;
        // Negating after the unsigned conversion keeps the smallest 64-bit value well defined.
        std::uint64_t rest = negative ? 0 - std::uint64_t(index) : std::uint64_t(index);
        do {
            *--first = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (negative)
            *--first = u'-';
        *--first = u'.';
    }
    const qsizetype numberSize = digits.end() - first;
    IndexedName name;
    name.m_units.resize(word.size() + numberSize + suffix.size());
    char16_t* out = name.m_units.data();
    out = std::copy_n(word.utf16(), word.size(), out);
    out = std::copy(first, digits.end(), out);
    std::copy_n(suffix.utf16(), suffix.size(), out);
    return name;
}
