// Where user messages go: a localised text by ID, an icon, and the title text by ID.
#pragma once

#include <cstdint>
#include <string>

namespace zelm {

enum class MessageIcon { Information, Warning, Error };

// The title every message of the designer carries.
inline constexpr int16_t kMessageTitleId = 3;
// "An error occurred" text shown by handlers that trap a failure.
inline constexpr int16_t kGeneralErrorId = 129;

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(int16_t textId, MessageIcon icon, int16_t titleId = kMessageTitleId) = 0;
    // The message of text textId with a detail below it that no text can know (the name of a
    // file, what is wrong in it). A sink that shows texts by ID only shows the message alone.
    virtual void showMessageWithDetail(int16_t textId, MessageIcon icon, const std::string& detail,
                                       int16_t titleId = kMessageTitleId) {
        (void)detail;
        showMessage(textId, icon, titleId);
    }
    // Asks the question of text textId with two answers by text ID; true for acceptId. A sink
    // that cannot ask (a batch run, a report) shows the question as a warning and accepts: it
    // goes on as it would without the question.
    virtual bool confirm(int16_t textId, int16_t acceptId, int16_t rejectId,
                         int16_t titleId = kMessageTitleId) {
        (void)acceptId;
        (void)rejectId;
        showMessage(textId, MessageIcon::Warning, titleId);
        return true;
    }
};

} // namespace zelm
