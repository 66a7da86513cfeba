#include <new>

#include "OrbDevices/OrbUsb/Qor_OrbUsbBus.h"
#include "OrbDevices/OrbUsb/Qor_OrbUsbDevice.h"
#include "OrbDevices/OrbUsb/Qor_UsbTransfert.h"
#include "Qor_HighResolutionTimer.h"
#include "Qor_MutexLocker.h"
#include "Qor_RWLLocker.h"
#include "Qor_Thread.h"

Qor_UsbTransfertWaiter* Qor_OrbUsbBus::prepareWaitFortUsbTransfertWith(unsigned vid, unsigned pid,
                                                                       const std::string& serial) {
    auto* waiter = new (std::nothrow) Qor_UsbTransfertWaiter;
    if (!waiter) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
        return nullptr;
    }
    waiter->vid = vid;
    waiter->pid = pid;
    waiter->serial = serial;
    if (isHotPlugSupported()) waiter->condition = new (std::nothrow) Qor_WaitCondition;
    Qor_MutexLocker locker(_waitersLock);
    _waiters.push_back(waiter);
    return waiter;
}

void Qor_OrbUsbBus::removeUsbTransfertWaiter(Qor_UsbTransfertWaiter* waiter) {
    if (!waiter) return;
    {
        Qor_MutexLocker locker(_waitersLock);
        _waiters.remove(waiter);
    }
    delete waiter->condition;
    delete waiter;
}

bool Qor_OrbUsbBus::pNewUsbTransfertArrived_checkTransfert(const TransferPtr& transfer) {
    {
        Qor_MutexLocker locker(_waitersLock);
        if (!transfer->isOpen()) transfer->open();
        for (auto it = _waiters.begin(); it != _waiters.end(); ++it) {
            Qor_UsbTransfertWaiter* waiter = *it;
            if (!transfer->isADeviceWith(waiter->vid, waiter->pid, waiter->serial)) continue;
            transfer->close();
            {
                Qor_MutexLocker waiterLock(waiter->lock);
                waiter->found = transfer;
                if (waiter->condition) waiter->condition->wakeAll();
            }
            _waiters.erase(it);
            return true;
        }
        transfer->close();
    }
    return pCheckSameDeviceWithPathTransfert(transfer->getPath());
}

Qor_OrbUsbBus::TransferPtr Qor_OrbUsbBus::pPreferKnownPath(TransferPtr transfer, bool recordNew) {
    if (!transfer) return transfer;
    const std::string path = transfer->getPath();
    if (TransferPtr known = getUsbTransfertByPath(path)) {
        if (recordNew && known->isOpen()) known->close();
        return known;
    }
    if (recordNew) {
        Qor_RWLLocker locker(_pathLock, Qor_ReadWriteLock::Write);
        _byPath[path] = transfer;
    }
    return transfer;
}

Qor_OrbUsbBus::TransferPtr Qor_OrbUsbBus::getUsbTransfertWith(unsigned vid, unsigned pid,
                                                              const std::string& serial) {
    return pPreferKnownPath(pLookForUsbTransfert(vid, pid, serial), false);
}

Qor_OrbUsbBus::TransferPtr Qor_OrbUsbBus::pWaitHotPlug(Qor_UsbTransfertWaiter* waiter,
                                                       unsigned timeoutMs) {
    Qor_HighResolutionTimer timer;
    TransferPtr result;
    {
        Qor_MutexLocker waiterLock(waiter->lock);
        result = waiter->found;
    }
    if (!result) result = getUsbTransfertWith(waiter->vid, waiter->pid, waiter->serial);
    if (!result) {
        Qor_MutexLocker waiterLock(waiter->lock);
        while (!waiter->found) {
            const uint64_t elapsed = timer.getElapsedMilliSeconds();
            if (elapsed > timeoutMs) {
                QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
                break;
            }
            waiter->condition->wait(&waiter->lock, timeoutMs - elapsed);
        }
        result = waiter->found;
    }
    removeUsbTransfertWaiter(waiter);
    return result;
}

Qor_OrbUsbBus::TransferPtr Qor_OrbUsbBus::pWaitWithoutHotPlug(Qor_UsbTransfertWaiter* waiter,
                                                              unsigned timeoutMs) {
    Qor_HighResolutionTimer timer;
    TransferPtr result;
    do {
        result = pLookForUsbTransfert(waiter->vid, waiter->pid, waiter->serial);
        Qor_Thread::msleep(100);
    } while (!result && timer.getElapsedMilliSeconds() < timeoutMs);
    removeUsbTransfertWaiter(waiter);
    if (!result) QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
    return result;
}

Qor_OrbUsbBus::TransferPtr Qor_OrbUsbBus::waitFortUsbTransfertWith(Qor_UsbTransfertWaiter*& waiter,
                                                                   unsigned timeoutMs) {
    if (!waiter) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return nullptr;
    }
    Qor_UsbTransfertWaiter* taken = waiter;
    waiter = nullptr;
    TransferPtr result =
        taken->condition ? pWaitHotPlug(taken, timeoutMs) : pWaitWithoutHotPlug(taken, timeoutMs);
    return pPreferKnownPath(std::move(result), true);
}

bool Qor_OrbUsbBus::findAndUpdateUsbTransfert(Qor_OrbUsbDevice* device) {
    if (!device) return false;
    TransferPtr transfer = pLookForUsbTransfert(device->getVid(), device->getPid(),
                                                device->getDescriptorSerialNumber());
    if (!transfer) return false;
    transfer = pPreferKnownPath(std::move(transfer), false);
    return updateUsbTransfert(device, transfer);
}
