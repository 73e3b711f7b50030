// Where the catalogues live: the common data folder and the folders built on it, one per palette
// layer, the discontinued parts, manuals, textures, island patterns, colours, samples and
// standard symbols.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

class LayerDefinitions;

struct DataFolders
{
    static constexpr int kLayerCount = 12;
    static constexpr int kFirstExpiredLayer = 4;
    static constexpr int kLastExpiredLayer = 11;

    QString common;
    std::array<QString, kLayerCount + 1> layer;    // index = layer number 1..12
    std::array<QString, kLayerCount + 1> expired;  // layers 4..11
    QString manuals;
    QString expiredManuals;
    QString texture;
    QString island;
    QString color;
    QString sample;
    QString standardSymbols;

    // Every folder from the common data folder and the layers' folder names. A layer without a
    // definition gets the common folder itself.
    static DataFolders Build(const QString& commonFolder, const LayerDefinitions& layers);
};

// Moves every file (not folder) matching the pattern ("*" when empty) from one folder to
// another, replacing same-named files only by complete copies; answers how many moved and the
// first destination path. A file that could not be moved stays where it was and is listed in
// notMoved.
int MoveFilesToFolder(const QString& source, const QString& destination, const QString& pattern,
                      QString& firstPath, QStringList* notMoved = nullptr);
// Copies a file over the target through a temporary file beside it, so that the target is
// either the old file or the whole copy.
bool CopyReplacing(const QString& origin, const QString& target);
// The first file (not folder) in the folder matching the pattern ("*" when empty), or empty.
QString FindFirstFileInFolder(const QString& folder, const QString& pattern);
