/*
 * Checks what a sampled stand-alone interface does before and around writing a show: the show
 * checks against the limits of the model, the answers it gives as a specification, the identifier
 * read from a stored show map, and the writing of a show with its project file. TestSampledDevice
 * stands for the hardware and has its limits as plain fields. FittingShow builds a show that
 * passes, and the tests then change one thing in the show or the device. Each result is judged by
 * the return value together with the shared last error, which is cleared before the call.
 */
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../CsaTestSpecification.h"
#include "Runtime/Qor_Object.h"
#include "SsaTestDevice.h"
#include "SsaTestScene.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Qor_SimpleSceneIndex.h"
#include "StandAlone/Qor_TtEveryDaySpecificHour.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "StandAlone/Ssa/Qor_SsaZone.h"

namespace {

// Code 0 stands for no error, so a test can tell a call that raised nothing from one that did.
void clearError() { Qor_Object::setErrorD(Qor_ErrorCode(0), ""); }

// A show that fits the test device: scenes 1 and 12 on pages 0 and 1, both in zone 0.
struct FittingShow {
    FittingShow() : show(25, 4, 1) {
        Qor_SsaZone* zone = new Qor_SsaZone(&show, true);
        show.addZone(zone);
        for (unsigned p = 0; p < 2; ++p) {
            // The page is added first and then fetched by its position, so the show owns it before
            // the zone is set.
            show.addPage(new Qor_SsaPage(&show));
            show.getPage(p)->setAffectedZone(zone);
        }
        for (uint64_t index : {1u, 12u}) {
            auto* scene = new SsaTestScene(&show);
            // The page has to match the scene number: 1 / 10 = 0 and 12 / 10 = 1. A scene on
            // another page is refused, as a case below shows.
            scene->setAffectedPage(show.getPage(unsigned(index / 10)));
            show.setScene(index, scene);
        }
    }
    // The show does not stand alone in being cleaned up: its zone, pages and scenes were created
    // with new and are released by this call.
    ~FittingShow() { show.deleteAndCleanContents(); }
    Qor_SsaShow show;
};

TEST(SampledInterface, SsaShowChecksInOrderAtTheLimitAndOneOver) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture; all they change
        // comes in through the two parameters.
        void (*mutate)(Qor_SsaShow&, TestSampledDevice&);
        Qor_ErrorCode error;  // 0: accepted
    };
    // The limits come in pairs: the fitting show has two scenes, four channels, one zone and two
    // pages, so a limit equal to that count passes and one less gives the error of that limit.
    const Case cases[] = {
        {"fits", [](Qor_SsaShow&, TestSampledDevice&) {}, Qor_ErrorCode(0)},
        {"frequency before emptiness",
         [](Qor_SsaShow& s, TestSampledDevice&) {
             // The show is now wrong in two ways, with an unsupported frequency and no contents;
             // the error returned tells that the frequency is checked first.
             s.setFrequency(30);
             s.deleteAndCleanContents();
         },
         Qor_Error_Qor_ShowFrequencyNotSupported},
        {"empty", [](Qor_SsaShow& s, TestSampledDevice&) { s.deleteAndCleanContents(); },
         Qor_Error_Qor_EmptyShow},
        {"scenes at the limit", [](Qor_SsaShow&, TestSampledDevice& d) { d.scenes = 2; },
         Qor_ErrorCode(0)},
        {"one scene over", [](Qor_SsaShow&, TestSampledDevice& d) { d.scenes = 1; },
         Qor_Error_Qor_TooManyScenes},
        {"channels at the limit", [](Qor_SsaShow&, TestSampledDevice& d) { d.channels = 4; },
         Qor_ErrorCode(0)},
        {"one channel over", [](Qor_SsaShow&, TestSampledDevice& d) { d.channels = 3; },
         Qor_Error_Qor_CsaTooManyChannels},
        {"zones at the limit", [](Qor_SsaShow&, TestSampledDevice& d) { d.zones = 1; },
         Qor_ErrorCode(0)},
        {"one zone over", [](Qor_SsaShow&, TestSampledDevice& d) { d.zones = 0; },
         Qor_Error_Qor_TooManyAreas},
        {"pages at the limit", [](Qor_SsaShow&, TestSampledDevice& d) { d.pages = 2; },
         Qor_ErrorCode(0)},
        {"one page over", [](Qor_SsaShow&, TestSampledDevice& d) { d.pages = 1; },
         Qor_Error_Qor_TooManyPages},
        {"one time trigger over",
         [](Qor_SsaShow& s, TestSampledDevice& d) {
             // The limit is lowered to 0, so the single trigger added to scene 1 is already one
             // too many.
             d.timeTriggers = 0;
             s.getScene(1)->addTimeTrigger(new Qor_TtEveryDaySpecificHour(1, 2));
         },
         Qor_Error_Qor_TooManyTimeTriggers},
        {"scene without page",
         [](Qor_SsaShow& s, TestSampledDevice&) { s.getScene(12)->setAffectedPage(nullptr); },
         Qor_Error_UsageError},
        {"scene on another page than its index says",
         [](Qor_SsaShow& s, TestSampledDevice&) { s.getScene(12)->setAffectedPage(s.getPage(0)); },
         Qor_Error_UsageError},
        {"page without zone",
         [](Qor_SsaShow& s, TestSampledDevice&) { s.getPage(1)->setAffectedZone(nullptr); },
         Qor_Error_UsageError},
    };
    for (const Case& c : cases) {
        // Show and device are built anew for each case, so one change cannot leak into the next.
        FittingShow f;
        TestSampledDevice device;
        c.mutate(f.show, device);
        clearError();
        EXPECT_EQ(device.checkShow(f.show), c.error == Qor_ErrorCode(0)) << c.what;
        EXPECT_EQ(Qor_Object::getLastError(), c.error) << c.what;
    }
}

TEST(SampledInterface, MissingPageAllowedOnlyWhenTheModelSaysSo) {
    for (bool allowed : {true, false}) {
        FittingShow f;
        // Setting slot 3 makes the show four pages long, with nothing in slots 2 and 3. The page
        // limit is raised to 4 below, so the count passes and the result depends on emptyAllowed.
        f.show.setPage(3, nullptr);
        TestSampledDevice device;
        device.pages = 4;
        device.emptyAllowed = allowed;
        clearError();
        EXPECT_EQ(device.checkShow(f.show), allowed);
        EXPECT_EQ(Qor_Object::getLastError(), allowed ? Qor_ErrorCode(0) : Qor_Error_UsageError);
    }
    FittingShow f;
    TestSampledDevice device;
    // The device gives no scene index now. The check then fails quietly, so a caller cannot count
    // on an error being set whenever it returns false.
    device.makesIndex = false;
    clearError();
    EXPECT_FALSE(device.checkShow(f.show));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_ErrorCode(0)) << "no index: false, no error";
}

TEST(SampledInterface, CsaShowCheckRefusesSceneZeroOnEverySampledDevice) {
    TestSampledDevice device;
    CsaShowPtr show(new Qor_CsaShow(4, 1));
    addScene(*show, 1);
    clearError();
    EXPECT_TRUE(device.checkShow(*show));
    // Scene 1 alone was accepted just above, so the refusal comes from number 0, not from anything
    // else in the show.
    addScene(*show, 0);
    EXPECT_FALSE(device.checkShow(*show));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CsaEmptyScene);
    CsaShowPtr empty(new Qor_CsaShow(4, 1));
    EXPECT_FALSE(device.checkShow(*empty));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_EmptyShow);
}

TEST(SampledInterface, SpecificationAnswersAndUnsupportedOperations) {
    TestSampledDevice device;
    EXPECT_EQ(device.getInterfaceName(), "DMX512 Sampled Stand-Alone");
    EXPECT_EQ(device.getCsaVersion(), 0u);
    EXPECT_EQ(int(device.getShowVersionNeedByDevice()), 515);
    EXPECT_EQ(device.getMaxStepCountInsideScene(), 0xFFFFFFFFu);
    // The device is its own specification. The cast makes both sides pointers to the same base,
    // whose address inside the object may differ from that of the device.
    EXPECT_EQ(device.getCsaSpecification(), static_cast<const Qor_CsaSpecification*>(&device));
    clearError();
    // A number comes back even though the call is not supported, so the last error is what tells
    // the two apart.
    EXPECT_EQ(device.getShowVersionIntoDevice(), 512);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    std::vector<unsigned char> image;
    clearError();
    EXPECT_FALSE(device.readShow(image));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    clearError();
    // The qualified name calls the function of the base class directly, past any override in the
    // test device.
    EXPECT_FALSE(device.Qor_DmxSampledStandAloneInterface::writeShow(image));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
}

TEST(SampledInterface, ShowIdentifierFromTheStoredShowMap) {
    TestSampledDevice device;
    Qor_System::UuidRfc4122 uuid{};
    device.showMap =
        "<root><timestamp>1</timestamp><UUID>00112233-4455-6677-8899-aabbccddeeff</UUID></root>";
    ASSERT_TRUE(device.getCurrentUuid(uuid));
    // The map holds the identifier in lower case; the text form made from the parsed bytes is in
    // upper case.
    EXPECT_EQ(Qor_System::stringifyUuidRfc4122(uuid), "00112233-4455-6677-8899-AABBCCDDEEFF");

    device.showMap = "<root><timestamp>1</timestamp></root>";
    // An error that has nothing to do with show maps is set beforehand, to see that a map without
    // an identifier does not overwrite it.
    Qor_Object::setErrorD(Qor_Error_Qor_TooManyPages, "");
    EXPECT_FALSE(device.getCurrentUuid(uuid));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TooManyPages) << "left as it was";

    // Broken maps, and one naming an outside DTD that is never fetched.
    for (const char* bad :
         {"<root><UUID>", "", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/x.dtd\"><root/>"}) {
        device.showMap = bad;
        clearError();
        EXPECT_FALSE(device.getCurrentUuid(uuid)) << bad;
    }
    // No stored map at all gives the same answer as a broken one: false.
    device.hasShowMap = false;
    EXPECT_FALSE(device.getCurrentUuid(uuid));
}

TEST(SampledInterface, ProjectFileKeepsAnAttachedFileAndWritesInTheModelsVersion) {
    FittingShow f;
    TestSampledDevice device;
    const std::vector<unsigned char> first{1}, second{2};
    ASSERT_TRUE(device.writeShowAndProjectFile(f.show, "project.plp", first, "Show1", true));
    EXPECT_EQ(device.writer.getFile("project.plp"), first);
    EXPECT_TRUE(device.writer.hasFile("Show.sdp2"));
    EXPECT_TRUE(device.writer.hasFile("Scene_12.sdp2"));
    // Emptied between the two writes, so the project file found afterwards must come from the
    // second one.
    device.writer.clear();
    std::istringstream stream("\x02");
    ASSERT_TRUE(device.writeShowAndProjectFile(f.show, "project.plp", stream, "Show1", true));
    // The first call attached the file to the show, and it stays there. The second call brings the
    // byte 2 under the same name, yet the byte 1 is written again.
    EXPECT_EQ(device.writer.getFile("project.plp"), first);
    EXPECT_NE(device.writer.getFile("project.plp"), second);
    // The last reported index has to equal the maximum the show announced for this device,
    // otherwise a progress bar would stop short or run over.
    EXPECT_EQ(device.writer.getProgress().back().index, f.show.getWriteShowMaxProgress(&device));
}

TEST(SampledInterface, ShowMapFuzzCutsAndFlippedBytes) {
    const std::string map =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><timestamp>7</timestamp>"
        "<UUID>00112233-4455-6677-8899-aabbccddeeff</UUID><channelCount>4</channelCount></root>";
    Qor_System::UuidRfc4122 uuid{};
    // Each round reads the map cut after that many bytes and the full map with one byte changed.
    // The last round has the full length and no byte left to change.
    for (size_t cut = 0; cut <= map.size(); ++cut) {
        const std::vector<unsigned char> bytes(map.begin(), map.begin() + long(cut));
        // The result is not looked at: a damaged map may still hold a readable identifier, for
        // instance when the change hits the timestamp. What counts is that the call returns.
        Qor_DmxSampledStandAloneInterface::uuidFromShowMap(bytes, uuid);
        std::vector<unsigned char> flipped(map.begin(), map.end());
        if (cut < flipped.size()) flipped[cut] = uint8_t(flipped[cut] ^ 0xA5);
        Qor_DmxSampledStandAloneInterface::uuidFromShowMap(flipped, uuid);
    }
    // The intact map must still be read, so the rounds above work on a text that is valid before
    // it is damaged.
    EXPECT_TRUE(Qor_DmxSampledStandAloneInterface::uuidFromShowMap(
        std::vector<unsigned char>(map.begin(), map.end()), uuid));
}

}  // namespace
