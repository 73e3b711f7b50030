// A drawing context that records every drawing call with its arguments and the
// state it was made in (pen, brush, font, colours, modes, mapping, clip), so
// that tests can assert what the drawing code drew. Text is measured with real
// fonts, as on screen.
#pragma once

#include "platform/gdi/DeviceContext.h"

#include <vector>

namespace platform::gdi {

struct RecordedCall
{
    Op op = Op::MoveTo;
    std::vector<Point> points; // as the call gave them; LineTo: start and end
    Rect rect;
    QString text;
    Brush fillBrush; // FillRect's own brush
    QSize imageSize; // StretchImage
    Rect source;
    DcState state;
};

class RecordingDC : public DeviceContext
{
public:
    const std::vector<RecordedCall>& Calls() const { return m_calls; }
    // The recorded calls of one kind, in order.
    std::vector<RecordedCall> CallsOf(Op op) const;
    void Clear() { m_calls.clear(); }

protected:
    void Render(const DrawCall& call) override;

private:
    std::vector<RecordedCall> m_calls;
};

} // namespace platform::gdi
