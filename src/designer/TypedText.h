// What the status line says about typed text that was not taken.
#pragma once

#include "support/LocaleSource.h"

#include <string>
#include <string_view>

namespace zelm {

// Whether the number at the start of typed is too large for any value (1e999).
bool overflows(std::string_view typed, const LocaleSource& locale);

} // namespace zelm
