// What the player's own figures come to in each state, held against their
// record: the eye on foot, riding, on gel and ragdolled; the body in every
// mode and pose; the speed, attack, mining and reach factors under each
// boost, effect, rage and stat level; and how stat experience levels up.

#include "support/RecordedText.h"

#include "entity/ActiveEffect.h"
#include "entity/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace tevak2 {
namespace {

// Formats with four fixed decimals. Anything that would round to zero is printed as plain zero,
// because -0.00002 would otherwise come out as -0.0000 and differ from the record by its sign
// alone.
std::string playerFigure(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", std::abs(v) < 0.00005f ? 0.0f : v);
    return buf;
}

std::string playerVec(const glm::vec3& v)
{
    return playerFigure(v.x) + "," + playerFigure(v.y) + "," + playerFigure(v.z);
}

// Writes one line with the figures that boosts, effects and stats may change, so that rows can be
// compared with the plain player's. Damage and scale are also asked for a base of -1 and of 0,
// which records how a base that is not positive is treated.
void playerFactors(std::ostringstream& out, const char* name, const Player& p)
{
    out << name << " speed " << playerFigure(p.speedMultiplier()) << " move "
        << playerFigure(p.movementSpeedMultiplier(false)) << "/" << playerFigure(p.movementSpeedMultiplier(true))
        << " attack " << playerFigure(p.attackMultiplier()) << " dmg " << playerFigure(p.damageFromBase(4.0f))
        << "/" << playerFigure(p.damageFromBase(-1.0f)) << " scale " << playerFigure(p.damageScaleForBase(4.0f))
        << "/" << playerFigure(p.damageScaleForBase(0.0f)) << " mine " << playerFigure(p.miningMultiplier())
        << " def " << p.naturalDefensePoints() << " reach " << playerFigure(p.reachDistance()) << " jump "
        << playerFigure(p.jumpVelocityScale()) << " hp " << playerFigure(p.health) << "/"
        << playerFigure(p.maxHealth) << "\n";
}

// A change detector: the output is held against the kept record, not a rule.
TEST(PlayerFigures, EyeBodyFactorsAndLevelsRecord)
{
    std::ostringstream out;
    // State 0 sets none of the three flags and the others set one each. The up vector has length 2
    // and the ragdoll eye lies far from the player, so a change in how either is used shows up in
    // the figures.
    for (int state = 0; state < 4; ++state) {
        Player p;
        p.pos = {1.0f, 64.0f, -2.0f};
        p.eyeHeight = 1.62f;
        p.camera.worldUp = {0.0f, 0.0f, 2.0f};
        p.ragdollEye = {9.0f, 9.0f, 9.0f};
        p.riding = state == 1;
        p.gelWalking = state == 2;
        p.ragdolled = state == 3;
        out << "eye " << state << " " << playerVec(p.eyePos()) << "\n";
    }
    // Pose 1 crawls and pose 2 slides; the other poses set neither flag. Only mode 9 is given a
    // world scale other than 1.
    for (int m = 0; m <= 9; ++m)
        for (int pose = 0; pose < 4; ++pose) {
            Player p;
            p.mode = static_cast<GameMode>(m);
            p.crawling = pose == 1;
            p.sliding = pose == 2;
            p.worldScale = m == 9 ? 2.0f : 1.0f;
            out << "mode " << m << " pose " << pose << " eye " << playerFigure(p.modeEyeHeight(false)) << "/"
                << playerFigure(p.modeEyeHeight(true)) << " body " << playerVec(p.modeBodySize()) << " shape "
                << playerVec(p.bodyShape()) << " scale " << playerFigure(p.modeScale()) << "\n";
            // Adopted after the line above is written, so the record holds the shape before and
            // after for the same mode and pose.
            p.adoptBodyShape({0.3f, 5.0f, 0.3f});
            out << "  adopt " << playerVec(p.bodyShape()) << "\n";
        }
    {
        Player p;
        // A zero width and an enormous height record what becomes of sizes no body would have.
        p.adoptBodyShape({0.0f, 1.0e9f, 0.0f});
        out << "adopt extremes " << playerVec(p.bodyShape()) << "\n";
    }
    {
        Player p;
        playerFactors(out, "plain", p);
        p.speedBoostTime = 1.0f;
        playerFactors(out, "boost", p);
        // The small boost is still running here, so this row shows both together and not the big
        // one alone.
        p.bigSpeedBoostTime = 1.0f;
        playerFactors(out, "bigboost", p);
    }
    for (int amp : {-1, 0, 2}) {
        Player p;
        p.addEffect(EffectType::Speed, 5.0f, amp);
        p.addEffect(EffectType::Strength, 5.0f, amp);
        // The temporary string lives until the call has returned, which keeps the pointer from
        // c_str() valid inside it.
        playerFactors(out, ("effects " + std::to_string(amp)).c_str(), p);
    }
    // The rage timer runs in all three cases, so level 0 records a rage that is active but has no
    // level.
    for (int rage : {0, 1, 3}) {
        Player p;
        p.rageTime = 2.0f;
        p.rageLevel = rage;
        playerFactors(out, ("rage " + std::to_string(rage)).c_str(), p);
    }
    // The levels go below zero, step one by one from 179 to 181 and then far beyond.
    for (int level : {-3, 0, 1, 7, 179, 180, 181, 400}) {
        Player p;
        for (StatKind k : {StatKind::Attack, StatKind::Defense, StatKind::Speed, StatKind::Health, StatKind::Mining})
            p.stat(k).level = level;
        // The levels were written directly and not earned through gainStat, so the bonuses are
        // applied by hand before the figures are read.
        p.applyStatBonuses();
        playerFactors(out, ("level " + std::to_string(level)).c_str(), p);
    }
    for (StatKind k : {StatKind::Attack, StatKind::Defense, StatKind::Speed, StatKind::Health, StatKind::Mining}) {
        Player p;
        out << "gain " << int(k) << ":";
        // One player takes all the amounts in turn, so each entry shows the level and the
        // experience left after everything before it. Changing the order changes the record.
        for (float amount : {-5.0f, 0.0f, 25.0f, 26.0f, 100.0f, 5000.0f, 1.0e7f}) {
            p.gainStat(k, amount);
            out << " " << p.stat(k).level << "@" << playerFigure(p.stat(k).xp);
        }
        out << " hp " << playerFigure(p.health) << "/" << playerFigure(p.maxHealth) << "\n";
    }
    {
        Player p;
        // The same effect is added three times: first stronger, then shorter and weaker, then
        // longer but weaker. The record keeps the entry count, time and amplifier that result.
        // Regen was not added, so its amplifier is the answer for an absent effect.
        p.addEffect(EffectType::Poison, 3.0f, 1);
        p.addEffect(EffectType::Poison, 1.0f, 0);
        p.addEffect(EffectType::Poison, 6.0f, 0);
        out << "merge " << p.effects.size() << " " << playerFigure(p.effects[0].timeLeft) << " "
            << p.effectAmplifier(EffectType::Poison) << " " << p.effectAmplifier(EffectType::Regen) << "\n";
        out << "foxfire";
        // Credited once before foxfire has started, to record what a kill counts for without it.
        out << " " << p.creditFoxfireKill();
        p.startFoxfire(10.0f);
        // Six kills in a row show how the bonus grows and whether it stops. From C++17 on the
        // operands of << are evaluated left to right, so the bonus is read after the kill is
        // credited.
        for (int i = 0; i < 6; ++i)
            out << " " << p.creditFoxfireKill() << ":" << playerFigure(p.foxfireDamageBonus());
        p.refreshFoxfire();
        out << " left " << playerFigure(p.effects.back().timeLeft) << "\n";
        playerFactors(out, "foxfire", p);
        p.maxHealthPenalty = 6.0f;
        // The penalty is set first and the bonuses applied after it, so the row shows the health
        // they give under the penalty.
        p.applyStatBonuses();
        playerFactors(out, "penalty", p);
        p.clearEffects();
        playerFactors(out, "cleared", p);
        out << "cleared " << p.effects.size() << " " << p.foxfireBonus << "\n";
    }
    testsupport::expectMatchesRecord("player_figures", out.str());
}

} // namespace
} // namespace tevak2

// Every effect of the table has its display name; a value past the table (a
// damaged save, a newer peer) names nothing rather than a word of its own.
TEST(PlayerFigures, EffectNamesStopAtTheTable)
{
    for (int i = 0; i < tevak2::kEffectTypeCount; ++i)
        EXPECT_STRNE(tevak2::effectName(static_cast<tevak2::EffectType>(i)), "") << i;
    EXPECT_STREQ(tevak2::effectName(tevak2::EffectType::RabbitCurse), "RABBIT CURSE");
    // The count itself is the first value past the table. The comparison is with an empty string,
    // so a null pointer would fail here too.
    for (int i : {tevak2::kEffectTypeCount, 200, 255})
        EXPECT_STREQ(tevak2::effectName(static_cast<tevak2::EffectType>(i)), "") << i;
}
