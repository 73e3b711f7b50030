// The enlarged picture window: a topmost pop-up above the property window showing its photo
// at its own size, or shrunk to fit the room above the property window's bottom edge, with a
// caption strip and a close button under it.
#pragma once

#include <QDialog>
#include <QImage>

class CImageButtonEx2;

// A picture of the window's bitmap folder, found whatever the case of its folder and name.
QString PropBitmapPath(const QString& folder, const QString& name);

class CBigWin : public QDialog
{
    Q_OBJECT
public:
    CBigWin();

    int SetBitmapFolder(const QString& folder);
    // The photo and the wanted left edge and bottom (screen), set before each show.
    void SetPhoto(const QImage& photo) { m_photo = photo; }
    void SetPlace(int left, int bottom) { m_left = left, m_bottom = bottom; }
    // Computes the display size (and makes the controls on first use).
    int Prepare();
    // 0 hides; any other command places the window and shows it.
    void ShowWindow(int command);
    QSize DisplaySize() const { return m_display; }
    CImageButtonEx2* CloseButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_bitmapFolder = QStringLiteral("./Bitmap");
    QImage m_photo, m_strip;
    QSize m_display;
    int m_left = 0, m_bottom = 0;
    CImageButtonEx2* m_close = nullptr;
};
