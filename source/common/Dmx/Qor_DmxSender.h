#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_ReadWriteLock.h"
#include "Runtime/Qor_ThreadPool.h"

class Qor_Device;
class Qor_DmxOut;

// Sends a whole set of output universes in one call, one job per device on a pool of its
// own, so devices send in parallel and each device's slots one after the other. Two buffer
// sets alternate: the client fills one while the other is being sent. The sender is its own
// read-write lock over the patch, the buffer sets and the jobs.
class Qor_DmxSender : public Qor_ApiObject, public Qor_ReadWriteLock {
public:
    struct DeviceDmxOut {
        Qor_Device* device = nullptr;
        Qor_DmxOut* dmxOut = nullptr;
    };
    class JobSender;

    static constexpr uint32_t WaitMs = 1000;
    static constexpr int JobPriority = 10;

    static Qor_DmxSender& getInstance();
    Qor_DmxSender();
    Qor_DmxSender(const Qor_DmxSender&) = delete;
    Qor_DmxSender& operator=(const Qor_DmxSender&) = delete;
    ~Qor_DmxSender() override;

    void setOutputUniversesCount(uint32_t count);
    uint32_t getOutputUniversesCount() const;
    // Error 23 and false for a slot past the count.
    bool patchUniverse(uint32_t slot, Qor_Device* device, Qor_DmxOut* output);
    // Turns the patch into jobs and sizes the buffer sets; false when the pool stays busy.
    bool buildPatch();
    // The slot's buffer in the set the client fills; null with error 23 past the last patch.
    Qor_DmxSecuredBuffer* getDmxBuffer(uint32_t slot);
    // The slot's buffer in the set being sent.
    Qor_DmxSecuredBuffer* getDmxSendBuffer(uint32_t slot);
    // Swaps the sets and queues every device's job. Without `wait`, a frame still in flight
    // gives error 29. With `copy`, the client's next set starts from the values sent.
    bool sendAll(bool copy, bool wait);
    void removeDevice(Qor_Device* device);
    void stop();
    // Until every queued frame has been sent; false with error 17 when the time runs out.
    bool waitForAllJobsDone(uint32_t timeoutMs) { return _pool.waitForAllJobsDone(timeoutMs); }
    void DeleteAllJobSender();
    uint32_t getJobsCount() const { return static_cast<uint32_t>(_jobs.size()); }

private:
    Qor_DmxSecuredBuffer* pBuffer(uint32_t set, uint32_t slot);
    // The jobs of the patch, under the write lock with no job running.
    bool pBuildJobs();

    Qor_ThreadPool _pool;
    std::vector<DeviceDmxOut> _patch;
    std::vector<Qor_DmxSecuredBuffer> _bufferSets[2];
    uint32_t _sendSetIndex = 0;
    std::map<Qor_Device*, JobSender*> _jobs;
};

class Qor_DmxSender::JobSender : public Qor_ThreadPool::Job {
public:
    explicit JobSender(Qor_DmxSender* sender);
    void add(Qor_DmxOut* output, uint32_t slot);
    void detach();
    void run() override;

private:
    Qor_DmxSender* _sender;
    // Cleared by removeDevice while the job may run, hence atomic.
    std::deque<std::atomic<Qor_DmxOut*>> _dmxOuts;
    std::vector<uint32_t> _slotIndexes;
};
