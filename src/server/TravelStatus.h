#pragma once

// What a dimension travel of the local player leaves for the travel screen, the
// landing warm-up, the client step and the HUD, and what the session remembers
// of travels between frames. Owned by the client session; main thread only.

#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

namespace JadeTravel {
// Why the player travels. The Jade binding accepts 1 and 5 beside the others;
// a respawn leaves tamed companions behind.
enum class Cause : uint8_t { Ordinary = 0, Release = 1, DungeonGate = 2, Respawn = 3, FollowHost = 4, Pass = 5 };
} // namespace JadeTravel

struct TravelStatus {
    bool requested = false;     // a client asked its host and waits for the answer
    bool screenVisible = false; // the frame loop shows its own travel screen
    double startTime = 0.0;     // wall seconds when the travel began
    float progress = 0.0f;      // of the frame loop's own travel screen
    std::string label;          // shown after "TRAVELLING TO "
    bool travelling = false;    // a local travel is in progress
    // A dead joined player asked its host where to wake and lies as it fell
    // until the host's move comes; it is whole again there.
    bool respawnAwaited = false;
    // What a joined player's use or story says once the trip it asked for is
    // carried out, and the achievement it earns: said when the host lands it
    // in that world, dropped otherwise.
    std::vector<std::string> landingLines;
    int landingAchievement = -1;
    DimId landingDim = DimId::Overworld;
    // A joined player's way back from the fractal journey: its farewell waits
    // for the host's landing. -1 none, 0 left early, 1 completed.
    int8_t journeyFarewell = -1;
};

// Where the player came from before entering the Fractal dimension.
struct FractalReturn {
    bool valid = false;
    uint8_t dim = 0;
    glm::vec3 pos{0.0f};
    bool flying = false;
    float yaw = 0.0f;
    float pitch = 0.0f;
};

struct TravelState {
    TravelStatus status;
    FractalReturn fractalReturn;
    // Set once the saved offerings of the six-shard gate are available.
    bool arkOfferingsReady = false;
    bool firstInfernoArrivalSet = false;
    glm::ivec3 firstInfernoArrival{0};
    double scatlingBannerUntil = 0.0;
    // The travel screen: the last network service and the preview capture.
    double lastNetService = -1.0;
    bool previewWritten = false;
    // Set once at the end of start-up: no travel screen is drawn before it.
    bool loadingScreensEnabled = false;
    // A capture that wants the travel screen in its pictures sets this; the
    // screen stays dark in other screenshot runs.
    bool captureShowsTravel = false;
};

// The destination text of a dimension id; "ANOTHER DIMENSION" for ids without one.
const char* travelLabel(DimId d);

} // namespace tevak2
