/*
 * Picks a start-up theme from a caller's seed by hashing it and reducing the hash to a shell
 * value; nothing is remembered here, so the caller must keep the seen mask.
 */
#include "ui/bootshells/BootShells.h"

namespace tevak2 {

namespace {

uint64_t shellSplitMix64(uint64_t seed)
{
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

BootShell rollBootShell(uint64_t seed)
{
    return static_cast<BootShell>((shellSplitMix64(seed) & 7u) + 1u);
}

BootShell shuffleBootShell(uint64_t seed)
{
    uint64_t c = seed * 0xD6E8FEB86659FD93ull + 0x632BE59BD9B4E019ull;
    c ^= c >> 32;
    c *= 0xD6E8FEB86659FD93ull;
    c ^= c >> 32;
    const uint64_t r = c % 9u;
    // Remainder 8 is mapped by hand because 8 + 1 would be Shuffle, not a theme.
    return r == 8u ? BootShell::Whitespace : static_cast<BootShell>(r + 1u);
}

uint8_t bootShellBit(BootShell shell)
{
    const int v = static_cast<int>(shell);
    return v >= 1 && v <= 8 ? static_cast<uint8_t>(1u << (v - 1)) : 0;
}

BootShell automaticBootShell(uint8_t seen, uint64_t seed)
{
    if (seen == 0xFF)
        return BootShell::Tonal3;
    const uint64_t h = shellSplitMix64(seed) & 7u;
    for (uint64_t k = 0; k < 8; ++k) {
        // The walk wraps after slot 7. With seen = 0x06 and h = 1, slots 1 and 2 are skipped and
        // slot 3 gives Portalverse.
        const uint64_t slot = (h + k) & 7u;
        if ((seen & (1u << slot)) == 0)
            return static_cast<BootShell>(slot + 1u);
    }
    return BootShell::Tonal3;
}

} // namespace tevak2
