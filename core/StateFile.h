// The one thing the program keeps from one run to the next: the folder the file chooser took a word
// list from last, so that the next run's chooser opens there. It lives in $XDG_STATE_HOME/twinflip/state
// (~/.local/state/twinflip/state without it), a line "folder=PATH" with backslash and newline
// escaped as \\ and \n. A file that is missing, unreadable or damaged is the same as none, and so is
// one that is not a plain file of its own (a link, a device, a pipe) or that lies in a folder other
// than a real one of the player's alone (mode 0700): such a state is neither read nor written through.
//
// Threads: the window's thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The state file for these values of XDG_STATE_HOME and HOME (null when unset); a relative
// XDG_STATE_HOME counts as unset, as the base directory rules say. Empty when there is no home.
std::filesystem::path StateFilePath(const char* pszStateHome, const char* pszHome);
// StateFilePath of this process's environment.
std::filesystem::path StateFilePathFromEnvironment();

// The file's text for a folder, and the folder a text names: nothing unless it is exactly what
// FormatLastFolder would write for an absolute folder (comment lines aside).
std::string FormatLastFolder(std::string_view folder);
std::optional<std::string> ParseLastFolder(std::string_view text);

// The state file's whole text; nothing when there is no state to read, for whatever reason.
std::optional<std::string> ReadStateText(const std::filesystem::path& file);
// A temporary file in the same folder renamed over the old one, so that a reader sees the old file or
// the new one, never a part; the folder is made (0700) when missing, and temporaries that a write cut
// short left there over a minute ago are removed. False when it could not be written; the old file
// then stays.
bool WriteStateText(const std::filesystem::path& file, std::string_view text);

std::optional<std::string> ReadLastFolder(const std::filesystem::path& file);
bool WriteLastFolder(const std::filesystem::path& file, std::string_view folder);

// Where the chooser opens: the folder remembered in this run, else the state file's, when it is still
// a folder that can be listed; else the working directory.
std::string AfxGetLastFolder();
// Remembers a folder for this run and writes it to the state file.
void AfxSetLastFolder(const std::string& folder);
