#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/Usb/ScriptedUsbTransfert.h"

// A device's record as its memory answers request 0x02: 64-byte blocks, wValue the block.
inline void scriptRecordReads(ScriptedUsbTransfert& transfer, const std::vector<uint8_t>& bytes) {
    for (uint16_t block = 0; block * 64u < bytes.size(); ++block) {
        const size_t from = block * 64u, to = std::min(bytes.size(), from + 64);
        transfer.scriptAt(0x02, block, 0,
                          {ScriptedUsbTransfert::Reply{std::vector<uint8_t>(
                              bytes.begin() + long(from), bytes.begin() + long(to))}});
    }
}
