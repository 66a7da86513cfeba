// The interactive button and port tests against a panel the test scripts over a clock
// that runs only while the producer waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Interfaces/Qor_IoPortInterface.h"
#include "Interfaces/Qor_MultiDriveInterface.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestInterfaceDevice.h"
#include "support/ProductionServer/TestProducer.h"

namespace {

struct StepClock : Qor_ProductionClock {
    void sleepMs(uint32_t milliseconds) override { ms += milliseconds; }
    uint64_t monotonicMs() const override { return ms; }
    uint64_t ms = 0;
};

class Panel : public TestInterfaceDevice<Qor_IoPortInterface, Qor_InterfaceType_IoPort> {
public:
    explicit Panel(const StepClock& clock) : TestInterfaceDevice("panel"), _clock(clock) {}
    bool readPort(unsigned int& value) override {
        value = port ? port(_clock.ms) : 0;
        return true;
    }
    unsigned int getMaxPortCount() const override { return portMask; }
    unsigned int getButtonCount() const override { return unsigned(names.size()); }
    std::string getButtonName(unsigned int index) const override {
        return index < names.size() ? names[index] : std::string();
    }
    bool readButtonState(unsigned int index, bool& pressed) override {
        pressed = down ? down(index, _clock.ms) : false;
        return true;
    }
    unsigned int getSliderCount() const override { return 0; }
    std::string getSliderName(unsigned int) const override { return ""; }
    unsigned int getSliderMax(unsigned int) const override { return 0; }
    bool readSliderState(unsigned int, bool&, unsigned int&) override { return false; }
    unsigned int getEncoderCount() const override { return 0; }
    std::string getEncoderName(unsigned int) override { return ""; }
    bool updateAllIoPort(const std::vector<uint8_t>&) override { return false; }
    bool sendOutputValue(const std::vector<uint8_t>&) override { return false; }
    bool usePortPolling() override { return false; }
    bool getEncoderEvent(unsigned int, bool&, bool&, bool&) override { return false; }

    std::vector<std::string> names{"HOME", "MENU", "UP"};
    unsigned int portMask = 0;
    std::function<bool(unsigned, uint64_t)> down;
    std::function<unsigned(uint64_t)> port;

private:
    const StepClock& _clock;
};

class ProducerButtons : public ClockedProductionFixture<StepClock> {
protected:
    void SetUp() override {
        ClockedProductionFixture::SetUp();
        producer.addCallBackOnProgress(&record);
    }
    void TearDown() override {
        producer.removeCallBackOnProgress(&record);
        ClockedProductionFixture::TearDown();
    }
    bool asked(const std::string& prompt) const {
        return std::find(record.asked.begin(), record.asked.end(), prompt) != record.asked.end();
    }
    TestProducer producer;
    ProgressRecord record;
    Panel panel{clock};
};

// Button i is pressed during its own second, starting at 1 s.
TEST_F(ProducerButtons, EachButtonPressedInTurn) {
    panel.down = [](unsigned i, uint64_t ms) {
        return ms >= 1000 * (i + 1) && ms < 1000 * (i + 2);
    };
    ASSERT_TRUE(producer.testButtons(&panel, 10)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(record.asked.front(), "Leave All Buttons ");
    EXPECT_TRUE(asked("Press Button HOME"));
    EXPECT_TRUE(asked("Press Button HOME 20s"));
    EXPECT_TRUE(asked("Press Button UP"));
    EXPECT_TRUE(producer.testButtons(&panel, 0));
}

TEST_F(ProducerButtons, HeldOrSilentButtonsFailAfterTwentySeconds) {
    panel.down = [](unsigned i, uint64_t) { return i == 1; };
    EXPECT_FALSE(producer.testButtons(&panel, 3));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TestFailed);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find(
                  "Test failed: Button \"MENU , \" is / are always down"),
              std::string::npos)
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(producer.getButtonCheckHint(), "Please Check Button:MENU ,");
    EXPECT_GE(clock.ms, 20000u);
    EXPECT_LT(clock.ms, 21000u);

    clock.ms = 0;
    panel.down = [](unsigned i, uint64_t ms) { return i == 0 && ms >= 500 && ms < 700; };
    EXPECT_FALSE(producer.testButtons(&panel, 3));
    EXPECT_NE(Qor_Object::getLastErrorDescription().find(
                  "Test button failed, no action detected on button: \"MENU\""),
              std::string::npos);
}

// A port held at the start does not block; port 1 wins over button 0 in one poll; the
// ports present are asked for in order.
TEST_F(ProducerButtons, PortsTakeOverWhenPortOneComesFirst) {
    panel.portMask = 0x0007;
    panel.port = [](uint64_t ms) -> unsigned {
        if (ms < 200) return 0x4;  // held from the start
        if (ms < 1000) return 0;
        if (ms < 1100) return 1;
        if (ms >= 2000 && ms < 2100) return 1u << 1;
        if (ms >= 3000 && ms < 3100) return 1u << 2;
        return 0;
    };
    panel.down = [](unsigned i, uint64_t ms) { return i == 0 && ms >= 1000 && ms < 1100; };
    ASSERT_TRUE(producer.testButtonsOrPorts(&panel, 3)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(record.asked.front(), "Leave All Buttons And Port ");
    EXPECT_TRUE(asked("Press Button HOME or Port 1"));
    EXPECT_TRUE(asked("Press Port 2"));
    EXPECT_TRUE(asked("Press Port 3"));
    EXPECT_FALSE(asked("Press Button MENU"));

    panel.portMask = 0;
    EXPECT_FALSE(producer.testButtonsOrPorts(&panel, 3));
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("need at least 1 port"),
              std::string::npos);
}

// Two drives; the current one becomes drive 1 when the card goes out at 3 s.
class Drives : public TestDevice {
public:
    explicit Drives(const StepClock& clock) : TestDevice("drives"), _clock(clock) {
        setFileManagerInterface({&_card, &_flash});
    }
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_MultiDrive || type == Qor_InterfaceType_FileManager ||
               TestDevice::isInterfaceSupported(type);
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        if (type == Qor_InterfaceType_MultiDrive) return &_drives;
        if (type == Qor_InterfaceType_FileManager)
            return _clock.ms >= removedAt ? static_cast<Qor_Interface*>(&_flash) : &_card;
        return TestDevice::getInterface(type);
    }
    uint64_t removedAt = 3000;

private:
    class Names : public Qor_MultiDriveInterface {
    public:
        using Qor_MultiDriveInterface::Qor_MultiDriveInterface;
        Qor_WString getDriveName(uint64_t) const override { return Qor_WString(L"drive"); }
    };
    const StepClock& _clock;
    TestFileManager _card, _flash;
    Names _drives{this};
};

TEST_F(ProducerButtons, CardRemovalSwitchesTheDrive) {
    Drives device(clock);
    ASSERT_TRUE(producer.waitDrive(&device, 1, "Remove the card"));
    EXPECT_TRUE(asked("Remove the card 20s"));
    EXPECT_TRUE(asked("Remove the card 18s"));
    clock.ms = 0;
    device.removedAt = 60000;
    EXPECT_FALSE(producer.waitDrive(&device, 1, "Remove the card"));
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("Test failed: SDCard not removed"),
              std::string::npos);
    TestDevice plain("plain");
    EXPECT_FALSE(producer.waitDrive(&plain, 1, "x"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
}

}  // namespace
