/*
 * Exercises a DMX universe through a small port that supplies its own hardware buffer size and
 * connector genders. The universe's record decides the supported modes and, together with the
 * hardware size, the channel count. Frame counters belong to the current mode and restart when it
 * changes, and a received frame is both stored for receiveDmx and passed to the registered
 * listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/OrbDevices/TestOrbDevice.h"

namespace {

using U = Qor_DmxUniverse;

class Port : public U {
public:
    // This form accepts null, for a universe without a record. The reference form below is the one
    // whose values must stay readable after the caller's record is gone.
    Port(const DongleInfo* info, uint32_t hw = 512) : U(info, nullptr, 0, false), hw(hw) {}
    Port(const DongleInfo& kept, uint32_t hw = 512) : U(kept, nullptr, 0, false), hw(hw) {}
    bool sendDmx(const Qor_DmxSecuredBuffer&) override { return true; }
    std::set<Qor_IoGender> getIoGenders() const override { return genders; }
    uint32_t getHwDmxBufferSize() const override { return hw; }
    std::set<Qor_IoGender> genders;
    uint32_t hw;
};

TEST(DmxUniverse, CapabilitiesComeFromTheRecord) {
    Port none(nullptr);
    for (int mode = -1; mode <= 4; ++mode)
        EXPECT_FALSE(none.isIoModeSupported(static_cast<U::Qor_IoMode>(mode)));
    EXPECT_EQ(none.getChannelsCount(), 0u);
    const U::DongleInfo info{512, true, false, true};
    // The channel count is the smaller of the two limits: a record of 512 with hardware for 513
    // gives 512, and with hardware for 24 gives 24.
    Port big(&info, 513), small(&info, 24);
    EXPECT_EQ(big.getChannelsCount(), 512u);
    EXPECT_EQ(small.getChannelsCount(), 24u);
    EXPECT_TRUE(big.isIoModeSupported(U::IoMode_EventInput));
    EXPECT_FALSE(big.isIoModeSupported(U::IoMode_Output));
    EXPECT_FALSE(big.isIoModeSupported(U::IoMode_SelfTest));
}

TEST(DmxUniverse, AKeptRecordOutlivesTheGivenOneAndStaysItsOwn) {
    // Equal records and more distinct ones than universes usually share: each universe reads
    // back the record it was given, after the caller's copy is gone.
    std::vector<std::unique_ptr<Port>> ports;
    std::vector<U::DongleInfo> expected;
    // Channel counts repeat after 50 while the flags repeat after 30, so some records are equal
    // and others nearly so. Records 2 and 52 match fully; 0 and 50 share 1 channel but differ in
    // the i % 3 flag. The 80 universes hold 70 distinct records.
    for (uint32_t i = 0; i < 80; ++i) {
        auto given = std::make_unique<U::DongleInfo>(
            U::DongleInfo{1 + i % 50, i % 2 == 0, i % 3 == 0, i % 5 == 0});
        ports.push_back(std::make_unique<Port>(*given, 512));
        // The expected values are saved before the caller's record is cleared and then freed, so a
        // universe still reading that record would not match them.
        expected.push_back(*given);
        *given = U::DongleInfo{};
    }
    for (size_t i = 0; i < ports.size(); ++i) {
        const U::DongleInfo* kept = ports[i]->getDongleInfo();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(ports[i]->getChannelsCount(), expected[i].maxChannels) << i;
        EXPECT_EQ(ports[i]->isIoModeSupported(U::IoMode_Input), expected[i].inputSupported) << i;
        EXPECT_EQ(ports[i]->isIoModeSupported(U::IoMode_Output), expected[i].outputSupported) << i;
        EXPECT_EQ(ports[i]->isIoModeSupported(U::IoMode_Rdm), expected[i].rdmSupported) << i;
    }
}

TEST(DmxUniverse, StatisticsRatiosAndResetOnModeChange) {
    const U::DongleInfo info{512, true, true, true};
    Port port(&info);
    // For output, dropped frames are set against those sent: 5 / 100. For input they are set
    // against received plus dropped: 5 / (95 + 5). The other modes report 0, and so do modes
    // without frames, where a plain division would be 0 / 0.
    struct Case {
        U::Qor_IoMode mode;
        int sent, dropped;
        float ratio;
    } cases[] = {{U::IoMode_Output, 100, 5, 0.05f}, {U::IoMode_Input, 95, 5, 0.05f},
                 {U::IoMode_Rdm, 10, 5, 0.0f},      {U::IoMode_SelfTest, 10, 5, 0.0f},
                 {U::IoMode_Output, 0, 0, 0.0f},    {U::IoMode_Input, 0, 0, 0.0f}};
    for (const Case& c : cases) {
        port.setIoMode(c.mode);
        for (int i = 0; i < c.sent; ++i) port.increaseFramesCount();
        for (int i = 0; i < c.dropped; ++i) port.increaseDroppedFramesCount();
        uint64_t sent = 0, dropped = 0;
        float ratio = -1;
        EXPECT_TRUE(port.getFramesStatistics(sent, dropped, ratio));
        // Neighbouring cases use different modes, so this holds only if setIoMode cleared the
        // counts of the case before.
        EXPECT_EQ(sent, static_cast<uint64_t>(c.sent));
        EXPECT_FLOAT_EQ(ratio, c.ratio) << U::ioModeToString(c.mode) << " " << c.sent;
    }
    port.setIoMode(U::IoMode_Output);
    EXPECT_EQ(port.getFramesCount(), 0u);
    EXPECT_EQ(port.getDroppedFramesCount(), 0u);
}

TEST(DmxUniverse, GendersAndTexts) {
    Port port(nullptr);
    struct Case {
        std::set<U::Qor_IoGender> genders;
        // One gender is picked from the set by preference: XLR male before XLR female, and XLR
        // female before RJ45. A header alone gives unknown, as does an empty set.
        U::Qor_IoGender gender;
    } cases[] = {{{U::IoGender_XlrFemale, U::IoGender_Rj45}, U::IoGender_XlrFemale},
                 {{U::IoGender_Header}, U::IoGender_Unknown},
                 {{U::IoGender_XlrMale, U::IoGender_XlrFemale}, U::IoGender_XlrMale},
                 {{}, U::IoGender_Unknown}};
    for (const Case& c : cases) {
        port.genders = c.genders;
        EXPECT_EQ(port.getIoGender(), c.gender);
    }
    // std::set sorts its elements, so the order in the text does not depend on the order they are
    // listed in here.
    EXPECT_EQ(U::ioGendersToString({U::IoGender_XlrMale, U::IoGender_XlrFemale}),
              "XLR Male / XLR Female");
    EXPECT_EQ(U::ioGendersToString({}), "");
    // Numbers cast to the enum without a matching enumerator get a fallback text, which differs
    // between modes and genders.
    EXPECT_EQ(U::ioModeToString(static_cast<U::Qor_IoMode>(7)), "UNKNOWN");
    EXPECT_EQ(U::ioGenderToString(static_cast<U::Qor_IoGender>(9)), "Unknown(default)");
}

TEST(DmxUniverse, TuningFollowsTheFrameSizeOnlyWhenAsked) {
    const U::DongleInfo info{512, true, true, false};
    struct Tuned : Port {
        // The port does not own the tuning object it is given, so that object must outlive it.
        // Without one, getTuning falls back to the base class.
        Tuned(const DongleInfo* i, bool tune) : Port(i) { _channelCountTuning = tune; }
        Qor_DmxTuning* getTuning() override { return tuning ? tuning : U::getTuning(); }
        TestDmxTuning* tuning = nullptr;
    };
    Tuned off(&info, false);
    // With tuning switched off, a missing tuning object is no error; with it switched on, the same
    // call fails.
    EXPECT_TRUE(off.tuneDmx(300));
    Tuned missing(&info, true);
    EXPECT_FALSE(missing.tuneDmx(300));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    TestDmxTuning tuning(300);
    tuning.channels = 300;
    Tuned on(&info, true);
    on.tuning = &tuning;
    EXPECT_TRUE(on.tuneDmx(300));
    // The device already has 300 channels, so nothing is written. Going to 200 costs one write.
    EXPECT_EQ(tuning.channelWrites, 0);
    EXPECT_TRUE(on.tuneDmx(200));
    EXPECT_EQ(tuning.channelWrites, 1);
}

TEST(DmxUniverse, ReceivedFramesAreStoredAndTold) {
    Port port(nullptr);
    // The frame arrives by reference, so the listener takes what it needs during the call. The
    // starting 99 differs from the universe number sent below.
    struct Listener : Qor_DmxInEvent::DmxInEventCallBack {
        void onReceiveDmx(const Qor_Device*, uint32_t universe, Qor_ErrorCode,
                          const Qor_DmxSecuredBuffer& frame) override {
            last = universe;
            size = frame.getSize();
            first = frame.getValue(0);
        }
        uint32_t last = 99, size = 0;
        uint8_t first = 0;
    } listener;
    port.addDmxInCallBack(&listener);
    const uint8_t bytes[3] = {9, 8, 7};
    // The listener's fields are checked right after this call with no waiting, so the callback has
    // to run before it returns.
    port.emitOnReceiveDmx(nullptr, 3, Qor_Error_NoError, bytes, 3);
    EXPECT_EQ(listener.last, 3u);
    EXPECT_EQ(listener.size, 3u);
    EXPECT_EQ(listener.first, 9);
    Qor_DmxSecuredBuffer received;
    EXPECT_TRUE(port.receiveDmx(received));
    EXPECT_EQ(received.getSize(), 3u);
    EXPECT_EQ(received.getValue(2), 7);
    // The listener is declared after the port and so destroyed before it; removing it here keeps
    // the port from holding a pointer to a dead object.
    port.removeDmxInCallBack(&listener);
}

}  // namespace
