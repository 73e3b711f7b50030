#pragma once
// The sample parts that ship with the program: box-built furniture, a door and a window.

#include "platform/m3d/M3dModel.h"

#include <QString>
#include <vector>

struct SamplePart
{
    QString folder;   // below the output folder, e.g. "parts/Desk" or "fit"
    QString fileName; // e.g. "Desk1200.m3d"
    platform::m3d::M3dModel model;
};

std::vector<SamplePart> sampleParts();

// The narrow attribute text: product name (48 characters), number (48), price (16) and
// remarks, each field padded with blanks.
QByteArray attributeText(const QString& name, const QString& number, const QString& price, const QString& remarks);
