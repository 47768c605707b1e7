// The play loop waiting for the player: processor use over two seconds and the delay from a queued
// click to its card turning face up, each beside the same figure for a loop that polls without
// waiting, its anchor, measured in the same run. --short: a fifth of the time and 20 clicks, to see that
// it still runs.
#include "worker/GameThread.h"

#include "core/Thread.h"
#include "tests/support/SleepGate.h"
#include "tests/support/ShortOption.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

auto g_idleTime = std::chrono::milliseconds(2000);
int g_nClicks = 500;

// Remembers when each repaint was asked for; the first one of a click comes right after its flip.
class CTimingWnd : public CWnd {
public:
    BOOL InvalidateRect(const RECT*, BOOL) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_times.push_back(Clock::now());
        }
        m_cv.notify_all();
        return TRUE;
    }

    std::size_t Count()
    {
        std::lock_guard lock(m_mutex);
        return m_times.size();
    }

    Clock::time_point WaitFor(std::size_t nth)
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [&] { return m_times.size() >= nth; });
        return m_times[nth - 1];
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Clock::time_point> m_times;
};

// The anchor: a play loop that starts the next pass at once, whether or not a click is queued.
class CBusyLoopGame : public CGameThread {
public:
    ~CBusyLoopGame() override
    {
        RequestStop();
        WaitForEnd();
    }

    void Run() override
    {
        m_pBoard->RemoveAllCards();
        m_pBoard->Deal(5);
        m_pBoard->Shuffle();
        m_pBoard->LayOut(2, 5);
        m_pBoard->TurnAllDown();
        GetOwner()->InvalidateRect(nullptr, TRUE);
        GetOwner()->InvalidateRect(nullptr, TRUE);
        GetOwner()->InvalidateRect(nullptr, TRUE);
        for (;;) {
            if (m_clickQueue.GetCount() > 0) {
                std::unique_ptr<CClickEvent> pClick(m_clickQueue.DetachHead());
                HandleClick(pClick->m_x, pClick->m_y);
                Evaluate();
            }
            if (m_pBoard->GetCardCount() == 0)
                break;
            CheckPoint();
        }
    }
};

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A game of the given kind on a laid-out board, past its preview (the sleeps take no time here) and
// waiting in its play loop.
template <typename TGame>
struct CWaitingGame {
    CWaitingGame()
    {
        board.SetBoardRect(RECT{10, 10, 411, 461});
        game.SetOwner(&window);
        game.m_pBoard = &board;
        board.m_bInGame = TRUE;
        game.Start();
        window.WaitFor(3);
    }
    ~CWaitingGame()
    {
        game.RequestStop();
        game.WaitForEnd();
        board.RemoveAllCards();
    }

    // First, so that the sleeps take no time from before the game starts until after it has gone.
    CSleepHookScope sleepHook{[](DWORD) {}};
    CCardBoard board;
    CTimingWnd window;
    TGame game;
};

template <typename TGame>
double IdleCpuPercent()
{
    CWaitingGame<TGame> waiting;
    const double dCpuBefore = ProcessCpuSeconds();
    const Clock::time_point before = Clock::now();
    std::this_thread::sleep_for(g_idleTime);
    const double dWall = std::chrono::duration<double>(Clock::now() - before).count();
    return 100.0 * (ProcessCpuSeconds() - dCpuBefore) / dWall;
}

struct Latency {
    double dMedianUs = 0;
    double dP99Us = 0;
};

template <typename TGame>
Latency ClickLatency(int nClicks)
{
    CWaitingGame<TGame> waiting;
    POINT point{};
    {
        CSingleLock lock(waiting.board.GetCardTableLock(), TRUE);
        const RECT rc = waiting.board.m_cards.GetAt(0)->m_rect;
        point = POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    std::vector<double> samples;
    for (int i = 0; i < nClicks; ++i) {
        // Give the loop time to settle into its wait, as between a player's clicks.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::size_t nSeen = waiting.window.Count();
        const Clock::time_point clicked = Clock::now();
        waiting.game.AddClick(point.x, point.y);
        const Clock::time_point turned = waiting.window.WaitFor(nSeen + 1);
        samples.push_back(std::chrono::duration<double, std::micro>(turned - clicked).count());
        // The same card again turns it back down, ready for the next sample.
        waiting.window.WaitFor(nSeen + 2);
        waiting.game.AddClick(point.x, point.y);
        waiting.window.WaitFor(nSeen + 4);
    }
    std::sort(samples.begin(), samples.end());
    Latency latency;
    latency.dMedianUs = samples[samples.size() / 2];
    latency.dP99Us = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    return latency;
}

void BM_IdlePlayCpu(benchmark::State& state)
{
    for (auto _ : state) {
        state.counters["waiting_cpu_pct"] = IdleCpuPercent<CGameThread>();
        state.counters["busy_loop_cpu_pct"] = IdleCpuPercent<CBusyLoopGame>();
    }
}
BENCHMARK(BM_IdlePlayCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_ClickToFaceUp(benchmark::State& state)
{
    for (auto _ : state) {
        const Latency waiting = ClickLatency<CGameThread>(g_nClicks);
        const Latency busy = ClickLatency<CBusyLoopGame>(g_nClicks);
        state.counters["waiting_median_us"] = waiting.dMedianUs;
        state.counters["waiting_p99_us"] = waiting.dP99Us;
        state.counters["busy_loop_median_us"] = busy.dMedianUs;
        state.counters["busy_loop_p99_us"] = busy.dP99Us;
    }
}
BENCHMARK(BM_ClickToFaceUp)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    if (TakeShortOption(argc, argv)) {
        g_idleTime = std::chrono::milliseconds(400);
        g_nClicks = 20;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
