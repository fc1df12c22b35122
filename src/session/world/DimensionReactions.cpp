/*
 * Connects a dimension's callbacks to the client's session: sounds, screens, block breaking and
 * the boss's car. installDimensionHooks builds the hook set with sessionHookGame and hands it to
 * the dimension, whose later calls then reach the session through the captured pointers.
 */
#include "session/world/DimensionReactions.h"

#include "audio/AudioManager.h"
#include "platform/Window.h"
#include "server/BlockDrops.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/world/BossCar.h"
#include "session/world/ClientWorldRefs.h"
#include "ui/InventoryScreen.h"

namespace tevak2 {

void openPouch(PouchState& pouch, const PouchTargets& to, EntityManager* manager, uint32_t entity,
               const ItemStack& stack)
{
    // The pouch still open is written back to its entity before the state is reset, otherwise its
    // changes would be lost. The owner is looked up by id because it may be gone by now, in which
    // case nothing is written.
    if (pouch.manager != nullptr && pouch.entity != 0) {
        if (Entity* owner = pouch.manager->entityByNetId(pouch.entity)) {
            // front() needs an element, so an empty inventory first gets one.
            if (owner->inventory.empty())
                owner->inventory.emplace_back();
            owner->inventory.front() = pouch.slot;
        }
    }
    pouch = PouchState{};
    pouch.manager = manager;
    pouch.entity = entity;
    pouch.slot = stack;
    // The screen edits the slot in place through this pointer, so the PouchState must stay where
    // it is while the screen is open.
    if (to.screen != nullptr)
        to.screen->openPouch(&pouch.slot);
    if (to.captureCursor)
        to.captureCursor(false);
    if (to.audio != nullptr)
        to.audio->play(SoundId::Pickup, 0.35f);
}

DimHookGame sessionHookGame(ClientWorldRefs& s, DimId id)
{
    DimHookGame game = worldHookGame(s.world, id);
    game.effects = &s.frame.effects;
    // The handlers run after this function has returned, so they capture pointers to the session's
    // records and not the reference s. Those records must outlive the dimension's hooks.
    WorldSession* world = &s.world;
    FrameState* frame = &s.frame;
    game.breakHandler = [world, frame](Dimension& d, const glm::ivec3& p, BlockId block, uint8_t state, bool drop) {
        // Whether a client is joined is read at each break, so joining or leaving later needs no
        // new hooks.
        const SystemBreakContext ctx{frame->client != nullptr, world->seed, &world->dropRandom};
        breakBlockBySystem(d, p, block, state, drop, ctx);
    };
    // A pointer to the owning unique_ptr, so the handler finds the screen that exists when a pouch
    // opens. The window is tested at that moment too.
    std::unique_ptr<InventoryScreen>* screen = &s.inventoryScreen;
    AudioManager* audio = &s.audio;
    std::optional<Window>* window = &s.window;
    PouchState* pouch = &s.pouch;
    game.openPouch = [screen, audio, window, pouch](EntityManager* manager, uint32_t entity, const ItemStack& stack) {
        PouchTargets to;
        to.screen = screen->get();
        to.audio = audio;
        if (*window)
            to.captureCursor = [window](bool on) { (*window)->setCursorCaptured(on); };
        openPouch(*pouch, to, manager, entity, stack);
    };
    game.driveBossCar = [](Entity& boss, const EntityManager::ZuvovozCarInput& in, const Dimension& d, float dt) {
        return stepBossCar(boss, bossCarInput(in), d, dt);
    };
    game.bossCarSeat = [](const Entity& boss) { return bossCarSeat(boss); };
    return game;
}

void installDimensionHooks(ClientWorldRefs& s, DimId id)
{
    const auto slot = static_cast<size_t>(id);
    // An id outside the table or a dimension not yet created is passed over silently, so the hooks
    // have to be installed after the dimension exists.
    if (slot >= s.world.dimensions.size() || !s.world.dimensions[slot])
        return;
    setupDimCallbacks(*s.world.dimensions[slot], sessionHookGame(s, id));
    installReputationHook(s.world, id);
}

} // namespace tevak2
