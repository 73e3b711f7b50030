/*
 * Shows the photo enlarged in its own frameless window with a tiled caption strip and a close
 * button below. SetPhoto and SetPlace come first, then Prepare, which works out m_display from
 * both, then ShowWindow, which places the window by it; paintEvent draws to the same size.
 */
#include "propwin/CBigWin.h"

#include "propwin/CImageButtonEx2.h"
#include "propwin/PropMotion.h"

#include "platform/paths/FileSystemPath.h"
#include "platform/resource/ResourceLibrary.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

QString PropBitmapPath(const QString& folder, const QString& name)
{
    return platform::paths::toFileSystemPath(QDir(folder).filePath(name));
}

CBigWin::CBigWin() : QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(platform::resource::loadString(38807));
}

int CBigWin::SetBitmapFolder(const QString& folder)
{
    m_bitmapFolder = folder;
    return 0;
}

int CBigWin::Prepare()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_display = m_photo.size();
    if (screen)
        m_display = BigWinDisplaySize(m_photo.size(), screen->geometry().width(), m_bottom);
    // Strip and button are loaded once, so a folder set after the first Prepare does not change
    // them.
    if (!m_close) {
        m_strip.load(PropBitmapPath(m_bitmapFolder, QStringLiteral("dtbase3.bmp")));
        m_close = new CImageButtonEx2(this, 201);
        m_close->SetImages(PropBitmapPath(m_bitmapFolder, QStringLiteral("dtclose0.bmp")),
                           PropBitmapPath(m_bitmapFolder, QStringLiteral("dtclose3.bmp")),
                           PropBitmapPath(m_bitmapFolder, QStringLiteral("dtclose1.bmp")));
        m_close->SizeToImage();
        connect(m_close, &QAbstractButton::clicked, this, [this] { ShowWindow(0); });
    }
    return 0;
}

void CBigWin::ShowWindow(int command)
{
    if (command == 0) {
        hide();
        return;
    }
    const int w = m_display.width(), h = m_display.height();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_left = BigWinLeft(m_left, w, screen->geometry().right() + 1);
    // m_bottom is the last row covered: with h 300 and m_bottom 800 the top is 474 and the height
    // 327, ending at row 800.
    setGeometry(m_left, m_bottom - h - 26, w + 1, h + 27);
    if (m_close) {
        m_close->setGeometry((w + 3) / 2 - 29, h + 3, 58, 20);
        m_close->show();
        m_close->ResetState();
    }
    show();
}

void CBigWin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = m_display.width(), h = m_display.height();
    if (!m_photo.isNull())
        painter.drawImage(QRect(0, 0, w, h), m_photo);
    const int t = m_strip.width();
    if (m_strip.isNull())
        return;
    // A strip one pixel wide is stretched over the whole width instead of being tiled.
    if (t < 2) {
        painter.drawImage(QRect(0, h, w, 25), m_strip);
        return;
    }
    for (int k = 0; k < w / t; ++k)
        painter.drawImage(QRect(k * t, h, t, 25), m_strip);
    // The rest is the strip squeezed: w 250 and t 100 give tiles at 0 and 100, then one 50 wide at
    // 200.
    if (w % t)
        painter.drawImage(QRect(w / t * t, h, w % t, 25), m_strip);
}
