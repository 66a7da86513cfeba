#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ObjectModel/Qor_Interface.h"
#include "ObjectModel/Qor_InterfaceType.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_Mutex.h"

// Modem commands to a device's Wi-Fi module (interface 23): the transport sends a command
// and hands the module's answer to the reply listeners, where the Wi-Fi driver reads it.
// The module's serial bootloader operations answer false unless a transport has them.
class Qor_AtInterface : public Qor_Interface {
public:
    class ReplyListener : public Qor_Listener {
    public:
        ~ReplyListener() override = default;
        virtual void onAtReplyReceived(const std::vector<uint8_t>& reply) = 0;
    };
    using AtReplyListener = ReplyListener;

    // The lock is the device's: every command runs under it.
    explicit Qor_AtInterface(Qor_Mutex* deviceLock);
    ~Qor_AtInterface() override;
    std::string getInterfaceName() const override { return "AT"; }

    virtual bool startAt() = 0;
    virtual void stopAt() = 0;
    virtual bool enableSerialToUsb(bool enable);
    virtual bool isAtStarted() = 0;
    virtual bool enterFlashSlipMode() { return false; }
    virtual bool resetFlashSlipMode() { return false; }
    virtual bool leaveFlashSlipMode() { return false; }
    virtual bool sendSlipC0() { return false; }
    virtual bool sendSlipPacket(const std::vector<uint8_t>&) { return false; }
    virtual bool flushSlip() { return false; }
    virtual bool initWaitSlipReply() { return false; }
    virtual bool waitSlipReply(uint32_t) { return false; }
    virtual bool getNextReply(std::vector<uint8_t>&) { return false; }
    virtual void clearWaitSlipReply() {}
    // Raw bytes are ignored here: device classes hand whole replies to emitAtReplyReceived.
    virtual void atReceiver(const std::vector<uint8_t>&) {}
    virtual void emitAtReplyReceived(const std::vector<uint8_t>& bytes);
    virtual void slipReplyReceived(const std::vector<uint8_t>&) {}
    virtual bool enableAtForwarding(bool on) = 0;
    virtual bool canRunAt() = 0;
    virtual bool pEnableAtForwarding(bool on) = 0;
    virtual bool pSendAtCommand(const std::vector<uint8_t>& command, uint32_t timeOutMs) = 0;

    // pSendAtCommand under the device's lock.
    bool sendAtCommand(const std::vector<uint8_t>& command, uint32_t timeOutMs);
    bool sendAtCommand(const std::string& command, uint32_t timeOutMs);
    // The text's bytes, for a caller that already holds the device's lock.
    bool pSendAtCommand(const std::string& command, uint32_t timeOutMs);
    bool sendSlipPacket(const uint8_t* data, size_t length);

    // A listener is added once. Removing one, even from inside a reply's telling, keeps the
    // reply in course from reaching it; one added there hears the next reply.
    void addReplyListener(ReplyListener* listener);
    void removeReplyListener(ReplyListener* listener);
    void addAtReplyListener(AtReplyListener* listener) { addReplyListener(listener); }
    void removeAtReplyListener(AtReplyListener* listener) { removeReplyListener(listener); }

protected:
    Qor_Mutex* _deviceLock;

private:
    Qor_ListenerManager<ReplyListener> _listeners;
};
