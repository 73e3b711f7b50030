#include "platform/storage/ElementName.h"

namespace platform::storage {

HRESULT checkElementName(QStringView name)
{
    if (name.isEmpty() || name.size() > MaxElementNameLength)
        return StgInvalidName;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!' || c == u'\0')
            return StgInvalidName;
    }
    return StgOk;
}

std::optional<ElementName> ElementName::of(QStringView name)
{
    if (name.size() > MaxElementNameLength)
        return std::nullopt;
    ElementName held;
    held.m_length = static_cast<std::uint8_t>(name.size());
    for (qsizetype i = 0; i < name.size(); ++i)
        held.m_units[std::size_t(i)] = name[i].unicode();
    return held;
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

} // namespace

bool ElementNameOrder::operator()(const ElementName& a, const ElementName& b) const
{
    const QStringView x = a.view(), y = b.view();
    if (x.size() != y.size())
        return x.size() < y.size();
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (x[i] == y[i])
            continue;
        const char16_t fx = folded(x[i].unicode()), fy = folded(y[i].unicode());
        if (fx != fy)
            return fx < fy;
    }
    return false;
}

} // namespace platform::storage
