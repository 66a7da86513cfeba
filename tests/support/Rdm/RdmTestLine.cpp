/*
 * Connects a controller to simulated responders through a job queue worked off by one thread.
 * rdmSend only queues a frame; the thread later shows it to the responders and hands the outcome
 * to rdmReceiver, so answers arrive on another thread than the request. _mutex guards the queue,
 * the log and the controller pointer, and _wake serves both the thread and drain.
 */
#include "support/Rdm/RdmTestLine.h"

TestRdmController::TestRdmController(RdmTestLine& line, uint32_t deviceNumber)
    : Qor_Object("TestRdmController"), _line(line), _deviceNumber(deviceNumber) {
    std::lock_guard<std::mutex> lock(_line._mutex);
    _line._controller = this;
}

TestRdmController::~TestRdmController() {
    // Waits before taking the lock, since drain locks the same mutex. A running job may still be
    // using the controller pointer it copied.
    _line.drain();
    std::lock_guard<std::mutex> lock(_line._mutex);
    _line._controller = nullptr;
}

bool TestRdmController::rdmSend(const std::vector<uint8_t>& frame) {
    _line.pSend(frame);
    return true;
}

// The thread may enter pRun at once, so the members it uses must be initialised before _thread.
RdmTestLine::RdmTestLine() : _thread([this] { pRun(); }) {}

RdmTestLine::~RdmTestLine() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set in a scope of its own, because pRun needs the mutex to wake up and a join under the
        // lock would never end. Jobs still queued are dropped.
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

RdmResponder& RdmTestLine::add(uint64_t uid) {
    // Held by pointer, so the returned reference stays valid as the list grows. pRun walks the
    // list without the lock, so add responders before sending.
    _responders.push_back(std::make_unique<RdmResponder>(uid));
    return *_responders.back();
}

void RdmTestLine::pSend(const Bytes& frame) {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto now = std::chrono::steady_clock::now() - _start;
    _log.push_back({frame, true,
                    uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count())});
    _jobs.push_back({true, 0, frame});
    _wake.notify_all();
}

void RdmTestLine::report(uint16_t kind, const Bytes& data) {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.push_back({false, kind, data});
    _wake.notify_all();
}

void RdmTestLine::drain() {
    std::unique_lock<std::mutex> lock(_mutex);
    // An empty queue isn't enough, as pRun removes a job before working on it. Never call this
    // from rdmReceiver on the line's thread: _busy stays true until that returns.
    _wake.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

std::vector<RdmTestLine::Record> RdmTestLine::log() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _log;
}

size_t RdmTestLine::framesSent() const {
    std::lock_guard<std::mutex> lock(_mutex);
    size_t count = 0;
    for (const Record& record : _log) count += record.fromController;
    return count;
}

void RdmTestLine::pDeliver(uint16_t kind, const Bytes& data) {
    Qor_Rdm* controller = nullptr;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        controller = _controller;
        if (kind == 0) {
            const auto now = std::chrono::steady_clock::now() - _start;
            _log.push_back(
                {data, false,
                 uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count())});
        }
    }
    // Called without the lock, because a receiver that sends its next frame from here comes back
    // to pSend, which takes it.
    if (controller) controller->rdmReceiver(kind, data);
}

void RdmTestLine::pRun() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        if (_stop) return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        lock.unlock();
        if (!job.request) {
            pDeliver(job.kind, job.bytes);
        } else {
            std::vector<Bytes> answers;
            for (auto& responder : _responders)
                if (auto answer = responder->handle(job.bytes)) answers.push_back(*answer);
            // Several answers at once collide and reach the controller as one damaged answer.
            // tamper runs after this and sees what the line would carry.
            if (answers.size() > 1) answers.assign(1, RdmResponder::onLine(answers));
            if (tamper) tamper(job.bytes, answers);
            if (answers.empty()) {
                // Without this switch an unanswered request brings no call to the controller at
                // all.
                if (reportNoAnswer) {
                    std::this_thread::sleep_for(std::chrono::microseconds(noAnswerMicros));
                    pDeliver(2, {});
                }
            } else {
                for (const Bytes& answer : answers) pDeliver(0, answer);
            }
        }
        lock.lock();
        _busy = false;
        // Wakes a drain that is waiting for _busy to clear.
        _wake.notify_all();
    }
}
