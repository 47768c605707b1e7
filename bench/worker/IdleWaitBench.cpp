// An idle worker waiting for clicks: its CPU use over two seconds, and the delay before it takes a click.
// --short: a fifth of a second and 20 clicks, to see that it still runs.
#include "worker/ControlThread.h"

#include "tests/support/ShortOption.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int g_nClicks = 1000;
auto g_idleTime = std::chrono::milliseconds(2000);

double Seconds(const timeval& tv)
{
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

double ThreadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Loops as the game round does: take a click when there is one, otherwise wait for the next.
class CIdleWorker : public CControlThread {
public:
    ~CIdleWorker() override
    {
        RequestStop();
        WaitForEnd();
    }
    void Run() override
    {
        m_dCpuAtStart = ThreadCpuSeconds();
        m_wallAtStart = Clock::now();
        m_thread = pthread_self();
        m_bStarted = true;
        m_bStarted.notify_all();
        try {
            for (;;) {
                CheckPoint();
                if (m_clickQueue.GetCount() > 0) {
                    std::unique_ptr<CClickEvent> pClick(m_clickQueue.DetachHead());
                    m_takenAt[static_cast<std::size_t>(pClick->m_x)] = Clock::now();
                    ++m_nTaken;
                    m_nTaken.notify_all();
                } else {
                    WaitForWork();
                }
            }
        } catch (...) {
            m_dCpuAtEnd = ThreadCpuSeconds();
            m_wallAtEnd = Clock::now();
            throw;
        }
    }

    std::atomic<bool> m_bStarted{false};
    std::atomic<int> m_nTaken{0};
    pthread_t m_thread{};
    std::vector<Clock::time_point> m_takenAt = std::vector<Clock::time_point>(static_cast<std::size_t>(g_nClicks));
    double m_dCpuAtStart = 0;
    double m_dCpuAtEnd = 0;
    Clock::time_point m_wallAtStart;
    Clock::time_point m_wallAtEnd;
};

double CpuClockSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void MeasureIdle()
{
    CIdleWorker worker;
    worker.Start();
    worker.m_bStarted.wait(false);
    clockid_t clock{};
    pthread_getcpuclockid(worker.m_thread, &clock);
    const double dCpu0 = CpuClockSeconds(clock);
    const Clock::time_point wall0 = Clock::now();
    std::this_thread::sleep_for(g_idleTime);
    const double dCpu = CpuClockSeconds(clock) - dCpu0;
    const double dWall = std::chrono::duration<double>(Clock::now() - wall0).count();
    worker.RequestStop();
    worker.WaitForEnd();
    const double dWallRun = std::chrono::duration<double>(worker.m_wallAtEnd - worker.m_wallAtStart).count();
    std::printf("idle wait, untimed as the game round's, %.3f s wall:\n", dWall);
    std::printf("  thread CPU clock:       %.6f CPU s = %.5f CPU s per wall s (%.3f %% of one core)\n", dCpu,
        dCpu / dWall, 100.0 * dCpu / dWall);
    std::printf("  getrusage RUSAGE_THREAD: %.6f CPU s over %.3f s = %.5f CPU s per wall s\n",
        worker.m_dCpuAtEnd - worker.m_dCpuAtStart, dWallRun, (worker.m_dCpuAtEnd - worker.m_dCpuAtStart) / dWallRun);
}

void MeasureClickLatency()
{
    CIdleWorker worker;
    worker.Start();
    worker.m_bStarted.wait(false);
    std::vector<Clock::time_point> sentAt(static_cast<std::size_t>(g_nClicks));
    for (int i = 0; i < g_nClicks; ++i) {
        // Let the worker go back to its wait, where a real click finds it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sentAt[static_cast<std::size_t>(i)] = Clock::now();
        worker.AddClick(i, 0);
        for (int n = worker.m_nTaken; n <= i; n = worker.m_nTaken)
            worker.m_nTaken.wait(n);
    }
    worker.RequestStop();
    worker.WaitForEnd();
    std::vector<double> delays;
    for (std::size_t i = 0; i < sentAt.size(); ++i)
        delays.push_back(std::chrono::duration<double, std::micro>(worker.m_takenAt[i] - sentAt[i]).count());
    std::sort(delays.begin(), delays.end());
    std::printf("click taken after AddClick, %d clicks: median %.1f us, 99th percentile %.1f us, max %.1f us\n",
        g_nClicks, delays[delays.size() / 2], delays[delays.size() * 99 / 100], delays.back());
}

}  // namespace

int main(int argc, char** argv)
{
    if (TakeShortOption(argc, argv)) {
        g_nClicks = 20;
        g_idleTime = std::chrono::milliseconds(200);
    }
    MeasureIdle();
    MeasureClickLatency();
    return 0;
}
