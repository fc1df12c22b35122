// The note board's file over any text: the mode is one of the three, every
// spot lies on the board and is finite, at most 4,096 are taken, and what is
// taken writes out and reads back as the same names.
#include "FuzzRequire.h"
#include "FuzzScratchFile.h"
#include "ui/NoteBoard.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

using namespace tevak2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::scratchFileWith(data, size, ".notes");
    NoteBoard board;
    board.load(path);
    FUZZ_REQUIRE(board.mode >= NoteBoard::Free && board.mode <= NoteBoard::Stacks);
    FUZZ_REQUIRE(board.spots.size() <= 4096);
    for (const auto& [name, p] : board.spots) {
        FUZZ_REQUIRE(!name.empty() && name != "mode");
        FUZZ_REQUIRE(std::isfinite(p.x) && std::isfinite(p.y));
        FUZZ_REQUIRE(p.x >= 0.0f && p.x <= NoteBoard::kLastX && p.y >= 0.0f && p.y <= 100000.0f);
    }
    if (!board.spots.empty() || board.mode != NoteBoard::Free) {
        FUZZ_REQUIRE(board.save(path));
        NoteBoard back;
        back.load(path);
        FUZZ_REQUIRE(back.mode == board.mode && back.spots.size() == board.spots.size());
        for (const auto& entry : board.spots)
            FUZZ_REQUIRE(back.spots.count(entry.first) == 1);
    }
    std::remove(path.c_str());
    return 0;
}
