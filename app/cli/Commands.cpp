/*
 * Builds the list of every command once, as a function-local static filled by each factory on
 * first call, and returns the same list after that.
 */
#include "app/cli/Commands.h"

namespace tovren::cli {

const std::vector<Command> &allCommands()
{
    static const std::vector<Command> commands{
        buildCommand(),        calibrateCommand(),    demoDataCommand(),
        evalCommand(),         exportCommand(),       importCommand(),
        migrateCommand(),      photosCommand(),       printCommand(),
        scriptCommand(),       templateInfoCommand(), templateRestoreCommand(),
        templateSaveCommand(), templateXmlCommand(),
    };
    return commands;
}

} // namespace tovren::cli
