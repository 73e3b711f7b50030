/*
 * Rounds report figures and turns them into text; the area and storage formatters both go through
 * RoundTableFigure, while yen amounts go to the grouped number formatter unrounded by it.
 */
#include "reports/lists/TableNumbers.h"

#include "core/util/NumberText.h"

#include <cmath>

double RoundTableFigure(double value)
{
    if (value == 0.0)
        return 0.0;
    // Rounding the magnitude treats both signs alike: 1.2345 gives floor(1234.5 + 0.51) = 1235, so
    // 1.235, and -1.2345 gives -1.235.
    const double rounded = std::floor(std::fabs(value) * 1000.0 + 0.51) / 1000.0;
    return value < 0 ? -rounded : rounded;
}

QString FormatArea(double squareMetres) { return QString::number(RoundTableFigure(squareMetres), 'f', 3) + QStringLiteral("㎡"); }

QString FormatStorage(double value, int storageUnit)
{
    const QString figure = QString::number(RoundTableFigure(value), 'f', 3);
    switch (storageUnit) {
    case 0:
        return figure + QStringLiteral("fm");
    case 1:
        return figure + QStringLiteral("L");
    default:
        return figure;
    }
}

QString FormatYen(double value)
{
    QString text;
    FormatNumberGrouped(text, 0, value, QString());
    return text;
}
