// One hit of a keyword search: the part found, the field (or attribute caption) and the value
// that matched, and where: 0 the part's own attributes, 1 its extended information, 2 its
// storage contents.
#pragma once

#include <QString>

class skPrimitive;

// A text lower-cased as the keyword searches compare it: by the user's default locale, on both
// sides of a comparison alike.
QString LowerForSearch(const QString& text);

struct CSearchResult
{
    enum Kind { PartAttribute = 0, ExtendedInfo = 1, StorageContents = 2 };

    skPrimitive* object = nullptr;
    QString field;
    QString value;
    int kind = PartAttribute;
};
