#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_WaitCondition.h"

struct Qor_InterComDeviceConfigurationReplyDatagram;

// A request to the other instances that waits for its reply; owned by the asking thread.
class Qor_InterComRequestReply {
public:
    Qor_InterComRequestReply() = default;
    Qor_InterComRequestReply(const Qor_InterComRequestReply&) = delete;
    Qor_InterComRequestReply& operator=(const Qor_InterComRequestReply&) = delete;
    virtual ~Qor_InterComRequestReply() = default;

    // Whether the request was answered within the time; error 17 when not.
    bool waitReplied(uint64_t timeoutMs);
    void setReplied();
    // Ends the wait unanswered (error 193): the InterCom is going.
    void abandon();

protected:
    bool _replied = false;
    bool _abandoned = false;
    Qor_Mutex _mutex{Qor_Mutex::Recursive};
    Qor_WaitCondition _condition;
};

// A configuration request: the chunks of one answering instance fill the caller's vector.
class Qor_InterComGetDeviceConfigurationReply : public Qor_InterComRequestReply {
public:
    explicit Qor_InterComGetDeviceConfigurationReply(std::vector<uint8_t>& configuration)
        : _configuration(configuration) {}

    // One received chunk from the sender; chunks that cannot belong to the answer are ignored.
    void addDeviceConfigurationReplyDatagram(
        const Qor_InterComDeviceConfigurationReplyDatagram& chunk, uint64_t senderId);
    uint64_t getInstanceID() const { return _instanceId.load(); }

    static constexpr uint16_t ChunkSize = 400;
    // The largest record accepted from another instance: 64 KiB, far above any
    // device's configuration.
    static constexpr uint16_t MaxChunkCount = (65536 + ChunkSize - 1) / ChunkSize;

private:
    std::vector<uint8_t>& _configuration;
    std::set<uint16_t> _receivedChunks;
    uint16_t _expectedChunkCount = 0;
    std::atomic<uint64_t> _instanceId{0};
};
