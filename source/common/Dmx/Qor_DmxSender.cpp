/*
 * Frames go from a client-filled buffer set to the devices. patchUniverse records the routes,
 * buildPatch turns them into jobs, and sendAll swaps the two sets and queues the jobs, which fetch
 * their buffers through getDmxSendBuffer. A changed patch reaches jobs and buffers at the next
 * buildPatch; removeDevice also detaches the existing job. Jobs need the read lock, so the pool is
 * waited for before the write lock is taken.
 */
#include "Dmx/Qor_DmxSender.h"

#include "Dmx/Qor_DmxOut.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_RWLLocker.h"

Qor_DmxSender& Qor_DmxSender::getInstance() {
    static Qor_DmxSender sender;
    return sender;
}

Qor_DmxSender::Qor_DmxSender() : Qor_Object("Qor_DmxSender") {}

Qor_DmxSender::~Qor_DmxSender() {
    // The pool works on raw pointers held in _jobs, so it must be idle before they are deleted.
    stop();
    DeleteAllJobSender();
}

void Qor_DmxSender::setOutputUniversesCount(uint32_t count) {
    Qor_RWLLocker locker(this, Write);
    _patch.resize(count);
}

uint32_t Qor_DmxSender::getOutputUniversesCount() const {
    Qor_RWLLocker locker(this);
    return static_cast<uint32_t>(_patch.size());
}

bool Qor_DmxSender::patchUniverse(uint32_t slot, Qor_Device* device, Qor_DmxOut* output) {
    Qor_RWLLocker locker(this, Write);
    if (slot >= _patch.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    _patch[slot] = {device, output};
    return true;
}

bool Qor_DmxSender::buildPatch() {
    // A running job reads its buffers under the read lock, so it is waited for before the
    // write lock is taken; once that is held none starts (sendAll queues them under it).
    const Qor_HighResolutionTimer timer;
    for (;;) {
        // WaitMs bounds all rounds together: after 300 ms the next wait gets 700.
        const uint64_t waited = timer.getElapsedMilliSeconds();
        const uint32_t left = waited >= WaitMs ? 0 : WaitMs - static_cast<uint32_t>(waited);
        if (!_pool.waitForAllJobsDone(left)) return false;
        Qor_RWLLocker locker(this, Write);
        if (_pool.isAllJobsDone()) return pBuildJobs();
    }
}

bool Qor_DmxSender::pBuildJobs() {
    DeleteAllJobSender();
    for (auto& set : _bufferSets) set.resize(_patch.size());
    for (uint32_t slot = 0; slot < _patch.size(); ++slot) {
        const DeviceDmxOut& entry = _patch[slot];
        if (!entry.device) continue;
        // The map entry starts null for a new device. With slots 0 and 2 on one device and 1 on
        // another, two jobs result, and the first sends 0, then 2.
        JobSender*& job = _jobs[entry.device];
        if (!job) job = new JobSender(this);
        job->add(entry.dmxOut, slot);
    }
    return true;
}

Qor_DmxSecuredBuffer* Qor_DmxSender::pBuffer(uint32_t set, uint32_t slot) {
    // Checked against the buffers, not the patch, so a slot added since the last buildPatch is
    // refused.
    if (slot >= _bufferSets[set].size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return nullptr;
    }
    return &_bufferSets[set][slot];
}

Qor_DmxSecuredBuffer* Qor_DmxSender::getDmxBuffer(uint32_t slot) {
    Qor_RWLLocker locker(this);
    return pBuffer(1 - _sendSetIndex, slot);
}

Qor_DmxSecuredBuffer* Qor_DmxSender::getDmxSendBuffer(uint32_t slot) {
    Qor_RWLLocker locker(this);
    return pBuffer(_sendSetIndex, slot);
}

bool Qor_DmxSender::sendAll(bool copy, bool wait) {
    if (!wait && !_pool.isAllJobsDone()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        return false;
    }
    if (wait && !_pool.waitForAllJobsDone(WaitMs)) return false;
    Qor_RWLLocker locker(this, Write);
    // With index 0 the client was filling set 1; that set is now sent and set 0 becomes the one to
    // fill.
    _sendSetIndex = 1 - _sendSetIndex;
    if (copy) {
        std::vector<Qor_DmxSecuredBuffer>& sent = _bufferSets[_sendSetIndex];
        std::vector<Qor_DmxSecuredBuffer>& next = _bufferSets[1 - _sendSetIndex];
        for (size_t slot = 0; slot < sent.size() && slot < next.size(); ++slot)
            next[slot] = sent[slot];
    }
    // Queued under the write lock, so a job that starts at once blocks in getDmxSendBuffer until
    // swap and copy are complete.
    for (auto& entry : _jobs) _pool.addJob(entry.second, JobPriority);
    return true;
}

void Qor_DmxSender::removeDevice(Qor_Device* device) {
    Qor_RWLLocker locker(this, Write);
    for (DeviceDmxOut& entry : _patch)
        if (entry.device == device) entry = DeviceDmxOut();
    const auto found = _jobs.find(device);
    // The job may be running, so it is not deleted here; it stays in _jobs until the next rebuild.
    if (found != _jobs.end()) found->second->detach();
}

void Qor_DmxSender::stop() {
    _pool.clearJobList();
    _pool.waitForAllJobsDone();
}

void Qor_DmxSender::DeleteAllJobSender() {
    for (auto& entry : _jobs) delete entry.second;
    _jobs.clear();
}

Qor_DmxSender::JobSender::JobSender(Qor_DmxSender* sender)
    : Qor_Object("Qor_DmxSender::JobSender"), Qor_ThreadPool::Job(false), _sender(sender) {}

void Qor_DmxSender::JobSender::add(Qor_DmxOut* output, uint32_t slot) {
    // Both lists grow together, so one index pairs an output with its slot. A growing vector would
    // have to move its elements, which atomics do not allow; a deque does not.
    _dmxOuts.emplace_back(output);
    _slotIndexes.push_back(slot);
}

void Qor_DmxSender::JobSender::detach() {
    for (auto& output : _dmxOuts) output.store(nullptr);
}

void Qor_DmxSender::JobSender::run() {
    for (size_t i = 0; i < _dmxOuts.size(); ++i) {
        // Loaded once, so the null check and the send use the same pointer even if detach runs in
        // between.
        Qor_DmxOut* output = _dmxOuts[i].load();
        if (!output) continue;
        // Each universe counts its own sent and dropped frames.
        if (const Qor_DmxSecuredBuffer* buffer = _sender->getDmxSendBuffer(_slotIndexes[i]))
            output->sendDmx(*buffer);
    }
}
