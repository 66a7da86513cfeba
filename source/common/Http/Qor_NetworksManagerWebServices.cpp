// The members of the networks manager that look beyond the local networks through the
// HTTP client.
#include <cwchar>
#include <memory>
#include <ostream>

#include "Http/Qor_HttpConnection.h"
#include "Http/Qor_HttpConnectionManager.h"
#include "Http/Qor_HttpRequestResult.h"
#include "Network/Qor_NetworksManager.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_String.h"

namespace {

constexpr const wchar_t* Greeting = L"HELLO Qor\n";
// Must equal the number of characters in Greeting, line feed included, because the version text is
// cut from the body at this position.
constexpr size_t GreetingLength = 10;
// Milliseconds, set on each of the two reachability requests. The address requests set none and
// run under the connection's default time-out.
constexpr uint32_t WebServiceTimeOut = 5000;
// The host's root page. Written as "." it would make "host." of the URL, which no numeric
// address resolves as.
constexpr const wchar_t* RootPath = L"/";

// The library's job after each network refresh runs the real check.
[[maybe_unused]] const bool reachabilityCheckInstalled = [] {
    // Installed by a static initializer, so the check is in place without a call from the program.
    // A null manager counts as not reachable.
    Qor_Qorstack::setReachabilityCheck([](Qor_NetworksManager* manager, bool force) {
        return manager && manager->isQorVerbanegroupComReachable(force);
    });
    return true;
}();

// A connection and a request on it for the path; null with the last error when the host
// is not configured or no connection can be had.
std::unique_ptr<Qor_HttpRequest> requestFor(const Qor_WString& host, uint16_t port,
                                            const char* setting, const wchar_t* path,
                                            Qor_HttpConnection*& connection) {
    // Cleared first, so the caller's pointer has a defined value on each failing path. On success
    // the connection still belongs to the connection manager, while the returned request belongs
    // to the caller.
    connection = nullptr;
    if (host.empty()) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string("No host configured: set ") + setting);
        return nullptr;
    }
    connection = Qor_HttpConnectionManager::getInstance()->getConnection(host, port, true);
    if (!connection) return nullptr;
    std::unique_ptr<Qor_HttpRequest> request(connection->createRequest());
    if (request) request->setUrl(path);
    return request;
}

// The length must be that of the whole prefix: compare sets that many characters of the body
// against the complete prefix text, so another count could not match.
bool beginsWith(const Qor_WString& body, const wchar_t* prefix, size_t length) {
    return body.size() >= length && body.compare(0, length, prefix) == 0;
}

// Passes only if the host answers with status 200, the body starts with the greeting, and the
// version after it is not newer than this library's. Except for a status other than 200, which is
// refused without setting an error here, the later tests each leave their own last error.
bool checkGroupService() {
    Qor_HttpConnection* connection = nullptr;
    std::unique_ptr<Qor_HttpRequest> request =
        requestFor(Qor_HttpConnectionManager::getQorVerbaneGroupDomain(),
                   Qor_HttpConnectionManager::getQorVerbaneGroupPort(), "VERBANE_GROUP_DOMAIN",
                   RootPath, connection);
    if (!request) return false;
    request->setTimeOut(WebServiceTimeOut);
    const std::unique_ptr<Qor_HttpRequestResult> result(connection->performRequest(request.get()));
    if (!result || result->getResultStatusCode() != 200) return false;
    const Qor_WString& body = result->getMessageBody();
    if (!beginsWith(body, Greeting, GreetingLength)) {
        QOR_SET_ERROR(Qor_Error_System_Network_NoRouteToHost, "");
        return false;
    }
    // The body holds one received byte per wide character, so narrowing it to Latin-1 gives the
    // bytes of the reply back.
    const std::string minimum = Qor_WString(body.substr(GreetingLength)).toLatin1String();
    Qor_Object::Qor_StaticInfoStream("Qor_Network")
        << "[Qor_NetworksManager::checkFullConnection] quintrel minimum version is " << minimum
        << std::endl;
    unsigned int minimumVersion = 0;
    // The version is read as hexadecimal: the body "HELLO Qor\n010203" leaves "010203", which is
    // 0x010203 or 66051.
    if (Qor_String_Extract(minimum, "%06x", &minimumVersion) != 1) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer, "");
        return false;
    }
    // An equal version is accepted. Against a minimum of 0x010203, a library at 0x010202 is
    // refused.
    if (static_cast<uint32_t>(Qor_Qorstack::getVersion()) < minimumVersion) {
        QOR_SET_ERROR(Qor_Error_Qor_FirmwareTooRecent, "");
        return false;
    }
    return true;
}

// Only the start of the body is compared, so "pong" followed by a line end or more text passes.
bool checkCoreService() {
    Qor_HttpConnection* connection = nullptr;
    std::unique_ptr<Qor_HttpRequest> request = requestFor(
        Qor_HttpConnectionManager::getVorncoreDomain(),
        Qor_HttpConnectionManager::getVorncorePort(), "VORN_CORE_DOMAIN", L"/V2/Ping", connection);
    if (!request) return false;
    request->setTimeOut(WebServiceTimeOut);
    request->setAcceptAsPlainText();
    const std::unique_ptr<Qor_HttpRequestResult> result(connection->performRequest(request.get()));
    if (!result) return false;
    if (!beginsWith(result->getMessageBody(), L"pong", 4)) {
        QOR_SET_ERROR(Qor_Error_System_Network_NoRouteToHost, "");
        return false;
    }
    return true;
}

// Reads the address from a page of the given wide scanf format.
Qor_HostAddress visibleAddressFrom(const Qor_WString& host, uint16_t port, const char* setting,
                                   const wchar_t* path, const wchar_t* format) {
    // A default-constructed address stands for "no answer" on every failing path below, so callers
    // have to test for it before using the result.
    Qor_HttpConnection* connection = nullptr;
    std::unique_ptr<Qor_HttpRequest> request = requestFor(host, port, setting, path, connection);
    if (!request) return Qor_HostAddress();
    const std::unique_ptr<Qor_HttpRequestResult> result(connection->performRequest(request.get()));
    if (!result || result->getResultStatusCode() != 200) return Qor_HostAddress();
    const Qor_WString& body = result->getMessageBody();
    int octets[4] = {0, 0, 0, 0};
    // All four numbers must be read. A reply with only three gives 3 and is refused, as is one
    // whose text differs from the format before the first number. Literal text after the fourth
    // number does not change the count, so a different page ending goes unnoticed.
    if (std::swscanf(body.c_str(), format, &octets[0], &octets[1], &octets[2], &octets[3]) != 4) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer,
                      "Reply cannot be parsed:" + body.toLatin1String());
        return Qor_HostAddress();
    }
    return Qor_HostAddress(static_cast<uint8_t>(octets[0]), static_cast<uint8_t>(octets[1]),
                           static_cast<uint8_t>(octets[2]), static_cast<uint8_t>(octets[3]));
}

}  // namespace

// Gives the stored answer when there is one, and otherwise runs the web test and stores its
// result. A forced call always tests again, even if another thread has just finished a test.
bool Qor_NetworksManager::isQorVerbanegroupComReachable(bool force) {
    {
        // This lock ends with the block, before the write lock is asked for; a thread that kept it
        // would wait for itself. The write lock is then held through the whole test, so other
        // callers wait for one result instead of each sending requests.
        Qor_RWLLocker reader(&_reachabilityLock);
        if (!force && _webServiceChecked) return _webServiceReachable;
    }
    Qor_RWLLocker writer(_reachabilityLock, Qor_ReadWriteLock::Write);
    // Callers that waited here while another thread tested take its answer.
    if (force || !_webServiceChecked) {
        // Without a WAN connection no request is sent, which spares the caller the time-outs.
        if (isWanAvailable()) {
            _webServiceReachable = checkFullConnection();
            if (!_webServiceReachable)
                Qor_StaticWarningStream("Qor_Network")
                    << "[Qor_Network::isQorVerbaneGroupComReachable] Unable to open connection "
                       "with "
                    << Qor_HttpConnectionManager::getQorVerbaneGroupDomain().toString()
                    << ", VerbaneGroup will be set as unreachable" << std::endl;
        } else {
            Qor_StaticWarningStream("Qor_Network")
                << "[Qor_NetworksManager::isQorVerbanegroupComReachable] no Wan connection, so "
                   "_isQorVerbaneGroupComReachable fo false"
                << std::endl;
            _webServiceReachable = false;
        }
    }
    // A negative answer is stored like a positive one, so while this flag stands, calls without
    // force return false without testing again.
    _webServiceChecked = true;
    return _webServiceReachable;
}

// The core service is asked only after the group service has passed, so a failed first check costs
// no second request and its last error is kept.
bool Qor_NetworksManager::checkFullConnection() {
    return checkGroupService() && checkCoreService();
}

Qor_HostAddress Qor_NetworksManager::getInternetVisibleAddress() {
    return getInternetVisibleAddress_plainText();
}

Qor_HostAddress Qor_NetworksManager::getInternetVisibleAddress_plainText() {
    return visibleAddressFrom(Qor_HttpConnectionManager::getAddressEchoDomain(),
                              Qor_HttpConnectionManager::getAddressEchoPort(),
                              "QOR_ADDRESS_ECHO_HOST", L"/plain", L"%d.%d.%d.%d");
}

// The fixed text of the format has to match the page up to the address, although a blank in the
// format matches any run of white space.
Qor_HostAddress Qor_NetworksManager::getInternetVisibleAddress_htmlPage() {
    return visibleAddressFrom(
        Qor_HttpConnectionManager::getAddressCheckDomain(),
        Qor_HttpConnectionManager::getAddressCheckPort(), "QOR_ADDRESS_CHECK_HOST", RootPath,
        L"<html><head><title>Current IP Check</title></head><body>Current IP Address: "
        L"%d.%d.%d.%d</body></html>");
}
