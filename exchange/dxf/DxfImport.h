// A DXF file into the open layout: every shape of the drawing becomes a plan
// object (lines and curves polylines, points and solids filled polygons, texts
// strings) on one plan layer, in one undo step; each DXF layer becomes a display
// category that the DXF layer palette shows and hides.
#pragma once

#include <QString>

#include <cstdint>

class CCorbelDoc;

struct DxfImportOptions
{
    double factor = 1.0;     // plan millimetres per drawing unit
    bool centre = true;      // the centre of the drawing's extents onto the plan origin
    std::int32_t layer = 0;  // the plan layer that takes every object
};

struct DxfImportReport
{
    bool imported = false;
    // The reading stopped at a fault: what came before it was imported, and the message names the line.
    bool partial = false;
    int objects = 0;
    // Why the file was refused, or what was left out of it (kinds with counts, cut blocks).
    QString message;
};

DxfImportReport ImportDxfFile(CCorbelDoc& document, const QString& path, const DxfImportOptions& options);
// Whether a stored factor can scale a drawing (positive and finite).
bool IsUsableDxfFactor(double factor);
