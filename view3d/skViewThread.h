// The walk-play worker of the 3D window: it takes over the engine's drawing, advances a play
// object from a clock, draws frame after frame and, when recording, writes each frame into
// an AVI file. It touches no window: progress, the slider, the walker mark and the end report
// reach the user-interface thread through queued signals. It is stopped cooperatively only
// (RequestStop); whatever ends it, an AVI it began is closed.
#pragma once

#include "view3d/skWalkPlay.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class skViewChild;

class skViewThread : public QThread, private IWalkPlaySink
{
    Q_OBJECT
public:
    // What the frame needs to know when the worker has ended.
    struct Outcome
    {
        bool recording = false;
        int aviResult = 0;     // 0 begun, 1 the compression choice cancelled, else the failure
        bool aborted = false;  // Escape or a cancelled compression choice
    };

    struct Request
    {
        int kind = skWalkPlay::TrackPlay;
        int framesPerSecond = 60;
        bool recording = false;
        QString aviPath;
        int aviWidth = 0, aviHeight = 0;
        std::uint32_t start = 0, end = skWalkPlay::kToTheEnd;
        int sliderPosition = -1;     // the walk bar's slider when the play was asked for
        int lastSliderPosition = 0;  // the slider value the last play set
        QString aviCaption;          // "ビデオの圧縮"
    };

    skViewThread(skViewChild& view, const Request& request, QObject* parent = nullptr);
    ~skViewThread() override;

    void RequestStop() { m_stop = true; }
    void SetAborted() { m_aborted = true; }
    bool IsStopRequested() const { return m_stop; }
    int Kind() const { return m_kind.load(); }
    void SetKind(int kind) { m_kind = kind; }
    const Outcome& GetOutcome() const { return m_outcome; }

signals:
    void progress(quint32 current, quint32 end);
    void sliderMoved(int value);
    void walkerMoved(double x, double y);
    void walkerErased();
    // The worker ended (emitted last, from the worker).
    void playEnded();

protected:
    void run() override;

private:
    int SliderPosition() const override { return m_request.sliderPosition; }
    int LastSliderPosition() const override { return m_request.lastSliderPosition; }
    void SetSlider(int value) override { emit sliderMoved(value); }
    void ShowProgress(std::uint32_t current, std::uint32_t end) override { emit progress(current, end); }
    void ShowWalker(double x, double y) override { emit walkerMoved(x, y); }
    void Play();
    void Finish();

    skViewChild& m_view;
    Request m_request;
    std::unique_ptr<skWalkPlay> m_play;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_aborted{false};
    std::atomic<int> m_kind;
    Outcome m_outcome;
    bool m_aviOpen = false;
};
