// The parts data tools' view of the application: the layer table's parts folder trees, the
// standard symbol folder and the thumbnail palettes shown again after part files changed.
#pragma once

#include "exchange/partsdata/PartsDataHost.h"

class CCorbelApp;
class PlanWindows;

class AppPartsDataHost : public IPartsDataHost
{
public:
    AppPartsDataHost(CCorbelApp& app, PlanWindows& windows) : m_app(app), m_windows(windows) {}

    std::vector<PartsLayerTree> LayerTrees() const override;
    QString StandardSymbolFolder() const override;
    QStringList PartIndexRoots() const override;
    void RefreshThumbnailPalettes() override;

private:
    CCorbelApp& m_app;
    PlanWindows& m_windows;
};
