/*
 * Sends commands through a fixture, a group and a broadcast target to one simulated gear, and
 * compares the frames that leave with the expected ones. The three targets share the base type
 * Target, so one table can drive them all. Each call passes from the target through the line to
 * the test transport, which logs the request and hands it to the gear or to an injected fault.
 * Tests therefore look at two places: dali.requests for what was sent and gear() for what took
 * effect. Multi-frame commands load the DTR registers first, and must stop at the first request
 * that fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Dali/Qor_DaliBroadcast.h"
#include "Dali/Qor_DaliFixture.h"
#include "Dali/Qor_DaliGroup.h"
#include "support/Dali/TestDaliTransport.h"

namespace {

using Target = Qor_DaliIndividualGroupBroadcast;
using Request = TestDaliTransport::Request;
using Fault = TestDaliTransport::Fault;

// The gear answers at short address 5, so its frames start with 0x0A for arc power (5 * 2) and
// 0x0B for commands (5 * 2 + 1). Groups start at 0x80, which makes group 2 commands start with
// 0x85.
class DaliCommands : public ::testing::Test {
public:
    DaliCommands() {
        dalisim::Gear gear;
        gear.shortAddress = 5;
        // Bit 2 makes the gear a member of group 2; without it, commands sent through group2 would
        // not change this gear.
        gear.groups = 0x0004;
        gear.deviceTypes = {6, 8};
        dali.line().gear = {gear};
    }
    // Members are built in this order, before the constructor body runs: line points into dali,
    // and the targets below need line. On destruction broadcast goes before the transport it was
    // obtained from.
    TestDaliTransport dali;
    Qor_DaliOut& line = *dali.getDalioutUniverse(0);
    Qor_DaliFixture fixture{5, 0x10, 0x0004, {}, 8, true, &line};
    // getBroadcast hands over an object that the caller must delete, while the group below stays
    // with the line and is only referenced.
    std::unique_ptr<Qor_DaliBroadcast> broadcast{line.getBroadcast()};
    Target& group2 = *line.getGroup(2);
    // Looked up on each call, because a test may replace the whole gear vector, which would leave
    // a kept reference dangling.
    dalisim::Gear& gear() { return dali.line().gear[0]; }
};

// One command with its expected outcome. Accepted commands can leave result out; refused ones list
// the frames sent before the refusal, which is often none.
struct CommandCase {
    const char* name;
    std::function<bool(Target&)> send;
    // An entry reads line, device type, frame: {0, 8, 0x0BE7} is frame 0x0BE7 sent under device
    // type 8.
    std::vector<Request> requests;  // line 0 throughout
    bool result = true;
};

// The low byte carries the command or the value: scene 15 is 0x10 + 15 = 0x1F, and colour
// temperature 370 = 0x0172 travels as DTR0 0x72 and DTR1 0x01 before command 0xE7. Setting the
// minimum level first asks for the maximum (0xA1), so the refusal of 254 still leaves one request
// in the log.
TEST_F(DaliCommands, CommandsSendTheirFramesOrAreRefused) {
    // The first lambda picks the target from the running test; it captures nothing, so the test
    // object has to come in as its parameter.
    const std::vector<std::pair<std::function<Target&(DaliCommands&)>, CommandCase>> cases = {
        {[](DaliCommands& t) -> Target& { return t.fixture; },
         {"DAPC 254", [](Target& t) { return t.sendDAPC(254); }, {{0, 0, 0x0AFE}}}},
        {[](DaliCommands& t) -> Target& { return t.fixture; },
         {"DAPC 255 refused", [](Target& t) { return t.sendDAPC(255); }, {}, false}},
        {[](DaliCommands& t) -> Target& { return t.group2; },
         {"group 2 scene 15", [](Target& t) { return t.sendGoToScene(15); }, {{0, 0, 0x851F}}}},
        {[](DaliCommands& t) -> Target& { return t.group2; },
         {"scene 16 refused", [](Target& t) { return t.sendGoToScene(16); }, {}, false}},
        {[](DaliCommands& t) -> Target& { return *t.broadcast; },
         {"fade time 15",
          [](Target& t) { return t.sendSetFadeTime(15); },
          {{0, 0, 0xA30F}, {0, 0, 0xFF2E}}}},
        {[](DaliCommands& t) -> Target& { return *t.broadcast; },
         {"fade time 16 refused", [](Target& t) { return t.sendSetFadeTime(16); }, {}, false}},
        {[](DaliCommands& t) -> Target& { return *t.broadcast; },
         {"max level 255 refused", [](Target& t) { return t.sendSetMaxLevel(255); }, {}, false}},
        {[](DaliCommands& t) -> Target& { return t.fixture; },
         {"set scene 3 to 77",
          [](Target& t) { return t.sendSetScene(3, 77); },
          {{0, 0, 0xA34D}, {0, 0, 0x0B43}}}},
        {[](DaliCommands& t) -> Target& { return t.fixture; },
         {"set min level below the maximum",
          [](Target& t) { return t.sendSetMinLevel(99); },
          {{0, 0, 0x0BA1}, {0, 0, 0xA363}, {0, 0, 0x0B2B}}}},
        {[](DaliCommands& t) -> Target& { return t.fixture; },
         {"set min level at the maximum",
          [](Target& t) { return t.sendSetMinLevel(254); },
          {{0, 0, 0x0BA1}},
          false}},
        {[](DaliCommands& t) -> Target& { return t.fixture; },
         {"colour temperature 370",
          [](Target& t) { return t.sendSetTemporaryColourTemperature(370); },
          {{0, 0, 0xA372}, {0, 0, 0xC301}, {0, 8, 0x0BE7}}}},
        {[](DaliCommands& t) -> Target& { return t.fixture; },
         {"RGB dim level",
          [](Target& t) { return t.sendSetTemporaryRgbDimLevel(1, 2, 3); },
          {{0, 0, 0xA301}, {0, 0, 0xC302}, {0, 0, 0xC503}, {0, 8, 0x0BEB}}}},
        {[](DaliCommands& t) -> Target& { return t.fixture; },
         {"dimming curve 1",
          [](Target& t) { return t.sendSelectDimmingCurve(1); },
          {{0, 0, 0xA301}, {0, 6, 0x0BE3}}}},
        {[](DaliCommands& t) -> Target& { return t.fixture; },
         {"dimming curve 2 refused",
          [](Target& t) { return t.sendSelectDimmingCurve(2); },
          {},
          false}},
        {[](DaliCommands& t) -> Target& { return t.group2; },
         {"reference system power",
          [](Target& t) { return t.sendReferenceSystemPower(); },
          {{0, 6, 0x85E0}}}},
    };
    // The request log is emptied for each case but the gear is not, so values set by earlier rows
    // stay in it. This matters for a new row whose command reads the gear back first.
    for (const auto& [pick, c] : cases) {
        SCOPED_TRACE(c.name);
        dali.requests.clear();
        EXPECT_EQ(c.send(pick(*this)), c.result);
        // Must be an ASSERT: the loop below indexes both lists by the expected size.
        ASSERT_EQ(dali.requests.size(), c.requests.size());
        for (size_t i = 0; i < c.requests.size(); ++i) {
            EXPECT_EQ(dali.requests[i].frame, c.requests[i].frame) << i;
            EXPECT_EQ(dali.requests[i].deviceType, c.requests[i].deviceType) << i;
        }
    }
}

// Checks the effect on the gear rather than the frames, using all three kinds of target on the
// same gear: a scene stored through the group is recalled through the fixture.
TEST_F(DaliCommands, CommandsReachTheGear) {
    ASSERT_TRUE(broadcast->sendSetFadeTime(15));
    EXPECT_EQ(gear().fadeTime, 15);
    ASSERT_TRUE(group2.sendSetScene(4, 100));
    ASSERT_TRUE(fixture.sendGoToScene(4));
    EXPECT_EQ(gear().actualLevel, 100);
    uint8_t level = 0;
    ASSERT_TRUE(fixture.sendQueryLevelScene(4, level));
    // Query scene level is 0xB0 plus the scene number, so scene 4 gives 0xB4.
    EXPECT_EQ(dali.requests.back().frame, 0x0BB4);
    EXPECT_EQ(level, 100);
    ASSERT_TRUE(fixture.sendSetTemporaryColourTemperature(370));
    // The colour temperature was loaded as a temporary value; activation makes it the current one,
    // so tc is checked after this call.
    ASSERT_TRUE(fixture.sendActivate());
    EXPECT_EQ(gear().tc, 370);
}

TEST_F(DaliCommands, FailedDtr0StopsTheCommand) {
    // Drops any DTR0 frame, whatever its value. A dropped request is still logged, which is why
    // the counts below include it.
    dali.fault = [](const Request& r) -> std::optional<Fault> {
        if ((r.frame >> 8) == 0xA3) return Fault{true, {}};
        return std::nullopt;
    };
    EXPECT_FALSE(broadcast->sendSetMaxLevel(200));
    EXPECT_FALSE(fixture.sendSelectDimmingCurve(1));
    // One DTR0 from each of the two commands. Had either gone on, the gear would have acted on
    // whatever DTR0 held before.
    EXPECT_EQ(dali.requests.size(), 2u);
}

// Colour commands used to report success when any one of their requests went through,
// so a command the gear never got, or one applied to stale registers, looked done.
TEST_F(DaliCommands, ColourCommandSucceedsOnlyWhenEveryRequestDid) {
    struct Case {
        const char* name;
        uint8_t failingCode;  // high byte of the frame that gets no reply
        size_t sent;
    };
    // The frames leave in the order DTR0, DTR1, command, so the count of sent frames shows where
    // the sequence stopped: losing 0xC3 leaves two in the log, and losing the command itself
    // leaves three.
    const Case cases[] = {
        {"command fails", 0x0B, 3}, {"DTR1 fails", 0xC3, 2}, {"DTR0 fails", 0xA3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dali.requests.clear();
        dali.fault = [&](const Request& r) -> std::optional<Fault> {
            if ((r.frame >> 8) == c.failingCode) return Fault{true, {}};
            return std::nullopt;
        };
        EXPECT_FALSE(fixture.sendSetTemporaryColourTemperature(370));
        EXPECT_EQ(dali.requests.size(), c.sent);
    }
    // The last case's fault would otherwise keep dropping DTR0 and make the closing success check
    // fail.
    dali.fault = nullptr;
    EXPECT_TRUE(fixture.sendSetTemporaryColourTemperature(370));
}

// The device type comes from the command, not from the gear: a colour query goes out under type 8
// even though this gear has type 6 alone, and the next query switches to type 6.
TEST_F(DaliCommands, ExtendedCommandsCarryTheirDeviceType) {
    dalisim::Gear ledOnly;
    ledOnly.shortAddress = 5;
    ledOnly.deviceTypes = {6};
    dali.line().gear = {ledOnly};
    uint8_t answer = 0;
    EXPECT_TRUE(fixture.sendQueryColourStatus(answer));
    EXPECT_EQ(dali.requests.back().deviceType, 8);
    EXPECT_TRUE(fixture.sendQueryGearType(answer));
    EXPECT_EQ(dali.requests.back().deviceType, 6);
    EXPECT_EQ(dali.requests.back().frame, 0x0BED);
    EXPECT_EQ(answer, 0x01);
}

}  // namespace
