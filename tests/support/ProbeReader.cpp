#include "tests/support/ProbeReader.h"

#include <fstream>
#include <sstream>

namespace xsession {

std::optional<Probe> ReadProbe(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    Probe probe;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "paint") {
            fields >> probe.nPaint;
        } else if (key == "screen") {
            fields >> probe.strScreen;
        } else if (key == "status") {
            probe.strStatus = line.size() > 7 ? line.substr(7) : "";
        } else if (key == "line") {
            probe.strTitleLine = line.size() > 5 ? line.substr(5) : "";
        } else if (key == "loading") {
            int nLoading = 0;
            fields >> nLoading;
            probe.bLoading = nLoading != 0;
        } else if (key == "origin") {
            fields >> probe.origin.x >> probe.origin.y;
        } else if (key == "card") {
            ProbeCard card;
            int nFaceUp = 0;
            fields >> card.rect.left >> card.rect.top >> card.rect.right >> card.rect.bottom >> card.nPair >> nFaceUp;
            card.bFaceUp = nFaceUp != 0;
            std::getline(fields >> std::ws, card.strText);
            probe.cards.push_back(card);
        } else if (key == "options") {
            int nEveryRow = 0;
            fields >> nEveryRow >> probe.nPreviewSeconds;
            probe.bEveryRow = nEveryRow != 0;
        } else if (key == "preview") {
            fields >> probe.nPreviewMs;
        } else if (key == "client") {
            fields >> probe.client.x >> probe.client.y;
        } else {
            RECT& rect = probe.rects[key];
            fields >> rect.left >> rect.top >> rect.right >> rect.bottom;
        }
    }
    return probe.nPaint > 0 ? std::optional<Probe>(probe) : std::nullopt;
}

std::vector<LoggedPaint> ReadPaintLog(const std::filesystem::path& probe)
{
    std::vector<LoggedPaint> paints;
    std::ifstream in(probe.string() + ".log");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        LoggedPaint paint;
        long long nMicroseconds = 0;
        fields >> paint.nPaint >> nMicroseconds >> paint.strScreen >> paint.nCards >> paint.nFaceUp >> paint.strLayout;
        paint.time = std::chrono::microseconds(nMicroseconds);
        std::getline(fields >> std::ws, paint.strStatus);
        paints.push_back(paint);
    }
    return paints;
}

} // namespace xsession
