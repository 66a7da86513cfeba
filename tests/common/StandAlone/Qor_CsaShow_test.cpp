/*
 * Checks shows made of scenes and steps: their numbering, the limits of a device model, the binary
 * image in layouts 2 and 3, the XML form, and the values a fade yields at a given tick. Most image
 * tests build a show, export it for a TestCsaSpecification, then load it into a second show, and
 * some also have an outside decoder read the bytes. The specification given to the export sets
 * layout and byte order, and the same one is used for loading. Failures are read from the last
 * error shared through Qor_Object, which several tests clear before the call. Shows kept on the
 * stack are emptied with deleteAndCleanContents after a load, whether or not the load succeeded.
 */
#include "StandAlone/Qor_CsaShow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CsaDecode.h"
#include "Runtime/Qor_Object.h"
#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Qor_SimpleSceneIndex.h"
#include "StandAlone/Qor_SimplestSceneIndex.h"
#include "StandAlone/Qor_TtEveryDaySpecificHour.h"
#include "common/StandAlone/CsaTestSpecification.h"
#include "common/StandAlone/ShowTestHelpers.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

CsaShowPtr showOf(unsigned channels, std::initializer_list<unsigned> indexes) {
    CsaShowPtr show(new Qor_CsaShow(channels, 1));
    for (unsigned index : indexes) addScene(*show, index);
    return show;
}

// The decoder is a separate reader of the format, so an error made alike in export and load does
// not go unseen. The text it returns is meaningful only if ok comes back true.
std::string decode(const std::vector<unsigned char>& image, Endianness order, bool* ok) {
    return csaDecode(image, order == Qor_BigEndian, ok);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// The scene at 0xFFFE is the blackout scene and is left out of the count, though it still is the
// highest index. Once a scene at 0xFFFF is added, 0xFFFE counts as an ordinary scene: the count
// rises from 2 to 4 and there is no blackout scene any more.
TEST(CsaShow, ScenesBlackoutAndNumbering) {
    CsaShowPtr show = showOf(4, {1, 2, 0xFFFE});
    EXPECT_EQ(show->getSceneCount(), 2u);
    EXPECT_EQ(show->getMaxSceneIndex(), 0xFFFEu);
    EXPECT_TRUE(show->hasBlackoutScene());
    addScene(*show, 0xFFFF);
    EXPECT_FALSE(show->hasBlackoutScene());
    EXPECT_EQ(show->getSceneCount(), 4u);

    // A scene belongs to the show it was made for. Placing it in another show is refused, so index
    // 7 stays empty.
    Qor_CsaShow other(4, 1);
    Qor_CsaScene foreign(&other);
    show->setScene(7, &foreign);
    EXPECT_EQ(show->getScene(7), nullptr);

    // Renumbering closes the gaps and keeps the order: 5, 9 and 12 become 1, 2 and 3, and the
    // blackout scene stays where it is. The scenes are moved, not copied, so the pointer taken
    // before is found again at index 2.
    CsaShowPtr renumbered = showOf(4, {5, 9, 12, 0xFFFE});
    Qor_SimpleSceneIndex fromOne(10);
    Qor_CsaScene* nine = renumbered->getScene(9);
    EXPECT_TRUE(renumbered->reIndexScenes(&fromOne));
    EXPECT_EQ(renumbered->getScene(2), nine);
    EXPECT_NE(renumbered->getScene(3), nullptr);
    EXPECT_NE(renumbered->getBlackoutScene(), nullptr);
    EXPECT_EQ(renumbered->getScene(5), nullptr);
}

TEST(CsaShow, EmptyScenesAgainstTheNumbering) {
    Qor_SimpleSceneIndex fromOne(10);
    struct Case {
        std::vector<unsigned> scenes;
        int emptyAt;  // index of a scene without steps, or -1
        bool empty;
    } cases[] = {{{1, 3}, -1, true}, {{1, 2}, 2, true}, {{1, 2, 0xFFFE}, -1, false}};
    // {1, 3} is empty because the numbering expects a scene 2, and {1, 2} because scene 2 has no
    // steps. The far index of the blackout scene in the third case is not taken for a gap.
    for (const Case& c : cases) {
        CsaShowPtr show(new Qor_CsaShow(2, 1));
        for (unsigned index : c.scenes) addScene(*show, index, int(index) == c.emptyAt ? 0 : 1);
        showTestClearError();
        EXPECT_EQ(show->containsEmptyScenes(&fromOne), c.empty) << c.scenes.size();
        if (c.empty) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CsaEmptyScene);
        }
    }
}

// Each mutation trips the first failing check, at the model's limit and one past it.
TEST(CsaSpecification, ChecksInOrder) {
    TestCsaSpecification device;
    device.scenes = 3;
    device.timeTriggers = 2;
    device.channels = 8;
    device.version = 2;
    // Puts the scenes at consecutive indexes from first and hangs the triggers on the first one.
    // With no scenes there is nothing to hang them on, so a case with 0 scenes must also ask for 0
    // triggers.
    auto build = [](unsigned scenes, unsigned triggers, unsigned channels, unsigned first) {
        CsaShowPtr show(new Qor_CsaShow(channels, 1));
        for (unsigned s = 0; s < scenes; ++s) addScene(*show, first + s);
        for (unsigned t = 0; t < triggers; ++t)
            show->getScene(first)->addTimeTrigger(new Qor_TtEveryDaySpecificHour(8, t));
        return show;
    };
    // The limits above are 3 scenes, 2 triggers and 8 channels, and the first case sits exactly on
    // them. The cases that break several limits at once fix the order of the checks: {4, 3, 9}
    // breaks three of them and must report the triggers.
    struct Case {
        unsigned scenes, triggers, channels, first;
        Qor_ErrorCode error;  // Qor_Error_NoError: accepted
    } cases[] = {
        {3, 2, 8, 1, Qor_Error_NoError},
        {0, 0, 8, 1, Qor_Error_Qor_EmptyShow},
        {3, 3, 8, 1, Qor_Error_Qor_TooManyTimeTriggers},
        {4, 3, 9, 1, Qor_Error_Qor_TooManyTimeTriggers},  // triggers before scenes
        {4, 2, 9, 1, Qor_Error_Qor_TooManyScenes},        // scenes before channels
        {3, 2, 9, 1, Qor_Error_Qor_CsaTooManyChannels},
        {3, 2, 8, 0, Qor_Error_Qor_CsaEmptyScene},  // version 2 numbers from 1
    };
    for (const Case& c : cases) {
        CsaShowPtr show = build(c.scenes, c.triggers, c.channels, c.first);
        showTestClearError();
        EXPECT_EQ(device.checkShow(*show), c.error == Qor_Error_NoError)
            << c.scenes << "/" << c.triggers << "/" << c.channels;
        if (c.error != Qor_Error_NoError) {
            EXPECT_EQ(Qor_Object::getLastError(), c.error);
        }
    }
    // A version-3 numbering from 0 takes scene 0; gaps are empty scenes.
    device.version = 3;
    device.fromOne = false;
    EXPECT_TRUE(device.checkShow(*build(3, 0, 8, 0)));
    CsaShowPtr gap = showOf(8, {0, 2});
    EXPECT_FALSE(device.checkShow(*gap));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CsaEmptyScene);
    // A model that provides no scene numbering cannot be checked against one, which is an internal
    // error and not a fault of the show.
    device.makesIndex = false;
    EXPECT_FALSE(device.checkShow(*build(3, 0, 8, 0)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);

    struct Times {
        uint32_t version, maxTime;
    } times[] = {{2, 2621400}, {3, 16777215}, {4, 0}};
    // Layout 2 holds times in 16-bit ticks of 40 ms, so its limit is 65535 * 40 = 2621400 ms. The
    // limit of layout 3 is the largest 24-bit number, and an unknown layout gives 0.
    for (const Times& t : times) {
        device.version = t.version;
        EXPECT_EQ(device.getMaxTime(), t.maxTime);
    }
}

TEST(CsaShow, StepCapacity) {
    TestCsaSpecification device;
    EXPECT_EQ(Qor_CsaShow::getMaxStepCount_V2(262144, 512, 10), 252u);
    device.blackout = true;
    EXPECT_EQ(Qor_CsaShow::getMaxStepCount_V3(1000000, device, 512, 10), 1927u);
    // 100 bytes cannot hold even one step of 512 channels. The answer must be 0, as it is for the
    // unknown layout 5 below.
    EXPECT_EQ(Qor_CsaShow::getMaxStepCount_V2(100, 512, 10), 0u);
    EXPECT_EQ(Qor_CsaShow::getMaxStepCount_V3(100, device, 512, 10), 0u);
    device.version = 5;
    EXPECT_EQ(Qor_CsaShow::getMaxStepCount(1000000, device, 512, 10), 0u);

    // A caller's channel count near 2^32: a step's size taken in 32 bits wraps to 0 (the count
    // divided by it) or to a few bytes (thousands of steps said to fit). None fits.
    for (uint32_t channels : {0xFFFFFFFAu, 0xFFFFFFFBu, 0xFFFFFFFCu, 0xFFFFFFFDu, 0xFFFFFFFFu}) {
        // In layout 2 a step takes 4 bytes beside its channel values. For 0xFFFFFFFC channels the
        // sum is 2^32, which is 0 when kept in 32 bits, so the size has to be computed in a wider
        // type before the division.
        EXPECT_EQ(Qor_CsaShow::getMaxStepCount_V2(262144, channels, 0), 0u) << channels;
        EXPECT_EQ(Qor_CsaShow::getMaxStepCount_V3(0xFFFFFFFFu, device, channels, 0), 0u)
            << channels;
    }
    // The counterpart to the refusals above: a large but possible channel count still gets its one
    // step.
    EXPECT_EQ(Qor_CsaShow::getMaxStepCount_V2(0x1FFFE, 65526, 0), 1u);
}

// An empty show is not without scenes: it has scene 1 with one step of 40 ms, a single tick, and
// starts there. That way it does not fail the check for shows without scenes.
TEST(CsaShow, EmptyAndDemoShows) {
    TestCsaSpecification device;
    device.channels = 6;
    CsaShowPtr empty(Qor_CsaShow::CreateEmptyShow(device));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getSceneCount(), 1u);
    EXPECT_EQ(empty->getStartScene(), 1u);
    ASSERT_NE(empty->getScene(1), nullptr);
    EXPECT_EQ(empty->getScene(1)->getStep(0)->getWaitTime(), 40u);
    // The first scene's index comes from the model's numbering, so without one no show can be made
    // and null is returned.
    device.makesIndex = false;
    EXPECT_EQ(Qor_CsaShow::CreateEmptyShow(device), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);

    Qor_SimpleSceneIndex fromOne(10);
    CsaShowPtr demo(Qor_CsaShow::DemoShow8Scenes(fromOne, 7));
    const fyxChannelType expected[] = {
        fyxChannelType_RED,   fyxChannelType_GREEN, fyxChannelType_BLUE, fyxChannelType_RED,
        fyxChannelType_GREEN, fyxChannelType_BLUE,  fyxChannelType_RED};
    // The demo show repeats red, green and blue over the channels, so with 7 channels the last one
    // is red again.
    for (unsigned c = 0; c < 7; ++c)
        EXPECT_EQ(demo->channelSetting(c).getChannelType(), expected[c]);
    EXPECT_EQ(demo->getSceneCount(), 8u);
    EXPECT_EQ(demo->getScene(8)->getName().toUtf8String(), "Rainbow");
    EXPECT_EQ(demo->getScene(7)->getStepsCount(), 6u);
    EXPECT_EQ(demo->getScene(1)->getStep(0)->getValue(0), 255);
    EXPECT_EQ(demo->getScene(1)->getStep(0)->getValue(1), 0);
}

// Layout 2 in both byte orders, read by an outside decoder and by the show itself.
TEST(CsaShowImage, Layout2BothOrders) {
    for (Endianness order : {Qor_LittleEndian, Qor_BigEndian}) {
        TestCsaSpecification device;
        device.version = 2;
        device.order = order;
        // Five channels on purpose: layout 2 needs an even count, and the export widens the show
        // itself to 6, which the checks after it rely on.
        CsaShowPtr show(new Qor_CsaShow(5, 1));
        addScene(*show, 3, 2, 0, 10);
        addScene(*show, 7, 1, 400, 1000)->setNextSceneIndex(7);
        addScene(*show, 9)->setPortTrigger(2);
        addScene(*show, 0xFFFE);  // no place in this layout
        show->getScene(3)->addTimeTrigger(new Qor_TtEveryDaySpecificHour(7, 30));
        show->channelSetting(0).setFadeFlag(true).setChannelType(fyxChannelType_GREEN);
        std::vector<unsigned char> image;
        ASSERT_TRUE(show->exportToByteArray(image, device))
            << Qor_Object::getLastErrorDescription();
        // The widening has to be in effect before the size is computed, or the image would not be
        // as long as getMemorySize says.
        EXPECT_EQ(show->getChannelsCount(), 6u);
        EXPECT_EQ(image[3], 2);
        EXPECT_EQ(image.size(), show->getMemorySize(device));
        bool ok = false;
        const std::string json = decode(image, order, &ok);
        ASSERT_TRUE(ok) << json;
        EXPECT_TRUE(has(json, "\"channels\": 6")) << json;
        EXPECT_TRUE(has(json, "\"kib\": 1")) << json;
        // The port list has one entry for each port from 1 up, holding the scene to start, or 0
        // for none. Port 2 starts scene 9, so the list is [0, 9].
        EXPECT_TRUE(has(json, "\"ports\": [0, 9]")) << json;
        EXPECT_TRUE(has(json, "\"next\": 7")) << json;
        EXPECT_TRUE(has(json, "\"fade\": 0, \"values\": [48, 49, 50, 51, 52, 0], \"wait\": 40"))
            << json;  // 10 ms with no fade is one tick

        Qor_CsaShow back(1, 1);
        ASSERT_TRUE(back.loadFromByteArray(image, device, 0));
        // Scenes 3, 7 and 9 come back numbered 1, 2 and 3, and the blackout scene was not written.
        // Scene numbers stored inside the records are not translated: the next scene is still 7,
        // and the time trigger for scene 3 ends up on the scene that was 9.
        EXPECT_EQ(back.getSceneCount(), 3u);
        ASSERT_NE(back.getScene(2), nullptr);
        EXPECT_EQ(back.getScene(2)->getNextSceneIndex(), 7);
        EXPECT_EQ(back.getScene(2)->getStep(0)->getFadeTime(), 400u);
        // The test values are scene index * 16 + step + channel: scene 3, step 1, channel 1 gives
        // 48 + 1 + 1 = 50.
        EXPECT_EQ(back.getScene(1)->getStep(1)->getValue(1), 50);
        EXPECT_TRUE(back.channelSetting(0).hasFadeFlag());
        EXPECT_EQ(back.channelSetting(0).getChannelType(), fyxChannelType_GREEN);
        EXPECT_EQ(back.getScene(1)->getTimeTriggerCount(), 0u);  // it named scene 3
        EXPECT_EQ(back.getScene(3)->getTimeTriggerCount(), 1u);
        back.deleteAndCleanContents();
    }
}

// A network show written to a computed device is presented as a computed show whose scenes
// show the network show's steps. Layout 2 widens an odd channel count, and every step record
// takes the widened count too, zeros past the step's values, or the image read back would be
// cut at another place than it was written.
TEST(CsaShowImage, ShownStepsTakeTheWidenedChannelCount) {
    for (Endianness order : {Qor_LittleEndian, Qor_BigEndian}) {
        Qor_NsaShow nsa(3);
        // Frees the contents of the network show on every way out, including a failed ASSERT,
        // which returns early. It is declared after the show and so runs before the show is
        // destroyed, and the converted show, declared later still, is gone before the steps it
        // presents are freed.
        struct Cleaner {
            ~Cleaner() { show.deleteAndCleanContents(); }
            Qor_NsaShow& show;
        } cleaner{nsa};
        for (unsigned index : {1u, 2u}) {
            auto* scene = new Qor_NsaScene(&nsa, nullptr);
            for (unsigned s = 0; s < 2; ++s) {
                auto* step = new Qor_NsaStep(&nsa);
                step->setWaitTime(400);
                // Every value is different, so a record cut at the wrong place shows at once.
                // Scene 2, step 1 holds 2 * 16 + 4 + c, that is 36, 37 and 38.
                for (unsigned c = 0; c < 3; ++c) step->setValue(c, uint8_t(index * 16 + s * 4 + c));
                scene->addNsaStep(step);
            }
            nsa.setScene(index, scene);
        }
        CsaShowPtr converted(nsa.exportToCsaShow());
        ASSERT_TRUE(converted);
        TestCsaSpecification device;
        device.version = 2;
        device.order = order;
        std::vector<unsigned char> image;
        ASSERT_TRUE(converted->exportToByteArray(image, device))
            << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(converted->getChannelsCount(), 4u);
        EXPECT_EQ(image.size(), converted->getMemorySize(device));

        CsaShowPtr back(new Qor_CsaShow(1, 1));
        ASSERT_TRUE(back->loadFromByteArray(image, device, 0)) << order;
        ASSERT_EQ(back->getSceneCount(), 2u);
        // The last step of the last scene is the one to look at: if any record before it were a
        // byte too short, this one would be read from a shifted place. Its fourth value is the
        // zero added by the widening.
        const Qor_CsaStep* last = back->getScene(2)->getStep(1);
        EXPECT_EQ(last->getWaitTime(), 400u);
        EXPECT_EQ(std::vector<unsigned char>(last->data(), last->data() + 4),
                  (std::vector<unsigned char>{36, 37, 38, 0}));
    }
}

TEST(CsaShowImage, Layout2Limits) {
    TestCsaSpecification device;
    device.version = 2;
    CsaShowPtr show(new Qor_CsaShow(2, 1));
    // 22 + 6 bytes a step: 43686 steps make 262,138 bytes, one more 262,144.
    Qor_CsaScene* scene = addScene(*show, 1, 43686);
    std::vector<unsigned char> image;
    ASSERT_TRUE(show->exportToByteArray(image, device));
    EXPECT_EQ(image.size(), 262138u);
    // 262138 bytes are 6 short of 256 KiB, and byte 4 then holds 255, the most a byte can hold.
    // One more step of 6 bytes reaches 256 KiB exactly and must be refused.
    EXPECT_EQ(image[4], 255);
    scene->addStep(new Qor_CsaStep(show.get()));
    image.clear();
    EXPECT_FALSE(show->exportToByteArray(image, device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_ShowSizeTooBig);

    CsaShowPtr triggers = showOf(2, {1});
    // 256 triggers are one more than a byte can count. Layout 2 refuses them, while layout 3 takes
    // the same show unchanged.
    for (unsigned t = 0; t < 256; ++t)
        triggers->getScene(1)->addTimeTrigger(new Qor_TtEveryDaySpecificHour(t % 24, t % 60));
    image.clear();
    EXPECT_FALSE(triggers->exportToByteArray(image, device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TooManyTimeTriggers);
    device.version = 3;
    image.clear();
    EXPECT_TRUE(triggers->exportToByteArray(image, device));
    // An unknown layout number fails with an internal error instead of falling back to one of the
    // two known layouts.
    device.version = 7;
    EXPECT_FALSE(triggers->exportToByteArray(image, device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
}

// A scene record keeps its loop count in one byte, 0 being endless: 255 loops come back whole
// in both layouts, a count past the byte is refused, never wrapped (256 endless, 300 as 44).
TEST(CsaShowImage, LoopCountAtItsByteAndPast) {
    for (unsigned version : {2u, 3u}) {
        TestCsaSpecification device;
        device.version = version;
        CsaShowPtr show = showOf(2, {1});
        show->getScene(1)->setLoopCount(255);
        std::vector<unsigned char> image;
        ASSERT_TRUE(show->exportToByteArray(image, device)) << version;
        Qor_CsaShow back(1, 1);
        ASSERT_TRUE(back.loadFromByteArray(image, device, 0)) << version;
        ASSERT_NE(back.getScene(1), nullptr);
        EXPECT_EQ(back.getScene(1)->getLoopCount(), 255u) << version;
        back.deleteAndCleanContents();
        // The check must look at the whole number: the low byte of 0xFFFFFFFF is 255, which would
        // pass for a valid count.
        for (unsigned loops : {256u, 300u, 0xFFFFFFFFu}) {
            show->getScene(1)->setLoopCount(loops);
            image.clear();
            showTestClearError();
            EXPECT_FALSE(show->exportToByteArray(image, device)) << version << " " << loops;
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << loops;
        }
    }
}

// Layout 2 counts its port list in one byte: a scene on port 255 comes back on it, one on
// port 256 is refused rather than told as none while 256 entries spill over the triggers.
TEST(CsaShowImage, Layout2PortListAtItsByteAndPast) {
    TestCsaSpecification device;
    device.version = 2;
    CsaShowPtr show = showOf(2, {1});
    show->getScene(1)->setPortTrigger(255);
    std::vector<unsigned char> image;
    ASSERT_TRUE(show->exportToByteArray(image, device)) << Qor_Object::getLastErrorDescription();
    // Byte 8 holds the length of the port list. A single scene on port 255 needs 255 entries,
    // because the list runs from port 1 up to the highest port in use.
    EXPECT_EQ(image[8], 255);
    Qor_CsaShow back(1, 1);
    ASSERT_TRUE(back.loadFromByteArray(image, device, 0)) << Qor_Object::getLastErrorDescription();
    ASSERT_NE(back.getScene(1), nullptr);
    EXPECT_EQ(back.getScene(1)->getPortTrigger(), 255);
    back.deleteAndCleanContents();
    show->getScene(1)->setPortTrigger(256);
    image.clear();
    showTestClearError();
    EXPECT_FALSE(show->exportToByteArray(image, device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

// Layout 3 gives the start scene in 16 bits: 65535 comes back whole, a larger number is refused
// rather than cut to another scene (70000 as 4464).
TEST(CsaShowImage, Layout3StartSceneAtItsFieldAndPast) {
    TestCsaSpecification device;
    CsaShowPtr show = showOf(2, {1});
    // The show has no scene 65535. The export checks whether the start scene fits its field, not
    // whether that scene exists.
    show->setStartScene(0xFFFF);
    std::vector<unsigned char> image;
    ASSERT_TRUE(show->exportToByteArray(image, device)) << Qor_Object::getLastErrorDescription();
    Qor_CsaShow back(1, 1);
    ASSERT_TRUE(back.loadFromByteArray(image, device, 0)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(back.getStartScene(), 0xFFFFu);
    back.deleteAndCleanContents();
    // Both numbers would look valid after a cut to 16 bits: 0x10000 becomes 0 and 70000 becomes
    // 4464.
    for (unsigned start : {0x10000u, 70000u}) {
        show->setStartScene(start);
        image.clear();
        showTestClearError();
        EXPECT_FALSE(show->exportToByteArray(image, device)) << start;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << start;
    }
}

// Layout 3 stores a port trigger as a pair of port and scene index, and the index has 16 bits
// there. 65535 still fits, while 65536 would turn into scene 0 and 70000 into scene 4464, so both
// are refused.
TEST(CsaShowImage, Layout3PortTriggeredSceneAtItsFieldAndPast) {
    TestCsaSpecification device;
    for (unsigned index : {0xFFFFu, 0x10000u, 70000u}) {
        CsaShowPtr show = showOf(2, {1});
        addScene(*show, index)->setPortTrigger(5);
        std::vector<unsigned char> image;
        showTestClearError();
        EXPECT_EQ(show->exportToByteArray(image, device), index <= 0xFFFF) << index;
        if (index > 0xFFFF) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
        }
    }
}

TEST(CsaShowImage, Layout3RoundTrip) {
    TestCsaSpecification device;
    // The device wants a blackout scene and the show has none, so the export supplies a default
    // one. The loaded show has it, while the exported show must not keep it.
    device.blackout = true;
    device.fromOne = false;
    CsaShowPtr show(new Qor_CsaShow(5, 1));
    addScene(*show, 0, 2, 1500, 70000);
    // Two scenes on one port give two pairs in the image, [4, 1] and [4, 2]. On loading the first
    // pair wins, so scene 2 comes back without a port.
    addScene(*show, 1)->setPortTrigger(4);
    addScene(*show, 2)->setPortTrigger(4);
    // Names are limited to 255 bytes of UTF-8. The 300 letters are cut to 255, but the next name
    // stops at 254, because the two-byte character after them would end at byte 256.
    show->getScene(0)->setName(std::string(300, 'n'));
    // 254 ASCII bytes then a two-byte character: the cut keeps whole characters.
    show->getScene(1)->setName(Qor_WString(std::wstring(254, L'a') + L"\u00e9z"));
    show->getScene(2)->setName(Qor_WString(L"Sc\u00e8ne"));
    show->getScene(2)->addTimeTrigger(new Qor_TtEveryDaySpecificHour(21, 5));
    show->addHighPrecisionChannel(1, 2);
    show->setStartScene(2);
    std::vector<unsigned char> image;
    ASSERT_TRUE(show->exportToByteArray(image, device)) << Qor_Object::getLastErrorDescription();
    EXPECT_FALSE(show->hasBlackoutScene());  // the default one lived for the export
    EXPECT_EQ(image.size(), show->getMemorySize(device));
    bool ok = false;
    const std::string json = decode(image, Qor_LittleEndian, &ok);
    ASSERT_TRUE(ok) << json;
    EXPECT_TRUE(has(json, "\"ports\": [[4, 1], [4, 2]]")) << json;
    EXPECT_TRUE(has(json, "\"fine\": [[1, 2]]")) << json;
    EXPECT_TRUE(has(json, "\"name\": \"" + std::string(255, 'n') + "\"")) << json;
    EXPECT_TRUE(has(json, "\"name\": \"" + std::string(254, 'a') + "\"")) << json;
    // This is the default blackout step: all channels at zero, a fade of 1000 ms and a wait of
    // 2000 ms.
    EXPECT_TRUE(has(json, "\"fade\": 1000, \"values\": [0, 0, 0, 0, 0], \"wait\": 2000")) << json;
    EXPECT_TRUE(has(json, "\"fade\": 1500")) << json;
    EXPECT_TRUE(has(json, "\"wait\": 70000")) << json;

    Qor_CsaShow back(1, 1);
    ASSERT_TRUE(back.loadFromByteArray(image, device, 0)) << Qor_Object::getLastErrorDescription();
    // Layout 3 takes an odd channel count as it is, so the 5 channels are not widened. The indexes
    // also come back from 0, following fromOne.
    EXPECT_EQ(back.getChannelsCount(), 5u);
    EXPECT_EQ(back.getSceneCount(), 3u);
    EXPECT_TRUE(back.hasBlackoutScene());
    EXPECT_EQ(back.getStartScene(), 2u);
    EXPECT_EQ(back.getScene(2)->getName().toUtf8String(), "Sc\xC3\xA8ne");
    EXPECT_EQ(back.getScene(1)->getPortTrigger(), 4);  // the first pair of port 4
    EXPECT_EQ(back.getScene(2)->getPortTrigger(), 0);
    EXPECT_EQ(back.getScene(2)->getTimeTriggerCount(), 1u);
    EXPECT_EQ(back.getScene(0)->getStep(1)->getWaitTime(), 70000u);
    EXPECT_TRUE(back.isMsbChannel(1));
    back.deleteAndCleanContents();

    // The same image inside a larger buffer reads from its start position.
    std::vector<unsigned char> shifted(3 + image.size(), 0xAA);
    std::copy(image.begin(), image.end(), shifted.begin() + 3);
    Qor_CsaShow inside(1, 1);
    EXPECT_TRUE(inside.loadFromByteArray(shifted, device, 3))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(inside.getSceneCount(), 3u);
    inside.deleteAndCleanContents();
}

// Every cut and every damaged byte of valid images loads or fails with an error, never
// reading past the bytes (the sanitizer build watches).
TEST(CsaShowImage, DamagedImagesFailCleanly) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        uint32_t start;
    } cases[] = {
        {"layout 3 header cut", std::vector<unsigned char>(20, 0), 0},
        {"unknown layout", {9, 0, 0, 0}, 0},
        {"start past the end", {3}, 1},
        {"empty", {}, 0},
    };
    // The first byte names the layout. With 3 in it, the 20 zero bytes pass for layout 3 and the
    // load fails later, on the header that is too short.
    cases[0].bytes[0] = 3;
    TestCsaSpecification device;
    for (const Case& c : cases) {
        Qor_CsaShow show(1, 1);
        showTestClearError();
        EXPECT_FALSE(show.loadFromByteArray(c.bytes, device, c.start)) << c.what;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_ShowLoadFailed) << c.what;
        show.deleteAndCleanContents();
    }
    for (uint32_t version : {2u, 3u}) {
        device.version = version;
        device.blackout = version == 3;
        CsaShowPtr show = showOf(4, {1, 2});
        show->getScene(2)->addTimeTrigger(new Qor_TtEveryDaySpecificHour(1, 2));
        show->getScene(1)->setPortTrigger(3);
        std::vector<unsigned char> image;
        ASSERT_TRUE(show->exportToByteArray(image, device));
        // The length stays below the full size, so each of these cuts lacks at least one byte and
        // must be refused, even when it falls between two records.
        for (size_t length = 0; length < image.size(); ++length) {
            Qor_CsaShow back(1, 1);
            const std::vector<unsigned char> cut(image.begin(), image.begin() + long(length));
            EXPECT_FALSE(back.loadFromByteArray(cut, device, 0)) << version << " cut " << length;
            back.deleteAndCleanContents();
        }
        for (size_t at = 0; at < image.size(); ++at) {
            for (unsigned char value : {0x00, 0xFF, 0x80}) {
                std::vector<unsigned char> damaged = image;
                damaged[at] = value;
                Qor_CsaShow back(1, 1);
                // The result is left unchecked on purpose. A changed byte may still give a valid
                // image, for instance a different channel value, or may even equal the old one.
                // What counts is that loading and cleaning up stay within memory.
                back.loadFromByteArray(damaged, device, 0);
                back.deleteAndCleanContents();
            }
        }
    }
}

// Sends a show through XML and the general factory, which picks the class from the element. The
// port trigger, the time trigger and the uuid must all arrive with it.
TEST(CsaShowXml, RoundTripThroughTheShowFactory) {
    CsaShowPtr show = showOf(3, {1, 2});
    show->getScene(2)->setPortTrigger(5);
    show->getScene(1)->addTimeTrigger(new Qor_TtEveryDaySpecificHour(6, 45));
    show->setStartScene(2);
    std::string text = showTestXmlText(show->toXmlNode());
    ShowTestDoc doc(text);
    std::unique_ptr<Qor_Show> raw(Qor_Show::createFromXml(doc.root()));
    ASSERT_TRUE(raw) << Qor_Object::getLastErrorDescription() << text;
    // Ownership moves from the plain unique_ptr to CsaShowPtr, so release is needed to avoid a
    // second delete. The type is confirmed on the next line.
    CsaShowPtr back(static_cast<Qor_CsaShow*>(raw.release()));
    EXPECT_EQ(back->getType(), Qor_Show::ShowType_Csa);
    EXPECT_EQ(back->getSceneCount(), 2u);
    EXPECT_EQ(back->getScene(2)->getPortTrigger(), 5);
    EXPECT_EQ(back->getScene(1)->getTimeTriggerCount(), 1u);
    EXPECT_EQ(back->getXmlUuid(), show->getCurrentUuid());

    // A port trigger naming a scene the show lacks is dropped.
    const std::string needle = "<index>2</index>";
    // Replaces the first match only, so the scenes themselves keep their numbers and the loaded
    // show still has both of them.
    text.replace(text.find(needle), needle.size(), "<index>9</index>");
    ShowTestDoc missing(text);
    std::unique_ptr<Qor_Show> other(Qor_Show::createFromXml(missing.root()));
    ASSERT_TRUE(other);
    CsaShowPtr otherShow(static_cast<Qor_CsaShow*>(other.release()));
    EXPECT_EQ(otherShow->getSceneCount(), 2u);
    EXPECT_EQ(otherShow->getScene(9), nullptr);
}

// A port trigger keeps its whole scene index in the XML form: one past 65535 neither goes to
// the scene its low 16 bits name nor is lost.
TEST(CsaShowXml, PortTriggeredScenePast65535RoundTrips) {
    // 70000 - 65536 is 4464, so an index cut to 16 bits would put port 5 on scene 4464. That scene
    // exists here without a port, to make such a cut visible.
    CsaShowPtr show = showOf(2, {4464, 65535, 70000});
    show->getScene(65535)->setPortTrigger(3);
    show->getScene(70000)->setPortTrigger(5);
    ShowTestDoc doc(showTestXmlText(show->toXmlNode()));
    std::unique_ptr<Qor_Show> raw(Qor_Show::createFromXml(doc.root()));
    ASSERT_TRUE(raw) << Qor_Object::getLastErrorDescription();
    CsaShowPtr back(static_cast<Qor_CsaShow*>(raw.release()));
    const std::pair<unsigned, uint16_t> ports[] = {{4464, 0}, {65535, 3}, {70000, 5}};
    for (const auto& [index, port] : ports) {
        ASSERT_NE(back->getScene(index), nullptr) << index;
        EXPECT_EQ(back->getScene(index)->getPortTrigger(), port) << index;
    }
}

// The scene begins after the fade of its first step, so tick 0 is already 25 ticks into step 0.
// With 75 ticks a step the cycle is 150: tick 50 is position 75, the start of step 1, and tick 190
// is position 215, which wraps to 65 in step 0.
TEST(CsaScene, ActiveStepAtTick) {
    CsaShowPtr show = showOf(2, {});
    Qor_CsaScene* scene = addScene(*show, 1, 2);
    for (Qor_CsaStep* step : *scene) {
        step->setFadeTick(25);
        step->setWaitTick(50);
    }
    struct Case {
        uint32_t tick;
        size_t step;
        uint32_t inStep;
    } cases[] = {{0, 0, 25}, {50, 1, 0}, {190, 0, 65}};
    for (const Case& c : cases) {
        // 999 matches none of the expected results, so a call that does not fill in the position
        // is noticed.
        uint32_t inStep = 999;
        EXPECT_EQ(scene->getActiveStepAtTick(c.tick, &inStep), c.step) << c.tick;
        EXPECT_EQ(inStep, c.inStep) << c.tick;
    }

    // A wait of 65,536 ticks is cut to 0 ticks (16 bits), so a show file's steps may all last
    // no tick: the scene then stands on its first step instead of dividing by an empty cycle.
    ShowTestDoc doc(
        "<step type=\"CsaStep\"><fadeTime>0</fadeTime><waitTime>2621440</waitTime>"
        "<dmxValues enc=\"b64\">MgA=</dmxValues></step>");
    // 2621440 ms at 40 ms a tick are the 65536 ticks in question. Every step of the scene gets
    // them, so that the whole cycle lasts 0 ticks.
    for (Qor_CsaStep* step : *scene) ASSERT_TRUE(step->fromXmlNode(doc.root()));
    ASSERT_EQ(scene->getDurationInTick(), 0u);
    for (uint32_t tick : {0u, 1u, 70000u}) {
        uint32_t inStep = 999;
        EXPECT_EQ(scene->getActiveStepAtTick(tick, &inStep), 0u) << tick;
        EXPECT_EQ(inStep, 0u) << tick;
        // getValueAt takes its time in milliseconds, hence the factor 40. With an empty cycle it
        // must give the first step's value at every time.
        EXPECT_EQ(scene->getValueAt(0, 40ull * tick), 50) << tick;
    }
}

// Channel 0 fades alone, channel 1 has no fade flag, channels 2 and 3 fade as one 16-bit
// value, coarse first.
TEST(CsaStep, FadesEightAndSixteenBitChannels) {
    CsaShowPtr show = showOf(4, {});
    for (unsigned c : {0u, 2u, 3u}) show->channelSetting(c).setFadeFlag(true);
    // Joins channel 2 as the coarse byte with channel 3 as the fine one. Both had their fade flags
    // set above, so that the pair fades.
    show->addHighPrecisionChannel(2, 3);
    Qor_CsaStep step(show.get());
    step.setFadeTick(2);
    const unsigned char previous[] = {255, 9, 0x00, 0xFF};
    const unsigned char values[] = {0, 200, 0x01, 0xFF};
    step.setValues(values, 4);
    // The fade lasts 2 ticks, so row 1 is the half-way point. Channel 0 goes from 255 to 0 and
    // stands at 127. The pair goes from 0x00FF (255) to 0x01FF (511) and stands at 0x017E, or 382,
    // which fits halves rounded down before they are added: 127 + 255. Faded apart, the coarse
    // byte would still be 0. Channel 1 jumps to 200 at tick 0, and from tick 2 on the target
    // values stay.
    const unsigned char expected[][4] = {
        {255, 200, 0x00, 0xFF}, {127, 200, 0x01, 0x7E}, {0, 200, 0x01, 0xFF}, {0, 200, 0x01, 0xFF}};
    for (uint32_t tick = 0; tick < 4; ++tick)
        for (unsigned c = 0; c < 4; ++c)
            EXPECT_EQ(step.computeValueAtTick(c, tick, previous), expected[tick][c])
                << "tick " << tick << ", channel " << c;
}
