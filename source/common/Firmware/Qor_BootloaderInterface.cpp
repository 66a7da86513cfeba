#include "Firmware/Qor_BootloaderInterface.h"

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_String.h"

std::string Qor_BootloaderInterface::getStringifyHardwareUID() {
    uint32_t words[4] = {};
    return getHardwareUID(words) ? stringifyHWUID(words) : std::string();
}

bool Qor_BootloaderInterface::test_writeFirmwareFlashBuffer(const std::vector<uint8_t>&) {
    return pNotSupported();
}

Qor_WString Qor_BootloaderInterface::getBakcupFirmwareName() {
    if (isBackupFirmwareSupported()) return Qor_WString(L"backup");
    pNotSupported();
    return Qor_WString();
}

uint16_t Qor_BootloaderInterface::getDeviceBlVersion() {
    pNotSupported();
    return 0;
}

void Qor_BootloaderInterface::addCallBackOnProgress(CallBackOnProgress* listener) {
    if (listener) _progressListeners.addListener(listener);
}

void Qor_BootloaderInterface::removeCallBackOnProgress(CallBackOnProgress* listener) {
    _progressListeners.removeListener(listener);
}

void Qor_BootloaderInterface::emitFirmwareUpdatingBlProgress(const Qor_Device* device,
                                                             uint32_t step, uint32_t count,
                                                             const Qor_WString& text) {
    _progressListeners.emitListener(&CallBackOnProgress::onFirmwareUpdatingProgress, device, step,
                                    count, text);
}

std::string Qor_BootloaderInterface::stringifyProductCode(
    const std::vector<uint32_t>& words) const {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) text += "-";
        text += Qor_String_format("%08X", words[i]);
    }
    return text;
}

std::string Qor_BootloaderInterface::getHwUidsJson() {
    const HwUids ids = getHwUids();
    std::string text = "{";
    for (auto it = ids.begin(); it != ids.end(); ++it) {
        if (it != ids.begin()) text += ",";
        text.append("\"").append(getStringUid(it->first)).append("\":\"");
        text.append(stringifyProductCode(it->second)).append("\"");
    }
    return text + "}";
}

std::string Qor_BootloaderInterface::stringifyHWUID(const uint32_t words[4]) {
    return Qor_String_format("%08X-%08X-%08X-%08X", words[0], words[1], words[2], words[3]);
}

bool Qor_BootloaderInterface::unStringifyHWUID(const std::string& text, uint32_t words[4]) {
    unsigned int read[4] = {};
    const int count =
        Qor_String_Extract(text, "%08X-%08X-%08X-%08X", &read[0], &read[1], &read[2], &read[3]);
    for (int i = 0; i < count && i < 4; ++i) words[i] = read[i];
    return count == 4;
}

std::string Qor_BootloaderInterface::getStringUid(ComponentUid component) {
    static const char* const names[4] = {"NXPUID", "ESP82XX", "FLASH", "RAM"};
    return component >= 0 && component < 4 ? names[component] : "";
}
