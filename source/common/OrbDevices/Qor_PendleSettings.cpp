/*
 * Supplies named values for two settings and manages the choice between the default infrared table
 * and the device's own file. setDefaultIr only records a choice, which isDefaultIr then reports in
 * place of the device's state until writeIR settles it. The table is loaded afresh from its
 * provisioned file for each check, comparison and write, so that file must still be in place when
 * writeIR runs.
 */
#include "OrbDevices/Qor_PendleSettings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "OrbDevices/Qor_OrbDevice.h"

const char* const Qor_PendleSettings::IrFileName = "ir.ini";

namespace {
const wchar_t* const PagesPriorityNames[] = {L"LTP", L"Alphabetic (A > B)"};
const wchar_t* const IrTriggeringNames[] = {L"Disabled", L"Enabled (default configuration)",
                                            L"Enabled (custom configuration)"};

// N comes from the array itself, so a name added to a list widens the accepted range with it. The
// position in the list is the stored value, so the order must match the enumeration.
template <size_t N>
Qor_Variant named(const wchar_t* const (&names)[N], int32_t value) {
    // Negative values are ruled out before the cast to an unsigned type. With three names, 2 is
    // the last valid value and 3 gives the empty variant.
    if (value < 0 || static_cast<size_t>(value) >= N) return Qor_Variant(Qor_NamedVariant());
    return Qor_Variant(Qor_NamedVariant(Qor_WString(names[value]), Qor_Variant(value)));
}

template <size_t N>
std::vector<Qor_Variant> all(const wchar_t* const (&names)[N]) {
    std::vector<Qor_Variant> values;
    for (size_t i = 0; i < N; ++i) values.push_back(named(names, static_cast<int32_t>(i)));
    return values;
}

// Null covers a missing device, an unsupported interface and an object of another type, so callers
// need a single test.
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

// The table is left empty on every failure, never partly filled.
bool Qor_PendleSettings::defaultIrTable(std::vector<unsigned char>& table) {
    table.clear();
    const char* path = std::getenv(DefaultIrTableSetting);
    if (!path || !*path) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                      "The default infrared table is not provisioned (QOR_DEFAULT_IR_FILE)");
        return false;
    }
    struct stat info {};
    std::ifstream file;
    // Only a regular file of the exact size is opened, so a directory or a pipe is turned away
    // before any read.
    if (::stat(path, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == DefaultIrTabSize)
        file.open(path, std::ios::binary);
    table.resize(DefaultIrTabSize);
    // A file that was not opened above fails at this read, so a missing file, a wrong size and a
    // short read all end in the same error.
    if (!file || !file.read(reinterpret_cast<char*>(table.data()), std::streamsize(table.size()))) {
        table.clear();
        QOR_SET_ERROR(Qor_Error_InvalidArgument,
                      "The default infrared table (QOR_DEFAULT_IR_FILE) must be a readable file "
                      "of 1353 bytes");
        return false;
    }
    return true;
}

bool Qor_PendleSettings::setDefaultIr(bool value) {
    std::vector<unsigned char> table;
    // Checked before any state changes, so a refusal leaves an earlier pending choice standing.
    // The loaded bytes are only a test and are dropped.
    if (value && !defaultIrTable(table)) return false;
    _choiceMade = true;
    _defaultIr = value;
    return true;
}

bool Qor_PendleSettings::isDefaultIr() { return _choiceMade ? _defaultIr : isDeviceDefaultIr(); }

bool Qor_PendleSettings::isDeviceDefaultIr() {
    Qor_FileManagerInterface* files = fileManager(_device);
    if (!files) return false;
    std::vector<unsigned char> table, content;
    // Without a provisioned table no device file can be the default one.
    if (!defaultIrTable(table)) return false;
    if (!files->readFile(IrFileName, content, true)) return false;
    // Equal means same length and same bytes; a single edited byte makes it a custom file.
    return content == table;
}

bool Qor_PendleSettings::writeIR(bool& written) {
    if (!_choiceMade) return true;
    // Keeping the device's file needs no transfer: the choice is cleared and written is left as
    // the caller set it.
    if (!_defaultIr) {
        _choiceMade = false;
        return true;
    }
    Qor_FileManagerInterface* files = fileManager(_device);
    if (!files) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    std::vector<unsigned char> table;
    if (!defaultIrTable(table)) return false;
    const bool ok = files->writeFile(IrFileName, table.data(), table.size());
    written = true;
    _choiceMade = false;
    return ok;
}
