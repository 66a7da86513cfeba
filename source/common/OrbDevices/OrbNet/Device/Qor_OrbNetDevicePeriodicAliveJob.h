#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexTryLocker.h"
#include "Runtime/Qor_ThreadPool.h"
#include "Runtime/Qor_WaitCondition.h"

// Shared by a device and its alive job. The device detaches itself before it is freed;
// from then on the job ends without touching it.
struct Qor_OrbNetDevice::AliveLink {
    explicit AliveLink(Qor_OrbNetDevice* owner) : device(owner) {}
    void detach() {
        Qor_MutexLocker locker(lock);
        device = nullptr;
    }
    // The dispatcher saw the peer end this connection: the alive runs now rather than at
    // its next period, and reports the device lost.
    void peerClosed(Qor_TcpSocket* socket);
    void forgetPeerClosed() {
        Qor_MutexLocker locker(lock);
        closedSocket = nullptr;
    }

    Qor_Mutex lock{Qor_Mutex::Recursive};
    Qor_WaitCondition condition;
    Qor_OrbNetDevice* device;
    PeriodicAliveJob* job = nullptr;
    // The pool the job was queued on, while there is a job: the library no longer
    // publishes it while it is being destroyed, and waits for the job to leave it.
    Qor_ThreadPool* pool = nullptr;
    uint64_t jobThread = ~uint64_t(0);
    // The connection whose end the dispatcher reported; the device compares it with its own.
    Qor_TcpSocket* closedSocket = nullptr;
    // A report that came while the job ran: its next run is at once.
    bool hurry = false;
    // The device waits for the running job to end, maybe holding what the job would wait for.
    std::atomic<bool> awaited{false};
};

// The periodic alive of one device on the library's thread pool. Queued by its device,
// which deletes it when it takes it off the queue; once a run ends it, the pool deletes it.
class Qor_OrbNetDevice::PeriodicAliveJob : public Qor_ThreadPool::Job {
public:
    explicit PeriodicAliveJob(std::shared_ptr<AliveLink> link);
    ~PeriodicAliveJob() override;
    void run() override;
    void abortJob() { _aborted = true; }
    bool isAborted() const { return _aborted.load(); }

private:
    // One alive and the reaction to its failure; the next delay, or 0 to end.
    uint64_t pRunOnce(Qor_OrbNetDevice* device);
    // Closes the device unless the job is stopped first or a close is under way; false then.
    bool pCloseDevice(Qor_OrbNetDevice& device, Qor_DeviceState state, Qor_ErrorCode error);
    // A connection the device replaced by a newer one that waits on the bus's server (a
    // doubled or late connect request): the connection is built again instead of the device
    // being lost. False when there is none or the rebuild failed.
    bool pRebuildOnNewerConnection(Qor_OrbNetDevice& device);
    // The device mutex taken as pCloseDevice takes it; false when the job is stopped first.
    bool pLockDevice(Qor_MutexTryLocker& lock);
    static constexpr uint64_t TryLockStepMs = 5;
    void pEnd();

    std::shared_ptr<AliveLink> _link;
    std::atomic<bool> _aborted{false};
    // An echoed alive is followed by a look at its echo AliveEchoDeadlineMs later, so a
    // silent device is lost then rather than at the next alive; then the period goes on.
    bool _echoCheckDue = false;
    uint64_t _echoCheckAt = 0;
    uint64_t _restOfPeriod = 0;
};
