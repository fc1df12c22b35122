#include "session/run/WorldEventDrain.h"

#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "world/RegionManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

void takeRegionNotices(Dimension* d, std::vector<RegionManager::FileNotice>& notices)
{
    if (d == nullptr || !d->regions)
        return;
    std::vector<RegionManager::FileNotice> more = d->regions->takeFileNotices();
    notices.insert(notices.end(), more.begin(), more.end());
}

// The chunks a damaged file lost, as the player reads them.
std::string lostChunksText(const RegionManager::FileNotice& n)
{
    constexpr size_t kListed = 8;
    if (n.lost.empty() && !n.lostUnnamed)
        return " No chunk was lost.";
    if (n.lost.empty())
        return " Chunks it held could not be read and the file does not name them; they are made anew.";
    std::string text = " Chunks that could not be read, made anew and not saved over the kept copy:";
    for (size_t i = 0; i < n.lost.size() && i < kListed; ++i)
        text += " " + std::to_string(n.lost[i].x) + "," + std::to_string(n.lost[i].z);
    if (n.lost.size() > kListed)
        text += " and " + std::to_string(n.lost.size() - kListed) + " more";
    if (n.lostUnnamed)
        text += "; others it held, which the file does not name, are made anew";
    return text + ".";
}

// Each region file refused as damaged or brought back from a kept copy, once;
// a dedicated host has told its log.
void tellRegionNotices(Session& s)
{
    std::vector<RegionManager::FileNotice> notices;
    for (auto& d : s.world.dimensions)
        takeRegionNotices(d.get(), notices);
    DimensionRuns& runs = s.world.dimensionRuns;
    takeRegionNotices(runs.dungeonRun.get(), notices);
    for (auto& [address, d] : runs.pockets)
        takeRegionNotices(d.get(), notices);
    for (auto& [player, d] : runs.playerJorv)
        takeRegionNotices(d.get(), notices);
    if (s.world.args.dedicated)
        return;
    for (const RegionManager::FileNotice& n : notices) {
        if (!n.broughtBackFrom.empty()) {
            tellWorldFileProblem(s, "REGION FILES AN OLDER BUILD COULD NOT READ ARE BROUGHT BACK",
                                 n.path + " was written by an older build that could not read the file before it: "
                                          "its records are brought back from " +
                                     n.broughtBackFrom +
                                     ", and the older build's file is kept as .damaged when the world saves.");
            continue;
        }
        tellWorldFileProblem(s, "A REGION FILE IS DAMAGED; IT IS KEPT ASIDE AT THE NEXT SAVE",
                             n.path + " refused as damaged: the chunks that read whole are kept, and the file is "
                                      "kept as .damaged when the world saves." +
                                 lostChunksText(n));
    }
}

} // namespace

void drainWorldEvents(Session& s)
{
    tellRegionNotices(s);
    if (s.world.events.pending.empty())
        return;
    // A dedicated host has no one to hear, see or feel it: only the chat is kept.
    const bool headless = s.world.args.dedicated;
    for (const WorldEvent& e : s.world.events.take()) {
        if (headless && e.kind != WorldEventKind::Chat)
            continue;
        switch (e.kind) {
        case WorldEventKind::Chat:
            s.chat.addLine(e.text);
            break;
        case WorldEventKind::Sound:
            s.audio.play(e.sound, e.volume);
            break;
        case WorldEventKind::SoundAt:
            s.audio.play3D(e.sound, e.at, e.volume);
            break;
        case WorldEventKind::Tone:
            s.audio.playTone(e.frequency, e.duration, e.volume);
            break;
        case WorldEventKind::Burst:
            s.particles.spawnBurst(e.at, e.colour, e.count, e.amount);
            break;
        case WorldEventKind::Shake:
            s.play.cameraShake = std::max(s.play.cameraShake, e.amount);
            break;
        case WorldEventKind::Screen:
            s.frame.gameState = e.screen;
            break;
        }
    }
}

} // namespace tevak2
