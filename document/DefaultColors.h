// The colour samples every layout starts from: the four default colours of the
// colour table (display name, sample file relative to the colour folder and the
// material the sample holds) and the basic colours beside them, with the colour
// name table that maps names of older layouts to them. The application answers
// its default colours 1 to 3 from here; the build writes the samples from here.
#pragma once

#include "core/skColor.h"

#include <QString>

#include <vector>

namespace DefaultColors {

struct Sample
{
    QString key;      // the name older layouts stored (the name table's key)
    QString name;     // display name
    QString file;     // relative to the colour folder, with backslashes
    skMaterialRecord material;
};

// Default colour n, 0 to 3.
Sample Default(int n);
// The defaults first, then the other basic colours.
std::vector<Sample> AllSamples();

// The ".cwc" sample of a colour: a preview picture, the material and the name.
QByteArray SampleFile(const Sample& sample);
// "ColorNameTable.dat": key, display name and file per line, TAB-separated, in the ANSI code page.
QByteArray NameTable(const std::vector<Sample>& samples);

} // namespace DefaultColors
