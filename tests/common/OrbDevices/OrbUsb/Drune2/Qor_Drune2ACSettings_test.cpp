/*
 * These tests check how the settings of a Drune2A panel become the state machine in its record,
 * and how a stored state machine is read back into the settings. A panel is built over a scripted
 * connection that answers a record holding a chosen state machine and port function. The first
 * test calls the mapping directly on an unopened panel; the others open the panel first, because
 * opening reads the record into the settings. Values are then written through items or on the
 * device, and the result is compared as flags, transition rows or raw record bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "Drune2Panel.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2A.h"

namespace {

using Machine = Qor_Drune2UiStateMachine;
using Record = Machine::UiStateMachineK2;
using A = Qor_Drune2AC;

// Gives the first six cells of a transition row, one character each, with '-' for a negative cell.
// The column is the current state and the digit the next one: 0 to 2 are dimmer, scene and colour,
// and 3 to 5 are the same modes switched off. So "345012" switches each mode off and back on,
// "201012" steps from dimmer to colour to scene when on, and "012345" leaves each state as it is.
std::string rowText(const Record& r, size_t row) {
    std::string text;
    for (size_t column = 0; column < 6; ++column) {
        const int8_t v = r.transitions[row][column];
        text += v < 0 ? '-' : char('0' + v);
    }
    return text;
}

// An open Drune2A whose record holds `machine` and port function `function`.
struct OpenPanel : Drune2Panel<Qor_Drune2A> {
    // The base constructor runs this edit before it scripts the connection, so the panel already
    // answers with the chosen state machine. The lambda holds references to the arguments, which
    // is enough because it runs only during construction.
    explicit OpenPanel(const Record& machine = Machine::defaultRecord(false), uint8_t function = 1,
                       uint16_t release = 0x0112)
        : Drune2Panel(Qor_Drune2A::SerialMin, release, nullptr, [&](Qor_Drune2A::Configuration& r) {
              r.stateMachine = machine;
              r.switchFunction = function;
          }) {}
    // The lookup gives null for a uid the panel does not offer, as with the colour mode item on
    // release 0x0111. The helpers below use the result directly, so they need a uid that is
    // offered.
    Qor_SettingItem* item(uint32_t uid) { return device->getSettingItemByUID(uid); }
    bool set(uint32_t uid, const Qor_Variant& value) { return item(uid)->setValue(value, true); }
    // A reference into the device's own record, so a later write shows through it without asking
    // again.
    const Record& machine() const { return device->getConfiguration().stateMachine; }
    // The list keeps the order of the item's choices, so comparisons check the order as well as
    // the content.
    std::list<int> allowed(uint32_t uid) {
        std::list<int> out;
        for (const Qor_Variant& v : item(uid)->getAllowedValues()) out.push_back(v.toInt());
        return out;
    }
};

class Opened : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests of this fixture can use
    // the device without checking it again.
    void SetUp() override {
        ASSERT_NE(panel.device, nullptr);
        ASSERT_TRUE(panel.device->open(true)) << Qor_Object::getLastErrorDescription();
    }
    OpenPanel panel;
};

// Hand-made parameters go straight into the mapping, with no item in between to correct them. That
// allows a pair the items would separate, such as both button roles on a short touch in the second
// case.
TEST(Drune2ACStateMachine, ParametersToRecord) {
    struct Case {
        const char* what;
        int onToOff, changeMode;
        bool scene, dimmer, color;
        int switchOn, function;
        // Bit 0x01 stands for no switching off, and 0x02, 0x04 and 0x08 for scene, dimmer and
        // colour disabled. Scene alone without switching off is therefore 0x01 + 0x04 + 0x08 =
        // 0x0D. Bit 0x40 goes with the exchanged touches, where rows 0 and 1 trade places.
        uint16_t flags;
        const char *row0, *row1, *row3, *row4;
    } cases[] = {
        {"all modes, the plain table", 1, 0, true, true, true, -1, 1, 0x00, "201012", "345012",
         "012012", "345012"},
        {"switching off on a short touch", 0, 0, true, true, true, -1, 1, 0x40, "345012", "201012",
         "012012", "345012"},
        {"scene alone without switching off", 2, 0, true, false, false, -1, 1, 0x0D, "-1----",
         "-1----", "-1----", "-1----"},
        {"colour after switch-on", 1, 0, true, true, true, 2, 1, 0x00, "201222", "345012", "012222",
         "345012"},
        {"turn on, last mode", 1, 0, true, true, true, -1, 4, 0x00, "201012", "345012", "012012",
         "012012"},
        {"turn on, scene", 1, 0, true, true, true, 1, 4, 0x00, "201111", "345012", "012111",
         "111012"},
        {"turn off", 1, 0, true, true, true, -1, 5, 0x00, "201012", "345012", "012012", "345345"},
        {"port changes nothing", 1, 0, true, true, true, -1, 6, 0x00, "201012", "345012", "012012",
         "012345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenPanel panel;
        // Neither the parameters nor the state machine carry the port function; the mapping takes
        // it from the device, so it has to be set before the update. It decides row 4: with
        // function 5 that row reads "345345", which ends in an off state from any of the six.
        ASSERT_TRUE(panel.device->setSwitchFunction(c.function));
        A::UiParametersK2AC p;
        p.onToOffButton = c.onToOff;
        p.changeModeButton = c.changeMode;
        p.sceneModeEnabled = c.scene;
        p.dimmerModeEnabled = c.dimmer;
        p.colorModeEnabled = c.color;
        p.switchOnMode = c.switchOn;
        // Wider than the record's field on purpose: only the low part is kept, so 0x10003 is
        // stored as 3.
        p.powerUpMode = 0x10003;
        Record r = Machine::defaultRecord(false);
        // The hold time and the switch-on scene are not among these parameters, so the update must
        // leave them as it finds them.
        r.holdTime = 333;
        r.switchOnScene = 7;
        panel.device->updateParametersToStateMachine(p, r);
        EXPECT_EQ(r.flags, c.flags);
        EXPECT_EQ(rowText(r, 0), c.row0);
        EXPECT_EQ(rowText(r, 1), c.row1);
        EXPECT_EQ(rowText(r, 3), c.row3);
        EXPECT_EQ(rowText(r, 4), c.row4);
        EXPECT_EQ(r.powerUpMode, 3);
        EXPECT_EQ(r.holdTime, 333);
        EXPECT_EQ(r.switchOnScene, 7);
        // Column 10 lies beyond what rowText shows. It maps to itself only when the port changes
        // nothing, and is -1 for the other functions tried here.
        EXPECT_EQ(r.transitions[4][10], c.function == 6 ? 10 : -1);
    }
}

TEST(Drune2ACStateMachine, RecordReadBackIntoTheItems) {
    // 13 is 0x0D, scene alone without switching off, the same flags as in the third case of the
    // test above.
    Record onlyScene = Machine::fastEdit(13);
    onlyScene.powerUpMode = 4;
    OpenPanel panel(onlyScene);
    ASSERT_TRUE(panel.device->open(true)) << Qor_Object::getLastErrorDescription();
    const A::UiParametersK2AC& p = panel.device->getUiParameters();
    EXPECT_EQ(p.onToOffButton, 2);
    EXPECT_EQ(p.changeModeButton, 2);
    EXPECT_TRUE(p.sceneModeEnabled);
    EXPECT_FALSE(p.dimmerModeEnabled || p.colorModeEnabled);
    EXPECT_EQ(p.powerUpMode, 4);
    EXPECT_EQ(panel.item(A::SUID_ChangeMode)->getValue(), Machine::buttonModeWithName(2));
    // The last mode on cannot be switched off.
    EXPECT_FALSE(panel.item(A::SUID_SceneMode)->isEnabled());
    EXPECT_TRUE(panel.item(A::SUID_ColorMode)->isEnabled());
    // With a single mode enabled there is no last mode to return to, so -1 is not offered either.
    EXPECT_EQ(panel.allowed(A::SUID_SwitchOnMode), (std::list<int>{1}));

    // Switch-on mode from row 3, columns 3 to 5; flags the mapping never writes keep the
    // parameters and only the power-up mode is read.
    struct Case {
        uint16_t flags;
        // The three cells must agree to name a mode: {2, 2, 2} reads as colour, while the mixed
        // {0, 2, 2} falls back to -1, the last mode.
        int8_t row3[3];
        int switchOn;
        bool colour;
    } cases[] = {{0x00, {2, 2, 2}, 2, true},
                 {0x00, {0, 2, 2}, -1, true},
                 {0x48, {0, 0, 0}, 0, false},
                 {0x20, {1, 1, 1}, -1, true},
                 {0x80, {1, 1, 1}, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Only the low four bits select the prepared table; the full flags are put in afterwards.
        // This is how 0x20 and 0x80 get into a record that is otherwise well formed.
        Record r = Machine::fastEdit(c.flags & 0x0F);
        r.flags = c.flags;
        for (size_t i = 0; i < 3; ++i) r.transitions[3][3 + i] = c.row3[i];
        r.powerUpMode = 2;
        OpenPanel reader(r);
        ASSERT_TRUE(reader.device->open(true));
        const A::UiParametersK2AC& q = reader.device->getUiParameters();
        EXPECT_EQ(q.switchOnMode, c.switchOn);
        EXPECT_EQ(q.colorModeEnabled, c.colour);
        EXPECT_EQ(q.powerUpMode, 2);
        EXPECT_EQ(reader.item(A::SUID_PowerUpMode)->getValue(), Machine::sceneStateWithName(2));
    }
}

// Button modes are 0 for a short touch, 1 for touch-and-hold and 2 for no action. The two roles
// may not share a touch, so writing one item moves the other: the last one written wins.
TEST_F(Opened, ButtonRolesKeepDifferentTouches) {
    // Stored default: switching off on a short touch, mode on touch-and-hold.
    ASSERT_TRUE(panel.set(A::SUID_OnToOff, Machine::buttonModeWithName(1)));
    EXPECT_EQ(panel.item(A::SUID_ChangeMode)->getValue(), Machine::buttonModeWithName(0));
    EXPECT_TRUE(panel.item(A::SUID_HoldTime)->isEnabled());
    EXPECT_EQ(panel.machine().flags, 0x00);
    ASSERT_TRUE(panel.set(A::SUID_ChangeMode, Machine::buttonModeWithName(1)));
    EXPECT_EQ(panel.item(A::SUID_OnToOff)->getValue(), Machine::buttonModeWithName(0));
    EXPECT_EQ(panel.machine().flags, 0x40);
    // Switching off disabled: the change-mode choice stays, the switch-on items are off and
    // the power-up list loses the off states.
    ASSERT_TRUE(panel.set(A::SUID_OnToOff, Machine::buttonModeWithName(2)));
    EXPECT_EQ(panel.item(A::SUID_ChangeMode)->getValue(), Machine::buttonModeWithName(1));
    EXPECT_FALSE(panel.item(A::SUID_SwitchOnMode)->isEnabled());
    EXPECT_FALSE(panel.item(A::SUID_SwitchOnScene)->isEnabled());
    // The off state of a mode is its number plus 3, so 4, 5 and 3 are gone and scene, colour and
    // dimmer remain.
    EXPECT_EQ(panel.allowed(A::SUID_PowerUpMode), (std::list<int>{1, 2, 0}));
    EXPECT_EQ(panel.machine().flags, 0x41);
    // Changing mode still uses touch-and-hold, so the hold time keeps its meaning although
    // switching off is disabled.
    EXPECT_TRUE(panel.item(A::SUID_HoldTime)->isEnabled());
}

TEST_F(Opened, WithoutAChangeModeActionOneModeRemains) {
    ASSERT_TRUE(panel.set(A::SUID_ChangeMode, Machine::buttonModeWithName(2)));
    // Any check leaves only the scene mode.
    EXPECT_TRUE(panel.item(A::SUID_SceneMode)->getValue().toBool());
    EXPECT_FALSE(panel.item(A::SUID_DimmerMode)->getValue().toBool());
    EXPECT_FALSE(panel.item(A::SUID_ColorMode)->getValue().toBool());
    // Enabling another mode switches the others off.
    ASSERT_TRUE(panel.set(A::SUID_DimmerMode, Qor_Variant(true)));
    EXPECT_FALSE(panel.item(A::SUID_SceneMode)->getValue().toBool());
    EXPECT_TRUE(panel.item(A::SUID_DimmerMode)->getValue().toBool());
    EXPECT_FALSE(panel.item(A::SUID_ColorMode)->getValue().toBool());
    EXPECT_FALSE(panel.item(A::SUID_DimmerMode)->isEnabled());
    // The mask keeps the three mode bits: 0x0A is scene (0x02) and colour (0x08) disabled, which
    // leaves the dimmer.
    EXPECT_EQ(panel.machine().flags & 0x0E, 0x0A);
    EXPECT_EQ(panel.allowed(A::SUID_SwitchOnMode), (std::list<int>{0}));
    EXPECT_EQ(panel.item(A::SUID_SwitchOnMode)->getValue(), Machine::sceneStateWithName(0));
}

// Some items show a value that differs from the stored one. Scenes count from 1 for the user and
// from 0 in the record, so "3" is stored as 2 and start scene 5 as 4, while the last scene played
// is stored as -1.
TEST_F(Opened, StoredFieldsAndRefusedValues) {
    const Qor_Drune2A::Configuration& c = panel.device->getConfiguration();
    ASSERT_TRUE(panel.set(A::SUID_SwitchOnScene, Qor_Variant(std::string("last Scene played"))));
    EXPECT_EQ(c.stateMachine.switchOnScene, -1);
    ASSERT_TRUE(panel.set(A::SUID_SwitchOnScene, Qor_Variant(std::string("3"))));
    EXPECT_EQ(c.stateMachine.switchOnScene, 2);
    EXPECT_EQ(panel.item(A::SUID_SwitchOnScene)->getValue(), Qor_Variant(std::string("3")));
    ASSERT_TRUE(panel.set(A::SUID_HoldTime, Qor_Variant(60)));
    EXPECT_EQ(c.stateMachine.holdTime, 60);
    ASSERT_TRUE(panel.set(A::SUID_StartingSceneAfterPowerUp, Qor_Variant(5)));
    EXPECT_EQ(c.startScene, 4);
    ASSERT_TRUE(panel.set(A::SUID_PortFunction, Machine::switchFunctionWithName(5)));
    EXPECT_EQ(c.switchFunction, 5);
    EXPECT_EQ(rowText(c.stateMachine, 4), "345345");  // at once on the record
    ASSERT_TRUE(panel.set(A::SUID_ColorModeByte, Machine::colorModeWithName(2)));
    EXPECT_EQ(c.colorMode, 2);

    // Several values sit just outside a limit: the hold time runs from 60 to 10000, and scene 25
    // does not exist. Others show that items differ: -1 is a valid switch-on mode but not a
    // power-up mode, and the colour mode takes 2 but not 1.
    struct Refused {
        uint32_t uid;
        Qor_Variant value;
    } refused[] = {{A::SUID_HoldTime, Qor_Variant(59)},
                   {A::SUID_HoldTime, Qor_Variant(10001)},
                   {A::SUID_OnToOff, Qor_Variant(3)},
                   {A::SUID_SwitchOnMode, Qor_Variant(4)},
                   {A::SUID_PowerUpMode, Qor_Variant(-1)},
                   {A::SUID_DimmerRange, Qor_Variant(2)},
                   {A::SUID_ColorModeByte, Qor_Variant(1)},
                   {A::SUID_PortFunction, Qor_Variant(7)},
                   {A::SUID_SwitchOnScene, Qor_Variant(std::string("25"))},
                   {A::SUID_StartingSceneAfterPowerUp, Qor_Variant(0)}};
    // A copy, unlike c, which follows the device's record; comparing the two shows that a refused
    // value leaves no trace.
    const Qor_Drune2A::Configuration before = c;
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.uid);
        EXPECT_FALSE(panel.device->setSettingValue(r.uid, r.value));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    }
    EXPECT_EQ(drune2RecordBytes(c), drune2RecordBytes(before));
    EXPECT_FALSE(panel.device->setSwitchFunction(9));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    // Only the port byte changes.
    ASSERT_TRUE(panel.device->setSwitchFunction(2));
    EXPECT_EQ(panel.device->getSwitchFunction(), 2);
    std::vector<uint8_t> expected = drune2RecordBytes(before);
    // Byte 100 holds the port function. Row 4 still has the "345345" built for function 5, because
    // this setter does not rebuild the state machine as a write through the port item does.
    expected[100] = 2;
    EXPECT_EQ(drune2RecordBytes(c), expected);
}

TEST_F(Opened, AnyWriteRebuildsTheRecordAndMarksItDirty) {
    Qor_Drune2A::Configuration& c =
        const_cast<Qor_Drune2A::Configuration&>(panel.device->getConfiguration());
    // The cell is changed behind the device's back. The record still counts as up to date
    // afterwards, so the dirty mark seen at the end comes from the setting write alone, which also
    // puts the cell back to 0.
    c.stateMachine.transitions[2][0] = 9;
    ASSERT_TRUE(panel.device->isConfigUpToDate(false));
    EXPECT_TRUE(panel.device->setSettingValue(5, Qor_Variant(1)));
    EXPECT_EQ(c.stateMachine.transitions[2][0], 0);
    EXPECT_FALSE(static_cast<const Qor_OrbDevice&>(*panel.device).isConfigUpToDate(false));
}

// Release 0x0111 only hides the item, hence 14 settings and not 15. Reading and writing by uid on
// the device work the same on both releases.
TEST(Drune2ACSettings, ColourModeItemFromFirmware112) {
    for (uint16_t release : {0x0111, 0x0112}) {
        SCOPED_TRACE(release);
        OpenPanel panel(Machine::defaultRecord(false), 1, release);
        ASSERT_TRUE(panel.device->open(true)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(panel.item(A::SUID_ColorModeByte) != nullptr, release >= 0x0112);
        EXPECT_TRUE(panel.device->setSettingValue(A::SUID_ColorModeByte, Qor_Variant(2)));
        EXPECT_EQ(panel.device->getConfiguration().colorMode, 2);
        Qor_Variant value;
        panel.device->getSettingValue(A::SUID_ColorModeByte, value);
        EXPECT_EQ(value, Machine::colorModeWithName(2));
        EXPECT_EQ(panel.item(A::SUID_HoldTime)->getName(), "Hold Time");
        EXPECT_EQ(panel.item(A::SUID_HoldTime)->getMaxValue(), Qor_Variant(10000));
        EXPECT_EQ(panel.device->getSettingsCount(), release >= 0x0112 ? 15u : 14u);
    }
}

}  // namespace
