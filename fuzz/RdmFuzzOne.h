#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Rdm/Qor_Rdm.h"
#include "Rdm/Qor_RdmFixture.h"

// Entries of the RDM fuzz targets, shared with the test program that runs them over
// generated inputs for a bounded count. A broken rule aborts.

inline void rdmFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

// A controller whose line answers every request with the fuzzer's bytes, delivered on the
// sending thread. With `fit`, the bytes are made to answer the request (addresses,
// transaction and sum) so that the reply's interpretation is reached.
class RdmFuzzController : public Qor_Rdm {
public:
    RdmFuzzController(const uint8_t* data, size_t size, bool fit)
        : Qor_Object("RdmFuzzController"), _answer(data, data + size), _fit(fit) {
        setMaxTimerWaitMs(0);
        setReplyTimings(0, 0);
    }
    uint32_t getRdmProductUid() override { return 1; }
    bool rdmSend(const std::vector<uint8_t>& frame) override {
        if (++_sends > 200) return false;
        std::vector<uint8_t> answer = _answer;
        if (_fit && answer.size() >= 26 && frame.size() >= 26) {
            answer[0] = 0xCC;
            std::copy(frame.begin() + 9, frame.begin() + 15, answer.begin() + 3);
            std::copy(frame.begin() + 3, frame.begin() + 9, answer.begin() + 9);
            answer[15] = frame[15];
            answer[20] = static_cast<uint8_t>(frame[20] + 1);
            answer[21] = frame[21];
            answer[22] = frame[22];
            if (answer.size() <= 257) {
                answer[2] = static_cast<uint8_t>(answer.size() - 2);
                answer[23] = static_cast<uint8_t>(answer.size() - 26);
                uint16_t sum = 0;
                for (size_t i = 0; i + 2 < answer.size(); ++i) sum = uint16_t(sum + answer[i]);
                answer[answer.size() - 2] = static_cast<uint8_t>(sum >> 8);
                answer[answer.size() - 1] = static_cast<uint8_t>(sum);
            }
        }
        rdmReceiver(0, answer);
        return true;
    }

private:
    std::vector<uint8_t> _answer;
    bool _fit;
    unsigned _sends = 0;
};

// Receiving: reports of every kind, the frame and answer checks, a whole request whose reply
// is the input and a discovery answered by it; nothing may be kept beyond what was received.
inline void rdmReceiveFuzzOne(const uint8_t* data, size_t size) {
    const bool fit = size && (data[0] & 1);
    RdmFuzzController controller(data, size, fit);
    const std::vector<uint8_t> bytes(data, data + size);
    Qor_Rdm::rdmChecksumResponse(bytes);
    uint8_t uid[6];
    Qor_Rdm::rdmDecodeResponse(bytes, uid);
    controller.parseRdmData(bytes);
    rdmFuzzCheck(controller.getLastFrameReceived().size() <= size);
    Qor_Rdm::RdmCommandClass replyClass = Qor_Rdm::CC_NONE;
    Qor_Rdm::RdmPid replyPid = Qor_Rdm::RdmPid(0);
    std::vector<uint8_t> reply;
    controller.rdmSendAndReceive(0x123456789ABCull, Qor_Rdm::GET_COMMAND, Qor_Rdm::DEVICE_LABEL, {},
                                 replyClass, replyPid, reply);
    rdmFuzzCheck(reply.size() <= 255u * Qor_Rdm::MaxOverflowParts);
    controller.rdmReceiver(size ? data[0] : 0, bytes);
    // A discovery whose every answer is the input, until the line's 200 sends are spent:
    // each responder found was muted by a send of its own.
    controller.rdmDiscovery(true);
    rdmFuzzCheck(controller.getFixtureCount() <= 200);
}

// Fixture decoding: bytes 0-2 give the command class and parameter, the rest the reply.
inline void rdmFixtureDecodeFuzzOne(const uint8_t* data, size_t size) {
    if (size < 4) return;
    RdmFuzzController controller(data, size, false);
    Qor_RdmFixture fixture(&controller, 0x123456789ABCull);
    const std::vector<uint8_t> reply(data + 4, data + size);
    const auto commandClass = Qor_Rdm::RdmCommandClass(data[0] & 1 ? 0x21 : data[0]);
    const auto pid = Qor_Rdm::RdmPid(uint16_t(data[1] << 8 | data[2]));
    // The device information first, so that sensors exist for their replies; the count has a
    // byte of its own, since a sensor reply's first byte is its number, below the count.
    std::vector<uint8_t> info(19, 0);
    info[18] = data[3];
    fixture.parseResponse(Qor_Rdm::GET_COMMAND_RESPONSE, Qor_Rdm::DEVICE_INFO, info);
    fixture.parseResponse(commandClass, pid, reply);
    rdmFuzzCheck(fixture.getLabel().size() <= 4 * reply.size());
    rdmFuzzCheck(fixture.getStatusMessageList().size() <= reply.size() / 9);
    for (uint32_t i = 0; i < fixture.getSensorCount(); ++i)
        rdmFuzzCheck(fixture.getSensor(i)->description.size() <= reply.size());
}
