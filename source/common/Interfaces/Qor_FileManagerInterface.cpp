#include "Interfaces/Qor_FileManagerInterface.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "ObjectModel/Qor_Device.h"
#include "Runtime/Qor_StreamBuffer.h"

namespace {

// A device initialised again while its stores live has them read their media afresh; filled
// as the library loads, since this source comes with every store there is.
[[maybe_unused]] const bool storeRefreshHookFilled = [] {
    Qor_Device::setStoreRefreshHook(
        [](Qor_FileManagerInterface* store) { store->invalidateStatusCache(); });
    return true;
}();

}  // namespace

bool Qor_FileManagerInterface::refuseOversizedRead(const std::string& fileName) {
    QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                  "file " + fileName + " is larger than 16 MiB: the read was stopped");
    return false;
}

Qor_FileManagerInterface::Qor_FileManagerInterface(bool eraseFileSupported, Type type)
    : Qor_Interface(type == UsbVendorRequest || type == NetPackets
                        ? Qor_InterfaceType_FileManager
                        : Qor_InterfaceType_OrbFatFsFileManager),
      _type(type),
      _eraseFileSupported(eraseFileSupported) {}

Qor_FileManagerInterface::~Qor_FileManagerInterface() = default;

bool Qor_FileManagerInterface::writeFile(const std::string& fileName,
                                         const std::vector<unsigned char>& content) {
    return writeFile(fileName, content.data(), content.size());
}

bool Qor_FileManagerInterface::writeFile(const std::string& fileName, const unsigned char* data,
                                         uint64_t length) {
    Qor_StreamBuffer buffer(data, length);
    std::istream stream(&buffer);
    return writeFile(fileName, stream, length);
}

bool Qor_FileManagerInterface::isAvailableRequest(bool& available) {
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string(), false,
                          "source/common/Interfaces/Qor_FileManagerInterface", __LINE__);
    available = false;
    return false;
}

void Qor_FileManagerInterface::diskReceiver(const uint8_t*, uint64_t) {}

void Qor_FileManagerInterface::invalidateStatusCache() {}

bool Qor_FileManagerInterface::isAvailableSupported() { return false; }

std::string Qor_FileManagerInterface::getInterfaceName() const { return "File manager"; }

bool Qor_FileManagerInterface::isAvailable(bool& available) {
    if (!isAvailableSupported()) {
        available = getMemorySize() != 0;
        return true;
    }
    if (_availabilityAnswered) {
        available = _availability;
        return true;
    }
    bool answer = false;
    if (!isAvailableRequest(answer)) return false;
    _availability = answer;
    _availabilityAnswered = true;
    available = answer;
    return true;
}

void Qor_FileManagerInterface::setIsAvailable(bool available) {
    _availability = available;
    _availabilityAnswered = true;
}

void Qor_FileManagerInterface::addFileCallBackProgress(CallBackOnProgress* listener) {
    if (listener) _progressListeners.addListener(listener);
}

void Qor_FileManagerInterface::removeFileCallBackProgress(CallBackOnProgress* listener) {
    _progressListeners.removeListener(listener);
}

void Qor_FileManagerInterface::emitFileWritingProgress(const Qor_Device* device, uint32_t value,
                                                       uint32_t maximum, const Qor_WString& text) {
    _progressListeners.emitListener(&CallBackOnProgress::onFileWritingProgress, device, value,
                                    maximum, text);
}

void Qor_FileManagerInterface::emitFileReadingProgress(const Qor_Device* device, uint32_t value,
                                                       uint32_t maximum, const Qor_WString& text) {
    _progressListeners.emitListener(&CallBackOnProgress::onFileReadingProgress, device, value,
                                    maximum, text);
}

void Qor_FileManagerInterface::emitOpenFile(const Qor_Device* device) {
    emitFileWritingProgress(device, 0, 0, Qor_WString(L"Opening file for writing"));
}

void Qor_FileManagerInterface::emitCloseFile(const Qor_Device* device) {
    emitFileWritingProgress(device, 0, 0, Qor_WString(L"Closing file "));
}

namespace {

// "%4.0f %%" of the percentage: the whole number is rounded as printf rounds (the current
// rounding mode, ties to even by default) and written out by hand, as the write reports it
// for every sector and printf's floating-point path costs more than the sector's own work.
std::wstring percentText(double percent) {
    const double whole = std::nearbyint(percent);
    if (!(whole >= 0 && whole < 1e15)) {
        char text[64] = {};
        std::snprintf(text, sizeof text, "%4.0f %%", percent);
        return std::wstring(text, text + std::char_traits<char>::length(text));
    }
    wchar_t digits[24];
    size_t count = 0;
    for (auto value = static_cast<uint64_t>(whole); count == 0 || value != 0; value /= 10)
        digits[count++] = wchar_t(L'0' + value % 10);
    std::wstring text(count < 4 ? 4 - count : 0, L' ');
    while (count) text += digits[--count];
    return text + L" %";
}

}  // namespace

Qor_WString Qor_FileManagerInterface::writtenBytesText(uint64_t written, uint64_t total) {
    if (total != 0) return Qor_WString(percentText(double(float(written) * 100.0f / float(total))));
    if (written == 0) return Qor_WString(std::wstring());
    return Qor_WString(std::to_wstring(written) + L" bytes written");
}

void Qor_FileManagerInterface::emitWrittenBytes(const Qor_Device* device, uint64_t written,
                                                uint64_t total) {
    emitFileWritingProgress(device, uint32_t(written), uint32_t(total),
                            writtenBytesText(written, total));
}
