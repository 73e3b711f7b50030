#include "platform/storage/ElementName.h"

#include <cstdint>
#include <cstring>

namespace platform::storage {

HRESULT checkElementName(QStringView name)
{
    if (name.isEmpty() || name.size() > MaxElementNameLength)
        return StgInvalidName;
    // The units a name may not hold below 64, as bits: one test a unit.
    constexpr std::uint64_t Forbidden = 1ull << 0 | 1ull << u'!' | 1ull << u'/' | 1ull << u':';
    const char16_t* units = name.utf16();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = units[i];
        if (u < 64 ? (Forbidden >> u) & 1 : u == u'\\')
            return StgInvalidName;
    }
    return StgOk;
}

std::optional<ElementName> ElementName::of(QStringView name)
{
    if (name.size() > MaxElementNameLength)
        return std::nullopt;
    ElementName held;
    char16_t* units = held.m_units.data();
    if (name.size() > InlineUnits) {
        units = new char16_t[std::size_t(name.size())];
        std::memcpy(held.m_units.data(), &units, sizeof units);
    }
    if (!name.isEmpty())
        std::memcpy(units, name.utf16(), std::size_t(name.size()) * sizeof(char16_t));
    held.m_length = static_cast<std::uint16_t>(name.size());
    return held;
}

char16_t* ElementName::longUnits() const
{
    char16_t* units = nullptr;
    std::memcpy(&units, m_units.data(), sizeof units);
    return units;
}

void ElementName::deleteLongUnits()
{
    delete[] longUnits();
}

ElementName::ElementName(const ElementName& other)
{
    *this = other;
}

ElementName& ElementName::operator=(const ElementName& other)
{
    if (this != &other)
        *this = *of(other.view());
    return *this;
}

namespace {

char16_t folded(char16_t u)
{
    // Names are nearly always ASCII: spare those the Unicode table.
    if (u < 0x80)
        return u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u;
    // Code unit by code unit: a surrogate stays as it is.
    const QChar c(u);
    return c.isSurrogate() ? u : c.toUpper().unicode();
}

// Negative, zero or positive as x comes before, with or after y in the format's order.
int compareNames(QStringView x, QStringView y)
{
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    const char16_t* a = x.utf16();
    const char16_t* b = y.utf16();
    const qsizetype size = x.size();
    qsizetype i = 0;
    // Names compared mostly share a long start ("Data.1204" and "Data.1207"): equal units are
    // equal folded too, so that start is passed four units at a time.
    for (; i + 4 <= size; i += 4) {
        std::uint64_t u = 0;
        std::uint64_t v = 0;
        std::memcpy(&u, a + i, sizeof u);
        std::memcpy(&v, b + i, sizeof v);
        if (u != v)
            break;
    }
    for (; i < size; ++i) {
        if (a[i] == b[i])
            continue;
        const char16_t fx = folded(a[i]), fy = folded(b[i]);
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    return 0;
}

} // namespace

bool ElementNameOrder::operator()(const ElementName& a, const ElementName& b) const
{
    return compareNames(a.view(), b.view()) < 0;
}

bool sameElementName(QStringView a, QStringView b)
{
    return compareNames(a, b) == 0;
}

} // namespace platform::storage
