/*
 * Learns chat lines as chains of word ids and walks those chains to invent new lines. addLine
 * splits a line into tokens, gives each an id and records what followed each word and each pair of
 * words. generate starts from the opening pair of a learned line and draws successors until a line
 * end or the word limit. Random draws advance a state the caller passes in, so the chain itself is
 * unchanged by generating.
 */
#include "game/sidemodes/TripMarkov.h"

#include "game/sidemodes/TripCorpus.h"
#include "util/Numeric.h"

namespace tevak2 {

namespace {

constexpr size_t kMarkovLongestWord = 24;
constexpr int kMarkovWordTries = 64;

bool markovAsciiAlnum(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Trims quotes and hyphens from both ends, so 'tis becomes tis while don't stays whole. A word
// left empty or longer than 24 characters is dropped, and the buffer is emptied either way.
void markovCommit(std::string& word, std::vector<std::string>& out)
{
    size_t end = word.size();
    while (end > 0 && (word[end - 1] == '\'' || word[end - 1] == '-'))
        --end;
    size_t begin = 0;
    while (begin < end && (word[begin] == '\'' || word[begin] == '-'))
        ++begin;
    const size_t n = end - begin;
    if (n >= 1 && n <= kMarkovLongestWord)
        out.push_back(word.substr(begin, n));
    word.clear();
}

// Packs the earlier id in the high half and the later one in the low half, so the pairs (1, 2) and
// (2, 1) get different keys.
uint64_t markovPairKey(uint32_t previous, uint32_t current)
{
    return (static_cast<uint64_t>(previous) << 32) | current;
}

} // namespace

uint32_t TripMarkov::nextRandom(uint32_t& state)
{
    state = xorshift32(state == 0 ? 0x9E3779B9u : state);
    return state;
}

int TripMarkov::sourceCorpusLines()
{
    return kTripSourceCorpusLines;
}

const char* TripMarkov::sourceCorpusLine(int i)
{
    if (i < 0 || i >= kTripSourceCorpusLines)
        return nullptr;
    return kTripSourceCorpus[i];
}

// "Hey, what's UP?!" gives hey, what's and up?!. Bytes outside ASCII letters and digits split
// words.
std::vector<std::string> TripMarkov::tokenize(const std::string& line)
{
    std::vector<std::string> out;
    std::string word;
    for (const char ch : line) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (markovAsciiAlnum(c)) {
            word.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        } else if (c == '\'' || c == '-') {
            word.push_back(static_cast<char>(c));
        } else if (c == '!' || c == '.' || c == '?') {
            markovCommit(word, out);
            // End marks join the last token, so up and up? are separate words to the chain. A mark
            // before any word is dropped.
            if (!out.empty())
                out.back().push_back(static_cast<char>(c));
        } else {
            markovCommit(word, out);
        }
    }
    markovCommit(word, out);
    return out;
}

void TripMarkov::clear()
{
    words.clear();
    ids.clear();
    starts.clear();
    bigrams.clear();
    unigrams.clear();
}

// An id is the word's index in words, so words and ids must grow together and entries must never
// be reordered.
uint32_t TripMarkov::idOf(const std::string& word)
{
    const auto it = ids.find(word);
    if (it != ids.end())
        return it->second;
    const uint32_t id = static_cast<uint32_t>(words.size());
    words.push_back(word);
    ids.emplace(word, id);
    return id;
}

// Lines under two tokens teach nothing, since a start needs a pair. For "a b c" the start is (a,
// b), a leads to b, b to c and c to the end, while the pair (a, b) leads to c and (b, c) to the
// end.
void TripMarkov::addLine(const std::string& line)
{
    const std::vector<std::string> tokens = tokenize(line);
    if (tokens.size() < 2)
        return;
    std::vector<uint32_t> seq;
    seq.reserve(tokens.size());
    for (const std::string& t : tokens)
        seq.push_back(idOf(t));
    starts.emplace_back(seq[0], seq[1]);
    for (size_t i = 0; i < seq.size(); ++i) {
        const int32_t next = i + 1 < seq.size() ? static_cast<int32_t>(seq[i + 1]) : -1;
        unigrams[seq[i]].push_back(next);
        if (i > 0)
            bigrams[markovPairKey(seq[i - 1], seq[i])].push_back(next);
    }
}

void TripMarkov::addSourceCorpus()
{
    for (int i = 0; i < kTripSourceCorpusLines; ++i)
        addLine(kTripSourceCorpus[i]);
}

std::string TripMarkov::generate(uint32_t& state, int maxWords) const
{
    if (starts.empty())
        return {};
    auto [p, c] = starts[nextRandom(state) % starts.size()];
    std::string text = words[p] + " " + words[c];
    // The opening pair is always written, so a limit below 2 still yields two words.
    if (maxWords <= 2)
        return text;
    int count = 2;
    for (;;) {
        const std::vector<int32_t>* list = nullptr;
        if (const auto b = bigrams.find(markovPairKey(p, c)); b != bigrams.end())
            list = &b->second;
        else if (const auto u = unigrams.find(c); u != unigrams.end())
            list = &u->second;
        if (list == nullptr || list->empty())
            break;
        // Lists hold repeats, so a uniform draw favours common successors: seen three times
        // against once means a 3 in 4 chance.
        const int32_t n = (*list)[nextRandom(state) % list->size()];
        if (n < 0)
            break;
        text += " ";
        text += words[static_cast<size_t>(n)];
        if (++count >= maxWords)
            break;
        p = c;
        c = static_cast<uint32_t>(n);
    }
    return text;
}

// Samples at most 64 words rather than scanning them all, so it can give the fallback even when a
// fitting word exists. Tokens with digits, quotes or end marks are rejected.
std::string TripMarkov::randomWord(uint32_t& state, size_t minLen, size_t maxLen) const
{
    if (words.empty())
        return "phantom";
    for (int k = 0; k < kMarkovWordTries; ++k) {
        const std::string& w = words[nextRandom(state) % words.size()];
        if (w.size() < minLen || w.size() > maxLen)
            continue;
        bool letters = true;
        for (const char ch : w)
            letters = letters && ch >= 'a' && ch <= 'z';
        if (letters)
            return w;
    }
    return "phantom";
}

// True when b came directly after a at least once in the learned lines; both must match the stored
// lower-case tokens.
bool TripMarkov::follows(const std::string& a, const std::string& b) const
{
    const auto ia = ids.find(a);
    const auto ib = ids.find(b);
    if (ia == ids.end() || ib == ids.end())
        return false;
    const auto u = unigrams.find(ia->second);
    if (u == unigrams.end())
        return false;
    for (const int32_t n : u->second)
        if (n == static_cast<int32_t>(ib->second))
            return true;
    return false;
}

} // namespace tevak2
