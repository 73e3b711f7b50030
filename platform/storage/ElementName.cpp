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

QString foldElementName(QStringView name)
{
    // Code unit by code unit, so that the folded name keeps its length.
    QString folded(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const QChar upper = c.toUpper();
        folded[i] = c.isSurrogate() ? c : upper;
    }
    return folded;
}

bool FoldedNameOrder::operator()(const QString& a, const QString& b) const
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return a[i].unicode() < b[i].unicode();
    }
    return false;
}

} // namespace platform::storage
