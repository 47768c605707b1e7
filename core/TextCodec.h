// How a byte text of the game is shown: the texts are bytes in no declared encoding.
#pragma once

#include <string>
#include <string_view>

// Valid UTF-8 comes back unchanged; any other text is read as code page 932 (Shift-JIS), each byte
// that decodes to nothing giving U+FFFD, so a text never fails to show.
std::string DecodeTextBytes(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);
