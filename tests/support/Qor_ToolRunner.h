#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/ScopedTempFolder.h"
#include "support/ToolRun.h"

// Byte helpers and scratch files for running outside tools (openssl, python3) on generated inputs
// so that tests can compare the library with implementations nobody here wrote.
namespace Qor_ToolRunner {

using Bytes = std::vector<uint8_t>;

std::string toHex(const uint8_t* data, size_t size);
inline std::string toHex(const Bytes& data) { return toHex(data.data(), data.size()); }
Bytes fromHex(const std::string& text);
Bytes randomBytes(size_t count, uint32_t seed);

// True when python3 can import the module.
bool havePythonModule(const std::string& module);
// Runs a python3 script through a file in dir.
std::string runPython(const std::string& dir, const std::string& script, bool* ok = nullptr);

void writeFile(const std::string& path, const Bytes& data);
Bytes readFile(const std::string& path);

// A fresh directory below the system temp directory, removed with its content; throws when
// none can be made.
class TempDir : public ScopedTempFolder {
public:
    TempDir();
};

}  // namespace Qor_ToolRunner
