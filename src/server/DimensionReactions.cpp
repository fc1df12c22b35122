/*
 * Turns what happens inside a dimension's systems into sound, particles, chat, damage and
 * replicated block edits. setupDimCallbacks fills the callback slots of the dimension's entities,
 * chunks, fluid, fire, explosives and storms with lambdas that share one HookState, so a system
 * calls its slot and the lambda reaches the player, the event sink or the edit log. worldHookGame
 * builds the bundle of pointers and functions those lambdas use, and it must be complete before
 * setup, which copies it. The dimension's systems must exist by then too, since a missing one is
 * skipped. Decisions that need no shared state, such as hitDamage, debrisVictim and mobSoundFor,
 * are free functions.
 */
#include "server/DimensionReactions.h"
#include "game/storms/TornadoSystem.h"
#include "softbody/SoftbodyBalls.h"

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "server/BlockDrops.h"
#include "server/WorldSession.h"
#include "player/Survival.h"
#include "inventory/ArmorPoints.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Fluid.h"
#include "world/GameRules.h"
#include "world/MaterialSounds.h"
#include "game/explosives/TntSystem.h"
#include "entity/Dislocator.h"
#include "entity/VillagerLife.h"
#include "server/SurvivalStep.h"
#include "server/WorldEvents.h"
#include "net/Host.h"
#include "game/storms/AsteroidSystem.h"
#include "game/storms/CataclysmSystem.h"
#include "world/dynamics/FireSystem.h"
#include "dimension/ScatlingSystem.h"
#include "world/dynamics/Tornado.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace tevak2 {

namespace {

// Mixed into the dimension's seed so the hooks draw a different random sequence from a generator
// seeded with the plain seed, yet the same one again for the same seed.
constexpr uint32_t kHookSalt = 0x7A11D3E5u;
constexpr int kBootsSlot = 39;
constexpr int kOffhandSlot = 40;
constexpr float kHitMarkSeconds = 1.2f; // how long the HUD points at a blow

glm::vec3 blockCentre(const glm::ivec3& p)
{
    return glm::vec3(p) + glm::vec3(0.5f);
}

SfxMaterial materialOf(BlockId block)
{
    return BlockRegistry::get(block).sfxMaterial;
}

// What every hook of one dimension shares.
struct HookState {
    // Not owned: the hooks are stored in this dimension's own systems, so the dimension must stay
    // at the same address for as long as they can fire.
    Dimension* dim;
    // A copy taken at setup. Functions set later on the caller's bundle are not seen here, and the
    // objects its pointers name must outlive the hooks.
    DimHookGame game;
    std::mt19937 random;

    // Without a clock the time is 0.0, so anything scheduled through it is due from time zero.
    double now() const { return game.clock ? game.clock() : 0.0; }

    void burst(const glm::vec3& at, const glm::vec3& colour, int count, float speed) const
    {
        if (game.events != nullptr)
            game.events->burst(at, colour, count, speed);
    }
    void play(SoundId id, float volume) const
    {
        if (game.events != nullptr)
            game.events->sound(id, volume);
    }
    void play3D(SoundId id, const glm::vec3& at, float volume) const
    {
        if (game.events != nullptr)
            game.events->soundAt(id, at, volume);
    }
    void say(const std::string& line) const
    {
        if (game.events != nullptr)
            game.events->say(line);
    }
    void replicate(const glm::ivec3& p, BlockId block, uint8_t state) const
    {
        if (game.replicate)
            game.replicate(p, block, state);
    }
    // Fluid and fire look again at the cells around p.
    void reschedule(const glm::ivec3& p) const
    {
        // Both systems get the same time, and either may be absent in a given dimension.
        const double t = now();
        if (dim->fluid)
            dim->fluid->scheduleAround(p, t);
        if (dim->fire)
            dim->fire->scheduleAround(p, t);
    }
    // With no player the eye is the world origin, so the distance limits below are then measured
    // from there.
    glm::vec3 eye() const { return game.player != nullptr ? game.player->eyePos() : glm::vec3(0.0f); }
};

// Carries one blow to the local player from start to end: hitDamage sets the size, the boots may
// cancel it, then come health, stats, feedback and the push. A negative amount marks a blow that
// blocking, armour, resistance and the boots do not soften; it must keep its sign until hitDamage
// has seen it.
void playerHit(HookState& h, float amount, const glm::vec3& source)
{
    Player* p = h.game.player;
    if (p == nullptr)
        return;
    HitTaker taker;
    taker.mode = p->mode;
    taker.invulnTime = p->invulnTime;
    taker.difficulty = p->difficulty;
    taker.blocking = p->blocking;
    taker.armorPoints = h.game.inventory != nullptr ? playerArmorPoints(*h.game.inventory) : 0;
    taker.defenseBonus = p->naturalDefensePoints();
    // The first Resistance effect in the list counts, even when a later one is stronger.
    for (const ActiveEffect& e : p->effects)
        if (e.type == EffectType::Resistance && e.amplifier >= 0) {
            taker.resistance = e.amplifier;
            break;
        }
    const float d = hitDamage(taker, amount);
    if (d <= 0.0f)
        return;
    // The boots cancel one blow in four, but only ordinary ones (amount not negative) whose final
    // damage is at most 14. The random draw comes last in the condition, so other blows do not use
    // up a number. Returning here skips damage, the hurt sound and knockback together.
    if (amount >= 0.0f && d <= 14.0f && h.game.inventory != nullptr &&
        h.game.inventory->slot(kBootsSlot).id == items::BootsOfTheThunderHeart &&
        std::uniform_int_distribution<int>(0, 3)(h.random) == 0) {
        if (h.game.effects != nullptr) {
            h.game.effects->thunderFlash = std::max(h.game.effects->thunderFlash, 5.0f);
            h.game.effects->screenFlicker = std::max(h.game.effects->screenFlicker, 0.28f);
        }
        h.play(SoundId::ThunderBoots, 0.82f);
        return;
    }
    // Stats grow by the health really lost, not by the computed damage. If health falls from 5 to
    // 0 under a blow of 12, Defense gains 4.5 and Health 0.4.
    const float before = p->health;
    Survival::damage(*p, d);
    const float lost = before - p->health;
    if (lost > 0.0f) {
        p->gainStat(StatKind::Defense, lost * 0.9f);
        p->gainStat(StatKind::Health, lost * 0.08f);
    }
    h.play(SoundId::Hurt, 1.0f);
    // From here on the feedback and the push happen even when no health was lost.
    p->hurtTime = 0.45f;
    // The screen shows the blow and where it came from, so a fight out of view can be read.
    p->hitFrom = source;
    p->hitFromTime = kHitMarkSeconds;
    if (h.game.effects != nullptr)
        h.game.effects->hurtFlash = std::max(h.game.effects->hurtFlash, 0.3f);
    // The push is horizontal, so the vector's second part holds z. A source at the player's own
    // column has no direction, and the length check keeps it from dividing by zero.
    const glm::vec2 away(p->pos.x - source.x, p->pos.z - source.z);
    const float n = glm::length(away);
    const float k = p->knockbackTaken();
    if (n > 0.001f) {
        // With k at 1 the push adds 8 blocks per second away from the source, or 3.2 while
        // blocking; k at 0 removes both push and hop.
        const glm::vec2 push = away / n * k * (p->blocking ? 3.2f : 8.0f);
        p->vel.x += push.x;
        p->vel.z += push.y;
        // The upward speed is set, not added, and only on the ground, so repeated blows in the air
        // cannot stack height.
        if (p->onGround && k > 0.0f)
            p->vel.y = 6.5f * k;
    }
}

void elementalCurse(HookState& h, uint8_t element)
{
    Player* p = h.game.player;
    EffectType curse{};
    if (p == nullptr || !curseOfElement(element, curse))
        return;
    // The charm stops the curse from the selected hotbar slot or the off hand; carried anywhere
    // else it does nothing.
    if (const Inventory* inv = h.game.inventory) {
        if (inv->slot(inv->selectedHotbar()).id == items::CharmOfTheShinyHeart ||
            inv->slot(kOffhandSlot).id == items::CharmOfTheShinyHeart)
            return;
    }
    p->addEffect(curse, 10.0f, 0);
    // Element 0 is the fire curse, so it also sets the player alight. Taking the larger value
    // keeps a longer burn that is already running.
    if (element == 0)
        p->burnTime = std::max(p->burnTime, 1.0f);
}

void mobSound(HookState& h, MobSound sound, EntityType type, const glm::vec3& at)
{
    MobSoundPlay play;
    if (!mobSoundFor(sound, type, play))
        return;
    h.play3D(play.first, at, play.firstVolume);
    if (play.second)
        h.play3D(play.then, at, play.thenVolume);
}

void installBlockEdits(const std::shared_ptr<HookState>& h, EntityManager& em)
{
    // The block goes to the break handler alone, with a fixed false where the explosives hook
    // passes its own yields flag. Nothing is replicated at this point.
    em.onBlockBlasted = [h](const glm::ivec3& p, BlockId old, uint8_t state) {
        if (h->game.breakHandler)
            h->game.breakHandler(*h->dim, p, old, state, false);
    };
    em.onChunkEdited = [h](const ChunkPos& c) { h->dim->world.queueRelight(c); };
    // The sound and dust come from the old block, which is passed in because the cell is recorded
    // as air by now. Neighbouring fluid and fire are woken so water can run into the gap.
    em.onMobBrokeBlock = [h](const glm::ivec3& p, BlockId old) {
        const SfxMaterial m = materialOf(old);
        h->burst(blockCentre(p), dustColour(m), 10, 3.0f);
        h->play3D(breakSoundFor(m), blockCentre(p), 0.6f);
        h->reschedule(p);
        h->replicate(p, BlockId::Air, 0);
    };
    em.onMobPlacedBlock = [h](const glm::ivec3& p, BlockId placed) {
        h->play3D(placeSoundFor(materialOf(placed)), blockCentre(p), 0.6f);
        h->reschedule(p);
        h->replicate(p, placed, 0);
    };
    // The block still stands, so there is only faint dust and sound: no edit to replicate and no
    // neighbours to wake.
    em.onMobBlockCrack = [h](const glm::ivec3& p, BlockId block, float) {
        const SfxMaterial m = materialOf(block);
        h->burst(blockCentre(p), dustColour(m), 3, 0.28f);
        h->play3D(breakSoundFor(m), blockCentre(p), 0.22f);
    };
}

void installChunkReady(const std::shared_ptr<HookState>& h)
{
    h->dim->cm->onChunkReady = [h](Chunk& chunk) {
        const double now = h->now();
        const std::vector<glm::ivec3> seeds = chunk.takeFluidSeeds();
        // Seeds are spread over time so a new chunk does not start all its fluid in one tick. Seed
        // 0 is due after 0.25 seconds, seed 23 after 4.85, and seed 24 shares the slot of seed 0
        // again.
        if (h->dim->fluid)
            for (size_t i = 0; i < seeds.size(); ++i)
                h->dim->fluid->scheduleAround(seeds[i], now + 0.25 + static_cast<double>(i % 24) * 0.2);
        if (h->dim->fire)
            h->dim->fire->seedChunk(chunk, now);
        // Cells whose flow was left waiting are resumed when their own chunk arrives and then
        // dropped from the list; cells of other chunks stay until theirs does. The shift by 4
        // rounds down, so x = -1 belongs to chunk -1 and not to chunk 0.
        if (h->dim->fluid && !h->dim->resumeFlow.empty()) {
            const ChunkPos at = chunk.pos();
            std::erase_if(h->dim->resumeFlow, [&](const glm::ivec3& c) {
                if ((c.x >> 4) != at.x || (c.z >> 4) != at.z)
                    return false;
                h->dim->fluid->scheduleAround(c, now);
                return true;
            });
        }
    };
}

// A block a world system changed: replicated; the moving systems also wake the
// fluid and fire around it.
void installSystemEdits(const std::shared_ptr<HookState>& h)
{
    Dimension& d = *h->dim;
    // Two forms of the same report: the first only replicates the edit, the second also wakes
    // fluid and fire around the cell before doing so.
    auto replicate = [h](const glm::ivec3& p, BlockId b, uint8_t s) { h->replicate(p, b, s); };
    auto moved = [h](const glm::ivec3& p, BlockId b, uint8_t s) {
        h->reschedule(p);
        h->replicate(p, b, s);
    };
    if (d.tnt)
        d.tnt->onBlockDestroyed = [h](const glm::ivec3& p, BlockId old, uint8_t state, bool yields) {
            if (h->game.breakHandler)
                h->game.breakHandler(*h->dim, p, old, state, yields);
        };
    // This one only wakes the neighbours. The explosives' edits are replicated from onEdits, which
    // receives them as a list.
    if (d.tnt)
        d.tnt->onBlockChanged = [h](const glm::ivec3& p, BlockId) { h->reschedule(p); };
    if (d.fluid)
        d.fluid->onEdit = replicate;
    if (d.fire)
        d.fire->onBlockChanged = replicate;
    if (d.tornado)
        d.tornado->onBlockChanged = moved;
    if (d.cataclysm) {
        d.cataclysm->onBlockChanged = moved;
        // Only the start of a cataclysm is announced; its end passes in silence. Kind 0 gets a
        // gust, kind 1 a splash and the others an explosion, each at its own volume.
        d.cataclysm->onEvent = [h](CataclysmKind kind, bool started, float magnitude) {
            if (!started || h->game.events == nullptr)
                return;
            const int k = static_cast<int>(kind);
            h->say(cataclysmWarningLine(k, magnitude));
            h->play(k == 0 ? SoundId::TornadoGust : k == 1 ? SoundId::Splash : SoundId::Explode,
                    k == 0 ? 0.65f : k == 1 ? 0.95f : 0.82f);
        };
        d.cataclysm->onWarning = [h](CataclysmKind kind, float seconds) {
            if (h->game.events == nullptr)
                return;
            h->say(cataclysmCountdownLine(static_cast<int>(kind), seconds));
            h->play(SoundId::TornadoGust, 0.4f);
        };
    }
    if (d.scatling) {
        d.scatling->editHook = moved;
        // Goes through the same path as a mob's blow, so armour, blocking and the boots apply here
        // too.
        d.scatling->hurtHook = [h](float amount, const glm::vec3& source) { playerHit(*h, amount, source); };
        d.scatling->eventHook = [h](ScatlingSystem::Event event, bool announce, const glm::vec3& at) {
            // Without announce the event has no sound, line or particles. Of the announced ones,
            // vents have no chat line, and kinds not listed below do nothing.
            if (!announce)
                return;
            switch (event) {
            case ScatlingSystem::Event::Vents:
                h->play(SoundId::Splash, 0.72f);
                h->burst(at + glm::vec3(0.0f, 8.0f, 0.0f), glm::vec3(0.45f, 0.32f, 0.16f), 80, 7.0f);
                break;
            case ScatlingSystem::Event::Raid:
                h->say(ScatlingSystem::eventLine(event));
                h->play(SoundId::BlastlingHiss, 0.68f);
                break;
            case ScatlingSystem::Event::Dredged:
                h->say(ScatlingSystem::eventLine(event));
                h->play(SoundId::Pickup, 0.62f);
                h->burst(at + glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.75f, 0.62f, 0.28f), 18, 1.8f);
                break;
            default: break;
            }
        };
    }
    if (d.asteroids) {
        d.asteroids->onBlockChanged = moved;
        d.asteroids->onPhase = [h](AsteroidSystem::Phase phase, const glm::vec3& at) {
            if (phase == AsteroidSystem::Phase::Warning) {
                h->say("[VADEZ UZED] ASTEROID WARNING: IMPACT IN SIX SECONDS.");
                h->play(SoundId::BlastlingHiss, 0.86f);
            } else if (phase == AsteroidSystem::Phase::Impact) {
                h->say("[VADEZ UZED] ASTEROID IMPACT.");
                h->play3D(SoundId::Explode, at, 1.0f);
                h->burst(at, glm::vec3(1.0f, 0.28f, 0.035f), 180, 13.0f);
                h->burst(at, glm::vec3(0.2f, 0.17f, 0.14f), 140, 10.0f);
            }
        };
        d.asteroids->onEffect = [h](const glm::vec3& at, uint8_t effect) {
            const glm::vec3 off = at - h->eye();
            // Squared lengths are compared to avoid a square root: nothing is drawn beyond 160
            // blocks from the eye. A non-zero effect throws 180 particles, zero only 9.
            if (glm::dot(off, off) > 160.0f * 160.0f)
                return;
            const bool big = effect != 0;
            h->burst(at, glm::vec3(1.0f, 0.26f, 0.03f), big ? 100 : 5, big ? 9.0f : 1.8f);
            h->burst(at, glm::vec3(0.16f, 0.14f, 0.13f), big ? 80 : 4, big ? 7.0f : 1.2f);
        };
    }
}

void installFireAndBlasts(const std::shared_ptr<HookState>& h)
{
    Dimension& d = *h->dim;
    if (d.fire)
        d.fire->onFlicker = [h](const glm::ivec3& p, bool crackle) {
            const glm::vec3 c = glm::vec3(p) + glm::vec3(0.5f, 0.65f, 0.5f);
            const glm::vec3 off = c - h->eye();
            const float d2 = glm::dot(off, off);
            // 1024 is 32 squared and 196 is 14 squared: particles show within 32 blocks, while the
            // crackle needs its flag and a distance of at most 14.
            if (d2 <= 1024.0f) {
                h->burst(c, glm::vec3(0.16f, 0.15f, 0.14f), 2, 0.65f);
                h->burst(c, glm::vec3(1.0f, 0.28f, 0.03f), 1, 0.9f);
            }
            if (crackle && d2 <= 196.0f)
                h->play3D(SoundId::FireCrackle, c, 0.32f);
        };
    if (!d.tnt)
        return;
    d.tnt->onEdits = [h](const std::vector<TntBlockEdit>& edits) {
        // An empty list must stop here, because middleChunkOf would answer chunk 0,0 and relight a
        // place nothing touched.
        if (edits.empty())
            return;
        std::vector<glm::ivec3> cells;
        cells.reserve(edits.size());
        for (const TntBlockEdit& e : edits) {
            h->replicate(e.pos, e.block, 0);
            cells.push_back(e.pos);
        }
        // One relight is queued for the whole list, around its middle chunk, instead of one for
        // each block.
        h->dim->world.queueRelight(middleChunkOf(cells));
    };
    d.tnt->onFuseTick = [h](const glm::vec3& at, const glm::vec3& colour) {
        h->play3D(SoundId::BlastlingHiss, at, 0.22f);
        h->burst(at, colour, 3, 0.65f);
    };
    d.tnt->onFlash = [h](const glm::vec3& at, const glm::vec3& colour, int n, float power) {
        // Three bursts at different speeds, with floors so a small charge still shows. For n = 40
        // and power = 3 they are 12 bright particles at speed 18, 40 coloured ones at 10.5 and 30
        // grey ones at 12.2.
        h->burst(at, glm::vec3(1.0f, 0.93f, 0.7f), std::max(n / 4, 12), 3.0f * power + 9.0f);
        h->burst(at, colour, n, 2.0f * power + 4.5f);
        h->burst(at, glm::vec3(0.18f), std::max(n / 2, 30), 2.4f * power + 5.0f);
    };
    d.tnt->onBoom = [h](const glm::vec3& at, float power, float) { h->play3D(SoundId::Explode, at, boomVolume(power)); };
}

void installPlayerAndEffects(const std::shared_ptr<HookState>& h, EntityManager& em)
{
    em.onPlayerHurt = [h](float amount, const glm::vec3& source) { playerHit(*h, amount, source); };
    em.onElementalCurse = [h](uint8_t element, const glm::vec3&) { elementalCurse(*h, element); };
    // The curse a host's shot laid on this player, which its game carries out.
    em.onProjectileEffect = [h](uint8_t element, const glm::vec3&) { elementalCurse(*h, element); };
    // The sign is forced negative whatever the caller passes, since that is how playerHit and
    // hitDamage recognise a blow that ignores protection.
    em.onPlayerHitUnblockable = [h](float amount, const glm::vec3& source) { playerHit(*h, -std::fabs(amount), source); };
    // A remote shooter's backlash is the host's to send; here it hurts no one
    // (without the hook it would fall on the local player).
    em.onLeafBacklash = [](uint8_t, float, const glm::vec3&) {};
    em.onExplosion = [h](const glm::vec3& at) {
        h->play3D(SoundId::Explode, at, 1.0f);
        h->burst(at, glm::vec3(0.3f), 60, 6.0f);
    };
    em.onPickupSound = [h] { h->play(SoundId::Pickup, 0.6f); };
    em.onAffectionParticles = [h](const glm::vec3& at, int n) { h->burst(at, glm::vec3(1.0f, 0.35f, 0.55f), n, 1.4f); };
    em.onChatLine = [h](const std::string& line) { h->say(line); };
    em.onMobSound = [h](MobSound sound, EntityType type, const glm::vec3& at) { mobSound(*h, sound, type, at); };
    // Set only when given, so an empty function does not replace what the entity manager already
    // has. The boss car's hooks below follow the same rule.
    if (h->game.debrisCheck)
        em.onDebrisImpact = h->game.debrisCheck;
    // Answers false when the dimension has no explosives system, so the caller learns that nothing
    // was lit.
    em.onIgniteTnt = [h](const glm::ivec3& p) { return h->dim->tnt && h->dim->tnt->ignite(p, 0.35f); };
    if (h->game.driveBossCar)
        em.zuvovozDriveCar = [h](Entity& boss, const EntityManager::ZuvovozCarInput& in, float dt) {
            return h->game.driveBossCar(boss, in, *h->dim, dt);
        };
    if (h->game.bossCarSeat)
        em.zuvovozCarSeat = h->game.bossCarSeat;
    // The manager's address goes along with the id. The raw pointer is fine for the hook's life
    // because the hook is stored in that same manager.
    em.onOpenPouch = [h, manager = &em](uint32_t id, const ItemStack& stack) {
        if (h->game.openPouch)
            h->game.openPouch(manager, id, stack);
    };
}

} // namespace

// Power 4 gives 1.23; the ceiling of 1.5 is reached at power 6.25.
float boomVolume(float power)
{
    return std::clamp(0.75f + 0.12f * power, 0.75f, 1.5f);
}

// Gives the id of the first player in list order whose body overlaps the impact box, or -1. Only
// one player is returned even when several overlap, and dimensions other than these two never have
// a victim.
int debrisVictim(const EntityManager::DebrisImpact& impact, const std::vector<net::RemotePlayer>& players, DimId dim)
{
    if (dim != DimId::Overworld && dim != DimId::RevavAri)
        return -1;
    for (const net::RemotePlayer& p : players) {
        if (p.dim != static_cast<uint8_t>(dim))
            continue;
        // The position is the middle of the feet. At body size 1 and x = 10 the body spans 9.7 to
        // 10.3 and stands 1.8 tall. The comparisons are strict, so boxes that merely touch do not
        // count.
        const glm::vec3 lo(p.pos.x - 0.3f * p.bodySize.x, p.pos.y, p.pos.z - 0.3f * p.bodySize.z);
        const glm::vec3 hi(p.pos.x + 0.3f * p.bodySize.x, p.pos.y + 1.8f * p.bodySize.y, p.pos.z + 0.3f * p.bodySize.z);
        if (lo.x < impact.boxMax.x && hi.x > impact.boxMin.x && lo.y < impact.boxMax.y && hi.y > impact.boxMin.y &&
            lo.z < impact.boxMax.z && hi.z > impact.boxMin.z)
            return p.id;
    }
    return -1;
}

std::string villageStandingLine(int change, int32_t reputation)
{
    // A plus is added for zero and gains; a loss already carries its minus from to_string.
    return std::string("[VILLAGE] Standing ") + (change >= 0 ? "+" : "") + std::to_string(change) + "  /  " +
           VillagerLife::reputationName(reputation);
}

glm::vec3 dustColour(SfxMaterial material)
{
    static constexpr glm::vec3 kDust[12] = {
        {0.40f, 0.62f, 0.30f}, {0.45f, 0.33f, 0.22f}, {0.50f, 0.50f, 0.52f}, {0.55f, 0.42f, 0.25f},
        {0.82f, 0.76f, 0.58f}, {0.45f, 0.42f, 0.40f}, {0.50f, 0.50f, 0.50f}, {0.50f, 0.50f, 0.50f},
        {0.50f, 0.50f, 0.50f}, {0.50f, 0.50f, 0.50f}, {0.92f, 0.95f, 0.98f}, {0.25f, 0.45f, 0.20f},
    };
    const int m = static_cast<int>(material);
    // Material numbers 1 to 12 map to table entries 0 to 11, so the table must keep the enum's
    // order. Any other number gets mid grey.
    return m >= 1 && m <= 12 ? kDust[m - 1] : glm::vec3(0.5f);
}

ChunkPos middleChunkOf(const std::vector<glm::ivec3>& cells)
{
    if (cells.empty())
        return ChunkPos{0, 0};
    int32_t minX = cells[0].x >> 4, maxX = minX, minZ = cells[0].z >> 4, maxZ = minZ;
    for (const glm::ivec3& c : cells) {
        minX = std::min(minX, c.x >> 4);
        maxX = std::max(maxX, c.x >> 4);
        minZ = std::min(minZ, c.z >> 4);
        maxZ = std::max(maxZ, c.z >> 4);
    }
    // An even number of chunks rounds towards the higher one: chunks 0 to 1 give 1, and chunks -1
    // to 2 give 1.
    return ChunkPos{minX + (maxX - minX + 1) / 2, minZ + (maxZ - minZ + 1) / 2};
}

// Damage left after every protection, or 0 when the blow does not count. Example: 8 at difficulty
// 3 becomes 12, blocking leaves 3, 10 armour points leave 1.8, and resistance 0 leaves 1.44. The
// same blow as -8 stops at 12.
float hitDamage(const HitTaker& t, float amount)
{
    if (!gmSurvivalRules(t.mode) || t.invulnTime > 0.0f)
        return 0.0f;
    static constexpr float kDifficulty[5] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
    // Levels above 4 are treated as 4 to stay inside the table; level 0 multiplies by zero, so
    // even blows that ignore armour do nothing there.
    const int level = std::min(static_cast<int>(t.difficulty), 4);
    float d = std::fabs(amount) * kDifficulty[level];
    if (d <= 0.0f)
        return 0.0f;
    if (amount < 0.0f)
        return d;
    if (t.blocking)
        d *= 0.25f;
    const float points = static_cast<float>(t.armorPoints + t.defenseBonus);
    // Each point takes off 4 percent up to 20 points (80 percent), then 1 percent more, capped at
    // 90 percent from 30 points on. Armour alone therefore cannot stop a blow entirely.
    const float reduction = points <= 20.0f ? points / 25.0f : std::min(0.8f + (points - 20.0f) * 0.01f, 0.9f);
    d *= 1.0f - reduction;
    // Each level takes a fifth, so amplifier 4 or higher leaves nothing. A negative value means no
    // resistance.
    if (t.resistance >= 0)
        d *= std::max(1.0f - 0.2f * static_cast<float>(t.resistance + 1), 0.0f);
    return d;
}

// Fills out with one sound, or two for a death, and returns false only for an ambient call from a
// mob that has none. In that case out still holds a volume but no sound was chosen, so callers
// must check the result.
bool mobSoundFor(MobSound sound, EntityType type, MobSoundPlay& out)
{
    const MobDef& def = mobDef(type);
    const int kind = static_cast<int>(canonicalEntityType(type));
    const SoundId hurt = def.hurtSound;
    out = MobSoundPlay{};
    switch (sound) {
    case MobSound::Hurt:
        out.first = hurt;
        out.firstVolume = 0.7f;
        return true;
    case MobSound::Death:
        out.first = hurt;
        out.firstVolume = 0.75f;
        out.second = true;
        out.then = SoundId::MobDeath;
        out.thenVolume = 0.8f;
        return true;
    case MobSound::Ambient:
        out.firstVolume = 0.5f;
        if (def.ambientSound == SoundId::None)
            return false;
        out.first = def.ambientSound;
        return true;
    case MobSound::FuseHiss:
        out.first = SoundId::BlastlingHiss;
        out.firstVolume = 0.9f;
        return true;
    case MobSound::Shot:
        out.first = SoundId::BowShoot;
        out.firstVolume = 0.6f;
        return true;
    case MobSound::Bounce:
        out.first = kind == 150 || kind == 151 ? SoundId::GelBounce : SoundId::ToskoBounce;
        out.firstVolume = 0.85f;
        return true;
    case MobSound::Blip:
        out.first = SoundId::Pickup;
        out.firstVolume = 0.48f;
        return true;
    }
    // Reached only by a sound value outside the cases above.
    out.first = SoundId::MobHurt;
    out.firstVolume = 0.7f;
    return true;
}

std::string cataclysmWarningLine(int kind, float value)
{
    if (kind == 0)
        return "[REVAV ARI] HURRICANE WARNING: STRONG WINDS ARE MOVING THROUGH.";
    // The height is rounded to whole blocks: 17.6 is announced as 18.
    if (kind == 1)
        return "[REVAV ARI] TSUNAMI WARNING: " + std::to_string(static_cast<long>(std::lround(value))) +
               "-BLOCK WALL OF WATER INBOUND.";
    char line[96];
    // snprintf cuts the line to the buffer if an extreme value would overrun it.
    std::snprintf(line, sizeof line, "[REVAV ARI] MAGNITUDE %.1f EARTHQUAKE. THE GROUND IS OPENING.", value);
    return line;
}

std::string cataclysmCountdownLine(int kind, float seconds)
{
    const std::string n = std::to_string(static_cast<long>(std::lround(seconds)));
    if (kind == 0)
        return "[REVAV ARI] THE PRESSURE IS DROPPING. HURRICANE IN ABOUT " + n + " SECONDS. FIND SHELTER.";
    if (kind == 1)
        return "[REVAV ARI] THE HORIZON IS RISING. TSUNAMI IN ABOUT " + n + " SECONDS. GET TO HIGH GROUND.";
    return "[REVAV ARI] A WALL CLOUD IS FORMING. FUNNEL IN ABOUT " + n + " SECONDS.";
}

bool curseOfElement(uint8_t element, EffectType& curse)
{
    // The position in the table is the element's number, so reordering it changes which curse a
    // shot lays. Numbers above 9 return false and leave curse untouched.
    static constexpr EffectType kCurses[10] = {
        EffectType::DungeonFire,  EffectType::DungeonWater, EffectType::DungeonThunder, EffectType::DungeonLeaf,
        EffectType::DungeonMoon,  EffectType::DungeonSun,   EffectType::DungeonShiny,   EffectType::DungeonDusk,
        EffectType::DungeonDawn,  EffectType::DungeonIce,
    };
    if (element > 9)
        return false;
    curse = kCurses[element];
    return true;
}

void setupDimCallbacks(Dimension& d, const DimHookGame& game)
{
    // Points at the live rule rather than copying it, so a change during play takes effect at
    // once; the rules must outlive the entity manager's use of them.
    if (d.entities && game.rules != nullptr)
        d.entities->mobSpawningRule = &game.rules->spawnMobs;
    // One state is shared by all the hooks, so they draw from a single random sequence, and it
    // lives until the last hook holding it is gone. Calling setup again replaces the hooks with
    // ones on a fresh state.
    auto h = std::make_shared<HookState>(HookState{&d, game, std::mt19937(d.seed ^ kHookSalt)});
    if (d.entities)
        installBlockEdits(h, *d.entities);
    installSystemEdits(h);
    installFireAndBlasts(h);
    if (d.cm)
        installChunkReady(h);
    if (d.entities)
        installPlayerAndEffects(h, *d.entities);
    if (d.entities)
        installSoftBallHooks(*d.entities);
}

// Gathers what the hooks need from a session, which must outlive them. The break handler, screen
// effects, boss car and pouch functions are not set here, so a caller that wants them must add
// them before setupDimCallbacks copies the bundle.
DimHookGame worldHookGame(WorldSession& w, DimId id)
{
    DimHookGame game;
    game.rules = &w.level.gameRules;
    game.player = &w.player;
    game.inventory = &w.inventory;
    game.events = &w.events;
    WorldSession* world = &w;
    // Looks the clock up at each call, so one given to the session later is still used.
    game.clock = [world] { return world->clock ? world->clock() : 0.0; };
    // The id is fixed at setup, so edits are recorded under the dimension they happened in, not
    // the one the player is in.
    game.replicate = [world, id](const glm::ivec3& p, BlockId block, uint8_t state) {
        world->edits.recordBlockEdit(id, p, block, state, 0);
    };
    game.debrisCheck = [world, id](const EntityManager::DebrisImpact& impact) {
        // The host is fetched anew at each impact since it may appear or go while the hook stays
        // installed. True is returned only after a guest has been sent the hurt.
        net::Host* host = world->host.get();
        if (host == nullptr)
            return false;
        const int victim = debrisVictim(impact, host->remotePlayers, id);
        if (victim < 0)
            return false;
        host->sendHurt(static_cast<uint8_t>(victim), impact.damage, impact.source, 255);
        return true;
    };
    return game;
}

void installReputationHook(WorldSession& w, DimId id)
{
    const auto slot = static_cast<size_t>(id);
    // Needs the dimension and its entity manager to exist already; otherwise nothing is installed
    // and no error is given.
    if (slot >= w.dimensions.size() || !w.dimensions[slot] || !w.dimensions[slot]->entities)
        return;
    WorldSession* world = &w;
    w.dimensions[slot]->entities->onReputationChange = [world, id](int change, const std::string& reason) {
        // Changes reported by a dimension the player is not in are dropped, so they affect neither
        // the standing nor the chat.
        if (world->activeDim != id)
            return;
        LevelData& level = world->level;
        level.villagerReputation = VillagerLife::clampReputation(level.villagerReputation + change);
        // The count stops at 0xFFFF, as one more would wrap a 16-bit counter back to zero.
        if ((reason == "caught" || reason == "theft") && level.villagerThefts != 0xFFFF)
            ++level.villagerThefts;
        // The line shows the change as asked for beside the standing after clamping, so at a limit
        // the number shown can exceed what was really added.
        world->events.say(villageStandingLine(change, level.villagerReputation));
    };
}

} // namespace tevak2
