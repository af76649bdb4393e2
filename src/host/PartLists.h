// The shaft of a design as the part is built from it, and the variable values and feature names
// that building the part from the shaft template needs: the template's named variables (values in
// millimetres) and the names of the features in use.
#pragma once

#include "host/ShaftGeometry.h"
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

// What a section of the design adds to the part lists after the base entries of every section.
enum class SectionAddition { None, ConeEnd, RingGroove, Keyway, LocknutGroove };

struct ListedAddition {
    SectionAddition kind = SectionAddition::None;
    // The feature's entry in the geometry's list of its kind (ConeEnd: the section's entry).
    std::size_t index = 0;
    // The template's number of the feature ("rw_<number>"; ConeEnd: the section's number).
    int number = 0;
};

// A design as its part is built: the shaft's geometry in millimetres, every position taken from
// ShaftLayout and every feature named as the template names it, and for each section (in order)
// what it adds to the part lists, which list a design's features in section order.
struct PartDesign {
    ShaftGeometry geometry;
    std::vector<ListedAddition> additions; // one per section
};

// The geometry of model: per section its start, length and radii (a cone's second diameter at
// its right end); a ring groove, keyway or locknut groove for each section of that type, placed
// from the side the section's feature is measured from (a ring groove or keyway of any other side
// stands at x = 0, a locknut groove of any other side is left out). The template's order of each
// kind: ring grooves, keyways, then the locknut grooves at a left end before those at a right
// end, each by its number. Values are not checked here (see makePartLists and
// checkShaftGeometry); reading a section beyond the model's capacity throws
// ZelmError(ErrorKind::IndexOutOfRange).
PartDesign partDesign(const ZELMShafts& model);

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
// makePartLists(partDesign(model)).
PartLists makePartLists(const ZELMShafts& model);

} // namespace zelm
