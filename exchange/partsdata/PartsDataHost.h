// What the parts data tools need of the application: the parts folder tree of every layer of the
// layer table, the standard symbol folder, and re-reading the palettes' folder trees. The program
// installs a host; without one there are no trees and the tools find no part files.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One layer's parts folder tree: its number, its name (the tree root's caption) and the folder
// that is the tree's root, in file-system form.
struct PartsLayerTree
{
    int layer = 0;
    QString name;
    QString root;
};

class IPartsDataHost
{
public:
    virtual ~IPartsDataHost() = default;
    // Every layer of the layer table in table order, with its tree's root folder; layers without a
    // folder are left out.
    virtual std::vector<PartsLayerTree> LayerTrees() const { return {}; }
    virtual QString StandardSymbolFolder() const { return {}; }
    // The trees the parts folder index scans, in its order: the fixtures, small-items, ceiling,
    // TEL/LAN, layer-9 and equipment-symbol trees, then their discontinued parts' trees.
    virtual QStringList PartIndexRoots() const { return {}; }
    // The palettes' folder trees read again from disk, and the palettes shown again from them.
    virtual void ReloadPartsFolderLists() {}
    virtual void RefreshThumbnailPalettes() {}
};

namespace PartsDataHost {
// The installed host (a default one when none is).
IPartsDataHost& Get();
// Installs a host (null restores the default); answers the previous one.
IPartsDataHost* Set(IPartsDataHost* host);
} // namespace PartsDataHost
