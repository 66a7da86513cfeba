/*
 * Pins the byte layout and the limits of the OrbNet packets without a network: packets are built
 * or written out as byte patterns, passed to the constant class's constructors and readers, and
 * compared byte for byte. Failures are judged by the return value together with the global last
 * error, which is why tests reset that error before a call whose error they check. The limit cases
 * mostly sit one byte or one count either side of a boundary, and length fields are set apart from
 * the real buffer size. The login test also has Python compute the signature independently.
 */
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampGenerator.h"
#include "Runtime/Qor_Object.h"
#include "common/OrbDevices/OrbNet/OrbNetBytes.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"

namespace {

using C = Qor_OrbNetConstant;
using OrbNetBytes::Bytes;
using OrbNetBytes::pattern;

// The last error is global and outlives the call that set it. Without this reset, a check could
// pass on an error left by an earlier case.
void clearError() { Qor_Object::setErrorD(Qor_Error_NoError, ""); }

// A versioned frame of the given total size whose length field says `length`.
Bytes versionedFrame(uint16_t opCode, uint16_t length, size_t size) {
    // length goes into the header as given while size fixes the real buffer, so the two can
    // disagree on purpose. The copy is bounded by the smaller size, and bytes after the header
    // stay zero.
    C::VersionedStampedHeader header(C::NetDevice_Parvo11A, opCode, C::NoStamp, 1, length);
    Bytes frame(size, 0);
    std::memcpy(frame.data(), &header, std::min(size, sizeof(header)));
    return frame;
}

}  // namespace

TEST(QorOrbNetConstant, FamilyOfReceivedBytes) {
    struct Case {
        // In a pattern, quoted text stands for its characters, bare pairs are hex bytes, and 00*10
        // repeats a byte ten times.
        std::string bytes;
        int expected;
    } cases[] = {
        {"'VORN_ALL' 00 00", C::NetDevice_All},    {"'Ostrel__' 01 00", C::NetDevice_Ek1},
        {"'Drune_U1' 00 00", C::NetDevice_Drune1}, {"'PARVO10A' 00 00", C::NetDevice_Parvo10A},
        {"'Varn__2A' c9 00", C::NetDevice_Varn2A}, {"'Parvo11X' 00 00", C::NetDevice_None},
        {"'parvo11a' 00 00", C::NetDevice_None},   {"00*10", C::NetDevice_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The family is told by the exact 8-byte name, case included: 'parvo11a' and 'Parvo11X'
        // give none, whereas the opcode after the name may vary.
        EXPECT_EQ(C::getNetDeviceTypeOfDatagram(pattern(c.bytes).data()), c.expected);
    }
    EXPECT_EQ(C::getNetDeviceTypeOfDatagram(nullptr), C::NetDevice_None);
    // The name matches, but 8 bytes lack the two opcode bytes of a 10-byte header, so it does not
    // count as a datagram.
    EXPECT_EQ(C::getNetDeviceTypeOfDatagram(pattern("'Parvo11A'").data(), 8), C::NetDevice_None);
    // A header built for no family reads back as no family.
    C::Header none(C::NetDevice_None, 26);
    EXPECT_EQ(C::getNetDeviceTypeOfDatagram(&none), C::NetDevice_None);
}

TEST(QorOrbNetConstant, TablesAgreeAndMapToDeviceTypes) {
    // Walks the whole enum range, so a family added to it needs its entry in both name tables.
    // Looking the name up again must return the same family, which also rules out two families
    // sharing a name.
    for (C::NetDeviceType type = C::NetDevice_All; type < C::NetDeviceTypeCount; type++) {
        EXPECT_EQ(std::memcmp(C::getKemId(type), C::OrbPoolBuffer[type].data(), 8), 0);
        EXPECT_EQ(C::getNetDeviceTypeOfDatagram(C::OrbPoolBuffer[type].data()), type);
    }
    // The address for everyone belongs to no single model, so it maps to Unknown, as do no family
    // and a bare number cast to the enum.
    EXPECT_EQ(C::DeviceTypeIdFromNetDeviceType(C::NetDevice_All), Qor_DeviceType_Unknown);
    EXPECT_EQ(C::DeviceTypeIdFromNetDeviceType(C::NetDevice_Drune1), 33);
    EXPECT_EQ(C::DeviceTypeIdFromNetDeviceType(C::NetDevice_Drune5A), 55);
    EXPECT_EQ(C::DeviceTypeIdFromNetDeviceType(C::NetDevice_Varn2A), 69);
    EXPECT_EQ(C::DeviceTypeIdFromNetDeviceType(C::NetDevice_None), Qor_DeviceType_Unknown);
    EXPECT_EQ(C::DeviceTypeIdFromNetDeviceType(static_cast<C::NetDeviceType>(12)),
              Qor_DeviceType_Unknown);
}

TEST(QorOrbNetConstant, HeaderTexts) {
    C::Header header(C::NetDevice_Parvo11A, C::OpGetDmxInfo);
    // The readable form is the name, '#' and the opcode in decimal; the raw form has the opcode as
    // a character, 26 being 0x1a.
    EXPECT_EQ(header.toString(), "Parvo11A#26");
    EXPECT_EQ(header.toRawString(), "Parvo11A\x1a");
    EXPECT_EQ(C::Header(C::NetDevice_None, 300).toString(), "#300");
    // 0x0100 is stored low byte first as 00 01, and the raw text ends at that zero, leaving the
    // name alone.
    EXPECT_EQ(C::Header(C::NetDevice_Parvo11A, 0x0100).toRawString(), "Parvo11A");
}

TEST(QorOrbNetConstant, StampsNeverRepeat) {
    Qor_OrbNetStampGenerator generator;
    // The expected values follow max(time, last stamp + 1). With 1002 given last, time 1001 yields
    // 1003, and the clock takes over again at 1500.
    EXPECT_EQ(generator.getStamp(1000), 1000u);
    EXPECT_EQ(generator.getStamp(1000), 1001u);
    // A third stamp in the same millisecond must not fall back onto the first.
    EXPECT_EQ(generator.getStamp(1000), 1002u);
    EXPECT_EQ(generator.getStamp(1001), 1003u);
    EXPECT_EQ(generator.getStamp(1500), 1500u);
    uint64_t first = generator.getStamp();
    EXPECT_GT(generator.getStamp(), first);
}

TEST(QorOrbNetConstant, ReadPacketRefusesShortOrMissingData) {
    C::TcpStatusReply reply;
    // 8 name bytes, 2 of opcode, 8 zeros and a 4-byte status make 22, exactly the reply's size, so
    // the 21 used below is one byte short.
    Bytes bytes = pattern("'Parvo11A' 0a 00 00*8 05 00 00 00");
    clearError();
    ASSERT_TRUE(C::readPacket(bytes.data(), bytes.size(), reply));
    // The unary plus passes a promoted copy: gtest takes its arguments by reference, which a
    // packed field cannot be bound to, and small integers then print as numbers.
    EXPECT_EQ(+reply.status, 5u);
    // A nonzero status is a failure and becomes the last error itself if it is a known code, as 5
    // is here; 500 is not and turns into UnknownError.
    EXPECT_FALSE(C::checkStatus(reply.status));
    EXPECT_EQ(Qor_GetLastError(), 5);
    EXPECT_FALSE(C::checkStatus(500));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_UnknownError);
    EXPECT_TRUE(C::checkStatus(0));

    clearError();
    EXPECT_FALSE(C::readPacket(bytes.data(), 21, reply));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_CommunicationError);
    // A null pointer is the caller's mistake and has its own error, whatever size is claimed with
    // it.
    EXPECT_FALSE(C::readPacket(nullptr, 100, reply));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_InvalidArgument);
}

TEST(QorOrbNetConstant, SendBufferFrames) {
    // Filled with 0xee so that the zeros expected after the header prove the rest of the buffer
    // was cleared: 10 + 590 = 600.
    std::vector<uint8_t> buffer(600, 0xee);
    ASSERT_TRUE(
        C::fillSendBufferFrame(buffer.data(), buffer.size(), C::NetDevice_Drune3A, C::OpQuit));
    EXPECT_EQ(OrbNetBytes::hex(buffer), OrbNetBytes::hex(pattern("'Drune_3A' 3c 00 00*590")));
    clearError();
    // Nine bytes cannot hold the 10-byte header.
    EXPECT_FALSE(C::fillSendBufferFrame(buffer.data(), 9, C::NetDevice_Drune3A, C::OpQuit));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_InvalidArgument);
}

TEST(QorOrbNetDeviceInfo, RecordVersionFollowsLength) {
    // name, password, firmware 123, product 0x0a0b0c0d, serial 0x11223344,
    // address 192.168.1.10, reserved, memory 0x200 KiB, busy, adapter 7, protocol 18, port.
    const std::string record4 =
        "'Dev1' 00*6 'pw' 00*8 7b 00 0d 0c 0b 0a 44 33 22 11 a8 c0 0a 01 99 99 00 02 00 00 01 07 "
        "12 00 00 00 5c 09";
    // The 10-byte header and 48-byte record make the full 58 bytes. The port is the last two, 5c
    // 09, which read low byte first give 0x095c = 2396.
    const Bytes reply = pattern("'Parvo11A' c9 00 " + record4);
    // The size alone selects the version. At 57 bytes half the port is missing, so the default
    // 2431 applies. The third version's bytes do include the 07 of the adapter, yet the id must
    // read 0. At 51 bytes the record ends with the busy byte, so the protocol is 0 too.
    struct Case {
        const char* name;
        size_t size;
        uint16_t port;
        uint8_t adapter;
        uint32_t protocol;
    } cases[] = {
        {"58 bytes: fourth version", 58, 2396, 7, 18},
        {"57 bytes: third version, port 2431", 57, 2431, 0, 18},
        {"56 bytes: third version", 56, 2431, 0, 18},
        {"51 bytes: second version", 51, 2431, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record's tail beyond the reply's size is not there.
        Bytes bytes(reply.begin(), reply.begin() + c.size);
        C::DeviceInfo4 info;
        // Fills the record with junk first, so a field the shorter versions lack has to be set by
        // the reader to pass; one left untouched would read 0xee.
        std::memset(static_cast<void*>(&info), 0xee, sizeof(info));
        ASSERT_TRUE(info.readPollReply(bytes.data(), bytes.size()));
        // The name field is 10 bytes and may have no terminator, so it is copied by length before
        // being compared as a C string.
        EXPECT_STREQ(std::string(info.name, 10).c_str(), "Dev1");
        EXPECT_EQ(+info.firmwareVersion, 123);
        EXPECT_EQ(+info.getBcdFirmwareVersion(), 0x123);
        EXPECT_EQ(+info.hwProductCode, 0x0a0b0c0du);
        EXPECT_EQ(+info.serialNumber, 0x11223344u);
        // The address is two 16-bit words, each low byte first: a8 c0 gives 0xc0a8 and 0a 01 gives
        // 0x010a, joined with the first word on top.
        EXPECT_EQ(+info.getAddress(), 0xc0a8010au);
        EXPECT_EQ(+info.memorySizeKiB, 0x200u);
        EXPECT_EQ(+info.busy, 1);
        EXPECT_EQ(+info.adapterId, c.adapter);
        EXPECT_EQ(+info.protocolVersion, c.protocol);
        EXPECT_EQ(+info.directPort, c.port);
    }
}

TEST(QorOrbNetDeviceInfo, FirmwareKeepsFourBcdDigits) {
    struct Case {
        uint16_t decimal;
        uint16_t bcd;
    };
    // 10.00 and up stay newer than 9.99; past 99.99 the newest word stands for them.
    const Case cases[] = {{0, 0x000},     {7, 0x007},      {123, 0x123},
                          {999, 0x999},   {1000, 0x1000},  {1234, 0x1234},
                          {9999, 0x9999}, {10000, 0x9999}, {65535, 0x9999}};
    for (const Case& c : cases) {
        C::DeviceInfo4 info{};
        info.firmwareVersion = c.decimal;
        // One decimal digit goes into each group of four bits: 1234 becomes 0x1234. A fifth digit
        // has no room in 16 bits, hence the ceiling at 9999.
        EXPECT_EQ(+info.getBcdFirmwareVersion(), +c.bcd) << c.decimal;
    }
}

TEST(QorOrbNetDeviceInfo, OldestRecordIsWidened) {
    // In this record firmware and product take one byte each, serial and memory two. Up to the
    // memory size it is 42 bytes long; the last ten zeros are extra.
    Bytes bytes =
        pattern("'Drune_U1' 01 00 'Old' 00*7 00*10 7b 05 34 12 0a 0b 00 00 99 99 40 00 00*10");
    C::DeviceInfo4 info;
    ASSERT_TRUE(info.readPollReply(bytes.data(), bytes.size()));
    // Each narrow field must land in its wider place: 7b gives 123, 05 gives product 5 and 34 12
    // gives serial 0x1234.
    EXPECT_EQ(+info.firmwareVersion, 123);
    EXPECT_EQ(+info.hwProductCode, 5u);
    EXPECT_EQ(+info.serialNumber, 0x1234u);
    EXPECT_EQ(+info.addressWordA, 0x0b0a);
    EXPECT_EQ(+info.getAddress(), 0u);  // word B is 0: the datagram's source counts
    EXPECT_EQ(+info.memorySizeKiB, 0x40u);
    // This record has neither a port nor a busy flag, so the reader supplies 2431 and 0.
    EXPECT_EQ(+info.directPort, 2431);
    EXPECT_EQ(+info.busy, 0);
}

TEST(QorOrbNetDeviceInfo, RepliesWithoutRecordAreRefused) {
    // 50 and 41 are one byte below the smallest record for their opcode, 51 and 42. The third case
    // is long enough but has the wrong opcode, and the last cannot even hold a header.
    struct Case {
        const char* name;
        uint16_t opCode;
        size_t size;
    } cases[] = {
        {"opcode 201, 50 bytes", C::OpPollReply, 50},
        {"opcode 1, 41 bytes", C::OpDeviceInfoV1, 41},
        {"other opcode", C::OpAlive, 58},
        {"shorter than a header", C::OpPollReply, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C::Header header(C::NetDevice_Parvo11A, c.opCode);
        Bytes bytes(c.size, 0);
        // Bounded by the case's size, because the 9-byte case is smaller than the header being
        // copied.
        std::memcpy(bytes.data(), &header, std::min(c.size, sizeof(header)));
        C::DeviceInfo4 info;
        clearError();
        EXPECT_FALSE(info.readPollReply(bytes.data(), bytes.size()));
        EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_CommunicationError);
    }
}

TEST(QorOrbNetLogin, AuthenticateSignsItsFirst82BytesWithTheProvisionedPrefix) {
    TestSecretsFile secrets;
    const Bytes prefix = Qor_ToolRunner::randomBytes(C::TcpAuthenticate::KeyPrefixSize, 42);
    secrets.set(C::TcpAuthenticate::KeyPrefixSecret, prefix);
    secrets.write();
    uint8_t salt[32];
    for (int i = 0; i < 32; ++i) salt[i] = uint8_t(0x80 + i);
    C::TcpAuthenticate request;
    // Standard error is captured around the signing alone, so that whatever it logs can be
    // searched for the key prefix and the password.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(C::TcpAuthenticate::create(0x0102030405060708ull, salt, std::string(40, 'L'),
                                           L"p\u00e4ss", request));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find(Qor_ToolRunner::toHex(prefix)), std::string::npos);
    EXPECT_EQ(log.find("p\xc3\xa4ss"), std::string::npos);

    Bytes bytes = OrbNetBytes::of(request);
    // The signed part is 8 name + 2 opcode + 8 stamp + 32 login + 32 salt = 82 bytes.
    Bytes head(bytes.begin(), bytes.begin() + 82);
    // The stamp is stored low byte first. The 40-letter login is cut to 31 letters and a closing
    // zero, so the field stays terminated.
    std::string expected = "'VORN_ALL' 48 00 08 07 06 05 04 03 02 01 4c*31 00";
    for (int i = 0; i < 32; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, " %02x", 0x80 + i);
        expected += byte;
    }
    EXPECT_EQ(OrbNetBytes::hex(head), OrbNetBytes::hex(pattern(expected)));

    // The layout has been checked by now; only the comparison of the signature needs Python.
    if (!Qor_ToolRunner::havePythonModule("hmac")) GTEST_SKIP() << "python3 missing";
    Qor_ToolRunner::TempDir dir;
    bool ok = false;
    std::string mac =
        Qor_ToolRunner::runPython(dir.path(),
                                  "import hmac, hashlib\n"
                                  "key = bytes.fromhex('" +
                                      Qor_ToolRunner::toHex(prefix) +
                                      "') + 'p\\u00e4ss'.encode('utf-8')\n"
                                      "msg = bytes.fromhex('" +
                                      Qor_ToolRunner::toHex(head) +
                                      "')\n"
                                      "print(hmac.new(key, msg, hashlib.sha256).hexdigest())\n",
                                  &ok);
    ASSERT_TRUE(ok);
    // 32 bytes are 64 hex digits; the cut drops the newline that print adds.
    EXPECT_EQ(Qor_ToolRunner::toHex(request.hmac, 32), mac.substr(0, 64));
}

TEST(QorOrbNetLogin, NoPrefixNoSignature) {
    // No built-in fallback: without the secret nothing is signed.
    TestSecretsFile secrets;
    // The secrets file exists and holds something, so the failure below comes from the missing
    // prefix and not from a missing file.
    secrets.set("other", {1, 2});
    secrets.write();
    const uint8_t salt[32] = {};
    C::TcpAuthenticate request;
    clearError();
    EXPECT_FALSE(C::TcpAuthenticate::create(1, salt, "admin", L"pw", request));
    EXPECT_NE(Qor_GetLastError(), Qor_Error_NoError);
    // A refused request must leave the signature field at zero rather than half filled.
    EXPECT_EQ(OrbNetBytes::hex(Bytes(request.hmac, request.hmac + 32)),
              OrbNetBytes::hex(Bytes(32)));

    secrets.set(C::TcpAuthenticate::KeyPrefixSecret, Bytes(14, 7));  // one byte short
    secrets.write();
    clearError();
    // A prefix of the wrong length is refused with InvalidArgument, not used as it is.
    EXPECT_FALSE(C::TcpAuthenticate::create(1, salt, "admin", L"pw", request));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_InvalidArgument);
}

TEST(QorOrbNetDeviceInfo, TextForLogsLeavesThePasswordOut) {
    Bytes reply = pattern(
        "'Parvo11A' c9 00 'Lobby' 00*5 'hunter2' 00*3 7b 00 04 00 00 00 "
        "39 30 00 00 c8 0a 02 01 00 00 00 01 00 00 01 05 02 00 00 00 5c 09");
    // Guards the hand-written pattern: one byte fewer would be read as an older version, and the
    // port in the expected text would be 2431.
    ASSERT_EQ(reply.size(), 58u);
    C::DeviceInfo4 info;
    ASSERT_TRUE(info.readPollReply(reply.data(), reply.size()));
    const std::string text = info.toString();
    EXPECT_EQ(text,
              "\"Lobby\" firmware 123 product 4 serial 12345 address 10.200.1.2 port 2396 busy");
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
}

TEST(QorOrbNetDmx, CountersOfTheDmxDatagrams) {
    uint8_t counter = 254;
    std::vector<uint8_t> seen;
    for (int i = 0; i < 4; ++i) {
        // The constructor takes the counter by reference, puts its current value into the frame
        // and advances it. Being 8 bits wide, it goes from 255 to 0.
        C::DatagramSendCryptDmx frame(C::NetDevice_Parvo11A, 1, 0, 100, counter, 0, nullptr, 0, 7);
        seen.push_back(frame.frameCounter);
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{254, 255, 0, 1}));

    uint16_t sequence = 0;
    // Returns the current number and steps the variable. After 0xFFFF it goes to 1, so a 0 cannot
    // come back after a wrap.
    EXPECT_EQ(C::KemSequencedDmx::takeSequence(sequence), 0);
    EXPECT_EQ(sequence, 1);
    sequence = 0xFFFF;
    EXPECT_EQ(C::KemSequencedDmx::takeSequence(sequence), 0xFFFF);
    EXPECT_EQ(sequence, 1);  // 0 is only ever the first
}

TEST(QorOrbNetDmx, EncryptionCoversBytes32To575) {
    // Has just the one member that encrypt calls. Inverting the bits makes each touched byte
    // differ from its original, and calls counts buffers, not invocations.
    struct InvertingCipher {
        size_t calls = 0;
        bool encryptFrames(uint8_t* const* buffers, size_t count, uint32_t length) {
            for (size_t b = 0; b < count; ++b, ++calls)
                for (size_t i = 0; i < length; ++i) buffers[b][i] ^= 0xff;
            return true;
        }
    } cipher;
    uint8_t counter = 0;
    std::vector<uint8_t> values(512, 0x0f);
    C::DatagramSendCryptDmx frame(C::NetDevice_Parvo11A, 0x0102030405060708ull, 1, 100, counter, 0,
                                  values.data(), values.size(), 0x55);
    Bytes clear = OrbNetBytes::of(frame);
    ASSERT_TRUE(frame.encrypt(&cipher));
    Bytes sealed = OrbNetBytes::of(frame);
    EXPECT_EQ(cipher.calls, 1u);
    EXPECT_TRUE(std::equal(clear.begin(), clear.begin() + 32, sealed.begin()));
    // ~ promotes its operand to int, so the result is cut back to a byte before the comparison.
    for (size_t i = 32; i < clear.size(); ++i) ASSERT_EQ(sealed[i], uint8_t(~clear[i])) << i;
    // The cast gives the null pointer a cipher type, which the call cannot deduce from nullptr
    // alone. With no cipher, encrypt must report failure.
    EXPECT_FALSE(frame.encrypt(static_cast<InvertingCipher*>(nullptr)));
}

TEST(QorOrbNetDali, AnswerStatus) {
    struct Case {
        uint16_t address;
        uint32_t status;
        bool ok;
        int error;
    } cases[] = {
        {0x21, 0, true, 0},      {0x21, 143, true, 0},
        {0x21, 144, false, 144}, {0x21, 145, false, 145},
        {0x21, 7, false, 0},     {0x22, 0, false, Qor_Error_Qor_CommunicationError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        C::TcpDaliAnswer answer;
        answer.answer = 0x5c;
        answer.address = c.address;
        answer.status = c.status;
        uint8_t byte = 0;
        clearError();
        EXPECT_EQ(answer.evaluate(0x21, byte), c.ok);
        EXPECT_EQ(Qor_GetLastError(), c.error);
        // The answer byte is handed over on success only; otherwise the caller's 0 stays.
        EXPECT_EQ(byte, c.ok ? 0x5c : 0);
    }
}

TEST(QorOrbNetPorts, InputEventData) {
    // Starts non-empty, so the empty result shows that old contents are cleared. A length of 22 is
    // the header alone: an event without data.
    std::vector<uint8_t> data{1};
    Bytes event = versionedFrame(C::OpIoInputEvent, 22, 22);
    ASSERT_TRUE(C::TcpIoPort::readInputEvent(event.data(), event.size(), data));
    EXPECT_TRUE(data.empty());

    // The length field, not the buffer, sets the end: 25 - 22 = 3 data bytes, and the last five of
    // the 30 are ignored.
    event = versionedFrame(C::OpIoInputEvent, 25, 30);
    event[22] = 7;
    event[24] = 9;
    ASSERT_TRUE(C::TcpIoPort::readInputEvent(event.data(), event.size(), data));
    EXPECT_EQ(data, (std::vector<uint8_t>{7, 0, 9}));

    // 31 claims more than the 30 bytes received. 0 and 21 are below the 22-byte header, where
    // subtracting the header unsigned would wrap to a huge data size.
    for (uint16_t length : {uint16_t(31), uint16_t(0), uint16_t(21)}) {
        SCOPED_TRACE(length);
        event = versionedFrame(C::OpIoInputEvent, length, 30);
        clearError();
        EXPECT_FALSE(C::TcpIoPort::readInputEvent(event.data(), event.size(), data));
        EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_CommunicationError);
        EXPECT_TRUE(data.empty());
    }
}

TEST(QorOrbNetRemoteControl, SceneStatusEntries) {
    // identifier 3, 4 entries: tag 0 = 0x11, tag 3 = 48-bit, tag 7 = four raw bytes, tag 12 alone.
    Bytes body = pattern("03 00 04 00 11 03 01 02 03 04 05 06 07 aa bb cc dd 0c");
    // The length field counts header and body: 22 + 19 = 41.
    Bytes reply = versionedFrame(C::OpSceneStatus, uint16_t(22 + body.size()), 22);
    reply.insert(reply.end(), body.begin(), body.end());
    std::vector<C::SceneStatusReplyUnsized::Entry> entries;
    ASSERT_TRUE(C::SceneStatusReplyUnsized::readEntries(reply.data(), reply.size(), entries));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(+entries[0].tag, 0);
    EXPECT_EQ(+entries[0].value, 0x11u);
    // The six bytes 01 to 06 are read low byte first into a 64-bit value.
    EXPECT_EQ(+entries[1].value, 0x060504030201ull);
    EXPECT_EQ(+entries[2].tag, 7);
    EXPECT_EQ(OrbNetBytes::hex(Bytes(entries[2].raw, entries[2].raw + 4)), "aa bb cc dd");
    EXPECT_EQ(+entries[3].tag, 12);

    // The last entry cut short by the length field: the earlier ones are kept.
    Bytes cut = reply;
    uint16_t shorter = uint16_t(reply.size() - 3);
    // Overwrites the length field at byte 20 with 38. The third entry's tag is at byte 35 and its
    // four raw bytes need 36 to 39, so it no longer fits and two entries remain.
    std::memcpy(&cut[20], &shorter, 2);
    clearError();
    EXPECT_FALSE(C::SceneStatusReplyUnsized::readEntries(cut.data(), cut.size(), entries));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_CommunicationError);
    EXPECT_EQ(entries.size(), 2u);
    // A length field beyond the received bytes.
    EXPECT_FALSE(C::SceneStatusReplyUnsized::readEntries(reply.data(), reply.size() - 1, entries));
}

TEST(QorOrbNetStorage, OldFileMarkersAndNames) {
    std::vector<int> markers;
    for (unsigned n : {0u, 1u, 2u, 63u, 64u, 65u})
        markers.push_back(C::KemFileChunk::writeMarker(n));
    // The first chunk is marked 0; after that the marker is 2 * (n modulo 64) + 1. So 63 gives
    // 127, 64 falls back to 1, not 0, and 65 gives 3.
    EXPECT_EQ(markers, (std::vector<int>{0, 3, 5, 127, 1, 3}));

    C::KemFileChunk chunk;
    C::KemFileChunkBugOpCode old;
    clearError();
    // The name field takes 32 characters without needing a terminator. A 33rd is refused in both
    // chunk layouts instead of being cut.
    EXPECT_TRUE(
        chunk.fill(C::NetDevice_Parvo7B, C::OpWriteFileChunk, std::string(32, 'n'), 0, nullptr, 0));
    EXPECT_FALSE(
        chunk.fill(C::NetDevice_Parvo7B, C::OpWriteFileChunk, std::string(33, 'n'), 0, nullptr, 0));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_UsageError);
    clearError();
    EXPECT_FALSE(old.fill(C::NetDevice_Parvo7B, 30, std::string(33, 'n'), 0, nullptr, 0));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_UsageError);

    EXPECT_EQ(C::Ek1ShowFrame::chunkCountOf(791), 1);
    // The count is size / 792 + 1, so a show that exactly fills its chunks gets one more: 791
    // gives 1 and 792 gives 2.
    EXPECT_EQ(C::Ek1ShowFrame::chunkCountOf(792), 2);
    std::vector<uint8_t> show(792, 1);
    // Chunk 1 of a 792-byte show is that extra one: it has no show bytes left, so its data must be
    // zeros.
    C::Ek1ShowFrame last(C::NetDevice_Ek1, 30, 1, show.data(), show.size());
    EXPECT_EQ(+last.chunkCount, 2);
    EXPECT_TRUE(
        std::all_of(std::begin(last.data), std::end(last.data), [](uint8_t b) { return b == 0; }));
}

TEST(QorOrbNetServices, PeripheralIdentifiers) {
    // Builds at least 28 bytes so the fixed fields at 22 to 27 can be written, then cuts to the
    // wanted size, which may be 27. From byte 28 on, each byte holds its own index.
    auto reply = [](uint8_t component, uint32_t status, uint8_t count, size_t size) {
        Bytes bytes =
            versionedFrame(C::OpGetPeripheralUidInfo, uint16_t(size), std::max<size_t>(size, 28));
        bytes[22] = component;
        std::memcpy(&bytes[23], &status, 4);
        bytes[27] = count;
        for (size_t i = 28; i < size; ++i) bytes[i] = uint8_t(i);
        bytes.resize(size);
        return bytes;
    };
    std::vector<uint32_t> ids;
    Bytes good = reply(3, 0, 2, 36);
    // Two identifiers of 4 bytes after a 28-byte head make 36. The first covers bytes 0x1c to
    // 0x1f, read low byte first as 0x1f1e1d1c.
    ASSERT_TRUE(C::TcpPeripheralUidReply::readIdentifiers(good.data(), good.size(), 3, ids));
    EXPECT_EQ(ids, (std::vector<uint32_t>{0x1f1e1d1c, 0x23222120}));

    // Three identifiers would need 28 + 12 = 40 bytes, not 36. The 65 would fit, as 28 + 260 = 288
    // is under 300, so that case tests the limit of 64 by itself. Status 29 must come back as its
    // own error, not as a communication error.
    struct Case {
        const char* name;
        Bytes bytes;
        int error;
    } cases[] = {
        {"another component", reply(4, 0, 2, 36), Qor_Error_Qor_CommunicationError},
        {"more identifiers than received", reply(3, 0, 3, 36), Qor_Error_Qor_CommunicationError},
        {"more than 64 identifiers", reply(3, 0, 65, 300), Qor_Error_Qor_CommunicationError},
        {"status", reply(3, 29, 0, 28), Qor_Error_TryAgain},
        {"short head", reply(3, 0, 0, 27), Qor_Error_Qor_CommunicationError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearError();
        EXPECT_FALSE(
            C::TcpPeripheralUidReply::readIdentifiers(c.bytes.data(), c.bytes.size(), 3, ids));
        EXPECT_EQ(Qor_GetLastError(), c.error);
        // ids is shared by the cases and still holds two values from the good reply at first, so a
        // refusal has to empty it.
        EXPECT_TRUE(ids.empty());
    }
}

TEST(QorOrbNetServices, AtTextStaysWithinTheReceivedBytes) {
    Bytes frame = pattern("'Parvo11A' 80 00 ff*8 00 00 00 00 'OK' 0d 0a 00 'junk'");
    // The text starts at byte 22 and ends at the first zero, leaving out what follows it. Without
    // a zero, as in the next frame, the received size ends it.
    EXPECT_EQ(C::TcpAtText::readText(frame.data(), frame.size()), "OK\r\n");
    Bytes unterminated = pattern("'Parvo11A' 80 00 ff*8 00 00 00 00 'READY'");
    EXPECT_EQ(C::TcpAtText::readText(unterminated.data(), unterminated.size()), "READY");
    EXPECT_EQ(C::TcpAtText::readText(frame.data(), 22), "");
    EXPECT_EQ(C::TcpAtText::readText(nullptr, 100), "");
}

TEST(QorOrbNetSizes, TransfersThatDoNotFitAreRefusedNotCut) {
    clearError();
    // 256 is the largest size that fits, and a check that passes must leave the last error
    // untouched.
    EXPECT_TRUE(C::TcpRdmSendOverOrbNet::fits(256));
    EXPECT_TRUE(C::TcpUsbOverOrbNet::fits(0x40, 256));
    // A device-to-host request sends no data: its length only asks.
    EXPECT_TRUE(C::TcpUsbOverOrbNet::fits(0xC0, 300));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_NoError);

    // A constructor cannot return a failure, so it shows in the last error and in a length of 0:
    // nothing is sent in part.
    C::TcpRdmSendOverOrbNet rdm(C::NetDevice_Parvo11A, 1, 0, std::vector<uint8_t>(300, 1));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(+rdm.frameLength, 0);
    clearError();
    EXPECT_FALSE(C::TcpRdmSendOverOrbNet::fits(257));
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_OutOfBoundsParameter);

    clearError();
    std::vector<uint8_t> out(300, 2);
    // 0x40 has the direction bit, 0x80, clear, so this request does carry its 300 bytes and is too
    // long. The same size passed above with 0xC0.
    C::TcpUsbOverOrbNet usb(C::NetDevice_Parvo11A, 1, 0, 0, 0, 0x40, 1, 0, 0, out.data(), 300);
    EXPECT_EQ(Qor_GetLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(+usb.length, 0);
}

TEST(QorOrbNetReaders, LengthsAndCountsAreCheckedAgainstTheBytesReceived) {
    // Each reader on a good packet and on packets whose length or count field
    // claims more than what arrived.
    auto sectorReply = [](uint32_t sectorSize, uint16_t length, size_t size) {
        Bytes bytes = versionedFrame(C::OpMultiDiskRead, length, size);
        // The sector size is at byte 28 and the data follows a 36-byte head: 36 + 512 = 548.
        std::memcpy(&bytes[28], &sectorSize, 4);
        return bytes;
    };
    auto showReply = [](uint16_t returned, size_t size) {
        Bytes bytes(size, 0);
        std::memcpy(&bytes[22], &returned, 2);
        return bytes;
    };
    auto fileChunk = [](uint16_t count, size_t offset, size_t size) {
        Bytes bytes(size, 0);
        // The offset is a parameter because the count sits at 44 in one chunk layout and at 42 in
        // the older one.
        std::memcpy(&bytes[offset], &count, 2);
        return bytes;
    };
    auto rdmAnswer = [](uint16_t count) {
        Bytes bytes(sizeof(C::TcpRdmAnswer), 0);
        std::memcpy(&bytes[278], &count, 2);
        return bytes;
    };
    auto ek1Answer = [](uint16_t count, size_t size) {
        Bytes bytes(size, 0);
        std::memcpy(&bytes[10], &count, 2);
        return bytes;
    };
    using Reader = std::function<bool(const Bytes&, std::vector<uint8_t>&)>;
    // The adapters give six readers one signature so that a single table can drive them; the heads
    // they fill are dropped.
    const Reader sector = [](const Bytes& b, std::vector<uint8_t>& out) {
        C::TcpMultiDiskReadReply head;
        return C::TcpMultiDiskReadReply::readSector(b.data(), b.size(), head, out);
    };
    const Reader show = [](const Bytes& b, std::vector<uint8_t>& out) {
        C::TcpReadShowReply head;
        // Asks for 100 bytes, so a reply returning 512 must yield 100.
        return C::TcpReadShowReply::readData(b.data(), b.size(), 100, head, out);
    };
    const Reader file = [](const Bytes& b, std::vector<uint8_t>& out) {
        return C::KemFileChunk::readData(b.data(), b.size(), out);
    };
    const Reader oldFile = [](const Bytes& b, std::vector<uint8_t>& out) {
        return C::KemFileChunkBugOpCode::readData(b.data(), b.size(), out);
    };
    const Reader rdm = [](const Bytes& b, std::vector<uint8_t>& out) {
        C::TcpRdmAnswer answer;
        return C::TcpRdmAnswer::read(b.data(), b.size(), answer, out);
    };
    const Reader ek1Later = [](const Bytes& b, std::vector<uint8_t>& out) {
        uint16_t chunks = 0;
        return C::Ek1ShowFrame::readAnswer(b.data(), b.size(), false, chunks, out);
    };
    struct Case {
        const char* name;
        // Held by reference, so the named readers above must outlive the table.
        const Reader& read;
        // The refusals sit close to the limits. The older chunk needs 42 + 2 + 512 = 556 bytes,
        // and 555 fails. Show data of 40 after a 24-byte head needs 64, not 60. With the sector
        // size 0xFFFFFFFF, adding the 36-byte head in 32 bits would wrap to 35 and seem to fit.
        Bytes bytes;
        bool ok;
        size_t dataSize;
    } cases[] = {
        {"sector of 512", sector, sectorReply(512, 548, 548), true, 512},
        {"sector size past the length field", sector, sectorReply(600, 548, 548), false, 0},
        {"sector size of 4 GiB", sector, sectorReply(0xFFFFFFFF, 548, 548), false, 0},
        {"length field past the bytes", sector, sectorReply(512, 548, 547), false, 0},
        {"length field 0", sector, sectorReply(0, 0, 548), false, 0},
        {"show data cut to what was wanted", show, showReply(512, 536), true, 100},
        {"show data past the bytes", show, showReply(40, 60), false, 0},
        {"show count above 512", show, showReply(513, 600), false, 0},
        {"show head only", show, showReply(0, 24), true, 0},
        {"file chunk", file, fileChunk(276, 44, 560), true, 276},
        {"file count above 512", file, fileChunk(513, 44, 1200), false, 0},
        {"file count past the bytes", file, fileChunk(20, 44, 60), false, 0},
        {"older file chunk", oldFile, fileChunk(512, 42, 556), true, 512},
        {"older file count past the bytes", oldFile, fileChunk(512, 42, 555), false, 0},
        {"RDM answer", rdm, rdmAnswer(256), true, 256},
        {"RDM count above 256", rdm, rdmAnswer(257), false, 0},
        {"RDM answer short", rdm, Bytes(279, 0), false, 0},
        {"Ek1 later answer", ek1Later, ek1Answer(100, 1022), true, 100},
        {"Ek1 count past the chunk", ek1Later, ek1Answer(793, 1022), false, 0},
        {"Ek1 answer short", ek1Later, ek1Answer(100, 50), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearError();
        // Starts with one byte, so a size of 0 shows that the reader cleared it, both on refusal
        // and for a reply without data.
        std::vector<uint8_t> out{9};
        EXPECT_EQ(c.read(c.bytes, out), c.ok);
        EXPECT_EQ(out.size(), c.dataSize);
        if (!c.ok) {
            EXPECT_EQ(Qor_GetLastError(), Qor_Error_Qor_CommunicationError);
        }
    }
}
