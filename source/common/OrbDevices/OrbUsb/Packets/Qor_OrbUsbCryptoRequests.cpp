#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbCryptoRequests.h"

#include <ostream>
#include <string>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"

namespace Qor_OrbUsbCryptoRequests {

bool exchange(Qor_OrbUsbDevice* device, const uint8_t* host, uint32_t hostLength, uint8_t* answer,
              uint32_t answerLength) {
    Qor_MutexLocker locker(device->getUsbDeviceMutex());
    return device->readCEP_by64(Request, 0, answerLength, answer) &&
           device->writeCEP(Request, 0, hostLength, host, TimeOutMs) && device->isUsbStackReady();
}

int readState(Qor_OrbUsbDevice* device, const Qor_Object& logger, const char* className,
              const char* errorPath) {
    Qor_MutexLocker locker(device->getUsbDeviceMutex());
    const std::string tag = std::string("[") + className + "::getDeviceCryptoState]";
    if (!device->isCommunicationOpen()) {
        logger.getClassErrorStream()
            << tag << "Try to check Crypto State and CheckAll retrun False" << std::endl;
        Qor_Object::setErrorD(Qor_Error_Qor_DeviceNotOpened, "", false, errorPath, 0);
        return -1;
    }
    if (!device->hasUsbTransfert()) {
        Qor_Object::setErrorD(Qor_Error_Qor_InternalError, "", false, errorPath, 0);
        return -1;
    }
    uint8_t state = 0;
    uint32_t count = 0;
    if (!device->readVendorRequest(Request, 0, 1, &state, 1, &count, TimeOutMs)) {
        logger.getClassErrorStream()
            << tag << "Try to check Crypto State and readCEP retrun False" << std::endl;
        return -1;
    }
    // Without its byte the reply would read as state 0, the start of the exchange.
    if (count < 1) {
        Qor_Object::setErrorD(Qor_Error_Qor_InternalUsbError, "Short crypto state", false,
                              errorPath, 0);
        return -1;
    }
    return state;
}

bool writeSwitch(Qor_OrbUsbDevice* device) {
    const uint8_t zero = 0;
    return device->writeVendorRequest(Request, 0, 1, &zero, 1, nullptr, TimeOutMs) &&
           device->isUsbStackReady();
}

bool switchOnIfOpen(Qor_OrbUsbDevice* device, const Qor_Object& logger) {
    if (!device->isCommunicationOpen()) {
        logger.getClassErrorStream() << "[Qor_UsbOrbEccCryptography::askDeviceState3toState4()] "
                                        "askDeviceState3toState4 isCommunicationOpen return False"
                                     << std::endl;
        return false;
    }
    return writeSwitch(device);
}

}  // namespace Qor_OrbUsbCryptoRequests
