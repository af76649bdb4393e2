// The shaft solid against closed forms: volumes and areas of cylinders, cones, steps and
// grooves, and the documented keyway and locknut slot geometry.
#include "host/PartBuilder.h"
#include "host/ShaftTemplate.h"
#include "part/PartStore.h"
#include "support/Settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zelm {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct SolidCase {
    const char* name;
    ShaftGeometry geometry;
    double volume;
    double area;
};

ShaftGeometry sections(std::initializer_list<std::array<double, 3>> dimensions) {
    ShaftGeometry geometry;
    double start = 0.0;
    int number = 1;
    for (const auto& d : dimensions) {
        geometry.sections.push_back({"base_" + std::to_string(number++), start, d[0], d[1], d[2]});
        start += d[0];
    }
    return geometry;
}

double frustumVolume(double length, double r1, double r2) {
    return kPi * length * (r1 * r1 + r1 * r2 + r2 * r2) / 3.0;
}
double frustumMantle(double length, double r1, double r2) {
    return kPi * (r1 + r2) * std::hypot(length, r2 - r1);
}

// The volume a keyway takes from its cylinder: across the width, the stadium's length times the
// height between the slot's bottom and the cylinder.
double removedBy(const KeywayGeometry& keyway) {
    const double half = keyway.width / 2.0;
    double removed = 0.0;
    const int steps = 20000;
    for (int i = 0; i < steps; ++i) {
        const double z = -half + keyway.width * (i + 0.5) / steps;
        const double height = std::sqrt(keyway.radius * keyway.radius - z * z) - keyway.bottom();
        const double along = (keyway.length - keyway.width) + 2.0 * std::sqrt(half * half - z * z);
        removed += height * along * keyway.width / steps;
    }
    return removed;
}

// The volume a locknut slot (run-out radius at least its depth) takes from its cylinder: over the
// slot's top view, the height between the cylinder and the bottom, which is flat and then rises
// on the run-out arc.
double removedBy(const LocknutGrooveGeometry& groove) {
    const double r = groove.runoutRadius;
    const double flat = groove.length - groove.runoutLength();
    double removed = 0.0;
    const int steps = 400;
    for (int i = 0; i < steps; ++i) {
        const double z = -groove.width / 2.0 + groove.width * (i + 0.5) / steps;
        const double top = std::sqrt(groove.radius * groove.radius - z * z);
        for (int j = 0; j < steps; ++j) {
            const double x = groove.length * (j + 0.5) / steps; // from the open end into the section
            double bottom = groove.bottom();
            if (x > flat) {
                const double u = x - flat;
                bottom = groove.bottom() + r - std::sqrt(r * r - u * u);
            }
            removed += std::max(0.0, top - bottom) * (groove.length / steps) * (groove.width / steps);
        }
    }
    return removed;
}

class ShaftSolidTest : public ::testing::Test {
protected:
    SolidMeasures build(const ShaftGeometry& geometry) {
        store.buildGeometry("Part", geometry);
        return *store.measures("Part");
    }
    // Each case builds one valid solid of its volume, to the accuracy of removedBy.
    template <size_t N> void expectValidWithVolume(const SolidCase (&cases)[N]) {
        for (const SolidCase& c : cases) {
            SCOPED_TRACE(c.name);
            const SolidMeasures m = build(c.geometry);
            EXPECT_TRUE(m.valid);
            EXPECT_NEAR(m.volume, c.volume, 2e-5 * c.volume);
        }
    }
    MapSettingsReader settings;
    PartStore store{settings};
};

TEST_F(ShaftSolidTest, RevolvedShaftsMatchClosedForms) {
    ShaftGeometry grooved = sections({{20, 10, 10}});
    grooved.ringGrooves.push_back({"rw_1", 8, 2, 7, 10});
    const SolidCase cases[] = {
        {"cylinder", sections({{30, 10, 10}}), kPi * 100 * 30, 2 * kPi * 100 + 2 * kPi * 10 * 30},
        {"cone frustum", sections({{40, 12, 6}}), frustumVolume(40, 12, 6),
         kPi * 144 + kPi * 36 + frustumMantle(40, 12, 6)},
        {"stepped shaft", sections({{10, 5, 5}, {20, 8, 8}}), kPi * 25 * 10 + kPi * 64 * 20,
         kPi * 25 + 2 * kPi * 5 * 10 + kPi * (64 - 25) + 2 * kPi * 8 * 20 + kPi * 64},
        {"ring groove", grooved, kPi * 100 * 20 - kPi * (100 - 49) * 2,
         2 * kPi * 100 + 2 * kPi * 10 * 18 + 2 * kPi * (100 - 49) + 2 * kPi * 7 * 2},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SolidMeasures m = build(c.geometry);
        EXPECT_TRUE(m.valid);
        EXPECT_EQ(m.solids, 1);
        EXPECT_NEAR(m.volume, c.volume, 1e-6 * c.volume);
        EXPECT_NEAR(m.area, c.area, 1e-6 * c.area);
    }
}

TEST_F(ShaftSolidTest, KeywayRemovesItsDocumentedSlot) {
    ShaftGeometry geometry = sections({{60, 15, 15}});
    const KeywayGeometry keyway{"kw_1", 10, 28, 8, 5, 15};
    geometry.keyways.push_back(keyway);
    const SolidMeasures m = build(geometry);
    ASSERT_TRUE(m.valid);
    EXPECT_NEAR(m.volume, kPi * 225 * 60 - removedBy(keyway), 1e-6 * kPi * 225 * 60);
    EXPECT_NEAR(m.box[4], 15.0, 1e-6); // the sides of the slot keep the top of the shaft
}

TEST_F(ShaftSolidTest, LocknutSlotRunsOutOnItsRadius) {
    ShaftGeometry geometry = sections({{30, 14, 14}});
    const LocknutGrooveGeometry groove{"lockwayr_1", true, 30, 7, 5, 2, 2, 14};
    geometry.locknutGrooves.push_back(groove);
    const SolidMeasures m = build(geometry);
    ASSERT_TRUE(m.valid);
    EXPECT_NEAR(m.volume, kPi * 196 * 30 - removedBy(groove), 2e-5 * kPi * 196 * 30);
}

// A shaft with steps clear of its features is cut in pieces side by side and joined again: the
// joined solid has the closed-form volume and exactly the faces of a shaft modelled in one piece
// (no disc left inside, no face split at a parting).
TEST_F(ShaftSolidTest, ShaftCutInPiecesJoinsWithoutASeam) {
    ShaftGeometry geometry = sections({{60, 15, 15}, {60, 12, 12}, {60, 15, 15}, {40, 10, 10}});
    const KeywayGeometry left{"kw_1", 10, 28, 8, 5, 15};
    const LocknutGrooveGeometry middle{"lockway_1", false, 60, 7, 5, 2, 2, 12};
    const KeywayGeometry right{"kw_2", 130, 40, 8, 5, 15};
    const KeywayGeometry end{"kw_3", 190, 20, 6, 3, 10};
    geometry.keyways = {left, right, end};
    geometry.locknutGrooves = {middle};
    const SolidMeasures m = build(geometry);
    ASSERT_TRUE(m.valid);
    EXPECT_EQ(m.solids, 1);
    const double shaft = kPi * (225 * 60 + 144 * 60 + 225 * 60 + 100 * 40);
    EXPECT_NEAR(m.volume, shaft - removedBy(left) - removedBy(middle) - removedBy(right) - removedBy(end),
                2e-5 * shaft);
    // Two end discs, four mantles and three steps; five faces for each keyway; the locknut slot's
    // bottom, sides and run-out, the larger neighbour's end showing at its open end, and the step
    // face parted where the slot's open end lies in its plane.
    EXPECT_EQ(m.faces, 2 + 4 + 3 + 3 * 5 + 4 + 2);
}

// A locknut slot's cutter never reaches into the next section: a short undercut below the slot's
// bottom before a shoulder (thread Ø30, undercut Ø22 × 3 mm, shoulder Ø40: the shoulder was
// notched 3 mm deep), and a cone that starts below the bottom and rises above it.
TEST_F(ShaftSolidTest, LocknutCutterStaysInItsSection) {
    ShaftGeometry undercut = sections({{20, 15, 15}, {3, 11, 11}, {10, 20, 20}});
    const LocknutGrooveGeometry thread{"lockwayr_1", true, 20, 8, 7.5, 3, 3, 15};
    undercut.locknutGrooves.push_back(thread);
    ShaftGeometry cone = sections({{10, 20, 11}, {20, 15, 15}});
    const LocknutGrooveGeometry left{"lockway_1", false, 10, 8, 7.5, 3, 3, 15};
    cone.locknutGrooves.push_back(left);
    const SolidCase cases[] = {
        {"undercut before a shoulder", undercut, kPi * (225 * 20 + 121 * 3 + 400 * 10) - removedBy(thread),
         0},
        {"cone rising past the bottom", cone, frustumVolume(10, 20, 11) + kPi * 225 * 20 - removedBy(left),
         0},
    };
    expectValidWithVolume(cases);
}

// Slots without a flat bottom (the run-out exactly as long as the slot) or with a flat of 1e-6 mm,
// and radii a few nanometres apart (a slot's bottom and the neighbour's radius, a ring groove's
// bottom and the next section, two sections): each builds one valid solid of the expected volume.
TEST_F(ShaftSolidTest, DegenerateButValidDesignsBuild) {
    const auto slotCase = [](const char* name, double neighbour, const LocknutGrooveGeometry& slot) {
        ShaftGeometry geometry = sections({{20, 15, 15}, {10, neighbour, neighbour}});
        geometry.locknutGrooves.push_back(slot);
        return SolidCase{name, geometry, kPi * (225 * 20 + neighbour * neighbour * 10) - removedBy(slot), 0};
    };
    // Run-out of radius 13.25 and depth 2: exactly 7 mm long.
    const LocknutGrooveGeometry noFlat{"lockwayr_1", true, 20, 7, 5, 2, 13.25, 15};
    const LocknutGrooveGeometry tinyFlat{"lockwayr_1", true, 20, 2.000001, 5, 2, 2, 15};
    ShaftGeometry groove = sections({{20, 15, 15}, {10, 12.000000015, 12.000000015}});
    groove.ringGrooves.push_back({"rw_1", 17, 3, 12, 15});
    const SolidCase cases[] = {
        slotCase("no flat bottom, shoulder above", 20, noFlat),
        slotCase("no flat bottom, neighbour below", 10, noFlat),
        slotCase("flat of 1e-6 mm", 20, tinyFlat),
        slotCase("bottom 15 nm below the neighbour", 13.000000015, noFlat),
        slotCase("bottom 15 nm above the neighbour", 12.999999985, noFlat),
        slotCase("bottom at the neighbour", 13, noFlat),
        {"groove bottom 15 nm from the neighbour", groove, kPi * (225 * 20 - (225 - 144) * 3 + 144 * 10), 0},
        {"sections 15 nm apart", sections({{20, 15, 15}, {10, 15.000000015, 15.000000015}}), kPi * 225 * 30,
         0},
    };
    expectValidWithVolume(cases);
}

// On a shaft 100 km long a collar 0.05 mm wide stays a collar, and a keyway 0.05 mm beyond its
// section is refused: the tolerance is in millimetres, not relative to the length.
TEST_F(ShaftSolidTest, LongShaftKeepsItsSmallFeatures) {
    const double length = 1e8;
    const SolidMeasures m = build(sections({{length, 50, 50}, {0.05, 51, 51}, {10, 50, 50}}));
    EXPECT_TRUE(m.valid);
    EXPECT_EQ(m.faces, 2 + 3 + 2); // end discs, mantles, the collar's two sides
    ShaftGeometry keyway = sections({{length, 50, 50}, {20, 60, 60}});
    keyway.keyways.push_back({"kw_1", length - 20, 20.05, 10, 5, 50});
    try {
        store.buildGeometry("Part", keyway);
        ADD_FAILURE() << "built";
    } catch (const PartBuildError& error) {
        EXPECT_EQ(error.number(), PartFailure::FeatureDoesNotFit) << error.what();
    }
}

TEST_F(ShaftSolidTest, FeaturesThatCannotBeBuiltFailWithTheirNumber) {
    struct Failure {
        const char* name;
        ShaftGeometry geometry;
        int16_t number;
    };
    ShaftGeometry deepKeyway = sections({{40, 10, 10}});
    deepKeyway.keyways.push_back({"kw_1", 5, 20, 6, 20, 10});
    ShaftGeometry wideGroove = sections({{10, 10, 10}, {10, 12, 12}});
    wideGroove.ringGrooves.push_back({"rw_1", 8, 4, 8, 10});
    ShaftGeometry shallowGroove = sections({{10, 10, 10}});
    shallowGroove.ringGrooves.push_back({"rw_1", 2, 2, 10, 10});
    ShaftGeometry shortKeyway = sections({{40, 10, 10}});
    shortKeyway.keyways.push_back({"kw_1", 5, 4, 6, 2, 10});
    ShaftGeometry longLocknut = sections({{10, 10, 10}});
    longLocknut.locknutGrooves.push_back({"lockway_1", false, 0, 12, 4, 2, 2, 10});
    ShaftGeometry noLength = sections({{0, 10, 10}});
    const Failure failures[] = {
        {"no section", ShaftGeometry{}, PartFailure::BadSection},
        {"section without length", noLength, PartFailure::BadSection},
        {"keyway deeper than the diameter", deepKeyway, PartFailure::FeatureDoesNotFit},
        {"groove wider than its section", wideGroove, PartFailure::FeatureDoesNotFit},
        {"groove bottom at the surface", shallowGroove, PartFailure::FeatureDoesNotFit},
        {"keyway shorter than wide", shortKeyway, PartFailure::FeatureDoesNotFit},
        {"locknut slot longer than its section", longLocknut, PartFailure::FeatureDoesNotFit},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        try {
            store.buildGeometry("Part", f.geometry);
            ADD_FAILURE() << "built";
        } catch (const PartBuildError& error) {
            EXPECT_EQ(error.number(), f.number) << error.what();
        }
    }
}

} // namespace
} // namespace zelm
