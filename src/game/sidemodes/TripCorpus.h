#pragma once

// The built-in lines the trip's chatter learns at the start of every trip.

namespace tevak2 {

extern const char* const kTripSourceCorpus[];
extern const int kTripSourceCorpusLines;

} // namespace tevak2
