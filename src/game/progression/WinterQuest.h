#pragma once

// The winter quest's saved state. Declared with no effect until the winter quest
// lands: the state record and its byte form are kept; no site, route or stop
// exists yet (those bodies sit in WinterQuestStandIn.cpp).

#include "world/ByteIO.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace tevak2 {

class World;

class WinterQuest {
public:
    struct State {
        uint8_t stage = 0; // 0 none .. 5
        std::array<int32_t, 3> village{}; // the quest village's block position

        bool operator==(const State&) const = default;
    };

    // The block of a quest stop's site near a position; none until the quest lands.
    static std::optional<glm::ivec3> siteAt(const World&, const State&, uint8_t stop, const glm::vec3& near);

    // The village's quest route is in place (its chunks generated); false
    // until the quest lands.
    static bool ready(const World&, const glm::ivec3& village);
    // The quest is open at a village: no quest state, none begun, or this
    // village's quest short of stage 4.
    static bool openAt(const State* s, const glm::ivec3& village)
    {
        return s == nullptr || s->stage == 0 ||
               (s->village[0] == village.x && s->village[1] == village.y && s->village[2] == village.z && s->stage < 4);
    }

    // u8 stage, then, when it is not 0, the village position as three i32.
    static void write(ByteWriter& w, const State& s)
    {
        w.u8(s.stage);
        if (s.stage == 0)
            return;
        for (int32_t v : s.village)
            w.i32(v);
    }
    // False when no byte is left, the stage exceeds 5, or a non-zero stage
    // lacks its 12 bytes.
    static bool read(ByteReader& r, State& s)
    {
        if (r.remaining() < 1)
            return false;
        const uint8_t stage = r.u8();
        if (stage > 5)
            return false;
        s = State{};
        s.stage = stage;
        if (stage == 0)
            return true;
        if (r.remaining() < 12)
            return false;
        for (int32_t& v : s.village)
            v = r.i32();
        return true;
    }
};

class Dimension;
struct Entity;
// The host moved the quest to a stage (1 to 5); finished: the last stop was
// just reached. No effect until the quest lands.
void onWinterQuestStage(uint8_t stage, bool finished);

// Runs one stop of the winter quest in a dimension; whether the stop's site
// exists. No stop runs until the quest lands.
bool winterQuestStop(Dimension&, uint8_t stop, const glm::vec3& at, Entity* by, bool remote);

} // namespace tevak2
