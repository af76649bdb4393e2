// The embedded host: document units from the settings, formatting and parsing in them, and the
// in-memory documents of a run.
#include "host/EmbeddedHost.h"
#include "support/Arithmetic.h"
#include "support/ZelmError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <unistd.h>

namespace zelm {
namespace {

const FixedLocaleSource& point = FixedLocaleSource::point();
const FixedLocaleSource& comma = FixedLocaleSource::comma();

// Returns true only when the call throws a ZelmError of the Host kind. It returns false when the
// call returns normally or throws a ZelmError of another kind, so both outcomes fail an
// EXPECT_TRUE. Other exception types are not caught here and leave the helper.
bool throwsHostError(const std::function<void()>& call) {
    try {
        call();
    } catch (const ZelmError& error) {
        return error.kind() == ErrorKind::Host;
    }
    return false;
}

// With an empty settings map every quantity falls back to its built-in unit and decimal count, as
// listed in the table below.
TEST(EmbeddedHostUnits, DefaultsWithoutSettings) {
    EmbeddedHost host(MapSettingsReader{}, point);
    const std::tuple<UnitType, int32_t, int32_t> expected[] = {
        {UnitType::Length, EmbeddedUnit::Millimetre, 3},
        {UnitType::Angle, EmbeddedUnit::Degree, 4},
        {UnitType::Area, EmbeddedUnit::SquareMillimetre, 2},
        {UnitType::Volume, EmbeddedUnit::CubicMillimetre, 2},
        {UnitType::Mass, EmbeddedUnit::Kilogram, 3},
        {UnitType::Density, EmbeddedUnit::KilogramPerCubicMetre, 2},
        {UnitType::Force, EmbeddedUnit::Newton, 2},
        {UnitType::Stress, EmbeddedUnit::Megapascal, 2},
    };
    for (const auto& [type, unit, precision] : expected) {
        EXPECT_EQ(host.unitSetting(type, kUnitSettingUnit), unit) << static_cast<int>(type);
        EXPECT_EQ(host.unitSetting(type, kUnitSettingPrecision), precision) << static_cast<int>(type);
    }
    // Only kUnitSettingUnit and kUnitSettingPrecision are valid setting selectors, so 4 is refused
    // with a host error; the raw type number 7 is refused in the same way.
    EXPECT_TRUE(throwsHostError([&] { host.unitSetting(UnitType::Length, 4); }));
    EXPECT_TRUE(throwsHostError([&] { host.unitSetting(int16_t{7}, kUnitSettingUnit); }));
}

TEST(EmbeddedHostUnits, SettingsChooseUnitsAndPrecisions) {
    // Keys are "DocumentUnits/<Quantity>" for the unit symbol and
    // "DocumentUnits/<Quantity>Precision" for the decimals. The symbol is matched without regard
    // to case, so "RAD" gives radians. Stress takes psi but keeps its default precision of 2.
    const MapSettingsReader settings{
        {"DocumentUnits/Length", "in"},      {"DocumentUnits/LengthPrecision", "2"},
        {"DocumentUnits/Angle", "RAD"},      {"DocumentUnits/AnglePrecision", "99"},
        {"DocumentUnits/Force", "furlongs"}, {"DocumentUnits/Stress", "psi"}};
    EmbeddedHost host(settings, point);
    EXPECT_EQ(host.unitSetting(UnitType::Length, kUnitSettingUnit), EmbeddedUnit::Inch);
    EXPECT_EQ(host.unitSetting(UnitType::Length, kUnitSettingPrecision), 2);
    EXPECT_EQ(host.unitSetting(UnitType::Angle, kUnitSettingUnit), EmbeddedUnit::Radian);
    EXPECT_EQ(host.unitSetting(UnitType::Angle, kUnitSettingPrecision), 4); // out of range: default
    EXPECT_EQ(host.unitSetting(UnitType::Force, kUnitSettingUnit), EmbeddedUnit::Newton); // unknown: default
    // Model values are in metres, so 0.0254 is shown as one inch with the configured 2 decimals.
    EXPECT_EQ(host.formatUnit(UnitType::Length, 0.0254), "1.00 in");
    // Twice the pascals in one psi comes back as 2.00 psi at the Stress default of 2 decimals.
    EXPECT_EQ(host.formatUnit(UnitType::Stress, 6894.757293168361 * 2), "2.00 psi");
}

// The shipped ZELM.conf must give, for all eight types, exactly the unit and precision that an
// empty map gives.
TEST(EmbeddedHostUnits, ShippedSettingsAreTheDefaults) {
    EmbeddedHost fromFile(FileSettingsReader(std::filesystem::path(ZELM_DATA_DIR) / "ZELM.conf"), point);
    EmbeddedHost defaults(MapSettingsReader{}, point);
    for (UnitType type : {UnitType::Length, UnitType::Angle, UnitType::Area, UnitType::Volume, UnitType::Mass,
                          UnitType::Density, UnitType::Force, UnitType::Stress}) {
        for (int16_t setting : {kUnitSettingUnit, kUnitSettingPrecision}) {
            EXPECT_EQ(fromFile.unitSetting(type, setting), defaults.unitSetting(type, setting));
        }
    }
}

TEST(EmbeddedHostUnits, FormatsModelValuesInDocumentUnits) {
    EmbeddedHost host(MapSettingsReader{}, point);
    // 0.012 m is 12 mm, shown with the default 3 decimals; an explicit precision of 1 overrides
    // the setting.
    EXPECT_EQ(host.formatUnit(UnitType::Length, 0.012), "12.000 mm");
    EXPECT_EQ(host.formatUnit(UnitType::Length, 0.012, int16_t{1}), "12.0 mm");
    // -1e-7 m is -0.0001 mm, which rounds to zero at 3 decimals, and it is shown without a minus
    // sign.
    EXPECT_EQ(host.formatUnit(UnitType::Length, -0.0000001), "0.000 mm");
    // 0.001 rad times 180/pi is 0.05729..., which rounds to 0.0573 at 4 decimals. The degree sign
    // follows the number with no space.
    EXPECT_EQ(host.formatUnit(UnitType::Angle, 0.001), "0.0573\xC2\xB0");
    EXPECT_EQ(host.formatUnit(UnitType::Force, 1234.5), "1234.50 N");
    // 2.1e11 Pa divided by 1e6 gives 210000 MPa, written with no thousands grouping.
    EXPECT_EQ(host.formatUnit(UnitType::Stress, 2.1e11), "210000.00 MPa");
    EXPECT_EQ(host.formatUnit(UnitType::Area, 3.14e-4), "314.00 mm\xC2\xB2");
    EXPECT_EQ(host.formatUnit(UnitType::Density, 7850.0), "7850.00 kg/m\xC2\xB3");
    // The comma source changes only the decimal separator. At 2 decimals, -0.001 rad is -0.057
    // degrees, which rounds to -0,06 and so keeps its minus sign.
    EmbeddedHost german(MapSettingsReader{}, comma);
    EXPECT_EQ(german.formatUnit(UnitType::Length, 0.012), "12,000 mm");
    EXPECT_EQ(german.formatUnit(UnitType::Angle, -0.001, int16_t{2}), "-0,06\xC2\xB0");
}

TEST(EmbeddedHostUnits, FormatRefusesWhatCannotBeShown) {
    EmbeddedHost host(MapSettingsReader{}, point);
    // Infinity, NaN and the precisions -1 and 16 are all refused; the round trip below uses 15
    // decimals, which is accepted.
    EXPECT_TRUE(
        throwsHostError([&] { host.formatUnit(UnitType::Length, std::numeric_limits<double>::infinity()); }));
    EXPECT_TRUE(throwsHostError([&] { host.formatUnit(UnitType::Length, std::nan("")); }));
    EXPECT_TRUE(throwsHostError([&] { host.formatUnit(UnitType::Length, 1.0, int16_t{-1}); }));
    EXPECT_TRUE(throwsHostError([&] { host.formatUnit(UnitType::Length, 1.0, int16_t{16}); }));
}

TEST(EmbeddedHostUnits, ParsesNumbersWithOrWithoutUnits) {
    EmbeddedHost host(MapSettingsReader{}, point);
    // Each case is a text parsed into the model value. A bare number is read in the document unit,
    // so "12" is 12 mm, or 0.012 m, and "45" is 45 degrees. Surrounding blanks, a comma decimal
    // even under the point locale, no gap before the unit, exponents and any letter case are all
    // accepted. A bare stress number is read in MPa, and N/mm2 equals MPa.
    const std::tuple<UnitType, const char*, double> cases[] = {
        {UnitType::Length, "12", 0.012},
        {UnitType::Length, " 12.5 mm ", 0.0125},
        {UnitType::Length, "1,5 cm", 0.015},
        {UnitType::Length, "0.2m", 0.2},
        {UnitType::Length, "2 in", 0.0508},
        {UnitType::Length, "1 ft", 0.3048},
        {UnitType::Length, "-3", -0.003},
        {UnitType::Length, "1e2 mm", 0.1},
        {UnitType::Length, "1 MM", 0.001},
        {UnitType::Angle, "90\xC2\xB0", kPi / 2},
        {UnitType::Angle, "90 deg", kPi / 2},
        {UnitType::Angle, "1 rad", 1.0},
        {UnitType::Angle, "45", kPi / 4},
        {UnitType::Force, "2 kN", 2000.0},
        {UnitType::Force, "1 lbf", 4.4482216152605},
        {UnitType::Force, "250", 250.0},
        {UnitType::Stress, "210000", 2.1e11},
        {UnitType::Stress, "200 GPa", 2e11},
        {UnitType::Stress, "5 kPa", 5000.0},
        {UnitType::Stress, "7 Pa", 7.0},
        {UnitType::Stress, "1 psi", 6894.757293168361},
        {UnitType::Stress, "3 N/mm2", 3e6},
    };
    for (const auto& [type, text, expected] : cases) {
        // The tolerance is relative, 1e-12 of the expected value, so it allows for rounding in
        // unit conversion.
        EXPECT_NEAR(host.parseUnit(type, text), expected, std::fabs(expected) * 1e-12) << text;
    }
}

TEST(EmbeddedHostUnits, ParseRefusesOtherTexts) {
    EmbeddedHost host(MapSettingsReader{}, point);
    // Refused texts: blank input, a unit or word without a number, a unit of another quantity,
    // several separators, trailing text, a trailing separator, a doubled sign, and an exponent
    // that overflows. "1e308 m" is also refused because it would be 1e311 in the millimetres used
    // for display, which is beyond the range of a double.
    for (const char* text : {"", "  ", "abc", "mm", "12 kg", "1.2.3", "12 mm x", "1,5,", "--1", "1e999",
                             "1e308 m" /* finite in metres, beyond what mm can show */}) {
        EXPECT_TRUE(throwsHostError([&] { host.parseUnit(UnitType::Length, text); })) << text;
    }
    // A stress unit is refused for a force, even though MPa is a known symbol.
    EXPECT_TRUE(throwsHostError([&] { host.parseUnit(UnitType::Force, "2 MPa"); }));
}

TEST(EmbeddedHostUnits, EveryUnitRoundTrips) {
    // Each quantity name builds its settings key and comes with every symbol it accepts.
    const std::pair<const char*, std::vector<const char*>> quantities[] = {
        {"Length", {"mm", "cm", "m", "in", "ft"}},
        {"Angle", {"deg", "rad"}},
        {"Area", {"mm2", "cm2", "m2", "in2"}},
        {"Volume", {"mm3", "cm3", "m3", "in3"}},
        {"Mass", {"kg", "g", "lb"}},
        {"Density", {"kg/m3", "g/cm3", "lb/in3"}},
        {"Force", {"N", "kN", "lbf"}},
        {"Stress", {"MPa", "Pa", "kPa", "GPa", "psi"}},
    };
    // This array is indexed by the same q as quantities, so the two lists must stay in the same
    // order.
    const UnitType types[] = {UnitType::Length, UnitType::Angle,   UnitType::Area,  UnitType::Volume,
                              UnitType::Mass,   UnitType::Density, UnitType::Force, UnitType::Stress};
    // The values include a negative number, a fraction below one and zero.
    const double values[] = {0.0123456789, -3.5, 12345.678, 0.0};
    for (size_t q = 0; q < std::size(quantities); ++q) {
        for (const char* symbol : quantities[q].second) {
            for (const LocaleSource* locale :
                 {static_cast<const LocaleSource*>(&point), static_cast<const LocaleSource*>(&comma)}) {
                const std::string key = std::string("DocumentUnits/") + quantities[q].first;
                // With 15 decimals the text keeps as many digits as the formatter allows.
                EmbeddedHost host(MapSettingsReader{{key, symbol}, {key + "Precision", "15"}}, *locale);
                for (double value : values) {
                    // The shown text reads back as a value that shows the same text, with or
                    // without its unit symbol, and values within the shown decimals come back.
                    const std::string text = host.formatUnit(types[q], value);
                    const double back = host.parseUnit(types[q], text);
                    EXPECT_EQ(host.formatUnit(types[q], back), text) << symbol;
                    // Keeps only the leading sign, digits and separators. With no unit attached,
                    // the number is read in the document unit and must give exactly the same
                    // double.
                    const std::string number = text.substr(0, text.find_first_not_of("-0123456789.,"));
                    EXPECT_EQ(host.parseUnit(types[q], number), back) << symbol << ": " << text;
                    // Values below one can lose significant digits in a large unit. For example,
                    // 0.0123456789 Pa is about 1.2346e-11 GPa and shows as 0.000000000012346, so
                    // closeness is checked only from 1.0 upward.
                    if (std::fabs(value) >= 1.0) {
                        EXPECT_NEAR(back, value, std::fabs(value) * 1e-9) << symbol << ": " << text;
                    }
                }
            }
        }
    }
}

// Each test gets its own host, whose SaveFolder setting points at a temporary folder that also
// holds a template part file.
class EmbeddedHostDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps the folder name apart from other test processes running at the same
        // time.
        folder = std::filesystem::temp_directory_path() / ("zelm-host-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        templateFile = (folder / "ZELM_Shaft.par").generic_string();
        // The template must exist on disk, because creating a part from a missing template is
        // refused.
        std::ofstream(templateFile) << "template\n";
        settings.set("EmbeddedHost/SaveFolder", folder.generic_string());
        // The host is built after SaveFolder is set, so it sees that setting.
        host = std::make_unique<EmbeddedHost>(settings, point);
    }
    // Removes the folder together with anything saved into it during the test.
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::string templateFile;
    MapSettingsReader settings;
    std::unique_ptr<EmbeddedHost> host;
};

// After attachHost the active document is an unsaved part named Part1 with an empty path.
// Selection indexes start at 1, so index 1 is refused while the selection is empty. Reading a
// property that was never set is also a host error.
TEST_F(EmbeddedHostDocuments, StartsWithAnUnsavedPart) {
    host->attachHost();
    const CadDocument part = host->activeDocument();
    EXPECT_EQ(host->activeDocumentKind(), kPartDocumentKind);
    EXPECT_EQ(host->documentFullName(part), "Part1");
    EXPECT_EQ(host->documentPath(part), "");
    EXPECT_EQ(host->selectionCount(part), 0);
    EXPECT_TRUE(throwsHostError([&] { host->selectedItem(part, 1); }));
    EXPECT_TRUE(throwsHostError([&] { host->readCustomProperty(part, "ZELM_Parameters"); }));
}

// Unit queries fail too once no document is active. Marking the host as not running afterwards
// makes even attachment fail, although a document is open again.
TEST_F(EmbeddedHostDocuments, WithoutActiveDocumentOrHostEverythingFails) {
    host->closeAllDocuments();
    EXPECT_TRUE(throwsHostError([&] { host->activeDocument(); }));
    EXPECT_TRUE(throwsHostError([&] { host->activeDocumentKind(); }));
    EXPECT_TRUE(throwsHostError([&] { host->unitSetting(UnitType::Length, kUnitSettingUnit); }));
    EXPECT_TRUE(throwsHostError([&] { host->formatUnit(UnitType::Length, 1.0); }));
    EXPECT_TRUE(throwsHostError([&] { host->parseUnit(UnitType::Length, "1"); }));
    EXPECT_TRUE(throwsHostError([&] { host->addCustomProperty("a", "b"); }));
    host->openRunDocument(kAssemblyDocumentKind, "/work/Gear.asm", "/work");
    host->setRunning(false);
    EXPECT_TRUE(throwsHostError([&] { host->attachHost(); }));
    EXPECT_TRUE(throwsHostError([&] { host->activeDocument(); }));
    EXPECT_TRUE(throwsHostError([&] { host->createPartFromTemplate(kPartDocumentType, templateFile); }));
}

// The new part is numbered after Part1, so it is Part2. Only the part document type is accepted,
// and the template file must exist.
TEST_F(EmbeddedHostDocuments, NewPartInAnAssemblyIsSavedClosedAndPlaced) {
    const CadDocument assembly = host->openRunDocument(kAssemblyDocumentKind, "/work/Gear.asm", "/work");
    EXPECT_EQ(host->activeDocumentKind(), kAssemblyDocumentKind);
    EXPECT_TRUE(
        throwsHostError([&] { host->createPartFromTemplate("corvane.assemblydocument", templateFile); }));
    EXPECT_TRUE(
        throwsHostError([&] { host->createPartFromTemplate(kPartDocumentType, templateFile + ".missing"); }));

    const CadDocument part = host->createPartFromTemplate(kPartDocumentType, templateFile);
    EXPECT_EQ(host->activeDocument(), part);
    EXPECT_EQ(host->document(part).templateFile, templateFile);
    // addCustomProperty writes to the active document, which is now the new part.
    host->addCustomProperty("ZELM_Parameters", "ZELMSH1#ER#1");
    host->enableHostInteraction();
    // No dialog or answer has been set, so the save lands in the SaveFolder as <name>.par.
    host->saveDocument(part);
    const std::string saved = host->documentFullName(part);
    EXPECT_EQ(saved, folder.generic_string() + "/Part2.par");
    EXPECT_EQ(host->documentPath(part), folder.generic_string());
    // Closing the part makes the assembly active again, and the part's handle stops being valid.
    host->closeDocument(part);
    EXPECT_EQ(host->activeDocument(), assembly); // the assembly is active again
    EXPECT_TRUE(throwsHostError([&] { host->documentFullName(part); }));
    host->addOccurrence(assembly, saved);
    // openDocument runs and is logged before addOccurrence refuses the part as a target; only
    // assemblies take occurrences.
    EXPECT_TRUE(throwsHostError([&] { host->addOccurrence(host->openDocument(saved), saved); }));

    EXPECT_EQ(host->document(assembly).occurrences, std::vector<std::string>{saved});
    EXPECT_TRUE(host->hostInteractionEnabled());
    const std::vector<std::string> expected = {
        "createPartFromTemplate " + templateFile + " -> Part2",
        "addCustomProperty ZELM_Parameters to Part2",
        "saveDocument " + saved,
        "closeDocument " + saved,
        "addOccurrence " + saved + " in /work/Gear.asm",
        "openDocument " + saved,
    };
    // The log records successful document changes in call order. Refused calls and
    // enableHostInteraction do not appear in it.
    EXPECT_EQ(host->actions(), expected);
    // Reopened from memory with what was stored.
    EXPECT_EQ(host->readCustomProperty(host->activeDocument(), "ZELM_Parameters"), "ZELMSH1#ER#1");
}

// An empty answer counts as a cancel and leaves the part unsaved. A path answer becomes the full
// name, and its parent folder becomes the path.
TEST_F(EmbeddedHostDocuments, CancelledSaveLeavesThePathEmpty) {
    const CadDocument part = host->createPartFromTemplate(kPartDocumentType, templateFile);
    host->setSaveDialogAnswer(std::string());
    host->saveDocument(part);
    EXPECT_EQ(host->documentPath(part), "");
    host->setSaveDialogAnswer(std::string("/elsewhere/Shaft 7.par"));
    host->saveDocument(part);
    EXPECT_EQ(host->documentFullName(part), "/elsewhere/Shaft 7.par");
    EXPECT_EQ(host->documentPath(part), "/elsewhere");
}

// The dialog receives the document name and the extension ".par". A cancelled save leaves the part
// unsaved, so the next save asks again. A document that has been saved is not asked about again.
// An answer set in advance takes precedence over the dialog, so the dialog is not called for the
// other part.
TEST_F(EmbeddedHostDocuments, TheSaveDialogIsAskedWithoutAnAnswerGivenInAdvance) {
    const CadDocument part = host->createPartFromTemplate(kPartDocumentType, templateFile);
    const std::string name = host->documentFullName(part);
    std::vector<std::string> asked;
    std::string answer;
    host->setSaveDialog([&](const std::string& documentName, const std::string& extension) {
        asked.push_back(documentName + " " + extension);
        return answer;
    });
    host->saveDocument(part); // cancelled
    EXPECT_EQ(host->documentPath(part), "");
    answer = "/chosen/Shaft 8.par";
    host->saveDocument(part);
    EXPECT_EQ(host->documentFullName(part), answer);
    host->saveDocument(part); // saved before: not asked again
    EXPECT_EQ(asked, (std::vector<std::string>{name + " .par", name + " .par"}));
    host->setSaveDialogAnswer(std::string("/given/Other.par"));
    const CadDocument other = host->createPartFromTemplate(kPartDocumentType, templateFile);
    host->saveDocument(other); // the answer given in advance wins
    EXPECT_EQ(asked.size(), 2u);
}

// Custom properties set on the shaft are read back through the selected occurrence's document
// handle; a second set replaces the first value.
TEST_F(EmbeddedHostDocuments, UpdateReadsTheSelectedOccurrence) {
    const CadDocument assembly = host->openRunDocument(kAssemblyDocumentKind, "/work/Gear.asm", "/work");
    const std::string partFile = (folder / "Shaft.par").generic_string();
    std::ofstream(partFile) << "part\n";
    const CadDocument shaft = host->openRunDocument(kPartDocumentKind, partFile, folder.generic_string());
    host->setCustomProperty(shaft, "ZELM_Parameters", "ZELMSH2#ER#1");
    host->setCustomProperty(shaft, "ZELM_Parameters", "ZELMSH2#ER#2"); // replaces
    host->activate(assembly);
    host->setSelection(assembly, {SelectedItem{partOccurrenceType, partFile, shaft}});

    ASSERT_EQ(host->selectionCount(assembly), 1);
    const SelectedItem item = host->selectedItem(assembly, 1);
    EXPECT_EQ(item.Type, partOccurrenceType);
    EXPECT_EQ(host->readCustomProperty(item.OccurrenceDocument, "ZELM_Parameters"), "ZELMSH2#ER#2");

    // Opening a file that the host already holds returns the same handle and does not create a new
    // document.
    const CadDocument opened = host->openDocument(item.OccurrenceFileName);
    EXPECT_EQ(opened, shaft); // the document the host already holds
    host->resetModelFeatures(opened);
    // Feature reset accepts only parts, assembly refresh accepts only assemblies, and opening a
    // file that does not exist fails.
    EXPECT_TRUE(throwsHostError([&] { host->resetModelFeatures(assembly); }));
    host->refreshAssembly(assembly);
    EXPECT_TRUE(throwsHostError([&] { host->refreshAssembly(shaft); }));
    EXPECT_TRUE(throwsHostError([&] { host->openDocument(folder.generic_string() + "/none.par"); }));
    // The refused calls after refreshAssembly leave no entry, so refreshAssembly is the last
    // action logged.
    EXPECT_EQ(host->actions().back(), "refreshAssembly /work/Gear.asm");
}

} // namespace
} // namespace zelm
