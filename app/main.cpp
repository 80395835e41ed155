/*
 * Parses the command line, then exits with the parser's code or runs the game.
 */
#include "options.h"
#include "runner.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto exitCode = app::ParseOptions(argc, argv, options)) return *exitCode;
    return app::Run(options);
}
