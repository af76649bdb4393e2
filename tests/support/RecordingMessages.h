// The message boxes a test's code showed, in order.
#pragma once

#include "support/MessageSink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zelm::testing {

// Records every message; usable outside a test program (the benchmarks' designer).
struct MessageLog : MessageSink {
    void showMessage(int16_t textId, MessageIcon icon, int16_t titleId) override {
        shown.emplace_back(textId, icon);
        titles.push_back(titleId);
    }
    // The text IDs shown, in order.
    std::vector<int16_t> ids() const {
        std::vector<int16_t> result;
        for (const auto& message : shown) {
            result.push_back(message.first);
        }
        return result;
    }
    // The detail of a message is recorded with the message.
    void showMessageWithDetail(int16_t textId, MessageIcon icon, const std::string& detail,
                               int16_t titleId) override {
        details.push_back(detail);
        showMessage(textId, icon, titleId);
    }
    // A question is recorded by its text ID and answered with answer.
    bool confirm(int16_t textId, int16_t, int16_t, int16_t) override {
        questions.push_back(textId);
        return answer;
    }
    std::vector<std::pair<int16_t, MessageIcon>> shown;
    std::vector<int16_t> titles;      // the title of each message shown
    std::vector<int16_t> questions;   // the text ID of each question asked
    std::vector<std::string> details; // the detail of each message shown with one
    bool answer = true;               // the answer to every question
};

// The log of a test: every message must carry the designer's title.
struct RecordingMessages : MessageLog {
    void showMessage(int16_t textId, MessageIcon icon, int16_t titleId) override {
        EXPECT_EQ(titleId, kMessageTitleId) << "message " << textId;
        MessageLog::showMessage(textId, icon, titleId);
    }
};

} // namespace zelm::testing
