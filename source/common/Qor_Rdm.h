#pragma once

#include <cstdint>
#include <vector>

// The RDM face every DMX universe carries. A transport plugs in by overriding rdmSend and
// getRdmProductUid; the base has no transport.
class Qor_Rdm {
public:
    virtual ~Qor_Rdm() = default;
    // The 32-bit device number joined to the controller's manufacturer id; 0 in the base.
    virtual uint32_t getRdmProductUid();
    // Error 19, false in the base.
    virtual bool rdmSend(const std::vector<uint8_t>& frame);
    // True at once in the base: nothing was sent.
    virtual bool rdmWaitPreviousFrameSend();
};
