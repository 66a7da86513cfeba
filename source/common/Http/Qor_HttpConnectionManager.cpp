/*
 * Hands out one shared HTTP connection per host text and port, and reads the service hosts and
 * ports from environment variables. A connection request is checked for an empty host, resolved,
 * tested against offline mode and then looked up, first under a read lock and again under the
 * write lock before a new entry is made. The table owns its connections, so a pointer handed out
 * is good only until closeAllConnections or the destructor deletes it.
 */
#include "Http/Qor_HttpConnectionManager.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>

#include "Http/Qor_DefaultUserAgent.h"
#include "Http/Qor_HttpConnection.h"
#include "Network/Qor_HostAddress.h"
#include "Network/Qor_NetworksManager.h"
#include "ObjectModel/Qor_LibraryServices.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "ObjectModel/Qor_SoftwareProfile.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"

namespace {

std::atomic<Qor_HttpConnectionManager*> instance{nullptr};

// Allocated once and not deleted, so the mutex can still be locked while static objects are being
// destroyed at exit. The function-local static also makes it usable from initializers of other
// sources, whatever order they run in.
Qor_Mutex& instanceMutex() {
    static Qor_Mutex* const mutex = new Qor_Mutex(Qor_Mutex::Recursive);
    return *mutex;
}
// Made at start-up, before any thread can ask for the manager.
[[maybe_unused]] const Qor_Mutex& instanceMutexAtStartUp = instanceMutex();

// Only an unset variable selects the built-in host. A variable set to an empty text gives an empty
// host, which getConnection then refuses.
Qor_WString domainFrom(const char* variable, const wchar_t* builtIn) {
    const char* value = std::getenv(variable);
    if (!value) return Qor_WString(builtIn);
    Qor_WString domain;
    domain.fromString(value);
    return domain;
}

// "8080" gives 8080. "65536" passes the length and digit tests but fails the range test, and "-1"
// or " 80" fail the digit test; these log a warning and give the built-in port. The limit of five
// digits also keeps std::stoul from throwing, as 99999 fits its type.
uint16_t portFrom(const char* variable, uint16_t builtIn = Qor_HttpConnectionManager::DefaultPort) {
    const char* value = std::getenv(variable);
    if (!value) return builtIn;
    const std::string text(value);
    // Only a plain decimal number that fits a port counts; anything else keeps the default.
    if (!text.empty() && text.size() <= 5 &&
        text.find_first_not_of("0123456789") == std::string::npos) {
        const unsigned long port = std::stoul(text);
        if (port <= 65535) return static_cast<uint16_t>(port);
    }
    Qor_Object::Qor_StaticWarningStream("Qor_HttpConnectionManger")
        << "[Qor_HttpConnectionManager::getPort] " << variable << " is not a port number: \""
        << text << "\", using " << builtIn << std::endl;
    return builtIn;
}

}  // namespace

// Orders by host text and looks at the port only when the hosts are equal: ("a", 443) comes before
// ("b", 80), and ("a", 80) before ("a", 443). Names are compared as text, so two names of one
// machine are two entries.
bool Qor_HttpConnectionManager::ConnectionDescription::operator<(
    const ConnectionDescription& other) const {
    const int order = host.compare(other.host);
    return order != 0 ? order < 0 : port < other.port;
}

Qor_HttpConnectionManager* Qor_HttpConnectionManager::getInstance() {
    if (Qor_HttpConnectionManager* manager = instance.load()) return manager;
    Qor_MutexLocker locker(instanceMutex());
    // Looked at again under the mutex, because another thread may have made the manager while this
    // one waited. If the allocation fails the pointer stays null, and the next call tries again.
    if (!instance.load()) instance.store(new (std::nothrow) Qor_HttpConnectionManager());
    return instance.load();
}

Qor_HttpConnectionManager::Qor_HttpConnectionManager() : Qor_Object("Qor_HttpConnectionManger") {}

Qor_HttpConnectionManager::~Qor_HttpConnectionManager() { closeAllConnections(); }

void Qor_HttpConnectionManager::setDefaultUserAgent(const Qor_WString& userAgent) {
    Qor_DefaultUserAgent::set(userAgent);
}

Qor_WString Qor_HttpConnectionManager::getDefaultUserAgent() { return Qor_DefaultUserAgent::get(); }

Qor_WString Qor_HttpConnectionManager::getQorVerbaneGroupDomain() {
    return domainFrom("VERBANE_GROUP_DOMAIN", DefaultQorVerbaneGroupDomain);
}

uint16_t Qor_HttpConnectionManager::getQorVerbaneGroupPort() {
    return portFrom("VERBANE_GROUP_PORT");
}

Qor_WString Qor_HttpConnectionManager::getVorncoreDomain() {
    return domainFrom("VORN_CORE_DOMAIN", DefaultVorncoreDomain);
}

uint16_t Qor_HttpConnectionManager::getVorncorePort() { return portFrom("VORN_CORE_PORT"); }

Qor_WString Qor_HttpConnectionManager::getAddressEchoDomain() {
    return domainFrom("QOR_ADDRESS_ECHO_HOST", L"");
}

uint16_t Qor_HttpConnectionManager::getAddressEchoPort() {
    return portFrom("QOR_ADDRESS_ECHO_PORT", DefaultAddressServicePort);
}

Qor_WString Qor_HttpConnectionManager::getAddressCheckDomain() {
    return domainFrom("QOR_ADDRESS_CHECK_HOST", L"");
}

uint16_t Qor_HttpConnectionManager::getAddressCheckPort() {
    return portFrom("QOR_ADDRESS_CHECK_PORT", DefaultAddressServicePort);
}

// The flag for default fields counts only for the call that creates the entry. A later call for
// the same host and port gets the existing connection with the fields it already has.
Qor_HttpConnection* Qor_HttpConnectionManager::getConnection(const Qor_WString& host, uint16_t port,
                                                             bool defaultFields) {
    // No host configured is a setting left empty, not a host to try.
    if (host.empty()) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "No host given for the HTTP connection");
        return nullptr;
    }
    // Resolved before a table lock is taken, so a slow name lookup does not hold up callers asking
    // for other hosts.
    const Qor_HostAddress address = Qor_HostAddress::getHostByName(host);
    // Tested ahead of the table lookup, so a connection made while online is refused too once
    // offline mode is on and its address cannot be reached locally.
    if (Qor_LibraryServices::get().getSoftwareProfileOrStandard().isInInternetOfflineMode()) {
        // The library that exists: a check run while it is destroyed neither waits for
        // that nor makes a new one.
        Qor_Qorstack* library = Qor_Qorstack::pInstance();
        Qor_NetworksManager* networks = library ? library->getNetworksManager() : nullptr;
        if (!networks || !networks->haveReachableNetworks(address)) {
            QOR_SET_ERROR(Qor_Error_System_Network_is_unreachable,
                          "Qor is in Internet offline mode. Only local network communication "
                          "are allowed.");
            return nullptr;
        }
    }
    const ConnectionDescription key{host, port};
    {
        Qor_RWLLocker reader(static_cast<const Qor_ReadWriteLock*>(this));
        const auto found = _connections.find(key);
        if (found != _connections.end()) return found->second;
    }
    Qor_RWLLocker writer(*this, Qor_ReadWriteLock::Write);
    // Another thread may have added the pair between the release of the read lock and this point.
    // Without the second look its connection would be overwritten in the table and leaked.
    const auto found = _connections.find(key);
    if (found != _connections.end()) return found->second;
    // The port alone decides on TLS: 443 gives https, while 80 or 8443 gives plain http.
    auto* connection = new (std::nothrow) Qor_HttpConnection(host, port, port == TlsPort);
    if (!connection) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return nullptr;
    }
    if (!connection->open()) {
        delete connection;
        return nullptr;
    }
    if (defaultFields) {
        connection->setUserAgent(getDefaultUserAgent());
        connection->addHeaderField(L"Cache-Control", L"no-cache");
    }
    _connections[key] = connection;
    return connection;
}

// The write lock keeps lookups out while entries are deleted. Callers must have stopped using
// their pointers by then. Clearing the table lets the destructor run after an explicit call
// without deleting twice.
void Qor_HttpConnectionManager::closeAllConnections() {
    Qor_RWLLocker writer(*this, Qor_ReadWriteLock::Write);
    for (auto& entry : _connections) {
        entry.second->close();
        delete entry.second;
    }
    _connections.clear();
}
