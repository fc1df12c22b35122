#pragma once

// A joined guest's game shows the host's answer to a job it handed in, a
// fusion or a fill it asked for: the reward and the filled vessel come as the
// host's grants, the goods and the empty vessel leave as the answer's
// consumed items; a fusion is made here on the host's word, its parts out and
// the fused item into the hand, as the host's pack counts it. Main thread only.

#include <string>

namespace tevak2 {

class Inventory;
struct FusionCue;
namespace net {
struct GameplayResult;
} // namespace net

// The line to show for a job, fusion or fill answer, after a fusion was made;
// empty for none (and for a result of any other kind).
std::string shownJobAnswer(Inventory& inv, const net::GameplayResult& r);
// Whether the answer is a latte bottle the host filled: the journal's progress
// here, as a bottle filled alone is.
bool hostFilledLatteBottle(const net::GameplayResult& r);
// How the fusion the host made shows here, as one made alone; null for a
// refused fusion or any other answer.
const FusionCue* hostFusionCue(const net::GameplayResult& r);

} // namespace tevak2
