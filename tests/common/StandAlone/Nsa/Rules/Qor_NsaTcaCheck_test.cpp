/*
 * Drives checkTca with small rules and pins which complaint comes out for which device. The
 * NsaTcaCheck fixture holds a show with scene 1, a rule of that show and a device that a test
 * adjusts; its condition() and action() build entries straight into the rule. Tests of the rule as
 * a whole keep one rule and vary the limits, while the entry table pairs a function that fills the
 * rule with one that makes the device. Some cases break two rules at once, so the message tells
 * which is checked first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "NsaTcaTestSupport.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionBlackOut.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionColorSetValue.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionExtraColor.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionNextStep.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionSceneModifier.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionStopAllScenes.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionSpecificDevice.h"

using namespace nsa_tca_test;

namespace {

// A port condition whose kind gives one parameter too many.
class WidePort : public Qor_NsaTcaConditionPortRiseDown {
public:
    using Qor_NsaTcaConditionPortRiseDown::Qor_NsaTcaConditionPortRiseDown;
    // A port condition writes two words, port and mask, so three values must trip the count check.
    std::vector<Qor_Uint24_t> getParameters() const override { return {1, 2, 3}; }
};

class NsaTcaCheck : public ::testing::Test {
public:
    NsaTcaCheck() { show.addScene(1); }

    template <typename Kind>
    Kind* condition() {
        // The rule keeps the raw pointer and Rule frees it at the end; the caller gets it back for
        // further setup. The first condition put in serves as the trigger.
        Kind* entry = new Kind(&rule.tca);
        rule.tca.addCondition(entry);
        return entry;
    }
    template <typename Kind>
    Kind* action() {
        Kind* entry = new Kind(&rule.tca);
        rule.tca.addAction(entry);
        return entry;
    }
    // Checks and answers the message, "" when the rule passes.
    std::string check(const FakeSpec& spec) {
        // Clearing first keeps the message of an earlier check from being taken for this one's.
        clearError();
        if (rule.tca.checkTca(&spec)) return "";
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
        return lastMessage();
    }

protected:
    FakeShow show;
    // Declared after show, so it is built from a live show and destroyed before it.
    Rule rule{show.mutableShow()};
    FakeSpec nsa;
};

// An empty rule lacks both a trigger and an action, and the trigger is the one reported, so that
// check runs first.
TEST_F(NsaTcaCheck, RuleShapeComesFirst) {
    EXPECT_EQ(check(nsa), "Tca must contains one trigger");
    condition<Qor_NsaTcaConditionNsaStateIsBlackoutOn>();
    EXPECT_EQ(check(nsa), "Tca must contains at least one action");
    action<Qor_NsaTcaActionBlackOutOn>();
    EXPECT_EQ(check(nsa), "");

    nsa.maxConditions = 2;
    // With these two the rule holds three conditions, which still fits a limit of 2 because the
    // first is the trigger. One more makes four and fails.
    condition<Qor_NsaTcaConditionNsaStateIsBlackoutOn>();
    condition<Qor_NsaTcaConditionNsaStateIsBlackoutOn>();
    EXPECT_EQ(check(nsa), "") << "the trigger is not counted";
    condition<Qor_NsaTcaConditionNsaStateIsBlackoutOn>();
    EXPECT_EQ(check(nsa), "Tca must contains too much conditions");

    // The condition limit is lifted again, which leaves two actions against a limit of 1 as the
    // thing to complain about.
    nsa.maxConditions = 0xFFFF;
    nsa.maxActions = 1;
    action<Qor_NsaTcaActionBlackOutOff>();
    EXPECT_EQ(check(nsa), "Tca must contains too much actions");
}

// Here the trigger does count: rise down as trigger and stayed as condition make two, which passes
// a limit of 2 and fails a limit of 1.
TEST_F(NsaTcaCheck, CountsPortConditionsAgainstTheDevice) {
    condition<Qor_NsaTcaConditionPortRiseDown>();
    condition<Qor_NsaTcaConditionPortStayed>();
    action<Qor_NsaTcaActionBlackOutOn>();
    nsa.maxPort = 2;
    EXPECT_EQ(check(nsa), "");
    nsa.maxPort = 1;
    EXPECT_EQ(check(nsa), "Tca contains too much port conditions");
    // Without port triggers the device does not even list the kind.
    nsa.maxPort = 0;
    EXPECT_EQ(check(nsa), "Invalid Condition type");
}

TEST_F(NsaTcaCheck, TooManyEntryBytes) {
    condition<Qor_NsaTcaConditionNsaStateIsBlackoutOn>();
    // 17 bytes each: 3855 of them and the trigger fill 65537 bytes, one less 65520.
    for (int i = 0; i < 3855; ++i) action<Qor_NsaTcaActionColorSetValue>()->setGlobalAffected();
    // The length in front of an exported rule has two bytes, so 65537 is past the 65535 it can
    // hold, whereas the 65520 left after the removal fit.
    EXPECT_EQ(check(nsa), "Tca contains too much entry");
    // Taken out, the action belongs to the caller.
    Qor_NsaTcaAction* taken = rule.tca.getAction(0);
    rule.tca.deleteAction(0);
    delete taken;
    EXPECT_EQ(check(nsa), "");
}

// A null message marks a case that must fail but whose text is not compared.
struct EntryCase {
    const char* name;
    std::function<void(NsaTcaCheck&)> fill;
    std::function<FakeSpec()> device;
    const char* message;  // "" when the rule passes
};

class NsaTcaEntryCheck : public NsaTcaCheck, public ::testing::WithParamInterface<EntryCase> {};

// With all types listed, a check gets past the type list and the version test behind it shows. The
// 259 passed by the cases is 0x103, the version of olderDevice().
FakeSpec everything(int32_t version) {
    FakeSpec spec;
    spec.listEverything = true;
    spec.showVersion = version;
    return spec;
}

FakeSpec nsaDevice() { return FakeSpec(); }

FakeSpec withButtons(uint16_t buttons) {
    FakeSpec spec;
    spec.buttons = buttons;
    // The base list lacks the button kinds 16 to 18. Without them the check would stop at the type
    // and not reach the button index.
    spec.extraConditions = {16, 17, 18};
    return spec;
}

FakeSpec withExtraColors(unsigned count) {
    FakeSpec spec;
    spec.extraColors = count;
    return spec;
}

void blackout(NsaTcaCheck& t) { t.action<Qor_NsaTcaActionBlackOutOn>(); }
void trigger(NsaTcaCheck& t) { t.condition<Qor_NsaTcaConditionNsaStateIsBlackoutOn>(); }

void startScene(NsaTcaCheck& t, unsigned char priority) {
    t.condition<Qor_NsaTcaConditionPortRiseDown>();
    auto* start = t.action<Qor_NsaTcaActionStartScene>();
    start->setSceneIndex(Qor_NsaTcaVariable(1));
    // A new start scene action has priority 100, so setting 100 changes nothing for a device
    // without priorities, while 150 is refused there.
    start->setPriority(priority);
}

void button(NsaTcaCheck& t, uint16_t index) {
    // Index 10 passes on a device with 10 buttons and 11 fails, so an index equal to the count is
    // still accepted.
    t.condition<Qor_NsaTcaConditionSpecificDeviceButtonStayed>()->addButton(index);
    blackout(t);
}

void extraColor(NsaTcaCheck& t, Qor_NsaTcaVariable colorIndex,
                Qor_NsaTcaSpecification::SceneModifierMode mode) {
    trigger(t);
    auto* a = t.action<Qor_NsaTcaActionExtraColorSetValue>();
    a->setIndexAffected(Qor_NsaTcaVariable(0), mode);
    a->setExtraColorIndex(colorIndex);
}

Qor_NsaTcaVariable deviceVariable() {
    Qor_NsaTcaVariable variable;
    // The top byte is 0x30, where a variable made from a plain number is written with 0x10. The
    // colour count is not applied to it: the case passes with zero extra colours.
    variable.fromRaw(Qor_Uint24_t(0x300001));
    return variable;
}

const EntryCase EntryCases[] = {
    {"PortRiseDownReachesOlderDevices",
     [](NsaTcaCheck& t) {
         t.condition<Qor_NsaTcaConditionPortRiseDown>();
         t.action<Qor_NsaTcaActionStartScene>()->setSceneIndex(Qor_NsaTcaVariable(1));
     },
     [] { return everything(259); }, ""},
    {"PortRiseUpNeedsNsaVersion",
     [](NsaTcaCheck& t) {
         // The same rule meets two refusals: here the type is listed and the version stops it, in
         // the next case olderDevice() does not list it at all.
         t.condition<Qor_NsaTcaConditionPortRiseUp>();
         blackout(t);
     },
     [] { return everything(259); }, "Condition not available for this Show Version"},
    {"PortRiseUpNotListedOnOlderDevice",
     [](NsaTcaCheck& t) {
         t.condition<Qor_NsaTcaConditionPortRiseUp>();
         blackout(t);
     },
     olderDevice, "Invalid Condition type"},
    {"ConditionParameterCount",
     [](NsaTcaCheck& t) {
         t.condition<WidePort>();
         blackout(t);
     },
     nsaDevice, "Invalid Condition parameters, parameters count is invalid"},
    {"NegatedConditionIsFine",
     [](NsaTcaCheck& t) {
         t.condition<Qor_NsaTcaConditionNsaStateIsBlackoutOn>()->setNegate(true);
         blackout(t);
     },
     nsaDevice, ""},
    {"NegatedActionBeforeItsType",
     [](NsaTcaCheck& t) {
         t.condition<Qor_NsaTcaConditionPortRiseDown>();
         // An older device does not list this action either, yet the message is about the
         // negation, so that is checked before the type.
         t.action<Qor_NsaTcaActionBlackOutOn>()->setNegate(true);
     },
     olderDevice, "Action couldn't be negate"},
    {"ActionNotListedOnOlderDevice",
     [](NsaTcaCheck& t) {
         t.condition<Qor_NsaTcaConditionPortRiseDown>();
         blackout(t);
     },
     olderDevice, "Invalid Action type"},
    {"ActionNeedsNsaVersion",
     [](NsaTcaCheck& t) {
         t.condition<Qor_NsaTcaConditionPortRiseDown>();
         blackout(t);
     },
     [] { return everything(259); }, "Action not available for this Show Version"},
    {"PriorityOnOlderDevice", [](NsaTcaCheck& t) { startScene(t, 150); }, olderDevice,
     "Qor_NsaTcaActionScene : Priority couldn't be modified"},
    {"PriorityOnNsaDevice", [](NsaTcaCheck& t) { startScene(t, 150); }, nsaDevice, ""},
    {"DefaultPriorityOnOlderDevice", [](NsaTcaCheck& t) { startScene(t, 100); }, olderDevice, ""},
    {"MaskOnOlderDevice",
     [](NsaTcaCheck& t) {
         t.condition<Qor_NsaTcaConditionPortRiseDown>()->setMask(1);
         // Start scene is the one action an older device lists, so the mask is left as the only
         // thing to object to.
         t.action<Qor_NsaTcaActionStartScene>()->setSceneIndex(Qor_NsaTcaVariable(1));
     },
     olderDevice, "Qor_NsaTcaConditionPort : Mask couldn't be modified"},
    {"NoMaskOnOlderDevice",
     [](NsaTcaCheck& t) {
         t.condition<Qor_NsaTcaConditionPortRiseDown>()->setPort(4);
         t.action<Qor_NsaTcaActionStartScene>()->setSceneIndex(Qor_NsaTcaVariable(1));
     },
     olderDevice, ""},
    {"Button10Of10", [](NsaTcaCheck& t) { button(t, 10); }, [] { return withButtons(10); }, ""},
    {"Button11Of10", [](NsaTcaCheck& t) { button(t, 11); }, [] { return withButtons(10); },
     nullptr},
    {"ButtonsNeedTheDeviceModel", [](NsaTcaCheck& t) { button(t, 0); }, nsaDevice,
     "Invalid Condition type"},
    {"ExtraColorBelowCount",
     [](NsaTcaCheck& t) { extraColor(t, Qor_NsaTcaVariable(2), Qor_NsaTcaSpecification::Global); },
     [] { return withExtraColors(3); }, ""},
    {"ExtraColorAtCount",
     [](NsaTcaCheck& t) { extraColor(t, Qor_NsaTcaVariable(3), Qor_NsaTcaSpecification::Global); },
     [] { return withExtraColors(3); },
     "extraColorIndex > max extraColorIndex, please use "
     "Qor_NsaSpecification::getMaxExtraColorCount"},
    {"ExtraColorVariableIndex",
     [](NsaTcaCheck& t) { extraColor(t, deviceVariable(), Qor_NsaTcaSpecification::Global); },
     [] { return withExtraColors(0); }, ""},
    {"ExtraColorUnknownMode",
     [](NsaTcaCheck& t) {
         // Index 9 would also be past a count of 0, but the unknown mode 7 is reported, so the
         // mode is checked before the colour index.
         extraColor(t, Qor_NsaTcaVariable(9),
                    static_cast<Qor_NsaTcaSpecification::SceneModifierMode>(7));
     },
     [] { return withExtraColors(0); },
     "Qor_NsaTcaActionExtraColor : Invalid Action parameters,  unknown Scene Modifier Mode"},
    {"StopAllAnyPriority",
     [](NsaTcaCheck& t) {
         trigger(t);
         t.action<Qor_NsaTcaActionStopAllScenes>()->setPriority(7);
     },
     nsaDevice, ""},
};

// The 24 of the button test is not an error code of its own: the rule check
// fails without a message of the entry.
TEST_P(NsaTcaEntryCheck, ChecksInOrder) {
    GetParam().fill(*this);
    const FakeSpec spec = GetParam().device();
    clearError();
    // Called directly and not through check(), which would also insist on one particular error
    // code for every failure.
    const bool ok = rule.tca.checkTca(&spec);
    if (!GetParam().message) {
        EXPECT_FALSE(ok);
        return;
    }
    EXPECT_EQ(ok, *GetParam().message == '\0') << lastMessage();
    if (!ok) {
        EXPECT_EQ(lastMessage(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, NsaTcaEntryCheck, ::testing::ValuesIn(EntryCases),
                         [](const ::testing::TestParamInfo<EntryCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(NsaTcaSpecification, ListsByVersionAndLimits) {
    FakeSpec older = olderDevice();
    older.maxPort = 0;
    // A port limit of 0 drops the port kinds. The time kinds 3 to 8 stay, as maxTime is still 8.
    EXPECT_EQ(older.getAvailableConditions(), (std::vector<uint16_t>{3, 4, 5, 6, 7, 8, 12}));
    EXPECT_EQ(older.getAvailableActions(), std::vector<uint16_t>{4});
    FakeSpec nsa;
    nsa.maxTime = 0;
    // The reverse of the older device above: port kinds 0 to 2 stay and time kinds 3 to 8 are
    // gone.
    EXPECT_EQ(nsa.getAvailableConditions(),
              (std::vector<uint16_t>{0, 1, 2, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(nsa.getAvailableActions().size(), 31u);
    EXPECT_TRUE(nsa.isCodedDayAvailable(Qor_CodedDay(1286)));
    EXPECT_FALSE(nsa.isCodedDayAvailable(Qor_CodedDay(139)));
    EXPECT_FALSE(nsa.isCodedDayAvailable(Qor_CodedDay(47)));
}

}  // namespace
