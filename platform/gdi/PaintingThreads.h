// The threads that paint the bands of a picture, kept from one paint to the next: a paint
// neither waits for threads to start nor finds them without the fonts and glyphs that the
// last paint laid out (Qt keeps those per thread).
#pragma once

#include <functional>

namespace platform::gdi {

// One piece of work run on `count` kept threads at once, work(0) … work(count - 1); the
// destructor waits for it. Only one job has the threads at a time: another paint meanwhile (a
// paint within a paint, or on another thread) finds none and paints straight.
class PaintingJob
{
public:
    PaintingJob(int count, std::function<void(int)> work);
    PaintingJob(const PaintingJob&) = delete;
    PaintingJob& operator=(const PaintingJob&) = delete;
    ~PaintingJob();

    // Whether the work runs: false when the threads are taken or the system would not start them.
    bool Started() const { return m_started; }
    // Waits until every work(i) has returned; the threads are free for the next job.
    void Wait();

private:
    bool m_started = false;
};

} // namespace platform::gdi
