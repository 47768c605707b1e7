// Local file URIs to paths.
#include "core/FileUri.h"

namespace {
int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// ASCII only: a URI's scheme and host are never anything else, whatever the locale.
bool StartsWithAnyCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char ch = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (ch != prefix[i])
            return false;
    }
    return true;
}
} // namespace

std::optional<std::string> PathFromFileUri(std::string_view uri)
{
    if (!StartsWithAnyCase(uri, "file:"))
        return std::nullopt;
    std::string_view rest = uri.substr(5);
    // With an authority, only this machine's: none, or localhost. Without one (file:/path) the path
    // follows the scheme directly.
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        if (StartsWithAnyCase(rest, "localhost/"))
            rest.remove_prefix(std::string_view("localhost").size());
    }
    if (!rest.starts_with('/') || rest.find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        const int nHigh = i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
        const int nLow = nHigh >= 0 ? HexDigit(rest[i + 2]) : -1;
        // A path cannot hold a zero byte.
        if (nLow < 0 || (nHigh == 0 && nLow == 0))
            return std::nullopt;
        path += static_cast<char>(nHigh * 16 + nLow);
        i += 2;
    }
    return path;
}
