// The one rule for file URIs, as the command line, a drop and the recent files' command all take it.
#include "core/FileUri.h"

#include <gtest/gtest.h>

namespace {

// Runs PathFromFileUri over a table of URIs and compares each result with the local path expected,
// or with nullopt where the URI must be refused. Accepted URIs name no host, an empty one or
// localhost in any case, and their path starts at the root. Escapes become raw bytes, with no
// demand that they form UTF-8.
TEST(FileUriTest, PathFromFileUri_DecodesLocalFileUrisOnly)
{
    struct Case {
        const char* pszUri;
        std::optional<std::string> path;
        const char* pszWhy;
    };
    // Decoding is a single pass: in "100%25%2c.csv" the %25 gives '%' and the %2c gives ',', so
    // the path is "100%,.csv" and its new '%' is not read as another escape.
    const Case cases[] = {
        {"file:///tmp/a.csv", "/tmp/a.csv", "the plain form"},
        {"file:/tmp/a.csv", "/tmp/a.csv", "no authority at all"},
        {"file://localhost/tmp/a.csv", "/tmp/a.csv", "this machine by its name"},
        {"FILE://LocalHost/tmp/a.csv", "/tmp/a.csv", "scheme and host in any case"},
        {"file://otherhost/srv/lists/x.csv", std::nullopt, "another machine's file is not the local one"},
        {"file://localhostx/tmp/a.csv", std::nullopt, "a host that only begins like localhost"},
        {"file://localhost", std::nullopt, "a host and no path"},
        {"file:///tmp/100%25%2c.csv", "/tmp/100%,.csv", "escapes in either case"},
        {"file:///tmp/%e3%81%82", "/tmp/\xE3\x81\x82", "bytes of a UTF-8 name"},
        {"file:///tmp/%FF%FE.csv", "/tmp/\xFF\xFE.csv", "bytes that are no UTF-8: the file's own"},
        {"file:///tmp/it's.csv", "/tmp/it's.csv", "an apostrophe, which a URI leaves as it is"},
        {"file:///tmp/a%2", std::nullopt, "an escape cut short"},
        {"file:///tmp/a%zz", std::nullopt, "an escape that is no number"},
        {"file:///tmp/a%00b", std::nullopt, "a zero byte, which no path holds"},
        {"file:///tmp/a.csv?x=1", std::nullopt, "a query is no part of a file"},
        {"file:///tmp/a.csv#top", std::nullopt, "nor is a fragment"},
        {"file:relative.csv", std::nullopt, "no path from the root"},
        {"http://example.org/a.csv", std::nullopt, "not a file"},
        {"sftp://host/tmp/a.csv", std::nullopt, "another machine by another scheme"},
        {"/tmp/a.csv", std::nullopt, "a path is no URI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        // Comparing optionals keeps a refusal apart from an empty path.
        EXPECT_EQ(PathFromFileUri(c.pszUri), c.path);
    }
}

} // namespace
