/*
 * Derives the texts, factors and rewards of the Scatling sea from one small record, and changes
 * that record when a job, pump, cup or relic is counted. No state is held here: callers pass the
 * record in, and the count functions edit it in place. The pump count, the cup flag and the
 * purifier choice decide how far the campaign is, while the job counter picks the job on offer.
 * write and read carry the record as bytes and must agree field by field.
 */
#include "world/themed/ScatlingCampaign.h"

#include "block/ItemRegistry.h"
#include "util/Numeric.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <array>

namespace tevak2 {

namespace {

constexpr int kReputationCap = 999;

// Indexed by jobsCompleted, so reordering the rows changes which job an existing record offers.
// The first row asks for 6 corn and pays 2 scrip and 8 reputation; one pass through all six adds
// 100 reputation before the cap.
const std::array<ScatlingJob, 6> kScatlingJobs{{
    {itemOfBlock(BlockId::Corn), 6, items::ScatlingScrip, 2, 8, "Stock the floating pantry"},
    {items::MethaneCanister, 1, items::ScatlingScrip, 3, 12, "Fuel the settlement pumps"},
    {items::StoolEel, 2, items::SepticFertilizer, 2, 14, "Feed the night shift"},
    {items::DredgedScrap, 4, items::PumpGear, 1, 18, "Recover drowned machinery"},
    {items::MutantCorn, 3, items::ScatlingScrip, 5, 20, "Sample the garden mutation"},
    {items::PreFlushRelic, 1, items::GrandPurifierKey, 1, 28, "Document a Pre-Flush relic"},
}};

PurifierChoice choiceOf(const ScatlingCampaignState& s)
{
    return static_cast<PurifierChoice>(s.purifierChoice);
}

} // namespace

const ScatlingJob& ScatlingCampaign::currentJob(const ScatlingCampaignState& state)
{
    // The remainder restarts the chain: after 6 finished jobs the index is 0 again.
    return kScatlingJobs[state.jobsCompleted % kScatlingJobs.size()];
}

void ScatlingCampaign::countJobDone(ScatlingCampaignState& state)
{
    // The reward has to be added before the counter moves, because currentJob looks the job up by
    // that counter. The sum is an int, so 990 + 28 gives 1018 and is cut to 999 before it is
    // narrowed.
    state.reputation = static_cast<uint16_t>(std::min(state.reputation + currentJob(state).reputation, kReputationCap));
    ++state.jobsCompleted;
}

void ScatlingCampaign::countPumpRepaired(ScatlingCampaignState& state)
{
    // The sum is made as an int, so 65535 + 1 is held at 65535. Wrapping to 0 would read as no
    // pump repaired and bring back the first step's texts.
    state.pumpsRepaired = static_cast<uint16_t>(std::min<int>(state.pumpsRepaired + 1, 0xFFFF));
    state.reputation = static_cast<uint16_t>(std::min(state.reputation + 10, kReputationCap));
}

uint16_t ScatlingCampaign::reputationAfterCup(uint16_t reputation)
{
    // 959 is 999 - 40: 958 becomes 998, while 959 and anything higher become exactly 999.
    return reputation >= 959 ? 999 : static_cast<uint16_t>(reputation + 40);
}

void ScatlingCampaign::countCupWon(ScatlingCampaignState& state)
{
    state.greatClogDefeated = true;
    state.reputation = reputationAfterCup(state.reputation);
}

void ScatlingCampaign::countRelicRecovered(ScatlingCampaignState& state)
{
    state.relicsRecovered = static_cast<uint8_t>(std::min<int>(state.relicsRecovered + 1, 255));
    state.reputation = static_cast<uint16_t>(std::min(state.reputation + 12, kReputationCap));
}

int ScatlingCampaign::stage(const ScatlingCampaignState& state)
{
    // Tested from the last step backwards, so the furthest step reached wins whatever the earlier
    // fields hold. Either choice, Restore or Overload, counts as stage 3.
    if (state.purifierChoice != 0)
        return 3;
    if (state.greatClogDefeated)
        return 2;
    return state.pumpsRepaired != 0 ? 1 : 0;
}

bool ScatlingCampaign::purifierReady(const ScatlingCampaignState& state)
{
    return state.greatClogDefeated;
}

bool ScatlingCampaign::started(const ScatlingCampaignState&)
{
    return true;
}

const char* ScatlingCampaign::stageTitle(const ScatlingCampaignState& state)
{
    static constexpr const char* kTitles[4] = {
        "STEP 1 OF 3:  REPAIR A PUMP STATION",
        "STEP 2 OF 3:  WIN THE SEWER WORLD CUP",
        "STEP 3 OF 3:  START THE GRAND PURIFIER",
        "THE SCATLING SEA IS RESTORED",
    };
    // stage returns 0 to 3, one for each title; another stage needs another title here.
    return kTitles[stage(state)];
}

const char* ScatlingCampaign::objective(const ScatlingCampaignState& state)
{
    if (choiceOf(state) == PurifierChoice::Overload)
        return "This old world was overloaded. Optional side activities remain available.";
    if (choiceOf(state) == PurifierChoice::Restore)
        return "Done. Pipe Terminals ride back to the arrival dock.";
    // Reached only while the purifier is undecided. The pump test comes before the cup test, so
    // the Purifier text needs both a repaired pump and a won cup.
    if (state.pumpsRepaired == 0)
        return "Ride a Pipe Terminal to the nearest Pump Station, then right-click the pump.";
    if (state.greatClogDefeated)
        return "Ride a Pipe Terminal to the Purifier and right-click it holding the World Cup Trophy.";
    return "Right-click a Pipe Terminal (one stands next to every pump) to play the match.";
}

const char* ScatlingCampaign::hint(const ScatlingCampaignState& state)
{
    if (state.purifierChoice != 0)
        return "Right-click with an empty Bucket to flush back to the Overworld.";
    if (state.pumpsRepaired != 0 && state.greatClogDefeated)
        return "The Purifier is far away. Any Pipe Terminal rides straight there.";
    if (state.pumpsRepaired != 0)
        return "Score more than the Turtles in 90 seconds: WASD moves, Space kicks.";
    return "Pipe Terminals are the grey pipe consoles. One is on the dock you arrived on.";
}

float ScatlingCampaign::currentScale(const ScatlingCampaignState& state)
{
    if (choiceOf(state) == PurifierChoice::Restore)
        return 0.48f;
    if (choiceOf(state) == PurifierChoice::Overload)
        return 1.55f;
    // Each pump calms the currents by 3.5 percent, down to a floor of 0.75: 2 pumps give 0.93, 7
    // give 0.755, and from 8 on the factor stays at 0.75.
    const float eased = 0.035f * static_cast<float>(state.pumpsRepaired);
    return eased >= 0.25f ? 0.75f : 1.0f - eased;
}

float ScatlingCampaign::hostileScale(const ScatlingCampaignState& state)
{
    if (choiceOf(state) == PurifierChoice::Restore)
        return 0.42f;
    if (choiceOf(state) == PurifierChoice::Overload)
        return 1.65f;
    return 1.0f;
}

ItemId ScatlingCampaign::dredgeReward(uint32_t seed, int x, int z, uint32_t n, const ScatlingCampaignState& state)
{
    // The unsigned casts make the products wrap in a defined way for negative columns. A separate
    // multiplier for x, z and n keeps swapped values from hashing alike. The result is a roll from
    // 0 to 999.
    const uint32_t h = lowbias32(seed ^ static_cast<uint32_t>(x) * 0x9E3779B1u ^
                                 static_cast<uint32_t>(z) * 0x85EBCA77u ^ n * 0xC2B2AE3Du) %
                       1000;
    const PurifierChoice choice = choiceOf(state);
    // The limits are cumulative, so their order matters. Undecided, the shares per thousand are 12
    // relics, 78 resin, 230 scrip and 680 scrap. Restore takes 8 more relics out of the resin
    // band, and Overload turns 90 to 169 from scrip into canisters.
    if (h < (choice == PurifierChoice::Restore ? 20u : 12u))
        return items::PreFlushRelic;
    if (h < 90)
        return items::SepticResin;
    if (h < 170 && choice == PurifierChoice::Overload)
        return items::MethaneCanister;
    if (h < 320)
        return items::ScatlingScrip;
    return items::DredgedScrap;
}

ItemId ScatlingCampaign::raftKitForBit(uint8_t bit)
{
    // Takes one bit, not a mask: 3, storage and engine together, falls to the default. A new
    // attachment needs a case here and in raftUpgradeName.
    switch (bit) {
    case 1: return items::RaftStorageKit;
    case 2: return items::RaftMethaneEngineKit;
    case 4: return items::RaftHarpoonKit;
    case 8: return items::RaftLanternKit;
    case 16: return items::RaftArmorKit;
    case 32: return items::RaftDredgingKit;
    default: return ITEM_NONE;
    }
}

const char* ScatlingCampaign::raftUpgradeName(uint8_t bit)
{
    switch (bit) {
    case 1: return "storage rack";
    case 2: return "methane engine";
    case 4: return "harpoon";
    case 8: return "lantern";
    case 16: return "septic armor";
    case 32: return "dredging rig";
    default: return "unknown attachment";
    }
}

void ScatlingCampaign::write(ByteWriter& w, const ScatlingCampaignState& state)
{
    // Three 16-bit fields and three single bytes make up kBytes. Changing the order or a width
    // makes existing records read wrongly.
    w.u16(state.reputation);
    w.u16(state.jobsCompleted);
    w.u16(state.pumpsRepaired);
    w.u8(state.relicsRecovered);
    w.u8(state.purifierChoice);
    w.u8(state.greatClogDefeated ? 1 : 0);
}

ScatlingCampaignState ScatlingCampaign::read(ByteReader& r)
{
    ScatlingCampaignState s;
    s.reputation = r.u16();
    s.jobsCompleted = r.u16();
    s.pumpsRepaired = r.u16();
    s.relicsRecovered = r.u8();
    s.purifierChoice = r.u8();
    // A larger value would pass the nonzero tests as a finished campaign, yet match neither
    // Restore nor Overload.
    if (s.purifierChoice > 2)
        s.purifierChoice = static_cast<uint8_t>(PurifierChoice::Undecided);
    s.greatClogDefeated = r.u8() != 0;
    return s;
}

} // namespace tevak2
