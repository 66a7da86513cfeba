#include "OrbDevices/Qor_PendleSettings.h"

#include <cstring>

#include "OrbDevices/Qor_OrbDevice.h"
#include "Qor_FileManagerInterface.h"
#include "Qor_NamedVariant.h"

const char* const Qor_PendleSettings::IrFileName = "ir.ini";

// The maker's default table is device data that comes with the firmware; until it is
// supplied, the built-in default is a blank table of the same size.
const unsigned char Qor_PendleSettings::DefaultIrTab[DefaultIrTabSize] = {};

namespace {
const wchar_t* const PagesPriorityNames[] = {L"LTP", L"Alphabetic (A > B)"};
const wchar_t* const IrTriggeringNames[] = {L"Disabled", L"Enabled (default configuration)",
                                            L"Enabled (custom configuration)"};

template <size_t N>
Qor_Variant named(const wchar_t* const (&names)[N], int32_t value) {
    if (value < 0 || static_cast<size_t>(value) >= N) return Qor_Variant(Qor_NamedVariant());
    return Qor_Variant(Qor_NamedVariant(Qor_WString(names[value]), Qor_Variant(value)));
}

template <size_t N>
std::vector<Qor_Variant> all(const wchar_t* const (&names)[N]) {
    std::vector<Qor_Variant> values;
    for (size_t i = 0; i < N; ++i) values.push_back(named(names, static_cast<int32_t>(i)));
    return values;
}

Qor_FileManagerInterface* fileManager(Qor_OrbDevice* device) {
    if (!device || !device->isInterfaceSupported(Qor_InterfaceType_FileManager)) return nullptr;
    return dynamic_cast<Qor_FileManagerInterface*>(
        device->getInterface(Qor_InterfaceType_FileManager));
}
}  // namespace

Qor_Variant Qor_PendleSettings::pagesPriorityWithName(int32_t value) {
    return named(PagesPriorityNames, value);
}

Qor_Variant Qor_PendleSettings::irTriggeringWithName(int32_t value) {
    return named(IrTriggeringNames, value);
}

std::vector<Qor_Variant> Qor_PendleSettings::pagesPriorityValues() {
    return all(PagesPriorityNames);
}

std::vector<Qor_Variant> Qor_PendleSettings::IrTriggeringValues() { return all(IrTriggeringNames); }

bool Qor_PendleSettings::isDefaultIr() { return _choiceMade ? _defaultIr : isDeviceDefaultIr(); }

bool Qor_PendleSettings::isDeviceDefaultIr() {
    Qor_FileManagerInterface* files = fileManager(_device);
    if (!files) return false;
    std::vector<unsigned char> content;
    if (!files->readFile(IrFileName, content, true)) return false;
    return content.size() == DefaultIrTabSize &&
           std::memcmp(content.data(), DefaultIrTab, DefaultIrTabSize) == 0;
}

bool Qor_PendleSettings::writeIR(bool& written) {
    if (!_choiceMade) return true;
    if (!_defaultIr) {
        _choiceMade = false;
        return true;
    }
    Qor_FileManagerInterface* files = fileManager(_device);
    if (!files) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    const bool ok = files->writeFile(IrFileName, DefaultIrTab, DefaultIrTabSize);
    written = true;
    _choiceMade = false;
    return ok;
}
