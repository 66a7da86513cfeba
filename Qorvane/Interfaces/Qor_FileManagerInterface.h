#pragma once

#include <cstdint>
#include <string>

#include "Qorvane/Qor_Interface.h"

namespace Qorvane {

// Files on a device's storage (interface type 16).
class Qor_FileManagerInterface : public Qor_Interface {
public:
    explicit Qor_FileManagerInterface(uint64_t handle) : Qor_Interface(handle) {}

    Qor_InterfaceType getInterfaceType() const override { return Qor_InterfaceType::FileManager; }
    std::string getInterfaceName() const override;
    // The file becomes the block's eight bytes, least significant first.
    bool writeFile(const std::string& path, int64_t bloc);
    // Whether the whole file could be read; its content stays in the library.
    bool readFile(const std::string& path, int64_t bloc);
    bool formatMemory();
    uint64_t getMemorySize() const;
    // Handles of library file-transfer progress listeners.
    void addFileCallBackProgress(uint64_t listener);
    void removeFileCallBackProgress(uint64_t listener);
};

}  // namespace Qorvane
