/*
 * Holds the player at a pending security notice until a key or pad button answers it.
 * raiseHeistWarning fills the single notice kept among the play state's screens; heistWarningStep
 * reads the keys at each pass, lets heistAnswer choose, and clears the notice before it acts on an
 * answer. Accepting or paying leads into the dealership's own functions or the world lock, and for
 * the lock a joined game sends the host a request.
 */
#include "session/story/HeistWarning.h"

#include "world/SoundId.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/Heist.h"
#include "session/story/DealershipHeist.h"
#include "audio/AudioManager.h"
#include "input/Input.h"
#include "net/Client.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/MenuCues.h"
#include "session/story/StoryRefs.h"
#include "ui/Chat.h"
#include "util/KeyCodes.h"

#include <string>

namespace tevak2 {

namespace {

constexpr int kKeyN = 78;
constexpr int kKeyP = 80;
constexpr int kKeyY = 89;

HeistKeys readKeys(const Input& in)
{
    HeistKeys k;
    k.accept = in.keyPressed(kKeyY) || in.keyPressed(kKeyEnter) || in.keyPressed(kKeyPadEnter) || in.padPressed(kPadA);
    k.decline = in.keyPressed(kKeyN) || in.padPressed(kPadB);
    k.pay = in.keyPressed(kKeyP) || in.padPressed(kPadX);
    return k;
}

// A joined game's world is the host's to lock.
void lockWorld(StoryRefs& s, const HeistWarning& w)
{
    if (!s.frame.client) {
        lockHeistDifficulty(s.world, static_cast<HeistTarget>(w.target));
        return;
    }
    // The chat line appears only when requestGameplay returns true; a joined game sets no lock of
    // its own here.
    if (s.frame.client->requestGameplay(net::GameplayActionKind::HeistLock, w.target, 0, ItemStack(),
                                        glm::vec3(w.block), glm::vec3(0.0f), 0.0f))
        s.chat.addLine("[EVCO] Telling the host...");
}

void accept(StoryRefs& s, const HeistWarning& w)
{
    switch (static_cast<HeistTarget>(w.target)) {
    case HeistTarget::Shotgun: takeDealershipShotgun(s); break;
    case HeistTarget::Car: buyOrReleaseDealershipCar(s, w.slot, false); break;
    default: lockWorld(s, w); break;
    }
}

} // namespace

// Keys pressed in the same pass are ranked, so Y with P on a car gives Accept and the car is taken
// unpaid. P on any other target is passed over: with N it gives Decline, alone it gives None.
HeistAnswer heistAnswer(const HeistWarning& warning, const HeistKeys& keys)
{
    if (!warning.pending)
        return HeistAnswer::None;
    if (keys.accept)
        return HeistAnswer::Accept;
    if (keys.pay && warning.target == static_cast<uint8_t>(HeistTarget::Car))
        return HeistAnswer::Pay;
    if (keys.decline)
        return HeistAnswer::Decline;
    return HeistAnswer::None;
}

bool raiseHeistWarning(HeistWarning& warning, uint8_t target, int32_t slot, const glm::ivec3& block, double now,
                       bool lockOn)
{
    // A pending notice is not overwritten, so its target and slot stay those the player was asked
    // about.
    if (warning.pending || lockOn)
        return false;
    warning = HeistWarning{true, target, slot, block, now};
    return true;
}

bool backAwayFromHeistWarning(StoryRefs& s)
{
    HeistWarning& w = s.play.screens.heist;
    if (!w.pending)
        return false;
    w = HeistWarning{};
    s.chat.addLine("[EVCO] You put it back. This world is still yours.");
    s.cues.playBackCue();
    return true;
}

bool heistWarningStep(StoryRefs& s)
{
    HeistWarning& w = s.play.screens.heist;
    if (!w.pending)
        return false;
    // Typed text, key edits and scroll steps are drained and dropped while the notice is up, so
    // they do not pile up behind it.
    s.input.consumeText();
    s.input.consumeKeyEdits();
    s.input.scrollSteps();
    // The copy keeps target and slot for the action, because w is reset first; raiseHeistWarning
    // would refuse a new notice while the old one is pending.
    const HeistWarning held = w;
    switch (heistAnswer(w, readKeys(s.input))) {
    case HeistAnswer::Accept:
        w = HeistWarning{};
        accept(s, held);
        break;
    case HeistAnswer::Pay:
        // A joined guest pays out of the pack the host keeps: the host takes the
        // price with its answer and the bag pays it then.
        if (s.frame.client && evcoDrugBalance(s.world.inventory) >= kEvcoCarDrugPrice) {
            w = HeistWarning{};
            buyOrReleaseDealershipCar(s, held.slot, true);
        } else if (!s.frame.client && payEvcoDrugPrice(s.world.inventory)) {
            w = HeistWarning{};
            buyOrReleaseDealershipCar(s, held.slot, true);
        } else {
            // The notice stays pending after a declined payment, so the player can still accept or
            // decline at a later pass.
            s.chat.addLine("[EVCO] Payment declined: " + std::to_string(evcoDrugBalance(s.world.inventory)) + " / " +
                           "4096" + " drug credits.");
            s.audio.play(SoundId::Hurt, 0.32f);
        }
        break;
    case HeistAnswer::Decline:
        w = HeistWarning{};
        s.chat.addLine("[EVCO] You put it back. This world is still yours.");
        s.audio.play(static_cast<SoundId>(16), 0.4f);
        break;
    case HeistAnswer::None: break;
    }
    return true;
}

} // namespace tevak2
