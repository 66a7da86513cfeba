// The RDM fuzz entries over generated inputs, a bounded number of them: real replies and
// discovery answers, cut, joined and mutated. An entry aborts on a broken rule, so passing
// means no crash and no overread (ASan).
#include <gtest/gtest.h>

#include <random>

#include "fuzz/RdmFuzzOne.h"
#include "support/Rdm/RdmResponder.h"

namespace {
using Bytes = std::vector<uint8_t>;

// The five-byte seed has a matching sum, 0xCC + 0x01 + 0x03 = 0x00D0, but is far shorter than a
// frame header, so the checksum alone can't reject it.
std::vector<Bytes> seeds() {
    const uint64_t c = 0x7FF000000001ull, r = 0x123456789ABCull;
    std::vector<Bytes> out{RdmResponder::discoveryAnswer(r), Bytes(), Bytes{0xCC},
                           Bytes{0xCC, 0x01, 0x03, 0x00, 0xD0}, Bytes(300, 0xCC)};
    for (uint8_t type : {0, 1, 2, 3, 7})
        for (uint16_t pid : {0x0030, 0x0050, 0x0060, 0x0082, 0x00E1, 0x0200, 0x0201, 0x1000})
            out.push_back(RdmResponder::frame(c, r, 1, type, 0x21, pid, Bytes(type * 9 + 2, 0x41)));
    // 231 bytes is the most parameter data one RDM frame can carry.
    out.push_back(RdmResponder::frame(c, r, 1, 0, 0x21, 0x0082, Bytes(231, 0xE9)));
    return out;
}
}  // namespace

TEST(RdmFuzzEntries, GeneratedInputsBreakNoRule) {
    const std::vector<Bytes> base = seeds();
    // The fixed seed repeats the same inputs on each run, so a failing round can be reproduced.
    std::mt19937 random(1227);
    for (int round = 0; round < 1500; ++round) {
        Bytes input = base[random() % base.size()];
        switch (random() % 4) {
            case 0:
                break;
            case 1:
                // The remainder is below the old size, so the input always gets shorter, possibly
                // empty. The check avoids a division by zero.
                if (!input.empty()) input.resize(random() % input.size());
                break;
            case 2: {
                const Bytes& other = base[random() % base.size()];
                input.insert(input.end(), other.begin(), other.end());
                break;
            }
            default:
                // Flips up to four single bits; hitting the same bit twice restores it.
                for (int flips = 0; flips < 4 && !input.empty(); ++flips)
                    input[random() % input.size()] ^= uint8_t(1u << (random() % 8));
        }
        rdmReceiveFuzzOne(input.data(), input.size());
        // Four bytes go before the input: the command class of a get or set response, the
        // parameter id high byte first, and a number from 0 to 3. The input itself follows
        // unchanged, so the decoder also sees data that no frame check has filtered.
        Bytes fixture{uint8_t(random() % 2 ? 0x21 : 0x31), 0, 0, uint8_t(random() % 4)};
        const uint16_t pids[] = {0x0030, 0x0050, 0x0060, 0x0080, 0x0082, 0x00E0,
                                 0x00E1, 0x0200, 0x0201, 0x1000, 0x8000};
        const uint16_t pid = pids[random() % std::size(pids)];
        fixture[1] = uint8_t(pid >> 8);
        fixture[2] = uint8_t(pid);
        fixture.insert(fixture.end(), input.begin(), input.end());
        rdmFixtureDecodeFuzzOne(fixture.data(), fixture.size());
    }
}
