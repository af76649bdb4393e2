// zelm-shaft: the shaft designer's engine on the command line.
#include "Commands.h"
#include "support/Version.h"

#include <clocale>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Numbers in data never follow the C library's locale; the user's separator comes from the
    // environment through the locale seam.
    std::setlocale(LC_ALL, "C");

    CLI::App app{"ZELM Shaft: design and calculate a stepped shaft on two bearings"};
    app.set_version_flag("--version", "zelm-shaft " + std::string(zelm::productVersion()),
                         "Print the program's version and exit");
    app.require_subcommand(1);
    zelm::cli::registerCommands(app);

    if (argc > 1 && argv[1][0] != '-') {
        std::vector<std::string> names;
        for (const CLI::App* command : app.get_subcommands({})) {
            names.push_back(command->get_name());
        }
        if (const auto refusal = zelm::cli::unknownCommandMessage(argv[1], names)) {
            std::cerr << "zelm-shaft: " << *refusal << '\n';
            return zelm::cli::kExitUnreadable;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return zelm::cli::kExitUnreadable;
    } catch (const zelm::cli::CommandExit& e) {
        if (e.what()[0] != '\0') {
            std::cerr << "zelm-shaft: " << e.what() << '\n';
        }
        return e.status();
    } catch (const std::exception& e) {
        // A failure that no step of the command expected (an arithmetic error of the engine on
        // an extreme design, say): a clear message and a refusal, never an abort.
        std::cerr << "zelm-shaft: the operation failed: " << e.what() << '\n';
        return zelm::cli::kExitRefused;
    }
    // Results that never reached their reader (a full disk, a closed pipe) are no success.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "zelm-shaft: the output cannot be written\n";
        return zelm::cli::kExitUnreadable;
    }
    return zelm::cli::kExitOk;
}
