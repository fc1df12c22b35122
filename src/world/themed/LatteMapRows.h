#pragma once

// The fixed letter map of the Latte islands and its named seed cells.

namespace tevak2::latte_map {

constexpr int kWidth = 500;
constexpr int kRowCount = 317;
constexpr int kLabelCount = 19;

struct MapLabel {
    const char* name;
    int cellX;
    int cellZ;
};

// Runs of an upper-case letter and a count; 'W' is sea.
extern const char* const kRows[kRowCount];
extern const MapLabel kLabels[kLabelCount];

} // namespace tevak2::latte_map
