// The figures of the floor and zone lists and the area and cost table: values rounded to three
// decimals as floor(|v| × 1000 + 0.51) / 1000 with the sign of v, areas in m², storage in file
// metres or litres.
#pragma once

#include <QString>

double RoundTableFigure(double value);
QString FormatArea(double squareMetres);
// `storageUnit` 0: file metres, 1: litres; another unit shows the bare figure.
QString FormatStorage(double value, int storageUnit);
// Yen with no decimals and a comma between every three digits (1234567 as 1,234,567).
QString FormatYen(double value);
