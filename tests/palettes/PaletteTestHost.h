// A palette host of plain values for the bar, palette and tab tests, with a folder of pictures
// made on demand.
#pragma once

#include "palettes/PaletteHost.h"

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <vector>

namespace palettetest {

// A plain picture of the given size.
inline QImage Pic(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

class TestHost : public IPaletteHost
{
public:
    QString GetProgramFolder() const override { return folder.path(); }
    int GetEditionType() const override { return edition; }
    PaletteSettings GetPaletteSettings() const override { return settings; }
    void WriteLog(const QString& line) override { log << line; }
    int GetLayerCount() const override { return int(rows.size()); }
    LayerTabRow GetLayerRow(int index) const override
    {
        return index >= 0 && index < int(rows.size()) ? rows[size_t(index)] : LayerTabRow{};
    }
    QString GetLayerName(int layer) const override
    {
        for (const LayerTabRow& row : rows)
            if (row.layer == layer)
                return row.name;
        return {};
    }
    bool HasDocument() const override { return document; }
    bool IsLayerDisplayed(int layer) const override { return !hidden.count(layer); }
    void ToggleLayerDisplay(int layer) override
    {
        toggled.push_back(layer);
        if (!hidden.erase(layer))
            hidden[layer] = true;
    }
    void SetSnapMode(int mode) override { snapMode = mode; }
    void SendCommand(unsigned id) override { sent.push_back(id); }
    void PostCommand(unsigned id) override { posted.push_back(id); }
    void UpdateStatusBar() override { ++statusUpdates; }

    // Writes a w x h picture under the program folder.
    void Picture(const QString& relative, int w = 24, int h = 22)
    {
        const QString path = folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::gray);
        image.save(path, "BMP");
    }
    // The four digits 0..4 of a tool bar button.
    void ToolBarButton(const char* base)
    {
        for (int digit = 0; digit <= 4; ++digit)
            Picture(QStringLiteral("BITMAP/TOOLBAR/%1%2.bmp").arg(QLatin1String(base)).arg(digit));
    }

    QTemporaryDir folder;
    int edition = 0;
    PaletteSettings settings;
    QStringList log;
    std::vector<LayerTabRow> rows;
    bool document = true;
    std::map<int, bool> hidden;
    std::vector<int> toggled;
    int snapMode = -1;
    std::vector<unsigned> sent, posted;
    int statusUpdates = 0;
};

} // namespace palettetest
