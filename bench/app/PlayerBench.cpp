// What a player meets, each beside its anchor in the same run on one X server of the benchmark's own,
// printed as ratios: launch to the first painted frame beside a minimal wx dialog; the CPU a second
// of mouse moves over the title screen costs (50 XTest moves a second between Read and Start) beside
// the same moves over the minimal dialog; a double-click to the card shown face up; and the full
// repaint beside the bare copy (bench_render, run on the same server).
// TWINFLIP_BASELINE=path/to/an/older/twinflip adds that program's figures beside the game's.
// TWINFLIP_AT_BRIDGE=1 runs every program with GTK's accessibility bridge on, as a desktop with a
// screen reader does, on a bus of the benchmark's own with bench/app/ReaderStandIn.py standing in for
// the reader (tests/support/BridgeSession.h). The hover is the shipped program's; the launch and the
// double-click are the probed one's, whose probe tells when a frame was painted (it writes its file at
// each paint). --short: one of each, to see that it still runs.
#include "core/Rect.h"
#include "tests/support/BridgeSession.h"
#include "tests/support/ProbeReader.h"
#include "tests/support/ToolkitEnv.h"
#include "tests/support/XSession.h"
#include "tests/support/ShortOption.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using xsession::CChildProcess;
using xsession::CXServer;
using xsession::Centre;
using xsession::Clock;
using xsession::Median;
using xsession::Probe;

int g_nLaunches = 60;
int g_nHoverRuns = 5;
std::chrono::milliseconds g_hoverTime = 4s;
constexpr auto kMovePeriod = 20ms;
int g_nGames = 5;
bool g_bShort = false;

// The launch takes tens of milliseconds: the probe is looked for far more often than the tests do.
constexpr auto kPollPeriod = 200us;

class CBench {
public:
    CBench() : m_pDisplay(XOpenDisplay(m_server.GetName().c_str())), m_bridge(m_server.GetName(), TWINFLIP_READER_STAND_IN)
    {
        if (!m_pDisplay)
            throw std::runtime_error("cannot open the benchmark's display");
        m_probe = (std::filesystem::temp_directory_path() / ("twinflip-player-" + std::to_string(getpid()))).string();
    }
    ~CBench()
    {
        XCloseDisplay(m_pDisplay);
        std::filesystem::remove(m_probe);
    }

    std::unique_ptr<CChildProcess> Launch(const std::string& program)
    {
        std::filesystem::remove(m_probe);
        return std::make_unique<CChildProcess>(std::vector<std::string>{program},
            m_bridge.Env({"DISPLAY=" + m_server.GetName(), "TWINFLIP_TEST_PROBE=" + m_probe}));
    }

    // Seconds from the launch to the first paint; negative when none came.
    double LaunchToFirstPaint(const std::string& program)
    {
        const auto start = Clock::now();
        std::unique_ptr<CChildProcess> pProgram = Launch(program);
        if (!xsession::WaitFor([&] { return std::filesystem::exists(m_probe); }, 30s, kPollPeriod))
            return -1;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        m_bridge.ExpectRead(pProgram->GetPid());
        Stop(*pProgram);
        return seconds;
    }

    // The game's layout, which the moves over both programs follow.
    bool LearnLayout(const std::string& game)
    {
        std::unique_ptr<CChildProcess> pGame = Launch(game);
        const bool bOk = WaitForProbe([](const Probe& probe) { return probe.rects.count("start") > 0; }, 30s);
        m_layout = m_last;
        const POINT window = WindowOrigin(pGame->GetPid());
        m_clientOffset = POINT{m_layout.origin.x - window.x, m_layout.origin.y - window.y};
        Stop(*pGame);
        return bOk;
    }

    // Percent of one core the program spends while the pointer goes back and forth between the Read
    // and Start buttons at 50 moves a second.
    double HoverCpuPercent(const std::string& program)
    {
        std::unique_ptr<CChildProcess> pProgram = Launch(program);
        // The shipped game writes no probe: its window shown is enough, the rest below settles it.
        if (program != TWINFLIP_SHIPPED_EXECUTABLE
            && !xsession::WaitFor([&] { return std::filesystem::exists(m_probe); }, 30s))
            return -1;
        const POINT window = WindowOrigin(pProgram->GetPid());
        m_bridge.ExpectRead(pProgram->GetPid());
        m_moveOrigin = POINT{window.x + m_clientOffset.x, window.y + m_clientOffset.y};
        const POINT from = Centre(m_layout.rects["read"]);
        const POINT to = Centre(m_layout.rects["start"]);
        MoveTo(from);
        std::this_thread::sleep_for(500ms);
        const double cpuBefore = xsession::CpuSeconds(pProgram->GetPid());
        const auto start = Clock::now();
        auto next = start;
        constexpr int kSteps = 25;
        for (int i = 0; Clock::now() - start < g_hoverTime; ++i) {
            const int step = i % (2 * kSteps);
            const int along = step < kSteps ? step : 2 * kSteps - step;
            MoveTo(POINT{from.x + (to.x - from.x) * along / kSteps, from.y + (to.y - from.y) * along / kSteps});
            next += kMovePeriod;
            std::this_thread::sleep_until(next);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = xsession::CpuSeconds(pProgram->GetPid()) - cpuBefore;
        Stop(*pProgram);
        return 100.0 * cpu / wall;
    }

    // Milliseconds from a double-click on a face-down card to the paint that shows it face up, two
    // cards a game.
    std::vector<double> ClickToFaceUp(const std::string& game)
    {
        std::vector<double> times;
        for (int nGame = 0; nGame < g_nGames; ++nGame) {
            std::unique_ptr<CChildProcess> pGame = Launch(game);
            if (!WaitForProbe([](const Probe& probe) { return probe.rects.count("start") > 0; }, 30s))
                return times;
            m_bridge.ExpectRead(pGame->GetPid());
            xsession::WaitFor([&] { return !m_server.ViewableWindows(pGame->GetPid()).empty(); }, 10s);
            Click(Centre(m_last.rects["start"]), 1);
            const auto allDown = [](const Probe& probe) {
                return probe.strScreen == "game" && probe.cards.size() == 10 &&
                       std::none_of(probe.cards.begin(), probe.cards.end(),
                           [](const xsession::ProbeCard& shown) { return shown.bFaceUp; });
            };
            if (!WaitForProbe(allDown, 20s))
                return times;
            for (std::size_t nCard : {std::size_t{0}, std::size_t{9}}) {
                const RECT card = m_last.cards[nCard].rect;
                Click(Centre(card), 1);
                std::this_thread::sleep_for(60ms);
                const auto start = Clock::now();
                Click(Centre(card), 1);
                const auto shown = [&](const Probe& probe) {
                    return std::any_of(probe.cards.begin(), probe.cards.end(), [&](const xsession::ProbeCard& other) {
                        return other.bFaceUp && other.rect.left == card.left && other.rect.top == card.top;
                    });
                };
                if (!WaitForProbe(shown, 10s))
                    return times;
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                // The round rests 500 ms after each turn; the next click waits it out.
                std::this_thread::sleep_for(700ms);
            }
            Stop(*pGame);
        }
        return times;
    }

    const std::string& GetDisplayName() const { return m_server.GetName(); }
    std::string DescribeBridge() { return m_bridge.Describe(); }

private:
    bool WaitForProbe(const std::function<bool(const Probe&)>& condition, std::chrono::seconds timeout)
    {
        return xsession::WaitFor([&] {
            m_last = xsession::ReadProbe(m_probe).value_or(Probe{});
            return condition(m_last);
        }, timeout, kPollPeriod);
    }

    void MoveTo(POINT client)
    {
        XTestFakeMotionEvent(m_pDisplay, -1, m_moveOrigin.x + client.x, m_moveOrigin.y + client.y, CurrentTime);
        XFlush(m_pDisplay);
    }

    void Click(POINT client, unsigned int button)
    {
        XTestFakeMotionEvent(m_pDisplay, -1, m_last.origin.x + client.x, m_last.origin.y + client.y, CurrentTime);
        XTestFakeButtonEvent(m_pDisplay, button, True, CurrentTime);
        XTestFakeButtonEvent(m_pDisplay, button, False, CurrentTime);
        XSync(m_pDisplay, False);
    }

    // Where the program's window is on the screen; the dialogs are placed by GTK, not by a window manager.
    POINT WindowOrigin(pid_t pid)
    {
        std::set<CXServer::XWindow> windows;
        xsession::WaitFor([&] { return !(windows = m_server.ViewableWindows(pid)).empty(); }, 10s);
        if (windows.empty())
            return POINT{};
        int x = 0;
        int y = 0;
        ::Window child;
        XTranslateCoordinates(m_pDisplay, *windows.begin(), DefaultRootWindow(m_pDisplay), 0, 0, &x, &y, &child);
        return POINT{x, y};
    }

    static void Stop(CChildProcess& program)
    {
        program.Terminate();
        program.WaitForExit(10s);
    }

    CXServer m_server;
    Display* m_pDisplay;
    xsession::CBridgeSession m_bridge;
    std::string m_probe;
    Probe m_layout;
    Probe m_last;
    POINT m_clientOffset{};
    POINT m_moveOrigin{};
};

// The repaint figures from bench_render's own output, medians in microseconds. The repaints and the
// copies are measured in one shuffled sequence, so that a busy spell of the machine weighs on both.
std::map<std::string, double> RunPaintBench(const std::string& display)
{
    std::map<std::string, double> medians;
    const std::optional<std::string> output =
        xsession::RunTool(g_bShort ? std::vector<std::string>{PAINT_BENCH_EXECUTABLE, "--short", "--benchmark_format=csv"}
                                   : std::vector<std::string>{PAINT_BENCH_EXECUTABLE, "--benchmark_format=csv",
                                         "--benchmark_enable_random_interleaving=true"},
            xsession::ToolkitEnv({"DISPLAY=" + display}));
    if (!output)
        return medians;
    std::istringstream lines(*output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find("_median");
        if (at == std::string::npos)
            continue;
        const std::string name = line.substr(line.find("BM_"), line.find('/') - line.find("BM_"));
        std::istringstream fields(line.substr(line.find(',', at) + 1));
        std::string iterations, realTime;
        std::getline(fields, iterations, ',');
        std::getline(fields, realTime, ',');
        medians[name] = std::stod(realTime);
    }
    return medians;
}

void PrintRatio(const char* pszWhat, double value, double anchor, const char* pszUnit, const char* pszGoal)
{
    std::printf("%-44s %10.3f %-4s  anchor %10.3f %-4s  ratio %6.2f  (goal %s)\n", pszWhat, value, pszUnit, anchor,
        pszUnit, anchor > 0 ? value / anchor : 0.0, pszGoal);
}

} // namespace

int main(int argc, char** argv)
{
    if (TakeShortOption(argc, argv)) {
        g_nLaunches = 1;
        g_nHoverRuns = 1;
        g_hoverTime = 500ms;
        g_nGames = 1;
        g_bShort = true;
    }
    try {
        CBench bench;
        const std::string game = TWINFLIP_EXECUTABLE;
        const std::string minimal = MINIMAL_DIALOG_EXECUTABLE;
        const char* pszBaseline = std::getenv("TWINFLIP_BASELINE");
        if (!bench.LearnLayout(game)) {
            std::fprintf(stderr, "the game painted no title screen\n");
            return 1;
        }

        const std::map<std::string, double> paint = RunPaintBench(bench.GetDisplayName());

        std::vector<double> gameLaunch, minimalLaunch, baselineLaunch;
        for (int i = 0; i < g_nLaunches; ++i) {
            gameLaunch.push_back(bench.LaunchToFirstPaint(game));
            minimalLaunch.push_back(bench.LaunchToFirstPaint(minimal));
            if (pszBaseline)
                baselineLaunch.push_back(bench.LaunchToFirstPaint(pszBaseline));
        }

        std::vector<double> gameHover, minimalHover, baselineHover;
        for (int i = 0; i < g_nHoverRuns; ++i) {
            gameHover.push_back(bench.HoverCpuPercent(TWINFLIP_SHIPPED_EXECUTABLE));
            minimalHover.push_back(bench.HoverCpuPercent(minimal));
            if (pszBaseline)
                baselineHover.push_back(bench.HoverCpuPercent(pszBaseline));
        }

        const std::vector<double> gameClick = bench.ClickToFaceUp(game);
        const std::vector<double> baselineClick = pszBaseline ? bench.ClickToFaceUp(pszBaseline) : std::vector<double>{};

        std::printf("Medians: %d launches, %d hover runs of %.1f s, %zu double-clicks, %s frames\n", g_nLaunches,
            g_nHoverRuns, static_cast<double>(g_hoverTime.count()) / 1000, gameClick.size(), g_bShort ? "10" : "1000");
        std::printf("%s\n", bench.DescribeBridge().c_str());
        std::printf("pointer check: each timed double-click's pointer rested 60 ms on its card (its first click); "
                    "hover: the shipped program; launch and double-click: the probed one, which tells its paints\n");
        const auto at = [&](const char* pszName) {
            const auto found = paint.find(pszName);
            return found == paint.end() ? 0.0 : found->second;
        };
        PrintRatio("full repaint / bare copy", at("BM_PaintGameScreen"), at("BM_CopyBoardAndStop"), "us", "<= 6");
        PrintRatio("hover CPU, game / minimal wx dialog", Median(gameHover), Median(minimalHover), "%", "<= 2, game <= 3 %");
        PrintRatio("launch to first paint / minimal wx dialog", Median(gameLaunch) * 1000, Median(minimalLaunch) * 1000,
            "ms", "<= 1.1");
        if (pszBaseline) {
            PrintRatio("click to face-up / baseline program", Median(gameClick), Median(baselineClick), "ms", "<= 1");
            PrintRatio("hover CPU, baseline / minimal wx dialog", Median(baselineHover), Median(minimalHover), "%", "-");
            PrintRatio("launch, baseline / minimal wx dialog", Median(baselineLaunch) * 1000,
                Median(minimalLaunch) * 1000, "ms", "-");
        } else {
            std::printf("%-44s %10.3f ms   (TWINFLIP_BASELINE=older twinflip for its ratio)\n", "click to face-up",
                Median(gameClick));
        }
        // A launch or a hover that found no frame gave -1, a game that never dealt no click.
        const auto anyMissing = [](const std::vector<double>& values) {
            return values.empty() || std::any_of(values.begin(), values.end(), [](double d) { return d < 0; });
        };
        if (anyMissing(gameLaunch) || anyMissing(minimalLaunch) || anyMissing(gameHover) || anyMissing(minimalHover)
            || gameClick.size() != static_cast<std::size_t>(2 * g_nGames)) {
            std::fprintf(stderr, "a figure is missing: a program painted no frame or dealt no game\n");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
