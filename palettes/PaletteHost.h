// What the bars, palettes and tab strips need of the application, its main window and the open
// document. The main frame implements it; tests implement it with plain values.
#pragma once

#include "platform/gdi/Color.h"

#include <QString>
#include <QStringList>

class ICustomEventSink;

// The application settings the bars and palettes read.
struct PaletteSettings
{
    int noEditToolbar = 0;
    int noWallPick = 0;
    int enableContentsSearch = 1;
    int enableViewRound = 0;
    int trackMultiple = 0;
    bool partsRealTimeTable = false;
    int layerTabFontHeight = 12;
    int layerTabWidth = 48;
};

// One line of the application's layer table as the layer tab shows it.
struct LayerTabRow
{
    int layer = -1;
    QString name;
    platform::gdi::COLORREF fill = 0x7F7F7F;
    platform::gdi::COLORREF selectedFill = 0x7F7F7F;
    platform::gdi::COLORREF text = 0;
    int penSet = 1;
    bool enabled = true;  // a disabled layer's tab ignores clicks
};

class IPaletteHost
{
public:
    virtual ~IPaletteHost() = default;

    // --- application ---
    virtual QString GetProgramFolder() const = 0;
    virtual int GetEditionType() const { return 0; }
    virtual bool IsWin9xFamily() const { return false; }
    virtual PaletteSettings GetPaletteSettings() const { return {}; }
    // The customizer host; null when there is none (events are then skipped).
    virtual ICustomEventSink* GetCustomizer() const { return nullptr; }
    virtual QStringList GetContentsSearchKeywordHistory() const { return {}; }
    // A line in the daily log (missing pictures and the like).
    virtual void WriteLog(const QString& line) { (void)line; }

    // --- layer table ---
    virtual int GetLayerCount() const { return 0; }
    // Row `index` of the layer table; a row with layer -1 when there is none.
    virtual LayerTabRow GetLayerRow(int index) const { (void)index; return {}; }
    virtual QString GetLayerName(int layer) const { (void)layer; return {}; }

    // --- open document ---
    virtual bool HasDocument() const { return false; }
    virtual bool IsLayerDisplayed(int layer) const { (void)layer; return true; }
    virtual void ToggleLayerDisplay(int layer) { (void)layer; }
    // Both snap-kind fields of the document.
    virtual void SetSnapMode(int mode) { (void)mode; }

    // --- main window ---
    // Runs a command at once / after the current message.
    virtual void SendCommand(unsigned id) { (void)id; }
    virtual void PostCommand(unsigned id) { (void)id; }
    virtual void FocusMainWindow() {}
    virtual void UpdateStatusBar() {}
};
