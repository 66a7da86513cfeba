// The producers' exchanges with the production server: form posts to "/index.php".
#include <libxml/parser.h>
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
#include "OrbDevices/Qor_OrbDevice.h"
#include "Production/Qor_OrbDeviceProducer.h"
#include "Production/Qor_ProductionGuard.h"
#include "Production/Qor_ProductionJson.h"
#include "Production/Qor_ProductionSession.h"
#include "Qor_DeviceTypeNames.h"
#include "Qor_HttpConnection.h"
#include "Qor_HttpConnectionManager.h"
#include "Qor_HttpRequestResult.h"
#include "Qor_MutexLocker.h"
#include "Qor_Qorstack.h"
#include "Qor_System.h"
#include "StandAlone/Qor_Show.h"

namespace {
const char* const kClass = "Qor_OrbDeviceProducer";
const char* const kInfoPrefix = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><INFO>";
const char* const kWrongFormat = "ERROR COMMUNICATION WITH QUINTREL, WRONG FORMAT";
constexpr int32_t kHighestErrorCode = Qor_Error_Qor_FindMeNotReady;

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

Qor_WString wide(const std::string& text, bool) { return wide(Qor_String(text)); }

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

// "ERROR:" code ":" message becomes the last error; a code the library does not have
// would pass for another failure (or for success), so it is a communication error.
void setServerError(const Qor_String& body) {
    const size_t start = 6, colon = body.find(':', start);
    const Qor_String code = body.substr(start, colon == Qor_String::npos ? colon : colon - start);
    const Qor_String message = colon == Qor_String::npos ? Qor_String() : body.substr(colon + 1);
    int32_t value = -1;
    const auto read = std::from_chars(code.data(), code.data() + code.size(), value);
    if (code.empty() || read.ec != std::errc() || read.ptr != code.data() + code.size() ||
        value < 0 || value > kHighestErrorCode) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer,
                      "Server error code out of range: " + code + ":" + message);
        return;
    }
    QOR_SET_ERROR(static_cast<Qor_ErrorCode>(value), message);
}

// A login reply read as a leading decimal integer; anything else counts as 0.
long leadingInteger(const Qor_String& body) {
    size_t i = body.find_first_not_of(" \t\r\n");
    if (i == Qor_String::npos) return 0;
    long value = 0;
    const auto read = std::from_chars(body.data() + i, body.data() + body.size(), value);
    return read.ec == std::errc() ? value : 0;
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

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// Never from the network, never entities: the server's documents have no DTD, and a
// document with one is refused before anything reads it.
DocPtr parseServerXml(const Qor_String& text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    DocPtr doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (doc && (doc->intSubset || doc->extSubset)) doc.reset();
    return doc;
}

bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

const xmlNode* child(const xmlNode* node, const char* name) {
    for (const xmlNode* c = node->children; c; c = c->next)
        if (named(c, name)) return c;
    return nullptr;
}

Qor_String textOf(const xmlNode* node) {
    Qor_String text;
    if (!node) return text;
    for (const xmlNode* c = node->children; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            text += reinterpret_cast<const char*>(c->content);
    return text;
}
}  // namespace

bool Qor_OrbDeviceProducer::login(const Qor_String& login, const Qor_String& password) {
    if (!Qor_ProductionGuard::check()) return false;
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
    const long reply = leadingInteger(body);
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
    if (Qor_ProductionGuard::check() && requireTls(connection)) {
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
    if (!Qor_ProductionGuard::check()) return false;
    Qor_MutexLocker locker(session().mutex);
    Qor_HttpConnection* connection = nullptr;
    if (!sessionConnection("isSessionExist", connection)) return false;
    Qor_String body;
    if (!replyBody(post(connection, L"Qor_isSessionExist", {}, 1), "Qor_isSessionExist", false,
                   body))
        return false;
    if (startsWith(body, "SUCCESS")) return true;
    if (startsWith(body, "ERROR:"))
        setServerError(body);
    else
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer,
                      "Unexpected Reply of server: \"" + body + " \"");
    return false;
}

bool Qor_OrbDeviceProducer::getFirmwareToken(Qor_String& token, uint32_t serial,
                                             Qor_ProductCode productCode, Qor_DeviceTypeId typeId,
                                             const Qor_String& uidsJson, const Qor_WString& comment,
                                             uint16_t blVersion, bool configurationSectorOnly) {
    if (!Qor_ProductionGuard::check()) return false;
    Qor_MutexLocker locker(session().mutex);
    Qor_HttpConnection* connection = nullptr;
    if (!sessionConnection("getFirmwareToken", connection)) return false;
    const auto started = std::chrono::steady_clock::now();
    const Exchange exchange = post(
        connection, L"Qor_getProductionFirmware",
        {{L"serial", wide(std::to_string(serial), true)},
         {L"productCode", wide(std::to_string(productCode.value), true)},
         {L"deviceTypeId", wide(std::to_string(int32_t(typeId)), true)},
         {L"UIDSJSON", wide(uidsJson)},
         {L"machineUid", wide(Qor_System::getHashedMachineUid())},
         {L"configurationSectorOnly", Qor_WString(configurationSectorOnly ? L"true" : L"false")},
         {L"comment", comment},
         {L"blVersion", wide(std::to_string(blVersion), true)}},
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
        setServerError(body);
    else
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer,
                      "Unexpected Reply of server: \"" + body + " \"");
    return false;
}

bool Qor_OrbDeviceProducer::sendProductionLogQuintrel(Qor_Device* device) {
    if (!Qor_ProductionGuard::check()) return false;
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
                          {{L"serial", wide(std::to_string(orbDevice->getSerialNumber()), true)},
                           {L"logJson", getJsonProductionLog()}},
                          5),
                     "Qor_logProduction", false, body);
}

Qor_String Qor_OrbDeviceProducer::requestProductionInfo() {
    if (!Qor_ProductionGuard::check()) return Qor_String();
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
        setServerError(body);
        return Qor_String();
    }
    if (startsWith(body, kInfoPrefix)) return body;
    QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer, kWrongFormat);
    return Qor_String();
}

bool Qor_OrbDeviceProducer::requestProductionInfoForDevice(Qor_DeviceTypeId typeId,
                                                           Qor_String& version, uint64_t& date,
                                                           bool useCache) {
    if (!Qor_ProductionGuard::check()) return false;
    Qor_String document;
    {
        Qor_MutexLocker locker(session().mutex);
        if (!useCache || session().productionInfoCache.empty())
            session().productionInfoCache = requestProductionInfo();
        document = session().productionInfoCache;
    }
    if (document.empty()) return false;
    DocPtr doc = parseServerXml(document);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    const xmlNode* firmwares = root && named(root, "INFO") ? child(root, "FIRMWARES") : nullptr;
    if (!firmwares) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer, "");
        return false;
    }
    const std::string& model = Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(typeId);
    for (const xmlNode* entry = firmwares->children; entry; entry = entry->next) {
        if (entry->type != XML_ELEMENT_NODE) continue;
        Qor_String entryVersion;
        uint64_t entryDate = 0;
        for (const xmlNode* field = entry->children; field; field = field->next) {
            if (named(field, "DATE")) {
                entryDate = static_cast<uint64_t>(std::atoll(textOf(field).c_str()));
            } else if (named(field, "VERSION")) {
                entryVersion = textOf(field);
            } else if (named(field, "TYPE")) {
                if (textOf(field) != model) break;
                version = entryVersion;
                date = entryDate;
                // The fields after the type still belong to the entry.
                for (const xmlNode* rest = field->next; rest; rest = rest->next) {
                    if (named(rest, "DATE"))
                        date = static_cast<uint64_t>(std::atoll(textOf(rest).c_str()));
                    else if (named(rest, "VERSION"))
                        version = textOf(rest);
                }
                return true;
            }
        }
    }
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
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
    if (!Qor_ProductionGuard::check()) return shows;
    Qor_HttpConnection* connection = managerConnection();
    if (!connection || !requireTls(connection)) return shows;
    Qor_String body;
    if (!replyBody(post(connection, L"Qor_getListDemoShows",
                        {{L"cardSerial", wide(std::to_string(cardSerial), true)}}, 1),
                   "Qor_getListDemoShows", true, body))
        return shows;
    if (startsWith(body, "ERROR:")) {
        setServerError(body);
        return shows;
    }
    DocPtr doc = startsWith(body, "SUCCESS:") ? parseServerXml(body.substr(8)) : nullptr;
    if (!doc) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer, kWrongFormat);
        return shows;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !named(root, "root")) return shows;
    for (const xmlNode* entry = root->children; entry; entry = entry->next) {
        if (entry->type != XML_ELEMENT_NODE) continue;
        Demoshows show;
        show.id = std::atoi(textOf(child(entry, "id")).c_str());
        show.name = textOf(child(entry, "name"));
        show.selected = textOf(child(entry, "selected")) == "true";
        shows.push_back(std::move(show));
    }
    return shows;
}

std::vector<Qor_OrbDeviceProducer::Demoshows> Qor_OrbDeviceProducer::getDemoShowsFromQuintrel(
    Qor_Device* device) {
    if (!device || !Qor_ProductionGuard::check()) return {};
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
    if (!Qor_ProductionGuard::check()) return nullptr;
    Qor_HttpConnection* connection = managerConnection();
    if (!connection || !requireTls(connection)) return nullptr;
    Qor_String body;
    if (!replyBody(post(connection, L"Qor_getDemoShowXML",
                        {{L"demoShowID", wide(std::to_string(demoShowId), true)}}, 1),
                   "Qor_getDemoShowXML", true, body))
        return nullptr;
    if (startsWith(body, "ERROR:")) {
        setServerError(body);
        return nullptr;
    }
    DocPtr doc = startsWith(body, "SUCCESS:") ? parseServerXml(body.substr(8)) : nullptr;
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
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
