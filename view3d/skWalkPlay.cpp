/*
 * Works out how long a play lasts, what the camera shows at a given time and how many frames are
 * due. Prepare sets m_total in milliseconds, SetupRange then fixes start and end, and the worker
 * alternates SetTime and DrawFrame. The track play gives the engine a path of keys and asks it for
 * the camera at each time, whereas the look-around turns the view by the difference from the
 * previous time, so its steps build on one another.
 */
#include "view3d/skWalkPlay.h"

#include "core/skPrimitiveList.h"
#include "elements/track/skTrack.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/numeric/CheckedConvert.h"
#include "view3d/skViewChild.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

using namespace platform::engine3d;

namespace {

// The process-wide frame clock: frames per second and the tick base in milliseconds.
std::atomic<std::uint32_t> g_rate{60};
std::atomic<std::uint32_t> g_base{0};

std::uint32_t tickCount()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return std::uint32_t(clock.elapsed());
}

constexpr double kSpeedFactor = 0.12;     // mm per millisecond for each step of the walk speed
constexpr double kSlowestSpeed = 0.6;     // what a speed of 0.001 or less walks
constexpr double kTurnStretch = 3000.0;   // the view turns toward the next camera along at most this
constexpr double kStraightHalf = 100.0;   // up to twice this the view turns all the way
constexpr std::uint32_t kTurnMilliseconds = 25000; // one look-around turn at speed 1
// The longest a track's walk lasts on its clock, in milliseconds (a day): cameras a thousand
// kilometres apart at the slowest speed would take months, past what the clock counts.
constexpr std::uint64_t kLongestWalk = 24ull * 60 * 60 * 1000;

CameraView cameraOf(const sk3DViewPoint& p)
{
    CameraView view;
    view.eye = {float(p.Eye[0]), float(p.Eye[1]), float(p.Eye[2])};
    view.direction = {float(p.Direction[0]), float(p.Direction[1]), float(p.Direction[2])};
    view.viewAngle = float(p.ViewAngle);
    view.twist = float(p.Twist);
    view.distance = float(p.Distance);
    return view;
}

} // namespace

void SetFrameClock(std::uint32_t framesPerSecond)
{
    g_rate = framesPerSecond == 0 ? 60 : framesPerSecond;
    g_base = tickCount();
}

std::uint32_t ViewFrameTick()
{
    const std::uint32_t rate = g_rate.load(), base = g_base.load();
    // At rate 60 with 40 ms elapsed, n is 60 * 40 / 1000 = 2; the base advances by 2 * 1000 / 60 =
    // 33 ms, leaving 7 ms for the next call.
    const std::uint32_t n = rate * (tickCount() - base) / 1000;
    g_base = base + n * 1000 / rate;
    return n;
}

std::unique_ptr<skWalkPlay> skWalkPlay::Create(int kind, skViewChild& view, IWalkPlaySink& sink, int framesPerSecond,
                                               bool recording, std::uint32_t start, std::uint32_t end)
{
    std::unique_ptr<skWalkPlay> play;
    skPrimitiveList* list = skViewChild::DocumentList();
    auto* track = list && (kind == TrackPlay || kind == SingleFrame) ? dynamic_cast<skTrack*>(list->GetCurrentTrack())
                                                                      : nullptr;
    // The play keeps a reference to the track's cameras, not a copy, so the track must outlive it.
    if (track)
        play = std::make_unique<skWalkPlayTrack>(view, sink, track->ViewPoints);
    else
        play = std::make_unique<skWalkPlayAround>(view, sink);
    play->m_kind = kind;
    play->m_framesPerSecond = framesPerSecond;
    play->m_recording = recording;
    play->m_start = start;
    play->m_end = end;
    return play;
}

void skWalkPlay::NotifyProgress() { m_sink.ShowProgress(m_current, m_end); }

// Needs m_total. Recording uses the requested range with its end cut to m_total; live play ignores
// that range and runs from the slider to the end. False when the start lies past the end.
bool skWalkPlay::SetupRange()
{
    m_frameCounter = 0;
    if (m_recording) {
        SetTime(m_start);
        if (m_end == kToTheEnd || m_end > m_total)
            m_end = m_total;
    } else {
        ReadSlider();
        m_start = m_current;
        m_end = m_total;
    }
    return m_start <= m_current && m_current <= m_end;
}

void skWalkPlay::ReadSlider()
{
    // The -1 of a missing walk bar starts at 0; position 25 of a 20000 ms play gives 5000.
    const int position = std::max(0, m_sink.SliderPosition());
    m_current = std::uint32_t(std::uint64_t(m_total) * std::uint32_t(position) / 100);
}

int skWalkPlay::UpdateSlider()
{
    // Whole percent plus one, capped at 100: 5000 of 20000 gives 26, and the end gives 100, not
    // 101.
    const int value = m_total == 0 ? 0 : std::min<int>(100, int(std::uint64_t(m_current) * 100 / m_total) + 1);
    m_sink.SetSlider(value);
    return value;
}

void skWalkPlay::WriteAviFrame()
{
    if (m_recording)
        m_view.Engine().EngineWriteAviFrame(m_aviHandle, 3, int(m_frameCounter));
}

skWalkPlayTrack::skWalkPlayTrack(skViewChild& view, IWalkPlaySink& sink, const sk3DViewPointArray& cameras)
    : skWalkPlay(view, sink), m_cameras(cameras)
{
}

bool skWalkPlayTrack::Prepare(int speed, int)
{
    IEngine3D& engine = m_view.Engine();
    engine.EngineResetPaths();
    m_keys.clear();
    m_path = engine.EngineNewPath();
    m_total = 0;
    if (m_path < 0 || m_cameras.GetSize() == 0)
        return false;
    std::uint64_t total = 0;
    const auto addTime = [&total](double span) {
        total += platform::numeric::TruncatedClamped<std::uint32_t>(span, 0u);
    };
    // Speed 5 walks 0.6 mm per millisecond. A zero or negative speed gets 0.6 too, which keeps the
    // divisions by v below from a zero.
    double v = speed * kSpeedFactor;
    if (v <= 0.001)
        v = kSlowestSpeed;
    const auto addKey = [&](const CameraView& view, double span) {
        const int key = engine.EngineNewView(m_path);
        if (key < 0)
            return;
        // Records the keys the engine granted, for Release to delete.
        m_keys.push_back(key);
        engine.EngineSetPathKey(m_path, key, view, span);
    };
    for (int i = 0; i < m_cameras.GetSize(); ++i) {
        const sk3DViewPoint& p = m_cameras.GetAt(i);
        const CameraView here = cameraOf(p);
        if (i + 1 == m_cameras.GetSize()) {
            addKey(here, 0.0);
            addKey(here, 0.0);
            break;
        }
        const sk3DViewPoint& q = m_cameras.GetAt(i + 1);
        // Distance on the plan: a difference in height adds no time.
        const double dx = p.Eye[0] - q.Eye[0], dy = p.Eye[1] - q.Eye[1];
        const double h = std::hypot(dx, dy);
        double l = h / 2.0;
        addKey(here, 0.0);
        if (l <= kStraightHalf) {
            addKey(here, h / v);
            addTime(h / v);
            continue;
        }
        // The view keeps this camera's orientation and turns to the next one's only along the
        // last stretch.
        l = std::min(l, kTurnStretch);
        // For h = 10000 and v = 0.6, l is 3000: about 11666 ms with this camera's orientation,
        // then 5000 ms of turning.
        addKey(here, (h - l) / v);
        CameraView turn = here;
        // The turning point lies l before the next eye on the plan line: with eyes at x 0 and
        // 10000 and l = 3000, at x 7000. Its height and direction are still this camera's.
        turn.eye.x = float(q.Eye[0] + l * dx / h);
        turn.eye.y = float(q.Eye[1] + l * dy / h);
        addKey(turn, l / v);
        addTime((h - l) / v);
        addTime(l / v);
    }
    m_total = std::uint32_t(std::min(total, kLongestWalk));
    // Zero for a single camera, or for cameras that share one plan position: nothing to play.
    return m_total != 0;
}

void skWalkPlayTrack::Release()
{
    IEngine3D& engine = m_view.Engine();
    // Keys go before the path that holds them. The destructor calls Release again after the worker
    // has, hence the reset of list and handle below.
    for (auto it = m_keys.rbegin(); it != m_keys.rend(); ++it)
        engine.EngineDeleteView(m_path, *it);
    if (m_path >= 0)
        engine.EngineDeletePath(m_path);
    m_path = kNoGroup;
    m_keys.clear();
}

bool skWalkPlayTrack::DrawFrame()
{
    std::lock_guard lock(m_lock);
    IEngine3D& engine = m_view.Engine();
    engine.EngineSetClock(double(m_current));
    CameraView camera;
    if (engine.EngineGetPathCamera(m_path, double(m_current), camera) == kOk) {
        camera.name.clear();
        engine.EngineSetCamera(camera);
    }
    m_view.Redraw();
    WriteAviFrame();
    m_sink.ShowWalker(camera.eye.x, camera.eye.y);
    NotifyProgress();
    UpdateSlider();
    return true;
}

bool skWalkPlayAround::Prepare(int speed, int)
{
    // Speed 5 gives 5000 ms for a full turn; speeds below 1 count as 1.
    m_total = kTurnMilliseconds / std::uint32_t(std::max(1, speed));
    return true;
}

void skWalkPlayAround::SetTime(std::uint32_t time)
{
    if (m_total != 0 && m_kind != SingleFrame && time != 0) {
        // With m_total 5000, going from 1000 to 1250 turns 250 * 360 / 5000 = 18 degrees. The cap
        // at m_total stops the last step at the full turn.
        const double turned = double(std::min(m_total, time)) - double(m_current);
        m_view.Engine().EngineLookAround(float(turned * 360.0 / m_total));
    }
    // Stored without the cap, as the worker ends the play once m_current has passed m_end.
    m_current = time;
}

bool skWalkPlayAround::DrawFrame()
{
    static std::mutex stepLock; // one look-around step at a time in the process
    std::lock_guard lock(stepLock);
    if (m_kind == SingleFrame) {
        const int position = std::max(0, m_sink.SliderPosition());
        // Turns by the slider's change since the last play: from 25 to 50 is 90 degrees, and
        // moving back gives a negative angle.
        m_view.Engine().EngineLookAround(float((position - m_sink.LastSliderPosition()) / 100.0 * 360.0));
    }
    m_view.Redraw();
    {
        std::lock_guard frameLock(m_lock);
        WriteAviFrame();
    }
    NotifyProgress();
    UpdateSlider();
    return true;
}
