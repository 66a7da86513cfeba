#pragma once

#include <cstdint>

#include "support/Cryptography/EccLinkDeviceKeys.h"
#include "support/Usb/ScriptedUsbTransfert.h"

// Answers the ECC link's request 0x21 on a scripted connection as a device with `keys` would:
// wIndex 0 offers a fresh key and takes the host's (state 3), wIndex 1 reads the state or
// switches the link on (state 4). `state` must outlive the connection's use.
inline void answerEccLink(ScriptedUsbTransfert& transfer, EccLinkDeviceKeys& keys, int& state) {
    transfer.setResponder([&keys, &state](const ScriptedUsbTransfert::Control& c,
                                          ScriptedUsbTransfert::Reply& reply) {
        if (c.request != 0x21) return false;
        const bool in = (c.requestType & 0x80) != 0;
        if (c.index == 1 && in) reply.data = {static_cast<uint8_t>(state)};
        if (c.index == 1 && !in) state = 4;
        if (c.index == 0 && in) reply.data = keys.offerFreshKey();
        if (c.index == 0 && !in) {
            keys.receiveHostKey(c.data.data());
            state = 3;
        }
        return true;
    });
}
