// The gate state machine's no-op bodies until the gate progression lands.

#include "game/progression/ArkGate.h"

namespace tevak2 {

void gateStep(double now, bool alive) {}

void offerShardAtSocket(int socket) {}

bool startArkEncounter(bool creative)
{
    return false;
}

void onGateSiteArrival(int target, bool frameMissing) {}

bool startGateEncounter(ArkProgression::State&, uint8_t /*player*/)
{
    return false;
}

} // namespace tevak2
