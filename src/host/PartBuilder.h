// The part-building component: turns the template's variable values and feature names into the
// solid of a part document. The designer's Create command talks to it only through this seam.
#pragma once

#include "host/PartLists.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelm {

// A build that could not be done; number() says which failure (see the builder's documentation).
class PartBuildError : public std::runtime_error {
public:
    PartBuildError(int16_t number, const std::string& what) : std::runtime_error(what), number_(number) {}
    int16_t number() const noexcept { return number_; }

private:
    int16_t number_;
};

class PartBuilder {
public:
    virtual ~PartBuilder() = default;

    // Sets every listed variable (values in mm) of the part document named by partFileName, puts
    // the listed features in use and rebuilds its solid. Every argument is passed so that the
    // builder may change it; the caller passes an empty text and 0 and reads neither afterwards.
    // Entries after the filled ones have an empty name and are ignored. Throws PartBuildError.
    virtual void buildPart(std::string& text, std::vector<PartVariable>& partVariables,
                           std::vector<std::string>& featureNames, std::string& partFileName,
                           int16_t& number) = 0;
};

} // namespace zelm
