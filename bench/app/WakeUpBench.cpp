// How often the program wakes while nothing happens, and the CPU that costs, beside a minimal wx dialog
// on the same X server in the same run: on the title screen, and mid-game while the round waits for
// the player's next double-click. The pointer rests outside every window meanwhile.
// A wake-up is a context switch of any of the process's threads (voluntary: it slept and was woken;
// nonvoluntary: it was preempted), from /proc/PID/task/*/status; CPU is the scheduler's run time of
// every thread (/proc/PID/task/*/schedstat), as a percentage of one core.
// TWINFLIP_BASELINE=path/to/an/older/twinflip_probed adds that program's figures beside the game's.
// TWINFLIP_AT_BRIDGE=1 runs both programs with GTK's accessibility bridge on, as beside a screen reader,
// on a bus of the benchmark's own with bench/app/ReaderStandIn.py standing in for the reader
// (tests/support/BridgeSession.h). --short: one run of a second, to see that it still runs.
// The title screen is the shipped program's; mid-game is the probed one's, whose probe tells when the
// cards are down and which writes nothing while nothing is painted.
#include "tests/support/BridgeSession.h"
#include "tests/support/ProbeReader.h"
#include "tests/support/ToolkitEnv.h"
#include "tests/support/XSession.h"
#include "tests/support/ShortOption.h"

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

int g_nRuns = 3;
std::chrono::milliseconds g_measured = 10s;
// After the last input or paint: what the program does on its way to rest is not counted.
constexpr auto kSettle = 1500ms;
// Where the pointer rests, outside every window.
constexpr int kRestX = 1270;
constexpr int kRestY = 1015;

struct Figures {
    double dWakeUpsPerSecond = -1;
    double dCpuPercent = -1;
};

// Per thread: context switches and nanoseconds run, so that a thread that comes or goes between two
// readings counts only for what it did in between.
struct ThreadCounts {
    long long nSwitches = 0;
    long long nRunNs = 0;
};

std::map<std::string, ThreadCounts> ReadThreads(pid_t pid)
{
    std::map<std::string, ThreadCounts> threads;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        ThreadCounts counts;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            const std::size_t colon = line.find(':');
            const std::string name = line.substr(0, colon);
            if (name == "voluntary_ctxt_switches" || name == "nonvoluntary_ctxt_switches")
                counts.nSwitches += std::stoll(line.substr(colon + 1));
        }
        std::ifstream schedstat(task.path() / "schedstat");
        schedstat >> counts.nRunNs;
        threads[task.path().filename().string()] = counts;
    }
    return threads;
}

Figures MeasureAtRest(pid_t pid)
{
    const std::map<std::string, ThreadCounts> before = ReadThreads(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(g_measured);
    const std::map<std::string, ThreadCounts> after = ReadThreads(pid);
    const double dWall = std::chrono::duration<double>(Clock::now() - start).count();
    long long nSwitches = 0;
    long long nRunNs = 0;
    for (const auto& [tid, counts] : after) {
        const auto earlier = before.find(tid);
        const ThreadCounts base = earlier == before.end() ? ThreadCounts{} : earlier->second;
        nSwitches += counts.nSwitches - base.nSwitches;
        nRunNs += counts.nRunNs - base.nRunNs;
    }
    return Figures{static_cast<double>(nSwitches) / dWall, 100.0 * static_cast<double>(nRunNs) / 1e9 / dWall};
}

class CBench {
public:
    CBench() : m_bridge(m_server.GetName(), TWINFLIP_READER_STAND_IN)
    {
        m_probe = (std::filesystem::temp_directory_path() / ("twinflip-wakeups-" + std::to_string(getpid()))).string();
    }
    ~CBench() { std::filesystem::remove(m_probe); }

    // The minimal dialog at rest once it has painted.
    Figures Minimal(const std::string& program)
    {
        std::unique_ptr<CChildProcess> pProgram = Launch(program);
        if (!xsession::WaitFor([&] { return std::filesystem::exists(m_probe); }, 30s))
            return {};
        return Rest(*pProgram);
    }

    // The shipped program on its title screen, shown and settled.
    Figures Title(const std::string& program)
    {
        std::unique_ptr<CChildProcess> pGame = Launch(program);
        if (!xsession::WaitFor([&] { return !m_server.ViewableWindows(pGame->GetPid()).empty(); }, 30s))
            return {};
        return Rest(*pGame);
    }

    // The game on its title screen, or once the cards of a game have turned face down.
    Figures Game(const std::string& program, bool bMidGame)
    {
        std::unique_ptr<CChildProcess> pGame = Launch(program);
        if (!WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }))
            return {};
        xsession::WaitFor([&] { return !m_server.ViewableWindows(pGame->GetPid()).empty(); }, 10s);
        if (bMidGame) {
            const POINT start = Centre(m_last.rects["start"]);
            m_server.MovePointer(m_last.origin.x + start.x, m_last.origin.y + start.y);
            m_server.ClickButton(1);
            const auto allDown = [](const Probe& probe) {
                return probe.strScreen == "game" && probe.cards.size() == 10 &&
                       std::none_of(probe.cards.begin(), probe.cards.end(),
                           [](const xsession::ProbeCard& card) { return card.bFaceUp; });
            };
            if (!WaitForProbe(allDown))
                return {};
        }
        return Rest(*pGame);
    }

private:
    std::unique_ptr<CChildProcess> Launch(const std::string& program)
    {
        std::filesystem::remove(m_probe);
        // Away from where any window opens, so that no pointer event reaches one.
        m_server.MovePointer(kRestX, kRestY);
        auto pProgram = std::make_unique<CChildProcess>(std::vector<std::string>{program},
            m_bridge.Env({"DISPLAY=" + m_server.GetName(), "TWINFLIP_TEST_PROBE=" + m_probe}));
        m_bridge.ExpectRead(pProgram->GetPid());
        return pProgram;
    }

    Figures Rest(CChildProcess& program)
    {
        m_server.MovePointer(kRestX, kRestY);
        std::this_thread::sleep_for(kSettle);
        m_nPointerAway += m_server.GetPointer() != std::pair{kRestX, kRestY} ? 1 : 0;
        const Figures figures = MeasureAtRest(program.GetPid());
        program.Terminate();
        program.WaitForExit(10s);
        return figures;
    }

    bool WaitForProbe(const std::function<bool(const Probe&)>& condition)
    {
        return xsession::WaitFor([&] {
            m_last = xsession::ReadProbe(m_probe).value_or(Probe{});
            return condition(m_last);
        }, 30s);
    }

public:
    std::string DescribeBridge() { return m_bridge.Describe(); }
    int GetPointerAway() const { return m_nPointerAway; }

private:
    CXServer m_server;
    xsession::CBridgeSession m_bridge;
    std::string m_probe;
    Probe m_last;
    int m_nPointerAway = 0;
};

struct Series {
    std::vector<double> wakeUps;
    std::vector<double> cpu;
    void Add(const Figures& figures)
    {
        wakeUps.push_back(figures.dWakeUpsPerSecond);
        cpu.push_back(figures.dCpuPercent);
    }
};

void PrintRow(const char* pszWhat, const Series& series, const Series& anchor)
{
    const double dWakeUps = Median(series.wakeUps);
    const double dAnchorWakeUps = Median(anchor.wakeUps);
    std::printf("%-40s %7.2f wake-ups/s  %7.4f %% CPU   minimal wx dialog %7.2f wake-ups/s  %7.4f %% CPU   "
                "difference %+6.2f/s\n",
        pszWhat, dWakeUps, Median(series.cpu), dAnchorWakeUps, Median(anchor.cpu), dWakeUps - dAnchorWakeUps);
}

} // namespace

int main(int argc, char** argv)
{
    if (TakeShortOption(argc, argv)) {
        g_nRuns = 1;
        g_measured = 1s;
    }
    try {
        CBench bench;
        const char* pszBaseline = std::getenv("TWINFLIP_BASELINE");
        Series minimal, title, midGame, baselineTitle, baselineMidGame;
        // Interleaved, so that a busy spell of the machine weighs on every program alike.
        for (int i = 0; i < g_nRuns; ++i) {
            minimal.Add(bench.Minimal(MINIMAL_DIALOG_EXECUTABLE));
            title.Add(bench.Title(TWINFLIP_SHIPPED_EXECUTABLE));
            midGame.Add(bench.Game(TWINFLIP_EXECUTABLE, true));
            if (pszBaseline) {
                baselineTitle.Add(bench.Game(pszBaseline, false));
                baselineMidGame.Add(bench.Game(pszBaseline, true));
            }
        }
        std::printf("Medians of %d runs of %lld s each, all on one X server; goal: <= 2.0 wake-ups/s and "
                    "<= 0.06 %% CPU on both screens\n",
            g_nRuns, static_cast<long long>(g_measured.count() / 1000));
        std::printf("%s\n", bench.DescribeBridge().c_str());
        std::printf("pointer check: at rest at (%d, %d), outside every window, for every measurement but %d; "
                    "title: the shipped program; mid-game: the probed one\n", kRestX, kRestY, bench.GetPointerAway());
        PrintRow("title screen", title, minimal);
        PrintRow("mid-game, waiting for the player", midGame, minimal);
        if (pszBaseline) {
            PrintRow("baseline: title screen", baselineTitle, minimal);
            PrintRow("baseline: mid-game, waiting", baselineMidGame, minimal);
        }
        // A program that showed no window or never reached its screen gave -1: the benchmark is broken.
        for (const Series* pSeries : {&minimal, &title, &midGame}) {
            if (std::any_of(pSeries->cpu.begin(), pSeries->cpu.end(), [](double dCpu) { return dCpu < 0; })) {
                std::fprintf(stderr, "a program did not reach the screen to be measured\n");
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
