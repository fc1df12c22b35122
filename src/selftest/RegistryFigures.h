#pragma once

#include <cstddef>

namespace tevak2::registryfigures {

// One value of a block column and the ids that hold it, as "1, 4-6, 9".
struct ValueIds {
    float value;
    const char* ids;
};

extern const char* const kBlockNames;
extern const char* const kItemNames;
extern const char* const kNotSolid;
extern const char* const kNotOpaque;
extern const char* const kLiquid;
extern const char* const kReplaceable;
extern const char* const kNotSelectable;
extern const char* const kOriented;
extern const ValueIds kLightEmission[];
extern const size_t kLightEmissionCount;
extern const ValueIds kFlammability[];
extern const size_t kFlammabilityCount;
extern const ValueIds kHardness[];
extern const size_t kHardnessCount;

} // namespace tevak2::registryfigures
