// Internal invariants: what the code relies on and no input can change. Checked in every build;
// when one does not hold the program stops at once and names the file, the line and the condition,
// because anything computed after it would rest on a state known to be wrong. Failures that input
// can cause are ZelmErrors, never invariants.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace zelm {

[[noreturn]] inline void invariantFailed(const char* condition, const char* why, const char* file, int line) {
    std::fprintf(stderr, "ZELM Shaft: internal error at %s:%d: %s (%s)\n", file, line, why, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace zelm

// ZELM_INVARIANT(index < size, "the row is one of the list's"): why says what was relied on.
#define ZELM_INVARIANT(condition, why)                                                                       \
    ((condition) ? static_cast<void>(0) : ::zelm::invariantFailed(#condition, why, __FILE__, __LINE__))
