// The picture behind the scene, the output size with its stereo viewports, and AVI output.
#include "platform/engine3d/SceneEngine.h"

namespace platform::engine3d {

namespace {

// Bounds each side of background pictures, outputs, viewports and videos, and also the offset of a
// viewport.
constexpr int kMaxPictureSide = 16384;
// Guards the index into m_subViewports, so that array must hold at least this many entries.
constexpr int kSubViewports = 4;
constexpr int kMaxAvis = 16;
constexpr int kMaxFrameGap = 10000;  // frames a jump in numbering may repeat

// Both limits count as valid: 1 by 16384 passes, while 0 by 100 and 16385 by 100 do not.
bool validSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

}  // namespace

// --- background picture ----------------------------------------------------------------

int SceneEngine::EngineLoadBackgroundImage(const QString& path)
{
    QImage image(path);  // read outside the lock: pictures may be large
    Lock lock(m_mutex);
    onCall("EngineLoadBackgroundImage", {});
    // A picture that is refused leaves the former one, its path and its serial in place.
    if (image.isNull() || !validSize(image.width(), image.height()))
        return kNotFound;
    m_backgroundImage = image.convertToFormat(QImage::Format_RGBA8888);
    m_backgroundPath = path;
    // Rises with each picture stored, even from the same path, so a reload can be told apart where
    // the path cannot show it.
    ++m_backgroundSerial;
    return kOk;
}

int SceneEngine::EngineSetBackgroundImage(int flag, const QString& path)
{
    Lock lock(m_mutex);
    onCall("EngineSetBackgroundImage", {double(flag)});
    // Hiding keeps the picture and its path, so showing the same path again needs no reading.
    if (flag == 0) {
        m_backgroundShown = false;
        return kOk;
    }
    // The file is read when the path is new or no picture is held. A file changed on disk under
    // the same path is not noticed here; a direct call of EngineLoadBackgroundImage reads it anew.
    if (path != m_backgroundPath || m_backgroundImage.isNull()) {
        const int r = EngineLoadBackgroundImage(path);
        if (r != kOk) {
            // After a failed load the former picture is still held but hidden. A later call with
            // its path shows it again without reading.
            m_backgroundShown = false;
            return r;
        }
    }
    m_backgroundShown = true;
    return kOk;
}

// --- output size and stereo viewports --------------------------------------------------

int SceneEngine::EngineSetOutputSize(int context, int width, int height)
{
    Lock lock(m_mutex);
    onCall("EngineSetOutputSize", {double(context), double(width), double(height)});
    if (!validSize(width, height))
        return kBadArgument;
    m_outputWidth = width;
    m_outputHeight = height;
    // The camera's viewport has to follow the output size. The context number is only logged: one
    // size serves whatever context is named.
    m_camera.setViewport(width, height);
    return kOk;
}

int SceneEngine::EngineGetOutputSize(int context, int& width, int& height)
{
    Lock lock(m_mutex);
    onCall("EngineGetOutputSize", {double(context)});
    // 0 means that no output size was set, and the camera's viewport answers instead.
    width = m_outputWidth ? m_outputWidth : m_camera.viewportWidth();
    height = m_outputHeight ? m_outputHeight : m_camera.viewportHeight();
    return kOk;
}

// Sets the rectangle alone; the switch and the eye of the viewport are kept. Whether the rectangle
// lies within the output is not checked.
int SceneEngine::EngineSetSubViewport(int index, int x, int y, int width, int height)
{
    Lock lock(m_mutex);
    onCall("EngineSetSubViewport", {double(index), double(x), double(y), double(width), double(height)});
    if (index < 0 || index >= kSubViewports || x < 0 || y < 0 || x > kMaxPictureSide || y > kMaxPictureSide ||
        !validSize(width, height))
        return kBadArgument;
    SubViewport& v = m_subViewports[std::size_t(index)];
    v.x = x;
    v.y = y;
    v.width = width;
    v.height = height;
    return kOk;
}

int SceneEngine::EngineGetSubViewport(int index, SubViewport& viewport)
{
    Lock lock(m_mutex);
    onCall("EngineGetSubViewport", {double(index)});
    if (index < 0 || index >= kSubViewports)
        return kBadArgument;
    viewport = m_subViewports[std::size_t(index)];
    return kOk;
}

int SceneEngine::EngineSwitchSubViewport(int index, bool on)
{
    Lock lock(m_mutex);
    onCall("EngineSwitchSubViewport", {double(index), double(on)});
    if (index < 0 || index >= kSubViewports)
        return kBadArgument;
    // A viewport without a size cannot be switched on.
    if (on && m_subViewports[std::size_t(index)].width == 0)
        return kBadArgument;
    m_subViewports[std::size_t(index)].on = on;
    return kOk;
}

int SceneEngine::EngineIsSubViewportOn(int index)
{
    Lock lock(m_mutex);
    if (index < 0 || index >= kSubViewports)
        return kBadArgument;
    return int(m_subViewports[std::size_t(index)].on);
}

int SceneEngine::EngineSetViewportEye(int index, int eye)
{
    Lock lock(m_mutex);
    onCall("EngineSetViewportEye", {double(index), double(eye)});
    // Beside the two eye codes, 0 is accepted for a viewport tied to neither eye.
    if (index < 0 || index >= kSubViewports || (eye != 0 && eye != kLeftEye && eye != kRightEye))
        return kBadArgument;
    m_subViewports[std::size_t(index)].eye = eye;
    return kOk;
}

// --- AVI output ------------------------------------------------------------------------

void SceneEngine::EngineSetAviCodecChooser(AviCodecChooser chooser)
{
    Lock lock(m_mutex);
    m_aviChooser = std::move(chooser);
}

// Works in three steps: copy the chooser under the lock, run it without the lock, then lock again
// to open the file. The handle is written only on success, and a refusal by the chooser is told
// apart from a failure by kAviCancelled.
int SceneEngine::EngineBeginAvi(const QString& path, int width, int height, int framesPerSecond, int& handle,
                                QWindow* owner, const QString& caption)
{
    AviCodecChooser chooser;
    {
        // A copy is taken so that the chooser stays usable even if EngineSetAviCodecChooser
        // replaces it while the dialog is open.
        Lock lock(m_mutex);
        onCall("EngineBeginAvi", {double(width), double(height), double(framesPerSecond)});
        chooser = m_aviChooser;
    }
    // The choice may show a dialog: it runs without the engine's lock.
    int codec = int(AviCodec::Uncompressed);
    int quality = 90;
    if (chooser && !chooser(caption, owner, codec, quality))
        return kAviCancelled;
    // The chooser hands back a plain int, so it is checked before the cast to AviCodec.
    if (codec != int(AviCodec::Uncompressed) && codec != int(AviCodec::MotionJpeg))
        return kAviFailed;
    Lock lock(m_mutex);
    // The number of open videos is checked under this second lock, because others may have begun
    // one while the dialog was open.
    if (!validSize(width, height) || int(m_avis.size()) >= kMaxAvis)
        return kAviFailed;
    auto writer = std::make_unique<AviWriter>(AviCodec(codec), quality);
    if (!writer->open(path, width, height, framesPerSecond))
        return kAviFailed;
    // Handles count up and are not given out again on closing, so an old handle does not reach a
    // newer video.
    handle = m_nextAvi++;
    m_avis[handle] = {std::move(writer), width, height, 0, {}};
    return kOk;
}

int SceneEngine::EngineWriteAviFrame(int handle, int context, int frame)
{
    Lock lock(m_mutex);
    onCall("EngineWriteAviFrame", {double(handle), double(context), double(frame)});
    const auto it = m_avis.find(handle);
    if (it == m_avis.end())
        return kNotFound;
    if (!ownsDrawing())
        return kWrongThread;
    if (!m_bound)
        return kNotBound;
    AviSession& avi = it->second;
    // Frame numbers must rise; the first test also keeps the subtraction from going below zero.
    // With nextFrame 5, frame 4 is refused and frame 8 is a gap of 3.
    if (frame < avi.nextFrame || frame - avi.nextFrame > kMaxFrameGap)
        return kBadArgument;
    QImage picture;
    // The picture is drawn before anything is written, so a failed drawing leaves the video as it
    // was and the same frame can be tried again.
    const int r = drawImage(renderState(), avi.width, avi.height, picture);
    if (r != kOk)
        return r;
    // Frames skipped since the last one repeat it, so the video keeps its time.
    for (; avi.nextFrame < frame && !avi.last.isNull(); ++avi.nextFrame)
        if (!avi.writer->writeFrame(avi.last))
            return kAviFailed;
    if (!avi.writer->writeFrame(picture))
        return kAviFailed;
    avi.last = picture;
    avi.nextFrame = frame + 1;
    return kOk;
}

int SceneEngine::EngineEndAvi(int handle)
{
    Lock lock(m_mutex);
    onCall("EngineEndAvi", {double(handle)});
    const auto it = m_avis.find(handle);
    if (it == m_avis.end())
        return kNotFound;
    // The result is taken before the erase, which destroys the writer. The session ends even when
    // closing fails, so the handle cannot be used for a second attempt.
    const bool complete = it->second.writer->close();
    m_avis.erase(it);
    return complete ? kOk : kAviFailed;
}

}  // namespace platform::engine3d
