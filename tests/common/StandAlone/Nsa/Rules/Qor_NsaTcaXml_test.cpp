/*
 * Checks how rules built from a trigger, conditions and actions are read from XML and written
 * back. Text is parsed into a Doc, its root goes to fromXmlNode of one kind or to a factory, and
 * the getters, parameter words and last error are then compared. In the other direction, the node
 * from toXmlNode is dumped and compared as text or handed straight back to a reader. The last
 * error is state shared through Qor_Object, so clearError has to run before a read whose error
 * code is checked. Single conditions and actions come first, then whole rules, whose entries are
 * read through the same element forms.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "NsaTcaTestSupport.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionBlackOut.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionColorSetValue.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionNextStep.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionResetSceneModifier.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionSceneModifier.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaCondition.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionSpecificDevice.h"

using namespace nsa_tca_test;

namespace {

// The negate argument is raw attribute text pasted straight after the type attribute, so it must
// bring its own leading space, as in " negate=\"true\"". With the empty default the element
// carries no negate attribute.
std::string portElement(const std::string& children, const std::string& negate = "") {
    return "<condition type=\"portRiseDown\"" + negate + ">" + children + "</condition>";
}

// The text is a run of hex bytes, low byte first: "3412" is 0x34 then 0x12, which makes 0x1234.
// Missing bytes count as zero, so "01" is 1 and an empty text is 0, and the digits may be in
// either case. A third byte, as in "010203", does not fit 16 bits and the read is refused.
TEST(NsaTcaXmlPort, HexTextIsLowByteFirst) {
    struct Case {
        const char* text;
        bool ok;
        uint16_t port;
    };
    for (const Case& c :
         {Case{"0100", true, 1}, Case{"3412", true, 0x1234}, Case{"01", true, 1}, Case{"", true, 0},
          Case{"FFff", true, 0xFFFF}, Case{"010203", false, 77}}) {
        Rule rule;
        Qor_NsaTcaConditionPortRiseDown port(&rule.tca);
        // 77 is the result of no accepted case, so a refused read that had already changed the
        // port would show up in the last one.
        port.setPort(77);
        const Doc doc =
            parse(portElement(std::string("<port>") + c.text + "</port><mask>0000</mask>"));
        // The accepted cases expect Qor_Error_NoError, which can be checked only if an error left
        // by an earlier read is cleared first.
        clearError();
        EXPECT_EQ(port.fromXmlNode(root(doc)), c.ok) << c.text;
        EXPECT_EQ(port.getPort(), c.port) << c.text;
        EXPECT_EQ(Qor_Object::getLastError(), c.ok ? Qor_Error_NoError : Qor_Error_InvalidArgument);
    }
}

// Writing gives both children as four lower-case hex digits, low byte first (3 becomes "0300"),
// and states negate even when it is false.
TEST(NsaTcaXmlPort, WritesAndNeedsBothChildren) {
    Rule rule;
    Qor_NsaTcaConditionPortRiseDown port(&rule.tca);
    port.setPort(3);
    port.setMask(0xFFFF);
    const Node node(port.toXmlNode());
    EXPECT_EQ(dump(node.get()),
              "<condition type=\"portRiseDown\" negate=\"false\"><port>0300</port>"
              "<mask>ffff</mask></condition>");

    // The mask child is left out here. The port text alone would read as 9, yet port and mask must
    // keep their old values: they are applied together or not at all.
    const Doc half = parse(portElement("<port>0900</port>", " negate=\"true\""));
    clearError();
    EXPECT_FALSE(port.fromXmlNode(root(half)));
    // A missing child is told by the return value alone and sets no error, unlike a port text that
    // is too long, which gives Qor_Error_InvalidArgument.
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
    EXPECT_EQ(port.getPort(), 3);
    EXPECT_EQ(port.getMask(), 0xFFFF);
    EXPECT_TRUE(port.getNegate()) << "negate is taken even from a half element";
}

// Every kind except the time ones accepts only "true" and "false".
TEST(NsaTcaXmlNegate, StrictForPortStateAndDeviceKinds) {
    for (const char* type :
         {"portStayed", "NsaStateIsPlaying", "NsaStateIsPlayingInZone", "NsaStateIsBlackoutOn",
          "SpecificDeviceBeat", "SpecificDeviceButtonStayed"}) {
        // One body serves all six kinds: scene and zone for the state kinds, port and mask for the
        // port kind, a button index for the device kinds. Children a kind has no use for do not
        // disturb it, so the negate attribute is the one thing that can make the first read fail.
        const std::string body =
            "<scene>1</scene><zone>1</zone><port/><mask/>"
            "<buttonIndex>01</buttonIndex>";
        const Doc yes = parse(std::string("<condition type=\"") + type + "\" negate=\"yes\">" +
                              body + "</condition>");
        clearError();
        EXPECT_EQ(Qor_NsaTcaCondition::factory(root(yes), nullptr), nullptr) << type;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << type;

        // The same element without the attribute must be accepted. This proves that the refusal
        // above came from "yes" and not from the body, and that a missing negate means false.
        const Doc plain =
            parse(std::string("<condition type=\"") + type + "\">" + body + "</condition>");
        // The factory returns a new object that the caller has to delete, hence the unique_ptr.
        std::unique_ptr<Qor_NsaTcaCondition> read(
            Qor_NsaTcaCondition::factory(root(plain), nullptr));
        ASSERT_NE(read, nullptr) << type;
        EXPECT_FALSE(read->getNegate());
    }
}

// An accepted element replaces the button set before: with 5 already added, "0a" gives 10 and not
// a mixture of both. Several buttonIndex children in one element are combined, so 1 and 2 give 3.
// A refused element leaves the 5 in place.
TEST(NsaTcaXmlButton, ReadsHexBytesLowFirst) {
    struct Case {
        const char* children;
        bool ok;
        uint16_t button;
    };
    // "1800" is 0x0018, or 24, the first index past the last usable bit 23. "0a0000" would still
    // be 10 in value but is refused for its third byte, and an element without any buttonIndex is
    // refused too, while an empty buttonIndex reads as 0.
    for (const Case& c :
         {Case{"<buttonIndex>0a00</buttonIndex>", true, 10},
          Case{"<buttonIndex>0a</buttonIndex>", true, 10},
          Case{"<buttonIndex></buttonIndex>", true, 0},
          Case{"<buttonIndex>01</buttonIndex><buttonIndex>02</buttonIndex>", true, 3},
          Case{"<buttonIndex>0a0000</buttonIndex>", false, 5},
          // The button's bit must fit the 24-bit word.
          Case{"<buttonIndex>1800</buttonIndex>", false, 5}, Case{"", false, 5}}) {
        Qor_NsaTcaConditionSpecificDeviceButtonRiseUp button(nullptr);
        button.addButton(5);
        const Doc doc = parse(std::string("<condition type=\"SpecificDeviceButtonRiseUp\" "
                                          "negate=\"true\">") +
                              c.children + "</condition>");
        EXPECT_EQ(button.fromXmlNode(root(doc)), c.ok) << c.children;
        EXPECT_EQ(button.getButton(), c.button) << c.children;
    }
    // Writing uses the full two-byte form, "0a00" for 10, although the reader also takes the
    // one-byte "0a".
    Qor_NsaTcaConditionSpecificDeviceButtonRiseUp ten(nullptr);
    ten.addButton(10);
    const Node node(ten.toXmlNode());
    EXPECT_NE(dump(node.get()).find("<buttonIndex>0a00</buttonIndex>"), std::string::npos);
}

// 1 << 24 and above does not fit the parameter word, and 1 << 32 is undefined.
TEST(NsaTcaXmlButton, IndexIsRangeCheckedBeforeTheShift) {
    // 23 is the highest index that fits: 1 << 23 is 0x800000, and that bit appears in both
    // parameter words.
    Qor_NsaTcaConditionSpecificDeviceButtonStayed button(nullptr);
    button.addButton(23);
    EXPECT_EQ(words(button.getParameters()), (std::vector<uint32_t>{0x800000, 0x800000}));
    clearError();
    // A refused index must leave the earlier button as it was, so 23 is still there after 40 has
    // been turned away.
    button.addButton(40);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(button.getButton(), 23);
}

// Bit 20 of an index (0x100000, or 1048576) marks a constant. The 5 read here lacks it and so is
// not a constant, while 1048583 further down is 1048576 + 7, the constant 7.
TEST(NsaTcaXmlIndexes, PlainNumbersAreNotConstants) {
    const Doc doc = parse(
        "<action type=\"firstSceneTrigger\"><zoneIndex>5</zoneIndex><priority>300</priority>"
        "<alwaysRestart>true</alwaysRestart></action>");
    Qor_NsaTcaActionFirstScene first(nullptr);
    // Set to true beforehand so that the false expected below must come from the element and not
    // from a default.
    first.setAlwaysRestart(true);
    ASSERT_TRUE(first.fromXmlNode(root(doc)));
    EXPECT_FALSE(first.getZoneIndex().isConstant());
    EXPECT_EQ(first.getZoneIndex().getValue(), 5u);
    // 300 is 256 + 44, so 44 remains when the number is cut to 8 bits.
    EXPECT_EQ(first.getPriority(), 44) << "only the low 8 bits count";
    EXPECT_FALSE(first.getAlwaysRestart()) << "text without digits reads as 0";

    const Doc constant =
        parse("<condition type=\"NsaStateIsPlaying\"><scene>1048583</scene></condition>");
    Qor_NsaTcaConditionNsaStateIsPlaying playing(nullptr);
    ASSERT_TRUE(playing.fromXmlNode(root(constant)));
    EXPECT_TRUE(playing.getSceneIndex().isConstant());
    EXPECT_EQ(playing.getSceneIndex().getValue(), 7u);
    // The constant mark has to survive writing: the element holds 1048583 again and not the bare
    // value 7.
    const Node written(playing.toXmlNode());
    EXPECT_EQ(dump(written.get()),
              "<condition type=\"NsaStateIsPlaying\" negate=\"false\"><scene>1048583</scene>"
              "</condition>");
}

// Two ways of writing a flag meet here: rollAtEnd is the word "true" or "false", while
// alwaysRestart is a digit. An index built from a plain number is a constant, so
// Qor_NsaTcaVariable(5) is written as 1048576 + 5 = 1048581, whereas an index that was never set
// is written as 0.
TEST(NsaTcaXmlSceneActions, WrittenChildren) {
    Qor_NsaTcaActionNextScene next(nullptr);
    Node node(next.toXmlNode());
    EXPECT_EQ(dump(node.get()),
              "<action type=\"nextSceneTrigger\"><zoneIndex>0</zoneIndex>"
              "<rollAtEnd>true</rollAtEnd><priority>100</priority></action>");
    Qor_NsaTcaActionStartScene start(nullptr);
    start.setSceneIndex(Qor_NsaTcaVariable(5));
    start.setAlwaysRestart(true);
    node.reset(start.toXmlNode());
    EXPECT_EQ(dump(node.get()),
              "<action type=\"startSceneTrigger\"><sceneIndex>1048581</sceneIndex>"
              "<priority>100</priority><alwaysRestart>1</alwaysRestart></action>");
    // The zone kinds that start a scene read and write the same three children.
    const std::string random =
        "<action type=\"startRandomSceneTrigger\"><zoneIndex>1048579</zoneIndex>"
        "<priority>200</priority><alwaysRestart>1</alwaysRestart></action>";
    Qor_NsaTcaActionStartRandomScene read(nullptr);
    ASSERT_TRUE(read.fromXmlNode(root(parse(random))));
    // The parameter words follow the children: 1048579 is 0x100003 (the constant mark plus 3),
    // then the priority 200, then 1 for the restart flag.
    EXPECT_EQ(words(read.getParameters()), (std::vector<uint32_t>{0x100003, 200, 1}));
    EXPECT_EQ(dump(Node(read.toXmlNode()).get()), random);
    // Another kind with the same three children still refuses the element, because the type
    // attribute has to match the reading class.
    EXPECT_FALSE(Qor_NsaTcaActionLastScene(nullptr).fromXmlNode(root(parse(random))));
    Qor_NsaTcaActionNextStep step(nullptr);
    // For this kind, the value given through setSceneIndex is written as the zoneIndex child. The
    // reader looks for that name as well: an element with a sceneIndex child instead is refused in
    // the next test.
    step.setSceneIndex(Qor_NsaTcaVariable(2));
    node.reset(step.toXmlNode());
    EXPECT_EQ(dump(node.get()),
              "<action type=\"nextStepTrigger\"><zoneIndex>1048578</zoneIndex></action>");
}

TEST(NsaTcaXmlSceneActions, RefusedElementsLeaveTheActionAsItWas) {
    struct Case {
        const char* xml;
        Qor_ErrorCode error;
    };
    // The first case fails on the capital letters of TRUE and the second on the type of another
    // kind, both with Qor_Error_InvalidArgument. The third lacks rollAtEnd, and a missing child
    // returns false without setting an error.
    for (const Case& c : {
             Case{"<action type=\"nextSceneTrigger\"><zoneIndex>1</zoneIndex>"
                  "<rollAtEnd>TRUE</rollAtEnd><priority>1</priority></action>",
                  Qor_Error_InvalidArgument},
             Case{"<action type=\"previousSceneTrigger\"><zoneIndex>1</zoneIndex>"
                  "<rollAtEnd>true</rollAtEnd><priority>1</priority></action>",
                  Qor_Error_InvalidArgument},
             Case{"<action type=\"nextSceneTrigger\"><zoneIndex>1</zoneIndex>"
                  "<priority>1</priority></action>",
                  Qor_Error_NoError},
         }) {
        Qor_NsaTcaActionNextScene next(nullptr);
        // 9 differs from the priority 1 in the refused elements, so a reader that stored the
        // priority before it had checked the other children would be caught.
        next.setPriority(9);
        clearError();
        EXPECT_FALSE(next.fromXmlNode(root(parse(c.xml)))) << c.xml;
        EXPECT_EQ(Qor_Object::getLastError(), c.error) << c.xml;
        EXPECT_EQ(next.getPriority(), 9);
        EXPECT_FALSE(next.getZoneIndex().isConstant());
    }

    Qor_NsaTcaActionNextStep step(nullptr);
    EXPECT_FALSE(step.fromXmlNode(
        root(parse("<action type=\"nextStepTrigger\"><sceneIndex>1048577</sceneIndex></action>"))));

    // The start kind applies alwaysRestart even when its scene part is incomplete.
    Qor_NsaTcaActionStartScene start(nullptr);
    start.setSceneIndex(Qor_NsaTcaVariable(3));
    EXPECT_FALSE(start.fromXmlNode(
        root(parse("<action type=\"startSceneTrigger\"><sceneIndex>1048580</sceneIndex>"
                   "<alwaysRestart>1</alwaysRestart></action>"))));
    // The priority child is missing, so the index 1048580 (the constant 4) is not taken over and
    // the 3 set before stays.
    EXPECT_EQ(start.getSceneIndex().getValue(), 3u);
    EXPECT_TRUE(start.getAlwaysRestart());
}

// A scene modifier is written with its index, a mode word and, for the increase kinds, a value.
// The mode word is matched exactly, capitals included, and a read that fails on one child leaves
// the value that was read earlier.
TEST(NsaTcaXmlModifiers, ModeTextsAndRoundTrip) {
    Qor_NsaTcaActionDimmerIncrease dimmer(nullptr);
    Node node(dimmer.toXmlNode());
    EXPECT_EQ(dump(node.get()),
              "<action type=\"dimmerIncreaseTrigger\"><index>0</index>"
              "<mode>specificToScene</mode><value>0</value></action>");

    // The cast makes a mode that has no word. The setter stores it as given, so parameter word 1
    // is 7, but the XML form can only show an empty mode element, which the reader then refuses.
    // Such an action does not survive a trip through XML.
    dimmer.setIndexAffected(Qor_NsaTcaVariable(2),
                            static_cast<Qor_NsaTcaSpecification::SceneModifierMode>(7));
    EXPECT_EQ(words(dimmer.getParameters())[1], 7u);
    node.reset(dimmer.toXmlNode());
    EXPECT_NE(dump(node.get()).find("<mode/>"), std::string::npos);
    Qor_NsaTcaActionDimmerIncrease back(nullptr);
    clearError();
    EXPECT_FALSE(back.fromXmlNode(node.get()));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);

    Qor_NsaTcaActionHueIncrease hue(nullptr);
    const std::string element =
        "<action type=\"hueIncreaseTrigger\"><index>1048576</index>"
        "<mode>MODE</mode><value>1048586</value></action>";
    // Puts the wanted mode word in place of the four letters MODE. It works on a copy, so the
    // element text can be used again for the next mode.
    auto withMode = [&](const std::string& mode) {
        std::string text = element;
        text.replace(text.find("MODE"), 4, mode);
        return parse(text);
    };
    EXPECT_FALSE(hue.fromXmlNode(root(withMode("Global"))));
    ASSERT_TRUE(hue.fromXmlNode(root(withMode("global"))));
    EXPECT_EQ(hue.getSceneModifierMode(), Qor_NsaTcaSpecification::Global);
    // 1048586 is 1048576 + 10, the constant 10. The value is expected to be still 10 at the end,
    // after an element without a value child has been refused.
    EXPECT_EQ(hue.getValue().getValue(), 10u);
    EXPECT_FALSE(Qor_NsaTcaActionHueDecrease(nullptr).fromXmlNode(root(withMode("global"))));
    EXPECT_FALSE(hue.fromXmlNode(root(parse(
        "<action type=\"hueIncreaseTrigger\"><index>1</index><mode>global</mode></action>"))));
    EXPECT_EQ(hue.getValue().getValue(), 10u);
}

// The round trip is compared through the parameter words, which covers the mode and the three
// components at once. Then one component is removed from the same node to show that a partial
// colour is not applied.
TEST(NsaTcaXmlColour, NeedsEveryComponent) {
    Qor_NsaTcaActionColorSetValue colour(nullptr);
    colour.setGlobalAffected();
    colour.setRed(Qor_NsaTcaVariable(1));
    colour.setGreen(Qor_NsaTcaVariable(2));
    colour.setBlue(Qor_NsaTcaVariable(3));
    const Node node(colour.toXmlNode());
    Qor_NsaTcaActionColorSetValue back(nullptr);
    ASSERT_TRUE(back.fromXmlNode(node.get()));
    EXPECT_EQ(words(back.getParameters()), words(colour.getParameters()));
    xmlNode* blue = xmlGetLastChild(node.get());
    // libxml2 only detaches a node when it is unlinked, so it has to be freed here. The reverse
    // order would leave the parent pointing at freed memory.
    xmlUnlinkNode(blue);
    xmlFreeNode(blue);
    Qor_NsaTcaActionColorSetValue partial(nullptr);
    EXPECT_FALSE(partial.fromXmlNode(node.get()));
    // The element says global, yet the new object still has its default mode: nothing is stored
    // until the last component has been found.
    EXPECT_EQ(partial.getSceneModifierMode(), Qor_NsaTcaSpecification::SpecificToScene);

    Qor_NsaTcaActionResetSceneModifier reset(nullptr);
    const Node resetNode(reset.toXmlNode());
    EXPECT_EQ(dump(resetNode.get()),
              "<action type=\"resetSceneModifierTrigger\"><index>0</index>"
              "<mode>specificToScene</mode></action>");
}

// The blackout kinds carry no data, so children such as junk are ignored. What must fit is the
// type attribute: the kind for on refuses an element for off, and an element without a type is
// refused as well.
TEST(NsaTcaXmlBlackout, OnlyTheTypeCounts) {
    const Doc off = parse("<action type=\"blackoutOffTrigger\"><junk>1</junk></action>");
    clearError();
    EXPECT_FALSE(Qor_NsaTcaActionBlackOutOn(nullptr).fromXmlNode(root(off)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_TRUE(Qor_NsaTcaActionBlackOutOff(nullptr).fromXmlNode(root(off)));
    EXPECT_FALSE(Qor_NsaTcaActionBlackOutOff(nullptr).fromXmlNode(root(parse("<action/>"))));
}

// Both factories return null with Qor_Error_InvalidArgument and a message for three causes: an
// unknown type, no type at all, and a known type whose element cannot be read. Type names are
// matched with their capitals, so PortRiseDown is unknown although portRiseDown exists.
TEST(NsaTcaXmlFactories, ReportWhatTheyCannotBuild) {
    struct Case {
        const char* xml;
        const char* message;
    };
    for (const Case& c : {Case{"<condition type=\"PortRiseDown\"/>", "Unknown type PortRiseDown"},
                          Case{"<condition/>", "No type property"},
                          Case{"<condition type=\"portRiseUp\"><port>01</port></condition>",
                               "Invalid or incomplete portRiseUp element"}}) {
        clearError();
        EXPECT_EQ(Qor_NsaTcaCondition::factory(root(parse(c.xml)), nullptr), nullptr);
        // The portRiseUp case lacks its mask. The reader itself reports no error for a missing
        // child, so the code checked here has to be set by the factory.
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << c.xml;
        EXPECT_EQ(lastMessage(), c.message);
    }
    // Older readers returned null here without a word.
    for (const Case& c : {Case{"<action type=\"stopAllScenes\"/>", "Unknown type stopAllScenes"},
                          Case{"<action/>", "No type property"},
                          Case{"<action type=\"stopAllScenesTrigger\"/>",
                               "Invalid or incomplete stopAllScenesTrigger element"}}) {
        clearError();
        // The type name needs its ending: stopAllScenes is unknown, while stopAllScenesTrigger is
        // recognised and then fails because its element is empty.
        EXPECT_EQ(Qor_NsaTcaAction::factory(root(parse(c.xml)), nullptr), nullptr);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << c.xml;
        EXPECT_EQ(lastMessage(), c.message);
    }
}

// Catches the class warnings of whole-rule reads in a string, so that a test can ask for one or
// for none. The stream is set for the whole class, not for one object, so TearDown must unset it
// before this fixture and its string stream are destroyed.
class NsaTcaXmlRule : public ::testing::Test {
protected:
    void SetUp() override { Qor_Object::setClassWarningStream(&warnings); }
    void TearDown() override { Qor_Object::setClassWarningStream(nullptr); }
    std::ostringstream warnings;
};

// The first condition met in the document becomes the trigger, whichever element holds it. Here
// the conditions element comes first, so its blackout state is the trigger and the port condition
// inside the trigger element becomes condition 0.
TEST_F(NsaTcaXmlRule, ReadsInDocumentOrder) {
    const Doc doc = parse(
        "<tca><conditions><condition type=\"NsaStateIsBlackoutOn\"/></conditions>"
        "<name>evening</name>"
        "<trigger type=\"time\"><!-- note --><condition type=\"portRiseDown\">"
        "<port>0200</port><mask>0000</mask></condition></trigger>"
        "<actions>text<action type=\"blackoutOffTrigger\"/>"
        "<action type=\"blackoutOnTrigger\"/></actions><other/></tca>");
    Rule rule;
    clearError();
    ASSERT_TRUE(rule.tca.fromXmlNode(root(doc)));
    EXPECT_EQ(rule.tca.getName(), "evening");
    ASSERT_NE(rule.tca.getTrigger(), nullptr);
    EXPECT_EQ(rule.tca.getTrigger()->getType(), Qor_NsaTcaCondition::NsaStateIsBlackoutOn);
    // The trigger is not counted among the conditions: two were read and the count is 1.
    ASSERT_EQ(rule.tca.getConditionsCount(), 1u);
    EXPECT_EQ(rule.tca.getCondition(0)->getType(), Qor_NsaTcaCondition::PortRiseDown);
    ASSERT_EQ(rule.tca.getActionsCount(), 2u);
    EXPECT_EQ(rule.tca.getAction(1)->getType(), Qor_NsaTcaAction::BlackOutOn);
    // The XML comment, the loose text and the unknown element named other are skipped without a
    // warning.
    EXPECT_TRUE(warnings.str().empty());
}

// An entry that cannot be read would leave a rule of another meaning (a later condition
// taken as the trigger, an action gone): the rule is refused with the entry's cause.
TEST_F(NsaTcaXmlRule, HalfReadRuleIsRefused) {
    struct Case {
        const char* body;
        const char* message;
    };
    // One broken entry for each place: a trigger without its mask, a condition without children,
    // and an unknown action between two good ones. The expected message joins the place with the
    // cause reported by the entry's own factory.
    const Case cases[] = {
        {"<trigger><condition type=\"portRiseDown\"><port>0200</port></condition></trigger>"
         "<conditions><condition type=\"NsaStateIsBlackoutOn\"/></conditions>"
         "<actions><action type=\"blackoutOnTrigger\"/></actions>",
         "Failed to create trigger from XML node: Invalid or incomplete portRiseDown element"},
        {"<trigger><condition type=\"NsaStateIsBlackoutOn\"/></trigger>"
         "<conditions><condition type=\"portRiseUp\"/></conditions>"
         "<actions><action type=\"blackoutOnTrigger\"/></actions>",
         "Failed to create condition from XML node: Invalid or incomplete portRiseUp element"},
        {"<trigger><condition type=\"NsaStateIsBlackoutOn\"/></trigger>"
         "<actions><action type=\"blackoutOffTrigger\"/><action type=\"mystery\"/>"
         "<action type=\"blackoutOnTrigger\"/></actions>",
         "Failed to create action from XML node: Unknown type mystery"},
    };
    for (const Case& c : cases) {
        const Doc doc = parse(std::string("<tca>") + c.body + "</tca>");
        Rule rule;
        clearError();
        EXPECT_FALSE(rule.tca.fromXmlNode(root(doc))) << c.body;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << c.body;
        EXPECT_EQ(lastMessage(), c.message);
        // The rule factory must not hand out the half-read rule either; it gives null for the same
        // document.
        EXPECT_EQ(Qor_NsaTca::factory(root(doc), nullptr), nullptr) << c.body;
    }
    // The warning names the method and the place and ends there, right before the line break. The
    // cause is found in the last error alone.
    EXPECT_NE(warnings.str().find("[Qor_NsaTca::fromXmlNode] Failed to create trigger from XML "
                                  "node\n"),
              std::string::npos);
}

// Compares the rule and its copy by their exported bytes, so a difference in any encoded field
// shows without a getter for it. The name is compared separately, and the values are chosen away
// from the defaults, such as a negated trigger and rollAtEnd set to false.
TEST_F(NsaTcaXmlRule, RoundTripKeepsTheEncoding) {
    Rule rule;
    rule.tca.setName("two zones");
    auto* trigger = new Qor_NsaTcaConditionPortRiseUp(&rule.tca);
    trigger->setPort(0x1234);
    trigger->setMask(0x00FF);
    trigger->setNegate(true);
    rule.tca.addTrigger(trigger);
    auto* button = new Qor_NsaTcaConditionSpecificDeviceButtonStayed(&rule.tca);
    button->addButton(9);
    rule.tca.addCondition(button);
    auto* next = new Qor_NsaTcaActionPreviousScene(&rule.tca);
    next->setZoneIndex(Qor_NsaTcaVariable(1));
    next->setRollAtEnd(false);
    rule.tca.addAction(next);
    auto* speed = new Qor_NsaTcaActionSpeedSetValue(&rule.tca);
    speed->setIndexAffected(Qor_NsaTcaVariable(4), Qor_NsaTcaSpecification::SpecificToZone);
    speed->setValue(Qor_NsaTcaVariable(6000));
    rule.tca.addAction(speed);

    const Node node(rule.tca.toXmlNode());
    // The type of the trigger element is derived from the condition inside it: a portRiseUp
    // condition makes it "port".
    EXPECT_NE(dump(node.get()).find("<trigger type=\"port\"><condition type=\"portRiseUp\""),
              std::string::npos);
    std::unique_ptr<Qor_NsaTca> back(Qor_NsaTca::factory(node.get(), nullptr));
    ASSERT_NE(back, nullptr);
    std::vector<unsigned char> expected;
    std::vector<unsigned char> actual;
    rule.tca.exportToByteArray(expected);
    back->exportToByteArray(actual);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(back->getName(), "two zones");
    // The contents of the rule built by the factory are released by this call, before the
    // unique_ptr deletes the rule itself.
    back->deleteAndCleanContents();
    EXPECT_TRUE(warnings.str().empty());
}

// The name of the root element is checked before anything else is read, and the message repeats
// the name that was found. A null node is refused by the return value.
TEST_F(NsaTcaXmlRule, OnlyATcaElementIsARule) {
    Rule rule;
    clearError();
    EXPECT_FALSE(rule.tca.fromXmlNode(root(parse("<show/>"))));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(lastMessage(), "Invalid XML node show");
    EXPECT_EQ(Qor_NsaTca::factory(root(parse("<show/>")), nullptr), nullptr);
    EXPECT_FALSE(rule.tca.fromXmlNode(nullptr));
}

// Trigger and conditions share one list whose first entry is the trigger. A condition added to an
// empty rule therefore becomes the trigger, and getCondition(0) looks at the entry after it, which
// is why it fails while only one has been added.
TEST(NsaTcaList, TriggerIsTheFirstCondition) {
    Rule rule;
    auto* first = new Qor_NsaTcaConditionNsaStateIsBlackoutOn(&rule.tca);
    rule.tca.addCondition(first);
    clearError();
    EXPECT_EQ(rule.tca.getCondition(0), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(lastMessage(), " Failed to get condition");
    auto* second = new Qor_NsaTcaConditionSpecificDeviceBeat(&rule.tca);
    // With a trigger already in place, addTrigger does not replace it. The new entry goes behind
    // it and is reached as condition 0.
    rule.tca.addTrigger(second);
    EXPECT_EQ(rule.tca.getTrigger(), first);
    EXPECT_EQ(rule.tca.getCondition(0), second);
    rule.tca.deleteCondition(0);
    EXPECT_EQ(rule.tca.getConditionsCount(), 0u);
    // deleteCondition takes the entry out of the list but leaves the object alive, so the test has
    // to delete it.
    delete second;
    clearError();
    // An index past the end is reported through the last error and changes nothing, for deleting
    // as for getting.
    rule.tca.deleteAction(0);
    EXPECT_EQ(lastMessage(), " Failed to get action");
    EXPECT_EQ(rule.tca.getAction(0), nullptr);
}

}  // namespace
