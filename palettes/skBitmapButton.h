// The push button of the palettes and the start wizard: drawn from bitmaps (normal, selected,
// focus, disabled), with a hover bitmap over it while the mouse rests on it, and keeping its
// pressed look after a click until the mouse leaves. skBitmapButtonEx loads its bitmaps from
// files and shows the selected and hover bitmaps at once on a press and a release.
#pragma once

#include <QImage>
#include <QPushButton>

class skBitmapButton : public QPushButton
{
    Q_OBJECT
public:
    enum Bitmap { Normal, Selected, Focus, Disabled, Hover, BitmapCount };

    explicit skBitmapButton(QWidget* parent = nullptr);

    // Bitmap resources by number (0: none). The normal one is required; 1 when the four and the
    // hover bitmap (when asked for) loaded.
    int LoadBitmapSet(unsigned normal, unsigned selected, unsigned focus, unsigned disabled, unsigned hover);
    const QImage& GetBitmap(Bitmap which) const { return m_bitmaps[which]; }
    bool IsHoverShown() const { return m_hoverShown; }
    bool IsHeldPressed() const { return m_heldPressed; }
    // The bitmap the button paints now (the overlay, when one shows, is drawn over it).
    QImage CurrentBitmap() const;
    QImage CurrentOverlay() const { return m_overlay; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Paints `bitmap` over the button until the next full drawing; nothing for an empty one.
    void PaintOver(const QImage& bitmap);

    QImage m_bitmaps[BitmapCount];

private:
    bool m_hoverShown = false;
    bool m_heldPressed = false;
    QImage m_overlay;
};

class skBitmapButtonEx : public skBitmapButton
{
    Q_OBJECT
public:
    using skBitmapButton::skBitmapButton;

    // Loads the four files; when one fails every bitmap is dropped and 0 answered.
    int LoadImageFiles(const QString& normal, const QString& selected, const QString& focus, const QString& hover);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
