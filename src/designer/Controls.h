// The state of the simple controls of the product's windows, as the headless window logic keeps
// it and the Qt shell shows it.
#pragma once

#include "support/ZelmError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelm {

struct CommandButton {
    std::string caption;
    bool enabled = true;
    bool visible = true;
    // A click reaches the handler only when the button can be clicked.
    bool clickable() const { return enabled && visible; }
};

struct OptionButton {
    std::string caption;
    bool enabled = true;
    bool value = false; // selected
};

// A drop-down list without typing.
struct ComboBox {
    std::vector<std::string> items;
    int16_t listIndex = -1; // -1: no entry selected
    bool enabled = true;
    // Makes entry index (0-based) the selected one; a ZelmError when there is no such entry. The
    // window then runs the list's Click, as for the user's choice.
    void select(int16_t index) {
        if (index < 0 || static_cast<size_t>(index) >= items.size()) {
            throw ZelmError(ErrorKind::IndexOutOfRange, "no such entry in the list");
        }
        listIndex = index;
    }
    // The text of the selected entry; empty when none is.
    std::string text() const {
        return listIndex >= 0 && static_cast<size_t>(listIndex) < items.size() ? items[listIndex]
                                                                               : std::string();
    }
};

struct TextBox {
    std::string text;
    bool locked = false; // read-only
    bool enabled = true;
};

enum class BackColour { Window, Frame };

enum class MousePointer { Default, Hourglass, SizeWestEast };

} // namespace zelm
