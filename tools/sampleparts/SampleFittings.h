#pragma once
// The sample doors and windows of the door and window catalogue (data/cbfit.dat): box-built
// models, pairs of a left and a right hand where the hand matters, written with the blocks the
// catalogue reads (0 definition, 1 plan symbol shapes, 101 properties, 102 plan symbol). They lie
// in tabs, classes and kinds below the fit folder (ドア or 窓, then how they open, then which), the
// folders the door palette's three lists choose among.

#include "parts/partfile/PartBlockCodecs.h"
#include "platform/m3d/M3dModel.h"

#include <QByteArray>
#include <QString>
#include <vector>

class skSymbol;

struct SampleFitting
{
    QString folder;   // below the output folder, e.g. "fit/ドア/開き戸/片開き"
    QString fileName; // e.g. "DoorSingleL.M3D"
    int symbol = 0;   // its plan symbol in cbsymbol.dat
    platform::m3d::M3dModel model;
    PartPropertiesRecord properties;
    int heightMode = 3;     // the floor level plus the base height
    double baseHeight = 0;  // mm
};

std::vector<SampleFitting> sampleFittings();

// The model file: the thumbnail, the model and the four blocks, the plan symbol at the
// fitting's width.
QByteArray fittingFile(const SampleFitting& fitting, const skSymbol& symbol, const QByteArray& thumbnail);
