// The one rule by which a URI names a file of this machine, for every way a file comes in: the
// command line (a desktop's %u), a drop and the recent files' command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The local path a file URI names, its %-escapes decoded to the file's bytes: file:///path,
// file:/path and file://localhost/path, the scheme and the host in any case. Nothing for another
// host, another scheme or a malformed URI.
std::optional<std::string> PathFromFileUri(std::string_view uri);
