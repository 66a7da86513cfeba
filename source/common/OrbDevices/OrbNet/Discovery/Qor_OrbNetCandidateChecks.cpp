#include "OrbDevices/OrbNet/Discovery/Qor_OrbNetCandidateChecks.h"

#include <new>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_System.h"
#include "Runtime/Qor_Thread.h"

class Qor_OrbNetCandidateChecks::Worker : public virtual Qor_Thread {
public:
    explicit Worker(Qor_OrbNetCandidateChecks* owner)
        : Qor_Object("Qor_OrbNetCandidateChecks::Worker"),
          Qor_Thread("OrbNetBus::CandidateCheck"),
          _owner(owner) {}
    ~Worker() override {
        pStopBeforeDestruction([this] { _owner->_wake.wakeAll(); });
    }
    void* run() override {
        Candidate candidate;
        while (_owner->pWaitForCandidate(candidate)) {
            _owner->_bus->pCheckCandidate(candidate.reference, candidate.enumeration);
            _owner->pDone(candidate);
        }
        return nullptr;
    }

private:
    Qor_OrbNetCandidateChecks* _owner;
};

Qor_OrbNetCandidateChecks::Qor_OrbNetCandidateChecks(Qor_OrbNetBus* bus) : _bus(bus) {}

Qor_OrbNetCandidateChecks::~Qor_OrbNetCandidateChecks() { stop(); }

bool Qor_OrbNetCandidateChecks::pDrop() {
    ++_dropped;
    return false;
}

bool Qor_OrbNetCandidateChecks::add(const Reference& reference, bool enumeration,
                                    uint64_t roomWaitMs) {
    const uint32_t address = reference.address.toIPv4Address();
    const Qor_HostAddress& from = reference.sender.isValid() ? reference.sender : reference.address;
    const Candidate candidate{reference, enumeration};
    Qor_MutexLocker locker(_mutex);
    if (_refusing || _addresses.count(address) != 0) return pDrop();
    if (_pending.size() >= MaxPending && pCountsForEnumeration(candidate)) {
        const Qor_HighResolutionTimer timer;
        while (!_refusing && _pending.size() >= MaxPending) {
            const uint64_t elapsed = timer.getElapsedMilliSeconds();
            if (elapsed >= roomWaitMs) break;
            _room.wait(&_mutex, roomWaitMs - elapsed);
        }
        if (_refusing || _addresses.count(address) != 0) return pDrop();
    }
    if (_pending.size() >= MaxPending) return pDrop();
    if (!_budget.take(from.toIPv4Address(), Qor_System::getElapsedMilliSeconds())) return pDrop();
    _pending.push_back(candidate);
    _addresses.insert(address);
    if (pCountsForEnumeration(candidate)) ++_enumerationChecks;
    if (_idle == 0 && _workers.size() < MaxRunning) {
        Worker* worker = new (std::nothrow) Worker(this);
        if (worker && worker->start())
            _workers.push_back(worker);
        else
            delete worker;
    }
    _wake.wakeOne();
    return true;
}

bool Qor_OrbNetCandidateChecks::pWaitForCandidate(Candidate& candidate) {
    Qor_MutexLocker locker(_mutex);
    ++_idle;
    while (!_refusing && _pending.empty()) _wake.wait(&_mutex, 1000);
    --_idle;
    if (_refusing) return false;
    candidate = _pending.front();
    _pending.pop_front();
    ++_running;
    _room.wakeAll();
    return true;
}

void Qor_OrbNetCandidateChecks::pDone(const Candidate& candidate) {
    Qor_MutexLocker locker(_mutex);
    --_running;
    auto found = _addresses.find(candidate.reference.address.toIPv4Address());
    if (found != _addresses.end()) _addresses.erase(found);
    if (pCountsForEnumeration(candidate) && _enumerationChecks > 0) --_enumerationChecks;
    _room.wakeAll();
}

bool Qor_OrbNetCandidateChecks::waitForEnumerationChecks(uint64_t waitMs) {
    Qor_MutexLocker locker(_mutex);
    const Qor_HighResolutionTimer timer;
    while (!_refusing && _enumerationChecks != 0) {
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed >= waitMs) return false;
        _room.wait(&_mutex, waitMs - elapsed);
    }
    return !_refusing;
}

void Qor_OrbNetCandidateChecks::refuseMore() {
    Qor_MutexLocker locker(_mutex);
    _refusing = true;
    _refusingNow = true;
    for (const Candidate& candidate : _pending)
        if (pCountsForEnumeration(candidate) && _enumerationChecks > 0) --_enumerationChecks;
    _pending.clear();
    _wake.wakeAll();
    _answered.wakeAll();
    _room.wakeAll();
}

void Qor_OrbNetCandidateChecks::expectAnswer(uint32_t address) {
    Qor_MutexLocker locker(_mutex);
    Asked asked;
    asked.address = address;
    _asked.push_back(asked);
    _askedCount = _asked.size();
}

void Qor_OrbNetCandidateChecks::noteAnswer(const Reference& reference) {
    // Most replies come while nobody asks: no lock for them.
    if (_askedCount.load() == 0) return;
    const uint32_t address = reference.address.toIPv4Address();
    Qor_MutexLocker locker(_mutex);
    for (Asked& asked : _asked) {
        if (asked.address != address || asked.answered) continue;
        asked.answered = true;
        asked.answer = reference;
        _answered.wakeAll();
    }
}

bool Qor_OrbNetCandidateChecks::waitForAnswer(uint32_t address, uint64_t waitMs, Reference& answer,
                                              bool last) {
    Qor_MutexLocker locker(_mutex);
    const Qor_HighResolutionTimer timer;
    auto find = [&]() {
        for (auto it = _asked.begin(); it != _asked.end(); ++it)
            if (it->address == address) return it;
        return _asked.end();
    };
    bool answered = false;
    for (;;) {
        auto asked = find();
        if (asked == _asked.end()) break;
        if (asked->answered) {
            answer = asked->answer;
            answered = true;
            break;
        }
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (_refusing || elapsed >= waitMs) break;
        _answered.wait(&_mutex, waitMs - elapsed);
    }
    if (answered || last || _refusing) {
        auto asked = find();
        if (asked != _asked.end()) _asked.erase(asked);
        _askedCount = _asked.size();
    }
    return answered && !_refusing;
}

void Qor_OrbNetCandidateChecks::stop() {
    refuseMore();
    std::vector<Worker*> workers;
    {
        Qor_MutexLocker locker(_mutex);
        workers.swap(_workers);
    }
    for (Worker* worker : workers) {
        worker->terminate();
        worker->waitFor();
        delete worker;
    }
}

size_t Qor_OrbNetCandidateChecks::getPendingCount() const {
    Qor_MutexLocker locker(_mutex);
    return _pending.size();
}

size_t Qor_OrbNetCandidateChecks::getRunningCount() const {
    Qor_MutexLocker locker(_mutex);
    return _running;
}
