// The golden scripts of the designer (tests/cli/replay): each with the options it runs with, its
// golden output <name>.out and its locale. The last argument is the script.
#pragma once

#include <ostream>

namespace zelm::clitest {

struct ReplayCase {
    const char* name; // golden file <name>.out
    const char* arguments;
    const char* locale = "C";
};

inline void PrintTo(const ReplayCase& c, std::ostream* out) {
    *out << c.name;
}

inline const ReplayCase kReplayCases[] = {
    {"open-default", "open-default.txt"},
    {"torque", "torque.txt"},
    {"coincident-supports", "coincident-supports.txt"},
    {"section-types", "section-types.txt"},
    {"locknut-sides", "locknut-sides.txt"},
    {"lengths", "lengths.txt"},
    {"feature-rules", "feature-rules.txt"},
    {"section-commands", "section-commands.txt"},
    {"delete-six", "delete-six.txt"},
    {"delete-two", "delete-two.txt"},
    {"supports", "supports.txt"},
    {"loads", "loads.txt"},
    {"material", "material.txt"},
    {"material-comma", "material-comma.txt", "de_DE.UTF-8"},
    {"results", "results.txt"},
    {"update", "--update stored-design.txt update.txt"},
    {"update-wrong-standard", "--standard 2 --update stored-design.txt update-closes.txt"},
    {"update-other-object", "--selection other --update stored-design.txt update.txt"},
    {"update-two-objects", "--selection two --update stored-design.txt update.txt"},
    {"update-empty-selection", "--selection none update-closes.txt"},
    {"update-no-separator", "--update no-separator.txt update.txt"},
    {"assembly-unsaved", "--assembly unsaved update-closes.txt"},
    {"assembly-saved", "--assembly saved update-closes.txt"},
    {"standard-without-database", "--standard 7 update-closes.txt"},
};

} // namespace zelm::clitest
