/*
 * Answers the parts data tools from the application's layer table and folder settings, and passes
 * their refresh request to the main frame when there is one. The folder lists are built anew at
 * each call, so they follow the current settings.
 */
#include "app/program/AppPartsDataHost.h"

#include "app/folders/CLayerData.h"
#include "app/mainframe/CMainFrame.h"
#include "app/program/PlanWindows.h"
#include "app/shell/CCorbelApp.h"

#include <QDir>
#include <QSet>

std::vector<PartsLayerTree> AppPartsDataHost::LayerTrees() const
{
    std::vector<PartsLayerTree> trees;
    const LayerDefinitions& layers = m_app.GetLayers();
    const DataFolders& folders = m_app.Folders();
    QSet<QString> taken;
    // Walks the table's lines, so the trees come in the table's order and not by layer number.
    for (int line = 0; line < layers.GetLineCount(); ++line) {
        const int layer = layers.GetLayerNumberAt(line);
        if (layer < 1 || layer > DataFolders::kLayerCount)
            continue;
        // A layer without a folder name of its own has the data folder itself, which is no tree;
        // a folder two layers share is one tree, listed with the first.
        const QString folder = QDir::cleanPath(folders.layer[std::size_t(layer)]);
        // The cleaned paths are compared, so D:/Data/Part/ and D:/Data//Part count as one folder.
        if (folder.isEmpty() || folder == QDir::cleanPath(folders.common) || taken.contains(folder))
            continue;
        taken.insert(folder);
        trees.push_back({layer, layers.GetLayerName(layer), folder});
    }
    return trees;
}

QString AppPartsDataHost::StandardSymbolFolder() const
{
    return m_app.Folders().standardSymbols;
}

QStringList AppPartsDataHost::PartIndexRoots() const
{
    const DataFolders& folders = m_app.Folders();
    QStringList roots;
    // The current folders of layers 5 to 10 come first, then the expired ones in the same order.
    // Empty entries are left out, but a folder shared by two layers is listed twice, unlike in
    // LayerTrees.
    for (const auto* trees : {&folders.layer, &folders.expired})
        for (std::size_t layer = 5; layer <= 10; ++layer)
            if (!(*trees)[layer].isEmpty())
                roots.append((*trees)[layer]);
    return roots;
}

void AppPartsDataHost::RefreshThumbnailPalettes()
{
    if (CMainFrame* frame = m_windows.Frame())
        frame->RefreshThumbnailPalettes();
}
