// What the program keeps from one run to the next: the folder the file chooser took a word list from
// last, so that the next run's chooser opens there, and the options of the window menu. It lives in
// $XDG_STATE_HOME/twinflip/state (~/.local/state/twinflip/state without it), as "key=value" lines
// ("folder=PATH"), each value with backslash and newline escaped as \\ and \n; '#' starts a comment.
// A file that is missing, unreadable or damaged is the same as none; a damaged or unknown line leaves
// only its own key unset, and a write keeps the unknown ones (a later version's) as they were. So is
// a file that is not a plain file of its own (a link, a device, a pipe) or that lies in a folder other
// than a real one of the player's alone (mode 0700): such a state is neither read nor written through.
//
// Threads: the window's thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The state file for these values of XDG_STATE_HOME and HOME (null when unset); a relative
// XDG_STATE_HOME counts as unset, as the base directory rules say. Empty when there is no home.
std::filesystem::path StateFilePath(const char* pszStateHome, const char* pszHome);
// StateFilePath of this process's environment.
std::filesystem::path StateFilePathFromEnvironment();

// Far more than any path; a larger file is not ours.
constexpr std::uintmax_t kMaxStateTextBytes = 64 * 1024;

// Each whole line of a state text in order but its comments, as its key and its value unescaped; a
// damaged line comes with an empty key or no value.
using StateValueFn = std::function<void(std::string_view key, const std::optional<std::string>& value)>;
void ForEachStateValue(std::string_view text, const StateValueFn& fnValue);

// A value as its line holds it, and back: nothing for an unknown escape or a zero byte.
std::string EscapeStateValue(std::string_view value);
std::optional<std::string> UnescapeStateValue(std::string_view escaped);
// The value of key in a state text: nothing when no whole line gives it, its value is damaged, or
// two lines give it (not what we write).
std::optional<std::string> GetStateValue(std::string_view text, std::string_view key);
// The text with key's one line set to value, in the place of its first; comments and the other keys'
// lines are kept in order, damaged lines dropped. A key is lower-case letters, digits and '-'.
std::string SetStateValue(std::string_view text, std::string_view key, std::string_view value);

// The file's text for a folder, and the absolute folder a text names.
std::string FormatLastFolder(std::string_view folder);
std::optional<std::string> ParseLastFolder(std::string_view text);

// The whole text of a state file, or of another file beside it; nothing when there is no state to
// read, for whatever reason.
std::optional<std::string> ReadStateText(const std::filesystem::path& file);
std::optional<std::string> ReadLastFolder(const std::filesystem::path& file);
// A temporary file in the same folder renamed over the old one, so that a reader sees the old file or
// the new one, never a part; the folder is made (0700) when missing, and temporaries that a write cut
// short left there over a minute ago are removed. False when it could not be written; the old file
// then stays.
bool WriteStateText(const std::filesystem::path& file, std::string_view text);
// The file read again and written with key's line set, the rest kept.
bool WriteStateValue(const std::filesystem::path& file, std::string_view key, std::string_view value);
bool WriteLastFolder(const std::filesystem::path& file, std::string_view folder);

// A key of this process's state file, read afresh, and set in it.
std::optional<std::string> AfxGetStateValue(std::string_view key);
bool AfxSetStateValue(std::string_view key, std::string_view value);

// Where the chooser opens: the folder remembered in this run, else the state file's, when it is still
// a folder that can be listed; else the working directory.
std::string AfxGetLastFolder();
// Remembers a folder for this run and writes it to the state file.
void AfxSetLastFolder(const std::string& folder);
