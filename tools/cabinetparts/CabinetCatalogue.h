#pragma once
// The cabinet wizard's catalogue of pieces: bodies with doors, drawers and open
// shelves, and tops, in a few widths. Each piece is a part model file with its
// plan symbol, blocks 101 and 107 and its configuration file; the colours are
// colour-material files and texture pictures in the folder's Color subfolder.

#include <QString>
#include <QStringList>

// Writes the catalogue into `folder` (the data folder's Wizard/Cabinet); the
// files written, relative to it, or an empty list when a file could not be
// written (with the reason in `error`).
QStringList writeCabinetCatalogue(const QString &folder, QString &error);

// The wizard's light settings file: the main light and the four sub lights.
bool writeWizardLightSettings(const QString &path, QString &error);
