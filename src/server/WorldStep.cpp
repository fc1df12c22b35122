/*
 * Advances the world by one step: the active dimension, the streaming around it, the systems that
 * run beside it and the local player's survival. stepWorld runs the first three in a fixed order
 * and ends in stepWorldSystems, while stepPlayerSurvival is a separate entry for the caller. The
 * joined flag holds back work that a client leaves to its host. Clocks that must last between
 * steps sit in WorldSession, and sounds and messages leave through its events.
 */
#include "server/WorldStep.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "game/progression/Achievements.h"
#include "net/Host.h"
#include "player/Survival.h"
#include "server/ChangedContainers.h"
#include "server/ContainerMachines.h"
#include "server/DimensionTable.h"
#include "server/FluidStep.h"
#include "server/HeistWorld.h"
#include "server/HostReplication.h"
#include "server/PlantGrowth.h"
#include "server/SurvivalStep.h"
#include "server/WorldSession.h"
#include "server/WorldStepFacts.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Tornado.h"
#include "world/themed/SecondContent.h"

#include <cmath>

namespace tevak2 {

namespace {

// Once a second each open dungeon run keeps its mobs around the players in it
// and lets go of what nobody is near; a client leaves this to its host.
void dungeonPopulations(WorldSession& w, const WorldStepFacts& facts)
{
    if (facts.joined)
        return;
    w.dungeonClock += w.stepLength;
    if (w.dungeonClock < 1.0f)
        return;
    // Keeps the part beyond the full second, so 1.02 becomes 0.02 and the checks do not drift
    // later with each round.
    w.dungeonClock = std::fmod(w.dungeonClock, 1.0f);
    for (const auto& [run, d] : dungeonRunDimensions(w)) {
        std::vector<glm::vec3> players;
        // The local player counts only for the run it is in, and not at all on a dedicated host,
        // whose own player stands idle. Guests are matched to their run by id.
        if (!w.args.dedicated && w.activeDim == DimId::Dungeon && w.dimensionRuns.dungeonGroup == run)
            players.push_back(w.player.pos);
        if (w.host)
            for (const net::PlayerState& p : w.host->clientStates())
                if (dungeonRunOf(w, p.id) == run)
                    players.push_back(p.pos);
        w.dungeons.maintainPopulation(*d, players);
        w.dungeons.collectUnused(*d, players);
    }
}

// Power plants (about four passes a second) and lit campfires (whole seconds);
// a client leaves both to its host.
void containerMachines(WorldSession& w, Dimension& d, const WorldStepFacts& facts)
{
    ContainerMachineRefs refs(w.dimensions, w.containerMachines, d.id, w.player);
    refs.joined = facts.joined;
    refs.hosting = w.host != nullptr;
    refs.clock = w.now;
    refs.current = &d; // campfires of a dungeon run or a pocket burn too
    // Without a host, the remote players, the guest worlds and the two callbacks set here are left
    // at their defaults.
    if (net::Host* host = w.host.get()) {
        const std::vector<net::PlayerState> states = host->clientStates();
        const auto loaded = [&w](DimId id) { return w.dimensions[static_cast<size_t>(id)].get(); };
        // A player whose dimension number is outside the list is left out, because the number is
        // cast to DimId.
        for (const net::PlayerState& p : states)
            if (p.dimension < kDimCount)
                refs.remotes.push_back({p.id, static_cast<DimId>(p.dimension), p.pos,
                                        guestDimension(w.hostPlayers, w.dungeons, p.id, p.dimension, loaded)});
        for (const GuestWorld& g : guestInstanceWorlds(w))
            refs.guestWorlds.push_back(g.world);
        refs.containerChanged = [&w](const Dimension& world, const glm::ivec3& cell) {
            noteChangedContainer(w, world.id, worldGroup(w, world), cell);
        };
        refs.sendRadiation = [host](uint8_t player, const net::AdminAction& dose) { host->sendAdminAction(player, dose); };
    }
    refs.unlock = [](int achievement) { unlockAchievement(achievement); };
    refs.pickupSound = [&w](const glm::vec3& at) { w.events.soundAt(SoundId::Pickup, at, 0.45f); };
    refs.blockEdited = [&w](Dimension& target, const glm::ivec3& cell, BlockId block) {
        relightAround(target, cell);
        // Several dungeon runs can share one dimension id, so the edit carries the group of the
        // world the cell lies in.
        w.edits.recordBlockEdit(target.id, cell, block, 0, worldGroup(w, target));
    };
    tickContainerMachines(refs, w.stepLength);
}

BlockId survivalBlockAt(const Dimension& d, const glm::vec3& at)
{
    return d.world.getBlock(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)),
                            static_cast<int>(std::floor(at.z)));
}

void hurtFlashAndSound(WorldSession& w, EffectClocks& effects, float flash)
{
    effects.hurtFlash = flash;
    w.events.sound(SoundId::Hurt, 0.7f);
}

std::function<void(const std::string&)> survivalSay(WorldSession& w)
{
    return [&w](const std::string& line) { w.events.say(line); };
}

// Air at the eye: a liquid (or the water curse) empties it unless the heart
// helmet is worn, and drowning hurts.
void breathe(WorldSession& w, Dimension& d, EffectClocks& effects)
{
    const BlockId atEye = survivalBlockAt(d, w.player.eyePos());
    const bool submerged = BlockRegistry::get(atEye).liquid || w.player.hasEffect(EffectType::DungeonWater);
    const bool helmet = w.inventory.armor(0).id == items::HelmetOfTheWaterHeart;
    // The curse counts as being submerged even in dry air, but liquidConsumesAir still has the
    // last word for this dimension and block.
    const bool taken = submerged && !helmet && Survival::liquidConsumesAir(d.id, atEye);
    if (tickAir(w.player, taken, w.stepLength, w.survival.drowning))
        hurtFlashAndSound(w, effects, 0.4f);
}

// Fire and lava at the feet or head set the player alight; water puts it out.
void burn(WorldSession& w, Dimension& d, EffectClocks& effects)
{
    const Player& p = w.player;
    const BlockId feet = survivalBlockAt(d, p.pos);
    const BlockId head = survivalBlockAt(d, p.eyePos());
    // Lava is excluded so that the liquid that sets the player alight does not also count as the
    // water that puts it out.
    const auto wet = [](BlockId b) { return b != BlockId::Lava && BlockRegistry::get(b).liquid; };
    BurnEnv env;
    env.fireAtBody = feet == BlockId::Fire || head == BlockId::Fire;
    env.lavaAtBody = feet == BlockId::Lava || head == BlockId::Lava;
    env.sunChestplate = w.inventory.armor(1).id == items::ChestplateOfTheSunHeart;
    env.inWater = wet(feet) || wet(head);
    // Rain is judged at the cell two above the feet: at y 64.3 that is cell 66, which needs a sky
    // light of at least 15, so a roof that dims it keeps the rain off.
    const glm::ivec3 above = glm::ivec3(glm::floor(p.pos)) + glm::ivec3(0, 2, 0);
    env.inRain = w.weather.rainIntensity > 0.4f && d.world.getSky(above.x, above.y, above.z) >= 15;
    if (burnStep(w.player, env, w.stepLength, w.survival.burnTick) > 0)
        hurtFlashAndSound(w, effects, 0.4f);
}

void airAndCurses(WorldSession& w, Dimension& d, EffectClocks& effects, bool joined)
{
    Player& p = w.player;
    radiationStep(p, w.inventory);
    if (d.id == DimId::Second)
        secondAirStep(p, w.inventory, SecondContent::shelterAt(d.seed, p.pos), w.now, w.survival.lastSecondAirWarning,
                      survivalSay(w));
    if (d.id == DimId::Dungeon)
        dungeonAirStep(p, w.now, w.survival.lastDungeonAirWarning, survivalSay(w));
    starvingStep(p, w.now, w.survival.lastStarvingWarning, survivalSay(w));
    // The soak clock stands still in a joined game or a mode without survival rules. A dimension
    // without entities counts as having no blood to stand in.
    if (gmSurvivalRules(p.mode) && !joined) {
        const bool inBlood = d.entities && d.entities->bloodPools().standingIn(p.pos);
        const bool fires = w.survival.curseSoak.tick(inBlood, w.stepLength, p.hasEffect(EffectType::RabbitCurse));
        rabbitCurseStep(p, fires, effects.hurtFlash, survivalSay(w));
    }
    const glm::ivec3 eye = glm::ivec3(glm::floor(p.eyePos()));
    EffectEnv env;
    env.skyAtEye = d.world.getSky(eye.x, eye.y, eye.z);
    env.random = &w.dropRandom;
    env.say = survivalSay(w);
    tickEffects(p, w.stepLength, effects, env);
}

// The active dimension's step with the client's work around it; the overworld's
// dealership site settles after it.
void activeDimension(WorldSession& w, const WorldStepFacts& f, const WorldStepView& view,
                     const std::vector<AABB>& portalHoles)
{
    // Not playing holds back only this part; stepWorld still streams and runs its systems.
    if (!f.playing)
        return;
    Dimension* d = currentDimension(w);
    if (d == nullptr)
        return;
    // One list passes through the whole step: beforeActive may fill it, the dimension's step
    // receives it, and afterActive gets it last. Without a beforeActive hook the step gets it
    // empty.
    std::vector<TornadoState> tornadoes;
    if (view.beforeActive)
        view.beforeActive(*d, tornadoes);
    stepActiveDimension(w, *d, f, w.hostState.standIns, &portalHoles, tornadoes);
    if (view.afterActive)
        view.afterActive(*d, tornadoes);
    if (d->id == DimId::Overworld)
        heistDealershipSite(w.worldState, *d);
}

} // namespace

Dimension* stepWorld(WorldSession& w, const WorldStepFacts& f, const WorldStepView& view,
                     std::vector<AABB>& portalHoles, FluidRunStats& fluidStats)
{
    // The active step uses the portal holes the caller brought in. They are rebuilt only after it,
    // so the new boxes serve the next call, and the caller has to keep the vector in between.
    activeDimension(w, f, view, portalHoles);
    keepPortalDimensionsLoaded(w, view.portals);
    portalHoles = portalHoleBoxes(w);
    streamWorld(w, f, view.stream);
    // Looked up after streaming, so the systems act on the dimension current by then; with none,
    // they are skipped and the caller gets null.
    Dimension* d = currentDimension(w);
    if (d == nullptr)
        return nullptr;
    stepWorldSystems(w, *d, f, fluidStats);
    return d;
}

void stepWorldSystems(WorldSession& w, Dimension& d, const WorldStepFacts& facts, FluidRunStats& fluidStats)
{
    dungeonPopulations(w, facts);
    containerMachines(w, d, facts);
    growPlants(w, d, facts);
    tickFluids(w, d, facts, fluidStats);
}

void stepPlayerSurvival(WorldSession& w, Dimension& d, EffectClocks& effects, bool joined)
{
    // The Fractal dimension suspends survival as a whole: breath, burning, air warnings and
    // effects do not advance here, and their clocks keep their values until the player is
    // elsewhere.
    if (d.id == DimId::Fractal)
        return;
    breathe(w, d, effects);
    burn(w, d, effects);
    airAndCurses(w, d, effects, joined);
}

} // namespace tevak2
