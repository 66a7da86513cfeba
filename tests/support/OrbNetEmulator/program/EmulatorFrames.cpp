/*
 * Dispatches each complete command frame to the code that answers it, and answers the common
 * opcodes itself. handleFrame first offers the frame to the handlers that need no login, then
 * applies the login gate, then tries the specialised handlers, the storage and the remote player,
 * and last its own switch. Replies mostly start from stampedReply and leave through sendTcp, which
 * is told where the status lies, or 0 when there is none. handleLogin opens the gate for a
 * connection, and handleUsb serves requests tunnelled in a frame. Key exchange, activation and the
 * USB form share _sessionKey and _config.cryptoState.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Emulator.h"
#include "EmulatorFirmware.h"
#include "Sockets.h"

// The answers to the frames of the command channel.
namespace emu {

void Emulator::handleFrame(Connection& connection, const Bytes& frame, bool paddingFollows) {
    // These two come before the count, the tcp-in record and the login gate, so a frame they take
    // gets none of the three here; the Ek1 handler counts and records its own.
    if (handleEk1Frame(connection, frame)) return;
    if (handleDrune5Frame(connection, frame)) return;
    const uint16_t op = get16(&frame[8]);
    const std::string conn = " conn=" + std::to_string(connection.id);
    ++_counts[{1, op}];
    record("tcp-in op=" + std::to_string(op) + " len=" + std::to_string(frame.size()) + conn +
           " hex=" + toHex(frame));
    // Until the login succeeds only the two login opcodes pass. Any other frame leaves a record
    // line and gets no reply, so the host sees silence rather than an error status.
    if (!connection.authenticated && op != OpGetSalt && op != OpAuthenticate) {
        record("refused op=" + std::to_string(op) + conn + " reason=login");
        return;
    }
    const uint8_t* p = frame.data();
    // The first handler that takes the frame ends the dispatch, so these run ahead of the switch
    // and can claim an opcode that also has a case below.
    if (handleServiceFrame(connection, frame)) return;
    if (handleCloudFrame(connection, frame)) return;
    if (handleDrune3Frame(connection, frame)) return;
    if (handleParvo11Frame(connection, frame)) return;
    if (Storage::Answer answer; _storage.handle(frame, answer)) {
        if (!answer.record.empty()) record(answer.record + conn);
        // A request can be recorded without being answered: send is false for those, and
        // statusOffset tells sendTcp where a status fault may write.
        if (answer.send) sendTcp(connection, answer.requestOp, answer.reply, answer.statusOffset);
        return;
    }
    if (RemotePlayer::Answer answer; _remote.handle(frame, answer)) {
        record(answer.record + conn);
        if (!answer.reply.empty()) sendTcp(connection, answer.requestOp, answer.reply, 0);
        return;
    }
    switch (op) {
        case OpGetSalt:
        case OpAuthenticate:
            handleLogin(connection, frame);
            return;
        case OpPoll: {
            // A 42-byte poll with padding behind it is only a keep-alive and gets no answer; any
            // other poll gets the discovery record, cut or zero-filled to the configured size.
            if (frame.size() == 42 && paddingFollows) {
                record("keep-alive" + conn);
                return;
            }
            Bytes reply = discoveryReply();
            reply.resize(_config.pollReplySize, 0);
            sendTcp(connection, OpPoll, reply, 0);
            return;
        }
        case OpAlive: {
            Bytes reply = frame;
            // Bytes 8 to 17 of the request come back unchanged; only the family id in front is
            // replaced by the device's own.
            reply.resize(18, 0);
            std::memcpy(reply.data(), FamilyIds[_config.family], 8);
            sendTcp(connection, OpAlive, reply, 0);
            return;
        }
        case OpOpConnect:
            record("opconnect" + conn);
            return;
        case OpMasterVersion: {
            record("master-version host=" + std::to_string(get32(p + 10)) + conn);
            Bytes reply = stampedReply(frame, 14);
            put32(&reply[10], _config.protocolVersion);
            sendTcp(connection, op, reply, 0);
            return;
        }
        case OpSetMode:
            _mode = get16(p + 10);
            record("mode value=" + std::to_string(_mode) + conn);
            if (_config.modeAck) sendTcp(connection, op, frame, 0);
            return;
        case OpSetDmxIoMode:
            record("dmx-io universe=" + std::to_string(get16(p + 10)) +
                   " mode=" + std::to_string(get16(p + 12)) + conn);
            return;
        case OpWriteConfiguration:
        case OpReadConfiguration: {
            // The request names a 512-byte block, so block 3 starts at 1536. A write reply ends
            // after the status (22 bytes), while a read reply has its data at 26 and room for a
            // full block, 538 in all.
            const size_t offset = size_t(get16(p + 18)) * 512;
            Bytes reply = stampedReply(frame, op == OpWriteConfiguration ? 22 : 538);
            uint32_t status = 0;
            if (op == OpWriteConfiguration) {
                const size_t length = get16(p + 20);
                // A write that would pass the end is refused whole. With 1000 bytes of memory,
                // block 1 takes at most 488 bytes; 489 gives status 23 and changes nothing.
                if (length > 512 || offset + length > _configMemory.size()) {
                    status = 23;
                } else {
                    std::copy(p + 22, p + 22 + length, _configMemory.begin() + offset);
                    record("config-write block=" + std::to_string(offset / 512) +
                           " length=" + std::to_string(length) + conn);
                }
            } else if (offset >= _configMemory.size()) {
                status = 23;
            } else {
                // The last block may be partial, and a fault can shorten the copy further. The
                // reply keeps its 538 bytes in both cases.
                long length = long(std::min<size_t>(512, _configMemory.size() - offset));
                const long limit = _faults.chunkLimit(true, op);
                if (limit >= 0) length = std::min(length, limit);
                std::copy(_configMemory.begin() + offset, _configMemory.begin() + offset + length,
                          reply.begin() + 26);
            }
            put32(&reply[18], status);
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpEccKeyExchange: {
            Bytes reply = stampedReply(frame, 86);
            Bytes fresh, secret;
            // All three steps must succeed before any state changes, so a failed exchange leaves
            // the earlier session key and crypto state in force and reports 34.
            if (_ecc.hasFixed() && _ecc.makeFresh(fresh) && _ecc.agree(p + 18, secret)) {
                std::copy(fresh.begin(), fresh.end(), reply.begin() + 22);
                _sessionKey = secret;
                _config.cryptoState = 3;
                connection.keyed = true;
                record("crypto exchange ok=1" + conn);
            } else {
                put32(&reply[18], 34);
                record("crypto exchange ok=0" + conn);
            }
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpGetCryptoState: {
            Bytes reply = stampedReply(frame, 22);
            // While the drop lasts the device reports state 0, but the stored state is untouched
            // and shows again once the time has passed. Offset 18 holds the state here, not a
            // status, hence the 0 given to sendTcp.
            const bool dropping = Clock::now() < _keyDroppedUntil;
            put32(&reply[18], uint32_t(dropping ? 0 : _config.cryptoState));
            sendTcp(connection, op, reply, 0);
            return;
        }
        case OpActivateCrypto: {
            Bytes reply = stampedReply(frame, 22);
            // Activation needs an agreed key (state 3). Repeating it in state 4 succeeds and
            // changes nothing; any other state stays as it is and gets status 29.
            if (_config.cryptoState == 3 || _config.cryptoState == 4) {
                _config.cryptoState = 4;
            } else {
                put32(&reply[18], 29);
            }
            record("crypto activate state=" + std::to_string(_config.cryptoState) + conn);
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpGetDmxInfo:
        case OpGetHwUidInfo: {
            // Fixed records at 22: the DMX information (44 bytes) or the hardware id (38).
            const Bytes& value = op == OpGetDmxInfo ? _config.dmxInfo : _config.hwUid;
            Bytes reply = stampedReply(frame, 22 + value.size());
            std::copy(value.begin(), value.end(), reply.begin() + 22);
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpGetModuleVersion: {
            Bytes reply = stampedReply(frame, 27);
            // The byte that selected the module is echoed in front of its version; every module
            // reports the same configured version.
            reply[22] = p[18];
            put32(&reply[23], _config.moduleVersion);
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpFirmwareDate: {
            Bytes reply = stampedReply(frame, 18);
            put64(&reply[10], _config.firmwareDate);
            sendTcp(connection, op, reply, 0);
            return;
        }
        case OpFormatSdCard:
        case OpEraseFile:
        case OpDiskInit:
        case OpDiskStatus:
        case OpDnsDummyResolveQuery:
            // These are acknowledged without any effect here; the disk and file requests get this
            // far only when the storage did not take them.
            sendTcp(connection, op, stampedReply(frame, 22), 18);
            return;
        case OpEraseShow: {
            std::fill(_show.begin(), _show.end(), 0xFF);
            record("erase-show" + conn);
            // The memory is already erased at this point; eraseAck decides only the answer: 0
            // sends none, 8 sends the first 9 bytes of the request, other values send 10.
            if (_config.eraseAck == 0) return;
            Bytes ack(p, p + 10);
            if (_config.eraseAck == 8) ack.resize(9);
            if (_config.eraseDelayMs) {
                // The erase itself takes time; faults add to it.
                Bytes copy = ack;
                // The delayed acknowledgement is scheduled directly instead of going through
                // sendTcp, so the faults are applied here. Their delay adds up: an erase of 3000
                // ms with a fault of 500 ms answers after 3500 ms.
                const FaultDecision decision = _faults.apply(true, op, &copy, 0);
                if (decision.silent || decision.drop) {
                    record("fault silence via=tcp op=33");
                    if (decision.drop) closeConnection(connection.id, "fault");
                    return;
                }
                schedule(long(_config.eraseDelayMs) + decision.delayMs,
                         {{}, Pending::Kind::Tcp, connection.id, {}, std::move(copy)});
                return;
            }
            sendTcp(connection, op, ack, 0);
            return;
        }
        case OpWriteShow:
        case OpReadShow: {
            const uint64_t address = get64(p + 18);
            const size_t length = get16(p + 26);
            // The address is compared with the size before the subtraction, which is unsigned and
            // would wrap for an address past the end. With 1000 bytes of show, address 900 allows
            // a length of 100 but not 101.
            const bool inside =
                length <= 512 && address <= _show.size() && length <= _show.size() - address;
            Bytes reply = stampedReply(frame, op == OpWriteShow ? 22 : 536);
            if (!inside) {
                put32(&reply[18], 23);
            } else if (op == OpWriteShow) {
                std::copy(p + 28, p + 28 + length, _show.begin() + long(address));
            } else {
                long returned = long(length);
                const long limit = _faults.chunkLimit(true, op);
                if (limit >= 0) returned = std::min(returned, limit);
                // The host learns from this count how much of the data field is valid, since a
                // fault can return less than was asked. The record line below still gives the
                // requested length.
                put16(&reply[22], uint16_t(returned));
                std::copy(_show.begin() + long(address), _show.begin() + long(address) + returned,
                          reply.begin() + 24);
            }
            record(std::string(op == OpWriteShow ? "show-write" : "show-read") +
                   " address=" + std::to_string(address) + " length=" + std::to_string(length) +
                   " ok=" + (inside ? "1" : "0") + conn);
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpUsbOverOrbNet:
            handleUsb(connection, frame);
            return;
        case OpRdm:
            record("rdm universe=" + std::to_string(get16(p + 18)) +
                   " length=" + std::to_string(get16(p + 276)) + conn);
            // The RDM side builds the whole reply frame, so it goes out raw; an empty one means
            // the request gets no answer.
            if (const Bytes answer = _rdm.answer(frame); !answer.empty())
                rawSendTcp(connection, answer);
            return;
        case OpQuit:
            closeConnection(connection.id, "quit");
            return;
        case OpRestart:
            record("restart" + conn);
            goOffline("restart");
            return;
        case OpEnterBootloader:
            // The files it installs from are kept as the switch found them.
            record("bootloader" + conn +
                   " drives=" + std::to_string(_storage.snapshot(".bootloader")));
            // A line appears only when the show memory begins with the flash marker, so an
            // ordinary show adds nothing to the record.
            if (const std::string line = flashInstallLine(_show, "bootloader"); !line.empty())
                record(line);
            goOffline("bootloader");
            return;
        default:
            record("unhandled op=" + std::to_string(op) + conn);
            return;
    }
}

void Emulator::handleLogin(Connection& connection, const Bytes& frame) {
    const uint16_t op = get16(&frame[8]);
    const std::string conn = " conn=" + std::to_string(connection.id);
    if (op == OpGetSalt) {
        Bytes reply = stampedReply(frame, 54);
        // Each request replaces the connection's salt, so only the latest one can be used to log
        // in.
        randomBytes(connection.salt, 32);
        connection.saltValid = true;
        std::copy(connection.salt, connection.salt + 32, reply.begin() + 22);
        sendTcp(connection, op, reply, 18);
        return;
    }
    // Login name: at most 31 bytes, zero-padded to 32.
    uint8_t expectedLogin[32] = {};
    // At most 31 bytes are copied, so the last byte stays 0. All 32 are compared later, which
    // means the host's padding must be zero too.
    std::memcpy(expectedLogin, _config.login.data(), std::min<size_t>(31, _config.login.size()));
    std::string reason;
    // The checks run in a fixed order and the first failure names the reason. That reason goes
    // only to the record; the host gets status 10 for each of them.
    if (_loginPrefix.empty()) {
        reason = "no-prefix";
    } else if (!connection.saltValid || std::memcmp(&frame[50], connection.salt, 32) != 0) {
        reason = "salt";
    } else if (std::memcmp(&frame[18], expectedLogin, 32) != 0) {
        reason = "login";
    } else {
        Bytes key = _loginPrefix;
        key.insert(key.end(), _config.password.begin(), _config.password.end());
        // The HMAC covers the first 82 bytes, which are the header, the login name and the salt,
        // and is compared with the 32 bytes that follow. The key is the prefix with the password
        // appended.
        const Bytes mac = hmacSha256(key, frame.data(), 82);
        std::fill(key.begin(), key.end(), 0);
        if (mac.size() != 32 || std::memcmp(mac.data(), &frame[82], 32) != 0) reason = "hmac";
    }
    // A salt serves one login attempt.
    connection.saltValid = false;
    // A failed attempt does not log out a connection that had already logged in.
    connection.authenticated = connection.authenticated || reason.empty();
    record(std::string("login ok=") + (reason.empty() ? "1" : "0") +
           (reason.empty() ? "" : " reason=" + reason) + conn);
    Bytes reply = stampedReply(frame, 22);
    put32(&reply[18], reason.empty() ? 0 : 10);
    sendTcp(connection, op, reply, 18);
}

void Emulator::handleUsb(Connection& connection, const Bytes& frame) {
    const uint8_t* p = frame.data();
    const uint8_t type = p[24], request = p[25];
    // The tunnelled request has its setup fields from 24, up to 256 data bytes from 30 and the
    // length behind them at 286. The reply puts its data at 22 and the number of bytes moved at
    // 278.
    const uint16_t value = get16(p + 26), index = get16(p + 28), length = get16(p + 286);
    // The top bit of the request type is the USB direction: set means the device sends data to the
    // host.
    const bool in = type & 0x80;
    Bytes reply = stampedReply(frame, 279);
    uint8_t* data = &reply[22];
    size_t moved = 0;
    uint32_t status = 0;
    if (type == 0xC0 && request == 0x41) {
        // The device's own name, zero-padded to the asked length.
        moved = std::min<size_t>(length, 256);
        // The count moved is the length asked for, not the length of the name: a 12-byte name
        // asked for with 64 copies 12 bytes and reports 64.
        std::memcpy(data, _config.usbName.data(), std::min(moved, _config.usbName.size()));
    } else if (type == 0x80 && request == 6 && value == 0x0100) {
        static const uint8_t descriptor[18] = {18, 1, 0, 2, 0xFF, 0, 0, 64, 0,
                                               0,  0, 0, 0, 1,    1, 2, 3,  1};
        // A host may ask for just the start of the device descriptor; a length of 8 gets its first
        // 8 bytes.
        moved = std::min<size_t>(length, 18);
        std::memcpy(data, descriptor, moved);
    } else if (request == 0x21 && index == 0 && in) {
        // The USB form of the link agreement: the device offers its fresh key first.
        Bytes fresh;
        if (length == 64 && _ecc.hasFixed() && _ecc.makeFresh(fresh)) {
            std::copy(fresh.begin(), fresh.end(), data);
            moved = 64;
        } else {
            status = 34;
        }
    } else if (request == 0x21 && index == 0) {
        Bytes secret;
        // The second half of the agreement takes the host's 64 bytes. Only a successful agreement
        // replaces the session key and sets state 3, from which index 1 can then activate it.
        if (length == 64 && _ecc.agree(p + 30, secret)) {
            _sessionKey = secret;
            _config.cryptoState = 3;
            moved = 64;
        } else {
            status = 34;
        }
    } else if (request == 0x21 && index == 1 && in) {
        data[0] = uint8_t(_config.cryptoState);
        moved = 1;
    } else if (request == 0x21 && index == 1) {
        // Only state 3 moves on to 4. In other states the request still reports success and leaves
        // the state alone.
        if (_config.cryptoState == 3) _config.cryptoState = 4;
        moved = std::min<size_t>(length, 256);
    } else {
        status = 19;
    }
    reply[278] = uint8_t(moved);
    put32(&reply[18], status);
    record("usb type=" + std::to_string(type) + " request=" + std::to_string(request) +
           " value=" + std::to_string(value) + " index=" + std::to_string(index) +
           " length=" + std::to_string(length) + " status=" + std::to_string(status) +
           (in ? "" : " data=" + toHex(p + 30, std::min<size_t>(length, 256))) +
           " conn=" + std::to_string(connection.id));
    sendTcp(connection, OpUsbOverOrbNet, reply, 18);
}

}  // namespace emu
