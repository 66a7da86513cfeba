#include "Production/PostSteps/Qor_ProductionStepPostCheckDrive.h"

#include <array>
#include <vector>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "Interfaces/Qor_MultiDriveInterface.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"

namespace {
const std::array<unsigned char, Qor_ProductionStepPostCheckDrive::TestFileSize>& testPattern() {
    static const auto pattern = [] {
        std::array<unsigned char, Qor_ProductionStepPostCheckDrive::TestFileSize> bytes{};
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>((i * 37 + 11) ^ (i >> 8));
        return bytes;
    }();
    return pattern;
}

bool hasTestFile(Qor_FileManagerInterface* drive) {
    if (auto* fat = dynamic_cast<Qor_OrbFatFsFileManagerInterface*>(drive))
        return fat->exists(Qor_ProductionStepPostCheckDrive::TestFileName);
    std::vector<unsigned char> content;
    return drive->readFile(Qor_ProductionStepPostCheckDrive::TestFileName, content, false);
}
}  // namespace

Qor_ProductionStepPostCheckDrive::Qor_ProductionStepPostCheckDrive(const wchar_t* text)
    : Qor_ProductionStepCommon(text, Producer::ProductionStepType_PostProduction, true, true) {}

bool Qor_ProductionStepPostCheckDrive::waitDrive(Qor_Device* device, Producer* producer,
                                                 uint8_t drive, const std::string& prompt) {
    auto* drives = interfaceOf<Qor_MultiDriveInterface>(device, Qor_InterfaceType_MultiDrive);
    if (!drives) return fail(Qor_Error_Qor_InternalError, "Can't get multiDrive interface");
    Qor_FileManagerInterface* wanted = drives->getDriveInterface(drive);
    bool noCurrent = false;
    const Turn outcome = waitTurns(20, 50, [&](uint32_t left) {
        auto* current = dynamic_cast<Qor_FileManagerInterface*>(
            device->getInterface(Qor_InterfaceType_FileManager));
        if (!current) {
            noCurrent = true;
            return Turn::Failed;
        }
        bool available = false;
        if (current == wanted && current->isAvailable(available) && available) return Turn::Done;
        producer->emitAskUserAction(prompt + " " + std::to_string(left) + "s");
        return Turn::Again;
    });
    if (outcome == Turn::Done) return true;
    if (noCurrent) return fail(Qor_Error_Qor_InternalError, "Can't get current drive");
    return fail(Qor_Error_Qor_TestFailed, "Post Production failed : SDCard not removed");
}

bool Qor_ProductionStepPostCheckDrive::checkDrive(Qor_Device* device, uint8_t index, bool format) {
    auto* drives = interfaceOf<Qor_MultiDriveInterface>(device, Qor_InterfaceType_MultiDrive);
    if (!drives) return fail(Qor_Error_UnknownError, "Can't get multiDrive interface");
    Qor_FileManagerInterface* drive = drives->getDriveInterface(index);
    if (!drive) return fail(Qor_Error_UnknownError, "Can't get FileManager interface");
    bool available = false;
    if (!drive->isAvailable(available) || !available)
        return fail(Qor_Error_fatFS_DriveNotReady, "Drive not available");
    if (format) return drive->formatMemory() || failWithLastError("Error during format");
    if (drive->getMemorySize() == 0 && !drive->formatMemory())
        return failWithLastError("Error during format test drive");
    const auto& pattern = testPattern();
    if (!hasTestFile(drive) && !drive->writeFile(TestFileName, pattern.data(), pattern.size()))
        return failWithLastError("Error during write test file");
    std::vector<unsigned char> content;
    if (!drive->readFile(TestFileName, content, false))
        return failWithLastError("Error during read test file");
    if (content.size() < pattern.size() ||
        !std::equal(pattern.begin(), pattern.end(), content.begin()))
        return failWithLastError("Error during compare test file");
    return true;
}

bool Qor_ProductionStepPostCheckDrive::pRun(Qor_Device* device, Producer* producer, uint8_t drive,
                                            const char* prompt, bool format) {
    return waitDrive(device, producer, drive, prompt) && checkDrive(device, drive, format);
}
