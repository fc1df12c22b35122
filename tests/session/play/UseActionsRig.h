#pragma once

// The small world the use-action tests play in: a stone floor, the player on it
// and the session pieces a use reaches.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/FishingGame.h"
#include "server/DeathPlaces.h"
#include "server/GuestEdits.h"
#include "session/play/UseActions.h"
#include "session/play/UseActionList.h"
#include "server/WorldEdits.h"
#include "net/Client.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "dimension/Dimension.h"
#include "world/machines/Campfire.h"
#include "world/machines/ElementalGear.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/VoroRadeveve.h"
#include "world/dynamics/FloraSystem.h"
#include "level/LevelData.h"
#include "world/themed/SchoolDoor.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>
#include "world/themed/LatteIslands.h"
#include "world/themed/ScatlingCatch.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>


namespace tevak2::useactions {


constexpr int kFloor = 10; // stone up to here; the player stands on it

struct Rig {
    std::unique_ptr<Dimension> dim;
    Player player;
    Inventory inventory;
    LevelData level;
    Chat chat;
    Settings settings;
    WorldEdits edits;
    UseState state;
    std::unique_ptr<InventoryScreen> screen;
    float timeOfDay = 0.5f;
    float dashTimer = 0.0f;
    std::optional<bool> captured;
    int keyboards = 0; // instrument keyboards opened
    int pages = 0;     // bookcase pages opened
    std::vector<DimId> travels;
    net::Client client;
    bool joined = false;
    std::optional<RaycastHit> fixedHit; // every use aims here when set
    std::function<void(UseContext&)> tweak; // extra context of a row (gun mode, attack, hooks)

    explicit Rig(DimId id = DimId::Overworld)
    {
        ItemRegistry::init();
        dim = std::make_unique<Dimension>(id, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        for (int cx = -1; cx <= 1; ++cx)
            for (int cz = -1; cz <= 1; ++cz) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Generated);
                dim->world.insertChunk(c);
            }
        for (int x = -8; x < 8; ++x)
            for (int z = -8; z < 8; ++z)
                world().setBlock(x, kFloor, z, BlockId::Stone);
        edits.currentDimension = [this] { return dim.get(); };
        edits.currentDim = [this] { return dim->id; };
        edits.client = [this] { return joined ? &client : nullptr; };
        edits.player = &player;
        edits.inventory = &inventory;
        screen = std::make_unique<InventoryScreen>(inventory, settings);
        player.mode = GameMode::Survival;
        player.pos = glm::vec3(0.5f, kFloor + 1.0f, -2.5f);
        player.onGround = true;
        look(0.0f, 0.0f);
    }
    World& world() { return dim->world; }
    void look(float yaw, float pitch)
    {
        player.camera.yaw = yaw;
        player.camera.pitch = pitch;
        player.syncCamera();
    }
    // Looks from the player's eye at a point of a cell (in cell units).
    void lookAt(const glm::ivec3& cell, const glm::vec3& inCell = glm::vec3(0.5f))
    {
        const glm::vec3 d = glm::vec3(cell) + inCell - player.eyePos();
        look(glm::degrees(std::atan2(d.z, d.x)), glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))));
    }
    // At the middle of the cell's top face.
    void lookAtTop(const glm::ivec3& cell) { lookAt(cell, {0.5f, 0.98f, 0.5f}); }
    void hold(ItemId id, int count = 1) { inventory.slot(0) = id == ITEM_NONE ? ItemStack{} : ItemStack(id, count); }
    const ItemStack& held() { return inventory.slot(0); }
    // One use press on whatever the ray from the eye hits within reach.
    bool use(double now = 1.0, bool sneak = false, bool pressed = true, const RaycastHit* given = nullptr)
    {
        if (!given && fixedHit)
            given = &*fixedHit;
        UseContext c(*dim, player, inventory, level, edits, chat, state);
        c.hit = given ? *given
                      : raycast(world(), player.eyePos(), player.camera.front(), player.reachDistance(),
                                held().id == items::Bucket || held().id == items::GlassBottle);
        c.usePressed = pressed;
        c.useHeld = pressed;
        c.sneak = sneak;
        c.client = joined;
        c.now = now;
        c.timeOfDay = &timeOfDay;
        c.dashTimer = &dashTimer;
        c.screen = screen.get();
        c.capturePointer = [this](bool on) { captured = on; };
        c.openInstrument = [this] { ++keyboards; };
        c.openBookcasePage = [this] { ++pages; };
        c.travel = [this](DimId target, const glm::vec3&) {
            travels.push_back(target);
            return true;
        };
        if (tweak)
            tweak(c);
        return runUseActions(c);
    }
    // A context of this rig with nothing hit, as a row sees it outside the order.
    UseContext context()
    {
        UseContext c(*dim, player, inventory, level, edits, chat, state);
        c.client = joined;
        c.now = 1.0;
        return c;
    }
    BlockId at(const glm::ivec3& c) { return world().getBlock(c.x, c.y, c.z); }
    uint8_t stateAt(const glm::ivec3& c) { return world().getBlockState(c.x, c.y, c.z); }
    void put(const glm::ivec3& c, BlockId b, uint8_t s = 0) { world().setBlockWithState(c.x, c.y, c.z, b, s); }
    bool said(const std::string& text) const
    {
        for (const std::string& line : chat.transcript())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    size_t entityCount()
    {
        dim->entities->flushPending();
        return dim->entities->entities().size();
    }
};

// The door stands two blocks ahead of the player, across the view.
inline void placeDoor(Rig& r, const glm::ivec3& lower)
{
    r.put(lower, BlockId::ZodazedSchoolDoor, 0);
    r.put(lower + glm::ivec3(0, 1, 0), BlockId::ZodazedSchoolDoor, SchoolDoor::kUpper);
}

} // namespace tevak2::useactions
