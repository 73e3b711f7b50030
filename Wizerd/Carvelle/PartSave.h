#pragma once
// Saving the cabinet of the colour page's scene as a part model file: its
// picture, plan symbol, blocks and model, built beside the target and put in
// its place only when complete.

#include "Wizerd/Carvelle/CabinetConfig.h"

#include <QSize>
#include <QString>

namespace carvelle {

// Saves the engine's current scene to `path` with the product name; `viewSize`
// is the page view's, which the engine gets back afterwards. False, with the
// reason in `error`, when a step failed; the target is then as it was.
bool SaveCabinetPart(const QString &path, const QString &productName, const CabinetConfig &config,
                     QSize viewSize, QString &error);

// The picture of the part (100 x 63, on the picture's own background) written to `path`; the
// views get their background back. The engine's result.
int RenderPartPicture(const QString &path);
// Writes the part model file at `path`, keeping the picture already there as its
// thumbnail; the engine's result.
int RewritePartFile(const QString &path);

} // namespace carvelle
