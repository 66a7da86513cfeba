#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "OrbDevices/OrbNet/Parvo11/Qor_OrbNetIoPortDevice.h"

namespace {

class ThreeBytePanel : public Qor_OrbNetIoPortDevice<3> {
public:
    ThreeBytePanel() : Qor_OrbNetIoPortDevice<3>(nullptr) {}
    unsigned int getButtonCount() const override { return 3; }
    std::string getButtonName(unsigned int) const override { return {}; }
    bool readButtonState(unsigned int index, bool& pressed) override {
        pressed = ((getState()[2] >> index) & 1) == 0;
        return true;
    }
};

}  // namespace

// State frames land on the receiving thread while callers read the ports on theirs: every
// read sees one whole state the device sent (bytes 0 and 1 always equal here), never a
// mix of two.
TEST(OrbNetIoPortConcurrency, StateReadWhileFramesArriveIsAlwaysOneWholeState) {
    ThreeBytePanel panel;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (!done.load()) {
                const ThreeBytePanel::State state = panel.getState();
                if (state[0] != state[1]) ++torn;
                unsigned port = 0;
                panel.readPort(port);
                bool pressed = false;
                panel.readButtonState(1, pressed);
            }
        });
    for (int i = 0; i < 20000; ++i) {
        const uint8_t v = static_cast<uint8_t>(i);
        panel.updateAllIoPort({v, v, static_cast<uint8_t>(~v)});
    }
    done = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(0, torn.load());
}
