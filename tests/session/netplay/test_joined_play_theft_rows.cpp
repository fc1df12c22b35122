// Rows of the joined-play table for what the host's world takes from the
// player: a Vezava's theft of its food, the blood's rabbit curse.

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

} // namespace joinedplay
