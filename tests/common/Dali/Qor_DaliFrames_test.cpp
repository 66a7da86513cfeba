/*
 * Checks the lowest layer, where an address form, a number and a command become one 16-bit forward
 * frame, and where the status of the reply becomes a result and a last error. The calls go in
 * through Qor_Dali, and the test transport logs what comes out or supplies a chosen reply. The
 * last error is shared by all objects and outlives a call, so a test must set it before it can
 * show that a call left it alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Dali/Qor_Dali.h"
#include "Runtime/Qor_Object.h"
#include "support/Dali/TestDaliTransport.h"

namespace {

using T = Qor_DaliTypeAndConstant;

// The high byte of frame is the address or special command, the low byte the command or data. The
// device type travels beside the frame, not inside it.
struct FrameCase {
    const char* name;
    std::function<bool(Qor_Dali&, uint8_t&)> send;
    uint16_t frame;
    uint8_t deviceType;
};

TEST(DaliFrames, AddressFormsCommandsAndSpecialCommandsComposeTheForwardFrame) {
    const FrameCase cases[] = {
        {"query present to short address 5",
         [](Qor_Dali& d, uint8_t& a) {
             // A short address is doubled and the lowest bit set for a command: 5 * 2 + 1 = 0x0B,
             // then 145 = 0x91.
             return d.sendDaliRequest(0, T::Address_Individual, 5, 145, a);
         },
         0x0B91, 0},
        {"direct arc power 200 to 5",
         [](Qor_Dali& d, uint8_t& a) { return d.sendValueDaliRequest(0, 0x0A, 200, a); }, 0x0AC8,
         0},
        {"group 3 command",
         [](Qor_Dali& d, uint8_t& a) { return d.sendDaliRequest(0, T::Address_Group, 3, 5, a); },
         0x8705, 0},
        {"broadcast command",
         [](Qor_Dali& d, uint8_t& a) {
             return d.sendDaliRequest(0, T::Address_Broadcast, 0, 5, a);
         },
         0xFF05, 0},
        {"broadcast arc power",
         [](Qor_Dali& d, uint8_t& a) { return d.sendValueDaliRequest(0, 0xFE, 100, a); }, 0xFE64,
         0},
        {"unknown address form keeps the byte",
         [](Qor_Dali& d, uint8_t& a) {
             // A form outside the known ones is not shifted: 0x18 stays as it is and just gains
             // the command bit, giving 0x19.
             return d.sendDaliRequest(0, static_cast<T::Address_type>(7), 0x18, 0, a);
         },
         0x1900, 0},
        {"address byte given as is",
         [](Qor_Dali& d, uint8_t& a) { return d.sendDaliRequest(0, 0x18, 0, a); }, 0x1900, 0},
        {"device type 8 command",
         [](Qor_Dali& d, uint8_t& a) {
             // An extended command is still a single logged request, with type 8 in its own field:
             // address 1 gives 0x03 and command 231 gives 0xE7.
             return d.sendDaliRequest(0, 8, T::Address_Individual, 1, 231, a);
         },
         0x03E7, 8},
        {"DTR0 7",
         [](Qor_Dali& d, uint8_t& a) { return d.sendSpecialDaliRequest(0, T::Special_Dtr0, 7, a); },
         0xA307, 0},
        {"INITIALISE unaddressed gear",
         [](Qor_Dali& d, uint8_t& a) {
             // A special command brings its own first byte, so no address is encoded. Data 255
             // limits INITIALISE to gear without a short address.
             return d.sendSpecialDaliRequest(0, T::Special_Initialise, 255, a);
         },
         0xA5FF, 0},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new transport per case starts with an empty log, so the count of one below belongs to
        // this call.
        TestDaliTransport dali;
        uint8_t answer = 0;
        EXPECT_TRUE(c.send(dali, answer));
        ASSERT_EQ(dali.requests.size(), 1u);
        EXPECT_EQ(dali.requests[0].frame, c.frame);
        EXPECT_EQ(dali.requests[0].deviceType, c.deviceType);
    }
}

// 64 and 16 are the first values past the valid ranges 0 to 63 and 0 to 15. Unchecked, they would
// spill into the bits that mark other address forms.
TEST(DaliFrames, ShortAddressOrGroupOutOfRangeIsRefusedBeforeAnythingIsSent) {
    TestDaliTransport dali;
    uint8_t answer = 0;
    EXPECT_FALSE(dali.sendDaliRequest(0, T::Address_Individual, 64, 0, answer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_FALSE(dali.sendDaliRequest(0, T::Address_Group, 16, 0, answer));
    EXPECT_TRUE(dali.requests.empty());
}

TEST(DaliFrames, RequestStatusDecidesTheResultAndTheLastError) {
    struct Case {
        uint32_t status;
        bool result;
        Qor_ErrorCode error;
    };
    // 143 is the last status that counts as success. From 144 on the call fails, but just 144 and
    // 145 set an error of their own; the other two failing values leave the previous error
    // standing.
    const Case cases[] = {{0, true, Qor_Error_Qor_TimeOut},
                          {143, true, Qor_Error_Qor_TimeOut},
                          {144, false, Qor_Error_DALI_AnswerTooEarly},
                          {145, false, Qor_Error_DALI_BadAnswerFrame},
                          {146, false, Qor_Error_Qor_TimeOut},
                          {0xFFFFFFFF, false, Qor_Error_Qor_TimeOut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TestDaliTransport dali;
        // The first field false means the request is not dropped: the caller gets this status
        // together with answer 0xAB.
        dali.fault = [&](const TestDaliTransport::Request&) {
            return TestDaliTransport::Fault{false, {c.status, 0xAB}};
        };
        // Resets the shared error, so that the value left by the previous case cannot be mistaken
        // for this one's.
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "");
        uint8_t answer = 0;
        EXPECT_EQ(dali.sendDaliRequest(0, 0x0A, 160, answer), c.result);
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
        // The answer byte is passed on even when the status makes the call fail, so callers have
        // to look at the result first.
        EXPECT_EQ(answer, 0xAB);
    }
}

TEST(DaliFrames, InterfaceIsTypeTwentyWithItsLines) {
    TestDaliTransport dali(2);
    Qor_DaliInterface& interface = dali;
    EXPECT_EQ(interface.getInterfaceName(), "DaliInterface");
    EXPECT_EQ(interface.getInterfaceType(), Qor_InterfaceType_Dali);
    ASSERT_EQ(interface.getDalioutCount(), 2);
    EXPECT_EQ(interface.getDalioutUniverse(1)->getDaliUniverse(), 1);
    // Lines are numbered from 0, so with two lines index 2 is already out of range and yields
    // null.
    EXPECT_EQ(interface.getDalioutUniverse(2), nullptr);
}

}  // namespace
