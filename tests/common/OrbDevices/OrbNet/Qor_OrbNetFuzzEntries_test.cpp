// The fuzz entries over generated inputs, a bounded number of them: real
// frames of every kind, cut, joined and mutated. An entry aborts on a broken
// rule, so passing means no crash, no overread (ASan) and no lost byte.
#include <gtest/gtest.h>

#include <random>

#include "common/OrbDevices/OrbNet/OrbNetBytes.h"
#include "fuzz/OrbNetFuzzOne.h"

namespace {

using C = Qor_OrbNetConstant;
using OrbNetBytes::Bytes;
using OrbNetBytes::of;
using OrbNetBytes::pattern;
using OrbNetBytes::operator+;

// Frames the splitter's waiters want, and some they do not.
std::vector<Bytes> seedFrames() {
    const C::NetDeviceType T = C::NetDevice_Parvo11A;
    Bytes rtc = of(C::VersionedStampedHeader(T, C::OpGetRtc, 1, 1, 58));
    rtc.resize(58, 0x11);
    Bytes event = of(C::VersionedStampedHeader(T, C::OpIoInputEvent, C::NoStamp, 1, 30));
    event.resize(30, 0x22);
    Bytes info = pattern("'Parvo11A' c9 00") + Bytes(48, 0x33);
    Bytes state = of(C::TcpGetCryptoState(T, 1)) + Bytes(4, 0);
    Bytes alive = of(C::TcpAlive(T, 7));
    return {rtc,
            event,
            info,
            state,
            alive,
            pattern("'Parvo11A' 05 00 02 00"),
            pattern("'Parvo11A' 21"),
            pattern("'Parvo11A' 3c 00 00 00 00 00"),
            of(C::TcpGetSalt(1)) + Bytes(36, 0),
            Bytes(600, 0)};
}

}  // namespace

TEST(QorOrbNetFuzzEntries, GeneratedStreamsAndPackets) {
    const std::vector<Bytes> frames = seedFrames();
    std::mt19937 random(20260121);
    for (int round = 0; round < 3000; ++round) {
        Bytes input{uint8_t(random())};
        const int count = 1 + int(random() % 6);
        for (int i = 0; i < count; ++i) {
            const Bytes& frame = frames[random() % frames.size()];
            input.insert(input.end(), frame.begin(), frame.end());
        }
        // A few flipped bytes and a cut at the end.
        for (int flips = int(random() % 4); flips > 0; --flips)
            input[random() % input.size()] ^= uint8_t(1 + random() % 255);
        input.resize(1 + random() % input.size());
        orbNetSplitterFuzzOne(input.data(), input.size());
        orbNetPacketsFuzzOne(input.data() + 1, input.size() - 1);
    }
}
