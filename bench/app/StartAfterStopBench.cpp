// The real program: from a press of Start to the first painted frame of the new deal, pressed right
// after Stop while the stopped game's preview still waits, beside Start pressed with no game thread
// left; real clicks on an X server of the benchmark's own, the frames from the program's paint log.
#include "tests/support/XSession.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using xsession::CChildProcess;
using xsession::CXServer;

constexpr int kPresses = 15;
// The drawn buttons' centres in the game's layout.
constexpr const char* kStart[] = {"253", "313"};
constexpr const char* kStop[] = {"475", "495"};

struct Paint {
    long nPaint = 0;
    std::chrono::microseconds time{};
    bool bPreview = false;  // the game screen with ten cards face up
};

std::vector<Paint> ReadLog(const std::string& log)
{
    std::vector<Paint> paints;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Paint paint;
        long long nMicroseconds = 0;
        std::string strScreen;
        int nCards = 0;
        int nFaceUp = 0;
        fields >> paint.nPaint >> nMicroseconds >> strScreen >> nCards >> nFaceUp;
        paint.time = std::chrono::microseconds(nMicroseconds);
        paint.bPreview = strScreen == "game" && nCards == 10 && nFaceUp == 10;
        paints.push_back(paint);
    }
    return paints;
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
            std::vector<std::string>{"DISPLAY=" + m_server.GetName(), "TWINFLIP_TEST_PROBE=" + m_probe,
                "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1", "GDK_GL=disable"});
        xsession::WaitFor([&] { return !(m_windows = m_server.ViewableWindows(m_pProgram->GetPid())).empty(); }, 20s);
        xsession::WaitFor([&] { return !ReadLog(m_probe + ".log").empty(); }, 20s);
    }
    ~CGame()
    {
        if (!m_windows.empty())
            m_server.SendCloseBox(*m_windows.begin());
        m_pProgram->WaitForExit(10s);
        std::filesystem::remove(m_probe);
        std::filesystem::remove(m_probe + ".log");
    }

    bool Ready() const { return !m_windows.empty(); }

    void Click(const char* const point[2])
    {
        m_server.Xdotool({"mousemove", "--window", std::to_string(*m_windows.begin()), point[0], point[1], "click", "1"});
    }

    // Milliseconds from the Start click to the first preview frame painted after it; negative if none.
    double PressStart()
    {
        const std::chrono::microseconds pressed = Now();
        Click(kStart);
        double dMs = -1;
        xsession::WaitFor([&] {
            for (const Paint& paint : ReadLog(m_probe + ".log")) {
                if (paint.time > pressed && paint.bPreview) {
                    dMs = std::chrono::duration<double, std::milli>(paint.time - pressed).count();
                    return true;
                }
            }
            return false;
        }, 20s);
        return dMs;
    }

    void PressStop() { Click(kStop); }

private:
    CXServer m_server;
    std::string m_probe;
    std::unique_ptr<CChildProcess> m_pProgram;
    std::set<CXServer::XWindow> m_windows;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main()
{
    CGame game;
    if (!game.Ready()) {
        std::fprintf(stderr, "the program showed no window\n");
        return 1;
    }
    std::vector<double> idle, afterStop;
    for (int i = 0; i < kPresses; ++i) {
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
    std::printf("Start click (xdotool) to the first painted frame of the new deal, %d presses each, median:\n", kPresses);
    std::printf("  no game thread left:               %8.2f ms\n", Median(idle));
    std::printf("  right after Stop, in the preview:  %8.2f ms  (%.2fx)\n", Median(afterStop),
        Median(afterStop) / Median(idle));
    return 0;
}
