// The common base of the main window's palettes: a dialog bar built from its template with a
// caption strip, a title picture chosen by the edition, and a background strip tiled down its
// whole height. It tells the customizer plug-ins when a palette has been set up.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/ui/DialogBar.h"

#include <QImage>
#include <QLabel>

class IPaletteHost;

// The caption strip of a palette: a heavy font with a drop shadow.
class CTitleWnd : public QLabel
{
    Q_OBJECT
public:
    explicit CTitleWnd(QWidget* parent = nullptr, int style = 0, int height = 16);
    int Style() const { return m_style; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_style;
};

class skPaletteBase : public CDialogBar
{
    Q_OBJECT
public:
    static constexpr int kTitlePictureControl = 1110;
    static constexpr unsigned kBackgroundBitmap = 563;
    static constexpr int kTitleControlId = 0xFFFF;
    static constexpr int kInitPaletteEvent = 75;
    static constexpr int kRepaintMessage = 1224;

    explicit skPaletteBase(IPaletteHost& host);
    ~skPaletteBase() override;

    // Once per palette, at the end of its set-up: the caption strip, the title picture, the
    // background and customizer event 75 with the palette and its layer.
    void InitPaletteBase(QWidget* parent, const QString& title);

    int GetLayerNumber() const { return m_layerNumber; }
    void SetLayerNumber(int layer) { m_layerNumber = layer; }
    int GetFolderTreeKind() const { return m_folderTreeKind; }
    CTitleWnd* GetTitleWindow() const { return m_title; }
    const QImage& GetBackground() const { return m_background; }
    // The picture grid's first paint asks for one repaint of the whole palette.
    void RequestRepaint();
    // The update step of the palette's own buttons (those that are not plain template buttons),
    // run with the bars' update step after the command items'.
    virtual void UpdatePaletteControls() {}
    // Repeats `strip` down from the top to the client height, the last one partly covered
    // (nothing without a strip).
    static void TileStrip(platform::gdi::DeviceContext& dc, const QImage& strip, int clientHeight);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

    IPaletteHost& m_host;
    int m_layerNumber = -1;
    int m_folderTreeKind = -1;

private:
    CTitleWnd* m_title = nullptr;
    QImage m_background;
};
