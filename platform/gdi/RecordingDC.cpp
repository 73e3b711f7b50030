/*
 * Keeps a copy of the drawing calls in the order they arrive, so that what was drawn can be
 * examined afterwards.
 */
#include "platform/gdi/RecordingDC.h"

namespace platform::gdi {

std::vector<RecordedCall> RecordingDC::CallsOf(Op op) const
{
    std::vector<RecordedCall> matching;
    for (const RecordedCall& call : m_calls) {
        if (call.op == op)
            matching.push_back(call);
    }
    return matching;
}

void RecordingDC::Render(const DrawCall& call)
{
    RecordedCall recorded;
    recorded.op = call.op;
    // Points, brush and image come as pointers, so what is kept of them is copied; a null one
    // leaves its field at the default.
    if (call.points)
        recorded.points.assign(call.points, call.points + call.count);
    recorded.rect = call.rect;
    recorded.text = call.text;
    if (call.brush)
        recorded.fillBrush = *call.brush;
    if (call.image)
        recorded.imageSize = call.image->size();
    recorded.source = call.source;
    recorded.state = State();
    m_calls.push_back(std::move(recorded));
}

} // namespace platform::gdi
