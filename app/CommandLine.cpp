// --help, --version and the usage line for anything else.
#include "app/CommandLine.h"

#include <ostream>
#include <string_view>

namespace {
constexpr const char* kUsage = "Usage: twinflip [--help | --version]";
} // namespace

std::optional<int> RunCommandLine(std::span<const char* const> args, std::ostream& out, std::ostream& err)
{
    if (args.empty())
        return std::nullopt;
    const std::string_view arg = args.front();
    if (args.size() == 1 && (arg == "--help" || arg == "-h")) {
        out << kUsage << "\n"
            << "A card-matching memory game: find the five pairs among ten cards. Read loads a word list,\n"
               "a CSV file whose rows put a word and its counterpart on the two cards of a pair.\n"
               "\n"
               "  -h, --help     show this help and exit\n"
               "      --version  show the version and exit\n"
               "\n"
               "twinflip(6) tells how to play.\n";
        return 0;
    }
    if (args.size() == 1 && arg == "--version") {
        out << "twinflip " TWINFLIP_VERSION "\n";
        return 0;
    }
    err << "twinflip: unexpected argument '" << arg << "'; " << kUsage << "\n";
    return 2;
}
