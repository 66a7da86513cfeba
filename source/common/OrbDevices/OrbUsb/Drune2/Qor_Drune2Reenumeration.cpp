#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2Reenumeration.h"

#include <string>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbBus.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

bool Qor_Drune2Reenumeration::writeAndRebind(Qor_OrbUsbDevice& device,
                                             const std::function<bool()>& write, uint32_t settleMs,
                                             bool waiterFirst) {
    Qor_OrbUsbBus* bus = device.getOrbUsbBus();
    if (!bus) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no bus to find the restarted panel on");
        return false;
    }
    Qor_UsbTransfertWaiter* waiter = nullptr;
    const auto prepare = [&] {
        waiter = bus->prepareWaitFortUsbTransfertWith(device.getVid(), device.getPid(),
                                                      device.getDescriptorSerialNumber());
    };
    if (waiterFirst) prepare();
    Qor_MutexLocker locker(device.getUsbDeviceMutex());
    if (!waiterFirst) prepare();
    if (!waiter) return false;
    const auto transfer = device.getUsbTransfert();
    if (!transfer) {
        bus->removeUsbTransfertWaiter(waiter);
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    transfer->setEmitHotPlugEvent(false);
    // Nothing left waiting for a return that will not come, and the connection's departure
    // reported again, whatever step failed.
    const auto undo = [&] {
        bus->removeUsbTransfertWaiter(waiter);
        transfer->setEmitHotPlugEvent(true);
        return false;
    };
    if (!write()) return undo();
    if (!device.pWaitForDisconnection(transfer)) return undo();
    device.setEmitStateChange(false);
    device.close(Qor_DeviceState_Restarting, Qor_Error_NoError);
    // Consumes the waiter, found or not.
    const bool rebound = device.pReloadUsbTransfert(waiter);
    device.setEmitStateChange(true);
    transfer->setEmitHotPlugEvent(true);
    Qor_Thread::msleep(settleMs);
    return rebound;
}
