// The product description beside the program (ps.ini, section "AppInfo"): the defaults of the
// command line, and the product whose scenes this installation converts.
#pragma once

#include <QString>

class ProductSetting {
public:
    virtual ~ProductSetting() = default;

    // Reads the section; a missing file leaves every value empty and the type "0".
    void Load(const QString& path);

    QString Name;
    QString Class;
    QString GUID;
    QString RegKeyIn;
    QString Author;
    QString IconFile;
    QString Title;
    QString AppType = QStringLiteral("0");
    QString AreaType = QStringLiteral("0");
};

// The index of the first product name, in ascending byte order of the names, that occurs in the
// class text: 0 and 1 the home-design editions (0 keeps its floor plans in the floor-plan
// server), 2 the office layouts, 3 the kitchens, 4 the interiors; -1 when none occurs.
int FindProductIndex(const QString& classText);
