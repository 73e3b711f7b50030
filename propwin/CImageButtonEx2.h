// A push button drawn as one of four pictures by its state (normal, hover, pressed,
// disabled). A click is reported when the button goes up inside after going down inside;
// a press that leaves the button is cancelled.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <array>

class CImageButtonEx2 : public QAbstractButton
{
    Q_OBJECT
public:
    enum State { Normal, Hover, Pressed, Disabled };

    explicit CImageButtonEx2(QWidget* parent = nullptr, int id = 0);

    // Loads the pictures (all but the normal one may be empty); a path equal to an earlier
    // state's shares its picture. False when any given picture did not load.
    bool SetImages(const QString& normal, const QString& hover = {}, const QString& pressed = {},
                   const QString& disabled = {});
    void SizeToImage();
    void ResetState();
    void StartHover() { m_hover = true; }
    // The picture of the current state (the normal one where that state has none).
    const QPixmap& CurrentImage() const;
    bool IsHover() const { return m_hover; }
    bool IsPressedState() const { return m_pressed; }
    // How many distinct pictures are loaded.
    int LoadedImages() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    std::array<QPixmap, 4> m_images;
    std::array<int, 4> m_table{-1, -1, -1, -1}; // which loaded picture each state draws
    bool m_hover = false, m_pressed = false;
};
