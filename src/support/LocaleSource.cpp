// The fixed locales.
#include "support/LocaleSource.h"

namespace zelm {

const FixedLocaleSource& FixedLocaleSource::point() {
    static const FixedLocaleSource locale(".");
    return locale;
}

const FixedLocaleSource& FixedLocaleSource::comma() {
    static const FixedLocaleSource locale(",");
    return locale;
}

} // namespace zelm
