// The plan view's scroll bars. They do not scroll a canvas: their thumb shows where the view's
// centre lies against the paper at the drawing scale, within one and a half paper sizes either
// side (farther when the view is farther out), on a fixed range of -51 to 51; moving a bar moves
// the view's centre.
#pragma once

#include <QWidget>

class CCorbelDoc;
class CCorbelView;
class QScrollBar;
struct ViewTransform;

namespace PlanScroll {

inline constexpr int kRangeMin = -51;
inline constexpr int kRangeMax = 51;

// The scroll codes of the bars' messages.
enum Code { LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4, ThumbTrack = 5, Top = 6, Bottom = 7 };

// The reference the positions are measured against: the paper's centre and the half ranges.
struct Frame
{
    double mx = 0, my = 0, hx = 1, hy = 1;
};
Frame ComputeFrame(const CCorbelDoc& document, const ViewTransform& view);
// The exact positions of the view's centre (the vertical one runs downwards).
double HorizontalPosition(const Frame& frame, const ViewTransform& view);
double VerticalPosition(const Frame& frame, const ViewTransform& view);
// Moves the view for a bar's message; false when the position stays where it was.
bool ScrollView(const CCorbelDoc& document, CCorbelView& view, bool vertical, int code, int thumb);

} // namespace PlanScroll

// The view with its two bars, as the frame's centre.
class PlanScrollBars : public QWidget
{
    Q_OBJECT
public:
    PlanScrollBars(CCorbelView* view, QWidget* parent = nullptr);

    CCorbelView* View() const { return m_view; }
    QScrollBar* HorizontalBar() const { return m_horizontal; }
    QScrollBar* VerticalBar() const { return m_vertical; }
    // Sets both bars from the document's paper and the view's transform.
    void UpdateScrollBars();

private:
    void OnAction(bool vertical, int action);

    CCorbelView* m_view;
    QScrollBar* m_horizontal;
    QScrollBar* m_vertical;
    bool m_updating = false;
};
