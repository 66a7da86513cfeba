#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfert.h"

// Who the scripted connection says it is.
struct ScriptedUsbIdentity {
    unsigned vid = 0x6244;
    unsigned pid = 0x100;
    uint16_t bcd = 0x0100;
    std::string path = "1-1";
    std::string product = "Scripted";
    std::string serial = "00001A2B";
};

// A USB connection played from a script: vendor replies per request, bulk-IN
// packets per endpoint, asynchronous completions reported from a thread of its own,
// stalls (44), cancels (61), a disconnect (14) and a latency per transfer. Every
// control and bulk transfer is logged.
class ScriptedUsbTransfert : public Qor_UsbTransfert {
public:
    using Identity = ScriptedUsbIdentity;
    struct Control {
        uint8_t requestType;
        uint8_t request;
        uint16_t value;
        uint16_t index;
        std::vector<uint8_t> data;  // OUT: what was sent; IN: what was answered
        size_t length;              // the length asked for
    };
    struct Reply {
        std::vector<uint8_t> data;  // IN: answered bytes; OUT: ignored
        Qor_ErrorCode error = Qor_Error_NoError;
        // OUT: the count reported (none: the whole length).
        long transferred = -1;
    };
    struct Bulk {
        uint8_t endpoint;
        std::vector<uint8_t> data;
        bool async;
    };

    explicit ScriptedUsbTransfert(Identity identity = Identity());
    ~ScriptedUsbTransfert() override;

    // Replies to one request code (any value and index), used in order; the last one
    // stays. Without a script an IN request answers zeros and an OUT request succeeds.
    void script(uint8_t request, std::vector<Reply> replies);
    // Replies for one exact (request, value, index), tried before the request's script.
    void scriptAt(uint8_t request, uint16_t value, uint16_t index, std::vector<Reply> replies);
    // A hook answering requests before the scripts: returns false to let them answer.
    using Responder = std::function<bool(const Control&, Reply&)>;
    void setResponder(Responder responder);
    // Sees every accepted bulk OUT transfer, after it was logged, on the sender's thread:
    // a device's reply can be queued from it.
    using BulkOutHook = std::function<void(uint8_t endpoint, const uint8_t* data, size_t length)>;
    void setBulkOutHook(BulkOutHook hook);
    // The next control transfer of that request stalls (error 44).
    void stallNext(uint8_t request);
    void queueBulkIn(uint8_t endpoint, std::vector<uint8_t> packet);
    void setLatency(std::chrono::milliseconds latency) { _latency = latency; }
    // While held, finished transfers stay pending: their completions wait for the release.
    void holdCompletions(bool hold);
    void setAsyncSupported(bool supported) { _asyncSupported = supported; }
    void setOpenable(bool openable) {
        setOpenError(openable ? Qor_Error_NoError : Qor_Error_System_PermissionDenied);
    }
    // The error every later open fails with (none: opens).
    void setOpenError(Qor_ErrorCode code) { _openError = code; }
    // Every later transfer fails with error 14; pending asynchronous ones end with it.
    void unplug();
    // The same device back on another connection (new path, PID or bcd as given).
    std::shared_ptr<ScriptedUsbTransfert> reappear(Identity identity) const;
    const Identity& identity() const { return _identity; }

    std::vector<Control> controls() const;
    std::vector<Bulk> bulks() const;
    void clearLog();
    // Waits until the completion thread has nothing queued or running.
    bool drain(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    unsigned openCount() const { return _openCount; }
    // The time-out the last synchronous bulk transfer was given.
    unsigned lastBulkTimeoutMs() const { return _lastBulkTimeoutMs; }
    unsigned closeCount() const { return _closeCount; }

    void close() override;
    bool isOpen() const override;
    bool controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
                         const void* data, size_t length, size_t* transferred,
                         unsigned timeoutMs) override;
    bool interruptTransfer(uint8_t endpoint, uint8_t* data, int length, int* transferred,
                           unsigned timeoutMs) override;
    bool syncBulkTransfer(uint8_t endpoint, uint8_t* data, int length, int* transferred,
                          unsigned timeoutMs) override;
    bool isAsyncBulkTransferSupported() override { return _asyncSupported; }
    bool hasPendingAsyncTransfer(bool first, bool second) override;
    bool hasPendingAsyncTransfer(uint8_t endpoint) override;
    bool asyncBulkTransfer(uint8_t endpoint, uint8_t* data, int length,
                           unsigned timeoutMs) override;
    bool cancelAsyncTransfer(uint8_t endpoint) override;
    unsigned getPid() override { return _identity.pid; }
    unsigned getVid() override { return _identity.vid; }
    uint16_t getBcdReleaseNumber() override { return _identity.bcd; }
    std::string getPath() override { return _identity.path; }
    std::string getProductName() override { return _identity.product; }
    std::string getSerialNumber() override { return _identity.serial; }
    bool canGetBcdReleaseNumber() override { return true; }
    bool pOpen() override;

private:
    struct Pending {
        uint64_t id;
        uint8_t endpoint;
        uint8_t* data;
        int length;
    };
    void pWait() const;
    bool pFail(Qor_ErrorCode code) const;
    void pRun();
    // Completes as many pending IN transfers as packets wait (under _lock).
    void pMatchIn();
    void pComplete(Pending pending, Qor_ErrorCode error, unsigned length);
    void pBulkOut(uint8_t endpoint, const uint8_t* data, int length);

    Identity _identity;
    mutable std::mutex _lock;
    std::condition_variable _changed;
    std::map<uint8_t, std::deque<Reply>> _byRequest;
    std::map<std::tuple<uint8_t, uint16_t, uint16_t>, std::deque<Reply>> _byExact;
    std::map<uint8_t, unsigned> _stalls;
    Responder _responder;
    BulkOutHook _bulkOutHook;
    std::map<uint8_t, std::deque<std::vector<uint8_t>>> _bulkIn;
    std::vector<Control> _controls;
    std::vector<Bulk> _bulks;
    std::vector<Pending> _pending;
    // Completions waiting for the thread: transfer, error, length.
    std::deque<std::tuple<Pending, Qor_ErrorCode, unsigned>> _completions;
    bool _completing = false;
    bool _stop = false;
    bool _hold = false;
    uint64_t _nextId = 1;
    std::atomic<bool> _open{false};
    std::atomic<bool> _unplugged{false};
    std::atomic<bool> _asyncSupported{true};
    std::atomic<Qor_ErrorCode> _openError{Qor_Error_NoError};
    std::atomic<unsigned> _openCount{0};
    std::atomic<unsigned> _closeCount{0};
    std::atomic<unsigned> _lastBulkTimeoutMs{0};
    std::chrono::milliseconds _latency{0};
    std::thread _thread;
};
