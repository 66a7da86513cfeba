#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "Rdm/Qor_RdmConstant.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WString.h"
#include "Runtime/Qor_WaitCondition.h"

class Qor_RdmFixture;

// The RDM controller of one DMX universe. The universe plugs in its transport through
// getRdmProductUid, rdmSend and rdmWaitPreviousFrameSend and hands every report back to
// rdmReceiver on its receive thread. A reply counts only when it answers the frame just
// sent (transaction, responder, command class and parameter); anything else is ignored.
class Qor_Rdm : public Qor_RdmConstant, public virtual Qor_Object {
public:
    class RdmListerner : public Qor_Listener {
    public:
        virtual void onRdmProgress(uint32_t position, uint32_t total, const Qor_WString& text) = 0;
    };

    enum responseType : int32_t {
        Rdm_Nothing = 0,
        Rdm_DiscoveryAnswer = 1,
        Rdm_DiscoveryCollision = 2,
        Rdm_Frame = 3,
        Rdm_BadFrame = 7,
        Rdm_OtherUid = 8,
        Rdm_NoAnswer = 9,
        Rdm_TransportError = 10
    };

    // Room for the largest frame: message length 255 and the two checksum bytes.
    static constexpr size_t MaxFrameSize = 257;
    static constexpr size_t MaxRequestData = 231;
    static constexpr uint64_t BroadcastUid = 0xFFFFFFFFFFFFull;
    static constexpr uint64_t ManufacturerId = 0x7FF0;
    // The status type asked with QUEUED_MESSAGE after an ACK_TIMER.
    static constexpr uint8_t QueuedStatusType = 0x02;
    static constexpr unsigned MaxOverflowParts = 64;
    static constexpr unsigned MaxTimerRounds = 3;
    // A universe addresses 512 slots; a line that names more responders is forging them.
    static constexpr uint64_t DefaultMaxFixtures = 512;

    struct rdmResponse_st {
        uint8_t frame[MaxFrameSize] = {};
        uint64_t length = 0;
        responseType status = Rdm_Nothing;
    };

    struct DiscoveryStruct {
        uint64_t lower = 0;
        uint64_t upper = 0;
    };

    Qor_Rdm();
    Qor_Rdm(const Qor_Rdm&) = delete;
    Qor_Rdm& operator=(const Qor_Rdm&) = delete;
    ~Qor_Rdm() override;

    // Transport hooks.
    virtual uint32_t getRdmProductUid();
    virtual bool rdmSend(const std::vector<uint8_t>& frame);
    virtual bool rdmWaitPreviousFrameSend();
    // Kind 0 data, 1 frame sent, 2 no answer, other transport error.
    void rdmReceiver(uint16_t kind, const std::vector<uint8_t>& data);

    bool rdmSendAndReceive(uint64_t uid, RdmCommandClass commandClass, RdmPid pid,
                           const std::vector<uint8_t>& data, RdmCommandClass& replyClass,
                           RdmPid& replyPid, std::vector<uint8_t>& replyData);
    bool rdmDiscovery() { return rdmDiscovery(true); }
    bool rdmDiscovery(bool clearList);
    void abortDiscovery() { _abort = true; }
    uint64_t getFixtureCount() const { return _fixtureCount; }
    Qor_RdmFixture* getFixture(uint32_t index) const;
    // The most fixtures a discovery lists: one that would list another, or search more
    // branches than a line of that many responders needs, fails with 23.
    void setMaxFixtures(uint64_t count) { _maxFixtures = count; }
    uint64_t getMaxFixtures() const { return _maxFixtures.load(); }
    void addRdmListener(RdmListerner* listener) { _listeners.addListener(listener); }
    void removeRdmListener(RdmListerner* listener) { _listeners.removeListener(listener); }

    std::vector<uint8_t> getLastFrameSent() const;
    std::vector<uint8_t> getLastFrameReceived() const;
    void setLastFrameSent(const std::vector<uint8_t>& frame);
    void setLastFrameReceived(const std::vector<uint8_t>& frame);
    void clearLastFrameReceived();
    static std::string getCommandClassName(RdmCommandClass commandClass);
    static std::string getParameterName(RdmPid pid);
    uint64_t getControllerUid();

    // The longest wait after an ACK_TIMER, whatever the responder estimates.
    void setMaxTimerWaitMs(uint64_t ms) { _maxTimerWaitMs = ms; }
    // The wait for each reply (1000 ms) and the pause before a request is sent again (100 ms).
    void setReplyTimings(uint64_t replyWaitMs, uint64_t retryPauseMs) {
        _replyWaitMs = replyWaitMs;
        _retryPauseMs = retryPauseMs;
    }
    // Waits for a reply that ended by their time-out, since construction.
    uint64_t getExpiredWaitCount() const { return _expiredWaits; }

    // Building blocks.
    void rdmInitFrame(frameRdm& frame);
    void rdmSetParams(frameRdm& frame, uint64_t uid, RdmCommandClass commandClass, RdmPid pid,
                      uint8_t length, const uint8_t* data, uint8_t portId, uint8_t subDevice);
    void rdmSetLenght(frameRdm& frame);
    std::vector<uint8_t> rdmGenerateFrame(frameRdm& frame);
    static uint16_t rdmChecksum(const std::vector<uint8_t>& frame);
    uint8_t rdmFramesCount();
    // Request mutex held once by the caller.
    bool waitRdmReply(uint64_t timeoutMs);
    bool rdmSendDiscUnMute();
    bool rdmSendDiscMute(uint64_t uid, bool& found);
    bool rdmSendDiscUniqueBranch(uint64_t lower, uint64_t upper, responseType& status);
    bool quickDiscovery(uint64_t lower, uint64_t upper, bool& searchAgain);
    void rdmAddFixtureStack(uint64_t uid);
    void rdmClearFixtureStack();
    void rdmSendNullPaquet();
    void emitOnRdmProgress(uint32_t position, uint32_t total, const Qor_WString& text);
    void parseRdmData(const std::vector<uint8_t>& data);
    // Length, parameter-data length and sum of an RDM frame, or the one accepted form of a
    // discovery answer.
    static bool rdmChecksumResponse(const std::vector<uint8_t>& data);
    bool rdmCheckSourceUid(const std::vector<uint8_t>& frame);
    static void rdmDecodeResponse(const std::vector<uint8_t>& answer, uint8_t uid[6]);

protected:
    // What the frame just sent accepts as its answer.
    struct Expected {
        bool frame = false;
        bool discovery = false;
        uint8_t transaction = 0;
        uint64_t responder = 0;
        uint8_t commandClass = 0;
        uint16_t pid = 0;
    };

    // One request up to its reply, retried as the transport allows; the reply is copied out.
    bool pExchange(uint64_t uid, RdmCommandClass commandClass, RdmPid pid,
                   const std::vector<uint8_t>& data, std::vector<uint8_t>& reply);
    // One discovery frame, repeated while nothing or "no answer" came, up to `tries` times.
    bool pDiscoveryFrame(uint64_t uid, RdmPid pid, const std::vector<uint8_t>& data, unsigned tries,
                         responseType& status);
    bool pMatches(const std::vector<uint8_t>& frame) const;
    // Whether the list takes the UID (known, or room for it); sets 23 when it is full.
    bool pRoomForFixture(uint64_t uid);
    // rdmSend with the request mutex let go, so that a transport whose receive thread waits
    // for the request mutex is never held up by a send waiting for the device.
    bool pSendReleased(const std::vector<uint8_t>& frame);
    void pSignal(responseType status);

    uint64_t _transactionCounter = 0;
    std::atomic<uint64_t> _fixtureCount{0};
    std::vector<uint8_t> _lastFrameSent;
    std::vector<uint8_t> _lastFrameReceived;
    rdmResponse_st _response;
    mutable Qor_Mutex _requestMutex{Qor_Mutex::Recursive};
    Qor_WaitCondition _receiveCondition;
    Qor_ListenerManager<RdmListerner> _listeners;
    std::atomic<bool> _abort{false};
    uint32_t _lastProgressPosition = 0;
    uint32_t _lastProgressTotal = 0;
    std::vector<Qor_RdmFixture*> _fixtures;
    std::map<uint64_t, Qor_RdmFixture*> _fixtureMap;
    bool _transmitDone = true;
    Qor_Mutex _transmitMutex{Qor_Mutex::Recursive};
    Qor_WaitCondition _transmitCondition;

    Expected _expected;
    uint64_t _ownUid = 0;
    std::atomic<uint64_t> _maxTimerWaitMs{5000};
    std::atomic<uint64_t> _replyWaitMs{1000};
    std::atomic<uint64_t> _retryPauseMs{100};
    std::atomic<uint64_t> _expiredWaits{0};
    std::atomic<uint64_t> _maxFixtures{DefaultMaxFixtures};
};
