// The library-wide exported functions: each calls the library object.

#include <cmath>
#include <cstdio>
#include <sstream>

#include "Interfaces/Qor_RtcInterface.h"
#include "ObjectModel/Qor_BusConfiguration.h"
#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Wrapper/C/Qor_CBind_ProductionSoftwareProfile.h"
#include "Wrapper/C/Qor_CBind_SoftwareProfile.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {

Qor_BusType busType(int32_t value) { return static_cast<Qor_BusType>(value); }

// Registers the profile; the library keeps it only from the first registration.
void setSoftwareWith(int32_t code, const char* name, Qor_SoftwareProfile* profile) {
    Qor_Qorstack* stack = Qor_CWrapper::library();
    if (!stack || !name) {
        if (!name) Qor_CWrapper::raise(Qor_Error_MVTR_InvalidArgument, std::string(), __LINE__);
        delete profile;
        return;
    }
    stack->setSoftware(static_cast<Qor_SoftwareCode>(code), name, profile);
    if (stack->getSoftwareProfile() != profile) delete profile;
}

char* streamText(std::ostream* stream) {
    std::ostringstream text;
    text << static_cast<const void*>(stream);
    return Qor_CWrapper::newText(text.str());
}

uint64_t deviceHandle(Qor_Device* device) { return Qor_CWrapper::handleFor(device); }

}  // namespace

extern "C" {

void Qor_setSoftware(int32_t softwareCode, const char* name) {
    setSoftwareWith(softwareCode, name, Qor_Qorstack::StandardSoftwareProfile());
}

void Qor_setSoftwareAndProfile(void* user, int32_t softwareCode, const char* name,
                               Qor_C_SoftwareProfile profile) {
    setSoftwareWith(softwareCode, name, new Qor_CBind_SoftwareProfile(profile, user));
}

void Qor_setSoftwareAndProductionProfile(void* user, int32_t softwareCode, const char* name,
                                         Qor_C_SoftwareProfile profile) {
    setSoftwareWith(softwareCode, name, new Qor_CBind_ProductionSoftwareProfile(profile, user));
}

int32_t Qor_getSoftware(void) {
    QOR_CW_LIBRARY(stack, -1)
    return static_cast<int32_t>(stack->getSoftware());
}

uint8_t Qor_enableBus(int32_t type) {
    QOR_CW_LIBRARY(stack, 0)
    return stack->enableBus(busType(type)) ? 1 : 0;
}

uint8_t Qor_isBusEnabled(int32_t type) {
    QOR_CW_LIBRARY(stack, 0)
    return stack->isBusEnabled(busType(type)) ? 1 : 0;
}

void Qor_disableBus(int32_t type) {
    QOR_CW_LIBRARY(stack)
    stack->disableBus(busType(type));
}

void Qor_refreshNetworksList(void) {
    QOR_CW_LIBRARY(stack)
    stack->refreshNetworksList();
}

int32_t Qor_getLastError(void) { return static_cast<int32_t>(Qor_Qorstack::getLastError()); }

char* Qor_getLastErrorDescription(void) {
    std::printf("error : %s\n", Qor_Qorstack::getLastErrorDescription().c_str());
    std::fflush(stdout);
    return Qor_CWrapper::newText(Qor_Qorstack::getLastErrorDescription());
}

char* Qor_getErrorStream(void) {
    QOR_CW_LIBRARY(stack, nullptr)
    return streamText(stack->getErrorStream());
}

char* Qor_getInfoStream(void) {
    QOR_CW_LIBRARY(stack, nullptr)
    return streamText(stack->getInfoStream());
}

char* Qor_getWarningStream(void) {
    QOR_CW_LIBRARY(stack, nullptr)
    return streamText(stack->getWarningStream());
}

void Qor_setErrorStream(void*) {}

uint8_t Qor_enumerate(uint8_t acceptFirmwareTooOld, uint8_t acceptFirmwareTooRecent) {
    QOR_CW_LIBRARY(stack, 0)
    return stack->enumerate(acceptFirmwareTooOld != 0, acceptFirmwareTooRecent != 0) ? 1 : 0;
}

uint8_t Qor_enumerateAssyncStart(uint8_t acceptFirmwareTooOld, uint8_t acceptFirmwareTooRecent) {
    QOR_CW_LIBRARY(stack, 0)
    return stack->enumerateAssyncStart(acceptFirmwareTooOld != 0, acceptFirmwareTooRecent != 0) ? 1
                                                                                                : 0;
}

uint8_t Qor_enumerateAssyncIsRunning(void) {
    QOR_CW_LIBRARY(stack, 0)
    return stack->enumerateAssyncIsRunning() ? 1 : 0;
}

uint8_t Qor_enumerateAssyncWaitFor(void) {
    QOR_CW_LIBRARY(stack, 0)
    return stack->enumerateAssyncWaitFor() ? 1 : 0;
}

uint32_t Qor_getDeviceCount(void) {
    QOR_CW_LIBRARY(stack, 0)
    return stack->getDeviceCount();
}

uint64_t Qor_getDevice_byIndex(uint32_t index) {
    QOR_CW_LIBRARY(stack, QOR_NO_HANDLE)
    return deviceHandle(stack->getDevice(static_cast<unsigned int>(index)));
}

uint64_t Qor_getDevice_byUID(const char* uid) {
    QOR_CW_POINTER(uid, QOR_NO_HANDLE)
    QOR_CW_LIBRARY(stack, QOR_NO_HANDLE)
    return deviceHandle(stack->getDevice(std::string(uid)));
}

uint64_t Qor_getDevice_byUIDandBus(const char* uid, int32_t type) {
    QOR_CW_POINTER(uid, QOR_NO_HANDLE)
    QOR_CW_LIBRARY(stack, QOR_NO_HANDLE)
    return deviceHandle(stack->getDevice(std::string(uid), busType(type)));
}

void Qor_closeAndCleanDeviceList(void) {
    QOR_CW_LIBRARY(stack)
    stack->closeAndCleanDeviceList();
}

uint8_t Qor_isLanAvailable(void) { return Qor_Qorstack::isLanAvailable() ? 1 : 0; }

uint64_t Qor_waitForDeviceWithUID(const char* uid, uint32_t timeoutMs, uint8_t announceArrival,
                                  uint8_t returnLocked) {
    QOR_CW_POINTER(uid, QOR_NO_HANDLE)
    QOR_CW_LIBRARY(stack, QOR_NO_HANDLE)
    return deviceHandle(
        stack->waitForDeviceWithUID(uid, timeoutMs, announceArrival != 0, returnLocked != 0));
}

uint8_t Qor_isValidDevice(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    QOR_CW_LIBRARY(stack, 0)
    return stack->isValidDevice(device.get()) ? 1 : 0;
}

void Qor_purgeDevices(void) {
    QOR_CW_LIBRARY(stack)
    stack->purgeDevices();
}

void Qor_lockAll(void) {
    QOR_CW_LIBRARY(stack)
    stack->lockAll();
}

uint8_t Qor_tryLockAll(void) {
    QOR_CW_LIBRARY(stack, 0)
    return stack->tryLockAll() ? 1 : 0;
}

void Qor_unlockAll(void) {
    QOR_CW_LIBRARY(stack)
    stack->unlockAll();
}

uint8_t Qor_startRpcServer(void) {
    QOR_CW_LIBRARY(stack, 0)
    return stack->startRpcServer() ? 1 : 0;
}

uint8_t Qor_stopRpcServer(void) {
    QOR_CW_LIBRARY(stack, 0)
    return stack->stopRpcServer() ? 1 : 0;
}

uint8_t Qor_isRpcServerRunning(void) {
    QOR_CW_LIBRARY(stack, 0)
    return stack->isRpcServerRunning() ? 1 : 0;
}

uint64_t Qor_getBusConfiguration(int32_t type) {
    QOR_CW_LIBRARY(stack, QOR_NO_HANDLE)
    return Qor_CWrapper::handleFor(stack->getBusConfiguration(busType(type)));
}

void Qor_setResourcesPath(const char* path) {
    QOR_CW_POINTER(path)
    QOR_CW_LIBRARY(stack)
    (void)stack;
    Qor_Qorstack::setResourcesPath(path);
}

void Qor_destroyInstance(void) { Qor_Qorstack::destroyInstance(); }

char* Qor_getVersionName(void) { return Qor_CWrapper::newText(Qor_Qorstack::getVersionName()); }

int32_t Qor_getVersion(void) { return Qor_Qorstack::getVersion(); }

int32_t Qor_getBackEndVersionNumber(void) {
    return static_cast<int32_t>(Qor_Qorstack::getBackEndVersionNumber());
}

char* Qor_getCompilationDate(void) {
    return Qor_CWrapper::newText(Qor_Qorstack::getCompilationDate());
}

}  // extern "C"

extern "C" void Qor_getSunriseAndSunsetAtPos(int32_t year, int32_t month, int32_t day,
                                             double longitude, double latitude,
                                             int32_t timeZoneMinutes, int64_t* sunset,
                                             int64_t* sunrise) {
    QOR_CW_POINTER(sunset)
    QOR_CW_POINTER(sunrise)
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 65535 ||
        !std::isfinite(longitude) || !std::isfinite(latitude)) {
        Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
        return;
    }
    Qor_RtcInterface::RtcData date;
    date.dayOfMonth = static_cast<uint8_t>(day);
    date.month = static_cast<uint8_t>(month);
    date.year = static_cast<uint16_t>(year);
    Qor_RtcInterface::RtcData rise, set;
    Qor_RtcInterface::getSunriseAndSunsetAtPos(date, timeZoneMinutes, latitude, longitude, rise,
                                               set);
    auto milliseconds = [](const Qor_RtcInterface::RtcData& time) {
        return int64_t(time.hours) * 3600000 + int64_t(time.minutes) * 60000 +
               int64_t(time.seconds) * 1000;
    };
    *sunset = milliseconds(set);
    *sunrise = milliseconds(rise);
}
