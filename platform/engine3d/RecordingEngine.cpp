/*
 * The drawing hooks need no window or graphics context: they report success, and the frame and
 * picture hooks also count, while onCall builds the list that callsOf searches.
 */
#include "platform/engine3d/RecordingEngine.h"

namespace platform::engine3d {

std::vector<EngineCall> RecordingEngine::callsOf(const std::string& role) const
{
    std::vector<EngineCall> out;
    for (const EngineCall& call : m_calls)
        if (call.role == role)
            out.push_back(call);
    return out;
}

int RecordingEngine::bindSurface(QWindow*, int, int)
{
    return kOk;
}

void RecordingEngine::releaseSurface() {}

int RecordingEngine::drawFrame(const RenderState&)
{
    ++m_frames;
    return kOk;
}

int RecordingEngine::drawImage(const RenderState& state, int width, int height, QImage& image)
{
    // A blank picture in the background colour, of the size asked for.
    ++m_images;
    // Red is in the lowest byte of the background, so 0xFF8000 fills with red 0, green 128, blue
    // 255.
    const std::uint32_t bg = state.background;
    image = QImage(width, height, QImage::Format_RGB32);
    image.fill(QColor(int(bg & 0xFF), int((bg >> 8) & 0xFF), int((bg >> 16) & 0xFF)));
    return kOk;
}

void RecordingEngine::onCall(const char* role, std::initializer_list<double> args)
{
    // The arguments are copied, since an initializer list's values do not outlive the call.
    m_calls.push_back({role, std::vector<double>(args)});
}

}  // namespace platform::engine3d
