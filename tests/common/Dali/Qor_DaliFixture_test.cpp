#include "Dali/Qor_DaliFixture.h"

#include <gtest/gtest.h>

#include <memory>

#include "Dali/Qor_DaliBroadcast.h"
#include "Dali/Qor_DaliGroup.h"
#include "support/Dali/TestDaliTransport.h"

namespace {

using Fault = TestDaliTransport::Fault;
using Request = TestDaliTransport::Request;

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

TEST_F(DaliFixture, KindsDifferByAddressAndType) {
    EXPECT_EQ(fixture.getDaliAddress(), 0x18);
    EXPECT_EQ(fixture.getDaliType(), 0);
    EXPECT_EQ(fixture.getClassName(), "Qor_DaliFixture");
    std::unique_ptr<Qor_DaliBroadcast> broadcast(line.getBroadcast());
    EXPECT_EQ(broadcast->getDaliAddress(), 254);
    EXPECT_EQ(broadcast->getDaliType(), 254);
    Qor_DaliGroup* group = line.getGroup(15);
    EXPECT_EQ(group->getDaliAddress(), 0x9E);
    EXPECT_EQ(group->getDaliType(), 128);
    EXPECT_EQ(group->getGroupCount(), 0);
    EXPECT_EQ(group->getClassName(), "Qor_DaliGroup");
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

TEST_F(DaliFixture, GroupMembershipFollowsTheRequestWhateverItsResult) {
    dali.fault = [](const Request&) { return std::optional<Fault>(Fault{true, {}}); };
    EXPECT_FALSE(fixture.sendAddToGroup(3));
    EXPECT_EQ(fixture.getFixtureGroup(), 0x0008);
    EXPECT_EQ(dali.requests.back().frame, 0x1963);
    EXPECT_FALSE(fixture.sendAddToGroup(16));
    EXPECT_EQ(fixture.getFixtureGroup(), 0x0008);
    dali.fault = nullptr;

    Qor_DaliGroup* group = line.getGroup(9);
    ASSERT_TRUE(group->addFixture(&fixture));
    EXPECT_EQ(fixture.getFixtureGroup(), 0x0208);
    EXPECT_EQ(gear().groups, 0x0200);
    EXPECT_EQ(group->getGroupCount(), 0);
    ASSERT_TRUE(group->removeFixture(&fixture));
    EXPECT_EQ(gear().groups, 0);
    EXPECT_EQ(fixture.getFixtureGroup(), 0x0008);
}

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
    EXPECT_EQ(dali.requests.size(), 1u);
}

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
    value = 7;
    EXPECT_FALSE(fixture.sendQueryColourValue(2, value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(dali.requests.size(), 1u);
}

TEST(DaliFixtureText, DeviceTypesAreNamed) {
    struct Case {
        std::vector<uint8_t> types;
        uint8_t status;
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
        Qor_DaliFixture fixture(0, 0, 0, type, 0, true, nullptr);
        EXPECT_EQ(fixture.getFixtureTypeToString(), c.text);
    }
}

}  // namespace
