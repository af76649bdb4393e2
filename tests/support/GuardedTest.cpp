// The one failure path: what counts as a step's failure and what each policy leaves behind.
#include "support/Guarded.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace zelm {
namespace {

// Something that is not a standard exception, such as a foreign library might throw.
struct ForeignFailure {};

TEST(Guarded, ProjectAndStandardExceptionsAreTheStepsFailure) {
    const std::function<void()> failures[] = {
        [] { throw ZelmError(ErrorKind::DivisionByZero, "x/0"); },
        [] { throw std::bad_alloc(); },
        [] { throw std::out_of_range("index"); },
    };
    for (const auto& step : failures) {
        testing::RecordingMessages sink;
        EXPECT_FALSE(guarded(ShowGeneralError{sink}, step));
        EXPECT_EQ(sink.shown, (std::vector<std::pair<int16_t, MessageIcon>>{
                                  {kGeneralErrorId, MessageIcon::Information}}));
        EXPECT_FALSE(guarded(SkipSilently{}, step));
        EXPECT_EQ(guardedValue(SkipSilently{}, -1,
                               [&] {
                                   step();
                                   return 1;
                               }),
                  -1);
    }
}

TEST(Guarded, ACompletedStepShowsNothingAndGivesItsValue) {
    testing::RecordingMessages sink;
    int runs = 0;
    EXPECT_TRUE(guarded(ShowGeneralError{sink}, [&] { ++runs; }));
    EXPECT_EQ(guardedValue(ShowGeneralError{sink}, 0.0, [] { return 2.5; }), 2.5);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(sink.ids().empty());
}

TEST(Guarded, AnythingElsePassesOnUntouched) {
    testing::RecordingMessages sink;
    bool failed = false;
    EXPECT_THROW(guarded([&] { failed = true; }, [] { throw ForeignFailure{}; }), ForeignFailure);
    EXPECT_THROW(guardedValue(ShowGeneralError{sink}, 0, []() -> int { throw ForeignFailure{}; }),
                 ForeignFailure);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(sink.ids().empty());
}

} // namespace
} // namespace zelm
