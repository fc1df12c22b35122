/*
 * Builds the station list from music paths and maps a station number to its name, its kind and its
 * neighbours. Station numbers are one ahead of the vector indexes because 0 means off, and names
 * and paths grow together so that one number fits both.
 */
#include "game/sidemodes/CarRadio.h"

#include <cctype>

namespace tevak2 {

namespace {

constexpr const char* kRadioFrequencies[7] = {"88.1", "92.5", "97.3", "101.7", "104.9", "106.3", "108.1"};

// The file name as a dial shows it: no folder, extension or track number.
std::string radioTitle(const std::string& path)
{
    std::string t = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    const size_t dot = t.find_last_of('.');
    if (dot != std::string::npos && dot != 0)
        t.resize(dot);
    if (t.rfind("shared_", 0) == 0)
        t.erase(0, 7);
    std::string clean;
    for (char ch : t) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (c == '-' || c == '_')
            c = ' ';
        if (c == ' ' && (clean.empty() || clean.back() == ' '))
            continue;
        clean.push_back(c);
    }
    while (!clean.empty() && clean.back() == ' ')
        clean.pop_back();
    // Drops a leading track number, so "shared_03-night_drive.mp3" ends as "NIGHT DRIVE". A title
    // of digits alone, such as "1999", is kept.
    const size_t start = clean.find_first_not_of("0123456789 ");
    if (start != std::string::npos)
        clean.erase(0, start);
    return clean.empty() ? "UNTITLED" : clean;
}

} // namespace

RadioBank buildRadioBank(const std::vector<std::string>& paths)
{
    RadioBank bank;
    for (const std::string& p : paths) {
        if (p.empty())
            continue;
        // The path count is read before this path is added and skips empty entries, so the eighth
        // station wraps round to 88.1.
        bank.names.push_back(std::string(kRadioFrequencies[bank.paths.size() % 7]) + " " + radioTitle(p));
        bank.paths.push_back(p);
    }
    return bank;
}

int radioStationCount(const RadioBank& bank)
{
    return static_cast<int>(bank.paths.size()) + 2;
}

std::string radioStationName(const RadioBank& bank, int station)
{
    if (station <= 0)
        return "RADIO OFF";
    if (station > static_cast<int>(bank.names.size()))
        return "99.9 EVCO FM (AUTOPLAY)";
    return bank.names[static_cast<size_t>(station) - 1];
}

bool radioStationIsChiptune(const RadioBank& bank, int station)
{
    return station > 0 && station > static_cast<int>(bank.paths.size());
}

int radioAdvance(const RadioBank& bank, int station, int step)
{
    const int count = radioStationCount(bank);
    // The remainder keeps the sign of the sum: with three files, stepping back from 0 gives -1,
    // then 4, the generated music. The count is at least 2, so an empty bank is no division by
    // zero.
    const int next = (station + step) % count;
    return next < 0 ? next + count : next;
}

} // namespace tevak2
