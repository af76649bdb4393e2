// zelm-shaft: the shaft designer's engine on the command line.
#include "Commands.h"

#include <clocale>
#include <iostream>

int main(int argc, char** argv) {
    // Numbers in data never follow the C library's locale; the user's separator comes from the
    // environment through the locale seam.
    std::setlocale(LC_ALL, "C");

    CLI::App app{"ZELM Shaft: design and calculate a stepped shaft on two bearings"};
    app.require_subcommand(1);
    zelm::cli::registerCommands(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return zelm::cli::kExitUnreadable;
    } catch (const zelm::cli::CommandExit& e) {
        if (e.what()[0] != '\0') {
            std::cerr << "zelm-shaft: " << e.what() << '\n';
        }
        return e.status();
    }
    return zelm::cli::kExitOk;
}
