// The reading side of the probed program's test probe (tests/support/TestProbe.cpp writes it): the
// last frame's facts, and the log of every paint.
#pragma once

#include "core/Rect.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace xsession {

struct ProbeCard {
    RECT rect;
    int nPair;
    bool bFaceUp;
    std::string strText;
};

struct Probe {
    long nPaint = 0;
    std::string strScreen;
    std::string strStatus;
    // The title screen's line under the board, and whether a word file's load runs.
    std::string strTitleLine;
    bool bLoading = false;
    POINT origin{};
    POINT client{};
    // board, title, start, stop, exit, read, ring, titleline
    std::map<std::string, RECT> rects;
    // The window menu's options, and the preview the round was given for the game begun last.
    bool bEveryRow = false;
    int nPreviewSeconds = 0;
    long nPreviewMs = 0;
    std::vector<ProbeCard> cards;
};

// Nothing while the program has painted nothing.
std::optional<Probe> ReadProbe(const std::filesystem::path& path);

struct LoggedPaint {
    long nPaint = 0;
    std::chrono::microseconds time{};  // steady_clock's, which every process reads alike
    std::string strScreen;
    int nCards = 0;
    int nFaceUp = 0;
    std::string strLayout;
    std::string strStatus;
};

// Every paint logged beside the probe at path, in order.
std::vector<LoggedPaint> ReadPaintLog(const std::filesystem::path& probe);

inline POINT Centre(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

} // namespace xsession
