// The template's variable and feature lists from the shaft's geometry.
#include "host/PartLists.h"

#include "host/PartBuilder.h"
#include "host/ShaftGeometryCheck.h"
#include "model/SectionRules.h"
#include "support/ZelmError.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace zelm {

namespace {

class ListFiller {
public:
    explicit ListFiller(PartLists& lists) : lists_(lists) {}

    struct Dimension {
        const char* name; // the variable's name between the feature's prefix and its number
        double value;
    };

    // The feature and its variables in list order: prefix, the dimension's name, number.
    void feature(const std::string& name, const std::string& prefix, int number,
                 std::initializer_list<Dimension> dimensions) {
        feature(name);
        for (const Dimension& dimension : dimensions) {
            variable(prefix + dimension.name, number, dimension.value);
        }
    }

    void feature(const std::string& name) {
        if (lists_.featureCount >= kFeatureNameCapacity) {
            throw ZelmError(ErrorKind::IndexOutOfRange,
                            "the design needs more than " + std::to_string(kFeatureNameCapacity) +
                                " features; \"" + name + "\" would be one too many");
        }
        lists_.featureNames[static_cast<std::size_t>(lists_.featureCount++)] = name;
    }

    void variable(const std::string& prefix, int number, double value) {
        if (lists_.variableCount >= kPartVariableCapacity) {
            throw ZelmError(ErrorKind::IndexOutOfRange, "the design needs more than " +
                                                            std::to_string(kPartVariableCapacity) +
                                                            " variables");
        }
        std::string name = prefix + std::to_string(number);
        // A dimension too large for millimetres (or a sum of them) fails the build rather than
        // handing the builder an infinite value.
        if (!std::isfinite(value)) {
            throw ZelmError(ErrorKind::Overflow,
                            "the value of \"" + name + "\" is beyond the range of a number");
        }
        lists_.partVariables[static_cast<std::size_t>(lists_.variableCount++)] = {std::move(name), value};
    }

private:
    PartLists& lists_;
};

} // namespace

PartLists makePartLists(const PartDesign& design) {
    PartLists lists;
    ListFiller out(lists);
    const ShaftGeometry& geometry = design.geometry;

    int number = 0;
    for (const SectionGeometry& section : geometry.sections) {
        // A cone's end radius follows in section order.
        out.feature(section.name, "shbase_", ++number,
                    {{"l_", section.length}, {"con_r1_", section.startRadius}, {"r_", section.startRadius}});
    }

    for (const ListedAddition& addition : design.additions) {
        switch (addition.kind) {
        case SectionAddition::RingGroove: {
            const RingGrooveGeometry& g = geometry.ringGrooves.at(addition.index);
            out.feature(g.name, "shrw_", addition.number,
                        {{"dist_", g.position}, {"rad_", g.bottomRadius}, {"r_", g.radius}, {"m_", g.width}});
            break;
        }
        case SectionAddition::Keyway: {
            const KeywayGeometry& k = geometry.keyways.at(addition.index);
            out.feature(k.name, "shkw_", addition.number,
                        {{"dist_", k.position},
                         {"l_", k.length},
                         {"b_", k.width},
                         {"of_", k.radius},
                         {"dep_", k.depth}});
            break;
        }
        case SectionAddition::LocknutGroove: {
            const LocknutGrooveGeometry& g = geometry.locknutGrooves.at(addition.index);
            out.feature(g.name, g.atRightEnd ? "shlnr_" : "shln_", addition.number,
                        {{"rad_", g.radius},
                         {"l_", g.length},
                         {"t_", g.depth},
                         {"r_", g.runoutRadius},
                         {"dep_", g.width},
                         {"dist_", g.end}});
            break;
        }
        case SectionAddition::ConeEnd:
            out.variable("shbase_con_r1_", addition.number, geometry.sections.at(addition.index).endRadius);
            break;
        case SectionAddition::None:
            break;
        }
    }
    return lists;
}

PartLists makePartLists(const ZELMShafts& model) {
    for (int16_t i = 1; i <= model.Count(); ++i) {
        if (const std::string breach = featureLimitBreach(model, i); !breach.empty()) {
            throw ZelmError(ErrorKind::IndexOutOfRange, breach);
        }
        if (const std::string why = ringGrooveInconsistency(model, i); !why.empty()) {
            throw PartBuildError(PartFailure::FeatureDoesNotFit, why);
        }
    }
    return makePartLists(partDesign(model));
}

} // namespace zelm
