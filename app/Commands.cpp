// The list of subcommand groups.
#include "Commands.h"

namespace zelm::cli {

void registerCommands(CLI::App& app) {
    registerDesignCommands(app);
    registerMaterialCommands(app);
    registerDrawingCommands(app);
    registerCalcCommands(app);
    registerReplayCommand(app);
    registerPartCommands(app);
    registerCheckCommands(app);
}

} // namespace zelm::cli
