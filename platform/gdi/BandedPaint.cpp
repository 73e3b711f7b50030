#include "platform/gdi/BandedPaint.h"

#include "platform/gdi/PainterDC.h"
#include "platform/gdi/PaintingThreads.h"
#include "platform/threads/Workers.h"

#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::gdi {

namespace {

// Bands lower than this would replay the same calls too often for what they paint.
constexpr int kMinBandHeight = 32;
// The drawing code and at most four painting threads: on the plans measured, four keep up with
// the drawing code, and more only take memory bandwidth from it.
constexpr unsigned kMaxThreads = 5;
// Bands per painting thread, spread over the image: one thread's bands are not all in the
// busy part of a picture.
constexpr int kBandsPerThread = 2;
// Calls per batch handed to the painting threads: they paint while the drawing code goes on.
constexpr std::size_t kBatchCalls = 1024;
// The states of a batch that a call may share, counted back from the newest.
constexpr int kRecentStates = 4;

// Whether two states draw alike: the current position plays no part in drawing.
bool DrawsAlike(const DcState& a, const DcState& b)
{
    return a.pen == b.pen && a.brush == b.brush && a.textColor == b.textColor && a.bkColor == b.bkColor &&
           a.bkMode == b.bkMode && a.rop2 == b.rop2 && a.textAlign == b.textAlign &&
           a.polyFillMode == b.polyFillMode && a.brushOrg == b.brushOrg && a.mapping == b.mapping &&
           a.clipped == b.clipped && a.clip == b.clip && a.font == b.font;
}

// Whether a fill of its own brush looks alike under two states: pens, fonts and the text's
// settings play no part in it.
bool FillsAlike(const DcState& a, const DcState& b)
{
    return a.bkColor == b.bkColor && a.bkMode == b.bkMode && a.rop2 == b.rop2 && a.brushOrg == b.brushOrg &&
           a.mapping == b.mapping && a.clipped == b.clipped && a.clip == b.clip;
}

// One recorded call: its points or rectangles lie in its batch's pools, its text, brush or
// image in the batch's lists at `extra`.
struct Entry
{
    Op op = Op::MoveTo;
    bool rects = false; // FillRect over many rectangles in one go
    int state = 0;
    int first = 0;
    int count = 0;
    int extra = -1;
    Rect rect;
    // The device rows the call can touch.
    double top = 0.0;
    double bottom = 0.0;
};

struct RecordedImage
{
    QImage image;
    Rect source;
};

// A run of recorded calls with all they refer to. Once handed on it is only read.
struct Batch
{
    std::vector<DcState> states;
    std::vector<Entry> entries;
    std::vector<Point> points;
    std::vector<Rect> rects;
    std::vector<Brush> brushes;
    std::vector<QString> texts;
    std::vector<RecordedImage> images;

    // Paints the calls that can reach rows top to bottom (inclusive) on band.
    void Replay(PainterDC& band, int top, int bottom) const
    {
        for (const Entry& e : entries) {
            if (e.bottom < top || e.top > bottom)
                continue;
            const DcState& state = states[std::size_t(e.state)];
            if (e.rects) {
                band.ReplayRects(state, rects.data() + e.first, e.count, brushes[std::size_t(e.extra)]);
                continue;
            }
            DrawCall call;
            call.op = e.op;
            call.points = points.data() + e.first;
            call.count = e.count;
            call.rect = e.rect;
            if (e.op == Op::TextOut) {
                call.text = texts[std::size_t(e.extra)];
            } else if (e.op == Op::FillRect) {
                call.brush = &brushes[std::size_t(e.extra)];
            } else if (e.op == Op::StretchImage) {
                call.image = &images[std::size_t(e.extra)].image;
                call.source = images[std::size_t(e.extra)].source;
            }
            band.Replay(state, call);
        }
    }
};

// The device extent of a line of text, measured once for each font and text on the drawing code's
// thread (whose fonts are its own): a plan draws the same labels over and over, and measuring lays
// their glyphs out. A full table starts again.
Size MeasuredExtent(const QFont& font, const QString& text)
{
    constexpr qsizetype kMaxTexts = 4096;
    thread_local QHash<QString, Size> extents;
    if (extents.size() >= kMaxTexts)
        extents.clear();
    const QString key = font.key() + QChar(0) + text;
    const auto known = extents.constFind(key);
    if (known != extents.cend())
        return *known;
    return *extents.insert(key, DeviceTextExtent(font, text));
}

// The drawing code's calls, handed on to the painting threads a batch at a time.
class CallRecord : public DeviceContext
{
public:
    explicit CallRecord(const DeviceContext& target) { CopyStateFrom(target); }

    // Batch number `index`, once it is handed on; null when the record ended before it.
    const Batch* WaitFor(std::size_t index)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return m_sealed.size() > index || m_finished; });
        return index < m_sealed.size() ? m_sealed[index].get() : nullptr;
    }

    // Hands on the last calls and ends the record.
    void Finish()
    {
        Seal();
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_ready.notify_all();
    }

protected:
    void Render(const DrawCall& call) override
    {
        if (call.op == Op::MoveTo)
            return;
        Entry& e = Add(call.op);
        Batch& b = *m_open;
        e.first = int(b.points.size());
        e.count = call.count;
        b.points.insert(b.points.end(), call.points, call.points + call.count);
        e.rect = call.rect;
        switch (call.op) {
        case Op::LineTo:
        case Op::Polyline:
        case Op::Polygon: {
            const auto [low, high] = std::minmax_element(call.points, call.points + call.count,
                                                         [](const Point& p, const Point& q) { return p.y < q.y; });
            Reach(e, low->y, high->y, true);
            break;
        }
        case Op::Rectangle:
        case Op::Ellipse:
        case Op::Arc:
        case Op::Pie:
            Reach(e, call.rect.top, call.rect.bottom, true);
            break;
        case Op::FillRect:
            e.extra = int(b.brushes.size());
            b.brushes.push_back(*call.brush);
            Reach(e, call.rect.top, call.rect.bottom, false);
            break;
        case Op::TextOut:
            e.extra = int(b.texts.size());
            b.texts.push_back(call.text);
            ReachText(e, call);
            break;
        case Op::StretchImage:
            e.extra = int(b.images.size());
            b.images.push_back({*call.image, call.source});
            Reach(e, call.rect.top, call.rect.bottom, false);
            break;
        case Op::MoveTo:
            break;
        }
    }

    void RenderRects(const Rect* rects, int count, const Brush& brush) override
    {
        Entry& e = Add(Op::FillRect);
        Batch& b = *m_open;
        e.rects = true;
        e.first = int(b.rects.size());
        e.count = count;
        b.rects.insert(b.rects.end(), rects, rects + count);
        e.extra = int(b.brushes.size());
        b.brushes.push_back(brush);
        int lowest = std::numeric_limits<int>::max(), highest = std::numeric_limits<int>::min();
        for (int i = 0; i < count; ++i) {
            lowest = std::min({lowest, rects[i].top, rects[i].bottom});
            highest = std::max({highest, rects[i].top, rects[i].bottom});
        }
        Reach(e, lowest, highest, false);
    }

private:
    Entry& Add(Op op)
    {
        if (m_open->entries.size() >= kBatchCalls)
            Seal();
        Batch& b = *m_open;
        // A fill keeps the state of the call before it where it can: drawing code fills between
        // outlines (a small text's stroke in every part) and would switch states twice a part.
        const bool fill = op == Op::FillRect;
        const int state = fill && !b.entries.empty() && FillsAlike(b.states[std::size_t(b.entries.back().state)], State())
                              ? b.entries.back().state
                              : StateIndex(b);
        Entry& e = b.entries.emplace_back();
        e.op = op;
        e.state = state;
        return e;
    }

    // The batch's state that draws as the context's does now, recorded when none of the last few
    // does: drawing code often goes back and forth between two or three states (an outline's
    // pen and brush, then the ones it gave back).
    int StateIndex(Batch& b)
    {
        const int count = int(b.states.size());
        int found = -1;
        for (int i = count - 1; i >= std::max(0, count - kRecentStates) && found < 0; --i)
            if (DrawsAlike(b.states[std::size_t(i)], State()))
                found = i;
        if (found < 0) {
            b.states.push_back(State());
            found = count;
        }
        if (found != m_rowsState) {
            // Square caps reach half a pen width past an end, mitred joins up to a pen width.
            const double pen =
                State().pen.Kind() == PS_NULL ? 0.0 : std::max(1.0, State().pen.width * std::fabs(ScaleX()));
            m_rows = {ScaleY(), ToDevice({0, 0}).y(), 2.0 + pen};
            m_rowsState = found;
        }
        return found;
    }

    void Seal()
    {
        if (m_open->entries.empty())
            return;
        // Batches are much alike: each starts with the room the last one took.
        const std::size_t states = m_open->states.size(), points = m_open->points.size();
        {
            const std::lock_guard lock(m_mutex);
            m_sealed.push_back(std::move(m_open));
            m_ready.notify_all();
        }
        m_open = std::make_unique<Batch>();
        m_rowsState = -1;
        m_open->entries.reserve(kBatchCalls);
        m_open->states.reserve(states);
        m_open->points.reserve(points);
    }

    // A text's glyphs lie in its box about the reference point, whatever its alignment and
    // escapement: within its width and height of that point, and a font size more takes in what
    // reaches past the box (slants, marks above the cell).
    void ReachText(Entry& e, const DrawCall& call) const
    {
        const QFont font = DeviceFont();
        const Size extent = MeasuredExtent(font, call.text);
        const double reach = double(extent.cx) + extent.cy + font.pixelSize() + 2.0;
        const double y = ToDevice(call.points[0]).y();
        e.top = y - reach;
        e.bottom = y + reach;
    }

    // The device rows between logical rows a and b, widened by what a pen or rounding adds.
    void Reach(Entry& e, int a, int b, bool stroked) const
    {
        const double ya = a * m_rows.scale + m_rows.offset, yb = b * m_rows.scale + m_rows.offset;
        const double margin = stroked ? m_rows.strokeMargin : 2.0;
        e.top = std::min(ya, yb) - margin;
        e.bottom = std::max(ya, yb) + margin;
    }

    // Device rows under the newest state: row = logical row * scale + offset.
    struct Rows
    {
        double scale = 1.0;
        double offset = 0.0;
        double strokeMargin = 2.0;
    } m_rows;
    // The state of the open batch that m_rows was worked out for.
    int m_rowsState = -1;
    std::unique_ptr<Batch> m_open = std::make_unique<Batch>();
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::unique_ptr<Batch>> m_sealed; // guarded by m_mutex
    bool m_finished = false;                      // guarded by m_mutex
};

// One band of the image: a painter on all of the image's pixels, clipped to rows top to bottom.
struct Band
{
    Band(uchar* bits, int width, int height, qsizetype bytesPerLine, QImage::Format format, int from, int to)
        : image(bits, width, height, bytesPerLine, format), painter(&image), top(from), bottom(to - 1)
    {
        painter.SetBand(QRect(0, from, width, to - from));
    }
    QImage image;
    PainterDC painter;
    int top;
    int bottom;
};

// The painting threads, each with its bands of the image, replaying the record's batches as
// they come; they are waited for however the drawing code ends.
class BandPainters
{
public:
    BandPainters(QImage& image, CallRecord& record, int threads)
        : m_record(record), m_job(std::min(threads, BandCount(image, threads)), Painter(image, record, threads))
    {
    }
    // Whether the painting threads are at work (else the picture must be painted straight).
    bool Started() const { return m_job.Started(); }
    BandPainters(const BandPainters&) = delete;
    BandPainters& operator=(const BandPainters&) = delete;
    ~BandPainters()
    {
        m_record.Finish();
        m_job.Wait();
    }

private:
    static int BandCount(const QImage& image, int threads)
    {
        return std::min(threads * kBandsPerThread, image.height() / kMinBandHeight);
    }

    // The work of painting thread t: bands t, t + threads, … of the image.
    static std::function<void(int)> Painter(QImage& image, CallRecord& record, int threads)
    {
        const int bands = BandCount(image, threads);
        threads = std::min(threads, bands);
        uchar* const bits = image.bits();
        const int width = image.width(), height = image.height();
        const qsizetype bytesPerLine = image.bytesPerLine();
        const QImage::Format format = image.format();
        return [=, &record](int t) {
            std::deque<Band> mine;
            for (int band = t; band < bands; band += threads)
                mine.emplace_back(bits, width, height, bytesPerLine, format, height * band / bands,
                                  height * (band + 1) / bands);
            for (std::size_t k = 0; const Batch* batch = record.WaitFor(k); ++k)
                for (Band& band : mine)
                    batch->Replay(band.painter, band.top, band.bottom);
        };
    }

    CallRecord& m_record;
    PaintingJob m_job;
};

} // namespace

void PaintInBands(DeviceContext& dc, const std::function<void(DeviceContext&)>& paint)
{
    auto* target = dynamic_cast<PainterDC*>(&dc);
    QImage* image = target ? target->OwnImage() : nullptr;
    // The drawing code keeps one core; the others paint.
    const int painters = int(std::min(kMaxThreads, platform::threads::UsableCores())) - 1;
    if (!image || painters < 1 || image->height() < 2 * kMinBandHeight || image->depth() < 8 ||
        image->devicePixelRatio() != 1.0) {
        paint(dc);
        return;
    }
    CallRecord record(dc);
    {
        const BandPainters painting(*image, record, painters);
        if (!painting.Started()) {
            paint(dc);
            return;
        }
        paint(record);
    }
    dc.CopyStateFrom(record);
}

} // namespace platform::gdi
