// The options of the window menu, kept from one run to the next in the state file (core/StateFile.h)
// as "every-row=1" and "preview-seconds=10"; a value missing or not one of ours is the default.
//
// Threads: the window's thread only.
#pragma once

#include <string_view>

struct GameOptions {
    static constexpr int kDefaultPreviewSeconds = 3;
    // The lengths the menu offers.
    static constexpr int kPreviewSeconds[] = {3, 10, 30};

    bool bEveryRow = false;
    int nPreviewSeconds = kDefaultPreviewSeconds;
    friend bool operator==(const GameOptions&, const GameOptions&) = default;
};

GameOptions ParseGameOptions(std::string_view stateText);
// From this process's state file, and each option written to it alone, the rest kept.
GameOptions ReadGameOptions();
void WriteEveryRow(bool bEveryRow);
void WritePreviewSeconds(int nSeconds);
