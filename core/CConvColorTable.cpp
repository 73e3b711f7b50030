#include "core/CConvColorTable.h"

#include "platform/text/NumberParse.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// _wtof's value as the float the entry keeps; beyond the float range it is infinite.
float toFloat(const QString& token)
{
    const double value = platform::text::toDouble(token);
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        return value > 0 ? infinity : -infinity;
    return float(value);
}

} // namespace

CConvColorTable::~CConvColorTable()
{
    // Emptied here, while DeleteElement still deletes entries.
    RemoveAll();
}

void CConvColorTable::DeleteElement(void* element)
{
    delete static_cast<ConvColorEntry*>(element);
}

void CConvColorTable::AddLine(const QString& line)
{
    auto* entry = new ConvColorEntry;
    const QStringList tokens = line.split(u'\t', Qt::SkipEmptyParts);
    entry->fileName = tokens.value(0);
    entry->secondText = tokens.value(1);
    for (int i = 0; i < 16 && 2 + i < tokens.size(); ++i)
        entry->values[i] = toFloat(tokens[2 + i]);
    if (tokens.size() > 18)
        entry->flags = platform::text::toInt(tokens[18]);
    AddElement(entry);
}
