// The message boxes a test's code showed, in order; every one must carry the designer's title.
#pragma once

#include "support/MessageSink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace zelm::testing {

struct RecordingMessages : MessageSink {
    void showMessage(int16_t textId, MessageIcon icon, int16_t titleId) override {
        EXPECT_EQ(titleId, kMessageTitleId);
        shown.emplace_back(textId, icon);
    }
    // The text IDs shown, in order.
    std::vector<int16_t> ids() const {
        std::vector<int16_t> result;
        for (const auto& message : shown) {
            result.push_back(message.first);
        }
        return result;
    }
    std::vector<std::pair<int16_t, MessageIcon>> shown;
};

} // namespace zelm::testing
