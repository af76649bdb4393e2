// The section list: type changes with their limits and defaults, diameter and length follow-ups,
// the feature dimension rules and the section commands.
#include "DesignerFixture.h"

#include <cctype>
#include <cmath>

namespace zelm::testing {
namespace {

constexpr double kTol = 1e-12;

class SectionEditingTest : public DesignerTest {
protected:
    // New simple sections at the right end of the shaft.
    void appendSections(int n) {
        for (int i = 0; i < n; ++i) {
            showSection(model().Count());
            window->btnAddAfter_Click();
        }
    }
};

TEST_F(SectionEditingTest, LoadShowsSectionOneWithItsKeywayRows) {
    open();
    ASSERT_TRUE(window->loaded());
    EXPECT_EQ(window->loadStatus, 1);
    EXPECT_EQ(window->cboSection.text(), "1");
    ASSERT_EQ(sections.rows().size(), 7u);
    EXPECT_EQ(sections.getCell(row(sections, 1), 1).choiceIndex, kKeyway);
    EXPECT_EQ(sectionCell(2), "22.000 mm");
    EXPECT_EQ(sectionCell(4), "8.000 mm");
    EXPECT_TRUE(window->optFeatureSide[1].value); // section 1 measures from the right
    EXPECT_EQ(window->imageSectionType, SectionTypePicture::Keyway);
}

TEST_F(SectionEditingTest, TypeChangesOfSectionThreeApplyTheDefaults) {
    open();
    showSection(3);
    chooseSectionType(kRingGroove);
    EXPECT_EQ(section(3).SectionType(), kRingGroove);
    EXPECT_NEAR(section(3).LengthN(), 0.0012, kTol);
    EXPECT_NEAR(section(3).GrooveWidth(), 0.0012, kTol);
    EXPECT_NEAR(section(3).GrooveDiameter(), 0.03128, kTol);
    EXPECT_NEAR(section(3).ActiveLength(), 0.0056, kTol);
    EXPECT_EQ(sections.rows().size(), 7u);
    EXPECT_TRUE(window->optFeatureSide[0].enabled);

    chooseSectionType(kKeyway);
    EXPECT_NEAR(section(3).KeywayWidth(), 0.0015, kTol);
    EXPECT_NEAR(section(3).KeywayDepth(), 0.0102, kTol);
    EXPECT_NEAR(section(3).KeywayLength(), 0.002, kTol);
    EXPECT_NEAR(section(3).DistanceFromEdge(), 0.0002, kTol);
    EXPECT_EQ(window->imageSectionType, SectionTypePicture::Keyway);

    chooseSectionType(kCone);
    EXPECT_NEAR(section(3).SecondConeDiameter(), 1.2 * 0.034, kTol);
    EXPECT_FALSE(window->optFeatureSide[0].enabled);
    EXPECT_EQ(sections.rows().size(), 4u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SectionEditingTest, AFifthRingGrooveOrKeywayIsRefusedWithItsMessage) {
    open();
    for (int16_t s : {2, 3, 4}) { // with section 6: four ring grooves
        showSection(s);
        chooseSectionType(kRingGroove);
    }
    showSection(5);
    chooseSectionType(kRingGroove);
    EXPECT_EQ(messages.shown.back(), std::make_pair(int16_t{132}, MessageIcon::Error));
    EXPECT_EQ(section(5).SectionType(), kSimpleShaft);
    EXPECT_EQ(sections.rows().size(), 3u);

    for (int16_t s : {2, 3}) { // with sections 1 and 5... section 5 is simple now: 1, 2, 3 keyways
        showSection(s);
        chooseSectionType(kKeyway);
    }
    showSection(5);
    chooseSectionType(kKeyway); // the fourth
    EXPECT_EQ(section(5).SectionType(), kKeyway);
    showSection(4);
    chooseSectionType(kKeyway);
    EXPECT_EQ(messages.shown.back(), std::make_pair(int16_t{131}, MessageIcon::Error));
    EXPECT_EQ(section(4).SectionType(), kSimpleShaft);
}

TEST_F(SectionEditingTest, LocknutGroovesGoToTheSideWithRoom) {
    open();
    // Seven more sections: the default shaft's section 2 is a locknut groove on the left.
    appendSections(7);
    for (int16_t s : {7, 8, 9}) {
        showSection(s);
        chooseSectionType(kLocknutGroove);
        EXPECT_EQ(section(s).FeatureSide(), 0);
    }
    showSection(10);
    chooseSectionType(kLocknutGroove); // four on the left: the right side
    EXPECT_EQ(section(10).SectionType(), kLocknutGroove);
    EXPECT_EQ(section(10).FeatureSide(), -1);
    EXPECT_TRUE(window->optFeatureSide[1].value);
    for (int16_t s : {11, 12, 13}) {
        showSection(s);
        chooseSectionType(kLocknutGroove);
    }
    EXPECT_EQ(section(13).FeatureSide(), -1);
    showSection(3);
    chooseSectionType(kLocknutGroove); // four on each side: silently a simple shaft
    EXPECT_EQ(section(3).SectionType(), kSimpleShaft);
    EXPECT_TRUE(messages.shown.empty());

    // Switching a left locknut groove to the full right side.
    showSection(7);
    window->selectFeatureSide(1);
    EXPECT_EQ(messages.shown.back(), std::make_pair(int16_t{134}, MessageIcon::Error));
    EXPECT_EQ(section(7).SectionType(), kSimpleShaft);
    EXPECT_EQ(sections.rows().size(), 3u);
}

TEST_F(SectionEditingTest, SwitchingToTheLeftWithFourThereShowsMessage133) {
    open();
    appendSections(5);
    for (int16_t s : {7, 8, 9}) {
        showSection(s);
        chooseSectionType(kLocknutGroove);
    }
    showSection(10);
    chooseSectionType(kLocknutGroove);
    ASSERT_EQ(section(10).FeatureSide(), -1);
    window->selectFeatureSide(0);
    EXPECT_EQ(messages.ids(), std::vector<int16_t>{133});
    EXPECT_EQ(section(10).SectionType(), kSimpleShaft);
}

TEST_F(SectionEditingTest, FeatureSideOfAKeywayIsStored) {
    open();
    showSection(5);
    window->selectFeatureSide(1);
    EXPECT_EQ(section(5).FeatureSide(), -1);
    showSection(1);
    EXPECT_TRUE(window->optFeatureSide[1].value);
    showSection(5);
    EXPECT_TRUE(window->optFeatureSide[1].value);
    EXPECT_EQ(section(5).FeatureSide(), -1);
}

TEST_F(SectionEditingTest, ShorterSectionSixMovesSupportTwoAndShrinksTheRingGroove) {
    open();
    showSection(6);
    typeSection(3, "0.002 m");
    EXPECT_NEAR(section(6).Length(), 0.002, kTol);
    EXPECT_NEAR(model().Supports(2).SupportDistance(), 0.002, kTol);
    EXPECT_EQ(supports.getCell(row(supports, 3), 1).text, "2.000 mm");
    EXPECT_NEAR(section(6).LengthN(), 0.0001, kTol);
    EXPECT_NEAR(section(6).GrooveWidth(), 0.0001, kTol);
    EXPECT_NEAR(section(6).ActiveLength(), 0.0018, kTol);
    EXPECT_EQ(sectionCell(3), "2.000 mm");
}

TEST_F(SectionEditingTest, DiameterEditsKeepTheFeatureInside) {
    open();
    typeSection(2, "9"); // the document's unit: mm
    EXPECT_NEAR(section(1).Diameter(), 0.009, kTol);
    EXPECT_NEAR(section(1).KeywayDepth(), 0.0027, kTol);
    EXPECT_NEAR(section(1).KeywayWidth(), 0.008, kTol);

    // 0, a negative value and letters change nothing; the list shows the stored value again.
    for (const char* entry : {"0", "-3", "abc"}) {
        typeSection(2, entry);
        EXPECT_NEAR(section(1).Diameter(), 0.009, kTol) << entry;
        EXPECT_EQ(sectionCell(2), "9.000 mm") << entry;
    }
    EXPECT_TRUE(messages.shown.empty());
}

struct FeatureCase {
    int16_t section;
    int16_t tag;
    const char* entry;
    double (ShaftsSections::*field)() const;
    double expected;
};

class FeatureRuleTest : public DesignerTest, public ::testing::WithParamInterface<FeatureCase> {};

TEST_P(FeatureRuleTest, EntryIsTestedAgainstTheSection) {
    const FeatureCase& c = GetParam();
    open();
    showSection(c.section);
    typeSection(c.tag, c.entry);
    EXPECT_NEAR((section(c.section).*c.field)(), c.expected, kTol);
    EXPECT_TRUE(messages.shown.empty());
}

using S = ShaftsSections;

// e.g. "Section5Row4_0_01m_KeywayWidth": where the entry is typed, the entry, and the value checked.
std::string featureCaseName(const ::testing::TestParamInfo<FeatureCase>& info) {
    const FeatureCase& c = info.param;
    struct FieldName {
        double (S::*field)() const;
        const char* name;
    };
    static const FieldName fields[] = {
        {&S::KeywayWidth, "KeywayWidth"},
        {&S::KeywayLength, "KeywayLength"},
        {&S::KeywayDepth, "KeywayDepth"},
        {&S::DistanceFromEdge, "DistanceFromEdge"},
        {&S::Radius, "Radius"},
        {&S::GrooveDepth, "GrooveDepth"},
        {&S::ThreadLength, "ThreadLength"},
        {&S::ActiveGrooveLength, "ActiveGrooveLength"},
        {&S::ActiveLength, "ActiveLength"},
        {&S::GrooveWidth, "GrooveWidth"},
        {&S::GrooveDiameter, "GrooveDiameter"},
        {&S::LengthN, "LengthN"},
        {&S::Length, "Length"},
    };
    std::string name = "Section" + std::to_string(c.section) + "Row" + std::to_string(c.tag) + "_";
    for (const char* p = c.entry; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += *p;
        } else if (*p == '.') {
            name += '_';
        }
    }
    for (const FieldName& f : fields) {
        if (f.field == c.field) {
            name += std::string("_") + f.name;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    DefaultShaft, FeatureRuleTest,
    ::testing::Values(
        // Section 5, keyway (D 0.03, L 0.04).
        FeatureCase{5, 4, "0.01 m", &S::KeywayWidth, 0.01},
        FeatureCase{5, 4, "0.01 m", &S::KeywayLength, 0.0105},
        FeatureCase{5, 4, "0.01 m", &S::DistanceFromEdge, 0.01475},
        FeatureCase{5, 4, "0.03 m", &S::KeywayWidth, 0.008},
        FeatureCase{5, 4, "0.04 m", &S::KeywayWidth, 0.008},
        FeatureCase{5, 6, "0.038 m", &S::KeywayLength, 0.028},
        FeatureCase{5, 6, "0.005 m", &S::KeywayLength, 0.005},
        FeatureCase{5, 6, "0.005 m", &S::KeywayWidth, 0.0025},
        FeatureCase{5, 5, "0.03 m", &S::KeywayDepth, 0.0099},
        FeatureCase{5, 7, "0.012 m", &S::DistanceFromEdge, 0.003},
        FeatureCase{5, 7, "0.011 m", &S::DistanceFromEdge, 0.011},
        // Section 2, locknut groove (GrooveDepth 0.002, Radius 0.002, ActiveGrooveLength 0.007).
        FeatureCase{2, 7, "0.0015 m", &S::Radius, 0.002},
        FeatureCase{2, 5, "0.003 m", &S::GrooveDepth, 0.003}, FeatureCase{2, 5, "0.003 m", &S::Radius, 0.003},
        FeatureCase{2, 9, "0.007 m", &S::ThreadLength, 0.006},
        FeatureCase{2, 6, "0.005 m", &S::ActiveGrooveLength, 0.005},
        FeatureCase{2, 6, "0.005 m", &S::ActiveLength, 0.015},
        FeatureCase{2, 6, "0.005 m", &S::ThreadLength, 0.0045},
        FeatureCase{2, 8, "0.012 m", &S::ActiveLength, 0.013},
        FeatureCase{2, 4, "0.03 m", &S::GrooveWidth, 0.005},
        // Section 6, ring groove (D 0.025, L 0.012, LengthN 0.0018, GrooveWidth 0.0012).
        FeatureCase{6, 6, "0.003 m", &S::GrooveDiameter, 0.021},
        FeatureCase{6, 6, "0.004 m", &S::GrooveDiameter, 0.004},
        FeatureCase{6, 4, "0.011 m", &S::LengthN, 0.0018},
        FeatureCase{6, 4, "0.003 m", &S::ActiveLength, 0.0078},
        FeatureCase{6, 7, "0.005 m", &S::ActiveLength, 0.009},
        FeatureCase{6, 5, "abc", &S::ActiveLength, 0.009},
        // Section 3 as it comes: a simple shaft has no feature rows to edit.
        FeatureCase{4, 3, "7", &S::Length, 0.007}),
    featureCaseName);

TEST_F(SectionEditingTest, ConeTakesAnySecondDiameter) {
    open();
    showSection(4);
    chooseSectionType(kCone);
    typeSection(4, "0.07 m");
    EXPECT_NEAR(section(4).SecondConeDiameter(), 0.07, kTol);
}

TEST_F(SectionEditingTest, AConeDefaultThatWouldOverflowIsNotApplied) {
    open();
    showSection(4);
    // Typing such a diameter is refused by the host (it cannot be shown in millimetres), but a
    // stored design read back in update mode can still hold it.
    const double diameter = section(4).Diameter();
    typeSection(2, "1.6e308 m");
    EXPECT_EQ(section(4).Diameter(), diameter);
    model().Section1(4).setDiameter(1.6e308);
    ASSERT_EQ(section(4).Diameter(), 1.6e308);
    const double before = section(4).SecondConeDiameter();
    chooseSectionType(kCone);
    EXPECT_EQ(section(4).SectionType(), kCone);
    EXPECT_TRUE(std::isfinite(section(4).SecondConeDiameter()));
    EXPECT_EQ(section(4).SecondConeDiameter(), before);
}

TEST_F(SectionEditingTest, InsertBeforeThreeMovesTheLoadOntoTheNewSection) {
    open();
    showSection(3);
    window->btnAddBefore_Click();
    EXPECT_EQ(model().Count(), 7);
    EXPECT_EQ(section(3).SectionType(), kSimpleShaft);
    EXPECT_NEAR(section(3).Diameter(), 0.028, kTol);
    EXPECT_NEAR(section(3).Length(), 0.026, kTol);
    EXPECT_EQ(model().Loads(1).ElementNumber(), 3);
    EXPECT_NEAR(model().Loads(1).loadDistance(), 0.004, kTol);
    EXPECT_EQ(window->cboSection.text(), "1");
    EXPECT_EQ(window->cboSection.items.size(), 7u);
    EXPECT_EQ(window->sectionNumbers.size(), 7u);
    EXPECT_EQ(supports.getCell(row(supports, 2), 1).choices.size(), 7u);
}

TEST_F(SectionEditingTest, DeleteSixMovesSupportTwoToTheNewEnd) {
    open();
    showSection(6);
    window->btnDelete_Click();
    EXPECT_EQ(model().Count(), 5);
    EXPECT_EQ(model().Supports(2).ElementNumber(), 5);
    EXPECT_NEAR(model().Supports(2).SupportDistance(), 0.04, kTol);
    EXPECT_EQ(window->cboSection.text(), "1");
}

TEST_F(SectionEditingTest, DeleteTwoRelocatesSupportsAndLoads) {
    open();
    showSection(2);
    window->btnDelete_Click();
    EXPECT_EQ(model().Supports(2).ElementNumber(), 5);
    EXPECT_NEAR(model().Supports(2).SupportDistance(), 0.012, kTol);
    EXPECT_EQ(model().Loads(1).ElementNumber(), 3);
    EXPECT_NEAR(section(3).Length(), 0.006, kTol);
    EXPECT_NEAR(model().Loads(1).loadDistance(), 0.004, kTol);
    EXPECT_EQ(model().Supports(1).ElementNumber(), 1);
}

TEST_F(SectionEditingTest, SectionButtonsFollowTheCount) {
    open();
    while (model().Count() > 1) {
        window->btnDelete_Click();
    }
    EXPECT_FALSE(window->btnDelete.enabled);
    EXPECT_TRUE(window->btnAddBefore.enabled);
    while (model().Count() < 25) {
        window->btnAddAfter_Click();
    }
    EXPECT_FALSE(window->btnAddBefore.enabled);
    EXPECT_FALSE(window->btnAddAfter.enabled);
    EXPECT_TRUE(window->btnDelete.enabled);
    // Every support and load still stands within its section.
    for (int16_t i = 1; i <= model().SupportCount(); ++i) {
        const ShaftsSupports& s = model().Supports(i);
        EXPECT_LE(s.SupportDistance(), section(s.ElementNumber()).Length());
    }
}

} // namespace
} // namespace zelm::testing
