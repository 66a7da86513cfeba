#pragma once

#include <memory>

#include "ObjectModel/Qor_BusType.h"
#include "ObjectModel/Qor_EnumerationLock.h"
#include "Runtime/Qor_ErrorCode.h"
#include "Runtime/Qor_Thread.h"

class Qor_Bus;
class Qor_Qorstack;

// Enumerates one bus for the library, holding its enumeration lock throughout, then reports
// the bus's result. It deletes itself once run() has returned.
class Qor_EnumerateThread : public Qor_Thread {
public:
    Qor_EnumerateThread(Qor_Bus* bus, bool keepFirmwareTooOld, bool keepFirmwareTooRecent,
                        Qor_Qorstack* library);
    // Destroyed by another thread while it enumerates, it waits for the enumeration's end.
    ~Qor_EnumerateThread() override;

    void* run() override;

    Qor_Bus* getBus() const { return _bus; }
    Qor_BusType getBusType() const { return _busType; }
    bool getResult() const { return _result; }
    Qor_ErrorCode getErrorCode() const { return _errorCode; }

private:
    Qor_Bus* _bus;
    bool _keepFirmwareTooOld;
    bool _keepFirmwareTooRecent;
    Qor_Qorstack* _library;
    bool _result = false;
    Qor_ErrorCode _errorCode = Qor_Error_NoError;
    Qor_BusType _busType;
    // Taken while the bus is alive: the thread may wait for it while the bus is deleted.
    std::shared_ptr<Qor_EnumerationLock> _ownLock;
};
