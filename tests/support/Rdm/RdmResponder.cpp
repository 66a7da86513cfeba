/*
 * Plays one RDM device: handle takes a whole request frame, checks it, and returns the reply frame
 * or nothing when a device would stay quiet. Discovery is answered on the spot, while GET and SET
 * go to pGet and pSet, which read and change the public parameter fields. Around them handle
 * applies the injected NACKs and timers, the queue of held back replies and the splitting of long
 * ones. That state lasts from one request to the next, so the order of requests matters.
 */
#include "support/Rdm/RdmResponder.h"

namespace {
constexpr uint8_t StartCode = 0xCC, SubStartCode = 0x01;
constexpr uint8_t DiscoveryCommand = 0x10, GetCommand = 0x20, SetCommand = 0x30;
constexpr uint8_t Ack = 0, AckTimer = 1, NackReason = 2, AckOverflow = 3;
constexpr uint16_t NrUnknownPid = 0, NrFormatError = 1, NrUnsupportedCommandClass = 5,
                   NrDataOutOfRange = 6, NrSubDeviceOutOfRange = 9;
constexpr uint64_t AllDevices = 0xFFFFFFFFFFFFull;

// Reads six bytes, highest first; the caller makes sure that they are there.
uint64_t readUid(const RdmResponder::Bytes& bytes, size_t at) {
    uint64_t uid = 0;
    for (size_t i = 0; i < 6; ++i) uid = uid << 8 | bytes[at + i];
    return uid;
}

void put16(RdmResponder::Bytes& out, uint16_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

// Longer text is cut to 32 bytes, the most that a text parameter of the standard carries.
void putText(RdmResponder::Bytes& out, const std::string& text, size_t most = 32) {
    out.insert(out.end(), text.begin(), text.begin() + long(std::min(most, text.size())));
}
}  // namespace

RdmResponder::RdmResponder(uint64_t uid) : _uid(uid) {}

// Adds the first end bytes, wrapping at 16 bits. frame uses it to close a message and handle to
// check one.
uint16_t RdmResponder::sum(const Bytes& bytes, size_t end) {
    uint16_t total = 0;
    for (size_t i = 0; i < end && i < bytes.size(); ++i) total = uint16_t(total + bytes[i]);
    return total;
}

// Builds a message whose length byte counts everything but the two sum bytes: without data it is
// 24 and the frame has 26 bytes. As that byte ends at 255, data can be 231 bytes at most, which is
// the default of maxReplyData.
RdmResponder::Bytes RdmResponder::frame(uint64_t destination, uint64_t source, uint8_t transaction,
                                        uint8_t responseType, uint8_t commandClass, uint16_t pid,
                                        const Bytes& data, uint8_t messageCount) {
    Bytes out{StartCode, SubStartCode, uint8_t(24 + data.size())};
    for (int i = 5; i >= 0; --i) out.push_back(uint8_t(destination >> (8 * i)));
    for (int i = 5; i >= 0; --i) out.push_back(uint8_t(source >> (8 * i)));
    out.push_back(transaction);
    out.push_back(responseType);
    out.push_back(messageCount);
    // The sub-device is always 0, the root device.
    put16(out, 0);
    out.push_back(commandClass);
    put16(out, pid);
    out.push_back(uint8_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The sum is taken before its own two bytes are added, so it covers the start code through the
    // last data byte.
    put16(out, sum(out, out.size()));
    return out;
}

// Each UID byte goes out twice, once with the bits of 0xAA set and once with those of 0x55, and
// the receiver gets it back by ANDing the pair: 0x12 is sent as 0xBA and 0x57, and 0xBA & 0x57 is
// 0x12. The sum runs over the twelve encoded bytes and is encoded the same way, which makes 24
// bytes with the preamble and separator.
RdmResponder::Bytes RdmResponder::discoveryAnswer(uint64_t uid) {
    Bytes out(7, 0xFE);
    out.push_back(0xAA);
    uint16_t total = 0;
    for (int i = 5; i >= 0; --i) {
        const uint8_t byte = uint8_t(uid >> (8 * i));
        out.push_back(byte | 0xAA);
        out.push_back(byte | 0x55);
        total = uint16_t(total + (byte | 0xAA) + (byte | 0x55));
    }
    for (const uint8_t byte : {uint8_t(total >> 8), uint8_t(total)}) {
        out.push_back(byte | 0xAA);
        out.push_back(byte | 0x55);
    }
    return out;
}

RdmResponder::Bytes RdmResponder::onLine(const std::vector<Bytes>& answers) {
    if (answers.empty()) return {};
    Bytes merged = answers.front();
    for (const Bytes& other : answers) {
        // Padding with 0xFF leaves the tail of the longer answer as it is, since ANDing with 0xFF
        // changes nothing.
        if (other.size() > merged.size()) merged.resize(other.size(), 0xFF);
        for (size_t i = 0; i < other.size(); ++i) merged[i] &= other[i];
    }
    // The last byte of a discovery answer has the 0x55 bits set, so 0 can't be a valid second
    // half.
    if (answers.size() > 1) merged.back() = 0;
    return merged;
}

RdmResponder::Reply RdmResponder::nack(uint16_t reason) {
    Reply reply{NackReason, {}};
    put16(reply.data, reason);
    return reply;
}

// Frames that are malformed, badly summed or meant for another device get no reply at all; a NACK
// is only for a sound request that can't be met.
std::optional<RdmResponder::Bytes> RdmResponder::handle(const Bytes& request) {
    if (silent || request.size() < 26 || request[0] != StartCode || request[1] != SubStartCode)
        return std::nullopt;
    // The length leaves out the sum and has to agree with the data length in byte 23. Two data
    // bytes mean a length of 26, a 2 in byte 23 and at least 28 bytes in the request.
    const size_t length = request[2];
    if (length < 24 || request.size() < length + 2 || request[23] != length - 24)
        return std::nullopt;
    if (sum(request, length) != uint16_t(request[length] << 8 | request[length + 1]))
        return std::nullopt;
    const uint64_t destination = readUid(request, 3), source = readUid(request, 9);
    // Besides the address of all devices there is one for all devices of a manufacturer, with the
    // upper 16 bits of the UID kept: 0x123400000001 also listens to 0x1234FFFFFFFF.
    const bool broadcast =
        destination == AllDevices || destination == ((_uid & ~0xFFFFFFFFull) | 0xFFFFFFFFull);
    if (destination != _uid && !broadcast) return std::nullopt;
    const uint8_t transaction = request[15], commandClass = request[20];
    const uint16_t pid = uint16_t(request[21] << 8 | request[22]);
    const uint16_t subDevice = uint16_t(request[18] << 8 | request[19]);
    const Bytes data(request.begin() + 24, request.begin() + long(length));

    if (commandClass == DiscoveryCommand) {
        if (pid == 0x0001) {
            // The branch is two UIDs of six bytes, and both bounds belong to it. A muted device
            // stays out, which lets a controller find the remaining ones.
            if (data.size() != 12 || (_muted && !ignoresMute)) return std::nullopt;
            const uint64_t lower = readUid(data, 0), upper = readUid(data, 6);
            if (_uid < lower || _uid > upper) return std::nullopt;
            return discoveryAnswer(_uid);
        }
        if (pid != 0x0002 && pid != 0x0003) return std::nullopt;
        // Set before the broadcast check, because a broadcast mute or un-mute must take effect
        // even though it is never answered.
        _muted = pid == 0x0002;
        if (broadcast) return std::nullopt;
        return frame(source, _uid, transaction, Ack, DiscoveryCommand + 1, pid, {0x00, 0x00});
    }
    if (commandClass != GetCommand && commandClass != SetCommand) return std::nullopt;
    // Discovery has returned by now, so only GET and SET are counted, broadcast ones included.
    ++requests;
    Reply reply{Ack, {}};
    uint8_t replyClass = uint8_t(commandClass + 1);
    uint16_t replyPid = pid;
    // Both maps are looked up by the parameter asked for, and an entry serves one request. A NACK
    // comes first and leaves a timer entry for the same parameter waiting.
    const auto nacked = nackNext.find(pid);
    const auto timed = timerNext.find(pid);
    if (nacked != nackNext.end()) {
        reply = nack(nacked->second);
        nackNext.erase(nacked);
    } else if (subDevice != 0) {
        reply = nack(NrSubDeviceOutOfRange);
    } else if (commandClass == GetCommand && pid == 0x0020) {
        queuedAsks.push_back(data);
        if (data.size() != 1) {
            reply = nack(NrFormatError);
        } else if (!_queue.empty()) {
            // A held back reply goes out under its own command class and parameter, not those of
            // the request that fetched it, and is given only once.
            reply = _queue.front().reply;
            replyClass = _queue.front().commandClass;
            replyPid = _queue.front().pid;
            _queue.pop_front();
        } else {
            // With nothing queued the answer is the status messages, sent under their own
            // parameter.
            replyPid = 0x0030;
            reply = pGet(0x0030, data);
        }
    } else {
        reply = commandClass == GetCommand ? pGet(pid, data) : pSet(pid, data);
        // The request has already been carried out here, so a SET takes effect at once and only
        // its reply is held back. The controller gets the estimate instead, 00 05 for a timerNext
        // value of 5. A NACK is never delayed and leaves the timer entry in place.
        if (timed != timerNext.end() && reply.type == Ack) {
            _queue.push_back({replyClass, pid, reply});
            reply = Reply{AckTimer, {}};
            put16(reply.data, timed->second);
            timerNext.erase(timed);
        }
    }
    // Broadcast requests have done their work by now but get no reply.
    if (broadcast) return std::nullopt;
    if (commandClass == GetCommand && reply.type == Ack && reply.data.size() > maxReplyData) {
        // The reply is cut up on the first request, and each repeated GET of the parameter takes
        // the next part. 500 bytes at 231 a part go out as 231 and 231 with AckOverflow, then 38
        // with Ack, after which a further GET starts afresh. A long reply for another parameter
        // discards the parts left over. maxReplyData must be at least 1 for the loop to advance.
        if (_overflowPid != pid || _overflow.empty()) {
            _overflow.clear();
            for (size_t at = 0; at < reply.data.size(); at += maxReplyData)
                _overflow.emplace_back(
                    reply.data.begin() + long(at),
                    reply.data.begin() + long(std::min(reply.data.size(), at + maxReplyData)));
            _overflowPid = pid;
        }
        reply.data = _overflow.front();
        _overflow.pop_front();
        reply.type = _overflow.empty() ? Ack : AckOverflow;
    }
    // The message count is read last, so it includes a reply queued just now and leaves out one
    // just fetched.
    return frame(source, _uid, transaction, reply.type, replyClass, replyPid, reply.data,
                 uint8_t(_queue.size()));
}

// Builds the data of a GET reply from the public fields at the time of the call, so a test can
// change them between requests.
RdmResponder::Reply RdmResponder::pGet(uint16_t pid, const Bytes& data) {
    Reply reply{Ack, {}};
    Bytes& out = reply.data;
    const bool noData = data.empty();
    switch (pid) {
        case 0x0050:  // SUPPORTED_PARAMETERS
            if (!noData) return nack(NrFormatError);
            // This list is only reported; which parameters are answered depends on the switch
            // alone.
            for (uint16_t id : extraSupported) put16(out, id);
            break;
        case 0x0060:  // DEVICE_INFO
            if (!noData) return nack(NrFormatError);
            put16(out, 0x0100);
            put16(out, modelId);
            put16(out, category);
            for (int i = 3; i >= 0; --i) out.push_back(uint8_t(softwareVersion >> (8 * i)));
            put16(out, footprint);
            out.push_back(personality);
            out.push_back(uint8_t(personalities.size()));
            put16(out, startAddress);
            // No sub-devices, in line with handle, which refuses a GET or SET for any but 0.
            put16(out, 0);
            out.push_back(uint8_t(sensors.size()));
            break;
        case 0x0080:
            putText(out, model);
            break;
        case 0x0081:
            putText(out, manufacturer);
            break;
        case 0x0082:
            putText(out, label);
            break;
        case 0x00C0:
            putText(out, software);
            break;
        case 0x00E0:
            out = {personality, uint8_t(personalities.size())};
            break;
        case 0x00E1:
            if (data.size() != 1) return nack(NrFormatError);
            // Personalities count from 1, so number 1 is element 0 and a 0 is out of range. They
            // all report the same footprint.
            if (data[0] < 1 || data[0] > personalities.size()) return nack(NrDataOutOfRange);
            out.push_back(data[0]);
            put16(out, footprint);
            putText(out, personalities[data[0] - 1]);
            break;
        case 0x00F0:
            put16(out, startAddress);
            break;
        case 0x1000:
            out.push_back(identify ? 1 : 0);
            break;
        case 0x0200: {
            if (data.size() != 1) return nack(NrFormatError);
            // Sensors, unlike personalities, count from 0.
            if (data[0] >= sensors.size()) return nack(NrDataOutOfRange);
            const Sensor& s = sensors[data[0]];
            out = {data[0], s.type, s.unit, s.prefix};
            for (uint16_t v : {s.rangeMin, s.rangeMax, s.normalMin, s.normalMax}) put16(out, v);
            out.push_back(s.recordSupport);
            putText(out, s.description);
            break;
        }
        case 0x0201: {
            if (data.size() != 1) return nack(NrFormatError);
            if (data[0] >= sensors.size()) return nack(NrDataOutOfRange);
            const Sensor& s = sensors[data[0]];
            out.push_back(data[0]);
            for (uint16_t v : {s.present, s.lowest, s.highest, s.recorded}) put16(out, v);
            break;
        }
        case 0x0030:  // STATUS_MESSAGES
            if (data.size() != 1) return nack(NrFormatError);
            // Nine bytes for each status. The status type asked for is not used as a filter, and
            // an empty list gives an Ack without data.
            for (const Status& s : statuses) {
                put16(out, s.subDevice);
                out.push_back(s.type);
                put16(out, s.id);
                put16(out, s.value1);
                put16(out, s.value2);
            }
            break;
        case 0x0031:
            if (data.size() != 2) return nack(NrFormatError);
            // The first status with this id gives the text.
            for (const Status& s : statuses)
                if (s.id == uint16_t(data[0] << 8 | data[1])) {
                    putText(out, s.description);
                    return reply;
                }
            return nack(NrDataOutOfRange);
        default:
            return nack(NrUnknownPid);
    }
    return reply;
}

// Each value is checked before it is stored, so a NACK leaves the parameter as it was.
RdmResponder::Reply RdmResponder::pSet(uint16_t pid, const Bytes& data) {
    switch (pid) {
        case 0x0082:
            // The same limit as in putText, so a stored label can be read back whole.
            if (data.size() > 32) return nack(NrFormatError);
            label.assign(data.begin(), data.end());
            return {Ack, {}};
        case 0x00E0:
            if (data.size() != 1) return nack(NrFormatError);
            if (data[0] < 1 || data[0] > personalities.size()) return nack(NrDataOutOfRange);
            personality = data[0];
            return {Ack, {}};
        case 0x00F0: {
            if (data.size() != 2) return nack(NrFormatError);
            const uint16_t address = uint16_t(data[0] << 8 | data[1]);
            // The slots of a DMX universe: 02 00 is 512 and accepted, 02 01 is 513 and refused.
            if (address < 1 || address > 512) return nack(NrDataOutOfRange);
            startAddress = address;
            return {Ack, {}};
        }
        case 0x1000:
            if (data.size() != 1) return nack(NrFormatError);
            if (data[0] > 1) return nack(NrDataOutOfRange);
            identify = data[0] == 1;
            return {Ack, {}};
        // These can be read but not set, which has a reason of its own, apart from an unknown
        // parameter.
        case 0x0050:
        case 0x0060:
        case 0x0080:
        case 0x0081:
        case 0x00C0:
        case 0x00E1:
        case 0x0200:
            return nack(NrUnsupportedCommandClass);
        default:
            return nack(NrUnknownPid);
    }
}
