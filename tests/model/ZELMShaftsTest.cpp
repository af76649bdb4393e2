// The shaft assembly: default shaft, slots, write checks and every operation with its refusals.
#include "model/ZELMShafts.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace zelm;

namespace {

// (ElementNumber, distance) of every load station in slot order.
std::vector<std::pair<int16_t, double>> loadPositions(const ZELMShafts& model) {
    std::vector<std::pair<int16_t, double>> out;
    for (int16_t i = 1; i <= model.LoadCount(); ++i) {
        out.emplace_back(model.Loads(i).ElementNumber(), model.Loads(i).loadDistance());
    }
    return out;
}

void placeLoads(ZELMShafts& model, const std::vector<std::pair<int16_t, double>>& positions) {
    model.setLoadCount(static_cast<int16_t>(positions.size()));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        auto& load = model.Loads(static_cast<int16_t>(i + 1));
        load.setElementNumber(positions[i].first);
        load.setloadDistance(positions[i].second);
    }
}

void expectIndexError(const std::function<void()>& action) {
    try {
        action();
        FAIL() << "no error";
    } catch (const ZelmError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::IndexOutOfRange);
    }
}

} // namespace

TEST(DefaultShaft, HoldsSixSectionsTwoSupportsAndOneLoad) {
    const ZELMShafts model;
    ASSERT_EQ(model.Count(), 6);
    ASSERT_EQ(model.SupportCount(), 2);
    ASSERT_EQ(model.LoadCount(), 1);

    struct Row {
        int32_t type;
        double diameter, length;
        int16_t side;
    };
    const Row rows[] = {{kKeyway, 0.022, 0.034, -1},     {kLocknutGroove, 0.028, 0.02, 0},
                        {kSimpleShaft, 0.034, 0.008, 0}, {kSimpleShaft, 0.04, 0.006, 0},
                        {kKeyway, 0.03, 0.04, 0},        {kRingGroove, 0.025, 0.012, -1}};
    double total = 0.0;
    for (int16_t i = 1; i <= 6; ++i) {
        const auto& s = model.Section1(i);
        const Row& row = rows[i - 1];
        EXPECT_EQ(s.SectionType(), row.type) << i;
        EXPECT_EQ(s.Diameter(), row.diameter) << i;
        EXPECT_EQ(s.Length(), row.length) << i;
        EXPECT_EQ(s.FeatureSide(), row.side) << i;
        total += s.Length();
    }
    EXPECT_DOUBLE_EQ(total, 0.12);

    const auto& keyway = model.Section1(1);
    EXPECT_EQ(keyway.KeywayWidth(), 0.008);
    EXPECT_EQ(keyway.KeywayDepth(), 0.0099);
    EXPECT_EQ(keyway.KeywayLength(), 0.028);
    EXPECT_EQ(keyway.DistanceFromEdge(), 0.003);
    EXPECT_EQ(keyway.GrooveWidth(), 0.0);
    const auto& locknut = model.Section1(2);
    EXPECT_EQ(locknut.GrooveWidth(), 0.005);
    EXPECT_EQ(locknut.GrooveDepth(), 0.002);
    EXPECT_EQ(locknut.ActiveGrooveLength(), 0.007);
    EXPECT_EQ(locknut.Radius(), 0.002);
    EXPECT_EQ(locknut.ActiveLength(), 0.013);
    EXPECT_EQ(locknut.ThreadLength(), 0.006);
    EXPECT_EQ(model.Section1(5).KeywayDepth(), 0.0099);
    const auto& ring = model.Section1(6);
    EXPECT_EQ(ring.LengthN(), 0.0018);
    EXPECT_EQ(ring.GrooveWidth(), 0.0012);
    EXPECT_EQ(ring.GrooveDiameter(), 0.021);
    EXPECT_EQ(ring.ActiveLength(), 0.009);
    EXPECT_EQ(ring.SecondConeDiameter(), 0.0);

    EXPECT_EQ(model.Supports(1).ElementNumber(), 1);
    EXPECT_EQ(model.Supports(1).SupportDistance(), 0.0);
    EXPECT_EQ(model.Supports(1).AxiallyRigid(), kTrue);
    EXPECT_EQ(model.Supports(2).ElementNumber(), 6);
    EXPECT_EQ(model.Supports(2).SupportDistance(), 0.012);
    EXPECT_EQ(model.Supports(2).AxiallyRigid(), kFalse);
    EXPECT_EQ(model.Loads(1), [] {
        ShaftsLoads load;
        load.setElementNumber(3);
        load.setloadDistance(0.004);
        return load;
    }());
    EXPECT_EQ(model.nextSupportDistance(), 0.012);
    EXPECT_EQ(model.nextLoadDistance(), 0.0);

    EXPECT_FALSE(model.sectionSlotFilled(7));
    EXPECT_FALSE(model.supportSlotFilled(3));
    EXPECT_FALSE(model.loadSlotFilled(2));
    EXPECT_EQ(model.currentUOM(), nullptr);
}

TEST(Slots, EmptySlotYieldsZeroRecordThatIsKept) {
    ZELMShafts model;
    EXPECT_EQ(model.Section1(25), ShaftsSections{});
    EXPECT_TRUE(model.sectionSlotFilled(25));
    model.Section1(25).setDiameter(0.05);
    EXPECT_EQ(model.Section1(25).Diameter(), 0.05);

    const ZELMShafts& readOnly = model;
    EXPECT_EQ(readOnly.Loads(15), ShaftsLoads{});
    EXPECT_TRUE(model.loadSlotFilled(15));

    ShaftsSupports replacement;
    replacement.setElementNumber(4);
    model.Supports(4) = replacement;
    EXPECT_EQ(model.Supports(4).ElementNumber(), 4);
    EXPECT_EQ(model.SupportCount(), 2) << "assigning a slot changes no count";
}

TEST(Slots, IndexOutsideCapacityIsAnError) {
    ZELMShafts model;
    for (int16_t index : {int16_t{0}, int16_t{26}, int16_t{-1}}) {
        expectIndexError([&] { model.Section1(index); });
    }
    expectIndexError([&] { model.Supports(5); });
    expectIndexError([&] { model.Supports(0); });
    expectIndexError([&] { model.Loads(16); });
    expectIndexError([&] { model.sectionSlotFilled(26); });
}

TEST(Slots, CountsArePlainProperties) {
    ZELMShafts model;
    model.setCount(2);
    model.setSupportCount(4);
    model.setLoadCount(15);
    EXPECT_EQ(model.Count(), 2);
    EXPECT_EQ(model.Section1(6).Length(), 0.012) << "records above the count stay";
    EXPECT_FALSE(model.supportSlotFilled(3));
}

TEST(WriteChecks, DimensionsMustBePositiveAndDistancesNotNegative) {
    ShaftsSections section;
    section.setDiameter(0.02);
    section.setDiameter(0.0);
    section.setDiameter(-0.01);
    section.setDiameter(std::nan(""));
    EXPECT_EQ(section.Diameter(), 0.02);
    // Every double field of a section has the same check.
    using Setter = void (ShaftsSections::*)(double);
    using Getter = double (ShaftsSections::*)() const;
    const std::pair<Setter, Getter> fields[] = {
        {&ShaftsSections::setLength, &ShaftsSections::Length},
        {&ShaftsSections::setLengthN, &ShaftsSections::LengthN},
        {&ShaftsSections::setGrooveWidth, &ShaftsSections::GrooveWidth},
        {&ShaftsSections::setGrooveDiameter, &ShaftsSections::GrooveDiameter},
        {&ShaftsSections::setActiveLength, &ShaftsSections::ActiveLength},
        {&ShaftsSections::setKeywayWidth, &ShaftsSections::KeywayWidth},
        {&ShaftsSections::setKeywayDepth, &ShaftsSections::KeywayDepth},
        {&ShaftsSections::setKeywayLength, &ShaftsSections::KeywayLength},
        {&ShaftsSections::setDistanceFromEdge, &ShaftsSections::DistanceFromEdge},
        {&ShaftsSections::setGrooveDepth, &ShaftsSections::GrooveDepth},
        {&ShaftsSections::setActiveGrooveLength, &ShaftsSections::ActiveGrooveLength},
        {&ShaftsSections::setRadius, &ShaftsSections::Radius},
        {&ShaftsSections::setThreadLength, &ShaftsSections::ThreadLength},
        {&ShaftsSections::setSecondConeDiameter, &ShaftsSections::SecondConeDiameter},
    };
    for (const auto& [set, get] : fields) {
        (section.*set)(0.003);
        (section.*set)(0.0);
        (section.*set)(-1.0);
        EXPECT_EQ((section.*get)(), 0.003);
    }
    section.setFeatureSide(5);
    section.setSectionType(-7);
    EXPECT_EQ(section.FeatureSide(), 5);
    EXPECT_EQ(section.SectionType(), -7);

    ShaftsSupports support;
    support.setSupportDistance(0.01);
    support.setSupportDistance(0.0);
    EXPECT_EQ(support.SupportDistance(), 0.0);
    support.setSupportDistance(-0.001);
    EXPECT_EQ(support.SupportDistance(), 0.0);
    support.setReaction_XYPlane(-5.0);
    EXPECT_EQ(support.Reaction_XYPlane(), -5.0);

    ShaftsLoads load;
    load.setloadDistance(0.02);
    load.setloadDistance(-0.001);
    EXPECT_EQ(load.loadDistance(), 0.02);
    load.setloadDistance(0.0);
    EXPECT_EQ(load.loadDistance(), 0.0);
    load.setRadialForce_XZPlane(-100.0);
    EXPECT_EQ(load.RadialForce_XZPlane(), -100.0);
}

TEST(AddSection, InsertsBeforeAndShiftsTheRest) {
    ZELMShafts model;
    const ZELMShafts before = model;
    EXPECT_EQ(model.AddSection(3, 0), 1);
    EXPECT_EQ(model.Count(), 7);
    const auto& fresh = model.Section1(3);
    EXPECT_EQ(fresh.SectionType(), kSimpleShaft);
    EXPECT_EQ(fresh.Diameter(), 0.028);
    EXPECT_EQ(fresh.Length(), 0.026);
    EXPECT_EQ(fresh.FeatureSide(), 0);
    EXPECT_EQ(fresh.KeywayWidth(), 0.0);
    for (int16_t i = 3; i <= 6; ++i) {
        EXPECT_EQ(model.Section1(i + 1), before.Section1(i)) << i;
    }
    EXPECT_EQ(model.Section1(2), before.Section1(2));
    EXPECT_EQ(model.Supports(2).ElementNumber(), 6) << "supports are not moved";
    EXPECT_EQ(model.nextSupportDistance(), 0.012);
}

TEST(AddSection, AppendsAfterTheLastSection) {
    ZELMShafts model;
    EXPECT_EQ(model.AddSection(6, 1), 1);
    EXPECT_EQ(model.Count(), 7);
    EXPECT_EQ(model.Section1(7).Length(), 0.026);
    EXPECT_EQ(model.Section1(6).SectionType(), kRingGroove);
    EXPECT_EQ(model.nextSupportDistance(), 0.026);
}

TEST(AddSection, RefusesAnUnknownSideAndAFullShaft) {
    ZELMShafts model;
    const ZELMShafts before = model;
    EXPECT_EQ(model.AddSection(1, 2), 0);
    EXPECT_EQ(model.Count(), 6);
    EXPECT_EQ(model.Section1(1), before.Section1(1));

    while (model.Count() < 25) {
        ASSERT_EQ(model.AddSection(model.Count(), 1), 1);
    }
    EXPECT_EQ(model.AddSection(1, 0), -2);
    EXPECT_EQ(model.AddSection(1, 1), -2);
    EXPECT_EQ(model.Count(), 25);
}

TEST(AddSection, BadIndexThrowsWithoutChangingAnything) {
    ZELMShafts model;
    const ZELMShafts before = model;
    expectIndexError([&] { model.AddSection(0, 0); });
    expectIndexError([&] { model.AddSection(25, 1); });
    EXPECT_EQ(model.Count(), 6);
    for (int16_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(model.Section1(i), before.Section1(i));
    }
}

TEST(RemoveSection, ShiftsDownAndEmptiesTheLastSlot) {
    ZELMShafts model;
    const ZELMShafts before = model;
    EXPECT_EQ(model.RemoveSection(2), 1);
    EXPECT_EQ(model.Count(), 5);
    EXPECT_EQ(model.Section1(1), before.Section1(1));
    for (int16_t i = 2; i <= 5; ++i) {
        EXPECT_EQ(model.Section1(i), before.Section1(i + 1)) << i;
    }
    EXPECT_FALSE(model.sectionSlotFilled(6));
    EXPECT_EQ(model.nextSupportDistance(), 0.012);
}

TEST(RemoveSection, LastSectionLeavesSupportPointingPastTheEnd) {
    ZELMShafts model;
    EXPECT_EQ(model.RemoveSection(6), 1);
    EXPECT_EQ(model.Count(), 5);
    EXPECT_EQ(model.Supports(2).ElementNumber(), 6);
    EXPECT_EQ(model.nextSupportDistance(), 0.04);
}

TEST(RemoveSection, RefusesTheOnlySection) {
    ZELMShafts model;
    while (model.Count() > 1) {
        ASSERT_EQ(model.RemoveSection(1), 1);
    }
    EXPECT_EQ(model.RemoveSection(1), -2);
    EXPECT_EQ(model.Count(), 1);
    EXPECT_EQ(model.Section1(1).SectionType(), kRingGroove);
}

TEST(Removal, BadIndexThrowsWithoutChangingAnything) {
    ZELMShafts model;
    model.AddSupport();
    model.AddLoad();
    const ZELMShafts before = model;
    const std::function<void()> removals[] = {
        [&] { model.RemoveSection(0); }, [&] { model.RemoveSection(26); }, [&] { model.RemoveSupport(0); },
        [&] { model.RemoveSupport(5); }, [&] { model.RemoveLoad(0); },     [&] { model.RemoveLoad(16); },
    };
    for (const auto& remove : removals) {
        expectIndexError(remove);
    }
    EXPECT_EQ(model.Count(), 6);
    EXPECT_EQ(model.SupportCount(), 3);
    EXPECT_EQ(model.LoadCount(), 2);
    for (int16_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(model.Section1(i), before.Section1(i)) << i;
    }
    for (int16_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(model.Supports(i), before.Supports(i)) << i;
    }
    EXPECT_EQ(loadPositions(model), loadPositions(before));
    EXPECT_EQ(model.nextSupportDistance(), before.nextSupportDistance());
    EXPECT_EQ(model.nextLoadDistance(), before.nextLoadDistance());
}

TEST(Removal, IndexAboveTheCountRemovesTheLastItem) {
    ZELMShafts model;
    const ZELMShafts before = model;
    EXPECT_EQ(model.RemoveSection(9), 1);
    EXPECT_EQ(model.Count(), 5);
    EXPECT_EQ(model.Section1(5), before.Section1(5));
    EXPECT_FALSE(model.sectionSlotFilled(6));
    EXPECT_EQ(model.nextSupportDistance(), 0.04);
}

TEST(AddLoad, FourteenLoadsFitAndStandOneMillimetreApart) {
    ZELMShafts model;
    for (int call = 1; call <= 14; ++call) {
        ASSERT_EQ(model.AddLoad(), 1) << call;
        ASSERT_EQ(model.LoadCount(), call + 1);
        EXPECT_EQ(model.Loads(model.LoadCount()).ElementNumber(), 3) << "the default load stays last";
    }
    EXPECT_EQ(model.AddLoad(), -2);
    EXPECT_EQ(model.LoadCount(), 15);
    for (int16_t i = 1; i <= 14; ++i) {
        EXPECT_EQ(model.Loads(i).ElementNumber(), 1);
        EXPECT_NEAR(model.Loads(i).loadDistance(), 0.001 * (i - 1), 1e-15) << i;
        EXPECT_EQ(model.Loads(i).Torque(), 0.0);
    }
    EXPECT_EQ(model.Loads(15).loadDistance(), 0.004);
    EXPECT_NEAR(model.nextLoadDistance(), 0.014, 1e-15);
}

TEST(AddLoad, TheAddedStationIsFollowedThroughTheOrdering) {
    ZELMShafts model;
    EXPECT_EQ(model.addedLoad(), 0);
    // Stations on sections 2 and 1 that the new ones (section 1, 0 and 1 mm) pass in the order.
    model.setLoadCount(2);
    model.Loads(1).setElementNumber(2);
    model.Loads(2).setElementNumber(1);
    model.Loads(2).setloadDistance(0.0005);
    ASSERT_EQ(model.AddLoad(), 1);
    EXPECT_EQ(model.addedLoad(), 1);
    EXPECT_EQ(model.Loads(1).loadDistance(), 0.0);
    ASSERT_EQ(model.AddLoad(), 1);
    EXPECT_EQ(model.addedLoad(), 3);
    EXPECT_EQ(model.Loads(3).loadDistance(), 0.001);
    EXPECT_EQ(model.Loads(4).ElementNumber(), 2);
    // Ordering an ordered list follows a station to its own place.
    for (int16_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(model.ArrangeLoadsAscendingOrder(i), i);
    }
    model.Loads(1).setElementNumber(3);
    EXPECT_EQ(model.ArrangeLoadsAscendingOrder(1), 4);
}

TEST(RemoveLoad, ShiftsOrdersAndStepsTheNextDistanceBack) {
    ZELMShafts model;
    EXPECT_EQ(model.RemoveLoad(1), -2);
    model.AddLoad();
    model.AddLoad();
    model.Loads(2).setTorque(7.0);
    EXPECT_EQ(model.RemoveLoad(1), 1);
    EXPECT_EQ(model.LoadCount(), 2);
    EXPECT_EQ(model.Loads(1).Torque(), 7.0);
    EXPECT_EQ(model.Loads(2).ElementNumber(), 3);
    EXPECT_FALSE(model.loadSlotFilled(3));
    EXPECT_NEAR(model.nextLoadDistance(), 0.001, 1e-15);
}

TEST(Supports, AddAndRemoveKeepOneRigidSupport) {
    ZELMShafts model;
    EXPECT_EQ(model.RemoveSupport(1), -2);
    EXPECT_EQ(model.AddSupport(), 1);
    EXPECT_EQ(model.SupportCount(), 3);
    // The new support stands 1 mm left of the end on the last section, so before support 2.
    EXPECT_EQ(model.Supports(2).ElementNumber(), 6);
    EXPECT_NEAR(model.Supports(2).SupportDistance(), 0.011, 1e-15);
    EXPECT_EQ(model.Supports(2).AxiallyRigid(), kFalse);
    EXPECT_EQ(model.AddSupport(), 1);
    EXPECT_EQ(model.AddSupport(), -2);
    EXPECT_EQ(model.SupportCount(), 4);

    EXPECT_EQ(model.RemoveSupport(1), 1) << "removing the rigid support";
    EXPECT_EQ(model.SupportCount(), 3);
    EXPECT_EQ(model.Supports(1).AxiallyRigid(), kTrue);
    EXPECT_NEAR(model.Supports(1).SupportDistance(), 0.010, 1e-15);
    EXPECT_FALSE(model.supportSlotFilled(4));
    EXPECT_NEAR(model.nextSupportDistance(), 0.011, 1e-15);
}

TEST(Ordering, BySectionThenDistance) {
    ZELMShafts model;
    placeLoads(model, {{2, 0.01}, {1, 0.02}, {2, 0.005}});
    model.ArrangeLoadsAscendingOrder();
    const std::vector<std::pair<int16_t, double>> expected{{1, 0.02}, {2, 0.005}, {2, 0.01}};
    EXPECT_EQ(loadPositions(model), expected);

    model.setSupportCount(3);
    model.Supports(1).setElementNumber(5);
    model.Supports(2).setElementNumber(1);
    model.Supports(2).setSupportDistance(0.03);
    model.Supports(3).setElementNumber(1);
    model.Supports(3).setSupportDistance(0.01);
    model.ArrangeSupportsAscendingOrder();
    EXPECT_EQ(model.Supports(1).SupportDistance(), 0.01);
    EXPECT_EQ(model.Supports(2).SupportDistance(), 0.03);
    EXPECT_EQ(model.Supports(3).ElementNumber(), 5);
}

TEST(Ordering, EqualKeysKeepThePassOneOrder) {
    ZELMShafts model;
    placeLoads(model, {{2, 0.0}, {2, 0.0}, {1, 0.0}});
    model.Loads(1).setTorque(1);
    model.Loads(2).setTorque(2);
    model.Loads(3).setTorque(3);
    model.ArrangeLoadsAscendingOrder();
    // Pass one exchanges slots 1 and 3, which moves the first equal station past the second;
    // pass two never exchanges equal distances.
    EXPECT_EQ(model.Loads(1).Torque(), 3);
    EXPECT_EQ(model.Loads(2).Torque(), 2);
    EXPECT_EQ(model.Loads(3).Torque(), 1);
}

TEST(AxiallyRigid, TwoSupportsTakeOppositeFlags) {
    struct Case {
        int16_t changed;
        Flag newValue;
        Flag otherBefore;
        Flag otherAfter;
    };
    // After a change of support 1, support 2 takes the opposite of its former value; after a
    // change of support 2, support 1 takes the opposite of support 2's new value.
    const Case cases[] = {
        {1, kFalse, kFalse, kTrue}, {1, kTrue, kTrue, kFalse},  {1, kTrue, kFalse, kTrue},
        {2, kTrue, kTrue, kFalse},  {2, kFalse, kFalse, kTrue}, {2, kTrue, kFalse, kFalse},
    };
    for (const Case& c : cases) {
        ZELMShafts model;
        const int16_t other = c.changed == 1 ? 2 : 1;
        model.Supports(other).setAxiallyRigid(c.otherBefore);
        model.Supports(c.changed).setAxiallyRigid(c.newValue);
        model.CheckSupportsAxiallyRigid(c.changed);
        EXPECT_EQ(model.Supports(c.changed).AxiallyRigid(), c.newValue);
        EXPECT_EQ(model.Supports(other).AxiallyRigid(), c.otherAfter)
            << "changed " << c.changed << " to " << c.newValue << ", other was " << c.otherBefore;
    }
}

TEST(AxiallyRigid, UsesTheLastSupportsFlagAsOnEntry) {
    ZELMShafts model;
    model.setSupportCount(3);
    model.Supports(1).setAxiallyRigid(kTrue);
    model.Supports(2).setAxiallyRigid(kTrue);
    model.Supports(3).setAxiallyRigid(kTrue);
    model.CheckSupportsAxiallyRigid(2);
    // Support 3 is cleared in step one; step two must not then run on its new value.
    EXPECT_EQ(model.Supports(1).AxiallyRigid(), kFalse);
    EXPECT_EQ(model.Supports(2).AxiallyRigid(), kTrue);
    EXPECT_EQ(model.Supports(3).AxiallyRigid(), kFalse);

    model.Supports(3).setAxiallyRigid(1);
    model.CheckSupportsAxiallyRigid(1);
    EXPECT_EQ(model.Supports(1).AxiallyRigid(), kFalse) << "another flag value changes nothing";
    EXPECT_EQ(model.Supports(2).AxiallyRigid(), kTrue);
}

TEST(Torque, MustBalanceWithinABillionthOfTheirSizes) {
    struct Case {
        std::vector<double> torques;
        int16_t result;
    };
    // 0.1 + 0.2 - 0.3 is 5.6e-17 in binary: balanced as typed.
    const Case cases[] = {
        {{0.0}, 1},
        {{5.0, -5.0}, 1},
        {{5.0, -4.999}, -1},
        {{0.1, 0.2, -0.3}, 1},
        {{-0.3, 0.1, 0.2}, 1},
        {{1e-300}, -1},
        {{2, -3, 1}, 1},
        {{1000, -1000.00001}, -1},
        {{1000, -1000.0000000001}, 1},
    };
    for (const Case& c : cases) {
        ZELMShafts model;
        model.setLoadCount(static_cast<int16_t>(c.torques.size()));
        for (std::size_t i = 0; i < c.torques.size(); ++i) {
            model.Loads(static_cast<int16_t>(i + 1)).setTorque(c.torques[i]);
        }
        EXPECT_EQ(model.CheckTorque(), c.result) << c.torques.size() << " loads, first " << c.torques[0];
    }
}
