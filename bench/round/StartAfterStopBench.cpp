// Start pressed right after Stop, while the stopped game's thread is still inside its preview wait:
// the time the window's thread spends in the Start button's work (ending that thread, clearing the
// board, beginning the next) and the time from the press until the new deal asks for its first
// paint, each beside a Start pressed while no thread exists, measured in the same run. --short: ten
// presses, to see that it still runs.
#include "worker/GameThread.h"

#include "tests/support/BoardGeometry.h"
#include "tests/support/ShortOption.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int g_nSamples = 300;

// Remembers when the worker last asked for a repaint.
class CTimingWnd : public CWnd {
public:
    BOOL InvalidateRect(const RECT*, BOOL) override
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_nCount;
            m_last = Clock::now();
        }
        m_cv.notify_all();
        return TRUE;
    }

    int Count()
    {
        std::lock_guard lock(m_mutex);
        return m_nCount;
    }

    Clock::time_point WaitBeyond(int nCount)
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [&] { return m_nCount > nCount; });
        return m_last;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_nCount = 0;
    Clock::time_point m_last;
};

struct Sample {
    double dInStartUs;
    double dToDealUs;
};

struct CGame {
    CGame()
    {
        board.SetBoardRect(ComputeBoardGeometry(kTestDisplayBaseUnits).rcBoard);
        game.SetOwner(&window);
        game.m_pBoard = &board;
    }
    ~CGame()
    {
        game.StopAndWait();
        board.RemoveAllCards();
    }

    // The drawn Start button's work on the window's thread.
    void PressStart()
    {
        game.StopAndWait();
        board.RemoveAllCards();
        board.m_bInGame = TRUE;
        game.Start();
    }

    // With bAfterStop, a game is first begun and stopped inside the first wait of its preview.
    Sample Measure(bool bAfterStop)
    {
        if (bAfterStop) {
            const int nBefore = window.Count();
            PressStart();
            window.WaitBeyond(nBefore);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // into its wait
            board.m_bInGame = FALSE;
            game.RequestStop();
        } else {
            game.StopAndWait();
        }
        const int nSeen = window.Count();
        const Clock::time_point pressed = Clock::now();
        PressStart();
        const Clock::time_point returned = Clock::now();
        const Clock::time_point dealt = window.WaitBeyond(nSeen);
        return Sample{std::chrono::duration<double, std::micro>(returned - pressed).count(),
            std::chrono::duration<double, std::micro>(dealt - pressed).count()};
    }

    CCardBoard board;
    CTimingWnd window;
    CGameThread game;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Percentile99(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

}  // namespace

int main(int argc, char** argv)
{
    if (TakeShortOption(argc, argv))
        g_nSamples = 10;
    CGame game;
    std::vector<double> idleInStart, idleToDeal, stoppedInStart, stoppedToDeal;
    // Interleaved, so that a busy moment of the machine falls on both.
    for (int i = 0; i < g_nSamples; ++i) {
        const Sample idle = game.Measure(false);
        const Sample stopped = game.Measure(true);
        idleInStart.push_back(idle.dInStartUs);
        idleToDeal.push_back(idle.dToDealUs);
        stoppedInStart.push_back(stopped.dInStartUs);
        stoppedToDeal.push_back(stopped.dToDealUs);
    }
    std::printf("Start, %d presses each; median and 99th percentile in microseconds\n", g_nSamples);
    std::printf("%-44s %10s %10s %10s %10s\n", "", "idle", "after Stop", "ratio", "");
    std::printf("%-44s %10.1f %10.1f %9.2fx  median\n", "window's thread inside Start", Median(idleInStart),
        Median(stoppedInStart), Median(stoppedInStart) / Median(idleInStart));
    std::printf("%-44s %10.1f %10.1f %9.2fx  p99\n", "", Percentile99(idleInStart), Percentile99(stoppedInStart),
        Percentile99(stoppedInStart) / Percentile99(idleInStart));
    std::printf("%-44s %10.1f %10.1f %9.2fx  median\n", "press to the new deal's first repaint request",
        Median(idleToDeal), Median(stoppedToDeal), Median(stoppedToDeal) / Median(idleToDeal));
    std::printf("%-44s %10.1f %10.1f %9.2fx  p99\n", "", Percentile99(idleToDeal), Percentile99(stoppedToDeal),
        Percentile99(stoppedToDeal) / Percentile99(idleToDeal));
    return 0;
}
