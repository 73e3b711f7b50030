#pragma once
// The picture button of the view tools: four pictures (normal, selected,
// focused, disabled) and a state that the owning page sets for the active tool.

#include <QAbstractButton>
#include <QImage>

namespace carvelle {

class CBitmapButtonEx : public QAbstractButton
{
    Q_OBJECT
public:
    enum State { Normal = 0, On = 1, Pressed = 2, DisabledLook = 3 };
    enum Picture { NormalPicture, SelectedPicture, FocusedPicture, DisabledPicture, PictureCount };

    explicit CBitmapButtonEx(QWidget *parent = nullptr);

    // Resource bitmaps (0: none); true when the normal one loaded.
    bool LoadBitmaps(unsigned normal, unsigned selected, unsigned focused, unsigned disabled);
    void SetPicture(Picture which, const QImage &picture);
    // Makes the button as large as its normal picture.
    void SizeToContent();

    int state() const { return m_state; }
    void setState(int state);
    // The picture the button draws in its state.
    const QImage &CurrentPicture() const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_pictures[PictureCount];
    int m_state = Normal;
};

} // namespace carvelle
