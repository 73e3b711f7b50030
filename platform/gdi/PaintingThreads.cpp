#include "platform/gdi/PaintingThreads.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform::gdi {

namespace {

// The kept threads: each waits for a job that has work for its number.
class Crew
{
public:
    // Never destroyed: the threads wait for work until the process ends.
    static Crew& Get()
    {
        static Crew* crew = new Crew;
        return *crew;
    }

    bool Start(int count, std::function<void(int)> work)
    {
        const std::lock_guard lock(m_mutex);
        if (m_busy || !Grow(count))
            return false;
        m_busy = true;
        m_work = std::move(work);
        m_count = count;
        m_running = count;
        ++m_job;
        m_wake.notify_all();
        return true;
    }

    void Wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return m_running == 0; });
        m_work = nullptr;
        m_busy = false;
    }

private:
    Crew() = default;

    // At least count threads, made under m_mutex before the job they are made for is posted;
    // false when the system would not start them.
    bool Grow(int count)
    {
        try {
            while (int(m_threads.size()) < count) {
                const int number = int(m_threads.size());
                const std::uint64_t last = m_job;
                m_threads.emplace_back([this, number, last] { Serve(number, last); });
            }
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    // Runs the thread's share of every job after job `seen`.
    void Serve(int number, std::uint64_t seen)
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_job != seen; });
            seen = m_job;
            if (number >= m_count)
                continue;
            // The job's work stays until every thread of it is done.
            const std::function<void(int)>& work = m_work;
            lock.unlock();
            work(number);
            lock.lock();
            if (--m_running == 0)
                m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    // The job under way, guarded by m_mutex.
    std::function<void(int)> m_work;
    std::uint64_t m_job = 0;
    int m_count = 0;
    int m_running = 0;
    bool m_busy = false;
};

} // namespace

PaintingJob::PaintingJob(int count, std::function<void(int)> work)
    : m_started(count > 0 && Crew::Get().Start(count, std::move(work)))
{
}

PaintingJob::~PaintingJob() { Wait(); }

void PaintingJob::Wait()
{
    if (!m_started)
        return;
    Crew::Get().Wait();
    m_started = false;
}

} // namespace platform::gdi
