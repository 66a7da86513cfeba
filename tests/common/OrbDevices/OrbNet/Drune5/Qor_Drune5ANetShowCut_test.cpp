#include <chrono>
#include <string>

#include "Drune5ANetFixture.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"

using Bytes = Qor_ToolRunner::Bytes;

// The compiled show memory takes an image chunk by chunk over the old one and has no room
// for a second: a cut write leaves part of each, and only a whole write gives the device a
// show again. The library's part: a cut write fails within its waits and says no whole show
// is left, an answer carrying another request's stamp is no acknowledgement, and the next
// write puts the new image whole.
class Drune5ANetShowCut : public Drune5ANetFixture {
protected:
    void openDrune() {
        startDrune();
        ASSERT_TRUE(emulator->waitReady());
        device = found();
        ASSERT_NE(device, nullptr) << errorLines();
        device->setCredential(Password);
        ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
        nsa = dynamic_cast<Qor_NsaInterface*>(device->getInterface(Qor_InterfaceType_Nsa));
        ASSERT_NE(nsa, nullptr);
    }
    // The image the device holds, read through the library and checked against its memory.
    Bytes held() {
        Bytes image;
        EXPECT_TRUE(device->readBinaryShow(image)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ("ok " + Qor_ToolRunner::toHex(image),
                  emulator->command("show 0 " + std::to_string(image.size())));
        return image;
    }

    Qor_Drune5ANet* device = nullptr;
    Qor_NsaInterface* nsa = nullptr;
};

TEST_F(Drune5ANetShowCut, ACutOrForgedChunkFailsTheWriteAndTheNextWritePutsTheShowWhole) {
    openDrune();
    if (HasFatalFailure()) return;
    NsaShowPtr next = makeNsaShow(512, 6, 60);
    ASSERT_TRUE(nsa->writeShow(*next, "Show1", false)) << Qor_Object::getLastErrorDescription();
    const Bytes fresh = held();
    // The chunks of 512 bytes the image goes in.
    const size_t chunks = (fresh.size() + 511) / 512;
    ASSERT_GT(chunks, 4u);
    NsaShowPtr previous = makeNsaShow(512, 4, 20);
    ASSERT_TRUE(nsa->writeShow(*previous, "Show1", false)) << Qor_Object::getLastErrorDescription();
    const Bytes before = held();
    ASSERT_NE(before, fresh);
    // Refused before the memory: the device keeps its show, and the write says so.
    ASSERT_TRUE(device->enterStandAloneMode()) << Qor_Object::getLastErrorDescription();
    EXPECT_FALSE(nsa->writeShow(*next, "Show1", false));
    EXPECT_EQ(int(nsa->lastWriteLeft()), int(Qor_NsaInterface::WriteLeftPreviousShow));
    ASSERT_TRUE(device->leaveStandAloneMode()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(held(), before);

    struct Cut {
        const char* when;
        std::string fault;
    };
    const std::string middle = " skip=" + std::to_string(chunks / 2);
    const Cut cuts[] = {
        {"silent at the first chunk", "silence op=114 count=1"},
        {"silent at a middle chunk", "silence op=114 count=1" + middle},
        {"silent at the last chunk", "silence op=114 count=1 skip=" + std::to_string(chunks - 1)},
        {"a middle chunk answered with another stamp", "wrong-stamp op=114 count=1" + middle},
        {"a middle chunk refused", "status op=114 param=3 count=1" + middle},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.when);
        ASSERT_TRUE(emulator->commandOk("fault " + cut.fault));
        const auto begun = std::chrono::steady_clock::now();
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE(nsa->writeShow(*next, "Show1", false));
        EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(20));
        // Part of the new image went over the old one: the write says no whole show is left.
        EXPECT_EQ(int(nsa->lastWriteLeft()), int(Qor_NsaInterface::WriteLeftNoShow));
        ASSERT_TRUE(emulator->commandOk("clear"));
        if (device->getDeviceState() != Qor_DeviceState_Open) {
            ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        }
        ASSERT_TRUE(nsa->writeShow(*next, "Show1", false)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(int(nsa->lastWriteLeft()), int(Qor_NsaInterface::WriteLeftNewShow));
        EXPECT_EQ(held(), fresh);
        ASSERT_TRUE(nsa->writeShow(*previous, "Show1", false))
            << Qor_Object::getLastErrorDescription();
    }
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}
