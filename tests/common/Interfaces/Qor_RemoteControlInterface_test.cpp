/*
 * Tests that the commands of Qor_RemoteControlInterface arrive at a device class as one common
 * scene trigger, and that refused commands do not arrive at all. TestRemoteControl records the
 * triggers as tuples in calls, which the tests clear and compare. The last test covers action
 * names, event sets and the authentication status, and ends by destroying a started remote to see
 * what its listener is told.
 */
#include "StandAlone/Interfaces/Qor_RemoteControlInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "Runtime/Qor_Object.h"
#include "support/TestRemoteControl.h"

namespace {

// The base's commands as they reach a device class.
using Recorder = TestRemoteControl;
using Call = TestRemoteControl::Call;

// Keeps the codes of closed connections in order of arrival, so a test can check both the code and
// how often it came. Property changes are ignored.
class Closed : public Qor_RemoteControlInterface::StateListener {
public:
    void onPropertyChange(const std::string&, unsigned int) override {}
    void onPropertyChange(const std::string&, const Qor_WString&) override {}
    void onConnectionClosed(Qor_ErrorCode code) override { codes.push_back(code); }
    std::vector<Qor_ErrorCode> codes;
};

// Fillers for tuple fields a command does not use: the largest 16-bit and 32-bit values. In the
// blackout rows, All also takes the place of the scene number.
constexpr unsigned short N = 0xFFFF;
constexpr unsigned int All = 0xFFFFFFFF;

}  // namespace

TEST(QorRemoteControlInterface, CommandsMapOntoOneSceneTrigger) {
    Recorder remote;
    struct Case {
        std::function<bool()> command;
        Call expected;
    };
    // The first field is the action, the second the scene. Colour is packed with red highest: 255,
    // 128, 1 gives 0xFF8001. Saturation and hue travel in the field the dimmer uses. That field
    // has 16 bits, so the highest accepted hue, 0x10000, arrives as 0.
    const Case cases[] = {
        {[&] { return remote.stopScene(3); }, {0, 3, N, N, All}},
        {[&] { return remote.startScene(3); }, {1, 3, N, N, All}},
        {[&] { return remote.resumeScene(3); }, {2, 3, N, N, All}},
        {[&] { return remote.pauseScene(3); }, {3, 3, N, N, All}},
        {[&] { return remote.resetScene(3); }, {4, 3, N, N, All}},
        {[&] { return remote.setDimmer(2, 100); }, {5, 2, 100, N, All}},
        {[&] { return remote.setSpeed(2, 7); }, {6, 2, N, 7, All}},
        {[&] { return remote.setColor(2, 255, 128, 1); }, {7, 2, N, N, 0xFF8001}},
        {[&] { return remote.setBlackout(false); }, {8, All, N, N, All}},
        {[&] { return remote.setBlackout(true); }, {9, All, N, N, All}},
        {[&] { return remote.setSaturation(2, 9); }, {10, 2, 9, N, All}},
        {[&] { return remote.setHue(2, 0x10000); }, {11, 2, 0, N, All}},
    };
    for (const Case& c : cases) {
        // Emptied for every row, so that the size must be 1 and calls[0] belongs to this command.
        remote.calls.clear();
        ASSERT_TRUE(c.command());
        ASSERT_EQ(1u, remote.calls.size());
        EXPECT_EQ(c.expected, remote.calls[0]) << std::get<0>(c.expected);
    }
}

// Capability before range; nothing is sent for a refusal.
TEST(QorRemoteControlInterface, RefusalsSendNothing) {
    Recorder remote;
    // The offending values lie one past their limits: 256 after 255, 101 after 100 and 0x10001
    // after 0x10000.
    const std::function<bool()> outOfRange[] = {
        [&] { return remote.setColor(1, 0, 256, 0); }, [&] { return remote.setDimmer(1, 101); },
        [&] { return remote.setSpeed(1, 101); }, [&] { return remote.setSaturation(1, 101); },
        [&] { return remote.setHue(1, 0x10001); }};
    for (const auto& command : outOfRange) {
        EXPECT_FALSE(command());
        EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    }
    // The same out-of-range commands now have two reasons to be refused. The changed error code
    // shows which check comes first.
    remote.supported = false;
    for (const auto& command : outOfRange) {
        EXPECT_FALSE(command());
        EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    }
    EXPECT_FALSE(remote.setExtraColor(1, 0, 0));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    // The return value is a number, so the refusal is told by the last error and not by the 0
    // alone.
    EXPECT_EQ(0, remote.getPriority());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_TRUE(remote.calls.empty());
}

TEST(QorRemoteControlInterface, StatesNamesAndEventSets) {
    // An action without a name gives an empty string, both above the range (12, one past the
    // highest action in the command table) and below it (-1).
    EXPECT_EQ("SceneColorSet", Qor_RemoteControlInterface::getSceneActionNames(
                                   Qor_RemoteControlInterface::SceneColorSet));
    EXPECT_EQ("", Qor_RemoteControlInterface::getSceneActionNames(
                      Qor_RemoteControlInterface::SceneAction(12)));
    EXPECT_EQ("", Qor_RemoteControlInterface::getSceneActionNames(
                      Qor_RemoteControlInterface::SceneAction(-1)));
    const auto slider = Qor_RemoteControlInterface::getStandardSupportedEventsForSlider();
    const auto buttons = Qor_RemoteControlInterface::getStandardSupportedEventsForButtons();
    EXPECT_EQ(8u, slider.size());
    // std::includes needs both ranges sorted. It shows that the slider events contain the button
    // events.
    EXPECT_TRUE(std::includes(slider.begin(), slider.end(), buttons.begin(), buttons.end()));
    EXPECT_EQ(2u,
              Qor_RemoteControlInterface::getStandardSupportedEventsForLowLevelButtons().size());

    // Declared outside the inner block so that it outlives remote, whose destruction still calls
    // the listener.
    Closed listener;
    {
        Recorder remote;
        remote.addListener(&listener);
        EXPECT_EQ(0, remote.getAuthenticationStatus());
        // The status climbs from 0 to 3 over the next three calls, so their order matters to the
        // checks between them.
        ASSERT_TRUE(remote.startRemoteControlling(1));
        EXPECT_EQ(1, remote.getAuthenticationStatus());
        // A different method from startRemoteControlling above: the two names differ by one "l".
        ASSERT_TRUE(remote.startRemoteControling(0));
        EXPECT_EQ(2, remote.getAuthenticationStatus());
        ASSERT_TRUE(remote.remoteAuthenticate("x"));
        EXPECT_EQ(3, remote.getAuthenticationStatus());
        EXPECT_EQ("Remote Control", remote.getInterfaceName());
        EXPECT_EQ(Qor_InterfaceType_RemoteControl, remote.getInterfaceType());
    }
    // Destroyed while started: told once, with no error.
    EXPECT_EQ(std::vector<Qor_ErrorCode>{Qor_Error_NoError}, listener.codes);
}
