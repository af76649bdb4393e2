// The one failure path of the product's handlers: a step that may fail on its own runs guarded,
// and what its failure leaves behind is the policy named at the call. A step fails when it throws
// the product's ZelmError or any other standard exception; anything else is not a failure of the
// step and passes on.
#pragma once

#include "support/MessageSink.h"
#include "support/ZelmError.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace zelm {

static_assert(std::is_base_of_v<std::exception, ZelmError>, "a project error is a standard exception");

// The failure shows the general error (text 129, information icon, the designer's title).
struct ShowGeneralError {
    MessageSink& messages;
    void operator()() const {
        messages.showMessage(kGeneralErrorId, MessageIcon::Information, kMessageTitleId);
    }
};

// The failure passes without a word: the failing step is left out, and the caller decides by the
// result (or the fallback value) whether what follows runs.
struct SkipSilently {
    void operator()() const noexcept {}
};

// Runs step; on its failure runs onFailure and returns false.
template <typename OnFailure, typename Step> bool guarded(OnFailure&& onFailure, Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception&) {
        onFailure();
        return false;
    }
}

// The value of step; on its failure runs onFailure and returns fallback.
template <typename T, typename OnFailure, typename Step>
T guardedValue(OnFailure&& onFailure, T fallback, Step&& step) {
    try {
        return std::forward<Step>(step)();
    } catch (const std::exception&) {
        onFailure();
        return fallback;
    }
}

} // namespace zelm
