/*
 * Runs the two ways of listing the gear on a line, daliDiscovery and daliLastDiscovery, against
 * simulated gear. The first searches random addresses with COMPARE, gives the gear found a short
 * address and withdraws it; with reset it starts over, and without it keeps the addressed gear and
 * numbers the new. The second reads back gear that already has short addresses. Tests fill
 * dali.line().gear, may install a fault that drops or changes a reply, and then compare the line's
 * fixtures, the gear and the logged frames. Fixtures stay on the line between calls, so the order
 * of searches within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "Dali/Qor_DaliFixture.h"
#include "Dali/Qor_DaliGroup.h"
#include "Runtime/Qor_Object.h"
#include "support/Dali/TestDaliTransport.h"

namespace {

using dalisim::Gear;

// The planned value is what the gear will take as its random address when told to randomise, which
// makes the search order predictable. Its short address stays unset.
Gear gearWithRandom(uint32_t random) {
    Gear gear;
    gear.plannedRandomAddress = random;
    return gear;
}

// Gear as an earlier discovery would have left it. Planned and current random address agree, so
// randomising it would not change its identity; groups is a mask with bit n for group n.
Gear addressedGear(uint8_t shortAddress, uint32_t random, uint16_t groups = 0) {
    Gear gear;
    gear.shortAddress = shortAddress;
    gear.randomAddress = random;
    gear.plannedRandomAddress = random;
    gear.groups = groups;
    return gear;
}

class DaliDiscovery : public ::testing::Test {
protected:
    TestDaliTransport dali;
    Qor_DaliOut& line = *dali.getDalioutUniverse(0);

    bool discover(bool reset) {
        bool result = false;
        line.daliDiscovery(reset, result);
        return result;
    }
    // Matches the high byte alone, so it counts a special command whatever its data; dali.count,
    // used elsewhere, takes the whole frame.
    size_t countCode(uint8_t code) const {
        return static_cast<size_t>(std::count_if(
            dali.requests.begin(), dali.requests.end(),
            [&](const TestDaliTransport::Request& r) { return (r.frame >> 8) == code; }));
    }
};

// One frame of a two-gear discovery lost: the line is still listed whole, each gear once at
// the address it holds. A gear that missed its withdraw is found again and withdrawn again; a
// last compare that lost its yes made the search take the line for empty, and the search asks
// at the top of the range whether any gear is left before it ends.
TEST_F(DaliDiscovery, ALostFrameLeavesTheLineListedWhole) {
    struct Case {
        const char* name;
        // Whether to lose this frame, sent with the search address given; `seen` counts.
        std::function<bool(uint16_t frame, uint32_t search, int& seen)> lose;
    };
    const Case cases[] = {
        {"the first withdraw",
         [](uint16_t frame, uint32_t, int&) { return frame == Qor_DaliOut::Special_Withdraw; }},
        // The first compare there halves the range, the second is the last one.
        {"the last compare of the second gear",
         [](uint16_t frame, uint32_t search, int& seen) {
             // The order of the conditions matters: seen goes up only for a COMPARE sent while the
             // search address is 0x7FFFFF.
             return frame == Qor_DaliOut::Special_Compare && search == 0x7FFFFF && ++seen == 2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dali.line().gear = {gearWithRandom(0x000010), gearWithRandom(0x7FFFFF)};
        uint32_t search = 0;
        int seen = 0;
        bool lost = false;
        dali.fault = [&](const TestDaliTransport::Request& request)
            -> std::optional<TestDaliTransport::Fault> {
            // A COMPARE carries no address, and bytes that did not change are not sent again, so
            // the address has to be pieced together here. Each frame replaces one byte and keeps
            // the others: 0x7FFFFF followed by middle byte 0x3F becomes 0x7F3FFF.
            const uint8_t code = uint8_t(request.frame >> 8), data = uint8_t(request.frame);
            if (code == Qor_DaliOut::Special_SearchAddrH >> 8)
                search = (search & 0x00FFFF) | data << 16;
            if (code == Qor_DaliOut::Special_SearchAddrM >> 8)
                search = (search & 0xFF00FF) | data << 8;
            if (code == Qor_DaliOut::Special_SearchAddrL >> 8) search = (search & 0xFFFF00) | data;
            // Testing lost first limits the fault to a single frame and stops the counting once it
            // has struck.
            if (lost || !c.lose(request.frame, search, seen)) return std::nullopt;
            lost = true;
            TestDaliTransport::Fault fault;
            fault.drop = true;
            return fault;
        };
        ASSERT_TRUE(discover(true));
        // The fault refers to locals of this loop pass, while the transport lives on, so it has to
        // be removed before they go.
        dali.fault = nullptr;
        // Proves that the chosen frame really occurred; without this the case could pass on an
        // undisturbed search.
        EXPECT_TRUE(lost);
        ASSERT_EQ(line.getFixtureCount(), 2);
        for (int index = 0; index < 2; ++index) {
            Qor_DaliFixture* fixture = line.getFixture(index);
            // The gear stand in ascending random order, the order in which fixtures are listed, so
            // one index serves both.
            const Gear& gear = dali.line().gear[size_t(index)];
            EXPECT_EQ(fixture->getRandomAddress(), gear.randomAddress);
            EXPECT_EQ(fixture->getDaliAddress(), gear.shortAddress * 2);
        }
        EXPECT_NE(dali.line().gear[0].shortAddress, dali.line().gear[1].shortAddress);
    }
}

TEST_F(DaliDiscovery, ResettingSearchNumbersGearByRandomAddressAndClearsTheirGroups) {
    // Listed out of order on the wire: numbering follows the random address.
    dali.line().gear = {gearWithRandom(0xFFFFFF), gearWithRandom(0x000010),
                        gearWithRandom(0x7FFFFF)};
    // An old address and membership in groups 0 and 8 give the reset something to clear.
    dali.line().gear[0].shortAddress = 9;
    dali.line().gear[0].groups = 0x0101;
    ASSERT_TRUE(discover(true));

    ASSERT_EQ(line.getFixtureCount(), 3);
    const uint32_t randoms[] = {0x000010, 0x7FFFFF, 0xFFFFFF};
    for (uint8_t index = 0; index < 3; ++index) {
        Qor_DaliFixture* fixture = line.getFixture(index);
        EXPECT_EQ(fixture->getDaliAddress(), index * 2);
        EXPECT_EQ(fixture->getRandomAddress(), randoms[index]);
        EXPECT_EQ(fixture->getFixtureGroup(), 0);
        EXPECT_TRUE(fixture->getFixtureState());
    }
    EXPECT_EQ(line.getFixture(3), nullptr);
    // The lowest random address, second on the wire, gets number 0; the highest, first on the
    // wire, gets 2.
    EXPECT_EQ(dali.line().gear[1].shortAddress, 0);
    EXPECT_EQ(dali.line().gear[2].shortAddress, 1);
    EXPECT_EQ(dali.line().gear[0].shortAddress, 2);
    EXPECT_EQ(dali.line().gear[0].groups, 0);

    // RESET, TERMINATE, INITIALISE 0, DTR0 255, SET SHORT ADDRESS, REMOVE FROM GROUP 0-15.
    const std::vector<uint16_t> frames = dali.frames();
    const std::vector<uint16_t> opening = {0xFF20, 0xA100, 0xA500, 0xA3FF, 0xFF80};
    ASSERT_GT(frames.size(), 22u);
    EXPECT_TRUE(std::equal(opening.begin(), opening.end(), frames.begin()));
    // The five opening frames fill indices 0 to 4 and the sixteen removals 5 to 20, which puts
    // RANDOMISE (0xA700) at 21.
    for (uint16_t group = 0; group < 16; ++group) EXPECT_EQ(frames[5 + group], 0xFF70 + group);
    EXPECT_EQ(frames[21], 0xA700);
    EXPECT_EQ(frames.back(), 0xA100);
}

TEST_F(DaliDiscovery, SearchAddressBytesAreSentOnlyWhenTheyChange) {
    // The first two differ in the lowest bit alone, so the search has to narrow down to a single
    // address to separate them.
    dali.line().gear = {gearWithRandom(0x123456), gearWithRandom(0x123457),
                        gearWithRandom(0xABCDEF)};
    ASSERT_TRUE(discover(true));
    std::map<uint8_t, int> last;
    // The search address registers are taken to hold 0xFF at the start, so even the first byte
    // sent must differ from that. After 0x7F was sent as high byte, for instance, a second 0x7F in
    // a row would fail the check.
    std::map<uint8_t, uint32_t> held = {{0xB1, 0xFF}, {0xB3, 0xFF}, {0xB5, 0xFF}};
    for (const auto& request : dali.requests) {
        const uint8_t code = request.frame >> 8;
        if (code != 0xB1 && code != 0xB3 && code != 0xB5) continue;
        EXPECT_NE(held[code], request.frame & 0xFFu) << std::hex << request.frame;
        held[code] = request.frame & 0xFF;
    }
    // Per gear at most 26 COMPAREs, and 25 for the final empty search.
    EXPECT_LE(countCode(0xA9), 3u * 26 + 25);
    EXPECT_EQ(line.getFixtureCount(), 3);
}

TEST_F(DaliDiscovery, EmptyLineFailsWith146WhenResettingAndSucceedsOtherwise) {
    QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "");
    EXPECT_FALSE(discover(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_DALI_CommunicationError);
    // TERMINATE closes the search on the failing path too; otherwise the gear would stay in its
    // initialisation state.
    EXPECT_EQ(dali.frames().back(), 0xA100);

    // The success message goes to standard output, so it has to be captured before the call.
    // Without reset, finding no new gear is a normal outcome.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(discover(false));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Discovery is done perfectly \n"),
              std::string::npos);
}

TEST_F(DaliDiscovery, SixtyFifthGearIsFoundButNotNumbered) {
    // The random addresses rise with the index and fit in 24 bits: the last is 0x1000 + 64 *
    // 0x3F1F = 0xFD7C0. The search goes upwards, so gear 64 is the one left without a number.
    for (uint32_t index = 0; index < 65; ++index)
        dali.line().gear.push_back(gearWithRandom(0x1000 + index * 0x3F1F));
    EXPECT_FALSE(discover(true));
    EXPECT_EQ(line.getFixtureCount(), 64);
    EXPECT_EQ(dali.line().gear[64].shortAddress, Gear::NoShortAddress);
    // Programming address 64 would need data 64 * 2 + 1 = 0x81, which falls outside the short
    // address form.
    EXPECT_EQ(dali.count(0xB700 | (64 * 2 + 1)), 0u);
    EXPECT_EQ(dali.frames().back(), 0xA100);
}

// The fixture list is emptied only if RESET went through. When it is lost the search still runs
// and succeeds, so the same gear appears twice, under its old and its new random address.
TEST_F(DaliDiscovery, FailedResetKeepsTheOldFixturesAndAppendsTheNewOnes) {
    dali.line().gear = {gearWithRandom(0x10)};
    ASSERT_TRUE(discover(true));
    dali.fault =
        [](const TestDaliTransport::Request& r) -> std::optional<TestDaliTransport::Fault> {
        if (r.frame == 0xFF20) return TestDaliTransport::Fault{true, {}};
        return std::nullopt;
    };
    // A different random address lets the old and the new entry be told apart.
    dali.line().gear[0].plannedRandomAddress = 0x20;
    ASSERT_TRUE(discover(true));
    ASSERT_EQ(line.getFixtureCount(), 2);
    EXPECT_EQ(line.getFixture(0)->getRandomAddress(), 0x10u);
    EXPECT_EQ(line.getFixture(1)->getRandomAddress(), 0x20u);
}

// A COMPARE without reply once gave the previous YES again, steering the search to an
// address where no gear is. A missing answer now counts as NO.
TEST_F(DaliDiscovery, UnansweredCompareCountsAsNoNotAsThePreviousAnswer) {
    dali.line().gear = {gearWithRandom(0x800000)};
    int compares = 0;
    dali.fault =
        [&](const TestDaliTransport::Request& r) -> std::optional<TestDaliTransport::Fault> {
        // The frame test comes first, so compares counts nothing but COMPARE: the first is
        // answered, and all later ones are dropped.
        if (r.frame == 0xA900 && ++compares > 1) return TestDaliTransport::Fault{true, {}};
        return std::nullopt;
    };
    EXPECT_FALSE(discover(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_DALI_CommunicationError);
    // No PROGRAM SHORT ADDRESS may go out for an address the search never confirmed.
    EXPECT_EQ(countCode(0xB7), 0u);
    EXPECT_EQ(line.getFixtureCount(), 0);
}

// A gear that does not confirm its new short address is neither listed nor withdrawn. The search
// ends there with a failure, yet still sends TERMINATE.
TEST_F(DaliDiscovery, UnansweredVerifyStopsTheSearch) {
    dali.line().gear = {gearWithRandom(0x42)};
    dali.fault =
        [](const TestDaliTransport::Request& r) -> std::optional<TestDaliTransport::Fault> {
        if ((r.frame >> 8) == 0xB9) return TestDaliTransport::Fault{true, {}};
        return std::nullopt;
    };
    EXPECT_FALSE(discover(true));
    EXPECT_EQ(line.getFixtureCount(), 0);
    EXPECT_EQ(countCode(0xAB), 0u);
    EXPECT_EQ(dali.frames().back(), 0xA100);
}

TEST_F(DaliDiscovery, SearchWithoutResetChecksPresenceAndGivesNewGearFreeAddresses) {
    dali.line().gear = {addressedGear(0, 0x500), addressedGear(1, 0x600)};
    bool result = false;
    // Reads the two addressed gear into the list first; the search without reset checks these
    // entries and appends to them.
    line.daliLastDiscovery(result);
    ASSERT_EQ(line.getFixtureCount(), 2);
    dali.line().gear[1].silent = true;  // gone from the line
    dali.line().gear.push_back(gearWithRandom(0x100));
    dali.line().gear.push_back(gearWithRandom(0x200));
    // Drops the read-back's frames, so the counts below cover the search alone.
    dali.requests.clear();

    testing::internal::CaptureStdout();
    EXPECT_TRUE(discover(false));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(dali.count(0xFF20), 0u);
    // Data 255 calls on gear without a short address only, which keeps the addressed ones out of
    // the search.
    EXPECT_EQ(dali.count(0xA5FF), 1u);
    EXPECT_TRUE(line.getFixture(0)->getFixtureState());
    // Gear that no longer answers stays listed with its state false. It also keeps its number: the
    // new gear get 2 and 3, not the silent gear's 1.
    EXPECT_FALSE(line.getFixture(1)->getFixtureState());
    ASSERT_EQ(line.getFixtureCount(), 4);
    EXPECT_EQ(line.getFixture(2)->getDaliAddress(), 2 * 2);
    EXPECT_EQ(line.getFixture(3)->getDaliAddress(), 3 * 2);
    EXPECT_EQ(dali.line().gear[2].shortAddress, 2);
    EXPECT_EQ(dali.line().gear[0].shortAddress, 0);
}

// The list follows the short addresses, not the order on the wire: 0, 5 and 63 appear as address
// bytes 0, 10 and 126.
TEST_F(DaliDiscovery, ReadBackListsAddressedGearWithGroupsAndRecallsMaxLevel) {
    dali.line().gear = {addressedGear(63, 0xABCDEF), addressedGear(0, 0x000001, 0x0201),
                        addressedGear(5, 0x123456, 0x8001)};
    dali.line().gear[2].version = 9;
    bool result = false;
    line.daliLastDiscovery(result);
    EXPECT_TRUE(result);
    ASSERT_EQ(line.getFixtureCount(), 3);
    const struct {
        uint8_t address;
        uint32_t random;
        uint16_t groups;
    } expected[] = {{0, 0x000001, 0x0201}, {10, 0x123456, 0x8001}, {126, 0xABCDEF, 0}};
    for (uint8_t index = 0; index < 3; ++index) {
        EXPECT_EQ(line.getFixture(index)->getDaliAddress(), expected[index].address);
        EXPECT_EQ(line.getFixture(index)->getRandomAddress(), expected[index].random);
        EXPECT_EQ(line.getFixture(index)->getFixtureGroup(), expected[index].groups);
    }
    EXPECT_EQ(line.getFixture(1)->getFixtureVersionNumber(), 9);
    // The read-back ends by broadcasting RECALL MAX LEVEL, so it visibly changes the light: the
    // gear goes to 254.
    EXPECT_EQ(dali.frames().back(), 0xFF05);
    EXPECT_EQ(dali.line().gear[0].actualLevel, 254);

    // A second read-back replaces the list.
    dali.line().gear.pop_back();
    line.daliLastDiscovery(result);
    EXPECT_EQ(line.getFixtureCount(), 2);
}

// A presence query without reply once read as the answer before it: after gear whose
// version is 255, an empty address would have been listed.
TEST_F(DaliDiscovery, UnansweredPresenceQueryListsNoGear) {
    dali.line().gear = {addressedGear(5, 0x10)};
    dali.line().gear[0].version = 255;
    dali.fault =
        [](const TestDaliTransport::Request& r) -> std::optional<TestDaliTransport::Fault> {
        // 0x0D91 is the presence query (145) to short address 6, the one asked right after the
        // gear at 5.
        if (r.frame == 0x0D91) return TestDaliTransport::Fault{true, {}};
        return std::nullopt;
    };
    bool result = false;
    line.daliLastDiscovery(result);
    ASSERT_EQ(line.getFixtureCount(), 1);
    EXPECT_EQ(line.getFixture(0)->getDaliAddress(), 10);
}

TEST_F(DaliDiscovery, DeviceTypesAndColourFeaturesArePerGear) {
    Gear colour = addressedGear(0, 1);
    colour.deviceTypes = {6, 8};
    colour.colourStatus = 0x40;
    // (0x6C >> 2) & 7 and (0x6C >> 5) & 7 both give 3.
    colour.colourTypeFeatures = 0x6C;  // 3 primaries, 3 channels
    Gear led = addressedGear(1, 2);
    dali.line().gear = {colour, led};
    bool result = false;
    line.daliLastDiscovery(result);
    ASSERT_EQ(line.getFixtureCount(), 2);

    const auto first = line.getFixture(0)->getFixtureType();
    // Gear with several types answers the type query with 255, then names them one by one until
    // 254 ends the list. Both markers are kept in the vector, whereas gear with one type yields
    // just that type.
    EXPECT_EQ(first.deviceTypes, (std::vector<uint8_t>{255, 6, 8, 254}));
    EXPECT_EQ(first.colourStatus, 0x40);
    EXPECT_EQ(first.primaryCount, 3);
    EXPECT_EQ(first.rgbwafChannelCount, 3);
    size_t colourQueries = 0;
    for (const auto& r : dali.requests)
        if (r.deviceType == 8 && (r.frame & 0xFF) == 248) ++colourQueries;
    // One colour status query for the whole line: none for a second pass over the type list, and
    // none for the LED gear.
    EXPECT_EQ(colourQueries, 1u);

    // The LED gear examined next carries none of the colour gear's bytes.
    const auto second = line.getFixture(1)->getFixtureType();
    EXPECT_EQ(second.deviceTypes, std::vector<uint8_t>{6});
    EXPECT_EQ(second.colourStatus, 0);
    EXPECT_EQ(second.primaryCount, 0);
}

TEST_F(DaliDiscovery, GearThatNeverEndsItsDeviceTypesIsCut) {
    dali.line().gear = {addressedGear(0, 1)};
    dali.line().gear[0].deviceTypes = {6, 8};
    dali.fault =
        [](const TestDaliTransport::Request& r) -> std::optional<TestDaliTransport::Fault> {
        // Query 167 for the next device type gets type 6 each time and never the closing 254, so
        // the loop needs a limit of its own; it stops at 255 entries.
        if (r.frame == 0x01A7) return TestDaliTransport::Fault{false, {0, 6}};
        return std::nullopt;
    };
    bool result = false;
    line.daliLastDiscovery(result);
    ASSERT_EQ(line.getFixtureCount(), 1);
    EXPECT_EQ(line.getFixture(0)->getFixtureType().deviceTypes.size(), 255u);
}

TEST_F(DaliDiscovery, LineHasSixteenGroupsAndHandsOutBroadcastTargets) {
    EXPECT_EQ(line.getGroupCount(), 16);
    EXPECT_EQ(line.getGroup(15)->getDaliAddress(), 0x9E);
    EXPECT_EQ(line.getGroup(16), nullptr);
    // Cleaning removes the groups altogether rather than emptying them, so the line has none until
    // they are generated again.
    line.cleanDaliGroups();
    EXPECT_EQ(line.getGroupCount(), 0);
    line.generateDaliGroups();
    EXPECT_EQ(line.getGroupCount(), 16);
}

}  // namespace
