#include "Qorvane/Interfaces/Qor_FileManagerInterface.h"

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::FileManager,
    [](uint64_t handle) { return std::make_shared<Qor_FileManagerInterface>(handle); }};
}  // namespace

std::string Qor_FileManagerInterface::getInterfaceName() const {
    return Qor_Text::takeBuffer(Qor_FileManagerInterface_getInterfaceName(handle));
}

bool Qor_FileManagerInterface::writeFile(const std::string& path, int64_t bloc) {
    return Qor_FileManagerInterface_writeFile(handle, path.c_str(), bloc) != 0;
}

bool Qor_FileManagerInterface::readFile(const std::string& path, int64_t bloc) {
    return Qor_FileManagerInterface_readFile(handle, path.c_str(), bloc) != 0;
}

bool Qor_FileManagerInterface::formatMemory() {
    return Qor_FileManagerInterface_formatMemory(handle) != 0;
}

uint64_t Qor_FileManagerInterface::getMemorySize() const {
    return Qor_FileManagerInterface_getMemorySize(handle);
}

void Qor_FileManagerInterface::addFileCallBackProgress(uint64_t listener) {
    Qor_FileManagerInterface_addFileCallBackProgress(handle, listener);
}

void Qor_FileManagerInterface::removeFileCallBackProgress(uint64_t listener) {
    Qor_FileManagerInterface_removeFileCallBackProgress(handle, listener);
}

}  // namespace Qorvane
