// The subcommands of zelm-shaft. Each group registers its subcommands on the application; a
// subcommand's callback throws CommandExit to end the program with a status and a message.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zelm::cli {

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUnreadable = 2; // bad usage or unreadable input
inline constexpr int kExitRefused = 3;    // a design the operation refuses

class CommandExit : public std::runtime_error {
public:
    CommandExit(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const noexcept { return status_; }

private:
    int status_;
};

// The message for a first word that names no subcommand: the word (cut and escaped) and the
// nearest subcommand by edit distance; empty when the word is one of names.
std::optional<std::string> unknownCommandMessage(std::string_view word,
                                                 const std::vector<std::string>& names);

// Registers every subcommand group.
void registerCommands(CLI::App& app);

void registerDesignCommands(CLI::App& app);   // default, normalize, part-lists
void registerMaterialCommands(CLI::App& app); // materials
void registerDrawingCommands(CLI::App& app);  // sketch, graph
void registerCalcCommands(CLI::App& app);     // calc
void registerReplayCommand(CLI::App& app);    // replay
void registerPartCommands(CLI::App& app);     // build, read-design
void registerCheckCommands(CLI::App& app);    // check, report
void registerBatchCommand(CLI::App& app);     // batch

} // namespace zelm::cli
