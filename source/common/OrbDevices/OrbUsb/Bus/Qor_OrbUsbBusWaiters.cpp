/*
 * Gives a device that drops off the bus and returns its new connection. The device prepares a
 * waiter before it triggers the re-enumeration, then passes it to waitFortUsbTransfertWith, which
 * consumes it. The connection comes either from the arrival step, which fills waiter->found and
 * wakes the thread, or from the waiter's own lookup, which claims the path so that the queued
 * arrival is ignored. _waitersLock guards the waiter list and the claims, and is taken before a
 * waiter's own lock.
 */
#include <chrono>
#include <iterator>
#include <new>
#include <optional>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbBus.h"
#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfert.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_Thread.h"

// Must be called before the device is told to re-enumerate, so that the arrival step already finds
// the waiter in the list.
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
    // The condition also selects the way of waiting: a waiter without one, for lack of hot-plug or
    // of memory, is served by polling.
    if (isHotPlugSupported()) waiter->condition = new (std::nothrow) Qor_WaitCondition;
    Qor_MutexLocker locker(_waitersLock);
    _waiters.push_back(waiter);
    return waiter;
}

void Qor_OrbUsbBus::removeUsbTransfertWaiter(Qor_UsbTransfertWaiter* waiter) {
    if (!waiter) return;
    {
        // Besides unlinking, this lock waits for an arrival step that is still using the waiter,
        // since that step holds it throughout. Removing a waiter already unlinked does nothing.
        Qor_MutexLocker locker(_waitersLock);
        _waiters.remove(waiter);
    }
    delete waiter->condition;
    delete waiter;
}

bool Qor_OrbUsbBus::pNewUsbTransfertArrived_checkTransfert(const TransferPtr& transfer) {
    {
        Qor_MutexLocker locker(_waitersLock);
        // Checked first, before the connection is opened, because the device that claimed this
        // path may be using it.
        if (pTakeClaim(transfer->getPath())) return true;
        // A device that took the connection through its waiter's own lookup may be
        // opening it meanwhile.
        std::optional<Qor_UsbTransfert::Look> look(std::in_place, *transfer);
        for (auto it = _waiters.begin(); it != _waiters.end(); ++it) {
            Qor_UsbTransfertWaiter* waiter = *it;
            if (!transfer->isADeviceWith(waiter->vid, waiter->pid, waiter->serial)) continue;
            // Ended before the connection is handed over, as the woken thread may open it at once.
            look.reset();
            {
                // Under the waiter's lock the result cannot slip in between the waiting thread's
                // test of found and its sleep, where the wake-up would be lost.
                Qor_MutexLocker waiterLock(waiter->lock);
                waiter->found = transfer;
                if (waiter->condition) waiter->condition->wakeAll();
            }
            // One connection serves one waiter, the earliest prepared that matches. Returning at
            // once also means the erased iterator is not used again.
            _waiters.erase(it);
            return true;
        }
    }
    return pCheckSameDeviceWithPathTransfert(transfer->getPath());
}

namespace {
// A steady clock is unaffected by changes of the system time; its values serve only for
// differences.
uint64_t nowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}
// Longer than any re-enumeration wait, so a claim outlives its queued arrival.
constexpr uint64_t ClaimLifeMs = 60000;
}  // namespace

// The arrival of a connection a waiter already took must not build a second device
// on it while the waiter's device opens it.
void Qor_OrbUsbBus::pClaimPath(const std::string& path) {
    Qor_MutexLocker locker(_waitersLock);
    const uint64_t now = nowMs();
    // Expired claims are dropped on each new one, which keeps the map small. A claim made at 1000
    // is still kept at 61000 and dropped at 61001.
    for (auto it = _claimedPaths.begin(); it != _claimedPaths.end();)
        it = now - it->second > ClaimLifeMs ? _claimedPaths.erase(it) : std::next(it);
    _claimedPaths[path] = now;
}

bool Qor_OrbUsbBus::pTakeClaim(const std::string& path) {
    Qor_MutexLocker locker(_waitersLock);
    auto it = _claimedPaths.find(path);
    if (it == _claimedPaths.end()) return false;
    const bool fresh = nowMs() - it->second <= ClaimLifeMs;
    // A claim covers a single arrival, so the next one on this port is handled normally. An
    // expired claim is removed as well but does not count.
    _claimedPaths.erase(it);
    return fresh;
}

// A known connection that went away comes back closed, once: whichever of the waiter
// and the arrival step sees it first resets it, so the other cannot close it again
// under a device that opened it in between.
void Qor_OrbUsbBus::pReconnectKnown(Qor_UsbTransfert& known) {
    // Test, close and flag change are one step under the connection's mutex; the second caller
    // finds it connected and returns.
    Qor_MutexLocker transferLock(static_cast<Qor_Mutex&>(known));
    if (!known.isDisconnected()) return;
    if (known.isOpen()) known.close();
    known.setTransferConnected();
}

// With recordNew the result is about to be used, so a known connection is reset and an unknown one
// is recorded. Without it this is a plain lookup that changes nothing.
Qor_OrbUsbBus::TransferPtr Qor_OrbUsbBus::pPreferKnownPath(TransferPtr transfer, bool recordNew) {
    if (!transfer) return transfer;
    const std::string path = transfer->getPath();
    if (TransferPtr known = getUsbTransfertByPath(path)) {
        if (recordNew) pReconnectKnown(*known);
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

// Tries three sources in turn: a result delivered before the call, a lookup for a connection
// already present, and finally a sleep until the arrival step delivers one.
Qor_OrbUsbBus::TransferPtr Qor_OrbUsbBus::pWaitHotPlug(Qor_UsbTransfertWaiter* waiter,
                                                       unsigned timeoutMs) {
    Qor_HighResolutionTimer timer;
    TransferPtr result;
    {
        Qor_MutexLocker waiterLock(waiter->lock);
        result = waiter->found;
    }
    if (!result) {
        result = getUsbTransfertWith(waiter->vid, waiter->pid, waiter->serial);
        if (result) pClaimPath(result->getPath());
    }
    if (!result) {
        Qor_MutexLocker waiterLock(waiter->lock);
        while (!waiter->found) {
            const uint64_t elapsed = timer.getElapsedMilliSeconds();
            if (elapsed > timeoutMs) {
                QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
                break;
            }
            // Sleeps for what is left of the time, so early wake-ups do not extend the total: with
            // 5000 ms allowed and 1200 elapsed, 3800 remain. The test above keeps the subtraction
            // from going below zero.
            waiter->condition->wait(&waiter->lock, timeoutMs - elapsed);
        }
        result = waiter->found;
    }
    // The waiter's lock is released by now. It lies inside the waiter about to be deleted, and
    // taking _waitersLock while holding it would reverse the lock order.
    removeUsbTransfertWaiter(waiter);
    return result;
}

Qor_OrbUsbBus::TransferPtr Qor_OrbUsbBus::pWaitWithoutHotPlug(Qor_UsbTransfertWaiter* waiter,
                                                              unsigned timeoutMs) {
    Qor_HighResolutionTimer timer;
    TransferPtr result;
    // Looks at least once, even with a zero time-out. With 250 ms and quick lookups it looks at
    // about 0, 100 and 200 ms and gives up near 300.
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
    // Cleared before the wait, so the caller cannot remove a waiter that is deleted in here.
    waiter = nullptr;
    TransferPtr result =
        taken->condition ? pWaitHotPlug(taken, timeoutMs) : pWaitWithoutHotPlug(taken, timeoutMs);
    return pPreferKnownPath(std::move(result), true);
}

// Makes a single lookup without waiting. When nothing is found, the device keeps its present
// binding.
bool Qor_OrbUsbBus::findAndUpdateUsbTransfert(Qor_OrbUsbDevice* device) {
    if (!device) return false;
    TransferPtr transfer = pLookForUsbTransfert(device->getVid(), device->getPid(),
                                                device->getDescriptorSerialNumber());
    if (!transfer) return false;
    transfer = pPreferKnownPath(std::move(transfer), false);
    return updateUsbTransfert(device, transfer);
}
