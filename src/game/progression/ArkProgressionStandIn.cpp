// The gate progression record's no-op bodies: declared with no effect until the
// gate progression lands (a record with no world, nothing written, every read
// accepted, no file touched).

#include "game/progression/ArkProgression.h"

namespace tevak2 {

int ArkProgression::socketAt(const Site&, const glm::vec3&)
{
    return -1;
}

bool ArkProgression::rewardDue(const State&, bool levelRewardBit)
{
    return false;
}

ArkProgression::State ArkProgression::withReward(const State& s)
{
    return s;
}

const char* ArkProgression::shardName(int)
{
    return "";
}

const char* ArkProgression::targetName(Target)
{
    return "";
}

std::string ArkProgression::compassLine(Target, int32_t targetDim, const glm::ivec3&, int32_t playerDim, const glm::vec3&)
{
    return {};
}

void ArkProgression::write(ByteWriter&, const State&, bool withReceipts) {}

bool ArkProgression::read(ByteReader&, State&, bool withReceipts)
{
    return true;
}

void ArkProgression::writeGuidance(ByteWriter&, const Guidance&) {}

bool ArkProgression::readGuidance(ByteReader&, Guidance&)
{
    return true;
}

bool ArkProgression::load(const std::string& path, State&)
{
    return false;
}

bool ArkProgression::save(const std::string& path, const State&)
{
    return true;
}

void ArkProgression::migrate(State&, uint64_t legacyWord, bool bossSaved) {}

std::array<ItemId, 6> ArkProgression::shards()
{
    return {ITEM_NONE, ITEM_NONE, ITEM_NONE, ITEM_NONE, ITEM_NONE, ITEM_NONE};
}

} // namespace tevak2
