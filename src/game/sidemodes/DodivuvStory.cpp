// The Dodivuv story's progression, the townsfolk figures and scene camera, and
// the ruin cells of the settlements the endings knock down.

#include "game/sidemodes/DodivuvStory.h"

#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "inventory/Inventory.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2::Dodivuv {
namespace {

// Moves the story from stage to stage and derives from its state what the player sees: who stands
// where, where the camera looks and which cells become ruins. A scene may start near the beat's
// target, and advance then checks the request and lets nextStage pick the following stage and set
// the recovered and ruins fields. Each accepted step raises the revision, which lets the next
// scene start and makes older requests stale. Actors and camera are worked out afresh from the
// state on each call.
constexpr float kSceneReach = 8.0f;
constexpr float kAdvanceReach = 6.0f;
constexpr float kConfiscateReach = 24.0f;

bool inStoryRegion(const glm::vec3& p)
{
    return p.x >= -96.0f && p.x <= 316.0f && std::fabs(p.z) <= 104.0f && std::fabs(p.y - 83.0f) <= 48.0f;
}

bool storyLive(const DodivuvState& s, const glm::vec3& p)
{
    return s.enabled && valid(s) && inStoryRegion(p);
}

// The next stage and its side effects; false for a choice the stage refuses.
bool nextStage(DodivuvState& s, int32_t choice)
{
    using S = DodivuvStage;
    const auto go = [&s](S to) {
        s.stage = to;
        return true;
    };
    const S from = s.stage;
    if (from == S::LastChance) {
        if (choice == 1)
            return go(S::BurnRefuge);
        return choice == 2 && go(S::Rescue);
    }
    if (from == S::ChooseRoute) {
        if (choice == 1)
            return go(S::Receipts);
        if (choice == 2)
            return go(S::BreakLocks);
        return choice == 3 && go(S::MayorsOffer);
    }
    // Stages with a single way on take only choice 0, so an answer meant for a route choice cannot
    // push an ordinary scene forward.
    if (choice != 0)
        return false;
    switch (from) {
    case S::Welcome: return go(S::Supper);
    case S::Supper: return go(S::MarketStall);
    case S::MarketStall: return go(S::Parcel);
    case S::Parcel: return go(S::SmallPrint);
    case S::SmallPrint: return go(S::BackRoom);
    case S::BackRoom: return go(S::Hearing);
    case S::Hearing: return go(S::OutsideGate);
    case S::OutsideGate: return go(S::RefugeWork);
    case S::RefugeWork: return go(S::RefugeSupper);
    case S::RefugeSupper: return go(S::ChooseRoute);
    case S::Receipts: s.recovered = true; return go(S::KilnWitness);
    case S::KilnWitness: return go(S::KilnOrder);
    case S::KilnOrder: return go(S::GranaryWitness);
    case S::GranaryWitness: return go(S::GrainTally);
    case S::GrainTally: return go(S::BellBroadcast);
    case S::BellBroadcast: return go(S::FreeEnding);
    case S::BreakLocks: s.recovered = true; return go(S::SilenceBell);
    case S::SilenceBell: return go(S::Evacuation);
    case S::Evacuation: return go(S::PalaceFall);
    // Each demolition sets its own bit, and bits add up: after BurnKiln and BurnReed, ruins is 2 +
    // 4 = 6. actors tests bits 1, 2 and 8 to decide who has gone.
    case S::PalaceFall: s.ruins |= 1u; return go(S::SiegeEnding);
    case S::MayorsOffer: s.recovered = true; return go(S::BurnKiln);
    case S::BurnKiln: s.ruins |= 2u; return go(S::BurnReed);
    case S::BurnReed: s.ruins |= 4u; return go(S::LastChance);
    case S::BurnRefuge: s.ruins |= 8u; return go(S::CrownEnding);
    case S::Rescue: return go(S::Testimony);
    case S::Testimony: return go(S::MercyEnding);
    default: return false;
    }
}

constexpr glm::vec3 kHomes[6] = {
    {0, 83, 0}, {24, 83, -20}, {0, 83, -21}, {136, 83, 0}, {-24, 83, 8}, {252, 83, -52},
};
constexpr glm::vec2 kSceneOffsets[6] = {{-3, -2}, {3, -2}, {5, 1}, {-2, 0}, {2, 1}, {-5, 1}};

bool recordsStage(int stage)
{
    return stage == 2 || stage == 5 || stage == 10 || stage == 21;
}

bool beforeRobbery(int stage)
{
    return stage <= 2 || (stage >= 19 && stage <= 22);
}

// Records the cells a building emits above its lowest wall row.
class RuinCollector final : public CellSink {
public:
    explicit RuinCollector(std::vector<glm::ivec3>& out) : out_(out) {}
    void put(int x, int y, int z, BlockId) override
    {
        if (y >= 84)
            out_.emplace_back(x, y, z);
    }

private:
    std::vector<glm::ivec3>& out_;
};

} // namespace

bool visible(const DodivuvState& state, const glm::vec3& pos)
{
    return storyLive(state, pos);
}

bool shouldStartScene(const DodivuvState& state, const glm::vec3& pos, uint32_t lastSceneRevision)
{
    if (!storyLive(state, pos) || lastSceneRevision == state.revision)
        return false;
    if (state.stage == DodivuvStage::Welcome && glm::distance(pos, spawn) <= kSceneReach)
        return true;
    return glm::distance(pos, beat(state.stage).target) <= kSceneReach;
}

bool advance(DodivuvState& state, uint32_t revision, int32_t choice, const glm::vec3& pos)
{
    if (!state.enabled || !valid(state) || revision != state.revision || ending(state.stage))
        return false;
    // A NaN position gives a NaN distance, and NaN > 6 is false, so without this test it would
    // slip past the reach check below.
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z))
        return false;
    if (glm::distance(pos, beat(state.stage).target) > kAdvanceReach)
        return false;
    // The step is tried on a copy, so a refused choice leaves the caller's state untouched. Of two
    // requests that both carry revision 7, the first moves the state to 8 and the second is turned
    // away.
    DodivuvState next = state;
    if (!nextStage(next, choice))
        return false;
    next.revision = state.revision + 1u;
    state = next;
    return true;
}

bool shouldConfiscate(const DodivuvState& state, const glm::vec3& pos)
{
    // This stays true near the hearing until the goods are recovered, so it does not by itself
    // mark a robbery that has already happened.
    if (!storyLive(state, pos) || !robbed(state.stage) || state.recovered)
        return false;
    return glm::distance(pos, beat(static_cast<int>(DodivuvStage::Hearing)).target) <= kConfiscateReach;
}

void confiscate(Inventory& inventory, std::vector<ItemStack>& escrow)
{
    // Empty slots are not recorded, but every slot is reset. Stacks are appended, so a second call
    // adds to what the escrow already holds.
    const auto take = [&escrow](ItemStack& stack) {
        if (stack.count > 0 && stack.id != ITEM_NONE)
            escrow.push_back(stack);
        stack = ItemStack{};
    };
    for (int i = 0; i < Inventory::kHotbarSize; ++i)
        take(inventory.slot(i));
    for (ItemStack* stack : inventory.storagePointers())
        take(*stack);
    for (int i = 0; i < 4; ++i)
        take(inventory.armor(i));
    take(inventory.offhand());
    take(inventory.booty());
    take(inventory.compass());
}

void restore(Inventory& inventory, std::vector<ItemStack>& escrow)
{
    if (escrow.empty())
        return;
    // The stacks go back as collected items, not into their former slots, because the escrow does
    // not record where each came from.
    for (const ItemStack& stack : escrow)
        inventory.addCollected(stack);
    escrow.clear();
}

std::vector<Entity> actors(const DodivuvState& state, double t)
{
    std::vector<Entity> out;
    if (!state.enabled || !valid(state))
        return out;
    const int stage = static_cast<int>(state.stage);
    glm::vec3 at[6];
    std::copy(std::begin(kHomes), std::end(kHomes), at);
    if (!beforeRobbery(stage)) {
        at[4] = {140, 83, 3};
        if (stage == 7 || stage == 16)
            at[4] = {252, 83, 52};
        if (stage == 9) {
            at[0] = {18, 83, -4};
            at[1] = {22, 83, -4};
            at[3] = {-3, 83, 0};
            at[4] = {3, 83, 0};
        }
    }
    const DodivuvBeat& b = beat(stage);
    glm::vec3 anchor = b.target;
    if (recordsStage(stage))
        anchor = {24, 83, -29};
    if (stage == static_cast<int>(DodivuvStage::Parcel))
        anchor.z += 5.0f;
    // Speakers in the current scene override the places set above, so this has to run last. Pip at
    // stage 1 stands at (-24 + 2, 83, 8 + 1), which is (-22, 83, 9).
    for (const DodivuvLine& line : b.lines)
        at[line.speaker] = anchor + glm::vec3(kSceneOffsets[line.speaker].x, 0.0f, kSceneOffsets[line.speaker].y);

    const bool palaceGone = (state.ruins & 1u) != 0;
    const bool kilnGone = (state.ruins & 2u) != 0;
    const bool refugeGone = (state.ruins & 8u) != 0;
    const float ft = static_cast<float>(t);
    for (int k = 0; k < 6; ++k) {
        if ((k == 3 || k == 4) && refugeGone)
            continue;
        if (k <= 2 && palaceGone)
            continue;
        // Thread disappears with the kiln but returns for stages 30 and 31, where she has lines to
        // speak.
        if (k == 5 && kilnGone && stage != 30 && stage != 31)
            continue;
        Entity e;
        e.type = static_cast<EntityType>(136 + k);
        e.netId = 0x0B710000u + static_cast<uint32_t>(k);
        e.pos = at[k];
        e.yaw = 90.0f + 6.0f * std::sin(0.4f * ft + static_cast<float>(k));
        e.health = 100.0f;
        e.size = glm::vec3(1.25f, 2.2f, 1.0f);
        e.animPhase = ft;
        e.walkPhase = 1.4f * ft;
        out.push_back(std::move(e));
    }
    return out;
}

glm::vec3 cameraTarget(const DodivuvState& state, int line)
{
    const DodivuvBeat& b = beat(state.stage);
    const int last = static_cast<int>(b.lines.size()) - 1;
    const int speaker = b.lines[static_cast<size_t>(std::clamp(line, 0, last))].speaker;
    // A speaker can be missing here. At stage 18 on the demolition path the refuge bit has removed
    // Pip, so Pip's line falls through to the beat's target and the camera looks at (0, 84.2, 0).
    for (const Entity& e : actors(state, 0.0))
        if (static_cast<int>(e.type) == 136 + speaker)
            return e.pos + glm::vec3(0.0f, 1.2f, 0.0f);
    return b.target + glm::vec3(0.0f, 1.2f, 0.0f);
}

glm::vec3 cameraEye(const DodivuvState& state, int line, float t)
{
    const glm::vec3 c = cameraTarget(state, line);
    const float s = std::sin(0.1f * t);
    const int stage = static_cast<int>(state.stage);
    // Records and the refuge supper use a nearer camera with a smaller sway, 3.6 back instead of
    // 6.3.
    if (recordsStage(stage) || stage == static_cast<int>(DodivuvStage::RefugeSupper))
        return c + glm::vec3(0.3f * s, 0.6f, 3.6f);
    return c + glm::vec3(1.4f * s, 1.0f, 6.3f);
}

std::vector<glm::ivec3> ruinCells(int settlement)
{
    std::vector<glm::ivec3> cells;
    if (settlement < 0 || settlement > 3)
        return cells;
    RuinCollector collect(cells);
    for (int i = 0; i < kBuildingCount; ++i)
        if (building(i).settlement == settlement)
            buildingCells(building(i), collect);
    return cells;
}

} // namespace tevak2::Dodivuv
