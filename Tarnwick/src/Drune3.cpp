#include "Tarnwick/Drune3.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "OlderDeviceBytes.h"
#include "Tarnwick/Drune3ShowMapParser.h"
#include "Tarnwick/FolderManager.h"
#include "Tarnwick/OlderDeviceSettings.h"
#include "Tarnwick/SocketManager.h"

namespace Tarnwick {

using namespace OlderDeviceBytes;
namespace fs = std::filesystem;

namespace {

class Drune3Category : public std::error_category {
public:
    const char* name() const noexcept override { return "connectionStoped"; }
    std::string message(int code) const override {
        return code == 32 ? "the controller stopped answering" : "Drune3 error";
    }
};

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A single file name of the controller's show folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name.find('\\') == std::string::npos;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Appends the bytes to the file; 0, or the reason none or only part of them reached it.
int appendBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int code = 0;
    while (size > 0 && code == 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            code = n < 0 ? errno : ENOSPC;
            break;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && code == 0) code = errno;
    return code;
}

}  // namespace

const std::error_category& drune3ErrorCategory() {
    static Drune3Category category;
    return category;
}

Drune3::Drune3(std::string name_, std::string ipAddress_)
    : NetworkDevice(std::move(name_), std::move(ipAddress_)) {
    iconName = "drune3Icon";
}

std::shared_ptr<Drune3> Drune3::make(std::string name, std::string ipAddress) {
    return std::shared_ptr<Drune3>(new Drune3(std::move(name), std::move(ipAddress)));
}

Drune3::~Drune3() {
    stopWorker();
    m_checkTimer.reset();
    wipePassword();
}

template <typename Call>
void Drune3::toAll(Call call) {
    // Copies: a listener may add listeners or let go of one while it is told.
    const auto first = delegate;
    const auto rest = delegates;
    if (first) call(*first);
    for (const auto& listener : rest) call(*listener);
}

std::shared_ptr<TcpSocket> Drune3::socket() const {
    return SocketManager::sharedInstance().getTcpSocket(ipAddress, Drune3Protocol::PORT);
}

void Drune3::connect() {
    auto tcp = socket();
    tcp->setDelegate(weak_from_this(), Platform::DispatchQueue::main());
    if (tcp->isDisconnected()) {
        std::error_code error;
        if (!tcp->connect(ipAddress, Drune3Protocol::PORT, error)) {
            toAll([&](Drune3Delegate& d) { d.onError(error); });
            return;
        }
    }
    isConnected = true;
    druneFolder = FolderManager::sharedInstance().getFolder(std::to_string(serialNumber));
    {
        std::lock_guard lock(m_mutex);
        m_folderPath = druneFolder ? druneFolder->path : std::string();
    }
    m_framer.reset();
    tcp->readData(-1, 100);
    sendVersionDatagram();
    checkReceiveData();
}

void Drune3::disconnect() {
    sendDatagramQuit();
    isConnected = false;
    authentified = false;
    m_checkTimer.reset();
    auto tcp = socket();
    tcp->disconnect();
    tcp->setDelegate({}, nullptr);
    isReconnecting = false;
    stopWorker();
    wipePassword();
}

void Drune3::tellAuthentification(bool success) {
    const auto handler = m_successHandlerAuth;
    if (handler && *handler) (*handler)(success);
}

void Drune3::checkAuthentification(std::string password, std::function<void(bool)> authResult) {
    m_successHandlerAuth = std::make_shared<std::function<void(bool)>>(std::move(authResult));
    wipePassword();
    m_userPassword = std::move(password);
    if (OlderDeviceSettings::loginKeyPrefix().empty()) {
        // No key prefix configured: nothing is sent and the login fails.
        say("Authentification not configured");
        wipePassword();
        tellAuthentification(false);
        return;
    }
    sendSaltMessageDatagram();
}

void Drune3::wipePassword() {
    volatile char* bytes = m_userPassword.data();
    for (std::size_t i = 0; i < m_userPassword.size(); ++i) bytes[i] = 0;
    m_userPassword.clear();
}

void Drune3::checkReceiveData() {
    if (!recievedData && isConnected) {
        if (isReconnecting) {
            ++reconnectionCounter;
        } else {
            isReconnecting = true;
            reconnectionCounter = 0;
            if (const auto first = delegate) first->onConnectionLost();
        }
    }
    if (reconnectionCounter < 4 || recievedData) {
        recievedData = false;
        std::weak_ptr<Drune3> weak = weak_from_this();
        m_checkTimer = std::make_unique<Platform::DispatchTimer>(
            Platform::DispatchQueue::main(),
            [weak](Platform::DispatchTimer::TimePoint) {
                if (auto self = weak.lock()) self->checkReceiveData();
            },
            m_clock);
        m_checkTimer->scheduleOnce(watchdogInterval);
    } else {
        if (const auto first = delegate) first->onError(std::error_code(32, drune3ErrorCategory()));
    }
}

void Drune3::sendVersionDatagram() { socket()->writeData(Drune3Protocol::version(), -1, 103); }

void Drune3::sendSaltMessageDatagram() {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    socket()->writeData(Drune3Protocol::salt(static_cast<std::uint64_t>(now.count())), -1, 103);
}

void Drune3::sendAuthentificationDatagram(const std::vector<std::uint8_t>& saltMessage,
                                          std::uint64_t timestamp) {
    auto datagram =
        Drune3Protocol::authentification(timestamp, login, loginValue, saltMessage,
                                         OlderDeviceSettings::loginKeyPrefix(), m_userPassword);
    if (!datagram.empty()) socket()->writeData(datagram, -1, 103);
}

void Drune3::sendDatagramQuit() { socket()->writeData(Drune3Protocol::quit(), -1, 103); }

void Drune3::sendDatagramGetFile(const std::vector<std::uint8_t>& path, std::uint8_t numRead) {
    const auto datagram = Drune3Protocol::fileRequest(path, numRead, firmwareVersion >= 2.0f);
    {
        std::lock_guard lock(m_mutex);
        m_isReadingFile = true;
    }
    socket()->writeData(datagram, -1, 102);
}

void Drune3::simulate(std::uint8_t button, std::uint8_t event, std::uint8_t value) {
    simulationButtonID = button;
    simulationButtonEvent = event;
    simulationValue = value;
    sendSimulationDatagram();
}

void Drune3::onSlide(std::uint8_t position) {
    isMove = true;
    simulate(slider, eventPush, position);
}

void Drune3::endSlide(std::uint8_t position) {
    if (!isMove) simulate(slider, eventPush, position);  // a tap: pressed, then released
    simulate(slider, eventRelease, position);
    isMove = false;
}

void Drune3::sceneCommand(std::uint8_t scene, std::uint8_t zone, std::uint8_t command) {
    triggerScene = static_cast<std::uint16_t>(scene + 1 + 50 * zone);
    triggerCommand = command;
    sendTriggerDatagram();
}

std::vector<std::uint8_t> Drune3::simulationDatagram() const {
    return Drune3Protocol::simulation(simulationButtonID, simulationButtonEvent, simulationValue,
                                      firmwareVersion >= 2.0f);
}

std::vector<std::uint8_t> Drune3::triggerDatagram() const {
    return Drune3Protocol::trigger(triggerScene, triggerZoneId, triggerCommand, triggerDimmerVal,
                                   triggerSpeedVal, triggerColorVal);
}

void Drune3::sendSimulationDatagram() { socket()->writeData(simulationDatagram(), -1, 103); }
void Drune3::sendTriggerDatagram() { socket()->writeData(triggerDatagram(), -1, 104); }

void Drune3::didConnect(const std::string&, std::uint16_t) {
    if (nbRetryConnection == 0) zones.clear();
    nbRetryConnection = 0;
}

void Drune3::didDisconnect(std::error_code error) {
    isConnected = false;
    authentified = false;
    m_framer.reset();
    if (!error) return;
    toAll([&](Drune3Delegate& d) { d.onError(error); });
    say(error.message());
}

void Drune3::didReadData(const std::vector<std::uint8_t>& data, long) {
    const bool wideOpcode = Drune3Protocol::firmwareVersionStatic() >= 2.0f;
    const bool wideChunk = firmwareVersion >= 2.0f;
    bool readOn = true;
    for (const auto& reply : m_framer.push(data.data(), data.size(), wideOpcode, wideChunk)) {
        auto parsed = std::make_shared<Drune3Request>(firmwareVersion);
        parsed->dataToRequest(reply);
        request = parsed;
        if (!parsed->valid) {
            readOn = false;
            m_framer.reset();
            break;
        }
        handleReply(reply);
        if (!isConnected) return;
        if (parsed->opCode == Drune3Protocol::opCodeGetSaltMessage && parsed->authStatus != 0)
            readOn = false;
    }
    if (readOn) socket()->readData(-1, 100);
}

void Drune3::handleReply(const std::vector<std::uint8_t>& reply) {
    const Drune3Request& parsed = *request;
    recievedData = true;
    if (isReconnecting) {
        isReconnecting = false;
        if (const auto first = delegate) first->onReconnected();
    }
    say("Recevied OP CODE : " + std::to_string(parsed.opCode));
    if (parsed.opCode != Drune3Protocol::opCodeFileReply) {
        std::lock_guard lock(m_mutex);
        m_isReadingFile = false;
    }
    switch (parsed.opCode) {
        case Drune3Protocol::opCodeFileReply:
            handleChunk(reply);
            break;
        case Drune3Protocol::opCodeSystemStatus:
            toAll([&](Drune3Delegate& d) { d.onRequest(parsed); });
            break;
        case Drune3Protocol::opCodeStatusVersion: {
            const auto first = delegate;
            if (!first) break;
            if (firmwareVersion < 2.0f) {
                first->onConnected(false);
                authentified = true;
                loadFile(remoteXmlFileName);
            } else {
                first->onPasswordRequired();
            }
            break;
        }
        case Drune3Protocol::opCodeGetSaltMessage:
            if (parsed.authStatus != 0) {
                say("Authentification system error");
                break;
            }
            sendAuthentificationDatagram(parsed.saltMessage, parsed.timeStampReply);
            break;
        case Drune3Protocol::opCodeAuthentification:
            if (parsed.isAuthentificated) {
                wipePassword();
                authentified = true;
                tellAuthentification(true);
                loadFile(remoteXmlFileName);
            } else if (parsed.authStatus == 10) {
                wipePassword();
                toAll([](Drune3Delegate& d) { d.onPasswordRequired(); });
                tellAuthentification(false);
            } else {
                sendAuthentificationDatagram(parsed.saltMessage, parsed.timeStampReply);
                tellAuthentification(false);
            }
            break;
        default:
            break;
    }
}

std::string Drune3::folderPath() const {
    std::lock_guard lock(m_mutex);
    return m_folderPath;
}

std::string Drune3::tempFolder(std::error_code& why) const {
    why.clear();
    const std::string folder = folderPath();
    if (folder.empty()) {
        why = std::make_error_code(std::errc::no_such_file_or_directory);
        return {};
    }
    const std::string temp = folder + "/temp";
    if (fs::is_symlink(temp, why)) {  // never written through a link
        why = std::make_error_code(std::errc::too_many_symbolic_link_levels);
        return {};
    }
    fs::create_directories(temp, why);
    if (!why && !fs::is_directory(temp, why))
        why = std::make_error_code(std::errc::not_a_directory);
    return why ? std::string() : temp;
}

void Drune3::handleChunk(const std::vector<std::uint8_t>& reply) {
    const bool wide = firmwareVersion >= 2.0f;
    const std::size_t s = wide ? 1 : 0;
    const std::size_t lengthAt = wide ? 44 : 42, dataAt = wide ? 48 : 44;
    if (reply.size() < dataAt) return;  // shorter than its header: ignored
    const std::string path = readText(reply.data(), 9 + s, 31);
    const std::string name =
        path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    std::string inFlight;
    {
        std::lock_guard lock(m_mutex);
        if (!m_fileToLoad.empty()) inFlight = m_fileToLoad.front();
    }
    // Only the file asked for, by its exact path, and only a plain name.
    if (path != inFlight || !isPlainName(name)) {
        say("Ignored chunk of an unexpected file");
        return;
    }
    std::error_code unusable;
    const std::string temp = tempFolder(unusable);
    // Ignored, the chunk would leave the download waiting for good.
    if (temp.empty())
        return abandonFile(name, {}, unusable,
                           "the download folder cannot be used: " + unusable.message());
    const std::string tempFile = temp + "/" + name;
    if (reply[9 + s + 32] == 0) {
        // A file the controller holds empty ends with its first reply: made empty here, it
        // takes its place as it is.
        if (const int code = appendBytes(tempFile, nullptr, 0))
            return abandonFile(name, tempFile, std::error_code(code, std::generic_category()),
                               std::strerror(code));
        finishToLoadFile(name, tempFile);
        return;
    }
    const std::size_t length = readLe(reply.data(), lengthAt, 2);
    if (length > reply.size() - dataAt) {
        say("Ignored chunk longer than its reply");
        return;
    }
    std::error_code sizeError;
    const std::uintmax_t have =
        fs::exists(tempFile, sizeError) ? fs::file_size(tempFile, sizeError) : 0;
    if (!sizeError && have + length > maxDownloadFileSize) {
        abandonFile(name, tempFile, std::make_error_code(std::errc::file_too_large),
                    "larger than 16 MiB");
        return;
    }
    // A chunk the disk does not take whole (full, failing) ends the download: the rest would
    // make a cut file that counts as loaded.
    if (const int code = appendBytes(tempFile, reply.data() + dataAt, length)) {
        abandonFile(name, tempFile, std::error_code(code, std::generic_category()),
                    std::strerror(code));
        return;
    }
    say("Continue to load File : " + name);
    sendDatagramGetFile(
        std::vector<std::uint8_t>(reply.begin() + 9 + s, reply.begin() + 9 + s + 32), numReadFile);
}

std::int64_t Drune3::getTimestamp(const std::string& file) {
    pugi::xml_document document;
    // No DTD handling: entities outside the file are never loaded.
    const auto result =
        document.load_file(file.c_str(), pugi::parse_default & ~pugi::parse_doctype);
    if (!result) {
        say(result.description());
        return -1;
    }
    const std::string text = document.document_element().child("timestamp").text().as_string();
    std::int64_t value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && !text.empty()
               ? value
               : 0;
}

bool Drune3::parseColorFile(const std::string& file) {
    extraColorNames.clear();
    const std::string bytes = readAll(file);
    const std::size_t n = bytes.size() / 40;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = 14 + 40 * i;
        if (at >= bytes.size()) break;
        // The last field may end before its 32 bytes: never read past the file.
        const std::string field =
            utf8OrEmpty(bytes.substr(at, std::min<std::size_t>(32, bytes.size() - at)));
        std::string initials;
        std::size_t start = 0;
        while (start <= field.size()) {
            const std::size_t space = field.find(' ', start);
            const std::size_t end = space == std::string::npos ? field.size() : space;
            if (end > start && field[start] != '\0') {
                // The first character, whole even when it takes several bytes.
                std::size_t width = 1;
                const auto lead = static_cast<unsigned char>(field[start]);
                if (lead >= 0xF0)
                    width = 4;
                else if (lead >= 0xE0)
                    width = 3;
                else if (lead >= 0xC0)
                    width = 2;
                initials += field.substr(start, width);
            }
            if (space == std::string::npos) break;
            start = space + 1;
        }
        extraColorNames.push_back(initials);
    }
    return true;
}

bool Drune3::parseXMLFile(const std::string& file) {
    std::error_code error;
    if (!fs::exists(file, error)) return true;
    Drune3ShowMapParser parser;
    const std::string folder = folderPath();
    parser.pictureStored = [&](const std::string& picture) {
        std::error_code ignored;
        return !folder.empty() && fs::file_size(folder + "/" + picture, ignored) > 0 && !ignored;
    };
    parser.queuePicture = [this](const std::string& picture) { loadFile(picture); };
    zones.clear();
    if (!parser.parse(readAll(file))) say("Show map does not parse");
    zones = parser.zones();
    if (const auto loader = xmlDelegate) loader->onXmlLoaded();
    return true;
}

void Drune3::finishToLoadFile(const std::string& name, const std::string& tempFile) {
    say("Finish to load file : " + name);
    const std::string folder = folderPath();
    if (folder.empty()) return;
    const std::string target = folder + "/" + name;
    std::error_code error;
    if (name == remoteXmlFileName) {
        const std::int64_t current = fs::exists(target, error) ? getTimestamp(target) : -1;
        const std::int64_t fresh = getTimestamp(tempFile);
        say("Current show_map timestamp : " + std::to_string(current));
        say("Temp show_map timestamp : " + std::to_string(fresh));
        if (fresh == -1) {
            {
                std::lock_guard lock(m_mutex);
                m_isReadingFile = false;
            }
            fs::remove(tempFile, error);
            return;  // still first in the queue: fetched again
        }
        if (current == fresh) {
            stopDownloadFiles = true;
        } else {
            for (const auto& entry : fs::directory_iterator(folder, error))
                if (entry.path().filename() != "temp") fs::remove_all(entry.path(), error);
        }
    }
    // Moved into place, not copied: the temporary lies in the folder, so the file replaces the
    // old one whole and needs no room a full disk may not have (a cut copy would count as
    // loaded).
    // A link of that name is kept, and the file not counted as loaded.
    std::error_code placed;
    if (fs::is_symlink(target, placed))
        placed = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    else
        fs::rename(tempFile, target, placed);
    if (placed)
        return abandonFile(name, tempFile, placed,
                           "Copy failed : " + name + ": " + placed.message());
    if (name == remoteColorFileName) parseColorFile(target);
    if (name == remoteXmlFileName && firmwareVersion >= 2.0f) loadFile(remoteColorFileName);
    if (name == remoteXmlFileName) parseXMLFile(target);
    {
        std::lock_guard lock(m_mutex);
        // Done and dequeued in one step, so the worker never asks for it again.
        const std::string path = std::string(remoteFolder) + name;
        std::erase(m_fileToLoad, path);
        m_fileToLoadSet.erase(path);
        m_isReadingFile = false;
    }
    if (const auto loader = xmlDelegate) loader->onXmlLoaded();
    m_wake.notify_all();
}

void Drune3::abandonFile(const std::string& name, const std::string& tempFile, std::error_code why,
                         const std::string& reason) {
    say("Download of " + name + " stopped: " + reason);
    std::error_code error;
    fs::remove(tempFile, error);
    {
        std::lock_guard lock(m_mutex);
        // Dequeued: asking again would fill the disk again.
        const std::string path = std::string(remoteFolder) + name;
        std::erase(m_fileToLoad, path);
        m_fileToLoadSet.erase(path);
        m_isReadingFile = false;
    }
    toAll([&](Drune3Delegate& d) { d.onError(why); });
    m_wake.notify_all();
}

bool Drune3::loadFile(const std::string& nameFile) {
    if (!isPlainName(nameFile)) return false;
    if (!druneFolder)
        druneFolder = FolderManager::sharedInstance().getFolder(std::to_string(serialNumber));
    {
        std::lock_guard lock(m_mutex);
        m_folderPath = druneFolder ? druneFolder->path : std::string();
    }
    const std::string path = std::string(remoteFolder) + nameFile;
    if (path.size() > 31) return false;  // must fit the path field with its zero
    bool full = false;
    bool queued = false;
    {
        std::lock_guard lock(m_mutex);
        if ((authentified || firmwareVersion < 2.0f) && !m_fileToLoadSet.contains(path)) {
            full = m_fileToLoad.size() >= maxFilesToLoad;
            if (!full) {
                m_fileToLoad.push_back(path);
                m_fileToLoadSet.insert(path);
                queued = true;
            }
        }
    }
    if (full) {
        say("Download list full: " + nameFile + " not asked for");
        return false;
    }
    if (const std::error_code refused = startWorker()) {
        // Nothing would download it: the list keeps only what a worker will take.
        if (queued) {
            std::lock_guard lock(m_mutex);
            std::erase(m_fileToLoad, path);
            m_fileToLoadSet.erase(path);
        }
        say("Download of " + nameFile + " not started: " + refused.message());
        toAll([&](Drune3Delegate& d) { d.onError(refused); });
        return false;
    }
    m_wake.notify_all();
    return true;
}

std::error_code Drune3::startWorker() {
    std::lock_guard lock(m_mutex);
    if (!m_stopThreadLoading) return {};
    if (m_worker.joinable()) return {};  // ending: joined by stopWorker
    try {
        m_worker = std::thread([this] { work(); });
    } catch (const std::system_error& refused) {
        // Memory or the thread limit run out: a later download asks again.
        return refused.code();
    }
    m_stopThreadLoading = false;
    return {};
}

void Drune3::stopWorker() {
    std::thread worker;
    {
        std::lock_guard lock(m_mutex);
        m_stopThreadLoading = true;
        worker = std::move(m_worker);
    }
    m_wake.notify_all();
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
        worker.join();
    else if (worker.joinable())
        worker.detach();
}

void Drune3::work() {
    std::unique_lock lock(m_mutex);
    while (!m_stopThreadLoading) {
        if (m_isReadingFile || m_fileToLoad.empty()) {
            m_wake.wait_for(lock, workerInterval);
            continue;
        }
        const std::string path = m_fileToLoad.front();
        const std::string name = path.substr(path.rfind('/') + 1);
        lock.unlock();
        std::error_code unusable;
        const std::string temp = tempFolder(unusable);
        const std::string folder = folderPath();
        std::error_code error;
        if (!folder.empty() && name != remoteXmlFileName && fs::remove(folder + "/" + name, error))
            say("File Deleted : " + folder + "/" + name);
        if (!temp.empty() && fs::remove(temp + "/" + name, error))
            say("File Deleted : " + temp + "/" + name);
        say("Begin to load file : " + path);
        sendDatagramGetFile(std::vector<std::uint8_t>(path.begin(), path.end()), numOpenFile);
        lock.lock();
    }
}

bool Drune3::isReadingFile() const {
    std::lock_guard lock(m_mutex);
    return m_isReadingFile;
}

std::vector<std::string> Drune3::fileToLoad() const {
    std::lock_guard lock(m_mutex);
    return m_fileToLoad;
}

bool Drune3::workerRunning() const {
    std::lock_guard lock(m_mutex);
    return !m_stopThreadLoading;
}

}  // namespace Tarnwick
