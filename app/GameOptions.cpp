// The window menu's options both ways through the state file.
#include "app/GameOptions.h"

#include "core/StateFile.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {
constexpr std::string_view kEveryRowKey = "every-row";
constexpr std::string_view kPreviewKey = "preview-seconds";
} // namespace

GameOptions ParseGameOptions(std::string_view stateText)
{
    GameOptions options;
    const std::optional<std::string> everyRow = GetStateValue(stateText, kEveryRowKey);
    options.bEveryRow = everyRow == "1";
    const std::optional<std::string> preview = GetStateValue(stateText, kPreviewKey);
    for (int nSeconds : GameOptions::kPreviewSeconds) {
        if (preview == std::to_string(nSeconds))
            options.nPreviewSeconds = nSeconds;
    }
    return options;
}

GameOptions ReadGameOptions()
{
    return ParseGameOptions(ReadStateText(StateFilePathFromEnvironment()).value_or(std::string()));
}

// Not being able to keep an option costs the player only a click in the next run.
void WriteEveryRow(bool bEveryRow)
{
    AfxSetStateValue(kEveryRowKey, bEveryRow ? "1" : "0");
}

void WritePreviewSeconds(int nSeconds)
{
    AfxSetStateValue(kPreviewKey, std::to_string(nSeconds));
}
