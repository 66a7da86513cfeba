#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_OrbNetIoPortDevice.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A panel of four state bytes read as model A reads them: 16 ports, 13 buttons in the
// little-endian word of bytes 2 and 3; no device behind it (nothing is sent).
class FourBytePanel : public Qor_OrbNetIoPortDevice<4> {
public:
    FourBytePanel() : Qor_OrbNetIoPortDevice<4>(nullptr) {}
    unsigned int getButtonCount() const override { return 13; }
    std::string getButtonName(unsigned int index) const override { return std::to_string(index); }
    bool readButtonState(unsigned int index, bool& pressed) override {
        const State state = getState();
        const unsigned word = state[2] | state[3] << 8;
        pressed = ((word >> index) & 1) == 0;
        return true;
    }
};

struct Recorder : Qor_IoPortInterface::ChangeInputListener {
    void onPortValueChange(unsigned int value) override { ports.push_back(value); }
    void onButtonsChange(std::vector<bool> states) override { buttons.push_back(states); }
    void onSlidersChange(std::vector<bool>, std::vector<unsigned int>) override { ++sliders; }
    void onInputEvents(std::vector<Qor_IoEventType>) override { ++events; }
    std::vector<unsigned> ports;
    std::vector<std::vector<bool>> buttons;
    int sliders = 0, events = 0;
};

Bytes stateFrame(const Bytes& state, uint16_t lengthField) {
    // Sized whole up front: gcc 12 misreads an append after the header as out of bounds.
    Bytes frame(22 + state.size(), 0);
    std::memcpy(frame.data(), "Parvo11A", 8);
    frame[8] = 265 & 0xFF;
    frame[9] = 265 >> 8;
    frame[18] = 1;
    frame[20] = static_cast<uint8_t>(lengthField);
    frame[21] = static_cast<uint8_t>(lengthField >> 8);
    std::copy(state.begin(), state.end(), frame.begin() + 22);
    return frame;
}

}  // namespace

TEST(OrbNetIoPort, StartsReleasedAndTakesOnlyReportsOfItsSize) {
    FourBytePanel panel;
    Recorder recorder;
    panel.addChangeInputListener(&recorder);
    unsigned port = 1234;
    ASSERT_TRUE(panel.readPort(port));
    EXPECT_EQ(0u, port);
    bool pressed = true;
    ASSERT_TRUE(panel.readButtonState(12, pressed));
    EXPECT_FALSE(pressed);

    // Three bytes on a four-byte panel: nothing changes, nobody hears of it.
    EXPECT_FALSE(panel.updateAllIoPort({0x00, 0x00, 0x00}));
    EXPECT_FALSE(panel.takeStateFrame(stateFrame({0x00, 0x00, 0x00}, 25).data(), 25));
    EXPECT_EQ((FourBytePanel::State{0xFF, 0xFF, 0xFF, 0xFF}), panel.getState());
    EXPECT_TRUE(recorder.ports.empty());
    EXPECT_TRUE(recorder.buttons.empty());

    // Only byte 2 changes: the buttons are told (first comparison: also the port word).
    const Bytes frame = stateFrame({0xFF, 0xFF, 0xFE, 0xFF}, 26);
    ASSERT_TRUE(panel.takeStateFrame(frame.data(), frame.size()));
    ASSERT_EQ(1u, recorder.buttons.size());
    EXPECT_TRUE(recorder.buttons[0][0]);
    EXPECT_FALSE(recorder.buttons[0][1]);
    // The same state again tells nobody.
    ASSERT_TRUE(panel.updateAllIoPort({0xFF, 0xFF, 0xFE, 0xFF}));
    EXPECT_EQ(1u, recorder.buttons.size());
    EXPECT_EQ(0, recorder.sliders);
    EXPECT_EQ(0, recorder.events);
    panel.removeChangeInputListener(&recorder);
}

TEST(OrbNetIoPort, StateFrameWithALengthPastItsBytesIsRefused) {
    FourBytePanel panel;
    const Bytes frame = stateFrame({0x00, 0x00, 0x00, 0x00}, 40);
    EXPECT_FALSE(panel.takeStateFrame(frame.data(), frame.size()));
    EXPECT_FALSE(panel.takeStateFrame(frame.data(), 10));
    EXPECT_EQ((FourBytePanel::State{0xFF, 0xFF, 0xFF, 0xFF}), panel.getState());
}

TEST(OrbNetIoPort, MixinAnswersWithoutSlidersEncodersOrPolling) {
    FourBytePanel panel;
    ASSERT_TRUE(panel.updateAllIoPort({0xFE, 0x00, 0xFF, 0xFF}));
    unsigned port = 0;
    ASSERT_TRUE(panel.readPort(port));
    EXPECT_EQ(0x01u, port);  // the mixin's own port reads byte 0 only
    EXPECT_EQ(255u, panel.getMaxPortCount());
    EXPECT_FALSE(panel.usePortPolling());
    bool flag = false, first = false, second = false, pushed = false;
    unsigned value = 0;
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(panel.readSliderState(0, flag, value));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(panel.getEncoderEvent(0, first, second, pushed));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
}
