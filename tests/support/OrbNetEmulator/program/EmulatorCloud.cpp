/*
 * Answers the command frames for find-me, cloud association, the AT module and the bootloader
 * queries, and runs the control verbs that prepare those answers. Both sides meet in _cloud:
 * cloudCommand stores a key, a stamp, access points or a mute count there, and handleCloudFrame
 * uses them when a frame arrives. Replies begin as a stampedReply of the request and leave through
 * sendTcp, where faults can apply; the AT module's own answer skips that step. A signing key has
 * to be loaded before an association reply can carry a signature.
 */
#include "EmulatorCloud.h"

#include <openssl/ec.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "Emulator.h"
#include "EmulatorFirmware.h"

// Find-me, cloud association, the AT module behind forwarding and the bootloader queries.
namespace emu {

namespace {

// The AT frames have no version or length field, so their status sits at offset 18. The opcodes
// from 270 up use the versioned layout below, with the status at 22.
constexpr uint16_t OpAtForwarding = 125;
constexpr uint16_t OpAtForwardingReply = 126;
constexpr uint16_t OpAtCommand = 127;
constexpr uint16_t OpAtAck = 128;
constexpr uint16_t OpFindMeUpdate = 270;
constexpr uint16_t OpLastFindMeStamp = 271;
constexpr uint16_t OpCloudAssociation = 272;
constexpr uint16_t OpBootloaderVersion = 280;
constexpr uint16_t OpBootloaderLaunch = 281;

// Extends an 18-byte stamped header with the version at 18 and the total length at 20; the rest
// stays zero, so the status at 22 reads 0 unless a caller or a fault sets it. The size must be at
// least 22. A bare status reply is 26 bytes: 18 + 2 + 2 + 4.
Bytes versioned(const Bytes& stamped, uint16_t version, size_t size) {
    Bytes reply = stamped;
    reply.resize(size, 0);
    put16(&reply[18], version);
    put16(&reply[20], uint16_t(size));
    return reply;
}

Bytes text(const std::string& value) { return Bytes(value.begin(), value.end()); }

}  // namespace

CloudSigner::~CloudSigner() { EVP_PKEY_free(static_cast<EVP_PKEY*>(_key)); }

// Accepts an EC key on any curve; one whose numbers need more than 32 bytes loads here but makes
// sign() fail later.
bool CloudSigner::load(const std::string& path, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (!key || EVP_PKEY_base_id(key) != EVP_PKEY_EC) {
        EVP_PKEY_free(key);
        error = "no EC private key in " + path;
        return false;
    }
    // The old key is freed only once the new one has passed, so a failed load leaves the previous
    // key in use.
    EVP_PKEY_free(static_cast<EVP_PKEY*>(_key));
    _key = key;
    return true;
}

// OpenSSL produces a DER signature of varying length, which is parsed and rewritten as the fixed
// 64 bytes the reply has room for. Returns false when no key is loaded or an OpenSSL step fails;
// the signature is meaningful only on true.
bool CloudSigner::sign(const Bytes& message, Bytes& signature) const {
    if (!_key) return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t size = 0;
    Bytes der;
    bool ok = context &&
              EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr,
                                 static_cast<EVP_PKEY*>(_key)) == 1 &&
              EVP_DigestSign(context, nullptr, &size, message.data(), message.size()) == 1;
    if (ok) {
        der.resize(size);
        // The first call, without a buffer, gave an upper bound for the size; this one signs and
        // sets size to the real length, which can be shorter.
        ok = EVP_DigestSign(context, der.data(), &size, message.data(), message.size()) == 1;
    }
    EVP_MD_CTX_free(context);
    if (!ok) return false;
    // The parser advances the pointer it is given, hence a separate cursor.
    const unsigned char* cursor = der.data();
    ECDSA_SIG* parsed = d2i_ECDSA_SIG(nullptr, &cursor, long(size));
    if (!parsed) return false;
    signature.assign(64, 0);
    const BIGNUM* r = ECDSA_SIG_get0_r(parsed);
    const BIGNUM* s = ECDSA_SIG_get0_s(parsed);
    // Padding on the left keeps r and s at fixed places even when one has leading zero bytes: a
    // 31-byte r becomes 00 plus its 31 bytes. Both belong to parsed, so it is freed only after the
    // copy.
    ok = BN_bn2binpad(r, signature.data(), 32) == 32 &&
         BN_bn2binpad(s, signature.data() + 32, 32) == 32;
    ECDSA_SIG_free(parsed);
    return ok;
}

// Looks for an exact answer first, then asks the scripted module if it is on, and only then uses
// the built-in commands. The text must match completely, line ending included.
Bytes WifiModule::answer(const std::string& command) {
    if (auto found = answers.find(command); found != answers.end()) return found->second;
    if (useScripted) return scriptedAnswer(command);
    if (command == "AT+VORN_APL\r\n")
        return text("+VORN_APL:" + std::to_string(accessPoints.size()) + "\r\n\r\nOK\r\n");
    unsigned index = 0;
    char end = 0;
    // Both conversions must succeed, so the index has to be followed by a carriage return:
    // "AT+VORN_APG=2\r\n" gives index 2, while the same text without the ending falls through to
    // ERROR. Indexes start at 0, so with two access points 2 is already out of range.
    if (std::sscanf(command.c_str(), "AT+VORN_APG=%u%c", &index, &end) == 2 && end == '\r') {
        if (index >= accessPoints.size()) return text("ERROR\r\n");
        const AccessPoint& ap = accessPoints[index];
        return text("+VORN_APG:(" + std::to_string(ap.encryption) + ",\"" + ap.ssid + "\"," +
                    std::to_string(ap.rssi) + ",\"" + ap.mac + "\"," + std::to_string(ap.channel) +
                    ")\r\n\r\nOK\r\n");
    }
    if (command == "AT+VORN_APF\r\n" || command == "AT\r\n") return text("OK\r\n");
    return text("ERROR\r\n");
}

// Returns true when the frame was handled here, even if a fault kept the reply back. False means
// an opcode of another group or a frame too short for its fields.
bool Emulator::handleCloudFrame(Connection& connection, const Bytes& frame) {
    const uint16_t op = get16(&frame[8]);
    const uint8_t* p = frame.data();
    const std::string conn = " conn=" + std::to_string(connection.id);
    switch (op) {
        case OpFindMeUpdate: {
            _cloud.lastFindMe = get64(p + 10);
            record("find-me" + conn);
            sendTcp(connection, op, versioned(stampedReply(frame, 18), 0, 26), 22);
            return true;
        }
        case OpLastFindMeStamp: {
            // 34 bytes: the 26 of a status reply and the 8-byte stamp at 26.
            Bytes reply = versioned(stampedReply(frame, 18), 0, 34);
            put64(&reply[26], _cloud.lastFindMe);
            sendTcp(connection, op, reply, 22);
            return true;
        }
        case OpCloudAssociation: {
            if (frame.size() < 100) return false;
            // What the cloud signs: challenge, serial, hardware id, name bytes, code.
            const size_t nameLength = std::min<size_t>(p[90], 32);
            // Reserved whole first: GCC 12 misreads growing a 36-byte vector as an overflow.
            Bytes message;
            message.reserve(36 + _config.hwUid.size() + nameLength + 2);
            message.insert(message.end(), p + 22, p + 58);
            message.insert(message.end(), _config.hwUid.begin(), _config.hwUid.end());
            message.insert(message.end(), p + 58, p + 58 + nameLength);
            message.insert(message.end(), p + 91, p + 93);
            // 90 bytes: 26 up to the end of the status, then the 64 signature bytes.
            Bytes reply = versioned(stampedReply(frame, 18), 0, 90);
            Bytes signature;
            if (!_cloud.signer.sign(message, signature)) {
                // Without a signature the reply still goes out at full size, with this status and
                // zeros in the signature's place. A pending flip stays armed for the next signed
                // reply.
                put32(&reply[22], 54);
                record("cloud-association unsigned" + conn);
            } else {
                // Flipping the lowest bit spoils the signature while its length and layout stay
                // the same. The record below shows the bytes as sent, after the flip.
                if (_cloud.flipByte >= 0 && _cloud.flipByte < 64)
                    signature[size_t(_cloud.flipByte)] ^= 0x01;
                _cloud.flipByte = -1;
                std::copy(signature.begin(), signature.end(), reply.begin() + 26);
                record("cloud-association flag=" + std::to_string(p[93]) +
                       " message=" + toHex(message) + " signature=" + toHex(signature) + conn);
            }
            sendTcp(connection, op, reply, 22);
            return true;
        }
        case OpBootloaderVersion: {
            Bytes reply = versioned(stampedReply(frame, 18), 0, 28);
            put16(&reply[26], _cloud.bootloaderVersion);
            sendTcp(connection, op, reply, 22);
            return true;
        }
        case OpBootloaderLaunch:
            record("bootloader-launch" + conn);
            if (const std::string line = flashInstallLine(_show, "launch"); !line.empty())
                record(line);
            sendTcp(connection, op, versioned(stampedReply(frame, 18), 0, 26), 22);
            return true;
        case OpAtForwarding: {
            if (frame.size() < 19) return false;
            _cloud.wifi.forwarding = p[18] != 0;
            record("at-forwarding on=" + std::to_string(p[18]) + conn);
            Bytes reply = stampedReply(frame, 22);
            // stampedReply copied the request's opcode, so the answer's own is written over it.
            // sendTcp still gets the request opcode, by which faults are chosen.
            put16(&reply[8], OpAtForwardingReply);
            sendTcp(connection, op, reply, 18);
            return true;
        }
        case OpAtCommand: {
            if (frame.size() < 278) return false;
            const char* start = reinterpret_cast<const char*>(p + 22);
            // The command field is 256 bytes and need not end in a zero; strnlen stops at the
            // first zero or at the field's end.
            const std::string command(start, strnlen(start, 256));
            record("at-command ms=" + std::to_string(get32(p + 18)) +
                   " hex=" + toHex(text(command)) +
                   " forwarding=" + (_cloud.wifi.forwarding ? "1" : "0") + conn);
            Bytes ack = stampedReply(frame, 22);
            put16(&ack[8], OpAtAck);
            // The acknowledgement is sent whether or not forwarding is on; the module's answer
            // follows only when it is.
            sendTcp(connection, op, ack, 18);
            if (!_cloud.wifi.forwarding) return true;
            // The mute count goes down only for commands that would have been answered, so those
            // sent with forwarding off do not use it up.
            if (_cloud.wifi.muteAnswers > 0) {
                --_cloud.wifi.muteAnswers;
                return true;
            }
            // The module's answer is a frame of its own: 22 header bytes, with the stamp left
            // zero, and 256 for the text. A longer body is cut at 256, a shorter one is followed
            // by zeros.
            Bytes answer(278, 0);
            std::memcpy(answer.data(), FamilyIds[_config.family], 8);
            put16(&answer[8], OpAtCommand);
            const Bytes body = _cloud.wifi.answer(command);
            std::copy(body.begin(), body.begin() + long(std::min<size_t>(body.size(), 256)),
                      answer.begin() + 22);
            rawSendTcp(connection, answer);
            return true;
        }
        default:
            return false;
    }
}

// Returns false only for a verb that is not handled here. Bad arguments still return true, with an
// "error" answer and the state unchanged.
bool Emulator::cloudCommand(const std::string& verb, const std::string& rest, std::string& answer) {
    std::istringstream words(rest);
    if (verb == "cloud-key") {
        // The whole rest of the line is the path, so it may contain spaces.
        std::string error;
        answer = _cloud.signer.load(rest, error) ? "ok" : "error " + error;
        return true;
    }
    if (verb == "cloud-flip") {
        long index = -1;
        // Bytes 0 to 31 fall in r, 32 to 63 in s.
        answer = (words >> index) && index >= 0 && index < 64 ? "ok" : "error cloud-flip 0-63";
        if (answer == "ok") _cloud.flipByte = index;
        return true;
    }
    if (verb == "find-me") {
        unsigned long long stamp = 0;
        if (!(words >> stamp)) {
            answer = "error find-me STAMP";
        } else {
            _cloud.lastFindMe = stamp;
            answer = "ok";
        }
        return true;
    }
    if (verb == "wifi-ap") {
        // wifi-ap ENCRYPTION RSSI MAC CHANNEL SSID (the rest of the line)
        WifiModule::AccessPoint ap;
        if (!(words >> ap.encryption >> ap.rssi >> ap.mac >> ap.channel)) {
            answer = "error wifi-ap ENCRYPTION RSSI MAC CHANNEL SSID";
            return true;
        }
        // Taking the rest of the line lets an SSID contain spaces. "3 -50 00:11:22:33:44:55 6 My
        // Net" gives channel 6 and SSID "My Net"; only the one separating space is removed.
        std::getline(words, ap.ssid);
        if (!ap.ssid.empty() && ap.ssid[0] == ' ') ap.ssid.erase(0, 1);
        _cloud.wifi.accessPoints.push_back(ap);
        answer = "ok " + std::to_string(_cloud.wifi.accessPoints.size());
        return true;
    }
    if (verb == "wifi-clear") {
        // Forwarding, the mute count and the scripted mode are left as they are.
        _cloud.wifi.accessPoints.clear();
        _cloud.wifi.answers.clear();
        answer = "ok";
        return true;
    }
    if (verb == "wifi-answer") {
        // wifi-answer COMMAND-HEX ANSWER-HEX: the module's exact answer to that command.
        std::string commandHex, answerHex;
        Bytes command, bytes;
        // The answer may be left out, which stores an empty one: the module then sends a frame
        // with an all-zero body instead of staying silent. Repeating a command replaces its stored
        // answer.
        if (!(words >> commandHex) || !fromHex(commandHex, command) ||
            ((words >> answerHex) && !fromHex(answerHex, bytes))) {
            answer = "error wifi-answer COMMAND-HEX [ANSWER-HEX]";
            return true;
        }
        _cloud.wifi.answers[std::string(command.begin(), command.end())] = bytes;
        answer = "ok";
        return true;
    }
    if (verb == "wifi-mute") {
        long count = 0;
        answer = (words >> count) && count >= 0 ? "ok" : "error wifi-mute COUNT";
        // Sets the count rather than adding to it, so 0 ends the muting.
        if (answer == "ok") _cloud.wifi.muteAnswers = count;
        return true;
    }
    if (_cloud.wifi.scriptedCommand(verb, rest, answer)) return true;
    if (verb == "wifi-forwarding") {
        answer = std::string("ok ") + (_cloud.wifi.forwarding ? "1" : "0");
        return true;
    }
    return false;
}

}  // namespace emu
