/*
 * Drives one fixture object against a simulated responder and checks both directions: the bytes
 * its gets and sets put on the line, and the values that replies leave in its cache. SetUp runs a
 * discovery first, because the fixture object is taken from the controller's list. Some tests make
 * whole exchanges over the line; others hand bytes straight to parseResponse, which lets them
 * choose each byte of a reply. The steps of a test share one cache, so their order matters.
 */
#include "Rdm/Qor_RdmFixture.h"

#include <gtest/gtest.h>

#include "RdmTestSupport.h"

namespace {
using Bytes = std::vector<uint8_t>;
using C = Qor_RdmConstant;
constexpr uint64_t Uid = 0x4D5A12345678ull;

class RdmFixture : public ::testing::Test, public RdmBench {
protected:
    void SetUp() override {
        ASSERT_TRUE(controller.rdmDiscovery());
        ASSERT_EQ(1u, controller.getFixtureCount());
        fixture = controller.getFixture(0);
    }
    // Cuts the 24 bytes before the parameter data and the two checksum bytes after it from the
    // newest frame. At least one frame must have been sent.
    Bytes lastRequestData() const {
        const Bytes frame = sent().back();
        return Bytes(frame.begin() + 24, frame.end() - 2);
    }
    // Added while the members are constructed, before SetUp, so the discovery there finds it.
    RdmResponder& responder = line.add(Uid);
    Qor_RdmFixture* fixture = nullptr;
};
}  // namespace

TEST_F(RdmFixture, AllInfosFromTheResponder) {
    responder.statuses = {RdmResponder::Status()};
    // The explicit length keeps the two trailing zero bytes. The cached label drops them and shows
    // the non-ASCII byte 0xE9 as # and its decimal value, 233.
    responder.label = std::string("Caf\xE9\0\0", 6);
    ASSERT_TRUE(fixture->updateAllFixtureInfos()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(Uid, fixture->getFixtureUid());
    EXPECT_EQ("1.0", fixture->getProtocolVersion());
    EXPECT_EQ(0x0102, fixture->getModelId());
    EXPECT_EQ(0x0101, fixture->getCategory());
    EXPECT_EQ(0x01020304u, fixture->getSoftwareVersionId());
    EXPECT_EQ(12, fixture->getFootPrint());
    EXPECT_EQ(1, fixture->getStartAddress());
    EXPECT_EQ(1, fixture->getCurrentDmxPersonality());
    EXPECT_EQ(2, fixture->getCountDmxPersonality());
    EXPECT_EQ("Standard", fixture->getCurrentDmxPersonalityDescription());
    EXPECT_EQ("Test Maker", fixture->getManufacturer());
    EXPECT_EQ("Caf#233", fixture->getLabel());
    EXPECT_EQ("Test Spot 1", fixture->getModelDescription());
    EXPECT_EQ("1.2.3", fixture->getSoftwareVersionLabel());
    EXPECT_EQ(9, fixture->getSupportedParamCount());
    ASSERT_EQ(1, fixture->getSensorCount());
    const Qor_RdmFixture::Sensor* sensor = fixture->getSensor(0);
    EXPECT_EQ("UNITS_CENTIGRADE", sensor->unit.name);
    EXPECT_EQ("Head", sensor->description);
    EXPECT_EQ(100, sensor->rangeMaximum);
    EXPECT_EQ(42, sensor->presentValue);
    EXPECT_EQ(nullptr, fixture->getSensor(1));
    // Status messages with their descriptions.
    ASSERT_TRUE(fixture->sendAndParse(C::GET_COMMAND, C::STATUS_MESSAGES, {0x02}));
    ASSERT_EQ(1u, fixture->getStatusMessageList().size());
    EXPECT_EQ("Cal Fail", fixture->getStatusMessageList()[0].description);
    // Each failing step counts; the others still fill the cache.
    responder.nackNext[0x0081] = 2;
    responder.label = "Wash";
    EXPECT_FALSE(fixture->updateAllFixtureInfos());
    EXPECT_EQ(Qor_Error_RDM_NackUnknownReason, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("Error During get fixtures infos"));
    EXPECT_EQ("Wash", fixture->getLabel());
}

TEST_F(RdmFixture, SetsGoOutAndLeaveTheCache) {
    bool on = false;
    ASSERT_TRUE(fixture->setIdentifyState(true));
    EXPECT_TRUE(responder.identify);
    ASSERT_TRUE(fixture->getIdentifyState(on));
    EXPECT_TRUE(on);
    // DMX_START_ADDRESS is required: sent before the supported list is known.
    ASSERT_TRUE(fixture->setStartAddress(0x0123));
    EXPECT_EQ((Bytes{0x01, 0x23}), lastRequestData());
    EXPECT_EQ(0x0123, responder.startAddress);
    // The set reached the responder only; the cached address stays 0 until a reply that carries it
    // is decoded.
    EXPECT_EQ(0, fixture->getStartAddress());
    // DEVICE_LABEL is not required: refused without a frame and without an error.
    const size_t frames = sent().size();
    // Clears the error left by earlier calls, so the check below proves that the refusal itself
    // sets none.
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(fixture->setLabel("Beam"));
    EXPECT_EQ(frames, sent().size());
    EXPECT_EQ(Qor_Error_NoError, Qor_Object::getLastError());
    ASSERT_TRUE(fixture->sendAndParse(C::GET_COMMAND, C::SUPPORTED_PARAMETERS, {}));
    ASSERT_TRUE(fixture->setLabel("Beam"));
    EXPECT_EQ("Beam", responder.label);
    // The responder has two personalities, so it refuses 3.
    EXPECT_FALSE(fixture->setCurrentDmxPersonality(3));
    EXPECT_EQ(Qor_Error_RDM_NackDataOutOfRange, Qor_Object::getLastError());
    EXPECT_TRUE(on);  // untouched by the failure
    responder.nackNext[0x1000] = 2;
    // The responder is still identifying, so a failed get that wrote its output anyway would show
    // up as true.
    on = false;
    EXPECT_FALSE(fixture->getIdentifyState(on));
    EXPECT_FALSE(on);
}

// The parameter decides the width of the argument, not the value: 2 goes out as one byte for a
// personality, 0x0102 as two bytes for a status id.
TEST_F(RdmFixture, CustomGetAndSetEncodeByTheTable) {
    Bytes reply;
    ASSERT_TRUE(fixture->getCustomPid(C::DMX_PERSONALITY_DESCRIPTION, Qor_Variant(2), reply));
    EXPECT_EQ((Bytes{0x02}), lastRequestData());
    EXPECT_EQ(0x02, reply.at(0));
    reply.clear();
    fixture->getCustomPid(C::STATUS_ID_DESCRIPTION, Qor_Variant(0x0102), reply);
    EXPECT_EQ((Bytes{0x01, 0x02}), lastRequestData());
    ASSERT_TRUE(fixture->getCustomPid(C::DEVICE_INFO, reply));
    EXPECT_TRUE(lastRequestData().empty());
    // A parameter outside the table goes without an argument.
    fixture->getCustomPid(C::RdmPid(0x8123), Qor_Variant(7), reply);
    EXPECT_TRUE(lastRequestData().empty());
    // Text goes out as its characters without a terminator, integers high byte first. The clock
    // value is passed as a double, which holds 48-bit integers exactly; values outside that range
    // are clamped, -5 to all zeros and 1e300 to all ones.
    struct Case {
        C::RdmPid pid;
        Qor_Variant value;
        Bytes data;
    } cases[] = {{C::DEVICE_LABEL, Qor_Variant(std::string("Ab")), {'A', 'b'}},
                 {C::DEVICE_HOURS, Qor_Variant(0x01020304u), {1, 2, 3, 4}},
                 {C::DMX_PERSONALITY, Qor_Variant(2), {2}},
                 {C::DMX_START_ADDRESS, Qor_Variant(0x0203), {2, 3}},
                 {C::REAL_TIME_CLOCK, Qor_Variant(double(0x010203040506ull)), {1, 2, 3, 4, 5, 6}},
                 {C::REAL_TIME_CLOCK, Qor_Variant(-5.0), {0, 0, 0, 0, 0, 0}},
                 {C::REAL_TIME_CLOCK, Qor_Variant(1e300), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                 {C::FACTORY_DEFAULTS, Qor_Variant(1), {1}}};
    for (const Case& c : cases) {
        reply.clear();
        // The result is not checked, only the frame. Neighbouring cases expect different bytes, so
        // a call that sent nothing would leave the previous frame in place and fail.
        fixture->setCustomPid(c.pid, c.value, reply);
        EXPECT_EQ(c.data, lastRequestData()) << c.pid;
    }
}

// Sensor ranges and readings are signed: a head at -5 degrees reads -5, not 65531.
TEST_F(RdmFixture, SensorValuesBelowZeroStayNegative) {
    const auto get = C::GET_COMMAND_RESPONSE;
    // The last of the 19 bytes is the sensor count. It creates the entry that the next two replies
    // fill, so this reply comes first.
    fixture->parseResponse(get, C::DEVICE_INFO,
                           {1, 0, 0, 5, 0x01, 0x01, 0, 0, 0, 9, 0, 4, 1, 1, 0, 7, 0, 0, 1});
    ASSERT_EQ(1, fixture->getSensorCount());
    // -40 to 100, normally -20 to 60.
    fixture->parseResponse(get, C::SENSOR_DEFINITION,
                           {0, 0, 1, 0, 0xFF, 0xD8, 0, 100, 0xFF, 0xEC, 0, 60, 3, 'H'});
    // Present -5, lowest -32768, highest 32767, recorded -1.
    fixture->parseResponse(get, C::SENSOR_VALUE, {0, 0xFF, 0xFB, 0x80, 0, 0x7F, 0xFF, 0xFF, 0xFF});
    const Qor_RdmFixture::Sensor* sensor = fixture->getSensor(0);
    ASSERT_NE(sensor, nullptr);
    // Two bytes, high byte first, are read as 16-bit two's complement: 0xFFD8 is 65496, and 65496
    // - 65536 = -40.
    EXPECT_EQ(-40, sensor->rangeMinimum);
    EXPECT_EQ(100, sensor->rangeMaximum);
    EXPECT_EQ(-20, sensor->normalMinimum);
    EXPECT_EQ(60, sensor->normalMaximum);
    EXPECT_EQ(-5, sensor->presentValue);
    EXPECT_EQ(-32768, sensor->lowestValue);
    EXPECT_EQ(32767, sensor->highestValue);
    EXPECT_EQ(-1, sensor->recordedValue);
}

TEST_F(RdmFixture, RepliesAreDecodedOnlyAsFarAsTheirBytesGo) {
    const auto get = C::GET_COMMAND_RESPONSE;
    Bytes info{1, 0, 0, 5, 0x01, 0x01, 0, 0, 0, 9, 0, 4, 1, 1, 0, 7, 0, 0, 3};
    fixture->parseResponse(get, C::DEVICE_INFO, info);
    EXPECT_EQ(3, fixture->getSensorCount());
    // A sensor known only from the count holds these defaults until its definition arrives.
    EXPECT_EQ(127, fixture->getSensor(2)->type);
    EXPECT_EQ("PREFIX_NONE", fixture->getSensor(2)->prefix.name);
    // Short or set replies change nothing.
    fixture->parseResponse(get, C::DEVICE_INFO, Bytes(info.begin(), info.end() - 1));
    fixture->parseResponse(C::SET_COMMAND_RESPONSE, C::DEVICE_INFO, Bytes(19, 0));
    EXPECT_EQ(3, fixture->getSensorCount());
    // Byte 0 is the sensor index and byte 2 the unit. The text starts at the 14th byte, so these
    // 13 carry none.
    Bytes definition{2, 1, 99, 0x40, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    fixture->parseResponse(get, C::SENSOR_DEFINITION, definition);  // 13 bytes: nothing
    EXPECT_TRUE(fixture->getSensor(2)->description.empty());
    definition.push_back('T');
    fixture->parseResponse(get, C::SENSOR_DEFINITION, definition);
    EXPECT_EQ("T", fixture->getSensor(2)->description);
    EXPECT_EQ("UNITS_NONE", fixture->getSensor(2)->unit.name);  // unit 99 is no unit
    definition[0] = 3;
    definition.back() = 'U';
    fixture->parseResponse(get, C::SENSOR_DEFINITION, definition);  // sensor 3 of 3
    // With three sensors the last index is 2. Neither this reading of 1 nor the cut reading of 5
    // below may reach sensor 2, whose value stays 0.
    fixture->parseResponse(get, C::SENSOR_VALUE, {3, 0, 1, 0, 1, 0, 1, 0, 1});
    fixture->parseResponse(get, C::SENSOR_VALUE, {2, 0, 5, 0, 1, 0, 1, 0});  // 8 bytes
    EXPECT_EQ(0, fixture->getSensor(2)->presentValue);
    // Parameters are two bytes each: the first reply gives 0x0082 and its odd third byte is
    // dropped. The second adds 0x00E0 instead of replacing the list, which makes two.
    fixture->parseResponse(get, C::SUPPORTED_PARAMETERS, {0x00, 0x82, 0x00});
    fixture->parseResponse(get, C::SUPPORTED_PARAMETERS, {0x00, 0xE0});
    EXPECT_EQ(2, fixture->getSupportedParamCount());
    // Each status message takes nine bytes with the low byte of its id at offset 4, hence 4 and
    // 13. The last two of the 20 bytes form no whole message.
    Bytes statuses(20, 0);
    statuses[4] = 7;
    statuses[13] = 8;
    responder.statuses.clear();
    fixture->parseResponse(get, C::STATUS_MESSAGES, statuses);
    ASSERT_EQ(2u, fixture->getStatusMessageList().size());
    EXPECT_EQ(7, fixture->getStatusMessageList()[0].statusMessageId);
    EXPECT_EQ(8, fixture->getStatusMessageList()[1].statusMessageId);
    fixture->parseResponse(get, C::MANUFACTURER_LABEL, {'A', 'c', 'm', 'e', '!', 0, 0, 0});
    EXPECT_EQ("Acme!", fixture->getManufacturer());
    fixture->parseResponse(get, C::DMX_PERSONALITY_DESCRIPTION, {1, 0});
    fixture->parseResponse(get, C::DMX_PERSONALITY, {4});
    fixture->parseResponse(get, C::IDENTIFY_DEVICE, {});
    // Still the 1 from the DEVICE_INFO reply: a personality reply of one byte is too short for its
    // 4 to be taken.
    EXPECT_EQ(1, fixture->getCurrentDmxPersonality());
    // All zeros at full length is a valid reply, unlike the short one above, so it overwrites the
    // cache and removes the sensors.
    fixture->parseResponse(get, C::DEVICE_INFO, Bytes(19, 0));
    EXPECT_EQ(0, fixture->getSensorCount());
    EXPECT_EQ("0.0", fixture->getProtocolVersion());
}
