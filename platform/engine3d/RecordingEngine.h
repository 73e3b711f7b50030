// The engine without drawing, for tests of the model: it keeps the scene exactly as the
// real engine does (same handles, same results, same thread rule) and records every call
// by its role and numeric arguments. Rendering counts frames instead of drawing them.
#pragma once

#include "platform/engine3d/SceneEngine.h"

#include <string>
#include <vector>

namespace platform::engine3d {

struct EngineCall {
    std::string role;
    std::vector<double> args;
};

class RecordingEngine : public SceneEngine {
public:
    const std::vector<EngineCall>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // The calls of one role, in order.
    std::vector<EngineCall> callsOf(const std::string& role) const;
    int framesDrawn() const { return m_frames; }
    int imagesDrawn() const { return m_images; }

protected:
    int bindSurface(QWindow* window, int width, int height) override;
    void releaseSurface() override;
    int drawFrame(const RenderState& state) override;
    int drawImage(const RenderState& state, int width, int height, QImage& image) override;
    void onCall(const char* role, std::initializer_list<double> args) override;

private:
    std::vector<EngineCall> m_calls;
    int m_frames = 0;
    int m_images = 0;
};

}  // namespace platform::engine3d
