#pragma once

// Progress of the sewer campaign. Declared until the campaign lands: the plain
// record the level file keeps.

#include <cstdint>

namespace tevak2 {

enum class PurifierChoice : uint8_t {
    Undecided = 0,
    Restore = 1,
};

struct ScatlingCampaignState {
    uint16_t reputation = 0;
    uint16_t jobsCompleted = 0;
    uint16_t pumpsRepaired = 0;
    uint8_t relicsRecovered = 0;
    uint8_t purifierChoice = 0; // PurifierChoice; 0..2
    bool greatClogDefeated = false;

    bool operator==(const ScatlingCampaignState&) const = default;
};

namespace ScatlingCampaign {
// The name of a raft attachment by its bit; "unknown attachment" for any other value.
const char* raftUpgradeName(uint8_t bit);
// The stage's title, objective and hint, and whether the campaign has begun.
// Declared with no effect until the campaign lands: it never begins.
const char* stageTitle(const ScatlingCampaignState&);
const char* objective(const ScatlingCampaignState&);
const char* hint(const ScatlingCampaignState&);
bool started(const ScatlingCampaignState&);
bool purifierReady(const ScatlingCampaignState&);
} // namespace ScatlingCampaign

} // namespace tevak2
