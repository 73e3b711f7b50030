// The layout out to a DXF file: every visible, live plan object adds its
// entities (its own DXF rule), then the drawing frame's objects unless the frame
// is being edited; the file is written through a temporary file that replaces
// the target only when complete.
#pragma once

#include <QString>

class CCorbelDoc;
class CDxfFile;

// Fills file with the layout's entities, coordinates divided by factor.
void FillDxfFromLayout(CCorbelDoc& document, double factor, CDxfFile& file);
// Empty on success, else why nothing was written.
QString ExportDxfFile(CCorbelDoc& document, const QString& path, double factor);
