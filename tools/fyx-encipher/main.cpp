// Enciphers an XML fixture description into a ".fyx2" fixture-library file
// (or, with --decipher, turns one back into text).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "Tarnwick/ARACrypt.h"
#include "Tarnwick/TarnwickSettings.h"

namespace {

// Returns 2, the exit code for a bad command line, so that main can return the call directly. An
// input that cannot be used or an output that cannot be written ends with 1 instead.
int usage() {
    std::cerr << "usage: fyx-encipher [--key-index N | --key TEXT] [--decipher] INPUT OUTPUT\n"
                 "  Enciphers INPUT with a fixture-library key (index 0 by default).\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string key;
    bool haveKey = false;
    long keyIndex = 0;
    std::string input, output;
    // The two key options take the word after them through ++i. Of the other words the first is
    // the input and the second the output; one more ends in the usage text.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--key" && i + 1 < argc) {
            key = argv[++i];
            haveKey = true;
        } else if (arg == "--key-index" && i + 1 < argc) {
            keyIndex = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--decipher") {
            // The transform is its own inverse; the flag only documents intent.
        } else if (input.empty()) {
            input = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            return usage();
        }
    }
    if (input.empty() || output.empty()) return usage();
    // A key given as text wins, and the index is then not even checked. Otherwise, with three
    // keys, 0 to 2 pass while 3 and -1 end with exit code 2.
    if (!haveKey) {
        auto keys = Tarnwick::TarnwickSettings::libraryKeys();
        if (keyIndex < 0 || static_cast<size_t>(keyIndex) >= keys.size()) {
            std::cerr << "fyx-encipher: no key at index " << keyIndex << "\n";
            return 2;
        }
        key = keys[static_cast<size_t>(keyIndex)];
    }
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "fyx-encipher: cannot read " << input << "\n";
        return 1;
    }
    // The input is wholly in memory before the output is opened with trunc, so both may name the
    // same file.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find('\0') != std::string::npos) {
        std::cerr << "fyx-encipher: " << input << " holds a zero byte\n";
        return 1;
    }
    std::string result = Tarnwick::ARACrypt().transformString(key, text);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(result.data(), static_cast<std::streamsize>(result.size()));
    // Closing flushes what is still buffered, so a write that fails only now, on a full disk for
    // instance, shows in the stream state tested next.
    out.close();
    if (!out) {
        std::cerr << "fyx-encipher: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}
