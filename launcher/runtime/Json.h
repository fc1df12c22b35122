#pragma once
// Reads and writes the launcher's small JSON records: a fixed list of string
// members, as an object (any order, unknown members skipped, no repeats) or as
// an array of exactly those strings in order.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Error.h"

namespace tevak2::launcher {

struct RecordShape {
    std::string_view typeName;  // "struct Manifest", named in messages
    std::span<const std::string_view> members;
};

// The member values in the order of shape.members, or the reader's message
// (naming what was wrong and where, by line and column).
Result<std::vector<std::string>> readStringRecord(std::string_view text, const RecordShape& shape);

// {"name":"value",...} in the given order, no spaces; fails when a value is
// not valid UTF-8.
Result<std::string> writeStringRecord(std::span<const std::string_view> names,
                                      std::span<const std::string> values);

}  // namespace tevak2::launcher
