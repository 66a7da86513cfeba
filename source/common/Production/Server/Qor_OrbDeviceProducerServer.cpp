// The producers' exchanges with the production server: form posts to "/index.php".
#include <libxml/tree.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <ostream>
#include <utility>

#include "Cryptography/Qor_Sha256.h"
#include "Http/Qor_HttpConnection.h"
#include "Http/Qor_HttpConnectionManager.h"
#include "Http/Qor_HttpRequestResult.h"
#include "ObjectModel/Qor_DeviceTypeNames.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/Server/Qor_ProductionJson.h"
#include "Production/Server/Qor_ProductionReply.h"
#include "Production/Server/Qor_ProductionSession.h"
#include "Production/Server/Qor_ProductionXml.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_System.h"
#include "StandAlone/Qor_Show.h"

namespace {
const char* const kClass = "Qor_OrbDeviceProducer";
const char* const kInfoPrefix = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><INFO>";
const char* const kWrongFormat = "ERROR COMMUNICATION WITH QUINTREL, WRONG FORMAT";

using Arguments = std::vector<std::pair<const wchar_t*, Qor_WString>>;

struct Exchange {
    std::unique_ptr<Qor_HttpRequest> request;
    std::unique_ptr<Qor_HttpRequestResult> result;
};

Qor_ProductionSession& session() { return Qor_ProductionSession::get(); }

std::ostream& errorStream() { return Qor_Object::Qor_StaticErrorStream(kClass); }
std::ostream& warningStream() { return Qor_Object::Qor_StaticWarningStream(kClass); }
std::ostream& infoStream() { return Qor_Object::Qor_StaticInfoStream(kClass); }

Qor_WString wide(const Qor_String& text) {
    Qor_WString result;
    // Bytes that are not UTF-8 travel as Latin-1 rather than being lost.
    if (!result.fromUtf8String(text)) result.assign(text.begin(), text.end());
    return result;
}

// The body as received: one byte per wide character.
Qor_String bytesOf(const Qor_WString& body) {
    Qor_String bytes;
    bytes.reserve(body.size());
    for (wchar_t c : body) bytes += static_cast<char>(c);
    return bytes;
}

bool startsWith(const Qor_String& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

Qor_HttpConnection* managerConnection() {
    return Qor_HttpConnectionManager::getInstance()->getConnection(
        Qor_HttpConnectionManager::getQorVerbaneGroupDomain(),
        Qor_HttpConnectionManager::getQorVerbaneGroupPort(), true);
}

// Operator credentials and production data never travel in the clear.
bool requireTls(const Qor_HttpConnection* connection) {
    if (connection->isUsingSsl()) return true;
    QOR_SET_ERROR(Qor_Error_OperationNotPermitted,
                  "The production server is spoken to over TLS only (port 443)");
    return false;
}

Exchange post(Qor_HttpConnection* connection, const wchar_t* action, const Arguments& arguments,
              uint32_t tries) {
    Exchange exchange;
    exchange.request.reset(connection->createRequest());
    if (!exchange.request) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return exchange;
    }
    Qor_HttpRequest& request = *exchange.request;
    request.setMethod(Qor_HttpRequest::POST);
    request.setUrl(Qor_WString(L"/index.php"));
    request.setContentType(Qor_WString(L"application/x-www-form-urlencoded"));
    request.addArgument(Qor_WString(L"action"), Qor_WString(action));
    for (const auto& [name, value] : arguments) request.addArgument(Qor_WString(name), value);
    exchange.result.reset(connection->performRequest_TryAgain(exchange.request.get(), tries));
    return exchange;
}

// The body of a 200 reply. No reply: a log line only; another status: error 77.
bool replyBody(const Exchange& exchange, const char* action, bool withRequest, Qor_String& body) {
    if (!exchange.result) {
        std::ostream& out = warningStream();
        out << "[Qor_OrbDeviceProducer] " << action << ": no reply from the server";
        if (withRequest && exchange.request)
            out << " to " << Qor_ProductionJsonEscaped(exchange.request->getRequestRawData());
        out << std::endl;
        return false;
    }
    body = bytesOf(exchange.result->getMessageBody());
    const uint32_t status = exchange.result->getResultStatusCode();
    if (status == 200) return true;
    warningStream() << "[Qor_OrbDeviceProducer] " << action << ": status " << status << " "
                    << Qor_ProductionJsonEscaped(
                           exchange.result->getResultStatusString().toUtf8String())
                    << " " << Qor_ProductionJsonEscaped(body) << std::endl;
    QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer,
                  "Server reply " + std::to_string(status) + "\n" + body);
    return false;
}

bool sessionConnection(const char* operation, Qor_HttpConnection*& connection) {
    connection = session().connection;
    if (connection) return requireTls(connection);
    warningStream() << "RTFM! call Qor_OrbDeviceProducer::login before call " << operation
                    << std::endl;
    errorStream() << "[Qor_OrbDeviceProducer::" << operation << "] connection is closed"
                  << std::endl;
    QOR_SET_ERROR(Qor_Error_UsageError, "");
    return false;
}

}  // namespace

bool Qor_OrbDeviceProducer::login(const Qor_String& login, const Qor_String& password) {
    Qor_MutexLocker locker(session().mutex);
    Qor_HttpConnection* connection = managerConnection();
    session().connection = connection;
    if (!connection) {
        errorStream() << "[Qor_OrbDeviceProducer::login] no connection to the production server"
                      << std::endl;
        return false;
    }
    if (!requireTls(connection)) return false;
    Qor_WString credentials =
        wide(login + "|" + password + "|" + std::to_string(getVersionNumber()));
    const Exchange exchange = post(
        connection, L"Qor_login", {{L"name", Qor_WString(L"QorPROD")}, {L"LOGIN", credentials}}, 1);
    for (wchar_t& c : credentials) c = 0;
    Qor_String body;
    if (!replyBody(exchange, "Qor_login", false, body)) return false;
    infoStream() << "[Qor_OrbDeviceProducer::login] " << Qor_ProductionJsonEscaped(body)
                 << std::endl;
    const long reply = Qor_ProductionReply::readLoginReply(body);
    if (reply >= 1) {
        session().wipeCredentials();
        for (char c : login)
            session().login += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        uint8_t digest[Qor_Sha256DigestSize];
        sha256_context context;
        sha256_init(&context);
        sha256_update(&context, reinterpret_cast<const uint8_t*>(password.data()), password.size());
        sha256_final(&context, digest);
        session().sha256pwd = Qor_String_HexOf(digest, sizeof digest);
        return true;
    }
    switch (reply) {
        case 0:
            QOR_SET_ERROR(Qor_Error_Qor_InternalError, "Quintrel reply: Stop ARGUMENT");
            break;
        case -1:
            QOR_SET_ERROR(Qor_Error_Qor_InternalError, "Quintrel reply: Stop AUTOPROD");
            break;
        case -2:
            QOR_SET_ERROR(Qor_Error_Qor_FirmwareTooRecent, "");
            break;
        case -3:
            QOR_SET_ERROR(Qor_Error_InvalidLoginPassword, "");
            break;
        case -4:
            QOR_SET_ERROR(Qor_Error_Qor_InternalError, "Quintrel reply: Stop communication");
            break;
        case -5:
            QOR_SET_ERROR(Qor_Error_Qor_InternalError, "Quintrel reply: Not Loged");
            break;
        default:
            break;
    }
    return false;
}

void Qor_OrbDeviceProducer::logout() {
    Qor_MutexLocker locker(session().mutex);
    Qor_HttpConnection* connection = session().connection;
    if (!connection) return;
    if (requireTls(connection)) {
        connection->setUserAgent(wide(Qor_String("Qor/") + Qor_Qorstack::getVersionName()));
        connection->addHeaderField(Qor_WString(L"Cache-Control"), Qor_WString(L"no-cache"));
        if (connection->open()) {
            Qor_String body;
            replyBody(post(connection, L"Qor_logout", {}, 1), "Qor_logout", false, body);
        } else {
            warningStream() << "[Qor_OrbDeviceProducer::logout] cannot open the connection"
                            << std::endl;
        }
    }
    session().wipeCredentials();
}

bool Qor_OrbDeviceProducer::isSessionExist() {
    Qor_MutexLocker locker(session().mutex);
    Qor_HttpConnection* connection = nullptr;
    if (!sessionConnection("isSessionExist", connection)) return false;
    Qor_String body;
    if (!replyBody(post(connection, L"Qor_isSessionExist", {}, 1), "Qor_isSessionExist", false,
                   body))
        return false;
    if (startsWith(body, "SUCCESS")) return true;
    if (startsWith(body, "ERROR:"))
        Qor_ProductionReply::setServerError(body);
    else
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer,
                      "Unexpected Reply of server: \"" + body + " \"");
    return false;
}

bool Qor_OrbDeviceProducer::getFirmwareToken(Qor_String& token, uint32_t serial,
                                             Qor_ProductCode productCode, Qor_DeviceTypeId typeId,
                                             const Qor_String& uidsJson, const Qor_WString& comment,
                                             uint16_t blVersion, bool configurationSectorOnly) {
    Qor_MutexLocker locker(session().mutex);
    Qor_HttpConnection* connection = nullptr;
    if (!sessionConnection("getFirmwareToken", connection)) return false;
    const auto started = std::chrono::steady_clock::now();
    const Exchange exchange = post(
        connection, L"Qor_getProductionFirmware",
        {{L"serial", wide(std::to_string(serial))},
         {L"productCode", wide(std::to_string(productCode.value))},
         {L"deviceTypeId", wide(std::to_string(int32_t(typeId)))},
         {L"UIDSJSON", wide(uidsJson)},
         {L"machineUid", wide(Qor_System::getHashedMachineUid())},
         {L"configurationSectorOnly", Qor_WString(configurationSectorOnly ? L"true" : L"false")},
         {L"comment", comment},
         {L"blVersion", wide(std::to_string(blVersion))}},
        5);
    infoStream() << "[Qor_OrbDeviceProducer::getFirmwareToken] Qor_getProductionFirmware in: "
                 << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              started)
                        .count()
                 << " ms" << std::endl;
    Qor_String body;
    if (!replyBody(exchange, "Qor_getProductionFirmware", false, body)) return false;
    if (startsWith(body, "SUCCESS:")) {
        token = body.substr(8);
        return true;
    }
    if (startsWith(body, "ERROR:"))
        Qor_ProductionReply::setServerError(body);
    else
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer,
                      "Unexpected Reply of server: \"" + body + " \"");
    return false;
}

bool Qor_OrbDeviceProducer::sendProductionLogQuintrel(Qor_Device* device) {
    const auto* orbDevice = dynamic_cast<const Qor_OrbDevice*>(device);
    if (!orbDevice) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "The device has no serial number");
        return false;
    }
    Qor_MutexLocker locker(session().mutex);
    Qor_HttpConnection* connection = nullptr;
    if (!sessionConnection("sendProductionLogQuintrel", connection)) return false;
    Qor_String body;
    return replyBody(post(connection, L"Qor_logProduction",
                          {{L"serial", wide(std::to_string(orbDevice->getSerialNumber()))},
                           {L"logJson", getJsonProductionLog()}},
                          5),
                     "Qor_logProduction", false, body);
}

Qor_String Qor_OrbDeviceProducer::requestProductionInfo() {
    Qor_HttpConnection* connection = managerConnection();
    if (!connection) {
        warningStream() << "[Qor_OrbDeviceProducer::requestProductionInfo] no connection"
                        << std::endl;
        return Qor_String();
    }
    if (!requireTls(connection)) return Qor_String();
    Qor_String body;
    if (!replyBody(post(connection, L"Qor_getProductionInfo", {}, 1), "Qor_getProductionInfo", true,
                   body))
        return Qor_String();
    if (startsWith(body, "ERROR:")) {
        Qor_ProductionReply::setServerError(body);
        return Qor_String();
    }
    if (startsWith(body, kInfoPrefix)) return body;
    QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer, kWrongFormat);
    return Qor_String();
}

bool Qor_OrbDeviceProducer::requestProductionInfoForDevice(Qor_DeviceTypeId typeId,
                                                           Qor_String& version, uint64_t& date,
                                                           bool useCache) {
    Qor_String document;
    {
        Qor_MutexLocker locker(session().mutex);
        if (!useCache || session().productionInfoCache.empty())
            session().productionInfoCache = requestProductionInfo();
        document = session().productionInfoCache;
    }
    if (document.empty()) return false;
    if (Qor_ProductionReply::readProductionInfo(
            document, Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(typeId), version, date))
        return true;
    // A document that does not read (cut short, a reply to something else) is not kept: kept,
    // every cached ask would fail with it while the server answers well again.
    if (Qor_Object::getLastError() == Qor_Error_Qor_CommunicationErrorWithServer) {
        Qor_MutexLocker locker(session().mutex);
        if (session().productionInfoCache == document) session().productionInfoCache.clear();
    }
    return false;
}

Qor_String Qor_OrbDeviceProducer::getVersionInformation() const {
    Qor_String version, text;
    uint64_t date = 0;
    if (requestProductionInfoForDevice(getProducedDeviceTypeId(), version, date, true)) {
        const time_t when = date > static_cast<uint64_t>(std::numeric_limits<time_t>::max())
                                ? std::numeric_limits<time_t>::max()
                                : static_cast<time_t>(date);
        struct tm local = {};
        char formatted[64] = {};
        if (localtime_r(&when, &local))
            std::strftime(formatted, sizeof formatted, "%Y-%m-%d %H:%M:%S", &local);
        text = Qor_String(formatted) + " (Ver " + version + ")";
    }
    return text + "(Web Generated)";
}

std::vector<Qor_OrbDeviceProducer::Demoshows> Qor_OrbDeviceProducer::getDemoShowsFromQuintrel(
    uint32_t cardSerial) {
    std::vector<Demoshows> shows;
    Qor_HttpConnection* connection = managerConnection();
    if (!connection || !requireTls(connection)) return shows;
    Qor_String body;
    if (!replyBody(post(connection, L"Qor_getListDemoShows",
                        {{L"cardSerial", wide(std::to_string(cardSerial))}}, 1),
                   "Qor_getListDemoShows", true, body))
        return shows;
    if (startsWith(body, "ERROR:")) {
        Qor_ProductionReply::setServerError(body);
        return shows;
    }
    std::vector<Qor_ProductionReply::DemoShow> read;
    if (!startsWith(body, "SUCCESS:")) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer, kWrongFormat);
        return shows;
    }
    if (!Qor_ProductionReply::readDemoShows(body.substr(8), read)) return shows;
    for (auto& show : read) shows.push_back({show.id, std::move(show.name), show.selected});
    return shows;
}

std::vector<Qor_OrbDeviceProducer::Demoshows> Qor_OrbDeviceProducer::getDemoShowsFromQuintrel(
    Qor_Device* device) {
    if (!device) return {};
    uint32_t serial = 0;
    if (device->isInterfaceSupported(Qor_InterfaceType_Bootloader)) {
        if (auto* bootloader = dynamic_cast<Qor_BootloaderInterface*>(
                device->getInterface(Qor_InterfaceType_Bootloader)))
            serial = bootloader->getSerialNumber();
    } else if (const auto* orbDevice = dynamic_cast<const Qor_OrbDevice*>(device)) {
        serial = orbDevice->getSerialNumber();
    }
    if (serial == 0 || !isSerialNumberValid(serial)) return {};
    return getDemoShowsFromQuintrel(serial);
}

Qor_Show* Qor_OrbDeviceProducer::getDemoShowFromQuintrel(int32_t demoShowId) {
    Qor_HttpConnection* connection = managerConnection();
    if (!connection || !requireTls(connection)) return nullptr;
    Qor_String body;
    if (!replyBody(post(connection, L"Qor_getDemoShowXML",
                        {{L"demoShowID", wide(std::to_string(demoShowId))}}, 1),
                   "Qor_getDemoShowXML", true, body))
        return nullptr;
    if (startsWith(body, "ERROR:")) {
        Qor_ProductionReply::setServerError(body);
        return nullptr;
    }
    const Qor_ProductionXml xml(startsWith(body, "SUCCESS:") ? body.substr(8) : Qor_String());
    const xmlNode* root = xml.root();
    if (!root) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer, kWrongFormat);
        return nullptr;
    }
    return Qor_Show::createFromXml(root);
}

Qor_String Qor_OrbDeviceProducer::getLoggedLogin() {
    Qor_MutexLocker locker(session().mutex);
    return session().login;
}
