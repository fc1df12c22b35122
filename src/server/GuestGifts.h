#pragma once

// What a guest's use of a block, or its journey's end, hands it, judged by the
// host: the Crucible pedestal's portal device, the retro weed of a yoga-ball
// trip, and the shore's gift after the Fractal. The guest's game asks instead of adding to its own bag; the host
// holds the ask to the block in its own world by the guest, the guest's pack
// and what it saw of the guest's trips, and moves the pack through its counted
// grant path. Main thread only.

#include <cstdint>

namespace tevak2 {

namespace net {
class Host;
struct GameplayRequest;
struct GameplayResult;
} // namespace net
class Dimension;
struct GameplaySender;
struct HostTravelState;
struct WorldSession;

// How far from the used block's centre the host may see the guest's feet.
inline constexpr float kBlockGiftReach = 6.0f;
// The shortest stay in the Fractal a finished journey takes: its contact.
inline constexpr double kShoreJourneySeconds = 68.0;

// The lines the guest's game shows with the host's answers.
inline constexpr const char* kDeviceLine =
    "[CRUCIBLE LABS] Handheld portal device acquired. Left click blue, right click orange.";
inline constexpr const char* kDeviceLoanLine = "[CRUCIBLE LABS] The device is on loan: finish all 24 tests to keep it.";
inline constexpr const char* kBlockGiftRefusedLine = "[HOST] The host kept what that block would hand you.";
inline constexpr const char* kShoreGiftRefusedLine = "[aveldra] The host saw no journey to the shore end.";

// The answer to a block gift: ok with the outcome in its value and the stacks
// granted; or a refusal (why names it).
// A yoga-ball trip may already have carried the guest out of the request's
// world: it is judged where the host last held it there.
net::GameplayResult answerBlockGift(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                    const GameplaySender& sender, Dimension* d, const char** why);

// The answer to a shore gift: ok once for each stay in the Fractal of at least
// the journey's length that the host carried the guest into and out of.
net::GameplayResult answerShoreGift(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                    const GameplaySender& sender, const char** why);

// A trip the host carried a guest on: into the Fractal starts a stay, out of
// it ends one, owing the shore's gift when it lasted the journey's length.
void noteFractalStay(HostTravelState& t, uint8_t client, uint8_t fromDim, uint8_t target, double now);

} // namespace tevak2
