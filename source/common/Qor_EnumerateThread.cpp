#include "Qor_EnumerateThread.h"

#include "Qor_Bus.h"
#include "Qor_Qorstack.h"

Qor_EnumerateThread::Qor_EnumerateThread(Qor_Bus* bus, bool keepFirmwareTooOld,
                                         bool keepFirmwareTooRecent, Qor_Qorstack* library)
    : Qor_Object("Qor_EnumerateThread"),
      Qor_Thread("EnumerateThread_" + Qor_Bus::getNameForBusType(bus->getBusType())),
      _bus(bus),
      _keepFirmwareTooOld(keepFirmwareTooOld),
      _keepFirmwareTooRecent(keepFirmwareTooRecent),
      _library(library),
      _busType(bus->getBusType()) {
    setDestroyedWhenFinished(true);
}

Qor_EnumerateThread::~Qor_EnumerateThread() { pStopBeforeDestruction(); }

void* Qor_EnumerateThread::run() {
    // One enumeration of a bus at a time; other users of the bus wait meanwhile.
    const bool locked = _bus->Qor_Mutex::lock();
    _result = _bus->enumerate(_keepFirmwareTooOld, _keepFirmwareTooRecent);
    _errorCode = _result ? Qor_Error_NoError : Qor_Object::getLastError();
    // A failing bus that left no code behind still counts as failed.
    if (!_result && _errorCode <= Qor_Error_NoError) _errorCode = Qor_Error_UnknownError;
    _library->emitOnBusError(_busType, _errorCode);
    // The bus pointer is not used past this call: the library may delete the bus
    // once the last enumeration has ended.
    Qor_Bus* bus = _bus;
    _library->enumerateAsyncThreadFinalyze(this);
    if (locked) bus->Qor_Mutex::unlock();
    return nullptr;
}
