#include "session/run/WorldEventDrain.h"

#include "session/Session.h"

#include <algorithm>

namespace tevak2 {

void drainWorldEvents(Session& s)
{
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
