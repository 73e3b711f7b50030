/*
 * Gathers the layers, colour categories, shapes and colours that the placed parts offer, from the
 * configuration file of each part. Load starts empty and merges the files in the order the parts
 * were placed, so entries found under the same name are shared rather than repeated. Numbered
 * sections and keys are read up to a count stored in the file, capped by what the file really
 * contains. The wizard's current configuration is reached through one global pointer, which this
 * code neither creates nor deletes.
 */
#include "Wizerd/Carvelle/CabinetConfig.h"

#include "platform/ini/ProfileFile.h"

#include <algorithm>

namespace carvelle {

namespace {

CabinetConfig *g_wizardData = nullptr;

constexpr qsizetype kConfigValueLength = 255;

QString configValue(const platform::ini::ProfileFile &file, const QString &section, const QString &key)
{
    return file.readString(section, key, {}, kConfigValueLength);
}

// The leading decimal integer of a value, 0 when there is none.
int configCount(const platform::ini::ProfileFile &file, const QString &section, const QString &key)
{
    return file.readInt(section, key, 0);
}

// Numbering starts at 0 with two digits, so the first layer is read from LAYER00.
QString layerSection(int index) { return QStringLiteral("LAYER") + FormatIndex(index); }
QString categorySection(int index) { return QStringLiteral("COLORCATEGORY") + FormatIndex(index); }
QString shapeKey(int index) { return QStringLiteral("SHAPE") + FormatIndex(index); }
QString colorKey(int index, const char *suffix)
{
    return QStringLiteral("COLOR") + FormatIndex(index) + QLatin1String(suffix);
}

const QString kFurnitureSection = QStringLiteral("FURNITURECONFIG");

// A count is sound when it does not exceed what the file could hold for it: the
// sections of the file for the layer and category counts, the keys of the
// section for the shape and colour counts.
int boundedCount(int count, qsizetype available) { return int(std::min<qsizetype>(count, available)); }

// The folder part of a configuration file's path and the separator it uses.
QString folderOf(const QString &file, QChar &separator)
{
    // The last separator of either kind ends the folder: C:/Cab/base.dat gives C:/Cab and a
    // forward slash, which mergeFile then uses for the texture paths.
    const qsizetype slash = std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/'));
    if (slash < 0) {
        separator = u'\\';
        return file;
    }
    separator = file.at(slash);
    return file.left(slash);
}

void mergeFile(CabinetConfig &config, const QString &path)
{
    const platform::ini::ProfileFile file(path);
    const qsizetype sections = file.sectionNames().size();
    QChar separator;
    const QString folder = folderOf(path, separator);

    // The cap keeps a wrong count from running a huge loop: 5000 layers in a file of 6 sections
    // means 6 passes. It is a loose limit, since other sections count too, and a number without a
    // section reads as an empty name.
    const int layerCount = boundedCount(configCount(file, kFurnitureSection, QStringLiteral("LAYERNUM")), sections);
    for (int i = 0; i < layerCount; ++i) {
        const QString name = configValue(file, layerSection(i), QStringLiteral("LAYERNAME"));
        // The first file that names a layer creates it; later files with the same name add
        // nothing.
        if (!config.FindLayer(name))
            config.layers.push_back(std::make_unique<CabinetLayer>(CabinetLayer{name, {}}));
    }

    const int categoryCount =
        boundedCount(configCount(file, kFurnitureSection, QStringLiteral("COLORCATEGORYNUM")), sections);
    for (int j = 0; j < categoryCount; ++j) {
        const QString section = categorySection(j);
        const qsizetype keys = file.keyNames(section).size();
        const QString layerName = configValue(file, section, QStringLiteral("LAYERNAME"));
        // A category is the same only if both layer and section name match, so COLORCATEGORY00 of
        // two files stays apart when their layers differ.
        ColorCategory *category = config.FindColorCategory(layerName, section);
        if (!category) {
            auto added = std::make_unique<ColorCategory>();
            added->layerName = layerName;
            added->sectionName = section;
            // The raw pointer stays good after the move, because the vector holds the owner and
            // the object itself does not shift when the vector grows.
            category = added.get();
            config.colorCategories.push_back(std::move(added));
        }
        const int shapeCount = boundedCount(configCount(file, section, QStringLiteral("SHAPENUM")), keys);
        for (int k = 0; k < shapeCount; ++k)
            category->shapeNames.append(configValue(file, section, shapeKey(k)));
        const int colorCount = boundedCount(configCount(file, section, QStringLiteral("COLORNUM")), keys);
        for (int k = 0; k < colorCount; ++k) {
            const QString name = configValue(file, section, colorKey(k, "_NAME"));
            CabinetColor *color = category->FindColor(name);
            // A colour already known by name keeps its entry, but its path is set again below, so
            // the file merged last decides which texture is used.
            if (!color) {
                category->colors.push_back(std::make_unique<CabinetColor>(CabinetColor{name, 0, {}}));
                color = category->colors.back().get();
            }
            // A subfolder in the value is written with backslashes; the path keeps one kind.
            QString relative = configValue(file, section, colorKey(k, "_TEXFILEPATH"));
            relative.replace(u'\\', separator);
            // With the folder C:/Cab, a value of Tex\oak.png becomes C:/Cab/Tex/oak.png.
            color->filePath = folder + separator + relative;
        }
    }
}

} // namespace

CabinetColor *ColorCategory::FindColor(const QString &name) const
{
    for (const auto &color : colors)
        if (color->name == name)
            return color.get();
    return nullptr;
}

// Returns the first colour marked with 1, or null while none is chosen. The category keeps
// ownership.
CabinetColor *ColorCategory::GetChosenColor() const
{
    for (const auto &color : colors)
        if (color->chosen == 1)
            return color.get();
    return nullptr;
}

// Clearing destroys the old objects: pointers from the Find methods end here, and chosen colours
// are lost, since merged colours start with 0. The placed parts are only read.
void CabinetConfig::Load()
{
    layers.clear();
    colorCategories.clear();
    for (const auto &part : placedParts)
        mergeFile(*this, part->dataPath);
}

CabinetLayer *CabinetConfig::FindLayer(const QString &name) const
{
    for (const auto &layer : layers)
        if (layer->name == name)
            return layer.get();
    return nullptr;
}

ColorCategory *CabinetConfig::FindColorCategory(const QString &layerName, const QString &sectionName) const
{
    for (const auto &category : colorCategories)
        if (category->layerName == layerName && category->sectionName == sectionName)
            return category.get();
    return nullptr;
}

// Null until SetWizardData has been called, so callers have to test it. Whoever sets the pointer
// must keep the object alive or set null before deleting it.
CabinetConfig *WizardData() { return g_wizardData; }
void SetWizardData(CabinetConfig *config) { g_wizardData = config; }

QString ReadIniString(const QString &section, const QString &key, const QString &file)
{
    return platform::ini::getPrivateProfileString(section, key, {}, file, kConfigValueLength);
}

// Pads to two digits and never cuts: 7 gives 07, and 100 stays 100.
QString FormatIndex(int index) { return QString::asprintf("%02d", index); }

bool IsCabinetConfigSound(const QString &path)
{
    const platform::ini::ProfileFile file(path);
    const qsizetype sections = file.sectionNames().size();
    const int layerCount = configCount(file, kFurnitureSection, QStringLiteral("LAYERNUM"));
    const int categoryCount = configCount(file, kFurnitureSection, QStringLiteral("COLORCATEGORYNUM"));
    // Where mergeFile caps a count that is too large, this check rejects the file. With 4 sections
    // a layer count of 4 passes and 5 fails. A missing count reads as 0 and passes, so an empty
    // file counts as sound.
    if (layerCount > sections || categoryCount > sections)
        return false;
    for (int j = 0; j < categoryCount; ++j) {
        const QString section = categorySection(j);
        const qsizetype keys = file.keyNames(section).size();
        // The same test inside a category, against its number of keys: 8 colours in a section of 5
        // keys cannot be true.
        if (configCount(file, section, QStringLiteral("SHAPENUM")) > keys
            || configCount(file, section, QStringLiteral("COLORNUM")) > keys)
            return false;
    }
    return true;
}

} // namespace carvelle
