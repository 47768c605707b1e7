// The real program's options: each answers and ends it with its status before any display is needed;
// without options, or with one word list, the game starts, which the window tests show. The word list
// named, from the arguments as a shell or a desktop passes them.
#include "app/CommandLine.h"
#include "tests/support/XSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sstream>

namespace {

TEST(CommandLineTest, Options_AnswerOnTheirStreamAndEndWithTheirStatus)
{
    struct Case {
        std::vector<std::string> args;
        int nStatus;
        bool bOnStderr;
        const char* pszStarts;
        int nLines;  // of the answer; 0 for any number
        const char* pszWhy;
    };
    const Case cases[] = {
        {{"--help"}, 0, false, "Usage: twinflip [--help | --version | [--] FILE]\n", 0, "help, on stdout"},
        {{"-h"}, 0, false, "Usage: twinflip [--help | --version | [--] FILE]\n", 0, "the short form of help"},
        {{"--version"}, 0, false, "twinflip " TWINFLIP_VERSION "\n", 1, "the package's version, alone"},
        {{"--bogus"}, 2, true,
            "twinflip: unexpected argument '--bogus'; Usage: twinflip [--help | --version | [--] FILE]\n", 1,
            "an unknown option: one usage line on stderr"},
        {{"--version", "--help"}, 2, true, "twinflip: unexpected argument '--help'", 1,
            "one option at a time: the second is the one too many"},
        {{"--help", "x"}, 2, true, "twinflip: unexpected argument 'x'", 1, "what follows an option is named"},
        {{"x", "--help"}, 2, true, "twinflip: unexpected argument '--help'", 1, "what follows a word list is named"},
        {{"a.csv", "b.csv"}, 2, true, "twinflip: unexpected argument 'b.csv'", 1, "one word list at most"},
        {{"--", "a.csv", "b.csv"}, 2, true, "twinflip: unexpected argument 'b.csv'", 1, "one after the dashes too"},
        {{"words.csv"}, 1, true, "twinflip: no display", 1, "a word list starts the game, which needs a display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        std::vector<std::string> command{TWINFLIP_EXECUTABLE};
        command.insert(command.end(), c.args.begin(), c.args.end());
        // No display: an option must not need one.
        const std::vector<std::string> env{"DISPLAY=", "WAYLAND_DISPLAY="};
        const std::optional<xsession::ToolResult> answer = xsession::RunProgram(command, env, c.bOnStderr);
        const std::optional<xsession::ToolResult> other = xsession::RunProgram(command, env, !c.bOnStderr);
        ASSERT_TRUE(answer && other);
        ASSERT_TRUE(WIFEXITED(answer->status)) << answer->status;
        EXPECT_EQ(WEXITSTATUS(answer->status), c.nStatus);
        EXPECT_EQ(answer->output.rfind(c.pszStarts, 0), 0U) << answer->output;
        if (c.nLines > 0) {
            EXPECT_EQ(std::count(answer->output.begin(), answer->output.end(), '\n'), c.nLines) << answer->output;
        }
        EXPECT_EQ(other->output, "") << "the other stream";
    }
}

// The program's own catalogue, found from the build folder as once installed; the version and the
// options themselves stay as they are.
TEST(CommandLineTest, UnderAJapaneseLocale_HelpAndUsageLinesAreJapanese)
{
    struct Case {
        const char* pszArg;
        bool bOnStderr;
        const char* pszStarts;
        const char* pszNotIn;  // English that must be gone
        const char* pszWhy;
    };
    const Case cases[] = {
        {"--help", false, "使い方: twinflip [--help | --version | [--] ファイル]\n", "card-matching", "help, all of it"},
        {"--bogus", true, "twinflip: 予期しない引数 '--bogus' があります。使い方: twinflip [--help | --version | [--] ファイル]\n",
            "Usage", "the usage line for an unknown option"},
        {"--version", false, "twinflip " TWINFLIP_VERSION "\n", "", "the version has no words to translate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        const std::optional<xsession::ToolResult> answer = xsession::RunProgram({TWINFLIP_EXECUTABLE, c.pszArg},
            {"DISPLAY=", "WAYLAND_DISPLAY=", "LC_ALL=", "LC_MESSAGES=", "LANGUAGE=", "LANG=ja_JP.UTF-8"}, c.bOnStderr);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->output.rfind(c.pszStarts, 0), 0U) << answer->output;
        if (*c.pszNotIn) {
            EXPECT_EQ(answer->output.find(c.pszNotIn), std::string::npos) << "English left:\n" << answer->output;
        }
    }
}

// An answer that cannot be written is no answer: a full disk or a closed pipe is reported.
TEST(CommandLineTest, AnAnswerThatCannotBeWritten_FailsWithOneLineOnStderr)
{
    for (const char* pszOption : {"--help", "--version"}) {
        SCOPED_TRACE(pszOption);
        const std::optional<xsession::ToolResult> result = xsession::RunProgram(
            {"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/full", TWINFLIP_EXECUTABLE, pszOption},
            {"DISPLAY=", "WAYLAND_DISPLAY="}, true);
        ASSERT_TRUE(result.has_value());
        ASSERT_TRUE(WIFEXITED(result->status)) << result->status;
        EXPECT_EQ(WEXITSTATUS(result->status), 1);
        EXPECT_EQ(result->output, "twinflip: cannot write to standard output: " + std::string(std::strerror(ENOSPC)) + "\n");
    }
}

TEST(CommandLineTest, WordList_IsTheOneArgumentThatIsNoOption)
{
    struct Case {
        std::vector<const char*> args;
        std::optional<int> nStatus;
        const char* pszWordFile;
        const char* pszWhy;
    };
    const Case cases[] = {
        {{}, std::nullopt, "", "no arguments: the game, with no list"},
        {{"words.csv"}, std::nullopt, "words.csv", "a relative path, as a shell passes it"},
        {{"/home/a b/単語.csv"}, std::nullopt, "/home/a b/単語.csv", "a desktop's %f: a path as it is"},
        {{"file:///home/a%20b/%E5%8D%98.csv"}, std::nullopt, "/home/a b/単.csv", "the recent files' %u: a URI, decoded"},
        {{"file://localhost/tmp/w.csv"}, std::nullopt, "/tmp/w.csv", "this machine by its name"},
        {{"file:/tmp/w.csv"}, std::nullopt, "/tmp/w.csv", "no authority at all, as some programs write it"},
        {{"file://server/tmp/w.csv"}, std::nullopt, "file://server/tmp/w.csv",
            "another machine's file: kept as it came, so that its failure names it"},
        {{"--", "-dashed.csv"}, std::nullopt, "-dashed.csv", "after the dashes a name may begin with one"},
        {{"-dashed.csv"}, 2, "", "before them it is an option"},
        {{"--"}, 2, "", "the dashes alone name nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        std::ostringstream out;
        std::ostringstream err;
        std::string strWordFile = "left over";
        EXPECT_EQ(RunCommandLine(c.args, out, err, strWordFile), c.nStatus);
        EXPECT_EQ(strWordFile, c.pszWordFile);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str().empty(), !c.nStatus.has_value()) << err.str();
    }
}

} // namespace
