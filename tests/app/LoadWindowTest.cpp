// The real program loading word files that the file system serves slowly or never (a FUSE mount of
// the test's own, tests/support/SlowFiles.cpp): the window keeps answering, says it is reading, and
// ends at once however it is told to, whichever way the file came in. Also the one rule for file
// URIs through every way in, a name that is not UTF-8 through the chooser, and a drop answered to
// its source before anything else.
#include "tests/support/DragDrop.h"
#include "tests/support/FileChooser.h"
#include "tests/support/ProbeReader.h"
#include "tests/support/RecentFiles.h"
#include "tests/support/ToolkitEnv.h"
#include "tests/support/XSession.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using xsession::CChildProcess;
using xsession::CXServer;
using xsession::Probe;
using xsession::ProbeCard;
using xsession::ReadProbe;
using xsession::WaitFor;
using Window = CXServer::XWindow;
using Clock = std::chrono::steady_clock;

// Generous: the sanitizer builds run the program several times slower, on a busy machine slower still.
constexpr auto kWait = 20s;

constexpr unsigned long kHoverColour = 0xCC0000;

const std::string kAnimals = "ant,ari\nbee,hachi\ncat,neko\ndog,inu\neel,unagi\n";
const std::set<std::string> kAnimalCards{"ant", "ari", "bee", "hachi", "cat", "neko", "dog", "inu", "eel", "unagi"};
// Cards without a text show their pair numbers.
const std::set<std::string> kNumberCards{""};

std::string UriOf(const std::filesystem::path& path)
{
    gchar* pszUri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    const std::string uri = pszUri ? pszUri : "";
    g_free(pszUri);
    return uri;
}

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// One file served by a FUSE server of the test's own: each read waits nDelayMs and gives at most
// nBytes, or with nDelayMs -1 never answers until its reader is signalled.
class CSlowMount {
public:
    CSlowMount(const std::filesystem::path& folder, const std::string& name, const std::string& text, int nDelayMs,
        int nBytes)
        : m_folder(folder), m_file(folder / name)
    {
        std::filesystem::create_directories(folder);
        const std::filesystem::path source = folder.string() + ".source";
        std::ofstream(source, std::ios::binary) << text;
        m_pServer = std::make_unique<CChildProcess>(std::vector<std::string>{TWINFLIP_SLOW_FILES, folder.string(), name,
            source.string(), std::to_string(nDelayMs), std::to_string(nBytes)}, std::vector<std::string>{});
        struct stat st {};
        m_bMounted = WaitFor([&] { return ::stat(m_file.c_str(), &st) == 0 && !m_pServer->WaitForExit(0ms); }, 10s);
    }
    CSlowMount(const CSlowMount&) = delete;
    CSlowMount& operator=(const CSlowMount&) = delete;
    // The mount goes with its server, which FUSE's helper unmounts however it ended; and should the
    // helper have gone first, lazily here, so that no dead mount is left behind.
    ~CSlowMount()
    {
        m_pServer->Terminate();
        m_pServer->WaitForExit(5s);
        m_pServer.reset();
        xsession::RunProgram({"fusermount3", "-u", "-z", "-q", m_folder.string()}, {});
    }

    bool IsMounted() const { return m_bMounted; }
    const std::filesystem::path& GetFile() const { return m_file; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
    std::unique_ptr<CChildProcess> m_pServer;
    bool m_bMounted = false;
};

class LoadWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (access(TWINFLIP_EXECUTABLE, X_OK) != 0)
            GTEST_SKIP() << "no program at " << TWINFLIP_EXECUTABLE;
        try {
            m_pServer = std::make_unique<CXServer>();
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no X server for the program: " << e.what();
        }
        m_directory = std::filesystem::path(testing::TempDir()) / ("twinflip-load-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_directory);
        m_probePath = m_directory / "probe";
        m_errorsPath = m_directory / "stderr";
    }

    void TearDown() override
    {
        EndProgram();
        m_pServer.reset();
        std::error_code error;
        std::filesystem::remove_all(m_directory, error);
    }

    // A mount that serves text as the test asks, or a skip where FUSE cannot be had.
    std::unique_ptr<CSlowMount> Mount(const std::string& name, const std::string& text, int nDelayMs, int nBytes)
    {
        if (std::string(TWINFLIP_SLOW_FILES).empty())
            return nullptr;
        auto pMount = std::make_unique<CSlowMount>(
            m_directory / ("mount" + std::to_string(++m_nMounts)), name, text, nDelayMs, nBytes);
        return pMount->IsMounted() ? std::move(pMount) : nullptr;
    }

    // The program with these arguments, until its title screen shows; its home and XDG folders are
    // the test's own.
    void Launch(const std::vector<std::string>& args)
    {
        std::filesystem::remove(m_probePath);
        const int nErrorsFd = open(m_errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(nErrorsFd, 0);
        std::vector<std::string> command{TWINFLIP_EXECUTABLE};
        command.insert(command.end(), args.begin(), args.end());
        const std::filesystem::path home = m_directory / "home";
        m_pGame = std::make_unique<CChildProcess>(command,
            xsession::ToolkitEnv({"DISPLAY=" + m_pServer->GetName(), "TWINFLIP_TEST_PROBE=" + m_probePath.string(),
                "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                "XDG_DATA_HOME=" + (home / ".local/share").string(),
                "XDG_STATE_HOME=" + (home / ".local/state").string(), "XDG_CACHE_HOME=" + (home / ".cache").string()}),
            nErrorsFd, -1, true);
        close(nErrorsFd);
        ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; })) << ProgramErrors();
        ASSERT_TRUE(WaitFor([this] { return !m_pServer->ViewableWindows(m_pGame->GetPid()).empty(); }, kWait));
        m_mainWindow = *m_pServer->ViewableWindows(m_pGame->GetPid()).begin();
    }

    // The close box, and the clean end it must give.
    void EndProgram()
    {
        if (!m_pGame)
            return;
        if (m_pServer && !m_pGame->WaitForExit(0ms))
            m_pServer->SendCloseBox(m_mainWindow);
        const std::optional<int> status = m_pGame->WaitForExit(kWait);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "the program did not end cleanly: " << (status ? *status : -1) << "\n" << ProgramErrors();
        m_pGame.reset();
    }

    std::string ProgramErrors() const
    {
        std::ifstream in(m_errorsPath);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool WaitForProbe(const std::function<bool(const Probe&)>& condition)
    {
        return WaitFor([&] {
            m_probe = ReadProbe(m_probePath).value_or(Probe{});
            return m_probe.nPaint > 0 && condition(m_probe);
        }, kWait);
    }

    POINT ScreenPoint(POINT client) const { return POINT{m_probe.origin.x + client.x, m_probe.origin.y + client.y}; }

    void MoveTo(POINT client)
    {
        const POINT screen = ScreenPoint(client);
        if (m_pServer->GetPointer() == std::make_pair(static_cast<int>(screen.x), static_cast<int>(screen.y)))
            return;
        ASSERT_TRUE(m_pServer->Xdotool({"mousemove", "--sync", std::to_string(screen.x), std::to_string(screen.y)}));
    }

    void ClickAt(POINT client)
    {
        MoveTo(client);
        ASSERT_TRUE(m_pServer->Xdotool({"click", "1"}));
    }

    void PressKey(const std::string& key, Window focus)
    {
        ASSERT_TRUE(m_pServer->Xdotool({"windowfocus", "--sync", std::to_string(focus)}));
        ASSERT_TRUE(m_pServer->Xdotool({"key", key}));
    }

    std::set<Window> OtherWindows() const
    {
        std::set<Window> windows = m_pServer->ViewableWindows(0);
        windows.erase(m_mainWindow);
        return windows;
    }

    // The program's message box, once it shows; 0 when none came.
    Window WaitForBox()
    {
        Window box = 0;
        WaitFor([&] {
            for (Window window : OtherWindows()) {
                if (m_pServer->GetTitle(window) == "Twinflip")
                    box = window;
            }
            return box != 0;
        }, kWait);
        return box;
    }

    void CloseBox(Window box)
    {
        PressKey("Return", box);
        ASSERT_TRUE(WaitFor([&] { return !OtherWindows().contains(box); }, kWait)) << "the box stayed";
    }

    // Start once no load runs (in a frame after frame nSincePaint), the preview's cards read, then Stop.
    std::set<std::string> StartAndReadTheCards(long nSincePaint = 0)
    {
        EXPECT_TRUE(WaitForProbe([nSincePaint](const Probe& probe) { return probe.nPaint > nSincePaint && !probe.bLoading; }))
            << "the load never ended";
        ClickAt(xsession::Centre(m_probe.rects["start"]));
        std::set<std::string> shown;
        const bool bDealt = WaitForProbe([](const Probe& probe) {
            return probe.strScreen == "game" && probe.cards.size() == 10 &&
                   std::all_of(probe.cards.begin(), probe.cards.end(), [](const ProbeCard& card) { return card.bFaceUp; });
        });
        EXPECT_TRUE(bDealt) << "no preview";
        for (const ProbeCard& card : m_probe.cards)
            shown.insert(card.strText);
        ClickAt(xsession::Centre(m_probe.rects["stop"]));
        EXPECT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
        return shown;
    }

    // A file manager's drag of the URIs onto the board, released once the window has answered it.
    xsession::DragOutcome Drop(const std::vector<std::string>& uris)
    {
        xsession::DragOutcome drag = xsession::DragAndDrop(*m_pServer, TWINFLIP_DRAG_SOURCE, uris, m_mainWindow,
            ScreenPoint(xsession::Centre(m_probe.rects["board"])), kWait);
        EXPECT_EQ(drag.strError, "");
        return drag;
    }

    // The folder the chooser opens in at the next launch, as the state file keeps it: a name typed
    // relative to it asks nothing of the field's completion, whose list would take the keys.
    void RememberFolder(const std::filesystem::path& folder)
    {
        const std::filesystem::path stateFolder = m_directory / "home/.local/state/twinflip";
        std::filesystem::create_directories(stateFolder);
        std::filesystem::permissions(stateFolder, std::filesystem::perms::owner_all);
        std::ofstream(stateFolder / "state") << "folder=" << folder.string() << "\n";
    }

    std::string StateFileText() const
    {
        std::ifstream state(m_directory / "home/.local/state/twinflip/state");
        return std::string(std::istreambuf_iterator<char>(state), std::istreambuf_iterator<char>());
    }

    // Read, then the name pasted into the chooser's location field and read back before Return
    // (xsession::EnterFileChooserName). m_nChosenPaint: the last frame before Return, taken once the
    // chooser has settled; the load begins before any frame after it, as the window paints nothing
    // while the chooser covers it.
    void ReadTyping(const std::string& name)
    {
        ClickAt(xsession::Centre(m_probe.rects["read"]));
        std::set<Window> chooser;
        ASSERT_TRUE(WaitFor([&] { return !(chooser = OtherWindows()).empty(); }, kWait)) << "no file chooser";
        std::vector<unsigned long> settled;
        ASSERT_NO_FATAL_FAILURE(WaitUntilSettled(*chooser.begin(), &settled));
        m_nChosenPaint = ReadProbe(m_probePath).value_or(Probe{}).nPaint;
        ASSERT_EQ(xsession::EnterFileChooserName(*m_pServer, *chooser.begin(), name, kWait), "");
        ASSERT_TRUE(WaitFor([&] { return OtherWindows().empty(); }, kWait)) << "the chooser stayed";
    }

    std::vector<unsigned long> ChooserPixels(Window chooser) const
    {
        const RECT rc = m_pServer->GetScreenRect(chooser);
        return m_pServer->GetPixels(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    }

    // Until every pixel of the chooser has stayed the same for half a second.
    void WaitUntilSettled(Window chooser, std::vector<unsigned long>* pSettled)
    {
        auto since = Clock::now();
        ASSERT_TRUE(WaitFor([&] {
            std::vector<unsigned long> shown = ChooserPixels(chooser);
            if (shown.empty() || shown != *pSettled) {
                *pSettled = std::move(shown);
                since = Clock::now();
                return false;
            }
            return Clock::now() - since >= 500ms;
        }, kWait)) << "the chooser never settled";
    }

    std::unique_ptr<CXServer> m_pServer;
    std::unique_ptr<CChildProcess> m_pGame;
    std::filesystem::path m_directory;
    std::filesystem::path m_probePath;
    std::filesystem::path m_errorsPath;
    Window m_mainWindow = 0;
    Probe m_probe;
    int m_nMounts = 0;
    long m_nChosenPaint = 0;
};

#define SKIP_WITHOUT_FUSE(pMount) \
    if (!(pMount))                \
    GTEST_SKIP() << "no FUSE mount here (fuse3, /dev/fuse and the right to mount are needed)"

// A file served a byte every 40 ms: the window repaints a hover meanwhile, says what it is reading
// after half a second, refuses Read and Start until the words are in, and then deals them.
TEST_F(LoadWindowTest, SlowLoad_WindowAnswersMeanwhileAndSaysItIsReading)
{
    const std::unique_ptr<CSlowMount> pMount = Mount("animals.csv", kAnimals, 40, 1);
    SKIP_WITHOUT_FUSE(pMount);
    const Clock::time_point launched = Clock::now();
    ASSERT_NO_FATAL_FAILURE(Launch({pMount->GetFile().string()}));

    const RECT start = m_probe.rects["start"];
    const POINT startFill{start.left + 3, start.top + 3};
    MoveTo(xsession::Centre(m_probe.rects["title"]));
    const Clock::time_point moved = Clock::now();
    MoveTo(xsession::Centre(start));
    const POINT screen = ScreenPoint(startFill);
    ASSERT_TRUE(WaitFor([&] { return m_pServer->GetPixel(screen.x, screen.y) == kHoverColour; }, kWait))
        << "no hover during the load";
    const long long nSeenMs = MillisecondsSince(moved);
    ASSERT_TRUE(WaitForProbe([](const Probe&) { return true; }));
    ASSERT_TRUE(m_probe.bLoading) << "the load was over before the hover was seen: nothing measured";
    // The program logs each paint on the clock this process reads too: the first after the move
    // is its answer to it.
    const auto nMoved = std::chrono::duration_cast<std::chrono::microseconds>(moved.time_since_epoch());
    long long nPaintedMs = -1;
    for (const xsession::LoggedPaint& paint : xsession::ReadPaintLog(m_probePath)) {
        if (paint.time > nMoved) {
            nPaintedMs = std::chrono::duration_cast<std::chrono::milliseconds>(paint.time - nMoved).count();
            break;
        }
    }
    std::cout << "[ FIGURE   ] during a load of " << kAnimals.size() << " bytes served one per 40 ms: the hover "
              << "painted " << nPaintedMs << " ms after the move began, seen on the screen after " << nSeenMs << " ms\n";

    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strTitleLine == "Reading animals.csv\u2026"; }))
        << "the title line said '" << m_probe.strTitleLine << "' while loading " << m_probe.bLoading;
    // Pressed during the load, then the pointer away, so that the presses have been handled once
    // the frame of that move shows.
    ClickAt(xsession::Centre(m_probe.rects["start"]));
    ClickAt(xsession::Centre(m_probe.rects["read"]));
    MoveTo(xsession::Centre(m_probe.rects["title"]));
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return !probe.rects.empty(); }));
    const bool bStillLoading = m_probe.bLoading;
    EXPECT_EQ(m_probe.strScreen, "title") << "Start began a game during the load";
    EXPECT_TRUE(OtherWindows().empty()) << "Read opened the chooser during the load";

    // Once the words are in, the line names the list instead.
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) {
        return !probe.bLoading && probe.strTitleLine.starts_with("animals.csv \u00b7 ");
    })) << "the load never ended, or its line stayed";
    std::cout << "[ FIGURE   ] the load took " << MillisecondsSince(launched) << " ms from the launch\n";
    EXPECT_TRUE(OtherWindows().empty()) << "a box or the chooser";
    EXPECT_EQ(StartAndReadTheCards(), kAnimalCards);
    if (!bStillLoading)
        std::cout << "(the presses came after the load had ended: Read and Start were not tried during it)\n";
}

enum class Way { CommandLine, RecentFilesUri, Drop, Chooser };
enum class End { Escape, CloseBox, Sigterm, Sigint, Sighup };

// A file whose read never comes back: the program ends at once all the same, as it was told to,
// whichever way the file came in; the loader is not waited for and leaves nothing behind.
TEST_F(LoadWindowTest, HungLoad_EndsAtOnceHoweverTold)
{
    struct Case {
        Way way;
        End end;
        int nSignal;  // the signal it must die of; 0 for status 0
        const char* pszWhy;
    };
    const Case cases[] = {
        {Way::CommandLine, End::Escape, 0, "named on the command line, then Escape"},
        {Way::CommandLine, End::CloseBox, 0, "the close box"},
        {Way::CommandLine, End::Sigterm, SIGTERM, "SIGTERM: 143 to a shell"},
        {Way::CommandLine, End::Sigint, SIGINT, "Ctrl+C in a terminal"},
        {Way::CommandLine, End::Sighup, SIGHUP, "the terminal gone"},
        {Way::RecentFilesUri, End::Escape, 0, "as the recent files' command names it, a URI"},
        {Way::Drop, End::Escape, 0, "dropped on the title"},
        {Way::Chooser, End::Escape, 0, "chosen with Read: the chooser lists the mount without reading the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        const std::unique_ptr<CSlowMount> pMount = Mount("animals.csv", kAnimals, -1, 1);
        SKIP_WITHOUT_FUSE(pMount);
        const std::filesystem::path file = pMount->GetFile();
        switch (c.way) {
        case Way::CommandLine:
            ASSERT_NO_FATAL_FAILURE(Launch({file.string()}));
            break;
        case Way::RecentFilesUri:
            ASSERT_NO_FATAL_FAILURE(Launch({UriOf(file)}));
            break;
        case Way::Drop:
            ASSERT_NO_FATAL_FAILURE(Launch({}));
            EXPECT_TRUE(Drop({UriOf(file)}).bAccepted) << "the drop was refused";
            break;
        case Way::Chooser:
            RememberFolder(file.parent_path());
            ASSERT_NO_FATAL_FAILURE(Launch({}));
            ASSERT_NO_FATAL_FAILURE(ReadTyping("./animals.csv"));
            break;
        }
        ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.bLoading && !probe.strTitleLine.empty(); }))
            << "no load to be seen";
        const Clock::time_point told = Clock::now();
        switch (c.end) {
        case End::Escape:
            PressKey("Escape", m_mainWindow);
            break;
        case End::CloseBox:
            m_pServer->SendCloseBox(m_mainWindow);
            break;
        case End::Sigterm:
            kill(m_pGame->GetPid(), SIGTERM);
            break;
        case End::Sigint:
            kill(m_pGame->GetPid(), SIGINT);
            break;
        case End::Sighup:
            kill(m_pGame->GetPid(), SIGHUP);
            break;
        }
        const std::optional<int> status = m_pGame->WaitForExit(kWait);
        ASSERT_TRUE(status.has_value()) << "still running " << MillisecondsSince(told) << " ms after it was told to end";
        std::cout << "[ FIGURE   ] " << c.pszWhy << ": ended " << MillisecondsSince(told) << " ms after it was told\n";
        if (c.nSignal) {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.nSignal) << *status;
        } else {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        }
        EXPECT_EQ(ProgramErrors(), "");
        m_pGame.reset();
    }
}

// One rule for a URI, whether it comes on the command line (a desktop's %u) or in a drop: this
// machine's files by any of their three forms, another machine's never, even where a local file
// has the same path. The command line names the refused URI in its box; a drop refuses it to its
// source.
TEST_F(LoadWindowTest, FileUris_OneRuleOnTheCommandLineAndInADrop)
{
    const std::filesystem::path file = m_directory / "lists" / "animals.csv";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << kAnimals;
    struct Case {
        std::string strUri;
        bool bLocal;
        const char* pszWhy;
    };
    const Case cases[] = {
        {UriOf(file), true, "file:///path, as GTK writes it"},
        {"file:" + file.string(), true, "file:/path, with no authority"},
        {"file://localhost" + file.string(), true, "this machine by its name"},
        {"FILE://LOCALHOST" + file.string(), true, "scheme and host in capitals"},
        {"file://otherhost" + file.string(), false, "another machine: not the local file of that path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        ASSERT_NO_FATAL_FAILURE(Launch({c.strUri}));
        if (!c.bLocal) {
            const Window box = WaitForBox();
            ASSERT_NE(box, 0UL) << "no box for the refused URI on the command line";
            ASSERT_NO_FATAL_FAILURE(CloseBox(box));
        }
        EXPECT_EQ(StartAndReadTheCards(), c.bLocal ? kAnimalCards : kNumberCards) << "from the command line";
        EndProgram();

        ASSERT_NO_FATAL_FAILURE(Launch({}));
        EXPECT_EQ(Drop({c.strUri}).bAccepted, c.bLocal) << "what the drop told its source";
        if (c.bLocal) {
            EXPECT_TRUE(WaitForProbe([](const Probe& probe) {
                return !probe.bLoading && probe.strTitleLine.starts_with("animals.csv \u00b7 ");
            })) << "the words never came; the title line says '" << m_probe.strTitleLine << "'";
        }
        for (Window window : OtherWindows())
            EXPECT_NE(m_pServer->GetTitle(window), "Twinflip") << "a box for a drop";
        EXPECT_EQ(StartAndReadTheCards(), c.bLocal ? kAnimalCards : kNumberCards) << "from a drop";
        EndProgram();
    }
}

// The recent files' command, for a path that holds what a shell would take apart (an apostrophe,
// a dollar, spaces), splits back whole and starts the game on that list.
TEST_F(LoadWindowTest, RecentFilesCommand_SplitsBackWholeForAnyPath)
{
    const std::filesystem::path file = m_directory / "it's a $HOME list" / "animals.csv";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << kAnimals;
    RememberFolder(file.parent_path());
    ASSERT_NO_FATAL_FAILURE(Launch({}));
    ASSERT_NO_FATAL_FAILURE(ReadTyping("./animals.csv"));
    EXPECT_EQ(StartAndReadTheCards(m_nChosenPaint), kAnimalCards);
    std::vector<std::string> command;
    const std::filesystem::path xbel = m_directory / "home/.local/share/recently-used.xbel";
    ASSERT_TRUE(WaitFor([&] { return (command = xsession::RecentFilesCommand(xbel, UriOf(file), TWINFLIP_EXECUTABLE)).size() == 2; }, kWait))
        << "no command of the program's own for " << UriOf(file) << " that GLib splits into two";
    EndProgram();

    ASSERT_NO_FATAL_FAILURE(Launch({command[1]}));
    EXPECT_EQ(StartAndReadTheCards(), kAnimalCards);
}

// A path that is not UTF-8 (a folder named in Latin-1) through the chooser: it opens there, as the
// state file remembers it, and the file picked in it loads as the command line and a drop load it;
// the folder stays remembered as it is.
TEST_F(LoadWindowTest, Chooser_TakesAPathThatIsNotUtf8AsTheFileSystemHasIt)
{
    const std::filesystem::path folder = m_directory / "caf\xE9";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "animals.csv") << kAnimals;
    RememberFolder(folder);
    ASSERT_NO_FATAL_FAILURE(Launch({}));
    ASSERT_NO_FATAL_FAILURE(ReadTyping("./animals.csv"));
    const long nGone = m_nChosenPaint;
    EXPECT_TRUE(WaitForProbe([nGone](const Probe& probe) { return probe.nPaint > nGone && !probe.bLoading; }));
    for (Window window : OtherWindows())
        EXPECT_NE(m_pServer->GetTitle(window), "Twinflip") << "a box: the name did not come through";
    EXPECT_EQ(StartAndReadTheCards(nGone), kAnimalCards);
    EndProgram();
    EXPECT_NE(StateFileText().find("folder=" + folder.string() + "\n"), std::string::npos) << StateFileText();
}

// A drop is answered before it is read: the dragging program is let go at once, also when the file
// is refused with a box, which comes after the drag has ended.
TEST_F(LoadWindowTest, Drop_LetsItsSourceGoBeforeAnyBox)
{
    const std::filesystem::path binary = m_directory / "binary.csv";
    std::ofstream(binary, std::ios::binary) << std::string("a,b\0c\n", 6);
    struct Case {
        std::string strUri;
        bool bBox;
        const char* pszWhy;
    };
    const Case cases[] = {
        {UriOf(binary), true, "a file the game refuses: its box comes after the drag"},
        {UriOf(m_directory / "gone.csv"), true, "a file that is gone: the same"},
        {"http://example.org/words.csv", false, "no local file: refused to the source"},
    };
    ASSERT_NO_FATAL_FAILURE(Launch({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        const xsession::DragOutcome drag = Drop({c.strUri});
        ASSERT_TRUE(drag.ended.has_value()) << "the drag source was kept waiting";
        EXPECT_EQ(drag.bAccepted, c.bBox) << "a local file's drop is taken, then read";
        std::cout << "[ FIGURE   ] " << c.pszWhy << ": the source ended " << drag.ended->count() << " ms after the release\n";
        const Window box = c.bBox ? WaitForBox() : 0;
        EXPECT_EQ(box != 0, c.bBox);
        if (box) {
            ASSERT_NO_FATAL_FAILURE(CloseBox(box));
        }
    }
}

} // namespace
