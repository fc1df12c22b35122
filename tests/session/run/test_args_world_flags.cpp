// Each world flag on the command line turns on its own option and no other.

#include "support/ArgvWords.h"
#include "server/Args.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(ArgsWorldFlags, EachFlagSetsItsOwnOption)
{
    struct Flag {
        const char* word;
        bool Args::*field;
    };
    const Flag flags[] = {
        {"--skygrid", &Args::skygrid},
        {"--tutorial", &Args::tutorial},
        {"--story", &Args::story},
        {"--timespeedplayer", &Args::timeSpeedPlayer},
    };
    for (const Flag& f : flags) {
        const Args a = test::parse({f.word});
        for (const Flag& other : flags)
            EXPECT_EQ(a.*other.field, other.field == f.field) << f.word << " then " << other.word;
    }
}

} // namespace
} // namespace tevak2
