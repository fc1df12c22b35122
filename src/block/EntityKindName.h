#pragma once

// A kind's lasting name: its spawn egg's resource name without "_spawn_egg"
// ("zombie", "tosko_cube"; the retired kind 25 as ToskoCube); "" for a kind
// without an egg row. Defined beside the egg table.

#include "block/EntityType.h"

#include <string>

namespace tevak2 {

std::string entityKindName(EntityType type);

} // namespace tevak2
