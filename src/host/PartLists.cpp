// The shaft's part geometry from the model, and the template's variable and feature lists from
// that geometry.
#include "host/PartLists.h"

#include "model/ShaftLayout.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace zelm {

namespace {

// A template name: a prefix and a number, e.g. "rw_2".
std::string numbered(const char* prefix, int number) {
    return prefix + std::to_string(number);
}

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

PartDesign partDesign(const ZELMShafts& model) {
    PartDesign design;
    ShaftGeometry& geometry = design.geometry;
    const ShaftLayout layout(model);
    const int16_t n = std::max<int16_t>(model.Count(), 0);
    std::vector<LocknutGrooveGeometry> rightEnds;
    std::vector<std::size_t> sectionsWithRightEnds; // entries of additions
    design.additions.resize(static_cast<std::size_t>(n));

    for (int16_t i = 1; i <= n; ++i) {
        const ShaftsSections& s = model.Section1(i);
        const double start = layout.sectionStart(i);
        const double radius = s.Diameter() * 1000.0 / 2.0;
        geometry.sections.push_back({numbered("base_", i), start, s.Length() * 1000.0, radius, radius});
    }
    for (int16_t i = 1; i <= n; ++i) {
        const ShaftsSections& s = model.Section1(i);
        const SectionGeometry& section = geometry.sections[static_cast<std::size_t>(i - 1)];
        ListedAddition& addition = design.additions[static_cast<std::size_t>(i - 1)];
        const int16_t side = s.FeatureSide();
        switch (s.SectionType()) {
        case kRingGroove: {
            double position = 0.0;
            if (side == -1) {
                position = section.start + s.ActiveLength() * 1000.0;
            } else if (side == 0) {
                position = section.start + s.LengthN() * 1000.0;
            }
            const int number = static_cast<int>(geometry.ringGrooves.size()) + 1;
            addition = {SectionAddition::RingGroove, geometry.ringGrooves.size(), number};
            geometry.ringGrooves.push_back({numbered("rw_", number), position, s.GrooveWidth() * 1000.0,
                                            s.GrooveDiameter() * 1000.0 / 2.0, section.startRadius});
            break;
        }
        case kKeyway: {
            double position = 0.0;
            if (side == -1) {
                position = layout.sectionEnd(i) - s.DistanceFromEdge() * 1000.0 - s.KeywayLength() * 1000.0;
            } else if (side == 0) {
                position = section.start + s.DistanceFromEdge() * 1000.0;
            }
            const int number = static_cast<int>(geometry.keyways.size()) + 1;
            addition = {SectionAddition::Keyway, geometry.keyways.size(), number};
            geometry.keyways.push_back({numbered("kw_", number), position, s.KeywayLength() * 1000.0,
                                        s.KeywayWidth() * 1000.0, s.KeywayDepth() * 1000.0,
                                        section.startRadius});
            break;
        }
        case kLocknutGroove: {
            if (side != 0 && side != -1) {
                break;
            }
            const bool right = side == -1;
            std::vector<LocknutGrooveGeometry>& grooves = right ? rightEnds : geometry.locknutGrooves;
            const int number = static_cast<int>(grooves.size()) + 1;
            addition = {SectionAddition::LocknutGroove, grooves.size(), number};
            if (right) {
                sectionsWithRightEnds.push_back(static_cast<std::size_t>(i - 1));
            }
            grooves.push_back({numbered(right ? "lockwayr_" : "lockway_", number), right,
                               right ? layout.sectionEnd(i) : section.start, s.ActiveGrooveLength() * 1000.0,
                               s.GrooveWidth() * 1000.0, s.GrooveDepth() * 1000.0, s.Radius() * 1000.0,
                               section.startRadius});
            break;
        }
        case kCone:
            geometry.sections[static_cast<std::size_t>(i - 1)].endRadius =
                s.SecondConeDiameter() * 1000.0 / 2.0;
            addition = {SectionAddition::ConeEnd, static_cast<std::size_t>(i - 1), i};
            break;
        default:
            break;
        }
    }
    // The grooves at a right end follow those at a left end.
    for (const std::size_t entry : sectionsWithRightEnds) {
        design.additions[entry].index += geometry.locknutGrooves.size();
    }
    geometry.locknutGrooves.insert(geometry.locknutGrooves.end(), rightEnds.begin(), rightEnds.end());
    return design;
}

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
    return makePartLists(partDesign(model));
}

} // namespace zelm
