// Every field of every kind's row, the default row past the last kind
// included, held against its record: rules, look, glows, voices, idle
// flavour, traits and which kinds share a brain, set-up or own frame.

#include "block/EntityType.h"
#include "entity/MobData.h"
#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace tevak2 {
namespace {

// Names a function by the first kind that uses it, so a row wired to another
// family's brain shows as that family.
template <typename Fn>
std::string rowFirstUser(std::map<Fn, int>& seen, Fn fn, int kind)
{
    if (fn == nullptr)
        return "-";
    auto [it, fresh] = seen.emplace(fn, kind);
    return std::to_string(it->second);
}

TEST(MobRowsRecord, EveryFieldOfEveryRow)
{
    std::map<MobBrain, int> brains;
    std::map<MobBrain, int> frames;
    std::map<MobSetup, int> setups;
    std::ostringstream out;
    out.precision(6);
    const int count = static_cast<int>(EntityType::COUNT);
    for (int k = 0; k <= count + 1; ++k) {
        const MobDef& d = mobDef(static_cast<EntityType>(k));
        out << k << " rules=" << d.rules << " hp=" << d.maxHealth << " speed=" << d.moveSpeed
            << " dmg=" << d.attackDamage << " armour=" << int(d.armorPoints) << " fly=" << d.flying << " size="
            << d.size.x << "," << d.size.y << "," << d.size.z << " xp=" << d.xpDrop << " model=" << int(d.model)
            << " trip=" << int(d.tripMorph) << " shot=" << d.firstShotCd << " hurt=" << int(d.hurtSound)
            << " call=" << int(d.ambientSound) << " brain=" << rowFirstUser(brains, d.brain, k)
            << " frame=" << rowFirstUser(frames, d.ownFrame, k) << " setup=" << rowFirstUser(setups, d.setup, k)
            << " traits=";
        for (int8_t t : d.speciesTraits)
            out << int(t) << ",";
        out << " drops=";
        for (const MobDef::Drop& drop : d.drops)
            out << drop.id << ":" << drop.minN << "-" << drop.maxN << "@" << drop.chance << ";";
        const MobDrawing& look = d.drawing;
        out << " look=" << look.flags << " floor=" << look.lightFloor << " skin=" << int(look.skin)
            << " motion=" << int(look.motion) << " glows=";
        for (int g = 0; g < look.glowCount; ++g) {
            const MobGlow& glow = look.glows[g];
            out << int(glow.variantLo) << "-" << int(glow.variantHi) << " r" << glow.radius << " c" << glow.color.r
                << "," << glow.color.g << "," << glow.color.b << " i" << glow.intensity << ";";
        }
        if (d.idle) {
            const IdleFlavor& f = *d.idle;
            out << " idle=" << f.stroll << "," << f.graze << "," << f.look << "," << f.stand << "," << f.cohesion
                << "," << f.radius << "," << f.turnRate << "," << f.quick << f.rests << f.ownWeights;
        }
        out << "\n";
    }
    testsupport::expectMatchesRecord("mob_rows", out.str());
}

} // namespace
} // namespace tevak2
