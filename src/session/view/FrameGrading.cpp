/*
 * Turns the active dimension's state into a disaster view, a graded sky and a music theme for the
 * pass. disasterStep fills s.frame.disasters, which gradeFrameSky and musicThemeStep both read, so
 * it has to run ahead of them to give them this pass's storms. The other two feed each other
 * through MusicThemeState: the sky leaves skyStorm for the score, and the music step leaves
 * blankFade for the sky, so whichever runs first sees the other's value from the previous pass.
 * The functions that take plain values decide the looks and themes; the three that take ViewRefs
 * gather their input and store the results.
 */
#include "session/view/FrameGrading.h"

#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "game/storms/TornadoSystem.h"
#include "server/MobReplication.h"
#include "session/world/Music.h"
#include "session/view/Sky.h"
#include "session/view/ViewRefs.h"
#include "session/view/WorldPass.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "session/state/PlayState.h"
#include "server/DimensionTable.h"
#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "game/sidemodes/MushroomTrip.h"
#include "net/Client.h"
#include "settings/Settings.h"
#include "game/storms/CataclysmSystem.h"
#include "dimension/Dimension.h"
#include "world/machines/VoroRadeveve.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Compared with the generator's biome only in the Overworld, so the same number elsewhere does not
// open the room.
constexpr uint8_t kBlankRoomBiome = 7;
constexpr int kWater = 15, kLava = 16, kSulfuricWater = 108;

// A linear mix: w = 0 keeps c and w = 1 gives the target. w is not clamped here, so a weight
// outside 0..1 would overshoot the target.
glm::vec3 toward(const glm::vec3& c, const glm::vec3& target, float w)
{
    return c * (1.0f - w) + target * w;
}

// Assigns storm instead of raising it, which works because gradeSky calls it first. A pulsing glow
// moves storm between 0.35 and 0.85. The genome's own cloud cover counts only for kind 2 and up,
// and only where it exceeds storm.
void pocketSky(SkyParams& sky, float& storm, const PocketSky& p)
{
    storm = p.glowMode == 0 ? 0.0f : p.glowMode == 2 ? 0.85f : 0.35f + 0.5f * p.pulse;
    sky.cloudAmt = p.kind >= 2 && p.cloud > storm ? p.cloud : storm;
}

void dungeonSky(SkyParams& sky, const glm::vec3& c)
{
    sky.zenith = toward(sky.zenith, 0.24f * c, 0.58f);
    sky.horizon = toward(sky.horizon, 0.62f * c, 0.72f);
    sky.fogColor = toward(sky.fogColor, 0.34f * c, 0.62f);
    sky.sunColor = toward(sky.sunColor, c, 0.5f);
}

// Storm grows with the square of v while the colours follow v directly, so a weak storm tints the
// sky before it counts for much: v = 0.5 gives a storm of 0.1125 and leaves 0.825 of the daylight.
void stormTint(SkyParams& sky, float& storm, float v)
{
    storm = std::max(storm, 0.45f * v * v);
    sky.zenith = toward(sky.zenith, {0.121f, 0.088f, 0.143f}, 0.55f * v);
    sky.horizon = toward(sky.horizon, {0.22f, 0.16f, 0.26f}, 0.5f * v);
    sky.fogColor = toward(sky.fogColor, {0.187f, 0.136f, 0.221f}, 0.45f * v);
    sky.dayLight *= 1.0f - 0.35f * v;
    sky.cloudAmt = std::max(sky.cloudAmt, 0.85f * v);
}

// The flash grows with s up to 0.28 and then holds at a weight of 0.18; s = 0.14 gives 0.09.
void flickerFlash(SkyParams& sky, float s)
{
    const float f = 0.18f * std::min(s / 0.28f, 1.0f);
    const glm::vec3 pale{0.72f, 0.88f, 1.0f};
    sky.zenith = toward(sky.zenith, pale, 0.78f * f);
    sky.horizon = toward(sky.horizon, pale, f);
    sky.fogColor = toward(sky.fogColor, pale, f);
}

// At S = 1 the base colours are gone and plain greys remain, with 0.76 of the daylight.
void smog(SkyParams& sky, float S)
{
    sky.zenith = toward(sky.zenith, glm::vec3(0.31f), S);
    sky.horizon = toward(sky.horizon, glm::vec3(0.52f), S);
    sky.fogColor = toward(sky.fogColor, glm::vec3(0.43f), S);
    sky.sunColor = toward(sky.sunColor, glm::vec3(0.72f), S);
    sky.cloudAmt = std::max(sky.cloudAmt, S);
    sky.dayLight *= 1.0f - 0.24f * S;
}

void tornadoSky(SkyParams& sky, float& storm, const TornadoView& t)
{
    storm = std::max(storm, t.dark ? 1.0f : 0.85f);
    const float k = static_cast<float>(t.category) / 5.0f;
    // In the watch (phase 1) the level depends on category alone, from 0.3 to 0.42. Later phases
    // add intensity: category 3 at intensity 0.5 gives 0.43 + 0.5 * (0.34 + 0.108) = 0.654.
    float level = t.phase == 1 ? 0.3f + 0.12f * k : 0.43f + t.intensity * (0.34f + 0.18f * k);
    if (t.dark)
        level += 0.1f;
    // The cap matters: category 5 at full intensity reaches 0.95, or 1.05 when dark. Holding it at
    // 0.94 leaves a trace of the base sky.
    const float T = std::clamp(level, 0.0f, 0.94f);
    const glm::vec3 c = t.kind == 5 ? glm::vec3(0.3f, 0.25f, 0.19f) : glm::vec3(0.18f, 0.21f, 0.24f);
    sky.zenith = toward(sky.zenith, 0.58f * c, T);
    sky.horizon = toward(sky.horizon, c, T);
    sky.fogColor = toward(sky.fogColor, c, (t.dark ? 0.94f : 0.72f) * T);
    sky.dayLight *= 1.0f - (0.34f + 0.18f * k) * T;
    sky.cloudAmt = 1.0f;
}

// Not a weighted mix like toward: z, h and f are added as they are, so they must already be scaled
// to the share that keep leaves free.
void blend(SkyParams& sky, float keep, const glm::vec3& z, const glm::vec3& h, const glm::vec3& f)
{
    sky.zenith = keep * sky.zenith + z;
    sky.horizon = keep * sky.horizon + h;
    sky.fogColor = keep * sky.fogColor + f;
}

void arkSky(SkyParams& sky, float& storm, const ArkSky& a)
{
    // Health of zero or more means the fight is on. Storm is then 1 in every stage, even above
    // 0.66 where the colours stay untouched. Rage is tested first, so it overrides the health
    // stages.
    if (a.health >= 0.0f) {
        storm = 1.0f;
        if (a.enraged)
            blend(sky, 0.45f, {0.187f, 0.165f, 0.066f}, {0.319f, 0.286f, 0.143f}, {0.286f, 0.253f, 0.121f});
        else if (a.health > 0.66f)
            return;
        else if (a.health > 0.33f) {
            blend(sky, 0.5f, {0.07f, 0.045f, 0.12f}, {0.16f, 0.11f, 0.21f}, {0.13f, 0.09f, 0.18f});
            sky.dayLight *= 0.9f;
        } else {
            blend(sky, 0.35f, {0.117f, 0.026f, 0.039f}, {0.286f, 0.078f, 0.065f}, {0.221f, 0.065f, 0.065f});
            sky.dayLight *= 0.78f;
        }
        return;
    }
    if (a.defeatTimer <= 0.0f)
        return;
    // The clearing grows as the timer runs down: 7 gives 0, 6 gives 0.5, and from 5 down to the
    // end it stays at 1. Storm fades by the same weight.
    const float w = std::min((7.0f - a.defeatTimer) / 2.0f, 1.0f);
    storm = 1.0f - w;
    sky.zenith = toward(sky.zenith, {0.45f, 0.62f, 0.85f}, 0.6f * w);
    sky.horizon = toward(sky.horizon, {0.95f, 0.85f, 0.62f}, 0.7f * w);
    sky.fogColor = toward(sky.fogColor, {0.82f, 0.74f, 0.55f}, 0.7f * w);
    sky.dayLight = std::min(sky.dayLight * (1.0f + 0.5f * w), 1.0f);
}

// Daylight scales the wash so that it darkens with the scene, but the floor of 0.25 keeps it
// visible at night. The horizon and fog get a share of white, so a pure red A stays pure only at
// the zenith.
void tripWash(SkyParams& sky, const glm::vec3& A, float r)
{
    r = std::min(r, 1.0f);
    const float D = std::max(sky.dayLight, 0.25f);
    sky.zenith = toward(sky.zenith, D * A, r);
    sky.horizon = toward(sky.horizon, D * (0.65f * A + 0.35f), r);
    sky.fogColor = toward(sky.fogColor, D * (0.7f * A + 0.3f), r);
}

// At f = 1 the five colours and the daylight are all 0.97, whatever was graded before. gradeSky
// therefore calls it after the other tints.
void blankRoom(SkyParams& sky, float f)
{
    for (glm::vec3* c : {&sky.zenith, &sky.horizon, &sky.fogColor, &sky.sunColor, &sky.sunsetTint})
        *c = *c * (1.0f - f) + 0.97f * f;
    sky.dayLight = sky.dayLight * (1.0f - f) + 0.97f * f;
}

// Replaces the fog colour outright and reports whether the eye is in a fluid. Water and sulfuric
// water dim with daylight down to 0.35 of their colour; lava ignores daylight.
bool fluidFog(SkyParams& sky, int block)
{
    const float L = std::max(sky.dayLight, 0.35f);
    switch (block) {
    case kWater: sky.fogColor = {0.1f * L, 0.24f * L, 0.34f * L}; return true;
    case kLava: sky.fogColor = {0.55f, 0.18f, 0.03f}; return true;
    case kSulfuricWater: sky.fogColor = {0.3f * L, 0.3f * L, 0.1f * L}; return true;
    default: return false;
    }
}

// Paused and dead still count, so the room fade, the themes and the eye's fluid go on working
// behind those screens.
bool inWorld(const ViewRefs& s)
{
    const int32_t st = s.frame.gameState;
    return st == GameState::Playing || st == GameState::Paused || st == GameState::Dead;
}

// Floor comes before the cast because a cast alone rounds toward zero: x = -0.5 belongs to block
// -1, not block 0.
uint8_t biomeUnder(Dimension& d, const glm::vec3& p)
{
    return static_cast<uint8_t>(
        d.generator().biomeAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.z))));
}

// Both calls are made only inside a world, so d is not null here, and never in a capture run.
void runChooseMusic(ViewRefs& s, Dimension* d, int theme, bool fight)
{
    MusicThemeState& m = s.frame.musicTheme;
    MusicChoice choice{s.world.args, s.audio, s.music, s.journey, m.fractalTrack, m.lastBiome};
    MusicPlace place{s.world.activeDim, d, s.world.player.pos, s.frame.speedrunStart >= 0.0, theme};
    chooseMusic(choice, place, fight, m.blankRoom);
}

} // namespace

// Swings between 0 and 1 about once every 349 units of t. The seed shifts the phase so pockets
// need not pulse together, though seeds 5 and 105 do.
float pocketPulse(double t, uint32_t seed)
{
    return 0.5f + 0.5f * static_cast<float>(std::sin(0.018 * t + static_cast<double>(seed % 100)));
}

// Climbs from 0 at 1000 points through 0.36 at 1500 to 0.72 at 2000, then steps to 1 from 2001 on.
float smogStrength(int points)
{
    if (points <= 1000)
        return 0.0f;
    return points <= 2000 ? 0.72f * static_cast<float>(points - 1000) / 1000.0f : 1.0f;
}

// Expects sky to hold the base sky already. Each stage works on the result of the one before, so
// the order is part of the look: events first, then the trip, the cloud switch, the Blank Room,
// and the fluid fog last, since it overwrites the fog colour and reads the final daylight.
bool gradeSky(SkyParams& sky, const SkyGrade& in, float* stormOut)
{
    float storm = 0.0f;
    if (in.dim == DimId::JorvPocket && in.pocket.genome)
        pocketSky(sky, storm, in.pocket);
    if (in.dim == DimId::Dungeon && in.dungeonElement >= 0)
        dungeonSky(sky, in.dungeonSky);
    const float v = in.clientStormShown ? 1.0f : in.storm;
    if (in.dim == DimId::RevavAri && v > 0.0f)
        stormTint(sky, storm, v);
    if (in.flicker > 0.0f)
        flickerFlash(sky, in.flicker);
    if (in.dim == DimId::Jade && in.pollution > 1000)
        smog(sky, smogStrength(in.pollution));
    if ((in.dim == DimId::Overworld || in.dim == DimId::RevavAri) && in.tornado.phase != 0)
        tornadoSky(sky, storm, in.tornado);
    if (in.dim == DimId::NoahsArk)
        arkSky(sky, storm, in.ark);
    if (in.tripStrength > 0.0f && in.dim != DimId::Fractal)
        tripWash(sky, in.tripWash, in.tripStrength);
    sky.fancySky = in.fancySky ? 1.0f : 0.0f;
    // A pocket's clouds are its genome's weather; elsewhere only two worlds have clouds.
    const bool cloudy = in.dim == DimId::Overworld || in.dim == DimId::RevavAri || in.dim == DimId::JorvPocket;
    // Has to follow the storm stages, because they raise cloudAmt themselves; tornadoSky sets it
    // to 1. The storm scalar is kept even with clouds switched off.
    if (!in.clouds || !cloudy)
        sky.cloudAmt = 0.0f;
    if (in.blankFade > 0.0f)
        blankRoom(sky, in.blankFade);
    if (stormOut)
        *stormOut = storm;
    return fluidFog(sky, in.eyeBlock);
}

// Picks the theme of the nearest boss by straight-line distance; at equal distances the earlier
// entity in the list wins, and 0 means no boss is close enough.
int bossTheme(const std::vector<Entity>& entities, const glm::vec3& player, int playing)
{
    int best = 0;
    float bestDist = 4096.0f;
    for (const Entity& e : entities) {
        if (!e.alive)
            continue;
        int theme = 0;
        switch (e.type) {
        case EntityType::HomeroomRaider: theme = 1; break;
        // A caged Vantosh (its variant read as a negative byte) plays no theme.
        case EntityType::Vantosh: theme = (e.variant & 0x80) != 0 ? 0 : 2; break;
        case EntityType::SleepyStar: theme = 3; break;
        case EntityType::HostileFirehouseEmployee: theme = 4; break;
        default: break;
        }
        // Without this skip, a nearer entity with no theme would claim bestDist and silence a boss
        // standing farther away.
        if (theme == 0)
            continue;
        const glm::vec3 d = e.pos - player;
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        // Distances are squared: a theme starts within 48 blocks and the one already playing holds
        // out to 64. A boss 50 blocks away (2500) is heard only if its theme is playing, so
        // walking along the edge does not toggle the music.
        if (d2 < bestDist && (d2 < 2304.0f || theme == playing)) {
            best = theme;
            bestDist = d2;
        }
    }
    return best;
}

float scoreDanger(bool arkFight, float playerDanger)
{
    if (arkFight)
        return 1.0f;
    return playerDanger > 0.0f ? 0.6f : 0.0f;
}

// A storm of 0.2 keeps theme 5 going but does not start it, which stops a value hovering around
// 0.35 from switching the music back and forth.
int stormTheme(float storm, int playing)
{
    if (storm > 0.35f || (playing == 5 && storm > 0.05f))
        return 5;
    return 0;
}

float blankRoomFade(float fade, bool inside, float dt, bool capture)
{
    const float target = inside ? 1.0f : 0.0f;
    // Covers a share of the remaining distance, so the fade slows as it nears its target; a dt of
    // 0.02 moves it 5 percent. The cap at 1 prevents overshoot when a step is longer than 0.4.
    fade = capture ? target : fade + (target - fade) * std::min(2.5f * dt, 1.0f);
    // The easing alone would never quite reach zero, and gradeSky goes on blending while the fade
    // is above it.
    return fade < 0.002f ? 0.0f : fade;
}

void buildDisasterView(DisasterView& view, const DisasterSource& src)
{
    // The view is reused from pass to pass, so each part is reset before anything is filled in; a
    // disaster that has ended would otherwise linger.
    view.tornado = src.tornado ? *src.tornado : TornadoState{};
    view.tornadoes.clear();
    view.hurricane = {};
    view.tsunami = {};
    view.earthquake = {};
    // Revav Ari shows its cataclysm system's storms (a client's only while its
    // host's records are recent), never the single tornado in their place.
    const bool revavAri = src.dim == DimId::RevavAri;
    if (revavAri && src.list != nullptr && (!src.client || src.fresh)) {
        // At most four tornadoes are shown: a list of six gives its first four.
        const size_t count = std::min<size_t>(src.list->size(), 4);
        view.tornadoes.assign(src.list->begin(), src.list->begin() + static_cast<std::ptrdiff_t>(count));
        if (src.hurricane)
            view.hurricane = *src.hurricane;
        if (src.tsunami)
            view.tsunami = *src.tsunami;
        if (src.earthquake)
            view.earthquake = *src.earthquake;
    } else if (!revavAri && view.tornado.phase != TornadoPhase::Idle) {
        // A single tornado becomes a list of one, so readers of tornadoes need no separate case
        // for it.
        view.tornadoes.push_back(view.tornado);
    }
    // A client's storm is all or nothing, judged from the disasters just filled in; an earthquake
    // alone does not count. Any other game uses the clamped threat value.
    if (src.dim != DimId::RevavAri)
        view.storm = 0.0f;
    else if (src.client)
        view.storm = view.hurricane.active || view.tsunami.active || !view.tornadoes.empty() ? 1.0f : 0.0f;
    else
        view.storm = std::clamp(src.stormThreat, 0.0f, 1.0f);
}

TornadoView tornadoView(const TornadoState& t)
{
    TornadoView v;
    v.phase = static_cast<int>(t.phase);
    // tornadoSky divides the category by 5 and multiplies by intensity, so these limits keep its
    // weights in range.
    v.category = std::min<int>(t.category, 5);
    v.kind = static_cast<int>(t.kind);
    v.intensity = std::clamp(t.intensity, 0.0f, 1.0f);
    v.dark = tornadoVariantDef(t.kind).rainWrapped;
    return v;
}

void disasterStep(ViewRefs& s)
{
    DisasterView& view = s.frame.disasters;
    Dimension* d = currentDimension(s.world);
    DisasterSource src;
    src.dim = d != nullptr ? d->id : DimId::Overworld;
    src.client = s.frame.client != nullptr;
    // A client shows the host's records while they are recent (read back in
    // range by the client step).
    src.fresh = src.client && s.frame.client->cataclysmFresh(s.world.now, static_cast<uint8_t>(DimId::RevavAri));
    // A joined game's own tornado never runs: its single tornado is the host's.
    const TornadoState hostTornado = src.client ? fromNetTornado(s.frame.client->tornado()) : TornadoState{};
    // src holds plain pointers. hostTornado lives until this function returns, and
    // buildDisasterView copies what it needs, so the stored view never points at it.
    if (src.client)
        src.tornado = &hostTornado;
    else if (d != nullptr && d->tornado)
        src.tornado = &d->tornado->state();
    if (src.fresh) {
        const HostDisasters& host = s.hostState.client.disasters;
        src.list = &host.tornadoes;
        src.hurricane = &host.hurricane;
        src.tsunami = &host.tsunami;
        src.earthquake = &host.earthquake;
    }
    // fresh implies a client, so this branch and the one above never both fill src.
    if (d != nullptr && d->cataclysm && !src.client) {
        src.list = &d->cataclysm->tornadoes();
        src.hurricane = &d->cataclysm->hurricane();
        src.tsunami = &d->cataclysm->tsunami();
        src.earthquake = &d->cataclysm->earthquake();
        src.stormThreat = d->cataclysm->stormThreat();
    }
    buildDisasterView(view, src);
}

void gradeFrameSky(ViewRefs& s, SkyParams& sky)
{
    MusicThemeState& m = s.frame.musicTheme;
    Dimension* d = currentDimension(s.world);
    const DisasterView& disasters = s.frame.disasters;
    SkyGrade in;
    in.dim = d != nullptr ? d->id : DimId::Overworld;
    in.storm = disasters.storm;
    in.clientStormShown = s.frame.client != nullptr && disasters.storm > 0.0f;
    in.tornado = tornadoView(disasters.tornado);
    in.pollution = s.play.pass.pollutionPoints;
    in.flicker = s.frame.effects.screenFlicker;
    in.tripWash = s.tripLook.swapTint;
    in.tripStrength = s.tripLook.swapAmount;
    in.fancySky = s.settings.fancySky;
    in.clouds = s.settings.clouds;
    in.blankFade = m.blankFade;
    in.ark = s.story.arkSky();
    if (d != nullptr && d->id == DimId::JorvPocket) {
        if (const std::shared_ptr<const JorvGenome> genome = d->generator().jorvGenome()) {
            // Shapes the sky from the genome before gradeSky runs, so that events are tinted over
            // the pocket's own atmosphere.
            applyJorvAtmosphere(sky, *genome);
            in.pocket.genome = true;
            in.pocket.glowMode = genome->glowMode;
            in.pocket.kind = genome->env.kind;
            in.pocket.cloud = genome->cloudCover;
        }
        in.pocket.pulse = pocketPulse(s.world.now, d->generator().seed());
    }
    if (d != nullptr && d->id == DimId::Dungeon) {
        in.dungeonElement = VoroRadeveve::detectElement(d->world, s.world.player.pos);
        if (in.dungeonElement >= 0)
            in.dungeonSky = VoroRadeveve::skyColor(in.dungeonElement);
    }
    // Outside a world eyeBlock keeps its 0, which fluidFog does not treat as a fluid.
    if (d != nullptr && inWorld(s)) {
        const glm::vec3 eye = s.world.player.eyePos();
        in.eyeBlock = static_cast<int>(d->world.getBlock(static_cast<int>(std::floor(eye.x)),
                                                         static_cast<int>(std::floor(eye.y)),
                                                         static_cast<int>(std::floor(eye.z))));
    }
    m.submerged = gradeSky(sky, in, &m.skyStorm);
    // The render pass reads both: the fog mode under a fluid, the fog drawn in by the Blank Room.
    s.worldPassContext.submerged = m.submerged;
    s.worldPassContext.fogScale = std::clamp(1.0f - m.blankFade, 0.0f, 1.0f);
}

void musicThemeStep(ViewRefs& s)
{
    FrameState& f = s.frame;
    MusicThemeState& m = f.musicTheme;
    Dimension* d = currentDimension(s.world);
    const bool world = inWorld(s) && d != nullptr;
    const bool capture = s.world.args.captureRun();

    // The Blank Room: its fade, its dwell and the music when it is entered or left.
    const bool blank = world && d->id == DimId::Overworld && biomeUnder(*d, s.world.player.pos) == kBlankRoomBiome;
    m.blankFade = blankRoomFade(m.blankFade, blank, s.world.stepLength, capture);
    // The dwell fills over 18 units of step time and drains in about 1.5. Pausing or dying inside
    // the room drains it too, since only Playing fills it.
    if (blank && f.gameState == GameState::Playing)
        m.blankDwell = std::min(m.blankDwell + s.world.stepLength / 18.0f, 1.0f);
    else
        m.blankDwell = std::max(m.blankDwell - 0.65f * s.world.stepLength, 0.0f);
    // Out of the world the menus keep the music they started: the pass that
    // leaves it chooses none, for the Blank Room as for the themes below.
    // A change of room is no fight cue: it picks the place's music.
    if (blank != m.blankRoom) {
        // Stored before the music is chosen because runChooseMusic passes this flag on.
        m.blankRoom = blank;
        if (!capture && world)
            runChooseMusic(s, d, m.theme, false);
    }

    const bool arkFight = s.story.fight;
    const std::vector<Entity>* shown = world ? entitiesShown(f, d) : nullptr;
    // A boss theme outranks the storm theme, which is tried only when no boss was found. m.theme
    // still holds the last pass's theme here, as both functions need it to hold a playing theme.
    int theme = shown != nullptr && !arkFight ? bossTheme(*shown, s.world.player.pos, m.theme) : 0;
    if (theme == 0 && world && d->id == DimId::RevavAri)
        theme = stormTheme(f.disasters.storm, m.theme);
    const bool poop = world && d->id == DimId::Poop;
    // Compares with the previous pass, so it must come before the three assignments below. The
    // change request is used up here even when no music may be chosen in this pass.
    bool choose = theme != m.theme || poop != m.inPoop || m.changeRequest;
    m.theme = theme;
    m.inPoop = poop;
    m.changeRequest = false;
    if (world && biomeUnder(*d, s.world.player.pos) != m.lastBiome)
        choose = true;
    if (choose && !capture && world)
        runChooseMusic(s, d, theme, arkFight);

    // Runs on every pass, in a world or not, so the ambience follows the night, the storm and the
    // danger without waiting for a theme change.
    s.music.setScoreAmbience(s.world.weather.isNight() ? 1.0f : 0.0f, m.skyStorm, scoreDanger(arkFight, s.world.player.danger));
}

} // namespace tevak2
