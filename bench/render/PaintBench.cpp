// One full repaint of the game screen (the board drawn off-screen, the Stop surface, both copies)
// at the window's layout, beside the bare copy of the same two areas, over 1000 frames each (--short:
// 10, to see that it still runs).
#include "tests/support/GameScene.h"
#include "tests/support/ShortOption.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_nFrames = 1000;

double Percentile99(const std::vector<double>& times)
{
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
}

struct CGameWindow {
    CGameWindow() : window(CBoardLayout::Get().nClientWidth, CBoardLayout::Get().nClientHeight, RGB(240, 240, 240))
    {
        SetUpGameScene(board);
        board.Paint(window.GetDC(), "");
    }
    ~CGameWindow() { board.RemoveAllCards(); }
    CCardBoard board;
    CFrameSurface window;
};

void BM_PaintGameScreen(benchmark::State& state)
{
    CGameWindow game;
    for (auto _ : state)
        game.board.Paint(game.window.GetDC(), "");
}

void BM_CopyBoardAndStop(benchmark::State& state)
{
    CGameWindow game;
    CScreen& screen = game.board;
    CDC* pDC = game.window.GetDC();
    const RECT& board = screen.m_rcBoard;
    const RECT& stop = screen.m_rcStop;
    for (auto _ : state) {
        pDC->BitBlt(board.left, board.top, board.right - board.left, board.bottom - board.top, &screen.m_dcBoard,
            board.left, board.top, SRCCOPY);
        pDC->BitBlt(stop.left, stop.top, stop.right - stop.left, stop.bottom - stop.top, &screen.m_dcStop, stop.left,
            stop.top, SRCCOPY);
    }
}

// Each repetition is one frame, so the median and the 99th percentile are over frames.
void RegisterFrames(const char* pszName, void (*pfnFrame)(benchmark::State&))
{
    benchmark::RegisterBenchmark(pszName, pfnFrame)
        ->Iterations(1)
        ->Repetitions(g_nFrames)
        ->ComputeStatistics("p99", Percentile99)
        ->ReportAggregatesOnly(true)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    if (TakeShortOption(argc, argv)) {
        g_nFrames = 10;
    }
    benchmark::Initialize(&argc, argv);
    RegisterFrames("BM_PaintGameScreen", BM_PaintGameScreen);
    RegisterFrames("BM_CopyBoardAndStop", BM_CopyBoardAndStop);
    // wx owns the application object and deletes it in wxEntryCleanup.
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets: is there a display?\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
