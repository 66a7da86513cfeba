// The Wi-Fi module's post-production: five steps of the caller's counter, a failure's
// text in its step's place; and the firmware check.
#include <gtest/gtest.h>

#include "support/Esp82xx/PlainWifiInterface.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/TestDevice.h"

namespace {

using Step = ProgressRecord::Step;

// A module whose calls succeed up to the one the test makes fail.
class Module : public TestDevice, public PlainWifiInterface {
public:
    Module() : TestDevice("module") {}
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_Wifi || TestDevice::isInterfaceSupported(type);
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        // The device is its own Wi-Fi interface, so the cast picks that base of the object; other
        // types are left to TestDevice.
        if (type == Qor_InterfaceType_Wifi)
            return static_cast<Qor_WifiInterface*>(this)->asInterface();
        return TestDevice::getInterface(type);
    }
    std::string getInterfaceName() const override { return "module"; }
    // The expected argument is part of the result: a timeout other than 60000 makes the step fail
    // as if the module had. The mode and channel calls below work the same way.
    bool waitReady(uint32_t timeOutMs) override { return call("wait", timeOutMs == 60000); }
    bool esp82xxFactoryRestore() override { return call("restore", true); }
    bool setWifiMode(WifiMode mode, bool flash) override {
        return call("mode", mode == DUAL && flash);
    }
    bool configureAutoConnectAp(int32_t channel) override { return call("ap", channel == -1); }

    std::vector<std::string> calls;
    // Index from 0 of the call that fails. The default of 99 lies beyond the calls made here, so
    // nothing fails.
    size_t failAt = 99;

private:
    bool call(const char* name, bool rightArguments) {
        // The call is recorded before it is judged, so the size is already its index plus one:
        // failAt 2 fails the third call, when the size is 3.
        calls.push_back(name);
        return rightArguments && calls.size() != failAt + 1;
    }
};

using WifiModule = ProductionFixture;

TEST_F(WifiModule, ConfigurationStepsAndTheirErrors) {
    // Compared letter by letter, closing spaces included. The error texts are lists of their own
    // because they are not the step texts with an ending added.
    const std::vector<std::wstring> texts = {
        L"Post Production: Wait ESP82xx ready ",
        L"Post Production: Set default configuration to ESP82xx",
        L"Post Production: Wait ESP82xx ready ", L"Post Production: set dual mode ",
        L"Post Production: Configure Autoconnect AP "};
    const std::vector<std::wstring> errors = {
        L"Wait ESP82xx ready ...ERROR", L"Set default configuration to ESP82xx ...ERROR",
        L"Wait ESP82xx ready ...ERROR", L"Set dual mode ...ERROR",
        L"Configure Autoconnect AP ...ERROR"};
    // The last round, with failAt 5, is past all five calls and is the one that succeeds.
    for (size_t failAt = 0; failAt <= texts.size(); ++failAt) {
        SCOPED_TRACE(failAt);
        TestProducer producer;
        ProgressRecord progress;
        producer.addCallBackOnProgress(&progress);
        Module module;
        module.failAt = failAt;
        // Starting at 3 of 13 shows that the numbering goes on from the caller's counter.
        uint32_t step = 3;
        EXPECT_EQ(producer.postProductionConfigureWifi(&module, step, 13), failAt == texts.size());
        producer.removeCallBackOnProgress(&progress);
        std::vector<Step> wanted;
        // With failAt 2 the steps 3, 4 and 5 are announced, then the error appears again under 5,
        // and the counter ends at 6 because the failed step is used up. Without a failure the
        // steps are 3 to 7 and the counter ends at 8.
        for (size_t i = 0; i < texts.size() && i <= failAt; ++i)
            wanted.push_back({uint32_t(3 + i), 13, texts[i], false});
        if (failAt < texts.size())
            wanted.push_back({uint32_t(3 + failAt), 13, errors[failAt], false});
        EXPECT_EQ(progress.steps, wanted);
        EXPECT_EQ(step, 3 + std::min(failAt + 1, texts.size()));
    }
}

TEST_F(WifiModule, FirmwareCheck) {
    TestProducer producer;
    ProgressRecord progress;
    producer.addCallBackOnProgress(&progress);
    Module module;
    // The first wait fails, so the error stands under step 0 and the counter moves on to 1.
    module.failAt = 0;
    uint32_t step = 0;
    EXPECT_FALSE(producer.postProductionCheckWifiFirmwareVersion(&module, step, 13));
    EXPECT_EQ(progress.steps.back(), (Step{0, 13, L"Wait ESP82xx ready ...ERROR", false}));
    TestDevice plain("plain");
    EXPECT_FALSE(producer.postProductionCheckWifiFirmwareVersion(&plain, step, 13));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    // Still 1: the device without Wi-Fi was turned away before it took a step.
    EXPECT_EQ(step, 1u);
    producer.removeCallBackOnProgress(&progress);
}

}  // namespace
