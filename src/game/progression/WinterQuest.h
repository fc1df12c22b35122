#pragma once

// The winter quest: its saved state and byte form, the stops of its trail
// relative to the quest village, the check that a village's caves exist, and
// the placing of the lost pet.

#include "block/BlockId.h"
#include "block/EntityType.h"
#include "world/ByteIO.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class EntityManager;
class World;
class WorldGen;
struct Entity;

class WinterQuest {
public:
    enum class Stage : uint8_t { NotStarted = 0, Missing = 1, Trail = 2, Rescue = 3, GoingHome = 4, Home = 5 };
    struct State {
        Stage stage = Stage::NotStarted;
        glm::ivec3 village{0}; // the quest village's block position

        bool operator==(const State&) const = default;
    };

    enum Stop : uint8_t { Winter = 0, Ribbon = 1, Shell = 2, Pet = 3, Shrine = 4 };
    // The pet's variant at home, and its lost bit.
    static constexpr uint8_t kVillagePetKith47 = 0x40;
    static constexpr uint8_t kPetLost = 0x20;
    // The stops below the village anchor, and the clue block at each.
    static constexpr glm::ivec3 kRibbon{2, -5, 8};
    static constexpr glm::ivec3 kShell{-12, -5, 1};
    static constexpr glm::ivec3 kShrine{0, -7, -13};
    static constexpr glm::ivec3 kKith47{0, -9, -11}; // the lost pet's floored position
    static constexpr BlockId kRibbonBlock = BlockId::PurpleIce;
    static constexpr BlockId kShellBlock = BlockId::Coral;
    static constexpr BlockId kShrineBlock = BlockId::CrystalBookcase;

    // A village pet (the kith47) that carries the lost bit.
    static constexpr bool isLostVillagePet(EntityType type, uint8_t variant)
    {
        return type == EntityType::Kith47 && (variant & kPetLost) != 0;
    }

    // The cell is that stop of a village; village is filled with its anchor.
    static bool siteAt(const WorldGen&, const World&, Stop stop, const glm::ivec3& cell, glm::ivec3& village);

    // The village's caves are loaded: its shaft water and three clue blocks.
    static bool ready(const World&, const glm::ivec3& village);
    // The lost pet in the shrine, found, taken from the village or spawned.
    static Entity& ensureRibbon(EntityManager&, const glm::ivec3& village);
    // Sends the pet home to the plaza.
    static void reunite(Entity& ribbon, const glm::ivec3& village);
    // Where the step of a stage points: the purple ice, the coral, then the lost
    // pet in the shrine (cell centres), and for the way home the village anchor
    // by the plaza, where Winter waits; the anchor for any other stage.
    static glm::vec3 stepTarget(Stage stage, const glm::ivec3& village);
    // The quest is open at a village: no quest state, none begun, or this
    // village's quest short of stage 4.
    static bool openAt(const State* s, const glm::ivec3& village)
    {
        return s == nullptr || s->stage == Stage::NotStarted ||
               (s->village[0] == village.x && s->village[1] == village.y && s->village[2] == village.z &&
                s->stage < Stage::GoingHome);
    }

    // u8 stage, then, when it is not 0, the village position as three i32.
    static void write(ByteWriter& w, const State& s)
    {
        w.u8(static_cast<uint8_t>(s.stage));
        if (s.stage == Stage::NotStarted)
            return;
        w.i32(s.village.x);
        w.i32(s.village.y);
        w.i32(s.village.z);
    }
    // False, with the state unchanged, when no byte is left, the stage exceeds
    // 5, a non-zero stage lacks its 12 bytes or the village lies out of range
    // (|x|, |z| above 10^9, y outside 11..255).
    static bool read(ByteReader& r, State& s)
    {
        if (r.remaining() < 1)
            return false;
        const uint8_t stage = r.u8();
        if (stage == 0) {
            s = State{};
            return true;
        }
        if (stage > 5 || r.remaining() < 12)
            return false;
        State next;
        next.stage = static_cast<Stage>(stage);
        next.village.x = r.i32();
        next.village.y = r.i32();
        next.village.z = r.i32();
        constexpr int32_t kFar = 1000000000;
        if (next.village[0] < -kFar || next.village[0] > kFar || next.village[2] < -kFar || next.village[2] > kFar ||
            next.village[1] < 11 || next.village[1] > 255)
            return false;
        s = next;
        return true;
    }
};

} // namespace tevak2
