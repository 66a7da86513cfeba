#include "Qorvane/Interfaces/Qor_FirmwareManagementInterface.h"

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::FirmwareManagement,
    [](uint64_t handle) { return std::make_shared<Qor_FirmwareManagementInterface>(handle); }};
}  // namespace

std::string Qor_FirmwareManagementInterface::getInterfaceName() const {
    return Qor_Text::takeBuffer(Qor_FirmwareManagementInterface_getInterfaceName(handle));
}

int32_t Qor_FirmwareManagementInterface::getDeviceFirmwareVersion() const {
    return static_cast<int32_t>(Qor_FirmwareManagementInterface_getDeviceFirmwareVersion(handle));
}

int64_t Qor_FirmwareManagementInterface::getDeviceFirmwareDate() const {
    return Qor_FirmwareManagementInterface_getDeviceFirmwareDate(handle);
}

int32_t Qor_FirmwareManagementInterface::getLibraryFirmwareVersion(int32_t channel) const {
    return Qor_FirmwareManagementInterface_getLibraryFirmwareVersion(handle, channel);
}

int64_t Qor_FirmwareManagementInterface::getLibraryFirmwareDate() const {
    return Qor_FirmwareManagementInterface_getLibraryFirmwareDate(handle);
}

bool Qor_FirmwareManagementInterface::canUpdateFirmware() {
    return Qor_FirmwareManagementInterface_canUpdateFirmware(handle) != 0;
}

bool Qor_FirmwareManagementInterface::updateFirmware(int32_t) {
    return Qor_FirmwareManagementInterface_updateFirmware(handle) != 0;
}

int64_t Qor_FirmwareManagementInterface::getPeripheralFirmwareCount() {
    return Qor_FirmwareManagementInterface_getPeripheralFirmwareCount(handle);
}

bool Qor_FirmwareManagementInterface::updatePeripheral(uint32_t index) {
    return Qor_FirmwareManagementInterface_updatePeripheral(handle, static_cast<int32_t>(index)) !=
           0;
}

bool Qor_FirmwareManagementInterface::isDeviceFirmwareCompatible() {
    return Qor_FirmwareManagementInterface_isDeviceFirmwareCompatible(handle) != 0;
}

bool Qor_FirmwareManagementInterface::enterBootloaderMode(bool wait) {
    return Qor_FirmwareManagementInterface_enterBootloaderMode(handle, wait ? 1 : 0) != 0;
}

uint64_t Qor_FirmwareManagementInterface::enterBootloaderModeAndGetDevice(bool wait) {
    return Qor_FirmwareManagementInterface_enterBootloaderModeAndGetDevice(handle, wait ? 1 : 0);
}

std::string Qor_FirmwareManagementInterface::getUserFirmwareChannelName(int32_t channel) const {
    return Qor_Text::takeBuffer(
        Qor_FirmwareManagementInterface_getUserFirmwareChannelName(handle, channel));
}

void Qor_FirmwareManagementInterface::addCallBackOnProgress(uint64_t listener) {
    Qor_FirmwareManagementInterface_addCallBackOnProgress(handle, listener);
}

void Qor_FirmwareManagementInterface::removeCallBackOnProgress(uint64_t listener) {
    Qor_FirmwareManagementInterface_removeCallBackOnProgress(handle, listener);
}

std::string Qor_FirmwareManagementInterface::BCDVersionToString(uint64_t interfaceHandle,
                                                                int32_t v) {
    return Qor_Text::takeBuffer(
        Qor_FirmwareManagementInterface_BCDVersionToString(interfaceHandle, v));
}

std::string Qor_FirmwareManagementInterface::BCDVersionToString(int32_t v) const {
    return BCDVersionToString(handle, v);
}

}  // namespace Qorvane
