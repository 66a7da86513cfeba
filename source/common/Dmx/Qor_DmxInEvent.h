#pragma once

#include <cstdint>

#include "Dmx/Qor_DmxIn.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Runtime/Qor_ErrorCode.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_ReadWriteLock.h"

class Qor_Device;

// The received-frame side of a universe: the last frame, guarded by a read-write lock,
// and the listeners told of every frame. The transports call emitOnReceiveDmx or
// setReceiveBuffer on their receive thread.
class Qor_DmxInEvent : public Qor_DmxIn {
public:
    class DmxInEventCallBack : public Qor_Listener {
    public:
        virtual void onReceiveDmx(const Qor_Device* device, uint32_t universe, Qor_ErrorCode error,
                                  const Qor_DmxSecuredBuffer& frame) = 0;
    };

    Qor_DmxInEvent();
    ~Qor_DmxInEvent() override;

    // The stored frame, resized to it.
    bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
    virtual void addDmxInCallBack(DmxInEventCallBack* listener);
    virtual void removeDmxInCallBack(DmxInEventCallBack* listener);

    // Stores the plain bytes, then tells the listeners the stored frame (under the read lock).
    void emitOnReceiveDmx(const Qor_Device* device, uint32_t universe, Qor_ErrorCode error,
                          const uint8_t* bytes, uint32_t length);
    // Stores a copy, then tells the listeners the caller's buffer, outside the lock.
    void emitOnReceiveDmx(const Qor_Device* device, uint32_t universe, Qor_ErrorCode error,
                          const Qor_DmxSecuredBuffer& frame);
    void setReceiveBuffer(const uint8_t* bytes, uint32_t length);

private:
    void pStore(const uint8_t* bytes, uint32_t length);

    Qor_DmxSecuredBuffer _received{512};
    Qor_ReadWriteLock _receivedLock;
    Qor_ListenerManager<DmxInEventCallBack> _listeners;
};
