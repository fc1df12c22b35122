#include "session/run/WorldEventDrain.h"

#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "world/RegionManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

void takeRefusedRegions(Dimension* d, std::vector<std::string>& refused)
{
    if (d == nullptr || !d->regions)
        return;
    std::vector<std::string> more = d->regions->takeRefusedFiles();
    refused.insert(refused.end(), more.begin(), more.end());
}

// Each region file refused as damaged, once; a dedicated host has told its log.
void tellRefusedRegions(Session& s)
{
    std::vector<std::string> refused;
    for (auto& d : s.world.dimensions)
        takeRefusedRegions(d.get(), refused);
    DimensionRuns& runs = s.world.dimensionRuns;
    takeRefusedRegions(runs.dungeonRun.get(), refused);
    for (auto& [address, d] : runs.pockets)
        takeRefusedRegions(d.get(), refused);
    for (auto& [player, d] : runs.playerJorv)
        takeRefusedRegions(d.get(), refused);
    if (s.world.args.dedicated)
        return;
    for (const std::string& path : refused)
        tellWorldFileProblem(s, "A REGION FILE IS DAMAGED; IT IS KEPT ASIDE AT THE NEXT SAVE",
                             path + " refused as damaged: the chunks that read whole are kept, and the file is kept "
                                    "as .damaged when the world saves.");
}

} // namespace

void drainWorldEvents(Session& s)
{
    tellRefusedRegions(s);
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
