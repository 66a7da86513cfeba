#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WaitCondition.h"

class Qor_TcpSocket;
class Qor_OrbNetWaiterDevice;
class Qor_OrbNetStreamBuffer;

// A reply expected on a device's command connection. The caller registers it
// with the dispatcher before sending the request and blocks in wait; the
// dispatcher's thread offers it the bytes pending on the socket (receive) and,
// when the head matches and the whole reply is there, the waiter takes it and
// wakes the caller.
class Qor_OrbNetAbstractPacketWaiter : public Qor_Object, public Qor_OrbNetConstant {
public:
    enum Type : int {
        TypeHeader = 0,
        TypeStampedHeader = 1,
        TypeVersionedStampedHeader = 2,
        TypeRaw = 3,
        TypeAck = 4
    };

    static constexpr uint64_t DefaultTimeOutMs = 5000;

    // A device waiter.
    Qor_OrbNetAbstractPacketWaiter(const std::string& className, Type type,
                                   bool stopTcpComWhenDestroyed, Qor_OrbNetWaiterDevice* device);
    // A waiter bound to a bare socket, expecting the family id of a type.
    Qor_OrbNetAbstractPacketWaiter(const std::string& className, Type type,
                                   NetDeviceType expectedType, Qor_TcpSocket* socket);
    // A waiter bound to a bare socket, expecting replies that start with the given bytes.
    Qor_OrbNetAbstractPacketWaiter(const std::string& className, Type type, const void* prefix,
                                   size_t prefixLength, Qor_TcpSocket* socket);
    Qor_OrbNetAbstractPacketWaiter(const Qor_OrbNetAbstractPacketWaiter&) = delete;
    Qor_OrbNetAbstractPacketWaiter& operator=(const Qor_OrbNetAbstractPacketWaiter&) = delete;
    ~Qor_OrbNetAbstractPacketWaiter() override;

    virtual std::string toString() const;
    // The dispatcher's call: true when this waiter took a reply off the
    // socket's pending bytes; otherwise code tells why (0: the head is not for
    // this waiter, or its reply has not fully arrived).
    virtual bool receive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code);
    virtual bool checkAll() { return true; }
    // The bytes every frame this waiter takes begins with (its receive refuses any head
    // without them), or none when a frame of any start may be its: the stream drops what
    // none of its waiters could take in one step.
    virtual std::string_view leadingBytes() const { return {}; }
    // The 16-bit opcode after the family id of every frame it takes, or -1 when it has none.
    virtual int32_t leadingOpCode() const { return -1; }
    virtual void processPacket();

    // True when a reply was accepted; false with error 17 after the time-out or
    // with the error raised into the waiter.
    bool wait(uint64_t timeOutMs);
    void reset();
    void setPacket(const std::vector<uint8_t>& packet);
    bool raiseError(Qor_ErrorCode code);

    Type getType() const { return _type; }
    std::vector<uint8_t> getData() const;
    const uint8_t* getRawData() const { return _data.data(); }
    size_t getRawDataSize() const { return _data.size(); }
    uint64_t getElapsedMicroSeconds() const;
    bool hasReceivedPacket() const;
    bool hasExpired() const;
    bool isPersistent() const { return _persistent; }
    void setPersistent(bool persistent) { _persistent = persistent; }
    void setStopTcpComWhenDestroyed(bool stop);
    Qor_OrbNetWaiterDevice* getDevice() const { return _device; }
    Qor_TcpSocket* getSocket() const;

protected:
    virtual bool pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code) = 0;
    virtual void pReset() {}

    // Copies the first `size` pending bytes. False when the waiter cannot take
    // replies (checkAll, no socket) or fewer bytes are pending.
    bool peekHead(Qor_OrbNetStreamBuffer& stream, uint8_t* buffer, size_t size);
    // The family id a reply must carry, and how many bytes of it are compared.
    const char* expectedKemId(size_t& compareLength) const;
    bool familyMatches(const uint8_t* head) const;
    // What familyMatches asks a head to begin with: the family id up to its first zero
    // byte, that byte included; none when any family matches.
    std::string_view familyLead() const;
    // Takes a matched reply of `length` bytes once all of them have arrived;
    // until then the stream keeps them for this waiter for its time-out.
    bool takeReply(Qor_OrbNetStreamBuffer& stream, size_t length, std::vector<uint8_t>& reply);
    // The same, storing the reply (setPacket) when it was taken.
    bool takeAndStore(Qor_OrbNetStreamBuffer& stream, size_t length);
    uint64_t getTimeOut() const { return _timeOutMs; }
    // Guards received, expired, error and data; kinds guard their own results with it.
    Qor_Mutex& getWaiterMutex() const { return _mutex; }

private:
    // Whether the pending bytes agree with the start of this waiter's frames (its leading
    // bytes and opcode, as far as they go).
    bool pMayBeginFrame(const Qor_OrbNetStreamBuffer& stream) const;

    Type _type;
    bool _received = false;
    bool _expired = false;
    Qor_ErrorCode _error = Qor_Error_NoError;
    bool _persistent = false;
    bool _stopTcpComWhenDestroyed = false;
    Qor_OrbNetWaiterDevice* _device = nullptr;
    Qor_TcpSocket* _socket = nullptr;
    std::vector<char> _prefix;
    std::vector<uint8_t> _data;
    // Written by the caller's wait, read by the dispatcher while a reply is on its way.
    std::atomic<uint64_t> _timeOutMs{DefaultTimeOutMs};
    uint64_t _replyMicroSeconds = 0;
    mutable Qor_Mutex _mutex{Qor_Mutex::Recursive};
    Qor_WaitCondition _condition;
    Qor_HighResolutionTimer _timer;
};
