#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Rdm/Qor_Rdm.h"
#include "support/Rdm/RdmResponder.h"

class RdmTestLine;

// A controller whose transport is a test line.
class TestRdmController : public Qor_Rdm {
public:
    explicit TestRdmController(RdmTestLine& line, uint32_t deviceNumber = 1);
    ~TestRdmController() override;
    uint32_t getRdmProductUid() override { return _deviceNumber; }
    bool rdmSend(const std::vector<uint8_t>& frame) override;

private:
    RdmTestLine& _line;
    uint32_t _deviceNumber;
};

// An RDM line between one controller and the responders on it. Frames are answered on the
// line's own thread, as a transport's receive thread would: every responder's answer is
// reported as data (two or more answers at once collide into a wired-AND with a broken sum),
// no answer is reported as kind 2 after the E1.20 wait, or not at all when told so.
class RdmTestLine {
public:
    using Bytes = std::vector<uint8_t>;

    struct Record {
        Bytes bytes;
        bool fromController;
        uint64_t micros;
    };

    RdmTestLine();
    ~RdmTestLine();
    RdmTestLine(const RdmTestLine&) = delete;
    RdmTestLine& operator=(const RdmTestLine&) = delete;

    RdmResponder& add(uint64_t uid);
    RdmResponder& responder(size_t index) { return *_responders[index]; }
    size_t responderCount() const { return _responders.size(); }

    // Called on the line's thread with the request and the answers about to be reported.
    std::function<void(const Bytes& request, std::vector<Bytes>& answers)> tamper;
    bool reportNoAnswer = true;
    uint64_t noAnswerMicros = 2800;

    // Reports a transport event to the controller from the line's thread.
    void report(uint16_t kind, const Bytes& data);
    // Waits until the line has handled everything queued so far.
    void drain();
    std::vector<Record> log() const;
    size_t framesSent() const;

private:
    friend class TestRdmController;
    void pSend(const Bytes& frame);
    void pRun();
    void pDeliver(uint16_t kind, const Bytes& data);

    struct Job {
        bool request;
        uint16_t kind;
        Bytes bytes;
    };

    Qor_Rdm* _controller = nullptr;
    std::vector<std::unique_ptr<RdmResponder>> _responders;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _busy = false;
    bool _stop = false;
    std::vector<Record> _log;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    std::thread _thread;
};
