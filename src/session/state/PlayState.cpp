/*
 * Small rules of play that several places can share: which screens are open, how a catch is worded
 * and rewarded, the pollution phase and the cue for a paid job. They keep no state of their own
 * and work on what the caller passes in.
 */
#include "session/state/PlayState.h"

#include "session/state/ModeGuide.h"

#include "audio/AudioManager.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "game/progression/Achievements.h"
#include "render/ParticleSystem.h"
#include "ui/InventoryPalette.h"

#include <algorithm>
#include <string>

namespace tevak2 {

bool miniGameRuns(const ScreenInputState& st)
{
    return st.school.open() || st.pong.active || st.worldCup.open();
}

bool pageScreenOpen(const ScreenInputState& st, const ModeGuideState& guide)
{
    return st.stats.open || st.achievements.isOpen() || st.viewer.isOpen() || st.journal.isOpen() || st.bookcasePage ||
           guide.open;
}

std::string catchLine(int grade, ItemId item, int count)
{
    static const char* const kGrades[4] = {"", "CAUGHT", "GREAT CATCH", "BULLSEYE"};
    // The clamp keeps the index inside the table and off its blank first entry; grade 2 with count
    // 3 reads "[FISHING] GREAT CATCH! +3 " and the item's name.
    return std::string("[FISHING] ") + kGrades[std::clamp(grade, 1, 3)] + "! +" + std::to_string(count) + " " +
           prettyName(ItemRegistry::get(item).name);
}

int32_t pollutionPhase(int32_t points)
{
    return points <= 1000 ? 1 : points <= 2000 ? 2 : 3;
}

int catchGains(Player& angler, int grade)
{
    // Clamped before use, so the gain stays between 0.2 and 0.6 and the caller gets the grade that
    // was applied.
    grade = std::clamp(grade, 1, 3);
    angler.gainStat(StatKind::Health, static_cast<float>(grade) * 0.2f);
    unlockAchievement(22);
    return grade;
}

void scatlingJobCue(AudioManager& audio, ParticleSystem& particles, const glm::vec3& trader)
{
    audio.play(SoundId::Pickup, 0.78f);
    particles.spawnBurst(trader + glm::vec3(0.0f, 1.4f, 0.0f), glm::vec3(0.78f, 1.0f, 0.34f), 24, 1.6f);
}

} // namespace tevak2
