/*
 * Plays a USB device from scripted replies and logs what crosses the connection. Synchronous
 * transfers are answered in the caller's thread; asynchronous ones end as entries in
 * `_completions`, which the object's own thread delivers one by one in pRun(). `_lock` guards
 * scripts, queues and logs, and `_changed` wakes both that thread and drain(). The responder, the
 * bulk-out hook and the completion signal run with the lock released, so they may call back into
 * the object.
 */
#include "support/Usb/ScriptedUsbTransfert.h"

#include <algorithm>
#include <cstring>

ScriptedUsbTransfert::ScriptedUsbTransfert(Identity identity)
    : Qor_Object("ScriptedUsbTransfert"), _identity(std::move(identity)) {
    // Started in the body, when the lock, the condition variable and the queues that pRun() uses
    // have been built.
    _thread = std::thread([this] { pRun(); });
}

// The flag is set under the lock, so pRun() can't miss it between its check and its sleep.
// Completions still queued are delivered before join() returns, held ones too; reads that no
// packet has answered are dropped without one.
ScriptedUsbTransfert::~ScriptedUsbTransfert() {
    {
        std::lock_guard<std::mutex> guard(_lock);
        _stop = true;
    }
    _changed.notify_all();
    _thread.join();
}

// Replaces what was scripted for the request. The last reply is never used up: replies A, B answer
// A, B, B and so on. An empty list takes the script away.
void ScriptedUsbTransfert::script(uint8_t request, std::vector<Reply> replies) {
    std::lock_guard<std::mutex> guard(_lock);
    _byRequest[request] = std::deque<Reply>(replies.begin(), replies.end());
}

// Comes before a script for the request alone, which still answers the other values and indexes.
void ScriptedUsbTransfert::scriptAt(uint8_t request, uint16_t value, uint16_t index,
                                    std::vector<Reply> replies) {
    std::lock_guard<std::mutex> guard(_lock);
    _byExact[{request, value, index}] = std::deque<Reply>(replies.begin(), replies.end());
}

void ScriptedUsbTransfert::setResponder(Responder responder) {
    std::lock_guard<std::mutex> guard(_lock);
    _responder = std::move(responder);
}

void ScriptedUsbTransfert::setBulkOutHook(BulkOutHook hook) {
    std::lock_guard<std::mutex> guard(_lock);
    _bulkOutHook = std::move(hook);
}

void ScriptedUsbTransfert::pBulkOut(uint8_t endpoint, const uint8_t* data, int length) {
    BulkOutHook hook;
    {
        std::lock_guard<std::mutex> guard(_lock);
        // Copied and called outside the lock: a hook that answers with queueBulkIn() takes the
        // same lock and would otherwise deadlock.
        hook = _bulkOutHook;
    }
    if (hook) hook(endpoint, data, size_t(std::max(length, 0)));
}

// While held, completions pile up in order; the release wakes the thread to deliver them.
void ScriptedUsbTransfert::holdCompletions(bool hold) {
    std::lock_guard<std::mutex> guard(_lock);
    _hold = hold;
    _changed.notify_all();
}

void ScriptedUsbTransfert::stallNext(uint8_t request) {
    std::lock_guard<std::mutex> guard(_lock);
    // Calls add up: two of them stall the next two transfers of this request.
    ++_stalls[request];
}

// A packet goes at once to a waiting asynchronous read, or stays queued for a later read of either
// kind.
void ScriptedUsbTransfert::queueBulkIn(uint8_t endpoint, std::vector<uint8_t> packet) {
    std::lock_guard<std::mutex> guard(_lock);
    _bulkIn[endpoint].push_back(std::move(packet));
    pMatchIn();
}

// Waiting reads end with the disconnected error and length 0, delivered by the thread like other
// completions. Those already queued keep their result.
void ScriptedUsbTransfert::unplug() {
    _unplugged = true;
    _open = false;
    std::lock_guard<std::mutex> guard(_lock);
    for (const Pending& pending : _pending)
        _completions.emplace_back(pending, Qor_Error_Qor_DeviceDisconnected, 0);
    _pending.clear();
    _changed.notify_all();
}

// The new connection shares nothing with this one: scripts and log start empty, and this one stays
// unplugged.
std::shared_ptr<ScriptedUsbTransfert> ScriptedUsbTransfert::reappear(Identity identity) const {
    return std::make_shared<ScriptedUsbTransfert>(std::move(identity));
}

std::vector<ScriptedUsbTransfert::Control> ScriptedUsbTransfert::controls() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _controls;
}

std::vector<ScriptedUsbTransfert::Bulk> ScriptedUsbTransfert::bulks() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _bulks;
}

void ScriptedUsbTransfert::clearLog() {
    std::lock_guard<std::mutex> guard(_lock);
    _controls.clear();
    _bulks.clear();
}

// `_completing` covers the completion that has left the queue but is still being delivered. Reads
// waiting for a packet don't count. False after the timeout, which is also how it ends while
// completions are held, or when called from inside a completion.
bool ScriptedUsbTransfert::drain(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(_lock);
    return _changed.wait_for(guard, timeout,
                             [this] { return _completions.empty() && !_completing; });
}

// Changes only the open state and the count; waiting reads stay until cancelAsyncTransfer() or
// unplug().
void ScriptedUsbTransfert::close() {
    _open = false;
    ++_closeCount;
}

bool ScriptedUsbTransfert::isOpen() const { return _open && !_unplugged; }

// An unplugged device comes before a scripted open error, and a failed open isn't counted.
bool ScriptedUsbTransfert::pOpen() {
    if (_unplugged) return pFail(Qor_Error_Qor_DeviceDisconnected);
    if (_openError != Qor_Error_NoError) return pFail(_openError);
    _open = true;
    ++_openCount;
    return true;
}

void ScriptedUsbTransfert::pWait() const {
    if (_latency.count() > 0) std::this_thread::sleep_for(_latency);
}

bool ScriptedUsbTransfert::pFail(Qor_ErrorCode code) const {
    QOR_SET_ERROR(code, std::string());
    return false;
}

// The answer is looked for in a fixed order: a stall, the responder, the script for the exact
// value and index, the script for the request. With none of them an IN transfer reads zeros and an
// OUT transfer succeeds whole.
bool ScriptedUsbTransfert::controlTransfer(uint8_t requestType, uint8_t request, uint16_t value,
                                           uint16_t index, const void* data, size_t length,
                                           size_t* transferred, unsigned /*timeoutMs*/) {
    pWait();
    if (transferred) *transferred = 0;
    if (_unplugged) return pFail(Qor_Error_Qor_DeviceDisconnected);
    const bool in = isInRequestType(requestType);
    Control control{requestType, request, value, index, {}, length};
    if (!in && data && length)
        control.data.assign(static_cast<const uint8_t*>(data),
                            static_cast<const uint8_t*>(data) + length);
    Reply reply;
    std::unique_lock<std::mutex> guard(_lock);
    auto stall = _stalls.find(request);
    if (stall != _stalls.end() && stall->second > 0) {
        --stall->second;
        // A stalled transfer is logged as well, an IN one without data. It uses up neither a
        // scripted reply nor a call of the responder.
        _controls.push_back(control);
        return pFail(Qor_Error_Qor_InternalUsbPipeError);
    }
    bool answered = false;
    if (_responder) {
        Responder responder = _responder;
        // The responder may script replies or read the log, which need the lock. The scripts are
        // looked up after it is taken again, so a reply scripted there can already answer this
        // transfer.
        guard.unlock();
        answered = responder(control, reply);
        guard.lock();
    }
    if (!answered) {
        auto exact = _byExact.find({request, value, index});
        std::deque<Reply>* queue = nullptr;
        if (exact != _byExact.end() && !exact->second.empty()) {
            queue = &exact->second;
        } else {
            auto any = _byRequest.find(request);
            if (any != _byRequest.end() && !any->second.empty()) queue = &any->second;
        }
        if (queue) {
            reply = queue->front();
            // The last reply stays in the queue and repeats.
            if (queue->size() > 1) queue->pop_front();
        } else if (in) {
            reply.data.assign(length, 0);
        }
    }
    // The log gets the whole scripted reply: of 64 bytes answering a read of 18, 64 are logged and
    // 18 handed over.
    if (in) control.data = reply.data;
    _controls.push_back(control);
    guard.unlock();
    if (reply.error != Qor_Error_NoError) return pFail(reply.error);
    size_t count = 0;
    if (in) {
        count = std::min(length, reply.data.size());
        if (data && count) std::memcpy(const_cast<void*>(data), reply.data.data(), count);
    } else {
        // A negative `transferred` in the reply means the whole length; 0 or more plays a short
        // write.
        count = reply.transferred < 0 ? length : static_cast<size_t>(reply.transferred);
    }
    if (transferred) *transferred = count;
    return true;
}

bool ScriptedUsbTransfert::interruptTransfer(uint8_t endpoint, uint8_t* data, int length,
                                             int* transferred, unsigned timeoutMs) {
    return syncBulkTransfer(endpoint, data, length, transferred, timeoutMs);
}

bool ScriptedUsbTransfert::syncBulkTransfer(uint8_t endpoint, uint8_t* data, int length,
                                            int* transferred, unsigned timeoutMs) {
    _lastBulkTimeoutMs = timeoutMs;
    pWait();
    if (transferred) *transferred = 0;
    if (_unplugged) return pFail(Qor_Error_Qor_DeviceDisconnected);
    if (isOutEndPoint(endpoint)) {
        {
            // Logged before the hook runs, so a hook that reads the log finds this packet there.
            std::lock_guard<std::mutex> guard(_lock);
            _bulks.push_back(
                {endpoint, std::vector<uint8_t>(data, data + std::max(length, 0)), false});
        }
        if (transferred) *transferred = length;
        pBulkOut(endpoint, data, length);
        return true;
    }
    std::lock_guard<std::mutex> guard(_lock);
    auto& queue = _bulkIn[endpoint];
    // An empty queue times out at once, whatever `timeoutMs` says: the packet must be queued
    // before the read.
    if (queue.empty()) return pFail(Qor_Error_Qor_TimeOut);
    const std::vector<uint8_t> packet = std::move(queue.front());
    queue.pop_front();
    // A packet longer than the buffer is cut and its rest is lost, while the log keeps it whole.
    const int count = std::min<int>(length, static_cast<int>(packet.size()));
    std::memcpy(data, packet.data(), count);
    _bulks.push_back({endpoint, packet, false});
    if (transferred) *transferred = count;
    return true;
}

// Both flags are ignored. A completion counts until the thread takes it from the queue, so inside
// the callback of the last one this is already false.
bool ScriptedUsbTransfert::hasPendingAsyncTransfer(bool, bool) {
    std::lock_guard<std::mutex> guard(_lock);
    return !_pending.empty() || !_completions.empty();
}

bool ScriptedUsbTransfert::hasPendingAsyncTransfer(uint8_t endpoint) {
    std::lock_guard<std::mutex> guard(_lock);
    auto same = [endpoint](const Pending& p) { return p.endpoint == endpoint; };
    if (std::any_of(_pending.begin(), _pending.end(), same)) return true;
    return std::any_of(_completions.begin(), _completions.end(),
                       [&](const auto& c) { return same(std::get<0>(c)); });
}

bool ScriptedUsbTransfert::asyncBulkTransfer(uint8_t endpoint, uint8_t* data, int length,
                                             unsigned /*timeoutMs*/) {
    if (!_asyncSupported) return pFail(Qor_Error_Qor_NotSupported);
    if (_unplugged) return pFail(Qor_Error_Qor_DeviceDisconnected);
    // The data is the sender's until the completion: the device reads it now.
    if (isOutEndPoint(endpoint)) pBulkOut(endpoint, data, length);
    std::lock_guard<std::mutex> guard(_lock);
    // Only the pointer is kept: the buffer must live until the completion, for a read to be filled
    // and for a write to be logged.
    Pending pending{_nextId++, endpoint, data, length};
    if (isOutEndPoint(endpoint)) {
        _completions.emplace_back(pending, Qor_Error_NoError, static_cast<unsigned>(length));
        _changed.notify_all();
    } else {
        _pending.push_back(pending);
        pMatchIn();
    }
    return true;
}

// The caller must hold `_lock`. Reads are served oldest first, so two on one endpoint get its
// packets in order. The bytes are in the reader's buffer before the completion is delivered.
void ScriptedUsbTransfert::pMatchIn() {
    for (auto it = _pending.begin(); it != _pending.end();) {
        auto& queue = _bulkIn[it->endpoint];
        if (!isInEndPoint(it->endpoint) || queue.empty()) {
            ++it;
            continue;
        }
        const std::vector<uint8_t> packet = std::move(queue.front());
        queue.pop_front();
        const int count = std::min<int>(it->length, static_cast<int>(packet.size()));
        std::memcpy(it->data, packet.data(), count);
        _bulks.push_back({it->endpoint, packet, true});
        _completions.emplace_back(*it, Qor_Error_NoError, static_cast<unsigned>(count));
        it = _pending.erase(it);
    }
    _changed.notify_all();
}

// Cancelled reads are reported through the thread, not from this call. A read that already has its
// packet still completes normally, and true comes back even with nothing to cancel.
bool ScriptedUsbTransfert::cancelAsyncTransfer(uint8_t endpoint) {
    std::lock_guard<std::mutex> guard(_lock);
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->endpoint == endpoint) {
            _completions.emplace_back(*it, Qor_Error_Qor_USBTransferWasCanceled, 0);
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    _changed.notify_all();
    return true;
}

void ScriptedUsbTransfert::pRun() {
    std::unique_lock<std::mutex> guard(_lock);
    for (;;) {
        _changed.wait(guard, [this] { return _stop || (!_completions.empty() && !_hold); });
        // The queue can be empty here only when stopping, so the thread ends only after delivering
        // what was left.
        if (_completions.empty()) return;
        // Copied, since the entry is removed before it is delivered.
        auto [pending, error, length] = _completions.front();
        _completions.pop_front();
        _completing = true;
        // The receiver may start its next transfer from the callback, which takes this lock.
        guard.unlock();
        pComplete(pending, error, length);
        guard.lock();
        _completing = false;
        // Wakes drain(), whose condition can turn true only once `_completing` is cleared.
        _changed.notify_all();
    }
}

void ScriptedUsbTransfert::pComplete(Pending pending, Qor_ErrorCode error, unsigned length) {
    pWait();
    if (isOutEndPoint(pending.endpoint) && pending.data) {
        // An asynchronous write enters the log here and not when it was submitted, and before the
        // signal, so the receiver finds it logged. The lock ends with this block, ahead of the
        // signal.
        std::lock_guard<std::mutex> guard(_lock);
        _bulks.push_back({pending.endpoint,
                          std::vector<uint8_t>(pending.data, pending.data + pending.length), true});
    }
    emitOnAsynchronousTransferFinished(pending.endpoint, error, length);
}
