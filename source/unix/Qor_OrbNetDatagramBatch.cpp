#include "OrbDevices/OrbNet/Qor_OrbNetDatagramBatch.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>

#include "OrbDevices/OrbNet/Qor_OrbNetDmxUniverse.h"
#include "Qor_Object.h"
#include "Qor_SocketPlateform.h"
#include "Qor_UdpSocket.h"

namespace {

thread_local Qor_OrbNetDatagramBatch* tActive = nullptr;

// One system call carries at most this many datagrams.
constexpr size_t kPerCall = 64;

}  // namespace

Qor_OrbNetDatagramBatch::Qor_OrbNetDatagramBatch() : _outer(tActive) { tActive = this; }

Qor_OrbNetDatagramBatch::~Qor_OrbNetDatagramBatch() {
    flush();
    tActive = _outer;
}

Qor_OrbNetDatagramBatch* Qor_OrbNetDatagramBatch::active() { return tActive; }

bool Qor_OrbNetDatagramBatch::add(Qor_UdpSocket* socket, const void* bytes, uint32_t length,
                                  const Qor_HostAddress& address, uint16_t port,
                                  Qor_OrbNetDmxUniverse* universe) {
    if (!socket || !bytes || length == 0 || !universe) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    const size_t offset = _bytes.size();
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    _bytes.insert(_bytes.end(), data, data + length);
    _entries.push_back({socket, offset, length, address, port, universe});
    return true;
}

size_t Qor_OrbNetDatagramBatch::pSend(size_t first, size_t last) {
    Qor_UdpSocket* socket = _entries[first].socket;
    if (!socket->isValidSocket()) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, std::string());
        return 0;
    }
    const size_t count = last - first;
    sockaddr_storage targets[kPerCall];
    iovec parts[kPerCall];
    mmsghdr messages[kPerCall] = {};
    for (size_t i = 0; i < count; ++i) {
        const Entry& entry = _entries[first + i];
        if (!entry.address.isValid()) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
            return i;
        }
        if (!Qor_Socket::toConnectionAddress(targets[i], entry.address, entry.port)) return i;
        parts[i] = {_bytes.data() + entry.offset, entry.length};
        messages[i].msg_hdr.msg_name = &targets[i];
        messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    const int sent = ::sendmmsg(Qor_SocketDescriptor(*socket), messages,
                                static_cast<unsigned>(count), Qor_SendFlags);
    if (sent < 0) Qor_LoadErrno();
    return sent < 0 ? 0 : size_t(sent);
}

bool Qor_OrbNetDatagramBatch::flush() {
    bool ok = true;
    Qor_ErrorCode lastFailure = Qor_Error_NoError;
    size_t next = 0;
    while (next < _entries.size()) {
        size_t last = next + 1;
        while (last < _entries.size() && last - next < kPerCall &&
               _entries[last].socket == _entries[next].socket)
            ++last;
        const size_t sent = pSend(next, last);
        for (size_t i = next; i < next + sent; ++i) _entries[i].universe->datagramSent(true);
        next += sent;
        if (next < last) {
            // The one the call stopped at, alone: it fails with its own error, or goes.
            const Entry& entry = _entries[next++];
            const bool one = entry.socket->sendTo(_bytes.data() + entry.offset, entry.length,
                                                  entry.address, entry.port);
            if (!one) {
                ok = false;
                lastFailure = Qor_Object::getLastError();
            }
            entry.universe->datagramSent(one);
        }
    }
    _entries.clear();
    _bytes.clear();
    if (!ok) Qor_Object::setErrorD(lastFailure, std::string());
    return ok;
}
