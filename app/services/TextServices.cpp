#include "app/services/TextServices.h"

#include <array>

void SplitMarkedText(const QString& text, QString& first, QString& second, QString& third)
{
    std::array<QString*, 3> parts{&first, &second, &third};
    for (QString* part : parts)
        part->clear();
    int current = -1; // before the first backslash nothing is kept
    bool inMarker = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\')) {
            if (++current == 3)
                return;
            inMarker = true;
            continue;
        }
        if (inMarker && c.isDigit())
            continue;
        inMarker = false;
        if (current >= 0)
            parts[current]->append(c);
    }
    if (current >= 0)
        parts[current]->clear();
}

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
