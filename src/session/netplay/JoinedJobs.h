#pragma once

// A joined guest's game shows the host's answer to a job it handed in or a
// fusion it asked for: the reward and the fused item come as the host's
// grants, the goods leave as the answer's consumed items; a fusion's parts
// leave here. Main thread only.

#include <string>

namespace tevak2 {

class Inventory;
namespace net {
struct GameplayResult;
} // namespace net

// The line to show for a job or fusion answer, after its parts left the
// inventory; empty for a result of any other kind.
std::string shownJobAnswer(Inventory& inv, const net::GameplayResult& r);

} // namespace tevak2
