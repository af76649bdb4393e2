// The product's version, as the build sets it, for the programs' --version and the about texts.
#pragma once

#include <string_view>

namespace zelm {

// "major.minor.patch".
std::string_view productVersion();

} // namespace zelm
