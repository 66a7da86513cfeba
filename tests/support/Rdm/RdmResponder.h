#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

// An RDM responder written from the E1.20 message rules: discovery (unique branch, mute,
// un-mute), GET and SET of a handful of parameters, NACK reasons, ACK_TIMER with a queued
// message and ACK_OVERFLOW for long replies. It answers whole request frames with whole
// reply frames (or a discovery answer) and keeps no link to the library.
class RdmResponder {
public:
    using Bytes = std::vector<uint8_t>;

    struct Sensor {
        uint8_t type = 0x01;  // temperature
        uint8_t unit = 1;     // centigrade
        uint8_t prefix = 0;
        uint16_t rangeMin = 0, rangeMax = 100, normalMin = 10, normalMax = 60;
        uint8_t recordSupport = 0x03;
        std::string description = "Head";
        uint16_t present = 42, lowest = 20, highest = 55, recorded = 40;
    };

    struct Status {
        uint16_t subDevice = 0;
        uint8_t type = 0x02;
        uint16_t id = 0x0001;
        uint16_t value1 = 0, value2 = 0;
        std::string description = "Cal Fail";
    };

    explicit RdmResponder(uint64_t uid);

    // The answer to one frame on the line, if the responder gives one.
    std::optional<Bytes> handle(const Bytes& frame);

    uint64_t uid() const { return _uid; }
    bool muted() const { return _muted; }

    // Behaviour switches for the tests.
    bool silent = false;                     // answers nothing at all
    bool ignoresMute = false;                // keeps answering unique branches after a mute
    uint8_t maxReplyData = 231;              // longer GET replies go out in ACK_OVERFLOW parts
    std::map<uint16_t, uint16_t> nackNext;   // pid -> reason for the next request
    std::map<uint16_t, uint16_t> timerNext;  // pid -> ACK_TIMER estimate (tenths of a second)

    // The device's parameters.
    uint16_t modelId = 0x0102;
    uint16_t category = 0x0101;
    uint32_t softwareVersion = 0x01020304;
    uint16_t footprint = 12;
    uint16_t startAddress = 1;
    uint8_t personality = 1;
    std::vector<std::string> personalities{"Standard", "Extended"};
    std::string label = "Spot";
    std::string manufacturer = "Test Maker";
    std::string model = "Test Spot 1";
    std::string software = "1.2.3";
    bool identify = false;
    std::vector<Sensor> sensors{Sensor()};
    std::vector<Status> statuses;
    std::vector<uint16_t> extraSupported{0x0080, 0x0081, 0x0082, 0x00E0, 0x00E1,
                                         0x0200, 0x0201, 0x0030, 0x0031};

    // What reached the responder: the status types asked with QUEUED_MESSAGE, and the count
    // of requests addressed to it.
    std::vector<Bytes> queuedAsks;
    unsigned requests = 0;

    static Bytes frame(uint64_t destination, uint64_t source, uint8_t transaction,
                       uint8_t responseType, uint8_t commandClass, uint16_t pid, const Bytes& data,
                       uint8_t messageCount = 0);
    static Bytes discoveryAnswer(uint64_t uid);
    // What the line carries when these answers are driven at once: their wired-AND, with a
    // broken sum when there are several (a real collision rarely sums right).
    static Bytes onLine(const std::vector<Bytes>& answers);
    static uint16_t sum(const Bytes& bytes, size_t end);

private:
    struct Reply {
        uint8_t type;
        Bytes data;
    };

    Reply pGet(uint16_t pid, const Bytes& data);
    Reply pSet(uint16_t pid, const Bytes& data);
    static Reply nack(uint16_t reason);

    uint64_t _uid;
    bool _muted = false;
    // Parts of a long reply still to give, for the parameter it answers.
    uint16_t _overflowPid = 0;
    std::deque<Bytes> _overflow;
    // A reply held back by ACK_TIMER: command class, parameter, type and data.
    struct Queued {
        uint8_t commandClass;
        uint16_t pid;
        Reply reply;
    };
    std::deque<Queued> _queue;
};
