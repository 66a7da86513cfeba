/*
 * Converts stand-alone shows in both directions between the rule-based NSA form and the computed
 * CSA form, and checks what survives. Two tests build an NSA show, hang rules on it through
 * startRule and the small trigger builders, then export it as an image or as a Qor_CsaShow. The
 * other two start from a Qor_CsaShow, wrap it in a Qor_NsaShow and read the resulting rules; the
 * last one also exports that wrapper again. Shows obtained from a conversion are emptied with
 * deleteAndCleanContents before they go out of scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "NsaFatDevice.h"
#include "Runtime/Qor_Object.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionTime.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Qor_TtBetween2DaySpecificHour.h"
#include "StandAlone/Qor_TtBetween2dayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtEveryDaySpecificHour.h"
#include "StandAlone/Qor_TtSpecificDayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtSpecificDaySpecificHour.h"
#include "common/StandAlone/CsaDecode.h"
#include "common/StandAlone/CsaTestSpecification.h"
#include "common/StandAlone/ShowTestHelpers.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

// The rule has to exist before its trigger, because the condition's constructor takes the rule it
// belongs to; hence the callback instead of a ready condition. The rule is returned so that a test
// can extend it, as the one with a second action does.
Qor_NsaTca* startRule(Qor_NsaShow& show, Qor_NsaTcaCondition* (*trigger)(Qor_NsaTca*),
                      uint32_t scene) {
    Qor_NsaTca* tca = show.addNewTca();
    tca->addTrigger(trigger(tca));
    auto* start = new Qor_NsaTcaActionStartScene(tca);
    start->setSceneIndex(Qor_NsaTcaVariable(scene));
    tca->addAction(start);
    return tca;
}

// A falling edge, the port event that the image can hold: with a start of scene 1 it becomes the
// decoder's pair [4, 1].
Qor_NsaTcaCondition* port4(Qor_NsaTca* tca) {
    auto* port = new Qor_NsaTcaConditionPortRiseDown(tca);
    port->setPort(4);
    return port;
}
// Port 5 is not zero, so a port trigger of 0 after the conversion shows that the rule was dropped
// and not copied.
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
// Paired with a start of scene 1, this condition becomes the next-scene link of scene 0.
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
    // Scenes count from 0 in the image as they do in the NSA show, so indexes 0 and 1 can be used
    // unchanged on the show read back.
    csa.fromOne = false;
    csa.channels = 8;
    Qor_NsaSpecificationForCsa nsa(&csa);
    NsaShowPtr show = makeNsaShow(8, 2);
    show->setName(std::string("Gala"));
    // The port and time rules end up on the scene they start, scenes 1 and 0. The third ends up on
    // the scene it watches: scene 0 gets the link and scene 1 is its target.
    startRule(*show, port4, 1);
    startRule(*show, at0730, 0);
    startRule(*show, afterScene0, 1);
    // The opposite conversion gives the same form: a scene with a next-scene link is presented
    // with stop at end enabled.
    show->getScene(0)->setStopAtEnd(true);
    Qor_MemoryWriter writer;
    ASSERT_TRUE(show->writeShow(writer, &nsa)) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(writer.getFiles().count("Gala.bin"), 1u);
    const std::vector<unsigned char>& image = writer.getFiles().at("Gala.bin");

    bool ok = false;
    const std::string json = csaDecode(image, false, &ok);
    ASSERT_TRUE(ok) << json;
    EXPECT_NE(json.find("\"ports\": [[4, 1]]"), std::string::npos) << json;
    // Three rules went in, but this counts the 07:30 one alone; the port has its own list and the
    // link belongs to scene 0.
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

// Two different outcomes: a rule with two actions refuses the whole show with a null result and an
// error, while a rising-edge port is left out and the conversion still succeeds.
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
    // The smart pointer frees the show object itself; its contents are released by the separate
    // deleteAndCleanContents call below.
    std::unique_ptr<Qor_CsaShow> converted(up->exportToCsaShow());
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->getScene(1)->getPortTrigger(), 0);  // a rising edge has no place
    converted->deleteAndCleanContents();
}

// A computed show presented as an NSA show: its next-scene link, port and time triggers
// become start-scene rules; the NSA scenes answer from the computed ones.
TEST(NsaCsaShowWriter, ComputedShowBecomesRules) {
    CsaShowPtr csa(new Qor_CsaShow(4, 1));
    // The numbers have gaps, so a scene's number cannot be mistaken for its position: scene 5 is
    // the third one added.
    for (unsigned n : {1u, 2u, 5u, 7u}) addScene(*csa, n, 2, 300, 1000);
    csa->getScene(2)->setUseNextScene(true);
    csa->getScene(2)->setNextSceneIndex(5);
    csa->getScene(5)->setPortTrigger(3);
    // Scenes 5 and 7 share port 3, and each must still get a rule of its own.
    csa->getScene(7)->setPortTrigger(3);
    csa->getScene(1)->addTimeTrigger(new Qor_TtEveryDaySpecificHour(6, 15));
    // Only scene 1 gets the transition. It decides whether the fade of 300 given to the steps
    // shows up as the scene's fade-in: scene 1 answers 300, scene 2 answers 0.
    csa->getScene(1)->setFadeTransition(true);
    csa->getScene(1)->setName(std::string("Dawn"));

    Qor_NsaShow nsa(*csa);
    EXPECT_EQ(nsa.getRgbWMode(), Qor_NsaShow::RgbW_ColorQuality);
    // One link, two ports and one time trigger make four rules. They are grouped by kind: the link
    // is rule 0, the ports are rules 1 and 2 in scene order, and the time trigger is rule 3
    // although it sits on the lowest scene.
    ASSERT_EQ(nsa.getTcaCount(), 4u);
    auto started = [&nsa](unsigned rule) {
        return static_cast<const Qor_NsaTcaActionScene*>(nsa.getTca(rule)->getAction(0))
            ->getSceneIndex()
            .getValue();
    };
    const Qor_NsaTcaCondition* stop = nsa.getTca(0)->getTrigger();
    EXPECT_EQ(stop->getType(), Qor_NsaTcaCondition::NsaStateIsAboutToStop);
    EXPECT_EQ(
        static_cast<const Qor_NsaTcaConditionNsaStateScene*>(stop)->getSceneIndex().getValue(), 2u);
    EXPECT_EQ(started(0), 5u);
    EXPECT_TRUE(nsa.getScene(2)->isStopAtEndEnabled());
    for (unsigned rule : {1u, 2u}) {
        const auto* port =
            static_cast<const Qor_NsaTcaConditionPort*>(nsa.getTca(rule)->getTrigger());
        EXPECT_EQ(port->getType(), Qor_NsaTcaCondition::PortRiseDown);
        EXPECT_EQ(port->getPort(), 3);
        EXPECT_EQ(port->getMask(), 0xFFFF);
    }
    EXPECT_EQ(started(1), 5u);
    EXPECT_EQ(started(2), 7u);
    // The condition is also a time trigger, so the cast crosses from one base class to the other
    // and gives null for a condition of another kind.
    const auto* time = dynamic_cast<const Qor_TtEveryDaySpecificHour*>(nsa.getTca(3)->getTrigger());
    ASSERT_NE(time, nullptr);
    // The hour is held as minutes since midnight: 06:15 is 375.
    EXPECT_EQ(time->getTriggerHour(), 6 * 60 + 15);
    EXPECT_EQ(started(3), 1u);

    const Qor_NsaScene* dawn = nsa.getScene(1);
    EXPECT_EQ(dawn->getName().toUtf8String(), "Dawn");
    EXPECT_EQ(dawn->getStepsCount(), 2u);
    EXPECT_EQ(dawn->getFadeIn(), 300u);
    EXPECT_EQ(nsa.getScene(2)->getFadeIn(), 0u);
    nsa.deleteAndCleanContents();
    EXPECT_EQ(csa->getScene(1)->getStepsCount(), 2u);  // the views left the steps in place
}

namespace {
// Equal bytes stand for equal triggers, which compares days, hours and scene at once without a
// getter per kind. The check is EXPECT because ASSERT cannot be used in a function that returns a
// value.
std::vector<unsigned char> triggerBytes(const Qor_TimeTrigger& trigger) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(trigger.exportToByteArray(bytes, Qor_TimeTrigger::SceneOnTwoBytes));
    return bytes;
}

// Start and end get different minutes, so swapping them would show: 9, 17, 30 means from 09:05 to
// 17:40 every 30 minutes. The days are left to the caller.
template <typename Repeated>
Repeated* repeated(unsigned from, unsigned to, unsigned every) {
    auto* trigger = new Repeated;
    trigger->setStartingHour(Qor_CodedHour(from, 5));
    trigger->setEndingHour(Qor_CodedHour(to, 40));
    trigger->setRepeatHour(Qor_CodedHour(0, every));
    return trigger;
}
}  // namespace

// Every kind of time trigger becomes the time condition of its kind and comes back as the
// same trigger: days, hours and the started scene all survive both conversions.
TEST(NsaCsaShowWriter, EveryTimeTriggerKindSurvivesBothConversions) {
    CsaShowPtr csa(new Qor_CsaShow(4, 1));
    // The order of the pushes matters: a trigger's position is later compared with its getTtType
    // and with its condition's offset from TimeEveryDaySpecificHour.
    std::vector<Qor_TimeTrigger*> triggers;
    triggers.push_back(new Qor_TtEveryDaySpecificHour(6, 15));
    auto* specific = new Qor_TtSpecificDaySpecificHour;
    specific->setTriggerHour(7, 20);
    // The month comes first: 3, 14 is 14 March.
    specific->setTriggerDay(Qor_CodedDay(3, 14));
    triggers.push_back(specific);
    auto* between = new Qor_TtBetween2DaySpecificHour;
    between->setTriggerHour(8, 25);
    between->setStartingDay(Qor_CodedDay(4, 2));
    between->setEndingDay(Qor_CodedDay(9, 30));
    triggers.push_back(between);
    triggers.push_back(repeated<Qor_TtEveryDayBetween2hourRepeatedly>(9, 17, 30));
    auto* dayRepeated = repeated<Qor_TtSpecificDayBetween2hourRepeatedly>(10, 18, 45);
    dayRepeated->setTriggerDay(Qor_CodedDay(12, 24));
    triggers.push_back(dayRepeated);
    auto* rangeRepeated = repeated<Qor_TtBetween2dayBetween2hourRepeatedly>(11, 19, 15);
    rangeRepeated->setStartingDay(Qor_CodedDay(5, 1));
    rangeRepeated->setEndingDay(Qor_CodedDay(8, 31));
    triggers.push_back(rangeRepeated);

    std::vector<std::vector<unsigned char>> expected;
    for (unsigned kind = 0; kind < triggers.size(); ++kind) {
        addScene(*csa, kind + 1, 1, 0, 1000);
        // Set before the bytes are taken, since the scene number is part of them.
        triggers[kind]->setTriggeredScene(kind + 1);
        csa->getScene(kind + 1)->addTimeTrigger(triggers[kind]);
        expected.push_back(triggerBytes(*triggers[kind]));
    }

    Qor_NsaShow nsa(*csa);
    // With one trigger per scene and no links or ports, rule k belongs to trigger k.
    ASSERT_EQ(nsa.getTcaCount(), triggers.size()) << Qor_Object::getLastErrorDescription();
    for (unsigned kind = 0; kind < triggers.size(); ++kind) {
        SCOPED_TRACE(kind);
        const Qor_NsaTcaCondition* condition = nsa.getTca(kind)->getTrigger();
        // For example, the daily repeated trigger at position 3 must give TimeEveryDaySpecificHour
        // + 3.
        EXPECT_EQ(condition->getType(), Qor_NsaTcaCondition::TimeEveryDaySpecificHour + kind);
        const auto* time = dynamic_cast<const Qor_TimeTrigger*>(condition);
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->getTtType(), int(kind));
        EXPECT_EQ(triggerBytes(*time), expected[kind]);
    }

    std::unique_ptr<Qor_CsaShow> back(nsa.exportToCsaShow());
    ASSERT_TRUE(back) << Qor_Object::getLastErrorDescription();
    for (unsigned kind = 0; kind < triggers.size(); ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(back->getScene(kind + 1)->getTimeTriggerCount(), 1u);
        const Qor_TimeTrigger* time = back->getScene(kind + 1)->getTimeTrigger(0);
        EXPECT_EQ(time->getTtType(), int(kind));
        EXPECT_EQ(triggerBytes(*time), expected[kind]);
    }
    back->deleteAndCleanContents();
    nsa.deleteAndCleanContents();
}
