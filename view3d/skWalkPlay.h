// The play objects of the walk-play worker: a walk along the current track's cameras
// (skWalkPlayTrack) or a turn on the spot (skWalkPlayAround). The worker advances one from a
// clock and draws frame after frame; everything a frame tells the windows (progress, the
// play slider, the walker mark on the plan) goes out through the sink, which the worker turns
// into queued signals for the user-interface thread.
#pragma once

#include "platform/engine3d/EngineTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class sk3DViewPointArray;
class skViewChild;

// What a play reports while it runs, and the play position it starts from.
class IWalkPlaySink
{
public:
    virtual ~IWalkPlaySink() = default;
    // The play slider's value when the play was asked for (0..100; -1 without a walk bar).
    virtual int SliderPosition() const = 0;
    // The slider value the last frame set (the frame remembers it between plays).
    virtual int LastSliderPosition() const = 0;
    virtual void SetSlider(int value) = 0;
    virtual void ShowProgress(std::uint32_t current, std::uint32_t end) = 0;
    virtual void ShowWalker(double x, double y) = 0;
};

// Whole frame periods since the last call at the process-wide rate; the remainder below one
// period is carried over. SetFrameClock sets the rate (0: 60) and the base to now.
std::uint32_t ViewFrameTick();
void SetFrameClock(std::uint32_t framesPerSecond);

class skWalkPlay
{
public:
    enum Kind { LookAround = 18, TrackPlay = 19, Stopped = 20, SingleFrame = 23 };
    static constexpr std::uint32_t kToTheEnd = 0xFFFFFFFFu;

    virtual ~skWalkPlay() = default;
    virtual void SetTime(std::uint32_t time) { m_current = time; }
    // Builds the play for the walk speed (1..10); false when there is nothing to play.
    virtual bool Prepare(int speed, int) = 0;
    virtual void Release() {}
    virtual bool DrawFrame() = 0;
    virtual void NotifyProgress();

    // A track play when the document has a current track and the kind is 19 or 23, else a
    // look-around.
    static std::unique_ptr<skWalkPlay> Create(int kind, skViewChild& view, IWalkPlaySink& sink, int framesPerSecond,
                                              bool recording, std::uint32_t start, std::uint32_t end);

    bool SetupRange();
    void ReadSlider();
    int UpdateSlider();

    int m_framesPerSecond = 60;
    std::uint32_t m_start = 0;
    std::uint32_t m_end = kToTheEnd;
    std::uint32_t m_current = 0;
    std::uint32_t m_frameCounter = 0;
    std::uint32_t m_total = 0;
    bool m_recording = false;
    int m_kind = TrackPlay;
    int m_aviHandle = 0;

protected:
    skWalkPlay(skViewChild& view, IWalkPlaySink& sink) : m_view(view), m_sink(sink) {}
    // The AVI frame of the current step, when recording.
    void WriteAviFrame();

    skViewChild& m_view;
    IWalkPlaySink& m_sink;
    std::mutex m_lock;
    int m_lastSlider = 0;
};

class skWalkPlayTrack : public skWalkPlay
{
public:
    skWalkPlayTrack(skViewChild& view, IWalkPlaySink& sink, const sk3DViewPointArray& cameras);
    ~skWalkPlayTrack() override { Release(); }
    bool Prepare(int speed, int) override;
    void Release() override;
    bool DrawFrame() override;

private:
    const sk3DViewPointArray& m_cameras;
    platform::engine3d::Handle m_path = platform::engine3d::kNoGroup;
    std::vector<int> m_keys;
};

class skWalkPlayAround : public skWalkPlay
{
public:
    skWalkPlayAround(skViewChild& view, IWalkPlaySink& sink) : skWalkPlay(view, sink) {}
    void SetTime(std::uint32_t time) override;
    bool Prepare(int speed, int) override;
    bool DrawFrame() override;
};
