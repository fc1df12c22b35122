#pragma once

// The options of an ordinary game run: filled once by parseArgs, read-only
// afterwards (world entry may clear the capture members of a run that joins).

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

struct Args {
    // Graphics, frames and capture.
    std::string backend;
    bool raytrace = false;
    bool realistic = false;
    std::string preset;
    int32_t rd = 8;
    bool rdGiven = false;
    bool vsync = true;
    float textScale = 0.0f; // 0: unset
    bool ui640 = false;
    bool uiPortrait = false;
    std::string screenshot; // non-empty: a capture run
    int32_t frames = 0;     // frames a capture renders before its image is written
    int32_t benchFrames = 0;
    int32_t pacing = 0; // seconds; 0 off
    bool profile = false;
    bool fps = false;
    bool noOcclusion = false;
    bool mute = false;
    bool cleanCapture = false;
    bool faceSun = false;

    // World and time.
    float time = -1.0f;
    float timeSpeed = -1.0f;
    bool timeSpeedPlayer = false;
    bool skygrid = false;
    bool tutorial = false;
    bool story = false;
    bool noStory = false;
    int32_t hp = 0;
    std::vector<std::string> attributes;
    bool rain = false;
    bool tornado = false;
    std::string dim;
    std::string structure; // "--struct"
    std::string jorvAddr;
    std::string jorvBias;
    bool jorvLegacy = false;

    // Network and invites.
    bool host = false;
    int32_t hostPort = 25666;
    std::string joinAddress;
    int32_t joinPort = 25666;
    std::string invite;
    std::string hostRelay;

    // Dedicated host.
    bool dedicated = false;
    std::string serverName = "TEVAK 2 PUBLIC";
    std::string serverPassword;
    std::string serverWorld;
    uint32_t serverSeed = 1337;
    int32_t maxPlayers = 32;
    bool isPublic = false;

    // Start menu and boot shell.
    std::string menu;
    std::string boot;
    int32_t materialDark = -1; // -1: the setting
    int32_t materialContrast = -1;
    bool reduceMenuMotion = false;
    float menuEnter = -1.0f;

    // Staging and QA switches read at start-up and by the option rules.
    bool inv = false;
    bool furnace = false;
    bool distiller = false;
    bool refinery = false;
    bool hubui = false;
    bool jadetech = false;
    int32_t jadetut = -1;
    bool achievement = false;
    bool sol = false;
    std::string solPose;
    bool modeGuide = false;
    bool noGuide = false;
    bool pcp = false;
    float mushroom = -1.0f;
    bool mushroomDown = false;
    uint32_t mushroomSeed = 24301;
    bool tripInteractive = false;
    bool portalGun = false;
    bool portalCurrentScene = false; // a fluid current through a portal is staged
    int32_t portalCurrent = -1;
    bool portalWater = false;
    bool portalOcean = false;
    bool portalOceanGeyser = false;
    bool fluidStress = false;

    bool captureRun() const { return !screenshot.empty(); }
};

// Never fails and never prints; unknown arguments are ignored.
Args parseArgs(int argc, const char* const* argv);

// Percent-decodes a link: "%" and two hex digits become that byte, "+" a space.
std::string decodeUriComponent(const std::string& text);

} // namespace tevak2
