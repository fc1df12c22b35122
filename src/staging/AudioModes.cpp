/*
 * Two command-line modes, each of which looks for its own option, runs one audio export and
 * returns the process's exit status. Without its option a mode returns an empty optional, so the
 * caller can tell a mode that was not asked for from one that has run. The score mode gathers its
 * settings first, warns about each value it cannot use as given, and renders only after the ranges
 * have been applied.
 */
#include "staging/AudioModes.h"

#include "audio/ProceduralScore.h"
#include "audio/SoundExport.h"
#include "staging/RunModes.h"
#include "staging/ToolModes.h"
#include "util/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace tevak2 {

std::optional<int> runScoreRenderMode(int argc, char** argv)
{
    const int at = findOption(argc, argv, "--render-score", 1);
    if (at < 0)
        return std::nullopt;
    const std::string path = argv[at + 1];
    ProceduralScore::Context context;
    context.seed = 1;
    context.biome = 0xFF;
    int seconds = 120;
    int dimension = 0;
    // A value that is no number is read as its leading number (0 without one) and said.
    if (int i = findOption(argc, argv, "--seed", 1); i >= 0) {
        context.seed = parseSeedArg(argv[i + 1]);
        if (!isUnsignedArg(argv[i + 1]))
            logWarn("--seed %s: expected an unsigned whole number of at most 32 bits; %u is used", argv[i + 1],
                    context.seed);
    }
    if (int i = findOption(argc, argv, "--seconds", 1); i >= 0) {
        seconds = parseIntArg(argv[i + 1]);
        if (!isWholeArg(argv[i + 1]))
            logWarn("--seconds %s: expected a whole number; %d is used", argv[i + 1], seconds);
    }
    if (int i = findOption(argc, argv, "--music-dimension", 1); i >= 0) {
        dimension = parseIntArg(argv[i + 1]);
        if (!isWholeArg(argv[i + 1]))
            logWarn("--music-dimension %s: expected a whole number; %d is used", argv[i + 1], dimension);
    }
    if (seconds != std::clamp(seconds, 1, 1800))
        logWarn("--seconds %d: outside 1 to 1800; %d is used", seconds, std::clamp(seconds, 1, 1800));
    if (dimension != std::clamp(dimension, 0, 13))
        logWarn("--music-dimension %d: outside 0 to 13; %d is used", dimension, std::clamp(dimension, 0, 13));
    // The ranges are applied only after both warnings have seen the raw values: 5000 seconds is
    // logged as such and then becomes 1800. The dimension is clamped before it is narrowed to
    // eight bits, since a raw 256 would otherwise wrap to 0 and pass as a valid choice.
    seconds = std::clamp(seconds, 1, 1800);
    context.dimension = static_cast<uint8_t>(std::clamp(dimension, 0, 13));
    context.dream = hasFlag(argc, argv, "--dream-score");
    context.combat = hasFlag(argc, argv, "--combat-score");

    // The combat choice goes in twice, inside the context and as an argument of its own, so a
    // change to one has to reach the other.
    const bool ok = ProceduralScore::exportWav(path, context, context.combat, seconds);
    std::printf("%s procedural score: %s (%s, %d seconds)\n", ok ? "rendered" : "failed", path.c_str(),
                ProceduralScore::themeName(context.dimension), seconds);
    return ok ? 0 : 1;
}

std::optional<int> runSfxExportMode(int argc, char** argv)
{
    const int at = findOption(argc, argv, "--sfxexport", 1);
    if (at < 0)
        return std::nullopt;
    const std::string dir = argv[at + 1];
    const SfxExportResult r = exportSoundEffects(dir);
    std::printf("sfx export: %d takes in %s (generated in %.0f ms)\n", r.files, dir.c_str(), r.generationMs);
    return 0;
}

} // namespace tevak2
