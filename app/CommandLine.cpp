// --help, --version, one word list to start with, and the usage line for anything else.
#include "app/CommandLine.h"

#include "core/FileUri.h"
#include "core/String.h"
#include "core/Translate.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string_view>

namespace {
// Marked here, translated where it is shown.
constexpr const char* kUsage = AFX_TRANSLATABLE("Usage: twinflip [--help | --version | [--] FILE]");

// A help or version text that did not reach its reader (a full disk, a closed pipe) is a failure.
int Answered(std::ostream& out, std::ostream& err)
{
    errno = 0;
    if (out.flush())
        return 0;
    const int nError = errno != 0 ? errno : EIO;
    CString strLine;
    strLine.Format(AfxTranslate("twinflip: cannot write to standard output: %s\n"), std::strerror(nError));
    err << strLine.GetString();
    return 1;
}

// A desktop passes a path for %f and a URI for %u (the recent files' command has %u).
std::string WordFileFrom(std::string_view arg)
{
    if (std::optional<std::string> path = PathFromFileUri(arg))
        return *path;
    return std::string(arg);
}
} // namespace

std::optional<int> RunCommandLine(
    std::span<const char* const> args, std::ostream& out, std::ostream& err, std::string& strWordFile)
{
    strWordFile.clear();
    if (args.empty())
        return std::nullopt;
    const std::string_view arg = args.front();
    const bool bOption = arg == "--help" || arg == "-h" || arg == "--version";
    if (args.size() == 1 && (arg == "--help" || arg == "-h")) {
        out << AfxTranslate(kUsage) << "\n"
            << AfxTranslate("A card-matching memory game: find the five pairs among ten cards. Read loads a word list,\n"
                            "a CSV file whose rows put a word and its counterpart on the two cards of a pair.\n"
                            "\n"
                            "  FILE           start with this word list loaded, as Read would load it\n"
                            "  -h, --help     show this help and exit\n"
                            "      --version  show the version and exit\n"
                            "\n"
                            "twinflip(6) tells how to play.\n");
        return Answered(out, err);
    }
    if (args.size() == 1 && arg == "--version") {
        out << "twinflip " TWINFLIP_VERSION "\n";
        return Answered(out, err);
    }
    // One word list at most; after "--" its name may begin with a dash.
    const bool bAfterDashes = arg == "--";
    const std::span<const char* const> files = args.subspan(bAfterDashes ? 1 : 0);
    const bool bFileFirst = !files.empty() && (bAfterDashes || !std::string_view(files.front()).starts_with('-'));
    if (bFileFirst && files.size() == 1) {
        strWordFile = WordFileFrom(files.front());
        return std::nullopt;
    }
    // After an option or a word list, what follows it is the argument too many.
    const std::string_view unexpected = bOption ? args[1] : bFileFirst ? files[1] : arg;
    CString strLine;
    strLine.Format(AfxTranslate("twinflip: unexpected argument '%s'; %s\n"), std::string(unexpected).c_str(), AfxTranslate(kUsage));
    err << strLine.GetString();
    return 2;
}
