// The program's command line: --help and --version answer and end the program before any window
// opens; a word list named on it is loaded when the game starts.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>

// The exit status when the arguments (without the program's name) end the program here: 0 after
// --help or --version, 1 with one line on err when their text could not be written, 2 after a
// one-line usage on err for anything else. Nothing when the game should start; strWordFile is then
// the word list named, a path (from a path or a local file:// URI, as desktops pass them), or empty
// when none was.
std::optional<int> RunCommandLine(
    std::span<const char* const> args, std::ostream& out, std::ostream& err, std::string& strWordFile);
