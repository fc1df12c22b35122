/*
 * Translates between theme names and shell values through two constant tables. Parsing folds the
 * input and scans the alias table for an exact match, while naming indexes a second table by
 * value. A new theme therefore needs an entry in both.
 */
#include "ui/bootshells/BootShellNames.h"

#include <iterator>

namespace tevak2 {

namespace {

struct BootShellAlias {
    const char* name;
    BootShell shell;
};

// Names here must be lower case, since only the typed name is folded before the comparison.
const BootShellAlias kBootShellAliases[] = {
    {"ribbonmenu", BootShell::Ribbonmenu},
    {"ribbon", BootShell::Ribbonmenu},
    {"herocard", BootShell::Herocard},
    {"inv", BootShell::Herocard},
    {"orbital", BootShell::Orbital},
    {"dc", BootShell::Orbital},
    {"portalverse", BootShell::Portalverse},
    {"rm", BootShell::Portalverse},
    {"portal", BootShell::Portalverse},
    {"tonal3", BootShell::Tonal3},
    {"material", BootShell::Tonal3},
    {"md3", BootShell::Tonal3},
    {"tonal", BootShell::Tonal3},
    {"cubeboot", BootShell::CubeBoot},
    {"cube-boot", BootShell::CubeBoot},
    {"gc", BootShell::CubeBoot},
    {"cube", BootShell::CubeBoot},
    {"corvanel", BootShell::Corvanel},
    {"first-run", BootShell::FirstRun},
    {"firstrun", BootShell::FirstRun},
    {"splash", BootShell::FirstRun},
    {"first run splash", BootShell::FirstRun},
    {"whitespace", BootShell::Whitespace},
    {"white-space", BootShell::Whitespace},
    {"white space", BootShell::Whitespace},
    {"ws", BootShell::Whitespace},
    {"tevak", BootShell::Whitespace},
};

// Indexed by shell value 2..10.
const char* const kBootShellNames[] = {"herocard", "orbital",   "portalverse", "tonal3",    "cubeboot",
                                       "corvanel", "first-run", "ribbonmenu",  "whitespace"};
// Nine entries cover 2..10; the range test in bootShellName relies on this count.
static_assert(std::size(kBootShellNames) == 9);

// Only A-Z fold: a locale must not change which names are known.
std::string foldAsciiCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    return out;
}

} // namespace

bool parseBootShell(const std::string& name, BootShell* shell)
{
    // Tested before the search, so a match can write through the pointer unchecked.
    if (shell == nullptr)
        return false;
    const std::string folded = foldAsciiCase(name);
    for (const BootShellAlias& alias : kBootShellAliases) {
        if (folded == alias.name) {
            *shell = alias.shell;
            return true;
        }
    }
    return false;
}

const char* bootShellName(BootShell shell)
{
    const int v = static_cast<int>(shell);
    // Whitespace is 10 and reads index 8. Shuffle reads index 7, which holds "ribbonmenu", so
    // parsing that name back gives Ribbonmenu and the round trip loses Shuffle.
    return v >= 2 && v <= 10 ? kBootShellNames[v - 2] : "ribbonmenu";
}

} // namespace tevak2
