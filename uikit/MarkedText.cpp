/*
 * Scans the text once, each backslash switching the output to the next part.
 */
#include "uikit/MarkedText.h"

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
    // No backslash closed the part still open, so "\1ab\2cd" gives "ab" and an empty second part.
    if (current >= 0)
        parts[current]->clear();
}
