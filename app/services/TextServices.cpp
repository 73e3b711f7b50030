#include "app/services/TextServices.h"

#include <array>

int LayerRowToLayerNumber(int row)
{
    static constexpr int kLayers[] = {7, 10, 0, 1, 2, 3, 4, 5, 6, 8, 9};
    return row >= 0 && row < int(std::size(kLayers)) ? kLayers[row] : 0;
}

void AddSearchKeywordHistory(QStringList& history, const QString& keyword)
{
    constexpr int kEntries = 10;
    history.removeAll(keyword);
    history.prepend(keyword);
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
    return QStringLiteral("%1|*%2||").arg(filterName, dottedExtension);
}
