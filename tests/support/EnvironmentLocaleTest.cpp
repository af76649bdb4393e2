// The user's decimal separator from the environment, with or without generated locales.
#include "support/EnvironmentLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zelm {
namespace {

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST(EnvironmentLocale, SeparatorByLocaleName) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", ","}, {"de_AT", ","},       {"fr_FR.UTF-8", ","}, {"ru_RU.UTF-8", ","},
        {"pt_BR.UTF-8", ","}, {"en_US.UTF-8", "."}, {"en_GB", "."},       {"ja_JP.UTF-8", "."},
        {"C", "."},           {"POSIX", "."},       {"C.UTF-8", "."},     {"", "."},
        {"de_CH.UTF-8", "."}, {"es_MX.UTF-8", "."}, {"es_ES@euro", ","},  {"xx_YY", "."},
    };
    for (const auto& [name, separator] : cases) {
        EXPECT_EQ(EnvironmentLocaleSource::decimalSeparatorFor(name), separator) << name;
    }
}

TEST_F(LocaleEnvironment, LcAllComesFirstThenLcNumericThenLang) {
    const EnvironmentLocaleSource locale;
    EXPECT_EQ(locale.decimalSeparator(), ".");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(locale.decimalSeparator(), ","); // read anew at each call
    setenv("LC_NUMERIC", "en_US.UTF-8", 1);
    EXPECT_EQ(locale.decimalSeparator(), ".");
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(locale.decimalSeparator(), ",");
    EXPECT_EQ(locale.negativeSign(), "-");
    EXPECT_EQ(&userLocale(), &userLocale());
}

} // namespace
} // namespace zelm
