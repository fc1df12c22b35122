// Rows of the joined-play table for what the host's world takes from the
// player: a Vezava's theft of its food, the blood's rabbit curse; and the
// blood's pools, which every game draws as the host holds them.

#include "JoinedPlayRows.h"

namespace joinedplay {

// A Vezava beside the player steals 16 of its biggest food stack (the bread in
// its storage, not the porkchops in its hand). A joined player's loss is the
// host's word, out of the pack the host counts, and the player reads the theft.
Row vezavaTheft()
{
    return Row{"a Vezava beside the player steals 16 of its biggest food stack", true,
               [](JoinedPlayRig& rig, Session& s) {
                   // The others stand off: it goes for the nearest.
                   for (Session* g : {&rig.host(), &rig.actor(), &rig.witness()})
                       if (g != &s)
                           JoinedPlayRig::standAt(*g, g->world.player.pos + glm::vec3(0.0f, 0.0f, 10.0f),
                                                  g->world.player.pos);
                   const ItemStack chops(items::CookedPorkchop, 20);
                   const ItemStack bread(items::Bread, 40);
                   JoinedPlayRig::hold(s, chops);
                   rig.handOver(s, chops);
                   s.world.inventory.storageSlot(0) = bread;
                   rig.handOver(s, bread);
                   rig.passes(6);
                   Target t;
                   t.id = rig.spawnOnHost(EntityType::Vezava, s.world.player.pos + glm::vec3(0.0f, 0.0f, -1.0f));
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   rig.passesUntil([&s] { return s.world.inventory.count(items::Bread) < 40; }, 120);
                   rig.passes(4);
               },
               [](JoinedPlayRig&, Session& s, Target&) {
                   return std::to_string(s.world.inventory.count(items::CookedPorkchop)) + " porkchops, " +
                          std::to_string(s.world.inventory.count(items::Bread)) + " bread";
               },
               "20 porkchops, 24 bread",
               nullptr,
               "",
               "<Vezava> *chomp* Stole 16 bread!"};
}

// Standing in a pool of blood until it soaks in brings the rabbit curse; a
// joined player's soak is the host's to count, as it holds the pools.
Row bloodCurse()
{
    return Row{"standing in blood until it soaks in brings the rabbit curse", true,
               [](JoinedPlayRig& rig, Session& s) {
                   for (Session* g : {&rig.host(), &rig.actor(), &rig.witness()})
                       if (g != &s)
                           JoinedPlayRig::standAt(*g, g->world.player.pos + glm::vec3(0.0f, 0.0f, 10.0f),
                                                  g->world.player.pos);
                   rig.passes(6);
                   rig.hostEntities().mutableBloodPools().add(s.world.player.pos + glm::vec3(0.0f, 0.02f, 0.0f), 0.6f,
                                                              2.0f);
                   return Target{};
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   rig.passesUntil([&s] { return s.world.player.hasEffect(EffectType::RabbitCurse); }, 600);
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   const bool cursed = s.world.player.hasEffect(EffectType::RabbitCurse);
                   rig.hostEntities().mutableBloodPools() = BloodPools{};
                   for (Session* g : {&rig.host(), &rig.actor(), &rig.witness()})
                       g->world.player.clearEffects();
                   return std::string(cursed ? "cursed" : "not cursed");
               },
               "cursed",
               nullptr,
               "",
               "[RABBIT CURSE] The blood soaks in. Your hearts will fade one by one until you die."};
}

// How a game draws the host's pools: the same pools, spread and faded alike.
std::string poolsDrawnBy(JoinedPlayRig& rig, Session& s)
{
    const std::vector<BloodPool>& held = rig.hostEntities().bloodPools().pools();
    const Dimension* d = currentDimension(s.world);
    if (held.empty() || d == nullptr || !d->entities)
        return "no pool";
    const std::vector<BloodPool>& drawn = d->entities->bloodPools().pools();
    if (drawn.size() != held.size())
        return std::to_string(drawn.size()) + " drawn of " + std::to_string(held.size());
    for (size_t i = 0; i < held.size(); ++i)
        if (glm::distance(drawn[i].pos, held[i].pos) > 0.01f ||
            std::fabs(BloodPools::liveRadius(drawn[i]) - BloodPools::liveRadius(held[i])) > 0.05f ||
            std::fabs(BloodPools::fade(drawn[i]) - BloodPools::fade(held[i])) > 0.05f)
            return "drawn apart";
    return "drawn alike";
}

// Blood the host's world throws at the ground before the player pools there,
// and every game, the player's and the witness's, draws the host's pools.
Row bloodPoolsDrawn()
{
    return Row{"blood thrown at the ground pools there, drawn in every game as the host holds it", true,
               [](JoinedPlayRig& rig, Session& s) {
                   const glm::vec3 ahead = s.world.player.pos + glm::vec3(0.0f, 1.6f, -2.5f);
                   rig.hostEntities().fireDislocator(ahead, {0.0f, -1.0f, 0.0f}, 0, 0, 1.0f, 0.085f, 7u);
                   return Target{};
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   rig.passesUntil([&rig] { return !rig.hostEntities().bloodPools().pools().empty(); }, 120);
                   rig.passes(2);
                   rig.passesUntil(
                       [&rig, &s] {
                           return poolsDrawnBy(rig, s) == "drawn alike" &&
                                  poolsDrawnBy(rig, rig.witness()) == "drawn alike";
                       },
                       120);
                   rig.passes(20); // aged apart, each game the same
               },
               [](JoinedPlayRig& rig, Session& s, Target&) { return poolsDrawnBy(rig, s); },
               "drawn alike",
               [](JoinedPlayRig& rig, Target&) {
                   const std::string seen = poolsDrawnBy(rig, rig.witness());
                   rig.hostEntities().mutableBloodPools() = BloodPools{};
                   return seen;
               },
               "drawn alike",
               ""};
}

} // namespace joinedplay
