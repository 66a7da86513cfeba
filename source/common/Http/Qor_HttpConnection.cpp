/*
 * Keeps the host, port and default header fields of an HTTP connection and runs requests over it.
 * createRequest passes the platform object and the header fields to a new request, and
 * performRequest builds the transfer from host and port and runs it under the connection's lock.
 * The time-out, the response size limit and the certificate authority path are settings for the
 * whole process.
 */
#include "Http/Qor_HttpConnection.h"

#include <atomic>
#include <new>

#include "Http/Qor_HttpRequestResult.h"
#include "Qor_HttpConnectionPlatform.h"
#include "Qor_HttpRequestPlateform.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

// Changed only through an atomic increment and never lowered, so it counts connections ever
// created, not those alive.
uint32_t createdConnections = 0;
std::atomic<uint32_t> defaultTimeOut{Qor_HttpConnection::DefaultTimeOut};
std::atomic<uint64_t> maximumResponseSize{Qor_HttpConnection::DefaultMaximumResponseSize};

struct CaSetting {
    Qor_Mutex mutex{Qor_Mutex::Plain};
    std::string path;
};

CaSetting& caSetting() {
    // Never deleted, so the setting can still be used while other statics are destroyed at exit.
    static CaSetting* const setting = new CaSetting;
    return *setting;
}

}  // namespace

Qor_HttpConnection::Qor_HttpConnection(const Qor_WString& host, uint16_t port, bool useTls)
    : Qor_Object("Qor_HttpConnection"), Qor_Mutex(Qor_Mutex::Recursive), _port(port) {
    // Only the constructor that raises the count to 1 starts the global set-up.
    if (Qor_Mutex::atomicIncrement(&createdConnections) == 1)
        Qor_HttpConnectionPlatform::initializeGlobally();
    _platform = new (std::nothrow) Qor_HttpConnectionPlatform();
    setHostUrl(host);
    setUseSsl(useTls);
}

Qor_HttpConnection::~Qor_HttpConnection() { SafeDeleteAndNull(_platform); }

void Qor_HttpConnection::setHostUrl(const Qor_WString& host) {
    _hostUrl = host;
    setHost(host);
}

void Qor_HttpConnection::addHeaderField(const Qor_WString& name, const Qor_WString& value) {
    // Replaces an earlier value stored under the same name.
    _defaultHeaderFields[name] = value;
}

Qor_WString Qor_HttpConnection::getHeaderField(const Qor_WString& name) const {
    const auto found = _defaultHeaderFields.find(name);
    // A missing field and an empty one look the same to the caller.
    return found == _defaultHeaderFields.end() ? Qor_WString() : Qor_WString(found->second);
}

Qor_HttpRequest* Qor_HttpConnection::createRequest() {
    // Null when memory runs out; performRequest accepts that null and reports it as an error.
    return new (std::nothrow) Qor_HttpRequest(_platform, _defaultHeaderFields);
}

Qor_HttpRequestResult* Qor_HttpConnection::performRequest(Qor_HttpRequest* request) {
    if (!request) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "No request");
        return nullptr;
    }
    // Held for the whole transfer, so requests on one connection run one after another.
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    Qor_HttpRequestPlateform* transfer = request->getPlatform();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return nullptr;
    }
    // Belongs to the caller once returned; on a failed transfer it is deleted here and null comes
    // back.
    auto* result = new (std::nothrow) Qor_HttpRequestResult();
    if (!result) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return nullptr;
    }
    Qor_WString prefix = protocolHeader();
    prefix.append(_hostUrl);
    // The transfer runs only if it could be built.
    if (!transfer->buildCurl(prefix, _port, request->isTimeOutSet(), request->getTimeOut()) ||
        !transfer->perform(result)) {
        delete result;
        return nullptr;
    }
    return result;
}

Qor_HttpRequestResult* Qor_HttpConnection::performRequest_TryAgain(Qor_HttpRequest* request,
                                                                   uint32_t attempts) {
    Qor_HttpRequestResult* result = nullptr;
    // Runs at least once: 0 and 1 both mean a single attempt, 3 means up to three. There is no
    // pause between attempts, and the lock is released after each.
    for (uint32_t attempt = 0; !result && (attempt == 0 || attempt < attempts); ++attempt)
        result = performRequest(request);
    return result;
}

uint32_t Qor_HttpConnection::getCreatedConnectionCount() {
    // The counter is a plain integer, so the read has to be made atomic here.
    return __atomic_load_n(&createdConnections, __ATOMIC_SEQ_CST);
}

void Qor_HttpConnection::setCertificateAuthorityFile(const std::string& path) {
    Qor_MutexLocker locker(caSetting().mutex);
    caSetting().path = path;
}

std::string Qor_HttpConnection::getCertificateAuthorityFile() {
    Qor_MutexLocker locker(caSetting().mutex);
    // The copy is made before the lock is released, so a concurrent change cannot disturb it.
    return caSetting().path;
}

void Qor_HttpConnection::setDefaultTimeOut(uint32_t milliseconds) {
    // 0 restores the built-in default, so a stored time-out is not 0 by way of this setter's
    // argument.
    defaultTimeOut.store(milliseconds ? milliseconds : DefaultTimeOut);
}

uint32_t Qor_HttpConnection::getDefaultTimeOut() { return defaultTimeOut.load(); }

void Qor_HttpConnection::setMaximumResponseSize(uint64_t bytes) {
    // Unlike the time-out, 0 is stored as given.
    maximumResponseSize.store(bytes);
}

uint64_t Qor_HttpConnection::getMaximumResponseSize() { return maximumResponseSize.load(); }
