// olvendra-engine: a command-line front end to the game's rules and computer player.
#include <iostream>
#include <string>
#include <vector>

#include "tools/engine/EngineCommands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return olv::RunEngine(args, std::cin, std::cout, std::cerr);
}
