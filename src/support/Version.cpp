// The version the build passes in.
#include "support/Version.h"

#ifndef ZELM_VERSION
#error "ZELM_VERSION is set by the build"
#endif

namespace zelm {

std::string_view productVersion() {
    return ZELM_VERSION;
}

} // namespace zelm
