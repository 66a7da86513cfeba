/*
 * Runs one small show write against an emulated device and checks how it is turned down, once for
 * each Kind in the instantiation at the end. SetUp starts the emulator, finds the device on the
 * bus and wraps it through the C handle layer, and picked then hands that wrapper to the writer.
 * The fixture is also the writer's listener, so the outcome arrives in alerts and generationEnded.
 * The test body compares these with what the emulator recorded, once waitForWrite has returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "HardwareLink/NSAArea.h"
#include "HardwareLink/NSAChannelCreator.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "PickedDevice.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Qorvane/StandAlone/Qor_NsaInterface.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/TestNetNamespace.h"

using namespace Plendra;
namespace Q = Qorvane;

namespace {

// A device kind the design app lists, as its emulator answers.
struct Kind {
    // Serves both as the printed parameter and as the test name's suffix.
    const char* name;
    OrbNetEmulatorProcess::Settings settings;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Kind's namespace.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// One emulated device of the family's own model, behind the veth in a namespace of its own
// (the Ek1 answers discovery only there), opened through the app-facing objects, and the
// writer aimed at it.
class ShowWriteByKind : public OrbNetBusFixture,
                        public QorStandAloneManager::Outcome,
                        public ::testing::WithParamInterface<Kind> {
protected:
    ShowWriteByKind() : OrbNetBusFixture(false) {}
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        // A skip or fatal assertion in the base SetUp returns from that function alone, so it has
        // to be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // The same 5 goes to the namespace, the emulator and the last number of the address looked
        // up below; change them together.
        deviceSide = splitDeviceSide(5);
        ASSERT_NE(deviceSide, nullptr);
        emulator = startDevice(5, GetParam().settings, deviceSide->name());
        ASSERT_NE(emulator, nullptr);
        ASSERT_EQ(enumerateQuickly(600), 1u) << errorLines() << emulator->errors();
        Qor_initCWrapper();
        started = true;
        Qor_OrbNetDevice* listed = bus()->getDeviceWithIp(Qor_HostAddress(10, 77, 0, 5));
        ASSERT_NE(listed, nullptr);
        // The bus lists a library object; its handle leads to the wrapper the app-facing code
        // uses, which is why the C wrapper is initialised first.
        device = Q::Qor_DeviceCache::deviceWrapperForHandle(
            Qor_CWrapper::handleFor(static_cast<Qor_Device*>(listed)));
        ASSERT_TRUE(device->open(true)) << Q::Qor::getLastErrorDescription();
        picked.pick = [this] { return device; };
    }
    // Runs even when SetUp stopped early, hence the started check. The write is waited for first,
    // since it may still use the device and call this listener. The wrappers are then let go
    // before the C layer is finalised, and the emulator and its namespace outlast the bus.
    void TearDown() override {
        writer.waitForWrite();
        device.reset();
        if (started) {
            Q::Qor_DeviceCache::takeAll();
            Qor_finalizeCWrapper();
        }
        OrbNetBusFixture::TearDown();
        emulator.reset();
        deviceSide.reset();
    }
    void writeResult(const std::string& title, const std::string& message) override {
        // Guards against an alert told from another thread; the test reads alerts without the
        // lock, after waitForWrite.
        std::lock_guard<std::mutex> lock(mutex);
        alerts.push_back(title + ": " + message);
    }
    void endGeneration() override { ++generationEnded; }
    // A question asked here would stay unanswered, as nothing calls answerEraseFirst.
    void askEraseFirst(const std::string&, const std::string&) override {}
    // One area of one two-step scene over four channels.
    void writeOneScene() {
        // The sizes agree: four affected channels, four values in both steps, four channel
        // settings and the 4 passed to the writer.
        auto area = std::make_shared<NSAArea>("Front", 0);
        area->affectedChannels.assign(4, true);
        auto scene = std::make_shared<NSAScene>("Opening", 0, 80.0);
        scene->generatedSceneData.assign(2, std::vector<uint8_t>(4, 200));
        area->scenes = {scene};
        writer.settingChannelArray = NSAChannelCreator::channelSettings({"R", "G", "B", "D"});
        writer.resetProgress();
        writer.buildAndWriteShow("Amazing Show", {area}, 4, 25.0);
        writer.waitForWrite();
    }

    PlayWriteTest::PickedDevice picked;
    QorStandAloneManager writer{picked};
    // Needs writer declared above it; members are destroyed in reverse, so the registration goes
    // before the writer.
    ListenerSlot<QorStandAloneManager::Outcome>::Registration outcome = writer.attach(*this);
    std::unique_ptr<TestNetNamespace> deviceSide;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    std::shared_ptr<Q::Qor_Device> device;
    bool started = false;
    std::mutex mutex;
    std::vector<std::string> alerts;
    int generationEnded = 0;
};

// The kinds that take no stand-alone show still get the write control: the write fails,
// says why, and the device is sent nothing of a show.
using NoStandAloneShow = ShowWriteByKind;

TEST_P(NoStandAloneShow, TheWriteFailsSayingWhyAndSendsTheDeviceNothing) {
    // Stops here if the kind does offer the interface, since the expected refusal rests on its
    // absence.
    ASSERT_FALSE(device->getInterface<Q::Qor_NsaInterface>(Q::Qor_InterfaceType::Nsa));
    writeOneScene();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0],
              "Warning: Writing show has failed\nThe device cannot hold a stand-alone show");
    EXPECT_EQ(generationEnded, 1);
    for (const char* record : {"show-write", "erase-show", "usb"})
        EXPECT_TRUE(emulator->records(record).empty()) << record;
    // The refused write must leave the connection open.
    EXPECT_TRUE(device->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoStandAloneShow,
                         ::testing::Values(Kind{"Drune1A",
                                                {{"family", "Drune_U1"},
                                                 {"dialect", "drune1"},
                                                 {"serial", "5000"},
                                                 {"firmware", "121"}}},
                                           Kind{"Ek1",
                                                {{"family", "Ostrel__"},
                                                 {"serial", "3520"},
                                                 {"firmware", "134"},
                                                 {"memory-kib", "128"},
                                                 {"record-version", "1"},
                                                 {"poll-reply-size", "42"},
                                                 {"mode-ack", "0"}}}),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // GoogleTest accepts letters, digits and underscores here and needs
                             // unique names, so a new Kind's name must keep to that.
                             return std::string(info.param.name);
                         });

}  // namespace
