#pragma once
// The wizard data: the placed pieces and, merged from their configuration
// files, the layers and colour categories the colour page offers.

#include "Wizerd/Carvelle/PlacedPart.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace carvelle {

struct CabinetLayer
{
    QString name;
    std::vector<int> objects; // engine objects named like the layer, filled by the colour page
};

struct CabinetColor
{
    QString name;
    int chosen = 0;
    QString filePath; // a picture used as a texture, or a .cwc colour material
};

struct ColorCategory
{
    QString layerName;
    QString sectionName;
    std::vector<std::unique_ptr<CabinetColor>> colors;
    QStringList shapeNames;

    CabinetColor *FindColor(const QString &name) const;
    CabinetColor *GetChosenColor() const;
};

class CabinetConfig
{
public:
    CabinetConfig() = default;
    CabinetConfig(const CabinetConfig &) = delete;
    CabinetConfig &operator=(const CabinetConfig &) = delete;

    // Rebuilds the layers and colour categories from the placed pieces' files.
    void Load();
    CabinetLayer *FindLayer(const QString &name) const;
    ColorCategory *FindColorCategory(const QString &layerName, const QString &sectionName) const;

    bool changed = true;
    std::vector<std::unique_ptr<PlacedPart>> placedParts;
    std::vector<std::unique_ptr<CabinetLayer>> layers;
    std::vector<std::unique_ptr<ColorCategory>> colorCategories;
};

// The process's one wizard data object while the sheet runs, else null.
CabinetConfig *WizardData();
void SetWizardData(CabinetConfig *config);

// A value of a configuration file: default empty, at most 255 characters.
QString ReadIniString(const QString &section, const QString &key, const QString &file);
// An index as the file's section and key names spell it ("%02d").
QString FormatIndex(int index);

// Whether every count of a piece's configuration file stays within the keys and
// sections the file holds. A piece whose file fails this is not offered.
bool IsCabinetConfigSound(const QString &file);

} // namespace carvelle
