// Pictures of the drawing context (ordinals 1244 to 1246): renders caught in a picture of the
// output size instead of the window, written to a file or the clipboard.
#include "platform/engine3d/SceneEngine.h"

#include "platform/paths/ReplacingFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QThread>

namespace platform::engine3d {

namespace {

// Draws the scene into an image and sends it to a file, or to the clipboard when the path equals
// this marker. EngineBeginPicture turns on picture mode and drops the last picture;
// EngineEndPicture turns it off and drops it again, so a caught picture must be written before the
// end call. EngineWritePicture takes the caught picture if there is one, otherwise it draws a new
// one through renderPicture, and writePicture delivers either.
const QString kClipboard = QStringLiteral("<clipboard>");

int writePicture(const QImage& picture, const QString& path)
{
    if (path == kClipboard) {
        // The clipboard belongs to the application's own thread.
        if (!qGuiApp || QThread::currentThread() != qGuiApp->thread())
            return kWriteFailed;
        QGuiApplication::clipboard()->setImage(picture);
        return kOk;
    }
    // "Plan.PNG" is encoded as png. A missing or unsupported suffix gives BMP data under the
    // unchanged path.
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        format = "bmp";
    // Encoding into memory first means a failed encode never reaches the target file.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    return writer.write(picture) && paths::WriteFileReplacing(path, encoded.data()) ? kOk : kWriteFailed;
}

}  // namespace

int SceneEngine::EngineBeginPicture()
{
    Lock lock(m_mutex);
    onCall("EngineBeginPicture", {});
    m_picture = true;
    m_lastPicture = QImage();
    return kOk;
}

int SceneEngine::EngineEndPicture()
{
    Lock lock(m_mutex);
    onCall("EngineEndPicture", {});
    m_picture = false;
    m_lastPicture = QImage();
    return kOk;
}

// Takes no lock itself, so the caller must hold m_mutex.
int SceneEngine::renderPicture(QImage& picture)
{
    // Each side falls back on its own: output 800 by 0 with a 640 by 480 viewport gives 800 by
    // 480.
    const int width = m_outputWidth ? m_outputWidth : m_camera.viewportWidth();
    const int height = m_outputHeight ? m_outputHeight : m_camera.viewportHeight();
    if (width <= 0 || height <= 0)
        return kBadArgument;
    return drawImage(renderState(), width, height, picture);
}

int SceneEngine::EngineWritePicture(int context, const QString& path)
{
    QImage picture;
    {
        Lock lock(m_mutex);
        onCall("EngineWritePicture", {double(context)});
        if (!ownsDrawing())
            return kWrongThread;
        if (!m_bound)
            return kNotBound;
        if (m_picture && !m_lastPicture.isNull()) {
            picture = m_lastPicture;
        } else if (const int r = renderPicture(picture); r != kOk) {
            return r;
        }
    }
    // The lock is released by now, so encoding and disk work do not hold up other calls.
    return writePicture(picture, path);
}

}  // namespace platform::engine3d
