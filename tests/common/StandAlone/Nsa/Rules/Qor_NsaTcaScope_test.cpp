/*
 * Checks how rule entries limit their values and how scene and zone numbers are held against a
 * show. The fixture builds a fake show with known scenes and zones plus one rule on it, and the
 * entries under test are constructed with that rule as owner. Setters and getters report misuse
 * through the last error, while checkParameters judges what the entry holds afterwards, so many
 * tests look at both. Because the last error outlives the call that set it, it is cleared before a
 * call whose message matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "NsaTcaTestSupport.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionColorSetValue.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionExtraColor.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionNextStep.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionResetSceneModifier.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionSceneModifier.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"

using namespace nsa_tca_test;

namespace {

class NsaTcaScope : public ::testing::Test {
protected:
    NsaTcaScope() {
        scene7 = show.addScene(7);
        // These flags make the scene fail both scene-dependent checks: next step refuses its
        // virtual start time, and about-to-stop refuses it for not stopping at its end. Scene 7
        // has default flags and passes both.
        looping = show.addScene(8, FakeScene{false, true});
        // Zones are addressed by position, so 2 is the last valid index and 3 the first refused
        // one.
        for (int i = 0; i < 3; ++i) zones.push_back(show.addZone());
    }
    // Checks and answers the message, "" when the entry passes.
    template <typename Entry>
    std::string check(const Entry& entry) {
        // Clearing first makes sure the text answered on a refusal comes from this check and not
        // from an earlier setter. It also wipes a setter's message, so that has to be read before
        // calling check.
        clearError();
        if (entry.checkParameters(&spec)) return "";
        return lastMessage();
    }

    FakeShow show;
    // Built from the show, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse, and the rule goes before the show it refers to.
    Rule rule{show.mutableShow()};
    FakeSpec spec;
    const Qor_NsaScene* scene7;
    const Qor_NsaScene* looping;
    std::vector<const Qor_NsaZone*> zones;
};

// Each kind is a class of its own, so a case carries a function that builds it and the loop works
// through the shared base class.
struct MaxCase {
    const char* name;
    std::function<Qor_NsaTcaActionSceneModifier*(Qor_NsaTca*)> make;
    uint32_t max;
};

template <typename Kind>
Qor_NsaTcaActionSceneModifier* modifier(Qor_NsaTca* owner) {
    // Wraps the constructor in a plain function, since a constructor's address cannot be stored in
    // MaxCase::make. The caller owns the result.
    return new Kind(owner);
}

// Values above the kind's limit used to be stored with only a warning and then
// encoded; they are refused now and the action keeps its value.
TEST_F(NsaTcaScope, ModifierValuesStopAtTheKindsMaximum) {
    const MaxCase cases[] = {
        {"hue", modifier<Qor_NsaTcaActionHueIncrease>, 393209},
        {"hue value", modifier<Qor_NsaTcaActionHueSetValue>, 393209},
        {"speed", modifier<Qor_NsaTcaActionSpeedDecrease>, 6000},
        {"dimmer", modifier<Qor_NsaTcaActionDimmerSetValue>, 65535},
        {"saturation", modifier<Qor_NsaTcaActionSaturationIncrease>, 65535},
    };
    for (const MaxCase& c : cases) {
        // The action gets the rule as owner but is not added to its action list, so the unique_ptr
        // is what deletes it.
        std::unique_ptr<Qor_NsaTcaActionSceneModifier> action(c.make(&rule.tca));
        EXPECT_EQ(action->getMaxValue(), c.max) << c.name;
        clearError();
        // The limit itself is allowed. For speed, 6000 is stored without an error and 6001 is
        // refused, leaving 6000 in place.
        action->setValue(Qor_NsaTcaVariable(c.max));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError) << c.name;
        // Every limit plus one still fits a 20-bit constant, so building the variable raises
        // nothing and the error seen is the setter's.
        action->setValue(Qor_NsaTcaVariable(c.max + 1));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError) << c.name;
        EXPECT_EQ(lastMessage(), "Parameters > max parameters, please use getMaxValue");
        EXPECT_EQ(action->getValue().getValue(), c.max) << c.name;

        // Read from XML, an oversized value refuses the whole element.
        action->setGlobalAffected();
        const Node node(action->toXmlNode());
        // The value is the element's last child and is written in raw form, 0x100000 plus the
        // number. For speed that is 1048576 + 6001 = 1054577.
        xmlNodeSetContent(
            xmlGetLastChild(node.get()),
            reinterpret_cast<const xmlChar*>(std::to_string(0x100000 + c.max + 1).c_str()));
        // A value different from both the limit and the XML text shows that the failed read left
        // the action untouched.
        action->setValue(Qor_NsaTcaVariable(1));
        EXPECT_FALSE(action->fromXmlNode(node.get())) << c.name;
        EXPECT_EQ(action->getValue().getValue(), 1u) << c.name;
        EXPECT_EQ(check(*action), "");
    }
}

TEST_F(NsaTcaScope, ColourComponentsStopAt65535) {
    Qor_NsaTcaActionColorSetValue colour(&rule.tca);
    colour.setRed(Qor_NsaTcaVariable(65535));
    clearError();
    colour.setRed(Qor_NsaTcaVariable(65536));
    EXPECT_EQ(lastMessage(), "Parameters > max parameters, please use getMaxValue");
    EXPECT_EQ(colour.getRed().getValue(), 65535u);
    Qor_NsaTcaActionExtraColorIncrease extra(&rule.tca);
    clearError();
    // A new action's value is not a constant, and the refused 70000 leaves it that way.
    extra.setValue(Qor_NsaTcaVariable(70000));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_FALSE(extra.getValue().isConstant());
    // A device variable is a quantity's number, not an amount: it is kept.
    Qor_NsaTcaVariable device;
    // Kind 2 with number 0xFFFFF, far above 65535, so storing it shows that the limit is not
    // applied to this kind.
    device.fromRaw(Qor_Uint24_t(0x2FFFFF));
    colour.setBlue(device);
    EXPECT_EQ(colour.getBlue(), device);
}

TEST_F(NsaTcaScope, ScopeChecksByMode) {
    Qor_NsaTcaActionDimmerIncrease fresh(&rule.tca);
    EXPECT_EQ(words(fresh.getParameters()), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(check(fresh), "") << "a variable index is the device's to resolve";

    Qor_NsaTcaActionSaturationSetValue action(&rule.tca);
    action.setGlobalAffected();
    // Global scope is stored as the constant 0, raw 0x100000, followed by mode 2.
    EXPECT_EQ(words(action.getParameters())[0], 0x100000u);
    EXPECT_EQ(words(action.getParameters())[1], 2u);
    EXPECT_EQ(check(action), "");

    action.setSceneAffected(scene7);
    EXPECT_EQ(action.getIndexAffected(), Qor_NsaTcaVariable(7));
    EXPECT_EQ(check(action), "");
    clearError();
    // An oversized value leaves the old one in place, but an unknown scene does not: index 7
    // passed the check just before, and now the check fails.
    action.setSceneAffected(show.strayScene());
    EXPECT_EQ(lastMessage(), "Unknown Scene");
    EXPECT_EQ(check(action),
              "Qor_NsaTcaActionSceneModifier : Invalid Action parameters, scene don't exist");

    action.setZoneAffected(zones[2]);
    EXPECT_EQ(check(action), "");
    action.setIndexAffected(Qor_NsaTcaVariable(3), Qor_NsaTcaSpecification::SpecificToZone);
    EXPECT_EQ(check(action),
              "Qor_NsaTcaActionSceneModifier : Invalid Action parameters, zone don't exist");
    // The cast yields a mode number that the check does not know. The index is a constant here, so
    // the mode is examined and refused.
    const auto seven = static_cast<Qor_NsaTcaSpecification::SceneModifierMode>(7);
    action.setIndexAffected(Qor_NsaTcaVariable(0), seven);
    EXPECT_EQ(check(action),
              "Qor_NsaTcaActionSceneModifier : Invalid Action parameters, unknown "
              "Scene Modifier Mode");
    Qor_NsaTcaVariable device;
    device.fromRaw(Qor_Uint24_t(0x200000));
    // The same mode 7 passes once the index is a device variable: the check does not go on to
    // judge the mode for an index it cannot resolve.
    action.setIndexAffected(device, seven);
    EXPECT_EQ(check(action), "");

    Qor_NsaTcaActionResetSceneModifier reset(&rule.tca);
    reset.setIndexAffected(Qor_NsaTcaVariable(9), Qor_NsaTcaSpecification::SpecificToScene);
    EXPECT_EQ(check(reset),
              "Qor_NsaTcaActionResetSceneModifier : Invalid Action parameters, scene don't exist");
    // Only the scope's index and mode are encoded; the modifiers above have a third word.
    EXPECT_EQ(words(reset.getParameters()).size(), 2u);
}

// These getters set an error on a wrong mode or kind but still look the number up. A returned
// pointer is therefore no proof of correct use, and callers have to look at the mode or the last
// error.
TEST_F(NsaTcaScope, GettersReportMisuseAndStillLookUp) {
    Qor_NsaTcaActionDimmerDecrease dimmer(&rule.tca);
    dimmer.setSceneAffected(scene7);
    EXPECT_EQ(dimmer.getSceneAffected(), scene7);
    clearError();
    EXPECT_EQ(dimmer.getZoneAffected(), nullptr) << "no zone at position 7";
    EXPECT_EQ(lastMessage(), "Must be use only if SceneModifierMode = SpecificToZone");
    // Index 1 was stored for a scene, yet asking for a zone takes it as a zone position and finds
    // the second zone.
    dimmer.setIndexAffected(Qor_NsaTcaVariable(1), Qor_NsaTcaSpecification::SpecificToScene);
    EXPECT_EQ(dimmer.getZoneAffected(), zones[1]);

    Qor_NsaTcaVariable device;
    // Kind 2 with number 7. The getter reports that this is no constant and then uses the 7 to
    // find scene 7.
    device.fromRaw(Qor_Uint24_t(0x200007));
    Qor_NsaTcaActionResetSceneModifier reset(&rule.tca);
    reset.setIndexAffected(device, Qor_NsaTcaSpecification::SpecificToScene);
    clearError();
    EXPECT_EQ(reset.getSceneAffected(), scene7);
    EXPECT_EQ(lastMessage(), "This is not a constant, can't return Scene");
    Qor_NsaTcaActionColorSetValue colour(&rule.tca);
    colour.setIndexAffected(device, Qor_NsaTcaSpecification::SpecificToScene);
    colour.getSceneAffected();
    EXPECT_EQ(lastMessage(), "This is not a constant, can't return scene");
}

// Where two errors are raised, the later one is the thread's last error.
TEST_F(NsaTcaScope, OrderOfLastErrors) {
    Qor_NsaTcaActionStartScene start(&rule.tca);
    clearError();
    // The setter's own error has to be raised after any that comes from storing the index, because
    // only the latest one is kept.
    start.setScene(show.strayScene());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError) << "not the variable's 23";
    EXPECT_EQ(lastMessage(), "Unknown scene");
    EXPECT_EQ(check(start), "Qor_NsaTcaActionScene : Invalid Action parameters, scene don't exist");

    Qor_NsaTcaActionLastScene last(&rule.tca);
    clearError();
    // The new action's index is unset and its number is 0, which leads to the first zone.
    EXPECT_EQ(last.getZone(), zones[0]) << "a variable index is still looked up";
    EXPECT_EQ(lastMessage(), "It's not a constant, please use isConstant");

    Qor_NsaTcaConditionNsaStateIsStopped stopped(&rule.tca);
    Qor_NsaTcaVariable device;
    // The number 7 would match an existing scene, so the null below comes from the variable's kind
    // and not from a failed search.
    device.fromRaw(Qor_Uint24_t(0x300007));
    stopped.setSceneIndex(device);
    clearError();
    EXPECT_EQ(stopped.getScene(), nullptr) << "conditions do not look variables up";
    EXPECT_EQ(lastMessage(), "This is not a constant, can't return scene");
    EXPECT_EQ(check(stopped), "");

    clearError();
    stopped.setScene(show.strayScene());
    EXPECT_EQ(lastMessage(), "Unknown Scene");
    EXPECT_EQ(check(stopped),
              "Qor_NsaTcaConditionNsaStateScene : Invalid Condition parameters, "
              "scene don't exist");
}

TEST_F(NsaTcaScope, SceneAndZoneActionsAgainstTheShow) {
    Qor_NsaTcaActionFirstScene first(&rule.tca);
    EXPECT_EQ(check(first), "") << "a new action's index is no constant";
    first.setZoneIndex(Qor_NsaTcaVariable(3));
    EXPECT_EQ(check(first),
              "Qor_NsaTcaActionFirstScene : Invalid Action parameters, zone don't exist");
    first.setZone(zones[2]);
    EXPECT_EQ(check(first), "");
    Qor_NsaTcaActionStartRandomScene random(&rule.tca);
    random.setZoneIndex(Qor_NsaTcaVariable(3));
    EXPECT_EQ(check(random),
              "Qor_NsaTcaActionStartRandomScene : Invalid Action parameters, zone don't exist");

    Qor_NsaTcaActionNextStep step(&rule.tca);
    step.setScene(scene7);
    EXPECT_EQ(check(step), "");
    // The scene exists, so this refusal is about its virtual start time. Index 99 further down
    // fails earlier, on the scene being unknown.
    step.setScene(looping);
    EXPECT_EQ(check(step),
              "Qor_NsaTcaActionNextStep : Next step cannot be use with VirtualStartTime scene");
    step.setSceneIndex(Qor_NsaTcaVariable(99));
    EXPECT_EQ(check(step),
              "Qor_NsaTcaActionNextStep : Invalid Action parameters, scene don't exist");

    Qor_NsaTcaConditionNsaStateIsAboutToStop aboutToStop(&rule.tca);
    aboutToStop.setScene(scene7);
    EXPECT_EQ(check(aboutToStop), "");
    aboutToStop.setScene(looping);
    EXPECT_EQ(check(aboutToStop),
              "Qor_NsaTcaConditionNsaStateIsAboutToStop : Scene must be stop "
              "at end for perform a Stop At End TCA");

    Qor_NsaTcaConditionNsaStateIsPlayingInZone inZone(&rule.tca);
    inZone.setZone(zones[1]);
    // The condition encodes one word, the zone's position as a constant: 0x100000 + 1.
    EXPECT_EQ(words(inZone.getParameters()), std::vector<uint32_t>{0x100001});
    EXPECT_EQ(inZone.getZone(), zones[1]);
    clearError();
    inZone.setZone(show.strayZone());
    EXPECT_EQ(lastMessage(), "Unknown zone");
    EXPECT_EQ(check(inZone),
              "Qor_NsaTcaConditionNsaStateIsPlayingInZone : Invalid Condition "
              "parameters, zone don't exis");
}

}  // namespace
