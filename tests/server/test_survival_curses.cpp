// The rabbit curse takes hearts off the maximum only: a hurt player keeps the
// health they had, and only the maximum caps it.

#include "entity/ActiveEffect.h"
#include "entity/Player.h"
#include "server/SurvivalStep.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(SurvivalCurses, TheRabbitCurseLowersTheMaximumAndNeverHeals)
{
    struct Case {
        float health;
        float maxAfter;
        float healthAfter;
    };
    for (const Case& c : {Case{5.0f, 18.0f, 5.0f}, Case{18.0f, 18.0f, 18.0f}, Case{20.0f, 18.0f, 18.0f}}) {
        Player p;
        p.attributes.set(AttributeId::MaxHealth, 20.0f);
        p.applyStatBonuses();
        p.health = c.health;
        p.effects.push_back({EffectType::RabbitCurse, 5.0f, 0, 0.0f});
        EffectClocks clocks;
        for (int i = 0; i < 19; ++i)
            tickEffects(p, 1.0f, clocks, EffectEnv{});
        EXPECT_FLOAT_EQ(p.maxHealth, c.maxAfter) << c.health;
        EXPECT_FLOAT_EQ(p.health, c.healthAfter) << c.health;
    }
}

} // namespace
} // namespace tevak2
