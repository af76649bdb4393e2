// The one failure path: what counts as a step's failure and what each policy leaves behind.
#include "support/Guarded.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace zelm {
namespace {

struct RecordingSink : MessageSink {
    std::vector<int16_t> ids, titles;
    void showMessage(int16_t textId, MessageIcon, int16_t titleId) override {
        ids.push_back(textId);
        titles.push_back(titleId);
    }
};

// Something that is not a standard exception, such as a foreign library might throw.
struct ForeignFailure {};

TEST(Guarded, ProjectAndStandardExceptionsAreTheStepsFailure) {
    const std::function<void()> failures[] = {
        [] { throw ZelmError(ErrorKind::DivisionByZero, "x/0"); },
        [] { throw std::bad_alloc(); },
        [] { throw std::out_of_range("index"); },
    };
    for (const auto& step : failures) {
        RecordingSink sink;
        EXPECT_FALSE(guarded(ShowGeneralError{sink}, step));
        EXPECT_EQ(sink.ids, std::vector<int16_t>{kGeneralErrorId});
        EXPECT_EQ(sink.titles, std::vector<int16_t>{kMessageTitleId});
        EXPECT_FALSE(guarded(SkipSilently{}, step));
        EXPECT_EQ(guardedValue(StaySilent{}, -1,
                               [&] {
                                   step();
                                   return 1;
                               }),
                  -1);
    }
}

TEST(Guarded, ACompletedStepShowsNothingAndGivesItsValue) {
    RecordingSink sink;
    int runs = 0;
    EXPECT_TRUE(guarded(ShowGeneralError{sink}, [&] { ++runs; }));
    EXPECT_EQ(guardedValue(ShowGeneralError{sink}, 0.0, [] { return 2.5; }), 2.5);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(sink.ids.empty());
}

TEST(Guarded, AnythingElsePassesOnUntouched) {
    RecordingSink sink;
    bool failed = false;
    EXPECT_THROW(guarded([&] { failed = true; }, [] { throw ForeignFailure{}; }), ForeignFailure);
    EXPECT_THROW(guardedValue(ShowGeneralError{sink}, 0, []() -> int { throw ForeignFailure{}; }),
                 ForeignFailure);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(sink.ids.empty());
}

} // namespace
} // namespace zelm
