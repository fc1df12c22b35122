#pragma once

// The word chain that invents the chat lines and names of the trip's phantom
// players: order 2, falling back to order 1. The caller owns the generator
// state, so equal states and equal training give equal lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tevak2 {

class TripMarkov {
public:
    // xorshift32 (13, 17, 5); a zero state is first replaced so it never sticks.
    static uint32_t nextRandom(uint32_t& state);
    static int sourceCorpusLines();
    // Null outside 0 .. sourceCorpusLines() - 1.
    static const char* sourceCorpusLine(int i);
    static std::vector<std::string> tokenize(const std::string& line);

    void clear();
    uint32_t idOf(const std::string& word);
    void addLine(const std::string& line);
    void addSourceCorpus();
    std::string generate(uint32_t& state, int maxWords) const;
    std::string randomWord(uint32_t& state, size_t minLen, size_t maxLen) const;
    bool follows(const std::string& a, const std::string& b) const;

    size_t vocabulary() const { return words.size(); }
    bool empty() const { return starts.empty(); }

    std::vector<std::string> words;
    std::unordered_map<std::string, uint32_t> ids;
    std::vector<std::pair<uint32_t, uint32_t>> starts; // one per learned line
    // Successor lists keep one entry per observation; -1 ends a line.
    std::unordered_map<uint64_t, std::vector<int32_t>> bigrams;
    std::unordered_map<uint32_t, std::vector<int32_t>> unigrams;
    bool loaded = false; // owned by the trip: learned for the current trip
};

} // namespace tevak2
