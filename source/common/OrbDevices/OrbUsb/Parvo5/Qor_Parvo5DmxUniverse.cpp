/*
 * Runs a Parvo 5 DMX universe over USB bulk transfers, adding a receiving thread to the paced
 * sending it inherits. setIoMode starts the thread on entering input mode and stops it on leaving.
 * The thread fills one of two buffers while receiveDmx copies the other, and _fillIndex, swapped
 * under _bufferLock, tells them apart. The device lock guards the mode and the USB checks, and the
 * universe's own lock guards the thread object. A caller that stops the thread may hold both, so
 * the thread must not wait for the device without watching for its own termination.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_MutexTryLocker.h"

using Universe = Qor_Parvo5::Qor_Parvo5DmxUniverse;

namespace {
// The universe whose input thread this is, on that thread.
thread_local const Universe* inputOfThisThread = nullptr;
}  // namespace

// Indexed by the universe's place in the device. In USB numbering bit 0x80 marks the input
// direction, so 0x82 and 0x02 are the two directions of endpoint 2.
const uint8_t Universe::OutEnpoint[2] = {0x02, 0x06};
const uint8_t Universe::InEnpoint[2] = {0x82, 0x86};

Universe::Qor_Parvo5DmxUniverse(uint32_t index, Qor_Parvo5* device, const DongleInfo& info)
    : Qor_Object("Qor_Parvo5"),
      Qor_UsbPacedDmxUniverse(info, device, index, OutEnpoint[index % 2],
                              "[Qor_Parvo5::Qor_Parvo5DmxUniverse::sendDmx]syncBulkTransfer failed",
                              false),
      Qor_Mutex(Qor_Mutex::Recursive),
      _device(device),
      _input{Qor_DmxSecuredBuffer(FrameSize), Qor_DmxSecuredBuffer(FrameSize)} {}

// The thread uses this object's buffers, so it has to end before they are destroyed.
Universe::~Qor_Parvo5DmxUniverse() { stopRecevingThread(); }

// Event input is refused whatever the base class would answer; the other modes are left to it.
bool Universe::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_EventInput) return false;
    return Qor_UsbPacedDmxUniverse::isIoModeSupported(mode);
}

std::set<Universe::Qor_IoGender> Universe::getIoGenders() const {
    switch (getIndexInDevice()) {
        case 0:
            return {IoGender_XlrMale};
        case 1:
            return {IoGender_XlrFemale};
        default:
            return {IoGender_Unknown};
    }
}

bool Universe::setIoMode(Qor_IoMode mode) {
    Qor_MutexLocker locker(pDeviceMutex());
    if (!_device->checkAll(false, false)) return false;
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    // Asking again for the current mode succeeds without restarting the input thread.
    if (getIoMode() == mode) return true;
    // A mode the universe cannot take changes nothing: an input keeps its thread.
    if (!isIoModeSupported(mode)) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    if (getIoMode() == IoMode_Input) stopRecevingThread();
    // This call still holds the device lock, so the new thread's first checks report busy and it
    // pauses until the mode change is over.
    if (mode == IoMode_Input) startRecevingThread();
    return Qor_UsbPacedDmxUniverse::setIoMode(mode);
}

bool Universe::pThreadCheck(bool& busy) {
    busy = false;
    // A close or a mode change holding the device waits for this thread: never block on it.
    if (!pDeviceMutex().tryLock()) {
        busy = true;
        return true;
    }
    // False means the device is no longer usable, and run then ends the thread. Busy is reported
    // with true so that the thread tries again instead.
    const bool ok = _device->checkAll(false, false);
    pDeviceMutex().unlock();
    return ok;
}

bool Universe::receiveDmxBlocking(Qor_DmxSecuredBuffer& buffer, uint32_t timeoutMs) {
    {
        // The lock covers the check alone. The transfer runs without it, so a long timeout does
        // not keep other callers away from the device.
        Qor_MutexLocker locker(pDeviceMutex());
        if (!_device->checkAll(false, false)) return false;
    }
    return pReceive(buffer, timeoutMs);
}

bool Universe::pReceive(Qor_DmxSecuredBuffer& buffer, uint32_t timeoutMs) {
    const auto transfer = _device->getUsbTransfert();
    int received = 0;
    if (!transfer || !transfer->syncBulkTransfer(InEnpoint[getIndexInDevice() % 2], _rawInput,
                                                 FrameSize, &received, timeoutMs)) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        // Silence on the line is normal: a timeout returns false, leaves the buffer as it was and
        // is not passed to catchUsbError.
        if (error == Qor_Error_Qor_TimeOut) return false;
        if (inputOfThisThread == this) {
            Qor_MutexTryLocker device(pDeviceMutex());
            // Handling the error needs the device lock, but its holder may be waiting for this
            // thread to end. The loop retries every millisecond and gives up once termination is
            // asked, where a plain lock would deadlock.
            while (!device.locked()) {
                if (_thread->isTerminating()) return false;
                Qor_Thread::msleep(1);
                device.retry();
            }
            // A device being freed is closed by its destruction, which stops this thread.
            if (!_device->isAboutToBeDestroyed()) _device->catchUsbError(error, false);
            return false;
        }
        _device->catchUsbError(error, false);
        return false;
    }
    // The count is kept within 0 to FrameSize before it becomes unsigned, so a negative count
    // gives an empty frame and the copy cannot run past _rawInput.
    const auto count = static_cast<uint32_t>(std::clamp(received, 0, static_cast<int>(FrameSize)));
    buffer.setSize(count);
    buffer.copyFrom(_rawInput, count);
    return true;
}

bool Universe::receiveDmx(Qor_DmxSecuredBuffer& buffer) {
    if (getIoMode() != IoMode_Input) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    Qor_MutexLocker locker(_bufferLock);
    // With _fillIndex 0 the thread writes buffer 0 and this copies buffer 1. Holding _bufferLock
    // delays the swap until the copy is done. Until a new frame arrives, repeated calls return the
    // same one.
    buffer = _input[1 - _fillIndex];
    return true;
}

bool Universe::startRecevingThread() {
    Qor_MutexLocker locker(*static_cast<Qor_Mutex*>(this));
    if (!_thread) {
        _thread = new (std::nothrow) Qor_ReceivingThread(this);
        if (!_thread) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
            return false;
        }
    }
    // A thread that ended by itself leaves its object behind, and that object is started again
    // here. The flag is raised before the start because run clears it on exit; set afterwards, it
    // could mark a thread that had already ended as alive.
    if (!_thread->alive) {
        _thread->alive = true;
        if (!_thread->start()) _thread->alive = false;
    }
    return true;
}

void Universe::stopRecevingThread() {
    // A close made by the input thread itself: the thread ends after this call, and is freed
    // by the next stop from another thread. The universe's lock is not taken, as a stop from
    // another thread holds it while it waits for this thread.
    if (inputOfThisThread == this) {
        _thread->terminate();
        return;
    }
    Qor_MutexLocker locker(*static_cast<Qor_Mutex*>(this));
    if (!_thread) return;
    _thread->terminate();
    // Cuts short the pause between reads, so the wait that follows is not lengthened by it. The
    // object may be deleted only after that wait, as run still uses it.
    _thread->interrupSleep();
    _thread->waitFor(false);
    delete _thread;
    _thread = nullptr;
}

bool Universe::isReceivingThreadRunning() {
    Qor_MutexLocker locker(*static_cast<Qor_Mutex*>(this));
    return _thread && _thread->alive;
}

// Stays true for a thread that ended on a failed check, until a stop deletes it;
// isReceivingThreadRunning is false by then.
bool Universe::hasReceivingThread() {
    Qor_MutexLocker locker(*static_cast<Qor_Mutex*>(this));
    return _thread != nullptr;
}

Universe::Qor_ReceivingThread::Qor_ReceivingThread(Qor_Parvo5DmxUniverse* universe)
    : Qor_Object("Qor_Parvo5::Qor_Parvo5DmxUniverse::Qor_ReceivingThread::Qor_ReceivingThread"),
      Qor_Thread("Qor_Parvo5::Qor_Parvo5DmxUniverse::Qor_ReceivingThread::Qor_ReceivingThread::" +
                 (universe && universe->_device ? universe->_device->getUid() : std::string())),
      _universe(universe) {}

Universe::Qor_ReceivingThread::~Qor_ReceivingThread() {
    terminate();
    waitFor();
}

void* Universe::Qor_ReceivingThread::run() {
    // Set before anything else, so that a close triggered from this thread is recognised in
    // stopRecevingThread and does not wait for itself.
    inputOfThisThread = _universe;
    // Clears the flag on whichever return is taken, including the early ones.
    struct Ended {
        std::atomic<bool>& alive;
        ~Ended() { alive = false; }
    } ended{alive};
    while (!isTerminating()) {
        bool busy = false;
        if (!_universe || !_universe->_device) return reinterpret_cast<void*>(-1);
        if (!_universe->pThreadCheck(busy)) return reinterpret_cast<void*>(-1);
        if (busy) {
            interruptableSleep(1);
            continue;
        }
        // The buffer is filled without _bufferLock, as readers take the other one. Only a
        // successful read swaps them, so a timeout keeps the last frame available.
        if (_universe->pReceive(_universe->_input[_universe->_fillIndex], ReceiveWindowMs)) {
            Qor_MutexLocker locker(_universe->_bufferLock);
            _universe->_fillIndex = 1 - _universe->_fillIndex;
        } else {
            // Nothing within the window, or a refused read: pause either way, so a transfer
            // that fails at once does not spin.
            interruptableSleep(IdlePauseMs);
        }
    }
    return nullptr;
}
