// The designer's own files and choices: design files opened and saved from the window, the list of
// recent ones, the calculation method the user chose, and the texts of the window's menus and
// tooltips. All of them are remembered in the user's settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelm {

// Menus and their entries.
inline constexpr int16_t kFileMenuTextId = 296;
inline constexpr int16_t kOpenDesignTextId = 297;
inline constexpr int16_t kSaveDesignTextId = 298;
inline constexpr int16_t kSaveDesignAsTextId = 299;
inline constexpr int16_t kRecentDesignsTextId = 300;
inline constexpr int16_t kCalculationMenuTextId = 301;
inline constexpr int16_t kMillimetreMethodTextId = 302;
inline constexpr int16_t kExactMethodTextId = 303;
inline constexpr int16_t kDesignFileFilterTextId = 304;
// Messages: "%1" the file's name; an open refused, a save failed, a design of another material
// standard ("%1" the file's, "%2" the window's), an update refused, the status after a save.
inline constexpr int16_t kFileNamedTextId = 305;
inline constexpr int16_t kDesignNotOpenedTextId = 306;
inline constexpr int16_t kDesignNotSavedTextId = 307;
inline constexpr int16_t kOtherStandardTextId = 308;
inline constexpr int16_t kUpdateRefusedTextId = 309;
inline constexpr int16_t kDesignSavedTextId = 310;
// Tooltips, in the order of DesignerTip.
inline constexpr int16_t kFirstTooltipTextId = 311;

// The window's controls that carry a tooltip.
enum class DesignerTip : int16_t {
    Calculate,
    Create,
    Cancel,
    Help,
    Material,
    InsertSection,
    DeleteSection,
    AddLoad,
    RemoveLoad,
    Report,
    SectionSelector,
    FeatureSide,
    DesignLists,
    ResultLists,
    Sketch,
    Graph,
    GraphKind,
    GraphPlane,
    Readouts,
    Pages,
};

constexpr int16_t tooltipTextId(DesignerTip tip) {
    return static_cast<int16_t>(kFirstTooltipTextId + static_cast<int16_t>(tip));
}

// Tooltips of the view options, in the order of ViewOption.
inline constexpr int16_t kFirstViewOptionTooltipTextId = 256;

// The recent design files kept, most recent first, as "RecentFiles/File1" and on.
inline constexpr int kRecentDesignFiles = 6;
std::string recentFileSetting(int number);

// The captions of controls reached together, each with a keyboard mnemonic: "&" before the first
// letter or digit (ASCII) of the caption that no caption before it and no letter of taken (upper
// case) has; a caption without a free letter gets none. An "&" in a caption is doubled.
std::vector<std::string> withMnemonics(const std::vector<std::string>& captions, std::string taken = {});

} // namespace zelm
