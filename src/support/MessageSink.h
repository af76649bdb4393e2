// Where user messages go: a localised text by ID, an icon, and the title text by ID.
#pragma once

#include <cstdint>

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
};

} // namespace zelm
