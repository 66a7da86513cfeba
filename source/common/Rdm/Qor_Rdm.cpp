#include "Rdm/Qor_Rdm.h"

#include <algorithm>
#include <cstring>

#include "Rdm/Qor_RdmFixture.h"
#include "Runtime/Qor_ByteHelpers.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {
constexpr size_t HeaderSize = 24;

uint64_t uidAt(const std::vector<uint8_t>& frame, size_t offset) {
    uint64_t uid = 0;
    for (size_t i = 0; i < 6; ++i) uid = uid << 8 | frame[offset + i];
    return uid;
}

void putUid(uint8_t* out, uint64_t uid) {
    for (int i = 5; i >= 0; --i) {
        out[i] = static_cast<uint8_t>(uid);
        uid >>= 8;
    }
}

// Both the all-devices and a manufacturer's all-devices address.
bool isBroadcast(uint64_t uid) { return (uid & 0xFFFFFFFFull) == 0xFFFFFFFFull; }
}  // namespace

Qor_Rdm::Qor_Rdm() : Qor_Object("Qor_Rdm") {}

Qor_Rdm::~Qor_Rdm() { rdmClearFixtureStack(); }

uint32_t Qor_Rdm::getRdmProductUid() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}

bool Qor_Rdm::rdmSend(const std::vector<uint8_t>&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Rdm::rdmWaitPreviousFrameSend() {
    Qor_MutexLocker locker(&_transmitMutex);
    while (!_transmitDone) {
        if (!_transmitCondition.wait(&_transmitMutex, 1000)) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            _transmitDone = true;
        }
    }
    return true;
}

void Qor_Rdm::rdmReceiver(uint16_t kind, const std::vector<uint8_t>& data) {
    if (kind == 0) {
        parseRdmData(data);
        return;
    }
    if (kind == 1) {
        {
            Qor_MutexLocker locker(&_transmitMutex);
            _transmitDone = true;
            _transmitCondition.wakeAll();
        }
        Qor_MutexLocker locker(&_requestMutex);
        _response.status = Rdm_Nothing;
        return;
    }
    Qor_MutexLocker locker(&_requestMutex);
    pSignal(kind == 2 ? Rdm_NoAnswer : Rdm_TransportError);
    _lastFrameReceived.clear();
}

void Qor_Rdm::pSignal(responseType status) {
    _response.status = status;
    _receiveCondition.wakeOne();
}

uint64_t Qor_Rdm::getControllerUid() { return ManufacturerId << 32 | uint64_t(getRdmProductUid()); }

Qor_RdmFixture* Qor_Rdm::getFixture(uint32_t index) const {
    Qor_MutexLocker locker(&_requestMutex);
    return index < _fixtures.size() ? _fixtures[index] : nullptr;
}

std::vector<uint8_t> Qor_Rdm::getLastFrameSent() const {
    Qor_MutexLocker locker(&_requestMutex);
    return _lastFrameSent;
}

std::vector<uint8_t> Qor_Rdm::getLastFrameReceived() const {
    Qor_MutexLocker locker(&_requestMutex);
    return _lastFrameReceived;
}

void Qor_Rdm::setLastFrameSent(const std::vector<uint8_t>& frame) {
    Qor_MutexLocker locker(&_requestMutex);
    _lastFrameSent = frame;
}

void Qor_Rdm::setLastFrameReceived(const std::vector<uint8_t>& frame) {
    Qor_MutexLocker locker(&_requestMutex);
    _lastFrameReceived = frame;
}

void Qor_Rdm::clearLastFrameReceived() {
    Qor_MutexLocker locker(&_requestMutex);
    _lastFrameReceived.clear();
}

std::string Qor_Rdm::getCommandClassName(RdmCommandClass commandClass) {
    const auto found = ccMap.find(commandClass);
    return found == ccMap.end() ? "Unknown Command Class" : found->second;
}

std::string Qor_Rdm::getParameterName(RdmPid pid) {
    const auto found = parameterMap.find(pid);
    return found == parameterMap.end() ? "Unknown PID" : found->second.name;
}

uint8_t Qor_Rdm::rdmFramesCount() {
    Qor_MutexLocker locker(&_requestMutex);
    _transactionCounter = _transactionCounter >= 255 ? 0 : _transactionCounter + 1;
    return static_cast<uint8_t>(_transactionCounter);
}

void Qor_Rdm::rdmInitFrame(frameRdm& frame) {
    frame = frameRdm();
    frame.startCode = 0xCC;
    frame.subStartCode = 0x01;
    frame.messageLength = HeaderSize;
    frame.sourceUid = getControllerUid();
    frame.transactionNumber = rdmFramesCount();
}

void Qor_Rdm::rdmSetParams(frameRdm& frame, uint64_t uid, RdmCommandClass commandClass, RdmPid pid,
                           uint8_t length, const uint8_t* data, uint8_t portId, uint8_t subDevice) {
    frame.state = 1;
    frame.destinationUid = uid;
    frame.commandClass = commandClass;
    frame.parameterId = pid;
    // More would not fit the one-byte message length.
    frame.parameterDataLength = static_cast<uint8_t>(std::min<size_t>(length, MaxRequestData));
    if (data && frame.parameterDataLength)
        std::memcpy(frame.parameterData, data, frame.parameterDataLength);
    frame.portId = portId;
    frame.subDevice = subDevice;
    rdmSetLenght(frame);
}

void Qor_Rdm::rdmSetLenght(frameRdm& frame) {
    frame.messageLength = static_cast<uint8_t>(
        std::min<size_t>(frame.parameterDataLength, MaxRequestData) + HeaderSize);
}

std::vector<uint8_t> Qor_Rdm::rdmGenerateFrame(frameRdm& record) {
    if (record.state != 1) return {};
    std::vector<uint8_t> frame(size_t(record.messageLength) + 2, 0);
    frame[0] = record.startCode;
    frame[1] = record.subStartCode;
    frame[2] = record.messageLength;
    putUid(&frame[3], record.destinationUid);
    putUid(&frame[9], record.sourceUid);
    frame[15] = record.transactionNumber;
    frame[16] = record.portId;
    frame[17] = record.messageCount;
    frame[18] = 0;
    frame[19] = record.subDevice;
    frame[20] = record.commandClass;
    frame[21] = static_cast<uint8_t>(record.parameterId >> 8);
    frame[22] = static_cast<uint8_t>(record.parameterId);
    frame[23] = record.parameterDataLength;
    const size_t data = std::min<size_t>(record.parameterDataLength, record.messageLength - 24);
    if (data) std::memcpy(&frame[24], record.parameterData, data);
    const uint16_t sum = rdmChecksum(frame);
    frame[record.messageLength] = static_cast<uint8_t>(sum >> 8);
    frame[size_t(record.messageLength) + 1] = static_cast<uint8_t>(sum);
    record.state = 2;

    Qor_MutexLocker locker(&_requestMutex);
    _lastFrameSent = frame;
    _ownUid = record.sourceUid;
    _expected = Expected();
    _expected.discovery =
        record.commandClass == DISCOVERY_COMMAND && record.parameterId == DISC_UNIQUE_BRANCH;
    _expected.frame = !_expected.discovery && !isBroadcast(record.destinationUid);
    _expected.transaction = record.transactionNumber;
    _expected.responder = record.destinationUid;
    _expected.commandClass = static_cast<uint8_t>(record.commandClass + 1);
    _expected.pid = record.parameterId;
    return frame;
}

uint16_t Qor_Rdm::rdmChecksum(const std::vector<uint8_t>& frame) {
    if (frame.size() < 3) return 0;
    const size_t end = std::min<size_t>(frame[2], frame.size());
    uint16_t sum = 0;
    for (size_t i = 0; i < end; ++i) sum = static_cast<uint16_t>(sum + frame[i]);
    return sum;
}

bool Qor_Rdm::rdmChecksumResponse(const std::vector<uint8_t>& data) {
    if (data.empty()) return false;
    if (data[0] == 0xCC) {
        if (data.size() < HeaderSize + 2) return false;
        const size_t length = data[2];
        if (length < HeaderSize || data.size() != length + 2) return false;
        if (data[23] != length - HeaderSize) return false;
        return rdmChecksum(data) == (uint16_t(data[length]) << 8 | data[length + 1]);
    }
    if (data.size() < 24) return false;
    for (size_t i = 0; i < 7; ++i)
        if (data[i] != 0xFE) return false;
    if (data[7] != 0xAA) return false;
    uint16_t sum = 0;
    for (size_t i = 0; i < 6; ++i) {
        const uint8_t value = data[8 + 2 * i] & data[9 + 2 * i];
        if (data[8 + 2 * i] != (value | 0xAA) || data[9 + 2 * i] != (value | 0x55)) return false;
        sum = static_cast<uint16_t>(sum + data[8 + 2 * i] + data[9 + 2 * i]);
    }
    const uint8_t high = static_cast<uint8_t>(sum >> 8), low = static_cast<uint8_t>(sum);
    return data[20] == (high | 0xAA) && data[21] == (high | 0x55) && data[22] == (low | 0xAA) &&
           data[23] == (low | 0x55);
}

bool Qor_Rdm::rdmCheckSourceUid(const std::vector<uint8_t>& frame) {
    if (frame.size() < 9) return false;
    Qor_MutexLocker locker(&_requestMutex);
    return uidAt(frame, 3) == _ownUid;
}

void Qor_Rdm::rdmDecodeResponse(const std::vector<uint8_t>& answer, uint8_t uid[6]) {
    for (size_t i = 0; i < 6; ++i)
        uid[i] = answer.size() >= 10 + 2 * i ? answer[8 + 2 * i] & answer[9 + 2 * i] : 0;
}

bool Qor_Rdm::pMatches(const std::vector<uint8_t>& frame) const {
    if (!_expected.frame) return false;
    if (frame[15] != _expected.transaction || uidAt(frame, 9) != _expected.responder) return false;
    // A queued message comes back under its own parameter and command class.
    if (_expected.pid == QUEUED_MESSAGE)
        return frame[20] == GET_COMMAND_RESPONSE || frame[20] == SET_COMMAND_RESPONSE;
    return frame[20] == _expected.commandClass && Qor_uint16(frame[21], frame[22]) == _expected.pid;
}

void Qor_Rdm::parseRdmData(const std::vector<uint8_t>& data) {
    if (data.empty()) return;
    if (data[0] == 0xCC) {
        if (data.size() < 3) return;
        Qor_MutexLocker locker(&_requestMutex);
        if (!rdmChecksumResponse(data)) {
            _response.length = data.size();
            _lastFrameReceived.clear();
            pSignal(Rdm_BadFrame);
            return;
        }
        if (!rdmCheckSourceUid(data)) {
            _response.length = data.size();
            _lastFrameReceived.clear();
            pSignal(Rdm_OtherUid);
            return;
        }
        // A late reply, another responder's or one to nobody's request.
        if (!pMatches(data)) return;
        _response.length = data.size();
        std::memcpy(_response.frame, data.data(), data.size());
        _lastFrameReceived = data;
        pSignal(Rdm_Frame);
        return;
    }
    Qor_MutexLocker locker(&_requestMutex);
    if (!_expected.discovery) return;
    _response.length = data.size();
    if (rdmChecksumResponse(data)) {
        rdmDecodeResponse(data, _response.frame);
        pSignal(Rdm_DiscoveryAnswer);
    } else {
        pSignal(Rdm_DiscoveryCollision);
    }
}

bool Qor_Rdm::pSendReleased(const std::vector<uint8_t>& frame) {
    // A reply that comes before the wait finds the status set and the expectation in place.
    _requestMutex.unlock();
    const bool sent = rdmSend(frame);
    _requestMutex.lock();
    return sent;
}

bool Qor_Rdm::waitRdmReply(uint64_t timeoutMs) {
    // The caller holds the request mutex once: the wait lets it go.
    const Qor_HighResolutionTimer timer;
    while (_response.status == Rdm_Nothing) {
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed >= timeoutMs) break;
        if (!_receiveCondition.wait(&_requestMutex, timeoutMs - elapsed)) {
            if (_response.status == Rdm_Nothing) ++_expiredWaits;
            break;
        }
    }
    return _response.status != Rdm_Nothing;
}

bool Qor_Rdm::pExchange(uint64_t uid, RdmCommandClass commandClass, RdmPid pid,
                        const std::vector<uint8_t>& data, std::vector<uint8_t>& reply) {
    Qor_MutexLocker locker(&_requestMutex);
    const Qor_HighResolutionTimer timer;
    bool paused = false;
    uint64_t attemptStart = 0;
    do {
        attemptStart = timer.getElapsedMilliSeconds();
        if (paused) {
            // The mutex is let go so the receive thread is not held up by the pause.
            _requestMutex.unlock();
            Qor_Thread::msleep(_retryPauseMs);
            _requestMutex.lock();
            if (_response.status == Rdm_Frame) break;  // the previous attempt's late reply
        }
        _response.status = Rdm_Nothing;
        frameRdm record;
        rdmInitFrame(record);
        rdmSetParams(record, uid, commandClass, pid, static_cast<uint8_t>(data.size()), data.data(),
                     1, 0);
        const std::vector<uint8_t> frame = rdmGenerateFrame(record);
        if (!pSendReleased(frame)) {
            if (Qor_Object::getLastError() != Qor_Error_Qor_TimeOut) {
                _expected = Expected();
                return false;
            }
            // The previous frame had not left: try again after the pause.
            paused = true;
            continue;
        }
        paused = true;
        waitRdmReply(_replyWaitMs);
    } while ((_response.status == Rdm_Nothing || _response.status == Rdm_NoAnswer ||
              _response.status == Rdm_TransportError) &&
             attemptStart < _replyWaitMs);
    _expected = Expected();
    switch (_response.status) {
        case Rdm_Frame:
            reply.assign(_response.frame, _response.frame + _response.length);
            return true;
        case Rdm_Nothing:
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "Communcation Layer timeout");
            return false;
        case Rdm_NoAnswer:
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "Rdm no reply");
            return false;
        case Rdm_TransportError:
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "Rdm transport error");
            return false;
        default:
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
            return false;
    }
}

bool Qor_Rdm::rdmSendAndReceive(uint64_t uid, RdmCommandClass commandClass, RdmPid pid,
                                const std::vector<uint8_t>& data, RdmCommandClass& replyClass,
                                RdmPid& replyPid, std::vector<uint8_t>& replyData) {
    if (data.size() > MaxRequestData) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                      "RDM parameter data of " + std::to_string(data.size()) + " bytes");
        return false;
    }
    RdmCommandClass askClass = commandClass;
    RdmPid askPid = pid;
    std::vector<uint8_t> askData = data;
    unsigned overflowParts = 0, timerRounds = 0;
    std::vector<uint8_t> reply;
    for (;;) {
        if (!pExchange(uid, askClass, askPid, askData, reply)) return false;
        replyClass = RdmCommandClass(reply[20]);
        replyPid = RdmPid(Qor_uint16(reply[21], reply[22]));
        const uint8_t* parameters = reply.data() + 24;
        const size_t length = reply[23];
        switch (reply[16]) {
            case RESPONSE_TYPE_ACK_OVERFLOW:
                replyData.insert(replyData.end(), parameters, parameters + length);
                if (++overflowParts >= MaxOverflowParts) {
                    QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                                  "RDM overflow without a last part");
                    return false;
                }
                break;
            case RESPONSE_TYPE_ACK_TIMER: {
                if (length < 2 || ++timerRounds > MaxTimerRounds) {
                    QOR_SET_ERROR(
                        Qor_Error_Qor_CommunicationError,
                        length < 2 ? "RDM ACK_TIMER without a time" : "RDM ACK_TIMER repeated");
                    return false;
                }
                const uint64_t wait = uint64_t(Qor_uint16(parameters[0], parameters[1])) * 100;
                Qor_Thread::msleep(std::min<uint64_t>(wait, _maxTimerWaitMs));
                askClass = GET_COMMAND;
                askPid = QUEUED_MESSAGE;
                askData.assign(1, QueuedStatusType);
                break;
            }
            case RESPONSE_TYPE_NACK_REASON: {
                replyData.insert(replyData.end(), parameters, parameters + length);
                if (length < 2) {
                    QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "RDM NACK without a reason");
                    return false;
                }
                const uint16_t reason = Qor_uint16(parameters[0], parameters[1]);
                QOR_SET_ERROR(reason <= 10 ? Qor_ErrorCode(Qor_Error_RDM_NackUnknownPid + reason)
                                           : Qor_Error_RDM_NackUnknownReason,
                              std::string());
                return false;
            }
            default: {
                // Types newer than the four known are read as an ACK; the checked frame bounds
                // the data.
                replyData.insert(replyData.end(), parameters, parameters + length);
                Qor_MutexLocker locker(&_requestMutex);
                _response.status = Rdm_Nothing;
                return true;
            }
        }
    }
}

void Qor_Rdm::rdmSendNullPaquet() {
    Qor_MutexLocker locker(&_requestMutex);
    _expected = Expected();
    _response.status = Rdm_Nothing;
    std::vector<uint8_t> frame(100, 0);
    frame[0] = 0xCC;
    _lastFrameSent = frame;
    if (pSendReleased(frame)) waitRdmReply(_replyWaitMs);
}

void Qor_Rdm::emitOnRdmProgress(uint32_t position, uint32_t total, const Qor_WString& text) {
    if (position <= _lastProgressPosition && total == _lastProgressTotal) return;
    _lastProgressPosition = position;
    _lastProgressTotal = total;
    _listeners.emitListener(&RdmListerner::onRdmProgress, position, total, text);
}
