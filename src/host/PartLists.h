// The variable values and feature names that building the part from the shaft template needs:
// the template's named variables (values in millimetres) and the names of the features in use,
// made from the shaft's geometry (model/ShaftGeometry.h).
#pragma once

#include "model/ShaftGeometry.h"
#include "model/ZELMShafts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelm {

struct PartVariable {
    std::string name;   // template variable: a prefix and a decimal number, e.g. "shbase_l_3"
    double value = 0.0; // millimetres
    friend bool operator==(const PartVariable&, const PartVariable&) = default;
};

inline constexpr int16_t kPartVariableCapacity = 250;
inline constexpr int16_t kFeatureNameCapacity = 41;

// Fixed-size lists as the part builder takes them: entries after the filled ones keep an empty
// name (and value 0).
struct PartLists {
    std::vector<PartVariable> partVariables = std::vector<PartVariable>(kPartVariableCapacity);
    std::vector<std::string> featureNames = std::vector<std::string>(kFeatureNameCapacity);
    int16_t variableCount = 0; // filled entries of partVariables
    int16_t featureCount = 0;  // filled entries of featureNames
};

// The lists for design, under the template's names: first per section its base feature and its
// length and radius variables, then the ring grooves, keyways, locknut grooves and cone ends in
// section order. A design needing more than 41 feature names (or 250 variables) throws
// ZelmError(ErrorKind::IndexOutOfRange); a value that is not finite throws
// ZelmError(ErrorKind::Overflow).
PartLists makePartLists(const PartDesign& design);
// makePartLists(partDesign(model)) for a design within the section rules: a section past a
// feature limit throws ZelmError(ErrorKind::IndexOutOfRange), an inconsistent ring groove
// PartBuildError(PartFailure::FeatureDoesNotFit), each naming the section and its fields.
PartLists makePartLists(const ZELMShafts& model);

} // namespace zelm
