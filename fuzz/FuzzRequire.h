#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise of a parser: report it and abort, so the fuzzer keeps the input.
#define FUZZ_REQUIRE(cond)                                                                             \
    do {                                                                                               \
        if (!(cond)) {                                                                                 \
            std::fprintf(stderr, "fuzz: %s:%d: broken: %s\n", __FILE__, __LINE__, #cond);              \
            std::abort();                                                                              \
        }                                                                                              \
    } while (0)
