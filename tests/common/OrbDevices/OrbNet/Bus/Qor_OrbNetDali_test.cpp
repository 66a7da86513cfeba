#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "Dali/Qor_DaliFixture.h"
#include "ObjectModel/Qor_Device.h"
#include "OrbNetBusFixture.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "support/Dali/DaliGearSimulator.h"
#include "support/OrbDevices/TestOrbNetDaliModel.h"
#include "support/ToolRun.h"

using Qor_ToolRunner::Bytes;

namespace {

// The device side of requests 256: reads each request from the emulator's record and
// answers it with a reply 257 sent through the emulator's connection, from the gear
// simulator of the request's line unless a test's rule says otherwise.
class DaliResponder {
public:
    struct Request {
        Bytes bytes;
        uint16_t line = 0;
        uint16_t frame = 0;
        uint8_t deviceType = 0;
    };
    struct Reply {
        uint8_t answer = 0;
        uint16_t line = 0;
        uint32_t status = 143;
        bool ownStamp = false;  // echo the request's stamp instead of all ones
        uint16_t length = 30;
        unsigned delayMs = 0;
    };
    using Rule = std::function<std::optional<Reply>(const Request&)>;

    explicit DaliResponder(OrbNetEmulatorProcess& emulator)
        : _emulator(emulator), _thread([this] { pRun(); }) {}
    ~DaliResponder() {
        _stop = true;
        _thread.join();
    }

    static Bytes replyBytes(const Request& request, const Reply& reply) {
        Bytes bytes(30, 0);
        std::memcpy(bytes.data(), request.bytes.data(), 8);
        bytes[8] = 257 & 0xFF;
        bytes[9] = 257 >> 8;
        if (reply.ownStamp)
            std::memcpy(&bytes[10], &request.bytes[10], 8);
        else
            std::memset(&bytes[10], 0xFF, 8);
        bytes[18] = 1;
        bytes[20] = reply.length & 0xFF;
        bytes[21] = reply.length >> 8;
        bytes[22] = reply.answer;
        bytes[24] = reply.line & 0xFF;
        bytes[25] = reply.line >> 8;
        std::memcpy(&bytes[26], &reply.status, 4);
        bytes.resize(reply.length < 22 ? 22 : reply.length);
        return bytes;
    }

    void setRule(Rule rule) {
        std::lock_guard<std::mutex> lock(_mutex);
        _rule = std::move(rule);
    }
    std::vector<Request> requests() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _requests;
    }
    dalisim::Line& line(size_t index) { return _lines[index]; }
    // Locks the simulator while a test changes its gear.
    std::unique_lock<std::mutex> hold() { return std::unique_lock<std::mutex>(_mutex); }
    void send(const Bytes& bytes) { _emulator.command("tcp-send " + Qor_ToolRunner::toHex(bytes)); }

private:
    void pRun() {
        size_t seen = 0;
        std::vector<std::pair<std::chrono::steady_clock::time_point, Bytes>> late;
        while (!_stop) {
            const auto records = _emulator.records("tcp-in");
            for (; seen < records.size(); ++seen) {
                if (records[seen].get("op") != "256") continue;
                Request request;
                request.bytes = Qor_ToolRunner::fromHex(records[seen].get("hex"));
                if (request.bytes.size() != 40) continue;
                request.line = uint16_t(request.bytes[24] | request.bytes[25] << 8);
                request.frame = uint16_t(request.bytes[26] | request.bytes[27] << 8);
                request.deviceType = request.bytes[28];
                std::unique_lock<std::mutex> lock(_mutex);
                _requests.push_back(request);
                std::optional<Reply> reply = _rule ? _rule(request) : std::nullopt;
                if (!reply) {
                    if (request.line >= 2) continue;
                    const dalisim::Reply answer =
                        _lines[request.line].handle(request.deviceType, request.frame);
                    reply = Reply{answer.answer, request.line, answer.status};
                }
                lock.unlock();
                const Bytes bytes = replyBytes(request, *reply);
                if (reply->delayMs)
                    late.push_back({std::chrono::steady_clock::now() +
                                        std::chrono::milliseconds(reply->delayMs),
                                    bytes});
                else
                    send(bytes);
            }
            for (auto it = late.begin(); it != late.end();) {
                if (std::chrono::steady_clock::now() < it->first) {
                    ++it;
                    continue;
                }
                send(it->second);
                it = late.erase(it);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    OrbNetEmulatorProcess& _emulator;
    std::mutex _mutex;
    Rule _rule;
    std::vector<Request> _requests;
    dalisim::Line _lines[2];
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

}  // namespace

class OrbNetDali : public OrbNetBusFixture {
protected:
    TestOrbNetDaliModel* openDali(bool withCipher) {
        registration.emplace(Qor_OrbNetConstant::NetDevice_Varn1A, withCipher);
        emulator = startDevice(5, {{"family", "Varn__1A"}});
        if (!emulator || enumerateQuickly(400) == 0) return nullptr;
        auto* device = dynamic_cast<TestOrbNetDaliModel*>(bus()->getDevice(0u));
        if (!device || !device->open(true)) return nullptr;
        responder = std::make_unique<DaliResponder>(*emulator);
        return device;
    }
    void TearDown() override {
        responder.reset();
        OrbNetBusFixture::TearDown();
        registration.reset();
    }

    std::optional<TestOrbNetDaliModel::Registration> registration;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    std::unique_ptr<DaliResponder> responder;
};

TEST_F(OrbNetDali, RequestCarriesLineFrameAndDeviceTypeInItsPayload) {
    TestOrbNetDaliModel* device = openDali(false);
    ASSERT_NE(device, nullptr) << errorLines();
    EXPECT_EQ(device->getInterface<Qor_InterfaceType_Dali>(),
              static_cast<Qor_DaliInterface*>(device));
    EXPECT_FALSE(device->sendLedToggle(true));
    EXPECT_FALSE(device->sendLedToggle(false));

    uint8_t answer = 0x77;
    ASSERT_TRUE(device->sendAndGetToDevice(1, 0, 0xFF05, answer));
    EXPECT_EQ(answer, 0);  // status 143: no gear answered
    const auto requests = responder->requests();
    ASSERT_EQ(requests.size(), 1u);
    const Bytes& bytes = requests[0].bytes;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8),
              Bytes({'V', 'a', 'r', 'n', '_', '_', '1', 'A'}));
    EXPECT_EQ(bytes[8] | bytes[9] << 8, 256);
    EXPECT_EQ(bytes[18] | bytes[19] << 8, 1);
    EXPECT_EQ(bytes[20] | bytes[21] << 8, 40);
    EXPECT_EQ(Bytes(bytes.begin() + 22, bytes.begin() + 24), Bytes(2, 0));
    EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.begin() + 29), Bytes({0x01, 0x00, 0x05, 0xFF, 0x00}));
    EXPECT_EQ(Bytes(bytes.begin() + 29, bytes.end()), Bytes(11, 0));
}

TEST_F(OrbNetDali, RepliesAreJudgedByLineAndStatus) {
    TestOrbNetDaliModel* device = openDali(false);
    ASSERT_NE(device, nullptr) << errorLines();
    struct Case {
        const char* name;
        DaliResponder::Reply reply;
        bool result;
        uint8_t answer;
        Qor_ErrorCode error;
    };
    const Case cases[] = {
        {"no answer", {0, 1, 143}, true, 0, Qor_Error_Qor_TimeOut},
        {"answer", {0x42, 1, 0}, true, 0x42, Qor_Error_Qor_TimeOut},
        {"bad frame", {0xFF, 1, 145}, false, 0xFF, Qor_Error_DALI_BadAnswerFrame},
        {"too early", {0x10, 1, 144}, false, 0x10, Qor_Error_DALI_AnswerTooEarly},
        {"other status", {0x11, 1, 146}, false, 0x11, Qor_Error_Qor_TimeOut},
        {"other line", {0x12, 0, 0}, false, 0x99, Qor_Error_Qor_TimeOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder->setRule([&](const DaliResponder::Request&) { return c.reply; });
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "");
        uint8_t answer = 0x99;
        EXPECT_EQ(device->sendAndGetToDevice(1, 0, 0x0BA0, answer), c.result);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
        EXPECT_TRUE(device->isOpen());
    }
}

TEST_F(OrbNetDali, EncipheredPayloadIsWhatOpensslMakesOfIt) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "no openssl";
    TestOrbNetDaliModel* device = openDali(true);
    ASSERT_NE(device, nullptr) << errorLines();
    responder->setRule([](const DaliResponder::Request&) {
        return DaliResponder::Reply{0, 1, 143};
    });
    uint8_t answer = 0;
    ASSERT_TRUE(device->sendAndGetToDevice(1, 0, 0xFF05, answer));
    const auto requests = responder->requests();
    ASSERT_EQ(requests.size(), 1u);
    const Bytes& bytes = requests[0].bytes;
    EXPECT_EQ(bytes[8] | bytes[9] << 8, 256);
    EXPECT_EQ(bytes[20] | bytes[21] << 8, 40);

    const std::string sessionKey = emulator->command("session-key");
    ASSERT_EQ(0u, sessionKey.rfind("ok ", 0));
    Qor_ToolRunner::TempDir dir;
    Bytes plain(16, 0);
    plain[0] = 0x01;
    plain[2] = 0x05;
    plain[3] = 0xFF;
    Qor_ToolRunner::writeFile(dir.file("plain"), plain);
    bool ok = false;
    runTool("openssl enc -aes-128-cbc -nopad -K " + sessionKey.substr(3, 32) + " -iv " +
                Qor_ToolRunner::toHex(linkIv) + " -in " + dir.file("plain") + " -out " +
                dir.file("cipher") + " 2>&1",
            &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Qor_ToolRunner::readFile(dir.file("cipher")), Bytes(bytes.begin() + 24, bytes.end()));
}

// The device answers with an all-ones stamp, so a reply that comes after its request gave
// up looks like the answer to the next one. The time-out closes the device, and the late
// reply dies with that connection.
TEST_F(OrbNetDali, LateReplyAfterATimeOutNeverAnswersTheNextRequest) {
    TestOrbNetDaliModel* device = openDali(false);
    ASSERT_NE(device, nullptr) << errorLines();
    std::atomic<int> count{0};
    Bytes late;
    responder->setRule(
        [&](const DaliResponder::Request& request) -> std::optional<DaliResponder::Reply> {
            if (++count > 1) return std::nullopt;
            late = DaliResponder::replyBytes(request, {0x66, 0, 0});
            return DaliResponder::Reply{0x55, 0, 0, true};  // its own stamp: not taken
        });
    dalisim::Gear gear;
    gear.shortAddress = 5;
    gear.actualLevel = 200;
    {
        auto lock = responder->hold();
        responder->line(0).gear = {gear};
    }
    std::thread lateSender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5400));
        // The rule wrote it on the responder's thread, under the responder's lock.
        Bytes reply;
        {
            auto lock = responder->hold();
            reply = late;
        }
        responder->send(reply);
    });

    uint8_t answer = 0x99;
    Qor_HighResolutionTimer timer;
    EXPECT_FALSE(device->sendAndGetToDevice(0, 0, 0x0BA0, answer));
    EXPECT_GE(timer.getElapsedMilliSeconds(), 4900u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(answer, 0x99);
    EXPECT_FALSE(device->isOpen());

    EXPECT_FALSE(device->sendAndGetToDevice(0, 0, 0x0BA0, answer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceDisconnected);
    EXPECT_EQ(answer, 0x99);
    lateSender.join();
    ASSERT_TRUE(device->open(true)) << errorLines();
    ASSERT_TRUE(device->sendAndGetToDevice(0, 0, 0x0BA0, answer));
    EXPECT_EQ(answer, 200);
}

TEST(OrbNetDaliReply, ShortReplyIsACommunicationError) {
    uint8_t answer = 0x99;
    const Bytes tooShort = DaliResponder::replyBytes(DaliResponder::Request{Bytes(40, 0)},
                                                     DaliResponder::Reply{1, 1, 0, false, 26});
    EXPECT_FALSE(Qor_OrbNetDali::readReply(tooShort.data(), tooShort.size(), 1, answer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationError);
    EXPECT_EQ(answer, 0x99);
}

TEST_F(OrbNetDali, DiscoveryThroughTheNetworkNumbersTheGear) {
    TestOrbNetDaliModel* device = openDali(false);
    ASSERT_NE(device, nullptr) << errorLines();
    {
        auto lock = responder->hold();
        for (uint32_t random : {0x00F00Du, 0x000010u, 0xFFFFFFu}) {
            dalisim::Gear gear;
            gear.plannedRandomAddress = random;
            responder->line(1).gear.push_back(gear);
        }
    }
    Qor_DaliOut* line = device->getDalioutUniverse(1);
    ASSERT_NE(line, nullptr);
    bool result = false;
    testing::internal::CaptureStdout();
    line->daliDiscovery(true, result);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(result);
    ASSERT_EQ(line->getFixtureCount(), 3);
    EXPECT_EQ(line->getFixture(0)->getRandomAddress(), 0x000010u);
    EXPECT_EQ(line->getFixture(1)->getRandomAddress(), 0x00F00Du);
    EXPECT_EQ(line->getFixture(2)->getRandomAddress(), 0xFFFFFFu);
    for (const auto& request : responder->requests()) EXPECT_EQ(request.line, 1);
}

// Requests of two lines from two threads wait for one another on the device: each thread
// gets its own line's answers.
TEST_F(OrbNetDali, LinesOfOneDeviceShareItInTurnConcurrency) {
    TestOrbNetDaliModel* device = openDali(false);
    ASSERT_NE(device, nullptr) << errorLines();
    {
        auto lock = responder->hold();
        for (uint8_t line = 0; line < 2; ++line) {
            dalisim::Gear gear;
            gear.shortAddress = 1;
            gear.actualLevel = line == 0 ? 100 : 150;
            responder->line(line).gear = {gear};
        }
    }
    std::atomic<int> wrong{0};
    auto run = [&](uint8_t line, uint8_t expected) {
        for (int i = 0; i < 15; ++i) {
            uint8_t answer = 0;
            if (!device->sendAndGetToDevice(line, 0, 0x03A0, answer) || answer != expected) ++wrong;
        }
    };
    std::thread first(run, 0, 100);
    std::thread second(run, 1, 150);
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(responder->requests().size(), 30u);
}
