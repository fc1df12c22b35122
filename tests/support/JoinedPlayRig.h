#pragma once

// A hosting game and two joined games in one process, on loopback, without a
// window: the acting guest plays through the game's own passes (scripted keys
// and buttons into the input phase, the controller's hooks, the held-item
// actions and the screens), the witness only watches, and the host plays alone
// in the same world, which is the single-player path of every action. Each
// pass is one 60th of a second of a clock the rig owns, for all three games in
// the frame loop's order: play pass, input phase (only while the frame loop
// takes world input: not while a trip asked of the host waits), host step,
// client step, world step, world events, and the travel screen's wait for the
// host's answer.

#include "support/EntityTestWorld.h"
#include "support/TempHome.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "player/PlayerController.h"
#include "session/Session.h"
#include "session/netplay/ClientChunks.h"
#include "session/netplay/HostSetup.h"
#include "session/netplay/HostStep.h"
#include "session/play/PlayInput.h"
#include "session/play/PlayPass.h"
#include "session/run/NetplayWiring.h"
#include "session/run/GameLoop.h"
#include "session/run/PlayWiring.h"
#include "session/run/ScreenWiring.h"
#include "session/run/Startup.h"
#include "session/run/WorldEventDrain.h"
#include "session/run/WorldStep.h"
#include "session/screens/MenuScreens.h"
#include "session/screens/ScreenRefs.h"
#include "session/state/GameState.h"
#include "render/HudRenderer.h"
#include "ui/InventoryScreen.h"
#include "render/ChunkArena.h"
#include "world/Chunk.h"

#include <glm/geometric.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// One game of the rig with its long-lived references, as the frame loop keeps them.
struct JoinedGame {
    std::unique_ptr<tevak2::Session> s;
    std::unique_ptr<tevak2::PlayRefs> play;
    std::unique_ptr<tevak2::NetplayRefs> net;
    std::unique_ptr<tevak2::ScreenRefs> screens;
    // Keys and buttons held down this pass; a press is one pass down.
    std::set<int> keys, heldKeys;
    std::set<int> buttons, heldButtons;
    glm::vec2 pointer{-50.0f, -50.0f}; // over the screens, in HUD units (the window is their size)

    tevak2::Session& operator*() { return *s; }
    tevak2::Session* operator->() { return s.get(); }
};

class JoinedPlayRig {
public:
    static constexpr double kPass = 1.0 / 60.0;
    // Every game's window and HUD: one window point is one HUD unit.
    static constexpr glm::ivec2 kScreen{1280, 720};

    // seed: every game's; kind: the overworld's generator in all three.
    explicit JoinedPlayRig(uint32_t seed = 5, tevak2::GenMode kind = tevak2::GenMode::Superflat,
                           glm::vec3 spawn = glm::vec3(0.5f, 5.0f, 0.5f))
        : home_("tevak2_joined_play"), seed_(seed), kind_(kind), spawn_(spawn)
    {
        initBlockTables();
        makeGame(host_, "host");
        makeGame(actor_, "actor");
        makeGame(witness_, "witness");
    }
    ~JoinedPlayRig()
    {
        for (JoinedGame* g : {&actor_, &witness_, &host_}) {
            (*g)->frame.client.reset();
            (*g)->world.host.reset();
        }
    }
    JoinedPlayRig(const JoinedPlayRig&) = delete;
    JoinedPlayRig& operator=(const JoinedPlayRig&) = delete;

    tevak2::Session& host() { return *host_; }
    tevak2::Session& actor() { return *actor_; }
    tevak2::Session& witness() { return *witness_; }
    JoinedGame& game(tevak2::Session& s)
    {
        return &s == host_.s.get() ? host_ : &s == actor_.s.get() ? actor_ : witness_;
    }
    double now() const { return now_; }

    // The host listens on loopback and both guests join it; true once both are
    // in its world with the ground under them.
    bool join()
    {
        using namespace tevak2;
        host_->world.host = std::make_unique<net::Host>();
        configureHost(*host_.net, host_->world.host.get());
        if (!host_->world.host->startDirect("127.0.0.1", 0, seed_))
            return false;
        const uint16_t port = host_->world.host->transport().localPort();
        for (JoinedGame* g : {&actor_, &witness_}) {
            (*g)->frame.client = std::make_unique<net::Client>();
            configureClient(*g->net, (*g)->frame.client.get());
            if (!(*g)->frame.client->connect("127.0.0.1", port, g == &actor_ ? "actor" : "witness"))
                return false;
        }
        // The host puts them at its world's spawn, high above this ground; they
        // start beside the host instead, where they stand until the ground is there.
        const auto placed = [this] {
            standAt(*actor_, spawn_ + glm::vec3(1.0f, 0.0f, 0.0f), spawn_ + glm::vec3(1.0f, 1.6f, -4.0f));
            standAt(*witness_, spawn_ + glm::vec3(-1.0f, 0.0f, 0.0f), spawn_ + glm::vec3(-1.0f, 1.6f, -4.0f));
            return joined(actor_) && joined(witness_);
        };
        if (!passesUntil(placed, 1200))
            return false;
        const auto settled = [](tevak2::Session& s) { return s.world.player.onGround || s.world.player.inLiquid; };
        return passesUntil([&] { return settled(*host_) && settled(*actor_) && settled(*witness_); }, 600);
    }

    // One pass of all three games.
    void pass()
    {
        now_ += kPass;
        for (JoinedGame* g : {&host_, &actor_, &witness_})
            passOf(*g);
        // Loopback datagrams are on their way; a breath lets them land.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    void passes(int n)
    {
        for (int i = 0; i < n; ++i)
            pass();
    }
    // Passes until done, at most `most` of them; past those it goes on at the
    // game's own pace until as much real time has gone by as the passes stand
    // for. A pass stands for 1/60 s, but the worlds' workers run in real time:
    // on a loaded machine the passes outrun them, and a wait that counted passes
    // alone would give up on a world that was only slow.
    bool passesUntil(const std::function<bool()>& done, int most)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto span = std::chrono::duration<double>(most * kPass);
        for (int i = 0; !done(); ++i) {
            if (i >= most) {
                if (std::chrono::steady_clock::now() - start >= span)
                    return false;
                std::this_thread::sleep_for(std::chrono::duration<double>(kPass));
            }
            pass();
        }
        return true;
    }

    // A press of a key or mouse button in the next pass; held ones stay down.
    void press(tevak2::Session& s, int key) { game(s).keys.insert(key); }
    void click(tevak2::Session& s, int button) { game(s).buttons.insert(button); }
    void holdKey(tevak2::Session& s, int key, bool down)
    {
        if (down)
            game(s).heldKeys.insert(key);
        else
            game(s).heldKeys.erase(key);
    }
    void holdButton(tevak2::Session& s, int button, bool down)
    {
        if (down)
            game(s).heldButtons.insert(button);
        else
            game(s).heldButtons.erase(button);
    }

    // The pointer over the game's screens goes to the point (HUD units).
    void pointAt(tevak2::Session& s, glm::vec2 at) { game(s).pointer = at; }
    // Where the open inventory screen shows the first slot the test picks, as
    // its last layout has it; none when no such slot is shown.
    static std::optional<glm::vec2> slotOnScreen(
        tevak2::Session& s, const std::function<bool(const tevak2::InventoryScreen::SlotView&)>& pick)
    {
        for (const auto& v : s.inventoryScreen->views_)
            if (!v.hidden && pick(v))
                return glm::vec2(v.x + v.w / 2, v.y + v.h / 2);
        return std::nullopt;
    }

    // The player's game mode, as the host grants it to a guest (a guest's own
    // word on its mode counts for nothing); true once the player plays in it.
    bool grantMode(tevak2::Session& s, tevak2::GameMode mode)
    {
        using namespace tevak2;
        if (&s == host_.s.get()) {
            s.world.player.mode = mode;
            return true;
        }
        net::AdminAction a;
        a.kind = static_cast<uint8_t>(net::AdminActionKind::GameMode);
        a.value = static_cast<int32_t>(mode);
        host_->world.host->sendAdminAction(s.frame.client->myId(), a);
        return passesUntil([&s, mode] { return s.world.player.mode == mode; }, 120);
    }

    // The player stands at feet, looking at the point.
    static void standAt(tevak2::Session& s, glm::vec3 feet, glm::vec3 lookAt)
    {
        tevak2::Player& p = s.world.player;
        p.pos = feet;
        p.vel = glm::vec3(0.0f);
        p.fallStartY = feet.y; // put there, not fallen
        const glm::vec3 d = lookAt - p.eyePos();
        p.camera.yaw = glm::degrees(std::atan2(d.z, d.x));
        p.camera.pitch = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
        p.syncCamera();
    }
    // The player goes to feet at a walk a host believes (under a block a pass),
    // then stands there looking at the point.
    void walkTo(tevak2::Session& s, glm::vec3 feet, glm::vec3 lookAt)
    {
        for (int i = 0; i < 600; ++i) {
            const glm::vec3 left = feet - s.world.player.pos;
            if (glm::length(left) <= 0.8f)
                break;
            standAt(s, s.world.player.pos + glm::normalize(left) * 0.8f, lookAt);
            pass();
        }
        standAt(s, feet, lookAt);
    }
    // The selected hotbar slot holds the stack.
    static void hold(tevak2::Session& s, const tevak2::ItemStack& stack)
    {
        s.world.inventory.slot(s.world.inventory.selectedHotbar()) = stack;
    }
    // A stack a row put into a guest's hands is in its pack, as the host's
    // grant of a pickup would have put it; the host's own player needs none.
    void handOver(tevak2::Session& s, const tevak2::ItemStack& stack)
    {
        tevak2::Session& h = host();
        if (&s != &h && s.frame.client && h.world.host && !stack.empty() && stack.count > 0)
            h.world.host->noteItemGiven(s.frame.client->myId(), stack.id, static_cast<uint32_t>(stack.count));
    }

    // The host's own dimension of the players (all three stand in the overworld).
    tevak2::Dimension& hostWorld() { return *host_->world.dimensions[0]; }
    tevak2::EntityManager& hostEntities() { return *hostWorld().entities; }
    // A creature made on the host where it stands; its network id.
    uint32_t spawnOnHost(tevak2::EntityType type, glm::vec3 at)
    {
        tevak2::Entity& e = hostEntities().spawn(type, at);
        const uint32_t id = e.netId;
        hostEntities().flushPending();
        return id;
    }
    tevak2::Entity* hostEntity(uint32_t netId) { return hostEntities().entityByNetId(netId); }
    // Every entity of the host's overworld goes, and the guests see it go.
    void clearHostEntities()
    {
        for (tevak2::Entity& e : hostEntities().mutableEntities())
            e.alive = false;
        passes(12);
    }
    // Nobody of the three is hurt, hungry or dead at the start of what follows.
    void heal()
    {
        for (JoinedGame* g : {&host_, &actor_, &witness_}) {
            tevak2::Player& p = (*g)->world.player;
            p.health = p.maxHealth;
            p.hunger = 20.0f;
            p.air = p.maxAir;
            if ((*g)->controller && (*g)->controller->ragdoll.active())
                (*g)->controller->ragdoll.reset(p); // up again, where the body lies
            (*g)->frame.gameState = tevak2::GameState::Playing;
        }
    }
    // Where a guest's game has the host's entity, as its renderer is given it; -1 when absent.
    static int mirrorIndex(tevak2::Session& guest, uint32_t netId)
    {
        const auto& list = guest.frame.client->entities;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].netId == netId)
                return static_cast<int>(i);
        return -1;
    }
    // The chat lines a game showed since the mark (a count of lines).
    static std::vector<std::string> linesSince(const tevak2::Session& s, size_t mark)
    {
        const auto& all = s.chat.transcript();
        return {all.begin() + static_cast<long>(std::min(mark, all.size())), all.end()};
    }

private:
    static bool joined(JoinedGame& g)
    {
        using namespace tevak2;
        const net::Client* c = g->frame.client.get();
        // The host's word on where the player is has been followed, once.
        if (c == nullptr || !c->welcomeReceived() || c->worldEpoch() == 0 || !c->hostDimensionFresh() ||
            g->hostState.client.lastEpoch != c->transitionEpoch() || c->worldSyncReady())
            return false;
        const Dimension* d = currentDimension(g->world);
        const glm::vec3 at = g->world.player.pos;
        const auto chunk = d ? d->world.getChunk(ChunkPos{static_cast<int32_t>(std::floor(at.x)) >> 4,
                                                          static_cast<int32_t>(std::floor(at.z)) >> 4})
                             : nullptr;
        return chunk && chunk->state() >= Chunk::State::Generated;
    }

    void makeGame(JoinedGame& g, const char* name)
    {
        using namespace tevak2;
        g.s = std::make_unique<Session>();
        Session& s = *g.s;
        s.world.clock = [this] { return now_; };
        s.world.now = now_;
        s.world.seed = seed_;
        s.world.worldLoaded = true;
        s.world.interactiveRun = false;
        s.settings.playerName = name;
        s.settings.renderDistance = 2;
        // A mode change shows the short bar, not the guide that would hold the player still.
        s.settings.gameModeHints = false;
        s.frame.renderDistance = 2;
        s.frame.gameState = GameState::Playing;
        s.hud.width = static_cast<float>(kScreen.x);
        s.hud.height = static_cast<float>(kScreen.y);
        s.input.device = nullptr;
        s.arena = std::make_unique<ChunkArena>(nullptr); // meshes are made, never uploaded
        s.world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, seed_, "", false, kind_, SuperflatConfig{});
        s.world.activeDim = DimId::Overworld;
        // A still night without spawning: only the mobs a row makes are there,
        // and the undead do not burn.
        s.world.level.gameRules.spawnMobs = false;
        s.world.level.gameRules.freezeTime = true;
        s.world.weather.timeOfDay = 0.95f;
        s.world.player.pos = spawn_;
        s.world.player.syncCamera();
        makePlayerController(s);
        s.inventoryScreen = std::make_unique<InventoryScreen>(s.world.inventory, s.settings);
        wireCraftReports(s);
        wirePlay(s);
        g.play = std::make_unique<PlayRefs>(playRefs(s));
        g.net = std::make_unique<NetplayRefs>(netplayRefs(s));
        g.screens = std::make_unique<ScreenRefs>(screenRefs(s));
        s.world.stepLength = static_cast<float>(kPass);
        s.world.frameDelta = kPass;
    }

    void passOf(JoinedGame& g)
    {
        using namespace tevak2;
        Session& s = *g.s;
        s.world.now = now_;
        s.world.frameDelta = kPass;
        s.world.stepLength = static_cast<float>(kPass);
        Input& in = s.input;
        in.dropUnread();
        in.scripted.keys.fill(0);
        in.scripted.mouse.fill(0);
        // The screens lay out for the frame as its render would; the pointer
        // is free while one is open.
        const bool screenOpen = s.inventoryScreen && s.inventoryScreen->isOpen();
        if (screenOpen) {
            s.inventoryScreen->buildLayout(s.hud);
            s.inventoryScreen->computeBounds();
        }
        in.scripted.captured = !screenOpen;
        in.scripted.windowSize = kScreen;
        in.scripted.cursor = glm::dvec2(g.pointer);
        for (int k : g.keys)
            in.scripted.keys[static_cast<size_t>(k)] = 1;
        for (int k : g.heldKeys)
            in.scripted.keys[static_cast<size_t>(k)] = 1;
        for (int b : g.buttons)
            in.scripted.mouse[static_cast<size_t>(b)] = 1;
        for (int b : g.heldButtons)
            in.scripted.mouse[static_cast<size_t>(b)] = 1;
        g.keys.clear();
        g.buttons.clear();
        for (size_t i = 0; i < in.bindKeys.size(); ++i)
            in.bindKeys[i] = s.settings.keys[i];
        in.beginFrame(now_);
        earlyEscape(*g.play); // Escape backs out of the open screens first, as the frame loop has it
        playPass(*g.play);
        if (worldInputRuns(s))
            inputPhase(*g.play);
        hostStep(*g.net);
        clientStep(*g.net);
        worldStep(s);
        drainWorldEvents(s);
        awaitTravelAnswer(*g.screens);
    }

    TempHome home_;
    uint32_t seed_;
    tevak2::GenMode kind_;
    glm::vec3 spawn_;
    double now_ = 50.0;
    JoinedGame host_, actor_, witness_;
};

} // namespace testsupport
