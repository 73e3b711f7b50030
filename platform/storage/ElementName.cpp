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

namespace {

char16_t foldUnit(QChar c)
{
    // Names are nearly always ASCII: spare those the Unicode table.
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u;
    // A surrogate stays as it is, so that the folded name keeps its length.
    return c.isSurrogate() ? u : QChar(u).toUpper().unicode();
}

} // namespace

std::optional<FoldedName> FoldedName::of(QStringView name)
{
    if (name.size() > MaxElementNameLength)
        return std::nullopt;
    FoldedName folded;
    folded.m_length = static_cast<std::uint8_t>(name.size());
    for (qsizetype i = 0; i < name.size(); ++i)
        folded.m_units[std::size_t(i)] = foldUnit(name[i]);
    return folded;
}

bool FoldedNameOrder::operator()(const FoldedName& a, const FoldedName& b) const
{
    const QStringView x = a.view(), y = b.view();
    if (x.size() != y.size())
        return x.size() < y.size();
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (x[i] != y[i])
            return x[i].unicode() < y[i].unicode();
    }
    return false;
}

} // namespace platform::storage
