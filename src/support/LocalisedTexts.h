// Every caption, label and message by its numeric ID (1 to kLastTextId), read from the resource file
// Shaft.drx in the folder of the setting "ResourcePath", and the module-level texts that every
// window uses.
#pragma once

#include "support/LocaleSource.h"
#include "support/Settings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelm {

inline constexpr int16_t kFirstTextId = 1;
inline constexpr int16_t kLastTextId = 330;
// A text longer than this many characters is cut to it.
inline constexpr size_t kMaxTextLength = 255;
inline constexpr std::string_view kResourceFileName = "Shaft.drx";

// Texts by ID; an ID without a text (or outside 1..kLastTextId) gives empty text.
class LocalisedTexts {
public:
    const std::string& text(int16_t id) const;
    void setText(int16_t id, std::string text);

private:
    std::array<std::string, kLastTextId + 1> texts_{};
};

// Reads a resource file: UTF-8, one "ID<TAB>text" line per text; in the text "\t", "\n" and "\\"
// stand for a tab, a line break and a backslash. Empty lines and lines starting with '#' are
// comments. A text is cut to 255 characters. Throws ZelmError(Resource) when the file cannot be
// read, is not UTF-8, or holds a line that is not a text of an ID 1..kLastTextId or an ID twice.
LocalisedTexts readResourceFile(const std::filesystem::path& file);

// The texts every window shares, kept after the designer window closes and replaced at its next
// Load. The component's composition root owns them.
struct ModuleTexts {
    LocalisedTexts texts;                      // all of them, for the windows' captions and members
    std::string fontName;                      // 1
    std::string fontSize;                      // 2, checked as a number, with the locale's separator
    std::string messageTitle;                  // 3
    std::string helpCaption;                   // 9
    std::string modulusUnitText;               // 96
    std::array<std::string, 12> materialNames; // 101 (entry 0), 114..124 (entries 1..11)
    std::string materialFrameCaption;          // 102
    std::string materialDialogCaption;         // 103
    std::string elasticityLabel;               // 104
    std::string specificMassLabel;             // 105
    std::string rigidityLabel;                 // 106
    std::string densityUnitText;               // 108
    std::string okCaption;                     // 109
    std::string databaseFailureMessage;        // 125
    std::string generalErrorMessage;           // 129
    std::string updateButtonCaption;           // 130
};

// Reads the texts of the folder of "ResourcePath" into module. The font size (text 2, written
// with ".") is turned into the locale's form and checked as a number; a text that is not one gives
// currentFontSize instead. False (the window's load status becomes 2) when the setting is empty,
// the file is missing or unreadable, or the font size cannot be converted at all; module then
// keeps its earlier texts, except after a font size that cannot be converted.
bool loadLocalisedTexts(ModuleTexts& module, double currentFontSize, const LocaleSource& locale,
                        const SettingsReader& settings);

// The path of the resource file for a setting value: folder + "/" + Shaft.drx.
std::filesystem::path resourceFilePath(std::string_view resourceFolder);

} // namespace zelm
