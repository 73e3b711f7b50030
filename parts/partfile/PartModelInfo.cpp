/*
 * Reads a model file whole, cuts its attribute text into fixed-width fields and measures its
 * bounding box. The target is touched only after the model has been read, so a false answer leaves
 * it unchanged.
 */
#include "parts/partfile/PartModelInfo.h"

#include "platform/m3d/M3dModel.h"
#include "platform/m3d/ModelUnits.h"
#include "platform/text/CodePage.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kNameField = 48;
constexpr int kNumberField = 48;
constexpr int kPriceField = 16;

bool IsBlank(QChar c) { return c == u' ' || c == QChar(0x3000); }

QString WithoutBlanksAround(const QString& text)
{
    // The range [first, last) shrinks from both ends; a text of blanks alone ends with first ==
    // last and gives an empty string.
    qsizetype first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

} // namespace

bool ReadPartModelInfo(const QString& path, PartModelInfo& info)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    platform::m3d::M3dModel model;
    if (platform::m3d::readModelFile(file.readAll(), model) != platform::m3d::M3dError::None)
        return false;
    // Converted before it is cut, so the fields count characters, not bytes: number starts at 48,
    // price at 96 and remarks at 112, running to the end.
    const QString attribute = platform::text::fromAnsi(model.attribute);
    info.name = WithoutBlanksAround(attribute.left(kNameField));
    info.number = WithoutBlanksAround(attribute.mid(kNameField, kNumberField));
    info.priceText = WithoutBlanksAround(attribute.mid(kNameField + kNumberField, kPriceField));
    info.spec = WithoutBlanksAround(attribute.mid(kNameField + kNumberField + kPriceField));
    info.maker = WithoutBlanksAround(platform::text::fromAnsi(model.maker));
    const platform::m3d::Box3f box = model.bounds();
    // A model without extent leaves the three sizes as the caller set them.
    if (!box.isEmpty()) {
        const double unit = ModelUnitFactor(model.unitCode);
        info.width = (double(box.max.x) - box.min.x) * unit;
        info.depth = (double(box.max.y) - box.min.y) * unit;
        info.height = (double(box.max.z) - box.min.z) * unit;
    }
    return true;
}

QString ModelNameOrFileName(const QString& name, const QString& path)
{
    const QString trimmed = WithoutBlanksAround(name);
    return trimmed.isEmpty() ? QFileInfo(path).completeBaseName() : trimmed;
}
