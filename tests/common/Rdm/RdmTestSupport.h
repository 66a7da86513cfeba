/*
 * Gives RDM tests a simulated line with a controller on it, sends single GET and SET requests
 * through that controller, and picks the controller's own frames out of the line's log.
 */
#pragma once

#include <string>
#include <vector>

#include "Runtime/Qor_Object.h"
#include "support/Rdm/RdmTestLine.h"

// Shared pieces of the RDM tests: a line, its controller and short request helpers.
struct RdmBench {
    using Bytes = std::vector<uint8_t>;
    using C = Qor_RdmConstant;

    // Must stay declared before the controller, which is built from it.
    RdmTestLine line;
    TestRdmController controller{line, 1};

    static constexpr uint64_t ControllerUid = 0x7FF000000001ull;

    bool get(uint64_t uid, C::RdmPid pid, Bytes data, Bytes& reply) {
        C::RdmCommandClass cc = C::CC_NONE;
        C::RdmPid replyPid = C::RdmPid(0);
        return controller.rdmSendAndReceive(uid, C::GET_COMMAND, pid, data, cc, replyPid, reply);
    }
    bool set(uint64_t uid, C::RdmPid pid, Bytes data) {
        C::RdmCommandClass cc = C::CC_NONE;
        C::RdmPid replyPid = C::RdmPid(0);
        Bytes reply;
        return controller.rdmSendAndReceive(uid, C::SET_COMMAND, pid, data, cc, replyPid, reply);
    }
    // The controller's frames on the line, in order.
    std::vector<Bytes> sent() const {
        std::vector<Bytes> frames;
        for (const auto& record : line.log())
            if (record.fromController) frames.push_back(record.bytes);
        return frames;
    }
    // The start code counts as byte 0 and the high byte comes first, so 0x10, 0x00 gives 0x1000;
    // the frame needs at least 23 bytes.
    static uint16_t pidOf(const Bytes& frame) { return uint16_t(frame[21] << 8 | frame[22]); }
};
