#include "ObjectModel/Qor_EnumerateThread.h"

#include "ObjectModel/Qor_Bus.h"
#include "ObjectModel/Qor_Qorstack.h"

Qor_EnumerateThread::Qor_EnumerateThread(Qor_Bus* bus, bool keepFirmwareTooOld,
                                         bool keepFirmwareTooRecent, Qor_Qorstack* library)
    : Qor_Object("Qor_EnumerateThread"),
      Qor_Thread("EnumerateThread_" + Qor_Bus::getNameForBusType(bus->getBusType())),
      _bus(bus),
      _keepFirmwareTooOld(keepFirmwareTooOld),
      _keepFirmwareTooRecent(keepFirmwareTooRecent),
      _library(library),
      _busType(bus->getBusType()),
      _ownLock(bus->sharedEnumerationLock()) {
    setDestroyedWhenFinished(true);
}

Qor_EnumerateThread::~Qor_EnumerateThread() { pStopBeforeDestruction(); }

void* Qor_EnumerateThread::run() {
    // One enumeration of a bus at a time; users of its enumeration lock wait meanwhile. A
    // bus deleted during the wait retires its own lock: it is not enumerated then.
    Qor_Mutex& enumeration = _ownLock ? *_ownLock : _bus->enumerationLock();
    const bool locked = _ownLock ? _ownLock->lockLive() : enumeration.lock();
    const bool live = locked || !_ownLock;
    _result = live && _bus->enumerate(_keepFirmwareTooOld, _keepFirmwareTooRecent);
    _errorCode = _result ? Qor_Error_NoError : Qor_Object::getLastError();
    // A failing bus that left no code behind still counts as failed.
    if (!_result && _errorCode <= Qor_Error_NoError) _errorCode = Qor_Error_UnknownError;
    _library->emitOnBusError(_busType, _errorCode);
    // Only its lock is used past this call: the library deletes a bus once it holds
    // that lock (lockAll), never while this thread does.
    _library->enumerateAsyncThreadFinalyze(this);
    if (locked) enumeration.unlock();
    return nullptr;
}
