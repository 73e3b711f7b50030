/*
 * Maintains a fixed-length keyword history and builds file-dialog filter text.
 */
#include "app/services/TextServices.h"

void AddSearchKeywordHistory(QStringList& history, const QString& keyword)
{
    constexpr int kEntries = 10;
    history.removeAll(keyword);
    history.prepend(keyword);
    // A new keyword on a full list makes eleven entries, so the oldest drops off; a short list is
    // padded with empty strings.
    while (history.size() > kEntries)
        history.removeLast();
    while (history.size() < kEntries)
        history.append(QString());
}

QString GetDocumentFilter(int editionType, const QString& editionFilter, const QString& filterName,
                          const QString& dottedExtension)
{
    if (editionType == 1 || editionType == 2)
        return editionFilter;
    // "Plan" and ".abc" give "Plan|*.abc||".
    return QStringLiteral("%1|*%2||").arg(filterName, dottedExtension);
}
