// Filling the template's variable and feature lists from the shaft model.
#include "host/PartLists.h"

#include "model/ShaftLayout.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zelm {

namespace {

class ListFiller {
public:
    explicit ListFiller(PartLists& lists) : lists_(lists) {}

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

PartLists makePartLists(const ZELMShafts& model) {
    PartLists lists;
    ListFiller out(lists);
    const int n = std::max<int>(model.Count(), 0);

    // Lengths and diameters in millimetres.
    std::vector<double> lengths(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<double> diameters(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const ShaftsSections& s = model.Section1(static_cast<int16_t>(i));
        lengths[i] = s.Length() * 1000.0;
        diameters[i] = s.Diameter() * 1000.0;
    }
    const ShaftLayout layout(model);

    for (int i = 1; i <= n; ++i) {
        out.feature("base_" + std::to_string(i));
        out.variable("shbase_l_", i, lengths[i]);
        out.variable("shbase_con_r1_", i, diameters[i] / 2.0);
        out.variable("shbase_r_", i, diameters[i] / 2.0);
    }

    int ringGroove = 1;
    int keyway = 1;
    int locknutLeft = 1;
    int locknutRight = 1;
    for (int i = 1; i <= n; ++i) {
        const ShaftsSections& s = model.Section1(static_cast<int16_t>(i));
        const double start = layout.sectionStart(static_cast<int16_t>(i));
        const double end = layout.sectionEnd(static_cast<int16_t>(i));
        const double radius = diameters[i] / 2.0;
        const int16_t side = s.FeatureSide();
        switch (s.SectionType()) {
        case kRingGroove: {
            double distance = 0.0;
            if (side == -1) {
                distance = start + s.ActiveLength() * 1000.0;
            } else if (side == 0) {
                distance = start + s.LengthN() * 1000.0;
            }
            out.feature("rw_" + std::to_string(ringGroove));
            out.variable("shrw_dist_", ringGroove, distance);
            out.variable("shrw_rad_", ringGroove, s.GrooveDiameter() * 1000.0 / 2.0);
            out.variable("shrw_r_", ringGroove, radius);
            out.variable("shrw_m_", ringGroove, s.GrooveWidth() * 1000.0);
            ++ringGroove;
            break;
        }
        case kKeyway: {
            double distance = 0.0;
            if (side == -1) {
                distance = end - s.DistanceFromEdge() * 1000.0 - s.KeywayLength() * 1000.0;
            } else if (side == 0) {
                distance = start + s.DistanceFromEdge() * 1000.0;
            }
            out.feature("kw_" + std::to_string(keyway));
            out.variable("shkw_dist_", keyway, distance);
            out.variable("shkw_l_", keyway, s.KeywayLength() * 1000.0);
            out.variable("shkw_b_", keyway, s.KeywayWidth() * 1000.0);
            out.variable("shkw_of_", keyway, radius);
            out.variable("shkw_dep_", keyway, s.KeywayDepth() * 1000.0);
            ++keyway;
            break;
        }
        case kLocknutGroove: {
            if (side != 0 && side != -1) {
                break;
            }
            const bool left = side == 0;
            int& counter = left ? locknutLeft : locknutRight;
            const std::string p = left ? "shln_" : "shlnr_";
            out.feature((left ? "lockway_" : "lockwayr_") + std::to_string(counter));
            out.variable(p + "rad_", counter, radius);
            out.variable(p + "l_", counter, s.ActiveGrooveLength() * 1000.0);
            out.variable(p + "t_", counter, s.GrooveDepth() * 1000.0);
            out.variable(p + "r_", counter, s.Radius() * 1000.0);
            out.variable(p + "dep_", counter, s.GrooveWidth() * 1000.0);
            out.variable(p + "dist_", counter, left ? start : end);
            ++counter;
            break;
        }
        case kCone:
            out.variable("shbase_con_r1_", i, s.SecondConeDiameter() * 1000.0 / 2.0);
            break;
        default:
            break;
        }
    }
    return lists;
}

} // namespace zelm
