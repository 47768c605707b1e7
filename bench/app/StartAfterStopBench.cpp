// The real program: from a press of Start to the first painted frame of the new deal, pressed right
// after Stop while the stopped game's preview still waits, beside Start pressed with no game thread
// left; real clicks on an X server of the benchmark's own, the frames from the program's paint log (the
// probed program, then). The pointer rests on the button 200 ms before each click, so that the hover
// repaint is not what is timed. --short: one press of each, to see that it still runs.
#include "tests/support/ProbeReader.h"
#include "tests/support/ToolkitEnv.h"
#include "tests/support/XSession.h"
#include "tests/support/ShortOption.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

using namespace std::chrono_literals;
using xsession::CChildProcess;
using xsession::CXServer;
using xsession::Median;

int g_nPresses = 15;
constexpr auto kRest = std::chrono::milliseconds(200);

// The game screen with ten cards face up.
bool IsPreview(const xsession::LoggedPaint& paint)
{
    return paint.strScreen == "game" && paint.nCards == 10 && paint.nFaceUp == 10;
}

std::chrono::microseconds Now()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(xsession::Clock::now().time_since_epoch());
}

class CGame {
public:
    CGame() : m_probe((std::filesystem::temp_directory_path() / ("twinflip-bench-restart-" + std::to_string(getpid()))).string())
    {
        std::filesystem::remove(m_probe + ".log");
        m_pProgram = std::make_unique<CChildProcess>(std::vector<std::string>{TWINFLIP_EXECUTABLE},
            xsession::ToolkitEnv({"DISPLAY=" + m_server.GetName(), "TWINFLIP_TEST_PROBE=" + m_probe}));
        xsession::WaitFor([&] { return !(m_windows = m_server.ViewableWindows(m_pProgram->GetPid())).empty(); }, 20s);
        // The buttons where the window laid them out, from its first frame.
        xsession::WaitFor([&] { return (m_layout = xsession::ReadProbe(m_probe)).has_value(); }, 20s);
    }
    ~CGame()
    {
        if (!m_windows.empty())
            m_server.SendCloseBox(*m_windows.begin());
        m_pProgram->WaitForExit(10s);
        std::filesystem::remove(m_probe);
        std::filesystem::remove(m_probe + ".log");
    }

    bool Ready() const { return !m_windows.empty() && m_layout; }

    // The moment of the press, after the pointer has rested on the button.
    std::chrono::microseconds Click(const char* pszButton)
    {
        const POINT centre = xsession::Centre(m_layout->rects.at(pszButton));
        const std::pair at{m_layout->origin.x + centre.x, m_layout->origin.y + centre.y};
        m_server.MovePointer(at.first, at.second);
        std::this_thread::sleep_for(kRest);
        m_nRested += m_server.GetPointer() == at ? 1 : 0;
        ++m_nClicks;
        const std::chrono::microseconds pressed = Now();
        m_server.ClickButton(1);
        return pressed;
    }

    std::pair<int, int> GetRestedClicks() const { return {m_nRested, m_nClicks}; }

    // Milliseconds from the Start click to the first preview frame painted after it; negative if none.
    double PressStart()
    {
        const std::chrono::microseconds pressed = Click("start");
        double dMs = -1;
        xsession::WaitFor([&] {
            for (const xsession::LoggedPaint& paint : xsession::ReadPaintLog(m_probe)) {
                if (paint.time > pressed && IsPreview(paint)) {
                    dMs = std::chrono::duration<double, std::milli>(paint.time - pressed).count();
                    return true;
                }
            }
            return false;
        }, 20s);
        return dMs;
    }

    void PressStop() { Click("stop"); }

private:
    CXServer m_server;
    std::string m_probe;
    std::unique_ptr<CChildProcess> m_pProgram;
    std::set<CXServer::XWindow> m_windows;
    std::optional<xsession::Probe> m_layout;
    int m_nRested = 0;
    int m_nClicks = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (TakeShortOption(argc, argv))
        g_nPresses = 1;
    CGame game;
    if (!game.Ready()) {
        std::fprintf(stderr, "the program showed no window\n");
        return 1;
    }
    std::vector<double> idle, afterStop;
    for (int i = 0; i < g_nPresses; ++i) {
        // Long after the last Stop: its thread has ended.
        std::this_thread::sleep_for(300ms);
        idle.push_back(game.PressStart());
        std::this_thread::sleep_for(300ms);  // inside the preview's first wait
        game.PressStop();
        afterStop.push_back(game.PressStart());
        std::this_thread::sleep_for(300ms);
        game.PressStop();
    }
    if (std::min(*std::min_element(idle.begin(), idle.end()), *std::min_element(afterStop.begin(), afterStop.end())) < 0) {
        std::fprintf(stderr, "a Start painted no preview\n");
        return 1;
    }
    std::printf("Start click (XTest) to the first painted frame of the new deal, %d presses each, median:\n", g_nPresses);
    std::printf("  no game thread left:               %8.2f ms\n", Median(idle));
    std::printf("  right after Stop, in the preview:  %8.2f ms  (%.2fx)\n", Median(afterStop),
        Median(afterStop) / Median(idle));
    const auto [nRested, nClicks] = game.GetRestedClicks();
    std::printf("pointer check: at rest on the button %lld ms before the click, and found there, for %d of %d clicks\n",
        static_cast<long long>(kRest.count()), nRested, nClicks);
    return 0;
}
