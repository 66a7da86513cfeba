/*
 * Checks a fixture object against one simulated gear at short address 12: its identity, the frames
 * of its commands and queries, its record of group membership, and the text for its device types.
 * The fixture and the gear hold separate state, and several tests compare the two after a request
 * was lost or the gear was changed. Requests go from the fixture through its line to the test
 * transport, where they are logged even when a fault drops them. The text test works without any
 * line, since it sends nothing.
 */
#include "Dali/Qor_DaliFixture.h"

#include <gtest/gtest.h>

#include <memory>

#include "Dali/Qor_DaliBroadcast.h"
#include "Dali/Qor_DaliGroup.h"
#include "support/Dali/TestDaliTransport.h"

namespace {

using Fault = TestDaliTransport::Fault;
using Request = TestDaliTransport::Request;

// Short address 12 gives address byte 0x18 (12 * 2), with 0x19 for commands and queries. Fixture
// and gear both start without groups, so later differences come from the test itself.
class DaliFixture : public ::testing::Test {
protected:
    DaliFixture() {
        dalisim::Gear gear;
        gear.shortAddress = 12;
        gear.deviceTypes = {8};
        dali.line().gear = {gear};
    }
    TestDaliTransport dali;
    Qor_DaliOut& line = *dali.getDalioutUniverse(0);
    Qor_DaliFixture fixture{12, 0x345678, 0, {}, 8, true, &line};
    dalisim::Gear& gear() { return dali.line().gear[0]; }
};

// The type value tells the targets apart: 0 for a fixture, 128 for a group, 254 for broadcast. A
// group's address byte is 0x80 + 2 * number, so group 15 gives 0x9E.
TEST_F(DaliFixture, KindsDifferByAddressAndType) {
    EXPECT_EQ(fixture.getDaliAddress(), 0x18);
    EXPECT_EQ(fixture.getDaliType(), 0);
    EXPECT_EQ(fixture.getClassName(), "Qor_DaliFixture");
    // Held in a unique_ptr because the caller owns the broadcast object; the group pointer below
    // belongs to the line and must not be deleted.
    std::unique_ptr<Qor_DaliBroadcast> broadcast(line.getBroadcast());
    EXPECT_EQ(broadcast->getDaliAddress(), 254);
    EXPECT_EQ(broadcast->getDaliType(), 254);
    Qor_DaliGroup* group = line.getGroup(15);
    EXPECT_EQ(group->getDaliAddress(), 0x9E);
    EXPECT_EQ(group->getDaliType(), 128);
    EXPECT_EQ(group->getGroupCount(), 0);
    EXPECT_EQ(group->getClassName(), "Qor_DaliGroup");
    // A fixture built from a line alone has address byte 0, the same as a real fixture at short
    // address 0, so the address cannot tell whether it was filled in.
    Qor_DaliFixture empty(&line);
    EXPECT_EQ(empty.getDaliAddress(), 0);
    EXPECT_TRUE(empty.getFixtureType().deviceTypes.empty());
}

TEST_F(DaliFixture, OwnCommandsAndQueriesGoToTheShortAddress) {
    ASSERT_TRUE(fixture.sendOff());
    EXPECT_EQ(dali.requests.back().frame, 0x1900);
    uint8_t level = 0;
    ASSERT_TRUE(fixture.sendQueryActualLevel(level));
    EXPECT_EQ(dali.requests.back().frame, 0x19A0);
    EXPECT_EQ(level, 0);
    uint8_t types = 0;
    ASSERT_TRUE(fixture.sendQueryDeviceType(types));
    EXPECT_EQ(types, 8);
    uint8_t version = 0;
    ASSERT_TRUE(fixture.sendQueryExtendedVersionNumber(version));
    EXPECT_EQ(dali.requests.back().deviceType, 8);
    EXPECT_EQ(dali.requests.back().frame, 0x19FF);
}

// The fixture's own group mask records what was asked for, not what the gear accepted. A lost
// request still sets the bit, while a group number outside 0 to 15 is refused and changes nothing.
TEST_F(DaliFixture, GroupMembershipFollowsTheRequestWhateverItsResult) {
    dali.fault = [](const Request&) { return std::optional<Fault>(Fault{true, {}}); };
    EXPECT_FALSE(fixture.sendAddToGroup(3));
    EXPECT_EQ(fixture.getFixtureGroup(), 0x0008);
    // Add to group is 0x60 plus the group number, so group 3 gives 0x63.
    EXPECT_EQ(dali.requests.back().frame, 0x1963);
    EXPECT_FALSE(fixture.sendAddToGroup(16));
    EXPECT_EQ(fixture.getFixtureGroup(), 0x0008);
    dali.fault = nullptr;

    Qor_DaliGroup* group = line.getGroup(9);
    ASSERT_TRUE(group->addFixture(&fixture));
    // Bit 9 (0x0200) joins bit 3 (0x0008) left over from the lost request. The gear never received
    // that one, so its own mask holds bit 9 alone.
    EXPECT_EQ(fixture.getFixtureGroup(), 0x0208);
    EXPECT_EQ(gear().groups, 0x0200);
    // Adding a fixture sends the request and updates the fixture's mask, but leaves the group's
    // count at 0.
    EXPECT_EQ(group->getGroupCount(), 0);
    ASSERT_TRUE(group->removeFixture(&fixture));
    EXPECT_EQ(gear().groups, 0);
    // Removal clears just the bit of that group, so the stale bit 3 survives it.
    EXPECT_EQ(fixture.getFixtureGroup(), 0x0008);
}

// The argument goes into DTR0 unchanged and must already be in the form 2 * address + 1: 0x0B
// moves the gear to short address 5. The second frame still goes to the old address, and the
// fixture keeps that address afterwards.
TEST_F(DaliFixture, SetShortAddressMovesTheGearButNotTheFixture) {
    ASSERT_TRUE(fixture.sendSetShortAddress(0x0B));
    ASSERT_EQ(dali.requests.size(), 2u);
    EXPECT_EQ(dali.requests[0].frame, 0xA30B);
    EXPECT_EQ(dali.requests[1].frame, 0x1980);
    EXPECT_EQ(fixture.getDaliAddress(), 0x18);
    EXPECT_EQ(gear().shortAddress, 5);

    dali.fault = [](const Request& r) -> std::optional<Fault> {
        if ((r.frame >> 8) == 0xA3) return Fault{true, {}};
        return std::nullopt;
    };
    dali.requests.clear();
    EXPECT_FALSE(fixture.sendSetShortAddress(0x0B));
    // With DTR0 lost, the set command must not follow, or the gear would take its new address from
    // an old register value.
    EXPECT_EQ(dali.requests.size(), 1u);
}

// DTR0 selects the colour value, query 250 (0xFA) under device type 8 returns the high byte, and
// reading DTR0 back (152, 0x98) returns the low byte. Here 0x12 and 0x34 join to 0x1234. The order
// matters because the colour query itself overwrites DTR0.
TEST_F(DaliFixture, ColourValueJoinsTwoAnswersAndNeedsAllThreeRequests) {
    gear().tc = 0x1234;
    uint16_t value = 0;
    ASSERT_TRUE(fixture.sendQueryColourValue(2, value));
    EXPECT_EQ(value, 0x1234);
    ASSERT_EQ(dali.requests.size(), 3u);
    EXPECT_EQ(dali.requests[0].frame, 0xA302);
    EXPECT_EQ(dali.requests[1].frame, 0x19FA);
    EXPECT_EQ(dali.requests[1].deviceType, 8);
    EXPECT_EQ(dali.requests[2].frame, 0x1998);

    // A failed DTR0 would query some other colour value: nothing more is asked.
    dali.requests.clear();
    dali.fault = [](const Request& r) -> std::optional<Fault> {
        if ((r.frame >> 8) == 0xA3) return Fault{true, {}};
        return std::nullopt;
    };
    // A recognisable start value shows that a failed query leaves the caller's variable untouched.
    value = 7;
    EXPECT_FALSE(fixture.sendQueryColourValue(2, value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(dali.requests.size(), 1u);
}

// Each query is one frame to the fixture's short address, under its device type.
TEST_F(DaliFixture, EveryQueryAsksItsOwnCommand) {
    struct Case {
        // A member pointer lets one loop call all the queries that share this signature. The
        // colour value query is absent because it fills a uint16_t and sends three frames.
        bool (Qor_DaliFixture::*query)(uint8_t&);
        // 0 marks a standard command. For application extended commands the number alone is
        // ambiguous: 247 is the thermal shutdown query under type 6 and the gear features query
        // under type 8.
        uint8_t deviceType;
        uint8_t command;
    };
    const Case cases[] = {
        {&Qor_DaliFixture::sendQueryStatus, 0, 144},
        {&Qor_DaliFixture::sendQueryControlGearPresent, 0, 145},
        {&Qor_DaliFixture::sendQueryLampFailure, 0, 146},
        {&Qor_DaliFixture::sendQueryLampPowerOn, 0, 147},
        {&Qor_DaliFixture::sendQueryLimitError, 0, 148},
        {&Qor_DaliFixture::sendQueryResetState, 0, 149},
        {&Qor_DaliFixture::sendQueryMissingShortAddress, 0, 150},
        {&Qor_DaliFixture::sendQueryVersionNumber, 0, 151},
        {&Qor_DaliFixture::sendQueryContentDTR0, 0, 152},
        {&Qor_DaliFixture::sendQueryDeviceType, 0, 153},
        {&Qor_DaliFixture::sendQueryPhysicalMinimum, 0, 154},
        {&Qor_DaliFixture::sendQueryPowerFailure, 0, 155},
        {&Qor_DaliFixture::sendQueryContentDTR1, 0, 156},
        {&Qor_DaliFixture::sendQueryContentDTR2, 0, 157},
        {&Qor_DaliFixture::sendQueryOperatingMode, 0, 158},
        {&Qor_DaliFixture::sendQueryLightSourceType, 0, 159},
        {&Qor_DaliFixture::sendQueryActualLevel, 0, 160},
        {&Qor_DaliFixture::sendQueryMaxLevel, 0, 161},
        {&Qor_DaliFixture::sendQueryMinLevel, 0, 162},
        {&Qor_DaliFixture::sendQueryPowerOnLevel, 0, 163},
        {&Qor_DaliFixture::sendQuerySystemFailureLevel, 0, 164},
        {&Qor_DaliFixture::sendQueryFadeTimeFadeRate, 0, 165},
        {&Qor_DaliFixture::sendQueryManufacturerSpecificMode, 0, 166},
        {&Qor_DaliFixture::sendQueryNextDeviceType, 0, 167},
        {&Qor_DaliFixture::sendQueryExtendedFadeTime, 0, 168},
        {&Qor_DaliFixture::sendQueryControlGearFailure, 0, 170},
        {&Qor_DaliFixture::sendQueryGroup0_7, 0, 192},
        {&Qor_DaliFixture::sendQueryGroup8_15, 0, 193},
        {&Qor_DaliFixture::sendQueryRandomAddressH, 0, 194},
        {&Qor_DaliFixture::sendQueryRandomAddressM, 0, 195},
        {&Qor_DaliFixture::sendQueryRandomAddressL, 0, 196},
        {&Qor_DaliFixture::sendQueryReadMemoryLocation, 0, 197},
        {&Qor_DaliFixture::sendQueryGearType, 6, 237},
        {&Qor_DaliFixture::sendQueryDimmingCurve, 6, 238},
        {&Qor_DaliFixture::sendQueryPossibleOperatingMode, 6, 239},
        {&Qor_DaliFixture::sendQueryFeatures, 6, 240},
        {&Qor_DaliFixture::sendQueryFailureStatus, 6, 241},
        {&Qor_DaliFixture::sendQueryShortCircuit, 6, 242},
        {&Qor_DaliFixture::sendQueryOpenCircuit, 6, 243},
        {&Qor_DaliFixture::sendQueryLoadDecrease, 6, 244},
        {&Qor_DaliFixture::sendQueryLoadIncrease, 6, 245},
        {&Qor_DaliFixture::sendQueryCurrentProtectorActive, 6, 246},
        {&Qor_DaliFixture::sendQueryThermalShutdown, 6, 247},
        {&Qor_DaliFixture::sendQueryThermalOverload, 6, 248},
        {&Qor_DaliFixture::sendQueryReferenceRunning, 6, 249},
        {&Qor_DaliFixture::sendQueryReferenceMeasurementFailed, 6, 250},
        {&Qor_DaliFixture::sendQueryCurrentProtectorEnabled, 6, 251},
        {&Qor_DaliFixture::sendQueryOperatingModeDt6, 6, 252},
        {&Qor_DaliFixture::sendQueryFastFadeTime, 6, 253},
        {&Qor_DaliFixture::sendQueryMinFastFadeTime, 6, 254},
        {&Qor_DaliFixture::sendQueryGearFeatures, 8, 247},
        {&Qor_DaliFixture::sendQueryColourStatus, 8, 248},
        {&Qor_DaliFixture::sendQueryColourTypeFeatures, 8, 249},
        {&Qor_DaliFixture::sendQueryRgbwafControl, 8, 251},
        {&Qor_DaliFixture::sendQueryAssignedColour, 8, 252},
        {&Qor_DaliFixture::sendQueryExtendedVersionNumber, 8, 255},
    };
    for (const Case& c : cases) {
        dali.requests.clear();
        // Neither the returned result nor the answer is checked, because what the gear says is not
        // the point here; the request that left is.
        uint8_t answer = 0;
        (fixture.*c.query)(answer);
        // The cast makes a failure print the command as a number; a uint8_t would be streamed as a
        // character.
        ASSERT_EQ(dali.requests.size(), 1u) << int(c.command);
        EXPECT_EQ(dali.requests[0].deviceType, c.deviceType) << int(c.command);
        // The command fills the low byte: 237 gives 0x19ED.
        EXPECT_EQ(dali.requests[0].frame, 0x1900 | c.command) << int(c.command);
    }
}

// A list with a single entry is described by that entry alone. In a longer list the markers 255
// and 254 at the ends are left out and the names between them are joined with AND, so {255, 6, 8,
// 254} names two types.
TEST(DaliFixtureText, DeviceTypesAreNamed) {
    struct Case {
        std::vector<uint8_t> types;
        // The high bits say which colour mode is active: 0x10 for XY, 0x20 for Tc, 0x40 for
        // primary N, 0x80 for RGBWAF. With none of them set, the text ends after the dash.
        uint8_t status;
        // Two counts are packed in here: bits 2 to 4 hold the primaries (0x0C >> 2 = 3) and bits 5
        // to 7 the RGBWAF channels (0x60 >> 5 = 3).
        uint8_t features;
        std::string text;
    };
    const Case cases[] = {
        {{6}, 0, 0, "LED"},
        {{8}, 0x10, 0, "DT8 - XY coordinate active"},
        {{8}, 0x20, 0, "DT8 - Tc active"},
        {{8}, 0x40, 0x0C, "DT8 - Primary N active - Number of primaries : 3"},
        {{8}, 0x80, 0x60, "DT8 - RGBWAF active - Number of channels : 3"},
        {{8}, 0, 0, "DT8 - "},
        {{5}, 0, 0, "Reserved"},
        {{254}, 0, 0, "No light source"},
        {{}, 0, 0, ""},
        {{255, 6, 8, 254}, 0x20, 0, "Multiple light source types : LED AND DT8 - Tc active"},
    };
    for (const Case& c : cases) {
        Qor_DaliTypeAndConstant::TypeOfDevice type;
        type.deviceTypes = c.types;
        type.colourStatus = c.status;
        type.colourTypeFeatures = c.features;
        // The line may be null here because building the text sends no request.
        Qor_DaliFixture fixture(0, 0, 0, type, 0, true, nullptr);
        EXPECT_EQ(fixture.getFixtureTypeToString(), c.text);
    }
}

}  // namespace
