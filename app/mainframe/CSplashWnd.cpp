/*
 * Shows one start-up picture with a line of text and takes it down again. ShowSplashScreen tries
 * the plug-in, the file and the resource in turn, and the constructor records the window in
 * g_splash, which blocks a second one. The window ends by its timer once the flag is cleared, or
 * through PreTranslateAppMessage; both ways go through HideSplashScreen. Flag and customizer must
 * be set before ShowSplashScreen, which reads them at once.
 */
#include "app/mainframe/CSplashWnd.h"

#include "uikit/bars/PictureFile.h"
#include "core/plugin/CustomEvents.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include <cstring>

namespace {

CSplashWnd* g_splash = nullptr;
bool g_splashFlag = false;
ICustomEventSink* g_splashCustomizer = nullptr;
// A plug-in's picture larger than this is not taken.
constexpr std::uint32_t kMaxPlugInPicture = 64u * 1024u * 1024u;

} // namespace

void CSplashWnd::SetSplashFlag(bool on)
{
    g_splashFlag = on;
}

bool CSplashWnd::GetSplashFlag()
{
    return g_splashFlag;
}

void CSplashWnd::SetCustomizer(ICustomEventSink* sink)
{
    g_splashCustomizer = sink;
}

CSplashWnd* CSplashWnd::Current()
{
    return g_splash;
}

QImage CSplashWnd::PictureFromPlugInAnswer(std::uint64_t address)
{
    if (address == 0)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(std::uintptr_t(address));
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    // The BMP header holds the file's length at offset 2, which is unaligned, hence memcpy. The
    // lower limit of 26 is the 14-byte file header plus the smallest info header of 12.
    std::uint32_t size = 0;
    std::memcpy(&size, bytes + 2, sizeof size);
    if (size < 26 || size > kMaxPlugInPicture)
        return {};
    return QImage::fromData(bytes, int(size), "BMP");
}

void CSplashWnd::ShowSplashScreen(QWidget* parent, const QString& bitmapPath, int textX, int textY)
{
    if (!g_splashFlag || g_splash)
        return;
    QImage bitmap;
    if (g_splashCustomizer) {
        std::uint64_t answer = 0;
        tagCUSTOMEVENT record;
        // The plug-in writes its picture's address through this pointer into the local; without an
        // answer it stays 0 and the file is tried next.
        record.Value1 = std::uint64_t(std::uintptr_t(&answer));
        g_splashCustomizer->RaiseEvent(record, kGetSplashBitmapEvent);
        bitmap = PictureFromPlugInAnswer(answer);
    }
    if (bitmap.isNull())
        bitmap = LoadPictureFile(bitmapPath);
    if (bitmap.isNull())
        bitmap = LoadResourceBitmap(kSplashBitmap);
    if (bitmap.isNull())
        return;
    auto* splash = new CSplashWnd(parent, bitmap);
    splash->m_textPos = QPoint(textX, textY);
    splash->m_text.clear();
    splash->show();
    // Paints now, without waiting for the event loop.
    splash->repaint();
}

CSplashWnd::CSplashWnd(QWidget* owner, const QImage& bitmap)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_bitmap(bitmap), m_owner(owner)
{
    g_splash = this;
    setAttribute(Qt::WA_DeleteOnClose);
    resize(bitmap.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_timer = startTimer(kTimerMs);
}

CSplashWnd::~CSplashWnd()
{
    if (g_splash == this)
        g_splash = nullptr;
}

void CSplashWnd::HideSplashScreen()
{
    // Cleared before close(), because WA_DeleteOnClose deletes the window later. Until then a new
    // splash may already own the pointer, which is why the destructor compares it with this.
    if (g_splash == this)
        g_splash = nullptr;
    if (m_owner)
        m_owner->update();
    close();
}

bool CSplashWnd::PreTranslateAppMessage(const QEvent* event)
{
    if (!g_splash || !event)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        g_splash->HideSplashScreen();
        return true;
    default:
        return false;
    }
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap);
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    painter.setPen(Qt::black);
    // drawText places the baseline, so adding the ascent makes m_textPos the top left of the text.
    painter.drawText(m_textPos + QPoint(0, painter.fontMetrics().ascent()), m_text);
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer) {
        QWidget::timerEvent(event);
        return;
    }
    if (g_splashFlag)
        return;
    killTimer(m_timer);
    m_timer = 0;
    HideSplashScreen();
}
