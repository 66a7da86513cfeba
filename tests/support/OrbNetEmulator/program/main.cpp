// orbnet-emulator: an OrbNet network device for tests. See README.md.
#include <cstdio>
#include <cstring>
#include <string>

#include "Config.h"
#include "Emulator.h"

int main(int argc, char** argv) {
    emu::Config config;
    std::string error;
    // A config file first, so that the command line overrides it.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--config") == 0 && !config.readFile(argv[i + 1], error)) {
            std::fprintf(stderr, "orbnet-emulator: %s\n", error.c_str());
            return 2;
        }
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            std::puts(
                "usage: orbnet-emulator --address A [--config FILE] [--KEY VALUE ...]\n"
                "keys and the control commands: tests/support/OrbNetEmulator/README.md");
            return 0;
        }
        if (word.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "orbnet-emulator: expected --KEY VALUE, got %s\n", word.c_str());
            return 2;
        }
        const std::string value = argv[++i];
        if (word == "--config") continue;
        if (!config.set(word.substr(2), value, error)) {
            std::fprintf(stderr, "orbnet-emulator: %s\n", error.c_str());
            return 2;
        }
    }
    if (!config.finish(error)) {
        std::fprintf(stderr, "orbnet-emulator: %s\n", error.c_str());
        return 2;
    }
    emu::Emulator emulator(config);
    return emulator.run();
}
