// The no-op body of the journal's facts until the journal lands.

#include "session/story/JournalFacts.h"

namespace tevak2 {

void noteFluidMotion(Session&)
{
}

} // namespace tevak2
