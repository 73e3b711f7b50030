// One line of ConvColor.dat: the colour sample that a material record stands for.
#pragma once

#include <QString>

#include <cstdint>

struct ConvColorEntry
{
    QString fileName;   // the colour sample file (column 1)
    QString secondText; // column 2, kept but not used
    float values[16] = {}; // in the order of a material record's values
    std::int32_t flags = 0;
};
