#pragma once
// The sample parts that ship with the program: box-built furniture (the doors and windows are
// in SampleFittings.h).

#include "platform/m3d/M3dModel.h"

#include <QString>
#include <vector>

struct SamplePart
{
    QString folder;   // below the output folder, e.g. "parts/Desk"
    QString fileName; // e.g. "Desk1200.m3d"
    platform::m3d::M3dModel model;
};

std::vector<SamplePart> sampleParts();

// The narrow attribute text: product name (48 characters), number (48), price (16) and
// remarks, each field padded with blanks.
QByteArray attributeText(const QString& name, const QString& number, const QString& price, const QString& remarks);

// A model in millimetres with its name, the attribute text and the maker Korvath.
platform::m3d::M3dModel samplePartModel(const QString& name, const QString& number, const QString& price,
                                        const QString& remarks);
