// The start-up splash: a borderless window with the splash picture (from a plug-in, the file, or
// the resource library's bitmap 102) and a line of text. One at a time; it goes when the splash
// switch is cleared (checked every 500 ms) or at the first key or mouse press, which it consumes.
#pragma once

#include <QImage>
#include <QWidget>

class CSplashWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr unsigned kSplashBitmap = 102;
    static constexpr int kGetSplashBitmapEvent = 90;
    static constexpr int kTimerMs = 500;

    // Shows the splash unless the switch is off or one is already shown.
    static void ShowSplashScreen(QWidget* parent, const QString& bitmapPath, int textX, int textY);
    static CSplashWnd* Current();
    // The customizer host asked for the splash picture (event 90); null for none.
    static void SetCustomizer(class ICustomEventSink* sink);
    // The application's show-splash switch (set from the command line, cleared at the end of start-up).
    static void SetSplashFlag(bool on);
    static bool GetSplashFlag();
    // Offered every message first: a key or button press removes the splash and is consumed.
    static bool PreTranslateAppMessage(const QEvent* event);
    // The picture a plug-in answers event 90 with: the address of a BMP file in memory.
    static QImage PictureFromPlugInAnswer(std::uint64_t address);

    void SetText(const QString& text) { m_text = text; update(); }
    const QImage& Bitmap() const { return m_bitmap; }

    ~CSplashWnd() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    CSplashWnd(QWidget* owner, const QImage& bitmap);
    void HideSplashScreen();

    QImage m_bitmap;
    QPoint m_textPos;
    QString m_text;
    QWidget* m_owner;
    int m_timer = 0;
};
