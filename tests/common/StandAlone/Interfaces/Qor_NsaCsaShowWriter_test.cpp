#include <gtest/gtest.h>

#include <string>

#include "NsaFatDevice.h"
#include "Qor_Object.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionTime.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "common/StandAlone/CsaTestSpecification.h"
#include "common/StandAlone/ShowTestHelpers.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

Qor_NsaTca* startRule(Qor_NsaShow& show, Qor_NsaTcaCondition* (*trigger)(Qor_NsaTca*),
                      uint32_t scene) {
    Qor_NsaTca* tca = show.addNewTca();
    tca->addTrigger(trigger(tca));
    auto* start = new Qor_NsaTcaActionStartScene(tca);
    start->setSceneIndex(Qor_NsaTcaVariable(scene));
    tca->addAction(start);
    return tca;
}

Qor_NsaTcaCondition* port4(Qor_NsaTca* tca) {
    auto* port = new Qor_NsaTcaConditionPortRiseDown(tca);
    port->setPort(4);
    return port;
}
Qor_NsaTcaCondition* portUp(Qor_NsaTca* tca) {
    auto* port = new Qor_NsaTcaConditionPortRiseUp(tca);
    port->setPort(5);
    return port;
}
Qor_NsaTcaCondition* at0730(Qor_NsaTca* tca) {
    auto* time = new Qor_NsaTcaConditionTimeEveryDaySpecificHour(tca);
    time->setTriggerHour(7, 30);
    return time;
}
Qor_NsaTcaCondition* afterScene0(Qor_NsaTca* tca) {
    auto* stop = new Qor_NsaTcaConditionNsaStateIsAboutToStop(tca);
    stop->setSceneIndex(Qor_NsaTcaVariable(0u));
    return stop;
}

}  // namespace

// The NSA show reaches a computed device as "<name>.bin"; its rules become the image's
// port trigger, time trigger and next-scene link, checked by the outside decoder and by
// reading the image back.
TEST(NsaCsaShowWriter, RulesBecomeTheImagesTriggers) {
    TestCsaSpecification csa;
    csa.fromOne = false;
    csa.channels = 8;
    Qor_NsaSpecificationForCsa nsa(&csa);
    NsaShowPtr show = makeNsaShow(8, 2);
    show->setName(std::string("Gala"));
    startRule(*show, port4, 1);
    startRule(*show, at0730, 0);
    startRule(*show, afterScene0, 1);
    show->getScene(0)->setStopAtEnd(true);
    Qor_MemoryWriter writer;
    ASSERT_TRUE(show->writeShow(writer, &nsa)) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(writer.getFiles().count("Gala.bin"), 1u);
    const std::vector<unsigned char>& image = writer.getFiles().at("Gala.bin");

    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("show.bin"), image);
    bool ok = false;
    const std::string json =
        runTool("python3 '" + std::string(QOR_SOURCE_DIR) +
                    "/tests/common/StandAlone/csa_decode.py' '" + dir.file("show.bin") + "' little",
                &ok);
    ASSERT_TRUE(ok) << json;
    EXPECT_NE(json.find("\"ports\": [[4, 1]]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"triggers\": 1"), std::string::npos) << json;

    Qor_CsaShow back(1, 1);
    ASSERT_TRUE(back.loadFromByteArray(image, csa, 0)) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(back.getSceneCount(), 2u);
    EXPECT_EQ(back.getScene(1)->getPortTrigger(), 4);
    EXPECT_EQ(back.getScene(0)->getTimeTriggerCount(), 1u);
    EXPECT_TRUE(back.getScene(0)->getUseNextScene());
    EXPECT_EQ(back.getScene(0)->getNextSceneIndex(), 1);
    EXPECT_EQ(back.getScene(0)->getStep(0)->getValue(0), 10);
    back.deleteAndCleanContents();
    // The conversion left the NSA show's scenes and steps in place.
    EXPECT_EQ(show->getScene(1)->getStepsCount(), 1u);
}

TEST(NsaCsaShowWriter, RulesTheImageCannotHold) {
    NsaShowPtr two = makeNsaShow(8, 2);
    Qor_NsaTca* rule = startRule(*two, port4, 1);
    auto* second = new Qor_NsaTcaActionStartScene(rule);
    second->setSceneIndex(Qor_NsaTcaVariable(0u));
    rule->addAction(second);
    showTestClearError();
    EXPECT_EQ(two->exportToCsaShow(), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
    EXPECT_NE(
        Qor_Object::getLastErrorDescription().find("Tca must contain only 1 action for SSA/CSA."),
        std::string::npos);

    NsaShowPtr up = makeNsaShow(8, 2);
    startRule(*up, portUp, 1);
    std::unique_ptr<Qor_CsaShow> converted(up->exportToCsaShow());
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->getScene(1)->getPortTrigger(), 0);  // a rising edge has no place
    converted->deleteAndCleanContents();
}
