#include "Store/TessaroFileManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "Ground/ProcessWide.h"
#include "Platform/AtomicFile.h"
#include "Platform/Folders.h"
#include "Store/FixturePatchAddress.h"
#include "Store/TessaroFixture.h"
#include "Tarnwick/File.h"

namespace Plendra {

std::atomic<bool> fyxLoadingInProgress{true};

namespace fs = std::filesystem;

namespace {

// A library file's type, from its model name ("RGB.fyx2"); none for another name.
std::optional<std::string> typeNameOf(const Tarnwick::FYXLibrary& library) {
    static const std::string extension = ".fyx2";
    const std::string& model = library.getModele();
    if (!model.ends_with(extension)) return std::nullopt;
    return model.substr(0, model.size() - extension.size());
}

}  // namespace

struct TessaroFileManager::RetryReceiver : Tarnwick::FYXLibraryProtocol {
    RetryReceiver(std::weak_ptr<TessaroFileManager> manager, std::string name)
        : manager(std::move(manager)), name(std::move(name)) {}
    void onLibraryLoaded(const std::shared_ptr<Tarnwick::FYXLibrary>& library,
                         int64_t tag) override {
        if (auto self = manager.lock()) self->onLibraryLoaded(library, tag);
    }
    void onLibraryError(const std::string& message, int64_t) override {
        auto self = manager.lock();
        if (!self) return;
        self->m_queue->async([self, name = name, message] {
            self->markUnreadable(name, self->describeFailure(name, message));
        });
    }
    std::weak_ptr<TessaroFileManager> manager;
    std::string name;
};

std::shared_ptr<TessaroFileManager> TessaroFileManager::shared() {
    return ProcessWide<std::shared_ptr<TessaroFileManager>>::get("TessaroFileManager");
}

bool TessaroFileManager::frameworkLoader(const Tarnwick::FilePtr& file,
                                         const std::shared_ptr<FYXLibraryProtocol>& receiver,
                                         int64_t tag) {
    return Tarnwick::FYXLibrary::loadLibrary(file, receiver, tag, false);
}

TessaroFileManager::TessaroFileManager(std::string documents, std::string resources, Loader loader,
                                       NamedChannels named)
    : m_loader(std::move(loader)),
      m_named(std::move(named)),
      m_documents(documents.empty() ? Platform::Folders::documents() : std::move(documents)),
      m_resources(resources.empty() ? Platform::Folders::resources() : std::move(resources)),
      m_queue(Platform::DispatchQueue::makeSerial("com.verbane.fyxLoadingLock")) {}

TessaroFileManager::~TessaroFileManager() {
    // Timers first: none may fire into a manager that is going.
    m_queue->sync([this] { m_retryTimer.reset(); });
}

const std::vector<std::string>& TessaroFileManager::defaultLibraryFileNames() {
    // Never torn down: a retry still on the loading queue at exit reads them.
    static const auto* names = new std::vector<std::string>{"RGB", "RGBA", "RGBW", "RGBD"};
    return *names;
}

bool TessaroFileManager::isSafeName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string TessaroFileManager::libraryFilePath(const std::string& name) const {
    return m_documents + fyxLibraryPath + "/" + name + ".fyx2";
}

void TessaroFileManager::createDirectoryIfNeeded(const std::string& relativePath) const {
    std::error_code ec;
    fs::path folder = fs::path(m_documents) / fs::path(relativePath).relative_path();
    if (!fs::exists(folder, ec)) fs::create_directory(folder, ec);  // a failure is ignored
}

bool TessaroFileManager::installDefaultLibraryFile(const std::string& name,
                                                   const std::string& destination,
                                                   std::string* failure) const {
    if (!isSafeName(name)) return false;
    std::error_code ec;
    fs::path resource = fs::path(m_resources) / (name + ".fyx2");
    if (!fs::is_regular_file(resource, ec)) return false;
    fs::path target = fs::path(m_documents) / destination;
    // A link is the designer's own file, even one whose file is away (an unmounted drive).
    if (fs::exists(fs::symlink_status(target, ec))) return false;
    // Installed whole or not at all: a cut copy left by a full disk would be found installed and
    // never copied again.
    std::ifstream in(resource, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    if (!in || bytes.size() != fs::file_size(resource, ec))
        error = "cannot read " + resource.string();
    if (error.empty() && Platform::AtomicFile::write(target, bytes.data(), bytes.size(), &error))
        return true;
    std::cout << "file error: " << error << std::endl;
    if (failure) *failure = error;
    return false;
}

std::vector<std::string> TessaroFileManager::installDefaultLibraryFiles() {
    std::vector<std::string> failed;
    // A folder that is none is told on its own, for all of them.
    std::error_code ec;
    const bool folder = fs::is_directory(m_documents + fyxLibraryPath, ec);
    for (const auto& name : defaultLibraryFileNames()) {
        std::string error;
        if (installDefaultLibraryFile(name, "FYXLibrary/" + name + ".fyx2", &error) ||
            error.empty())
            continue;
        failed.push_back(name);
        // Else its fixtures would go undrawn with no word: a missing file is no load failure.
        if (folder) markUnreadable(name, "it could not be installed (" + error + ")");
    }
    return failed;
}

// Regular files only: a pipe or device in the folder would never answer a read. Only the
// names a library is loaded by: a temporary a killed write left ("RGB.fyx2.tmp…") is no
// second RGB, nor one of a library that was never written whole.
std::vector<std::string> TessaroFileManager::libraryFileNames() const {
    static const std::string extension = ".fyx2";
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_documents + fyxLibraryPath, ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        std::string name = entry.path().filename().string();
        if (name.size() <= extension.size() || !name.ends_with(extension)) continue;
        name.resize(name.size() - extension.size());
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool TessaroFileManager::loadLibraryFile(const std::string& name) {
    if (!isSafeName(name)) return false;
    return m_loader(std::make_shared<Tarnwick::File>(libraryFilePath(name)), shared_from_this(),
                    kTag);
}

bool TessaroFileManager::deleteLibraryFile(const std::string& name) {
    if (!isSafeName(name)) return false;
    std::error_code ec;
    if (!fs::remove(libraryFilePath(name), ec)) return false;
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto before = m_unreadable.size();
        std::erase_if(m_unreadable, [&](const auto& u) { return u.name == name; });
        changed = m_unreadable.size() != before;
    }
    if (changed) tellMain(&LibraryLoadListener::libraryUnreadable);
    return true;
}

std::vector<std::string> TessaroFileManager::descendingNames() const {
    auto names = libraryFileNames();
    std::reverse(names.begin(), names.end());
    return names;
}

void TessaroFileManager::startLoading() {
    auto self = shared_from_this();
    m_queue->async([self] {
        self->findSkipped();
        self->m_fyxFileNameIndex = 0;
        self->m_tries = 0;
        self->nextStep();
    });
}

void TessaroFileManager::requestCurrent() {
    auto names = descendingNames();
    if (m_fyxFileNameIndex >= names.size()) return endChain();
    m_fyxLoadStillWaiting = true;
    ++m_tries;
    uint64_t request = ++m_request;
    auto weak = weak_from_this();
    m_retryTimer = std::make_unique<Platform::DispatchTimer>(m_queue, [weak, request] {
        if (auto self = weak.lock()) self->tryLoadingFYXFileAgain(request);
    });
    m_retryTimer->scheduleOnce(retryDelay);
    std::string name = names[m_fyxFileNameIndex];
    // The loader may answer at once, on this queue.
    if (!loadLibraryFile(name)) onLibraryError("the load could not start", kTag);
}

void TessaroFileManager::nextStep() {
    auto names = descendingNames();
    // A file tried too often is skipped, and told as unreadable.
    while (m_fyxFileNameIndex < names.size() && m_tries >= triesPerFile) {
        const std::string& name = names[m_fyxFileNameIndex];
        markUnreadable(name, describeFailure(name, m_lastFailure));
        ++m_fyxFileNameIndex;
        m_tries = 0;
    }
    if (m_fyxFileNameIndex >= names.size() || !fyxLoadingInProgress) return endChain();
    requestCurrent();
}

void TessaroFileManager::tryLoadingFYXFileAgain(uint64_t request) {
    // Only the timer of the newest request counts; older ones found it answered.
    if (!m_fyxLoadStillWaiting || request != m_request) return;
    m_lastFailure =
        "its load did not finish within " + std::to_string(retryDelay.count() / 1000) + " s";
    nextStep();
}

// The listeners are read when the notice runs on the main queue: one that left meanwhile is
// not told.
void TessaroFileManager::tellMain(void (LibraryLoadListener::*notice)()) {
    Platform::DispatchQueue::main()->async([self = shared_from_this(), notice] {
        self->m_listeners.tell([notice](LibraryLoadListener& l) { (l.*notice)(); });
    });
}

void TessaroFileManager::endChain() {
    m_fyxLoadStillWaiting = false;
    fyxLoadingInProgress = false;
    tellMain(&LibraryLoadListener::hideLoadingOverlay);
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_chainEnded = true;
    }
    m_ended.notify_all();
}

void TessaroFileManager::onLibraryLoaded(const std::shared_ptr<Tarnwick::FYXLibrary>& library,
                                         int64_t) {
    auto self = shared_from_this();
    m_queue->async([self, library] {
        // A late answer to a try the timer already gave up on finds its file done or the chain
        // moved on: the library is kept, but only the answer for the file awaited moves the
        // chain (two answers for one file skipped the next file unloaded).
        const auto names = self->descendingNames();
        const bool awaited = self->m_fyxLoadStillWaiting &&
                             self->m_fyxFileNameIndex < names.size() &&
                             library->getModele() == names[self->m_fyxFileNameIndex] + ".fyx2";
        if (const std::string why = self->namedMismatch(*library); !why.empty()) {
            const std::string name = *typeNameOf(*library);
            // Not kept, by the framework either: a retry reads the file again.
            Tarnwick::FYXLibrary::removeFromLoaded(self->libraryFilePath(name));
            self->markUnreadable(name, why);
            if (!awaited) return;
            self->m_fyxLoadStillWaiting = false;
            ++self->m_fyxFileNameIndex;
            self->m_tries = 0;
            return self->nextStep();
        }
        bool known = false;
        {
            std::lock_guard<std::mutex> guard(self->m_mutex);
            known =
                std::any_of(self->m_libraries.begin(), self->m_libraries.end(),
                            [&](const auto& l) { return l->getModele() == library->getModele(); });
            if (!known) self->m_libraries.push_back(library);
        }
        if (!awaited) {
            self->markLoaded(library->getModele());
            if (!known) self->tellMain(&LibraryLoadListener::libraryAdded);
            return;
        }
        self->m_fyxLoadStillWaiting = false;
        ++self->m_fyxFileNameIndex;
        self->m_tries = 0;
        self->markLoaded(library->getModele());
        self->tellMain(&LibraryLoadListener::libraryAdded);
        self->nextStep();
    });
}

void TessaroFileManager::onLibraryError(const std::string& message, int64_t) {
    auto self = shared_from_this();
    m_queue->async([self, message] {
        self->m_lastFailure = message;
        self->m_fyxLoadStillWaiting = false;
        self->nextStep();
    });
}

bool TessaroFileManager::waitUntilLoaded(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> guard(m_mutex);
    return m_ended.wait_for(guard, timeout, [this] { return m_chainEnded; });
}

std::vector<std::shared_ptr<Tarnwick::FYXLibrary>> TessaroFileManager::fyxLibraries() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_libraries;
}

std::shared_ptr<Tarnwick::FYXLibrary> TessaroFileManager::loadedLibrary(
    const std::string& type) const {
    // A library is named by its file: the type's name with the extension.
    const std::string file = type + ".fyx2";
    for (const auto& l : fyxLibraries())
        if (l->getModele() == file) return l;
    return nullptr;
}

// Said from what the file is on disk; the framework's own message only says a decode failed.
std::string TessaroFileManager::describeFailure(const std::string& name,
                                                const std::string& failure) const {
    const std::string path = libraryFilePath(name);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return "the file cannot be found (" + ec.message() + ")";
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("the file cannot be opened (") + std::strerror(errno) + ")";
    if (size == 0) return "the file is empty";
    if (failure.find("did not finish") != std::string::npos) return failure;
    // Refused from its size by the framework: not damaged, and no byte of it was read.
    static const std::string tooLarge = "The library file is too large: ";
    if (failure.starts_with(tooLarge))
        return "the file is too large: " + failure.substr(tooLarge.size());
    return "the file is damaged: its content is not a fixture library (" +
           (failure.empty() ? std::string("no answer") : failure) + ")";
}

void TessaroFileManager::markUnreadable(const std::string& name, const std::string& reason) {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        auto it = std::find_if(m_unreadable.begin(), m_unreadable.end(),
                               [&](const auto& u) { return u.name == name; });
        if (it != m_unreadable.end())
            it->reason = reason;
        else
            m_unreadable.push_back({name, reason});
    }
    std::cout << "fixture library " << name << ".fyx2 not loaded: " << reason << std::endl;
    tellMain(&LibraryLoadListener::libraryUnreadable);
}

void TessaroFileManager::markLoaded(const std::string& model) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto before = m_unreadable.size();
        m_unreadable.erase(std::remove_if(m_unreadable.begin(), m_unreadable.end(),
                                          [&](const auto& u) { return u.name + ".fyx2" == model; }),
                           m_unreadable.end());
        changed = m_unreadable.size() != before;
    }
    if (changed) tellMain(&LibraryLoadListener::libraryUnreadable);
}

std::vector<UnreadableLibrary> TessaroFileManager::unreadableLibraries() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_unreadable;
}

void TessaroFileManager::findSkipped() {
    auto skipped = SkippedLibraryFiles::find(m_documents + fyxLibraryPath);
    for (const auto& s : skipped)
        std::cout << "fixture library folder: " << s.file << " not read: " << s.reason << std::endl;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_skipped = std::move(skipped);
}

std::vector<SkippedLibraryFile> TessaroFileManager::skippedLibraryFiles() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_skipped;
}

std::string TessaroFileManager::unreadableReason(const std::string& type) const {
    for (const auto& u : unreadableLibraries())
        if (u.name == type) return u.reason;
    return {};
}

void TessaroFileManager::retryUnreadable() {
    auto self = shared_from_this();
    m_queue->async([self] {
        // One not installed again keeps that reason: its load could only miss the file.
        const auto notInstalled = self->installDefaultLibraryFiles();
        self->findSkipped();
        for (const auto& u : self->unreadableLibraries()) {
            if (!isSafeName(u.name) || std::ranges::count(notInstalled, u.name)) continue;
            auto receiver = std::make_shared<RetryReceiver>(self, u.name);
            auto file = std::make_shared<Tarnwick::File>(self->libraryFilePath(u.name));
            if (!self->m_loader(file, receiver, kRetryTag))
                self->markUnreadable(u.name,
                                     self->describeFailure(u.name, "the load could not start"));
        }
    });
}

Tarnwick::Fixture::Ref TessaroFileManager::makeLibraryFixture(const TessaroFixture& fixture,
                                                              int16_t addressOffset) const {
    return makeLibraryFixture(fixture, addressOffset,
                              loadedLibrary(fixture.type().value_or("RGB")));
}

namespace {

// A file named by the type's letters can still hold another count (a library copied in under
// that name): its fixture would drive channels the patch gives the next one, or leave some
// unplayed. A fixture stored without channels holds none to compare.
std::string channelMismatch(const std::string& type, size_t channels,
                            const Tarnwick::FYXLibrary& library) {
    const auto stored = int64_t(channels);
    const int64_t held = library.countChannel(0);
    if (stored == 0 || held < 0 || held == stored) return {};
    return "the file holds " + std::to_string(held) + " channels where " + type +
           " fixtures have " + std::to_string(stored);
}

std::string channelMismatch(const TessaroFixture& fixture, const Tarnwick::FYXLibrary& library) {
    return channelMismatch(fixture.type().value_or("RGB"), fixture.channel().size(), library);
}

}  // namespace

std::string TessaroFileManager::namedMismatch(const Tarnwick::FYXLibrary& library) const {
    const auto type = typeNameOf(library);
    if (!m_named || !type) return {};
    const std::string& name = *type;
    const auto named = m_named(name);
    const int64_t held = library.countChannel(0);
    if (!named || held == int64_t(*named)) return {};
    return "the file holds " + std::to_string(std::max<int64_t>(held, 0)) +
           " channels where its name " + name + " names " + std::to_string(*named);
}

std::string TessaroFileManager::unusableReason(const std::string& type, size_t channels) const {
    if (std::string reason = unreadableReason(type); !reason.empty()) return reason;
    if (auto library = loadedLibrary(type)) return channelMismatch(type, channels, *library);
    return {};
}

std::string TessaroFileManager::undrawnReason(const TessaroFixture& fixture) const {
    return unusableReason(fixture.type().value_or("RGB"), fixture.channel().size());
}

Tarnwick::Fixture::Ref TessaroFileManager::makeLibraryFixture(
    const TessaroFixture& fixture, int16_t addressOffset,
    std::shared_ptr<Tarnwick::FYXLibrary> library) {
    if (!library) library = std::make_shared<Tarnwick::FYXLibrary>();
    if (const std::string why = channelMismatch(fixture, *library); !why.empty()) {
        std::cout << "fixture library " << fixture.type().value_or("RGB")
                  << ".fyx2 not used: " << why << std::endl;
        return nullptr;
    }
    int32_t address = int32_t(absolutePatchAddress(fixture)) + addressOffset;
    // An unpatched fixture sends nothing: one left without an address (the patch was full when
    // it was added) is still made, its cells from the first slot.
    if (fixture.address() < 0 && !fixture.patching()) address = addressOffset;
    if (address < 0) return nullptr;
    const std::string& text = library->getModele();
    std::string name = text.substr(0, text.find(".fyx2"));
    try {
        return Tarnwick::Fixture::createFixture(name, library, 0, address / 512, address % 512,
                                                fixture.patching());
    } catch (const std::exception& error) {
        std::cout << error.what() << std::endl;
        return nullptr;
    }
}

}  // namespace Plendra
