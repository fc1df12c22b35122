// The note board's file: one "name x y" line per remembered spot and a
// "mode" line. Apart from the board's layout so that the reader builds alone.
#include "ui/NoteBoard.h"

#include "util/Log.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace tevak2 {

namespace {

constexpr size_t kMaxLoadedSpots = 4096;
constexpr float kMaxLoadedY = 100000.0f;

} // namespace

void NoteBoard::load(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        float a = 0.0f;
        if (!(fields >> key >> a))
            continue;
        if (key == "mode") {
            if (!std::isfinite(a))
                continue;
            // Clamped as a float first: a huge number must not reach the int conversion.
            mode = static_cast<int32_t>(std::clamp(std::trunc(a), 0.0f, 2.0f));
            continue;
        }
        float b = 0.0f;
        if (!(fields >> b) || !std::isfinite(a) || !std::isfinite(b) || spots.size() >= kMaxLoadedSpots)
            continue;
        spots[key] = {std::clamp(a, 0.0f, kLastX), std::clamp(b, 0.0f, kMaxLoadedY)};
    }
    dirty = false;
}

bool NoteBoard::save(const std::string& path)
{
    if (path.empty())
        return false;
    // Sorted, so that the file reads the same from one save to the next.
    std::vector<const std::pair<const std::string, glm::vec2>*> entries;
    entries.reserve(spots.size());
    for (const auto& e : spots)
        entries.push_back(&e);
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    std::ostringstream text;
    text << "mode " << mode << "\n";
    for (const auto* e : entries)
        text << e->first << ' ' << e->second.x << ' ' << e->second.y << "\n";
    const std::string s = text.str();
    // Written whole or not at all: a crash during the save keeps the previous board.
    std::string why;
    if (!atomicFileWrite(path, std::vector<uint8_t>(s.begin(), s.end()), {}, &why)) {
        if (!saveFailing)
            logWarn("inventory: note board not saved to %s: %s", path.c_str(), why.c_str());
        saveFailing = true;
        return false;
    }
    saveFailing = false;
    dirty = false;
    return true;
}

} // namespace tevak2
