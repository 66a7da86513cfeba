// The OrbNet device emulator driven with raw sockets, so that the device side
// later tests rely on is itself checked against hand-written bytes, nettle's
// HMAC and python3-cryptography's P-256 and AES.
#include <gtest/gtest.h>
#include <nettle/hmac.h>
#include <signal.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

#include "common/OrbDevices/OrbNet/Emulator/OrbNetEmulatorSockets.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Network/TestNetNamespace.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_ToolRunner.h"

using namespace EmulatorTest;
using Settings = OrbNetEmulatorProcess::Settings;

namespace {
const uint64_t kStamp = 0x1122334455667788ull;

// Every test has an address of its own, so that tests may run side by side.
std::unique_ptr<OrbNetEmulatorProcess> start(const Settings& settings) {
    auto emulator = std::make_unique<OrbNetEmulatorProcess>(settings);
    EXPECT_TRUE(emulator->waitReady()) << emulator->errors();
    return emulator;
}

Bytes pollRecord(const std::string& family) {
    Bytes poll = frame(family, 0, 14);
    put32(poll, 10, 18);
    return poll;
}

Bytes hmacSha256(const Bytes& key, const Bytes& data) {
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, key.size(), key.data());
    hmac_sha256_update(&context, data.size(), data.data());
    Bytes mac(SHA256_DIGEST_SIZE);
    hmac_sha256_digest(&context, mac.size(), mac.data());
    return mac;
}

// A direct connection to an emulator that needs no login.
struct Connected {
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    Tcp tcp;
};

void connectOpen(Connected& to, const std::string& address, Settings extra = {}) {
    Settings settings = {{"address", address}, {"tcp-port", "2431"}, {"require-login", "0"}};
    settings.insert(settings.end(), extra.begin(), extra.end());
    to.emulator = start(settings);
    ASSERT_TRUE(to.tcp.connectTo(address, 2431));
}
}  // namespace

TEST(OrbNetEmulator, AnswersDiscoveryPollsInEachRecordForm) {
    struct Case {
        int version;
        uint16_t opCode;
        size_t size;
    } cases[] = {{1, 1, 42}, {2, 201, 51}, {3, 201, 56}, {4, 201, 58}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string address = "127.0.77." + std::to_string(10 + c.version);
        auto emulator = start({{"address", address},
                               {"family", "Parvo11B"},
                               {"serial", "70000"},
                               {"name", "Stage left"},
                               {"record-version", std::to_string(c.version)}});
        Udp host;
        host.send(pollRecord("Drune_3A"), address);  // another family: not for us
        EXPECT_TRUE(host.receive(200).empty());
        host.send(pollRecord("VORN_ALL"), address);
        std::string from;
        const Bytes reply = host.receive(2000, &from);
        ASSERT_EQ(c.size, reply.size());
        EXPECT_EQ(address, from);
        EXPECT_EQ(0, std::memcmp(reply.data(), "Parvo11B", 8));
        EXPECT_EQ(c.opCode, get16(reply, 8));
        EXPECT_EQ(0, std::memcmp(&reply[10], "Stage left", 10));
        // Serial and the address words (127.0 / 77.x, first octet high).
        const size_t serialAt = c.version == 1 ? 32 : 36, wordsAt = c.version == 1 ? 34 : 40;
        EXPECT_EQ(c.version == 1 ? 70000u & 0xFFFF : 70000u,
                  c.version == 1 ? get16(reply, serialAt) : get32(reply, serialAt));
        EXPECT_EQ(0x7F00, get16(reply, wordsAt));
        EXPECT_EQ(77 * 256 + 10 + c.version, get16(reply, wordsAt + 2));
        if (c.version == 4) {
            EXPECT_EQ(2431, get16(reply, 56));
        }
        // The same family id asked for directly is answered too.
        host.send(pollRecord("Parvo11B"), address);
        EXPECT_EQ(c.size, host.receive(2000).size());
    }
}

TEST(OrbNetEmulator, DropsBadDatagramsAndKeepsAnswering) {
    const std::string address = "127.0.77.20";
    auto emulator = start({{"address", address}, {"record-address", "none"}});
    Udp host;
    host.send(Bytes(5, 0x41), address);
    host.send(Bytes(9, 0x56), address);
    host.send(frame("Parvo11A", 23, 527), address);    // one byte short of a DMX frame
    host.send(frame("Parvo11A", 999, 1400), address);  // oversized, unknown opcode
    host.send(frame("NOBODY__", 0, 14), address);
    host.send(frame("Parvo11A", 0, 12), address);  // a poll cut short
    host.send(pollRecord("VORN_ALL"), address);
    const Bytes reply = host.receive(2000);
    ASSERT_EQ(58u, reply.size());
    EXPECT_EQ(0u, get32(reply, 40));  // no address in the record: the sender counts

    EXPECT_TRUE(emulator->waitForRecord("bad", {{"reason", "short-poll"}}, 2000));
    EXPECT_EQ(4u, emulator->records("bad").size());
    EXPECT_EQ(1u, emulator->records("udp-foreign").size());
    EXPECT_TRUE(emulator->waitForRecord("udp-in", {{"op", "999"}, {"unhandled", "1"}}, 100));

    // Discovery replies made malformed on purpose, once each.
    for (const char* fault :
         {"short via=udp op=0 param=50 count=1", "oversized via=udp op=0 param=1000 count=1"}) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(emulator->commandOk(std::string("fault ") + fault));
        host.send(pollRecord("VORN_ALL"), address);
        EXPECT_EQ(std::string(fault).find("short") == 0 ? 50u : 1058u, host.receive(2000).size());
    }

    // The malformed-frame mode sends bounded garbage to the host it knows.
    EXPECT_EQ("ok 200", emulator->command("fuzz-udp 200 7"));
    size_t received = 0;
    while (!host.receive(300).empty()) ++received;
    EXPECT_GT(received, 0u);
    host.send(pollRecord("VORN_ALL"), address);
    EXPECT_EQ(58u, host.receive(2000).size());
}

TEST(OrbNetEmulator, ConnectsBackFromItsOwnAddressWhenAsked) {
    const std::string address = "127.0.77.30";
    auto emulator = start({{"address", address}, {"serial", "4242"}});
    Listener server("127.0.0.1");
    Udp host;
    Bytes request = frame("Parvo11A", 7, 16);
    put16(request, 10, 0x7F00);  // 127.0
    put16(request, 12, 0x0001);  // 0.1
    put16(request, 14, server.port());

    // The first request is lost, as the host's retries expect.
    ASSERT_TRUE(emulator->commandOk("fault silence op=7 count=1"));
    host.send(request, address);
    EXPECT_EQ(-1, server.accept(300, nullptr));
    host.send(request, address);
    std::string peer;
    Tcp device(server.accept(2000, &peer));
    ASSERT_GE(device.fd(), 0);
    EXPECT_EQ(address, peer);

    // No login on a reverse connection: device information and alive at once.
    ASSERT_TRUE(device.send(pollRecord("Parvo11A")));
    const Bytes info = device.read(58, 2000);
    ASSERT_EQ(58u, info.size());
    EXPECT_EQ(201, get16(info, 8));
    EXPECT_EQ(4242u, get32(info, 36));
    ASSERT_TRUE(device.send(frame("Parvo11A", 18, 18, kStamp)));
    EXPECT_EQ(frame("Parvo11A", 18, 18, kStamp), device.read(18, 2000));
    // The 42-byte ping gets an 18-byte echo, the TCP poll a poll reply; a keep-alive
    // padded to the send buffer gets nothing.
    ASSERT_TRUE(device.send(frame("Parvo11A", 18, 42)));
    EXPECT_EQ(frame("Parvo11A", 18, 18), device.read(18, 2000));
    ASSERT_TRUE(device.send(frame("Parvo11A", 0, 600)));
    EXPECT_TRUE(device.read(58, 300).empty());
    ASSERT_TRUE(device.send(frame("Parvo11A", 0, 42)));
    EXPECT_EQ(201, get16(device.read(58, 2000), 8));
    // Bytes that start no frame are skipped until a frame starts again.
    Bytes noise = frame("GARBAGE!", 18, 13);
    const Bytes unknown = frame("Parvo11A", 999, 30), alive = frame("Parvo11A", 18, 18, kStamp);
    noise.insert(noise.end(), unknown.begin(), unknown.end());
    noise.insert(noise.end(), alive.begin(), alive.end());
    ASSERT_TRUE(device.send(noise));
    EXPECT_EQ(alive, device.read(18, 2000));
    EXPECT_TRUE(emulator->waitForRecord("bad", {{"reason", "foreign-id"}}, 100));
    EXPECT_TRUE(emulator->waitForRecord("bad", {{"reason", "unknown-opcode"}, {"op", "999"}}, 100));

    // A connect request towards a network the test did not name is refused.
    put16(request, 10, 0xC000);  // 192.0.2.1
    put16(request, 12, 0x0201);
    host.send(request, address);
    EXPECT_TRUE(emulator->waitForRecord("connect", {{"reason", "not-a-test-network"}}, 2000));
    EXPECT_EQ("ok 1", emulator->command("connections"));
}

TEST(OrbNetEmulator, ChecksTheLoginHmacAndSalt) {
    TestSecretsFile secrets;
    const Bytes prefix = Qor_ToolRunner::randomBytes(15, 11);
    secrets.set("login_key_prefix", prefix);
    secrets.write();
    const std::string longLogin(40, 'L');
    struct Case {
        const char* name;
        std::string configuredLogin, sentLogin, password;
        bool staleSalt;
        uint32_t status;
    } cases[] = {
        {"accepted", "admin", "admin", "s3cret", false, 0},
        {"long login cut to 31 bytes", longLogin, longLogin.substr(0, 31), "s3cret", false, 0},
        {"wrong password", "admin", "admin", "guess", false, 10},
        {"wrong login", "admin", "root", "s3cret", false, 10},
        {"salt not the one issued", "admin", "admin", "s3cret", true, 10},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string address = "127.0.77." + std::to_string(40 + index++);
        auto emulator = start({{"address", address},
                               {"tcp-port", "2431"},
                               {"secrets", secrets.path()},
                               {"login", c.configuredLogin},
                               {"password", "s3cret"}});
        Tcp tcp;
        ASSERT_TRUE(tcp.connectTo(address, 2431));
        // Before the login nothing but the login is answered.
        ASSERT_TRUE(tcp.send(frame("Parvo11A", 18, 18, kStamp)));
        EXPECT_TRUE(tcp.read(18, 200).empty());

        ASSERT_TRUE(tcp.send(frame("VORN_ALL", 71, 18, kStamp + 1)));
        const Bytes salt = tcp.read(54, 2000);
        ASSERT_EQ(54u, salt.size());
        EXPECT_EQ(0, std::memcmp(salt.data(), "Parvo11A", 8));
        EXPECT_EQ(71, get16(salt, 8));
        EXPECT_EQ(kStamp + 1, get64(salt, 10));

        Bytes login = frame("VORN_ALL", 72, 114, kStamp + 2);
        std::memcpy(&login[18], c.sentLogin.data(), std::min<size_t>(31, c.sentLogin.size()));
        std::copy(salt.begin() + 22, salt.end(), login.begin() + 50);
        if (c.staleSalt) login[50] ^= 1;
        Bytes key = prefix;
        key.insert(key.end(), c.password.begin(), c.password.end());
        const Bytes mac = hmacSha256(key, Bytes(login.begin(), login.begin() + 82));
        std::copy(mac.begin(), mac.end(), login.begin() + 82);
        ASSERT_TRUE(tcp.send(login));
        const Bytes reply = tcp.read(22, 2000);
        ASSERT_EQ(22u, reply.size());
        EXPECT_EQ(0, std::memcmp(reply.data(), "Parvo11A", 8));  // tells the host the family
        EXPECT_EQ(kStamp + 2, get64(reply, 10));
        EXPECT_EQ(c.status, get32(reply, 18));

        ASSERT_TRUE(tcp.send(frame("Parvo11A", 18, 18, kStamp + 3)));
        EXPECT_EQ(c.status == 0 ? 18u : 0u, tcp.read(18, c.status == 0 ? 2000 : 200).size());
    }
}

TEST(OrbNetEmulator, ExchangesDmxDatagrams) {
    const std::string address = "127.0.77.50";
    auto emulator = start({{"address", address}});
    Udp host;
    Bytes dmx = frame("Parvo11A", 23, 528);
    put16(dmx, 12, 3);
    put16(dmx, 14, 4);
    dmx[16] = 0xFF, dmx[17] = 0x80, dmx[18] = 0x01, dmx[19] = 0x00;
    host.send(dmx, address);
    OrbNetEmulatorProcess::Record record;
    ASSERT_TRUE(emulator->waitForRecord("dmx", {{"op", "23"}}, 2000, &record));
    EXPECT_EQ("3", record.get("universe"));
    EXPECT_EQ("ff800100", record.get("data"));
    EXPECT_EQ("127.0.0.1:" + std::to_string(host.port()), record.get("from"));

    // Input frames go to the port the host subscribed, after the confirmation.
    Udp input;
    Bytes subscribe = frame("Parvo11A", 48, 20, kStamp);
    put16(subscribe, 18, input.port());
    host.send(subscribe, address);
    const Bytes confirmation = host.receive(2000);
    ASSERT_EQ(22u, confirmation.size());
    EXPECT_EQ(kStamp, get64(confirmation, 10));
    ASSERT_TRUE(emulator->commandOk("dmx-input 1 0a0b0c"));
    const Bytes in = input.receive(2000);
    ASSERT_EQ(528u, in.size());
    EXPECT_EQ(21, get16(in, 8));
    EXPECT_EQ(1, get16(in, 12));
    EXPECT_EQ(3, get16(in, 14));
    EXPECT_EQ((Bytes{10, 11, 12, 0}), Bytes(in.begin() + 16, in.begin() + 20));
}

// A loaded host may keep the emulator off its core for a while: the datagrams that came
// meanwhile are read once it runs again, each recorded at the time it arrived, and those
// beyond its room are told as dropped, so that every datagram sent is recorded or counted.
TEST(OrbNetEmulator, DatagramsThatCameWhileItWasHeldAreReadOrToldDropped) {
    const std::string address = "127.0.77.51";
    auto emulator = start({{"address", address}, {"record-dmx", "fields"}});
    Udp host;
    Bytes dmx = frame("Parvo11A", 23, 528);
    long sent = 0;
    // The host's steady clock before and after the sends, on the record's scale.
    const auto send = [&](int count) {
        const long from = emulator->usAt(std::chrono::steady_clock::now());
        for (int i = 0; i < count; ++i, ++sent) {
            put16(dmx, 12, uint16_t(sent));
            host.send(dmx, address);
        }
        return std::make_pair(from, emulator->usAt(std::chrono::steady_clock::now()));
    };
    // The datagrams recorded and those told dropped, once they make up every one sent (or 20 s).
    const auto accounted = [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            const auto counts =
                std::make_pair(long(emulator->records("dmx").size()), emulator->kernelDrops());
            if (counts.first + counts.second >= sent || std::chrono::steady_clock::now() >= end)
                return counts;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    // About three seconds of a six-universe tick's frames, in two halves 200 ms apart.
    ASSERT_EQ(kill(emulator->pid(), SIGSTOP), 0);
    const auto first = send(225);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto second = send(225);
    ASSERT_EQ(kill(emulator->pid(), SIGCONT), 0);
    EXPECT_EQ(accounted(), std::make_pair(450L, 0L));
    const auto records = emulator->records("dmx");
    ASSERT_EQ(records.size(), 450u);
    // Within a millisecond: the kernel's wall-clock stamps are put on the steady clock.
    for (size_t i = 0; i < records.size(); ++i) {
        const auto [from, to] = i < 225 ? first : second;
        const long us = records[i].number("us");
        ASSERT_TRUE(us >= from - 1000 && us <= to + 1000)
            << "datagram " << i << " at " << us << " us, sent " << from << " to " << to;
    }
    // Far beyond any room: what was not read is told.
    ASSERT_EQ(kill(emulator->pid(), SIGSTOP), 0);
    send(30000);
    ASSERT_EQ(kill(emulator->pid(), SIGCONT), 0);
    const auto [read, dropped] = accounted();
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(read + dropped, sent);
}

TEST(OrbNetEmulator, RestartsOffTheNetworkForAWhile) {
    const std::string address = "127.0.77.55";
    Connected to;
    connectOpen(to, address, {{"restart-ms", "600"}});
    ASSERT_TRUE(to.tcp.send(frame("Parvo11A", 45, 600)));
    EXPECT_TRUE(to.tcp.closedByPeer(2000));
    Udp host;
    host.send(pollRecord("VORN_ALL"), address);
    EXPECT_TRUE(host.receive(200).empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    host.send(pollRecord("VORN_ALL"), address);
    EXPECT_EQ(58u, host.receive(2000).size());
}

TEST(OrbNetEmulator, DecryptsDmxWithTheAgreedLinkKey) {
    if (!Qor_ToolRunner::havePythonModule("cryptography"))
        GTEST_SKIP() << "python3-cryptography is missing";
    TestSecretsFile secrets;
    Bytes fixed = Qor_ToolRunner::randomBytes(32, 21);
    fixed[0] = 0x5A;  // below the group order
    const Bytes iv = Qor_ToolRunner::randomBytes(16, 22);
    secrets.set("orbnet_emulator.ecc_private", fixed);
    secrets.set("orbnet_emulator.link_iv", iv);
    secrets.write();
    Qor_ToolRunner::TempDir dir;
    Bytes host = Qor_ToolRunner::randomBytes(32, 23);
    host[0] = 0x3C;
    const std::string curve =
        "from cryptography.hazmat.primitives.asymmetric import ec\n"
        "from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes\n"
        "from cryptography.hazmat.primitives import serialization\n"
        "C = ec.SECP256R1()\n"
        "def wire(k):\n"
        "    n = k.public_key().public_numbers()\n"
        "    return n.x.to_bytes(32, 'little') + n.y.to_bytes(32, 'little')\n"
        "def point(w):\n"
        "    x, y = int.from_bytes(w[:32], 'little'), int.from_bytes(w[32:], 'little')\n"
        "    return ec.EllipticCurvePublicNumbers(x, y, C).public_key()\n"
        "d = ec.derive_private_key(0x" +
        Qor_ToolRunner::toHex(host) +
        ", C)\n"
        "f = ec.derive_private_key(0x" +
        Qor_ToolRunner::toHex(fixed) + ", C)\n";

    struct Case {
        const char* cipher;
        const char* family;
        size_t keyBytes;
    } cases[] = {{"ecc-aes256", "Drune_5A", 32}, {"ecc-aes128", "Parvo11A", 16}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cipher);
        const std::string address = "127.0.77." + std::to_string(60 + index++);
        Connected to;
        connectOpen(to, address,
                    {{"family", c.family}, {"cipher", c.cipher}, {"secrets", secrets.path()}});
        // The fixed public key the emulator prints is the one of its secret.
        bool ok = false;
        const std::string compressed = Qor_ToolRunner::runPython(
            dir.path(),
            curve +
                "print(f.public_key().public_bytes(serialization.Encoding.X962, "
                "serialization.PublicFormat.CompressedPoint).hex())\n",
            &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ("ok " + compressed.substr(0, 66), to.emulator->command("public-key"));

        Bytes exchange = frame(c.family, 15, 82, kStamp);
        const Bytes hostWire = Qor_ToolRunner::fromHex(
            Qor_ToolRunner::runPython(dir.path(), curve + "print(wire(d).hex())\n", &ok));
        ASSERT_TRUE(ok);
        ASSERT_EQ(64u, hostWire.size());
        std::copy(hostWire.begin(), hostWire.end(), exchange.begin() + 18);
        ASSERT_TRUE(to.tcp.send(exchange));
        const Bytes reply = to.tcp.read(86, 3000);
        ASSERT_EQ(86u, reply.size());
        EXPECT_EQ(Bytes(exchange.begin(), exchange.begin() + 18),
                  Bytes(reply.begin(), reply.begin() + 18));
        ASSERT_TRUE(to.tcp.send(frame(c.family, 16, 18, kStamp + 1)));
        EXPECT_EQ(3u, get32(to.tcp.read(22, 2000), 18));  // agreed, not yet switched on
        ASSERT_TRUE(to.tcp.send(frame(c.family, 17, 18, kStamp + 2)));
        EXPECT_EQ(0u, get32(to.tcp.read(22, 2000), 18));
        EXPECT_EQ("ok 4", to.emulator->command("crypto-state"));

        Bytes dmx = frame(c.family, 25, 576, kStamp + 3);
        put16(dmx, 18, 2);
        put16(dmx, 20, 512);
        dmx[22] = 100, dmx[23] = 7;
        put64(dmx, 24, 0xCAFEF00DDEADBEEFull);
        put64(dmx, 32, kStamp + 3);
        put64(dmx, 40, 0xCAFEF00DDEADBEEFull);
        for (size_t i = 0; i < 512; ++i) dmx[64 + i] = uint8_t(i * 7);
        const std::string plain = Qor_ToolRunner::toHex(&dmx[32], 544);
        const std::string out = Qor_ToolRunner::runPython(
            dir.path(),
            curve + "xe = d.exchange(ec.ECDH(), point(bytes.fromhex('" +
                Qor_ToolRunner::toHex(&reply[22], 64) +
                "')))\n"
                "xf = d.exchange(ec.ECDH(), f.public_key())\n"
                "k = bytes(a ^ b for a, b in zip(xe, xf))[::-1]\n"
                "e = Cipher(algorithms.AES(k[:" +
                std::to_string(c.keyBytes) + "]), modes.CBC(bytes.fromhex('" +
                Qor_ToolRunner::toHex(iv) +
                "'))).encryptor()\n"
                "print(k.hex())\n"
                "print((e.update(bytes.fromhex('" +
                plain + "')) + e.finalize()).hex())\n",
            &ok);
        ASSERT_TRUE(ok);
        const size_t line = out.find('\n');
        EXPECT_EQ("ok " + out.substr(0, line), to.emulator->command("session-key"));
        const Bytes cipher = Qor_ToolRunner::fromHex(out.substr(line + 1, 1088));
        ASSERT_EQ(544u, cipher.size());
        std::copy(cipher.begin(), cipher.end(), dmx.begin() + 32);
        Udp udp;
        udp.send(dmx, address);
        OrbNetEmulatorProcess::Record record;
        ASSERT_TRUE(to.emulator->waitForRecord("dmx", {{"op", "25"}}, 2000, &record));
        EXPECT_EQ("1", record.get("decrypted"));
        EXPECT_EQ("1", record.get("check"));
        EXPECT_EQ("2", record.get("universe"));
        EXPECT_EQ("7", record.get("counter"));
        EXPECT_EQ(plain.substr(64), record.get("data"));
    }
}

TEST(OrbNetEmulator, KeepsShowMemoryAndConfigurationInChunks) {
    Connected to;
    connectOpen(to, "127.0.77.70", {{"memory-kib", "4"}, {"config-size", "600"}});
    Tcp& tcp = to.tcp;
    const Bytes chunk = Qor_ToolRunner::randomBytes(512, 31);

    Bytes write = frame("Parvo11A", 114, 540, kStamp);
    put64(write, 18, 512);
    put16(write, 26, 512);
    std::copy(chunk.begin(), chunk.end(), write.begin() + 28);
    ASSERT_TRUE(tcp.send(write));
    Bytes reply = tcp.read(22, 2000);
    ASSERT_EQ(22u, reply.size());
    EXPECT_EQ(kStamp, get64(reply, 10));
    EXPECT_EQ(0u, get32(reply, 18));
    EXPECT_EQ("ok " + Qor_ToolRunner::toHex(chunk), to.emulator->command("show 512 512"));

    auto read = [&](uint64_t address, uint16_t length) {
        Bytes request = frame("Parvo11A", 115, 28, kStamp + 1);
        put64(request, 18, address);
        put16(request, 26, length);
        EXPECT_TRUE(tcp.send(request));
        return tcp.read(536, 2000);
    };
    reply = read(512, 512);
    ASSERT_EQ(536u, reply.size());
    EXPECT_EQ(512, get16(reply, 22));
    EXPECT_EQ(chunk, Bytes(reply.begin() + 24, reply.end()));
    // A short chunk answer: fewer bytes than asked for, the rest zero.
    ASSERT_TRUE(to.emulator->commandOk("fault short-chunk op=115 param=100 count=1"));
    reply = read(512, 512);
    EXPECT_EQ(100, get16(reply, 22));
    EXPECT_EQ(Bytes(chunk.begin(), chunk.begin() + 100),
              Bytes(reply.begin() + 24, reply.begin() + 124));
    EXPECT_EQ(Bytes(412, 0), Bytes(reply.begin() + 124, reply.end()));
    EXPECT_EQ(23u, get32(read(4000, 200), 18));  // past the 4096 bytes of memory

    // The erase comes padded to the send buffer and is echoed in 10 bytes.
    ASSERT_TRUE(tcp.send(frame("Parvo11A", 33, 600)));
    EXPECT_EQ(frame("Parvo11A", 33, 10), tcp.read(10, 2000));
    EXPECT_EQ("ok ffffffff", to.emulator->command("show 512 4"));

    // Configuration blocks of 512 bytes; the second one is short.
    for (uint16_t block : {0, 1}) {
        Bytes request = frame("Parvo11A", 10, 534, kStamp + 2 + block);
        put16(request, 18, block);
        put16(request, 20, block ? 88 : 512);
        std::copy(chunk.begin(), chunk.begin() + (block ? 88 : 512), request.begin() + 22);
        ASSERT_TRUE(tcp.send(request));
        EXPECT_EQ(0u, get32(tcp.read(22, 2000), 18));
    }
    Bytes request = frame("Parvo11A", 11, 20, kStamp + 4);
    put16(request, 18, 1);
    ASSERT_TRUE(tcp.send(request));
    reply = tcp.read(538, 2000);
    ASSERT_EQ(538u, reply.size());
    EXPECT_EQ(Bytes(chunk.begin(), chunk.begin() + 88),
              Bytes(reply.begin() + 26, reply.begin() + 114));
    put16(request, 18, 2);  // past the 600 bytes
    ASSERT_TRUE(tcp.send(request));
    EXPECT_EQ(23u, get32(tcp.read(538, 2000), 18));
}

TEST(OrbNetEmulator, AnswersTheCommandsOfTheDeviceBase) {
    Connected to;
    connectOpen(to, "127.0.77.75",
                {{"protocol-version", "17"},
                 {"module-version", "0x040506"},
                 {"firmware-date", "20260101"},
                 {"hw-uid", "00112233445566778899aabbccddeeff"}});
    Bytes mode = frame("Parvo11A", 5, 12);
    put16(mode, 10, 2);
    Bytes module = frame("Parvo11A", 276, 19, kStamp);
    module[18] = 3;
    struct Case {
        const char* name;
        Bytes request;
        size_t replySize;
        std::function<void(const Bytes&)> check;
    } cases[] = {
        {"set mode is echoed", mode, 12, [&](const Bytes& r) { EXPECT_EQ(mode, r); }},
        {"master version", frame("Parvo11A", 9, 14), 14,
         [](const Bytes& r) { EXPECT_EQ(17u, get32(r, 10)); }},
        {"module version", module, 27,
         [](const Bytes& r) {
             EXPECT_EQ(kStamp, get64(r, 10));
             EXPECT_EQ(3, r[22]);
             EXPECT_EQ(0x040506u, get32(r, 23));
         }},
        {"firmware date", frame("Parvo11A", 46, 42), 18,
         [](const Bytes& r) { EXPECT_EQ(20260101u, get64(r, 10)); }},
        {"hardware id", frame("Parvo11A", 123, 18, kStamp), 38,
         [](const Bytes& r) { EXPECT_EQ(0xffeeddccu, get32(r, 34)); }},
        {"file erase", frame("Parvo11A", 29, 82, kStamp), 22,
         [](const Bytes& r) { EXPECT_EQ(0u, get32(r, 18)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(to.tcp.send(c.request));
        const Bytes reply = to.tcp.read(c.replySize, 2000);
        ASSERT_EQ(c.replySize, reply.size());
        EXPECT_EQ(0, std::memcmp(reply.data(), "Parvo11A", 8));
        EXPECT_EQ(get16(c.request, 8), get16(reply, 8));
        c.check(reply);
    }
    EXPECT_EQ("ok 2", to.emulator->command("mode"));
    // The quit frame comes padded to the send buffer; the device hangs up.
    ASSERT_TRUE(to.tcp.send(frame("Parvo11A", 60, 600)));
    EXPECT_TRUE(to.tcp.closedByPeer(2000));
}

TEST(OrbNetEmulator, AnswersTunnelledVendorRequests) {
    Connected to;
    connectOpen(to, "127.0.77.80", {{"usb-name", "Stage"}});
    auto transfer = [&](uint8_t type, uint8_t request, uint16_t length) {
        Bytes frameOut = frame("Parvo11A", 124, 288, kStamp);
        frameOut[24] = type;
        frameOut[25] = request;
        put16(frameOut, 286, length);
        EXPECT_TRUE(to.tcp.send(frameOut));
        return to.tcp.read(279, 2000);
    };
    Bytes reply = transfer(0xC0, 0x41, 64);
    ASSERT_EQ(279u, reply.size());
    EXPECT_EQ(0u, get32(reply, 18));
    EXPECT_EQ(64, reply[278]);
    EXPECT_EQ(0, std::memcmp(&reply[22], "Stage\0", 6));
    EXPECT_EQ(19u, get32(transfer(0xC0, 0x55, 8), 18));  // a request the device does not know
}

TEST(OrbNetEmulator, InjectsFaultsIntoItsAnswers) {
    struct Case {
        const char* fault;
        std::function<void(Tcp&, const Bytes& request)> check;
    } cases[] = {
        {"silence op=18 count=1",
         [](Tcp& tcp, const Bytes& request) {
             EXPECT_TRUE(tcp.read(18, 300).empty());
             ASSERT_TRUE(tcp.send(request));  // only the first one is lost
             EXPECT_EQ(request, tcp.read(18, 2000));
         }},
        {"late op=18 param=400",
         [](Tcp& tcp, const Bytes& request) {
             const auto begin = std::chrono::steady_clock::now();
             EXPECT_EQ(request, tcp.read(18, 3000));
             EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(350));
         }},
        {"wrong-stamp op=18",
         [](Tcp& tcp, const Bytes&) { EXPECT_EQ(kStamp + 1, get64(tcp.read(18, 2000), 10)); }},
        {"short op=18 param=9",
         [](Tcp& tcp, const Bytes&) { EXPECT_EQ(9u, tcp.read(18, 300).size()); }},
        {"oversized op=18 param=10",
         [](Tcp& tcp, const Bytes&) { EXPECT_EQ(28u, tcp.read(64, 300).size()); }},
        {"wrong-family op=18",
         [](Tcp& tcp, const Bytes&) {
             EXPECT_EQ(0, std::memcmp(tcp.read(18, 2000).data(), "XXXXXXXX", 8));
         }},
        {"drop op=18", [](Tcp& tcp, const Bytes&) { EXPECT_TRUE(tcp.closedByPeer(2000)); }},
        {"garbage op=all",
         [](Tcp& tcp, const Bytes& request) {
             const Bytes reply = tcp.read(18, 2000);
             ASSERT_EQ(18u, reply.size());
             EXPECT_EQ(Bytes(request.begin(), request.begin() + 10),
                       Bytes(reply.begin(), reply.begin() + 10));
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Connected to;
        connectOpen(to, "127.0.77." + std::to_string(90 + index++), {{"fault", c.fault}});
        const Bytes alive = frame("Parvo11A", 18, 18, kStamp);
        ASSERT_TRUE(to.tcp.send(alive));
        c.check(to.tcp, alive);
    }

    // A status word set by a fault, on a reply that carries one.
    Connected to;
    connectOpen(to, "127.0.77.99");
    ASSERT_TRUE(to.emulator->commandOk("fault status op=26 param=29 count=1"));
    ASSERT_TRUE(to.tcp.send(frame("Parvo11A", 26, 20, kStamp)));
    EXPECT_EQ(29u, get32(to.tcp.read(44, 2000), 18));
    ASSERT_TRUE(to.tcp.send(frame("Parvo11A", 26, 20, kStamp)));
    EXPECT_EQ(0u, get32(to.tcp.read(44, 2000), 18));
    EXPECT_EQ("ok 2", to.emulator->command("count tcp 26"));
    for (const char* bad : {"fault melt", "udp-send 00 1.2.3.4:port", "dmx-input x 00", "shout"})
        EXPECT_EQ(0u, to.emulator->command(bad).rfind("error", 0)) << bad;
    EXPECT_EQ("ok pong", to.emulator->command("ping"));
}

TEST(OrbNetEmulator, RunsFromItsSettingsForABoundedTime) {
    // A config file, with the command line overriding one of its keys.
    Qor_ToolRunner::TempDir dir;
    const std::string text = "# a Drune5A\nfamily = Drune_5A\nserial = 512\ntime-limit = 1\n";
    Qor_ToolRunner::writeFile(dir.file("device.conf"), Bytes(text.begin(), text.end()));
    OrbNetEmulatorProcess limited(Settings{
        {"config", dir.file("device.conf")}, {"address", "127.0.77.110"}, {"serial", "513"}});
    ASSERT_TRUE(limited.waitReady()) << limited.errors();
    EXPECT_NE(std::string::npos, limited.readyLine().find("family=Drune_5A serial=513"));
    EXPECT_EQ(0, limited.waitExit(5000));
    EXPECT_TRUE(limited.waitForRecord("exit", {{"reason", "time-limit"}}, 100));

    OrbNetEmulatorProcess stopped(Settings{{"address", "127.0.77.111"}});
    ASSERT_TRUE(stopped.waitReady());
    EXPECT_EQ(0, stopped.stop(SIGTERM));
    EXPECT_TRUE(stopped.waitForRecord("exit", {{"reason", "signal"}}, 100));

    OrbNetEmulatorProcess refused(Settings{{"address", "127.0.77.112"}, {"family", "Nowhere!"}});
    EXPECT_FALSE(refused.waitReady(3000));
    EXPECT_EQ(2, refused.waitExit(3000));
    EXPECT_NE(std::string::npos, refused.errors().find("bad value for family"));
}

class OrbNetEmulatorNamespace : public NetNamespaceTest {};

TEST_F(OrbNetEmulatorNamespace, AnswersBroadcastPollsInsideTheNamespace) {
    ASSERT_TRUE(ns->addVethPair({"10.77.0.1/24", "10.77.0.5/24", "10.77.0.6/24"}));
    // Two devices share the broadcast addresses; each answers from its own.
    std::vector<std::unique_ptr<OrbNetEmulatorProcess>> devices;
    for (const char* address : {"10.77.0.5", "10.77.0.6"}) {
        devices.push_back(
            std::make_unique<OrbNetEmulatorProcess>(Settings{{"address", address},
                                                             {"broadcast", "255.255.255.255"},
                                                             {"broadcast", "10.77.0.255"},
                                                             {"family", "Varn__2A"}},
                                                    ns->name()));
        ASSERT_TRUE(devices.back()->waitReady()) << devices.back()->errors();
    }
    std::vector<std::string> senders;
    ASSERT_TRUE(ns->run([&] {
        Udp host("10.77.0.1", true);
        for (const char* target : {"255.255.255.255", "10.77.0.255"}) {
            host.send(pollRecord("VORN_ALL"), target);
            std::string from;
            for (Bytes reply = host.receive(1000, &from); !reply.empty();
                 reply = host.receive(300, &from))
                if (reply.size() == 58 && std::memcmp(reply.data(), "Varn__2A", 8) == 0)
                    senders.push_back(from);
        }
    }));
    std::sort(senders.begin(), senders.end());
    EXPECT_EQ((std::vector<std::string>{"10.77.0.5", "10.77.0.5", "10.77.0.6", "10.77.0.6"}),
              senders);
}
