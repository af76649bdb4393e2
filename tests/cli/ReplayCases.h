// The golden scripts of the designer (tests/cli/replay): every golden output <name>.out there is a
// case. It runs replay <name>.txt, or the arguments in <name>.args when that file exists (the last
// argument is the script; a first word LC_ALL=<locale> sets the locale, C otherwise).
#pragma once

#include "CliTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace zelm::clitest {

struct ReplayCase {
    std::string name; // golden file <name>.out
    std::string arguments;
    std::string locale = "C";
};

inline void PrintTo(const ReplayCase& c, std::ostream* out) {
    *out << c.name;
}

inline std::vector<ReplayCase> replayCases() {
    const std::filesystem::path scripts = testSourceFolder() / "replay";
    std::vector<ReplayCase> cases;
    for (const auto& entry : std::filesystem::directory_iterator(scripts)) {
        if (entry.path().extension() != ".out") {
            continue;
        }
        ReplayCase c{entry.path().stem().string(), entry.path().stem().string() + ".txt"};
        const auto argumentsFile = scripts / (c.name + ".args");
        if (std::filesystem::exists(argumentsFile)) {
            std::string line = readFile(argumentsFile);
            line = line.substr(0, line.find('\n'));
            const std::string localePrefix = "LC_ALL=";
            if (line.rfind(localePrefix, 0) == 0) {
                const auto space = line.find(' ');
                c.locale = line.substr(localePrefix.size(), space - localePrefix.size());
                line = space == std::string::npos ? "" : line.substr(space + 1);
            }
            c.arguments = line;
        }
        cases.push_back(c);
    }
    std::sort(cases.begin(), cases.end(),
              [](const ReplayCase& a, const ReplayCase& b) { return a.name < b.name; });
    return cases;
}

inline const std::vector<ReplayCase> kReplayCases = replayCases();

} // namespace zelm::clitest
