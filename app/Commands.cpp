// The list of subcommand groups, and the word that names none of them.
#include "Commands.h"

#include "support/MessageText.h"

#include <algorithm>
#include <numeric>
#include <regex>

namespace zelm::cli {

namespace {

// Letters to insert, delete or replace to turn a into b.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Numbers on the command line are written in decimal: digits with an optional sign, point and
// exponent. No hexadecimal or octal, no words such as inf, no empty text.
const CLI::Validator kDecimalNumber(
    [](std::string& text) {
        static const std::regex decimal(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
        return std::regex_match(text, decimal) ? std::string()
                                               : quotedForMessage(text) + " is not a decimal number";
    },
    "", "decimal");

// Every option of app and its subcommands that takes a number takes a decimal one.
void requireDecimalNumbers(CLI::App& app) {
    for (CLI::Option* option : app.get_options()) {
        const std::string type = option->get_type_name();
        for (const char* numeric : {"FLOAT", "INT", "UINT", "NUMBER"}) {
            if (type.rfind(numeric, 0) == 0) {
                option->check(kDecimalNumber);
                break;
            }
        }
    }
    for (CLI::App* command : app.get_subcommands({})) {
        requireDecimalNumbers(*command);
    }
}

} // namespace

std::optional<std::string> unknownCommandMessage(std::string_view word,
                                                 const std::vector<std::string>& names) {
    if (names.empty() || std::find(names.begin(), names.end(), word) != names.end()) {
        return std::nullopt;
    }
    // A long word is no typing slip: only its start is compared.
    const std::string_view compared = word.substr(0, 40);
    const auto nearest =
        std::min_element(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
            return editDistance(compared, a) < editDistance(compared, b);
        });
    std::string all;
    for (const std::string& name : names) {
        all += (all.empty() ? "" : ", ") + name;
    }
    return "unknown command " + quotedForMessage(word) + "; did you mean \"" + *nearest +
           "\"? (commands: " + all + "; zelm-shaft --help)";
}

void registerCommands(CLI::App& app) {
    registerDesignCommands(app);
    registerMaterialCommands(app);
    registerDrawingCommands(app);
    registerCalcCommands(app);
    registerReplayCommand(app);
    registerPartCommands(app);
    registerCheckCommands(app);
    registerBatchCommand(app);

    requireDecimalNumbers(app);
}

} // namespace zelm::cli
