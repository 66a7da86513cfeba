#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Ground/LockedListenerSlot.h"
#include "Platform/DispatchQueue.h"
#include "Platform/DispatchTimer.h"
#include "Store/LibraryLoadListener.h"
#include "Store/SkippedLibraryFiles.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

class TessaroFixture;

// A library file the loads gave up on: its name (without ".fyx2") and why it could not be read.
struct UnreadableLibrary {
    std::string name;
    std::string reason;
};

// True from start-up until the start-up chain of library loads ends.
extern std::atomic<bool> fyxLoadingInProgress;

// The default library files the app carries, in install order.
enum class BundleFYXFiles { RGB, RGBA, RGBW, RGBD };

// The documents folder's "FYXLibrary": installs the default fixture-library
// files, loads every library file one after the other and turns stored
// fixtures into fixtures of the loaded libraries. The chain's state lives on
// the loading queue; a file that fails or does not answer three times is
// skipped, so the chain always ends.
class TessaroFileManager : public Tarnwick::FYXLibraryProtocol,
                           public std::enable_shared_from_this<TessaroFileManager> {
public:
    static constexpr int64_t kTag = 101;
    static std::shared_ptr<TessaroFileManager> shared();

    // Folders default to the app's documents and resources.
    // How a file is asked for.
    using Loader = std::function<bool(const Tarnwick::FilePtr&,
                                      const std::shared_ptr<FYXLibraryProtocol>&, int64_t tag)>;
    // The fixture framework's loader.
    static bool frameworkLoader(const Tarnwick::FilePtr& file,
                                const std::shared_ptr<FYXLibraryProtocol>& receiver, int64_t tag);

    // How many channels a file's name (its type's letters) names; none for a name of no type.
    using NamedChannels = std::function<std::optional<size_t>(const std::string& name)>;

    // A loaded file holding another count than its name names is kept as unreadable, told why
    // and read again by a retry (without `named`, no file is compared).
    TessaroFileManager(std::string documents = {}, std::string resources = {},
                       Loader loader = &frameworkLoader, NamedChannels named = {});
    ~TessaroFileManager() override;

    std::string fyxLibraryPath = "/FYXLibrary";
    std::chrono::milliseconds retryDelay{5000};
    int triesPerFile = 3;
    // Every listener attached is told on the main queue when a load finished and when the
    // chain ended; one whose registration ended before the notice runs is not told.
    [[nodiscard]] LockedListenerSlot<LibraryLoadListener>::Registration attach(
        LibraryLoadListener& listener) {
        return {m_listeners, listener};
    }

    static const std::vector<std::string>& defaultLibraryFileNames();
    // A name the folder may hold: not empty, no "/" or NUL, not "." or "..".
    static bool isSafeName(const std::string& name);

    void createDirectoryIfNeeded(const std::string& relativePath) const;
    // A default that could not be written is told as unreadable, with why; the names of those.
    std::vector<std::string> installDefaultLibraryFiles();
    // False when the file was not installed; `error` then says why a copy begun failed, and is
    // left empty where none was due (no such resource, a file already there).
    bool installDefaultLibraryFile(const std::string& name, const std::string& destination,
                                   std::string* error = nullptr) const;
    std::vector<std::string> libraryFileNames() const;
    bool loadLibraryFile(const std::string& name);
    // A deleted file leaves the unreadable list too: a retry would only miss it.
    bool deleteLibraryFile(const std::string& name);
    std::string libraryFilePath(const std::string& name) const;

    // The start-up chain; it ends at once for an empty folder.
    void startLoading();
    bool waitUntilLoaded(std::chrono::milliseconds timeout) const;
    std::vector<std::shared_ptr<Tarnwick::FYXLibrary>> fyxLibraries() const;
    // The loaded library of a fixture type: the one read from the type's file.
    std::shared_ptr<Tarnwick::FYXLibrary> loadedLibrary(const std::string& type) const;
    // The files given up on and not loaded since, by name.
    std::vector<UnreadableLibrary> unreadableLibraries() const;
    // The folder's entries named like library files that no load reads, as the last chain
    // start or retry found them.
    std::vector<SkippedLibraryFile> skippedLibraryFiles() const;
    // Why the type's file could not be read; empty when it is not known as unreadable.
    std::string unreadableReason(const std::string& type) const;
    // Reads every unreadable file again (a default missing from the folder is installed again
    // first); each answer is told as any load's.
    void retryUnreadable();

    // The fixture of the library of the stored fixture's type, at the stored
    // address + offset a: slot a mod 512 of universe a / 512. An address below
    // its stored universe's first slot counts from that universe's start.
    Tarnwick::Fixture::Ref makeLibraryFixture(const TessaroFixture& fixture,
                                              int16_t addressOffset) const;
    // The same with the library given (none: an empty one). None is made from a library whose
    // channels are not as many as the stored fixture's: the patch holds only those.
    static Tarnwick::Fixture::Ref makeLibraryFixture(const TessaroFixture& fixture,
                                                     int16_t addressOffset,
                                                     std::shared_ptr<Tarnwick::FYXLibrary> library);
    // Why the stored fixture has no library fixture: its file unread, or its channels not the
    // fixture's; empty when neither is known.
    std::string undrawnReason(const TessaroFixture& fixture) const;
    // Why fixtures of the type, of that many channels, cannot be made from its file (0 channels:
    // the count is not compared); empty when they can or the file is not loaded yet.
    std::string unusableReason(const std::string& type, size_t channels) const;

    void onLibraryLoaded(const std::shared_ptr<Tarnwick::FYXLibrary>& library,
                         int64_t TAG) override;
    void onLibraryError(const std::string& message, int64_t TAG) override;

private:
    // The receiver of one retried file: its answers name the file.
    struct RetryReceiver;
    static constexpr int64_t kRetryTag = 102;
    // Why the loaded file is not what its name says; empty when it is or cannot be told.
    std::string namedMismatch(const Tarnwick::FYXLibrary& library) const;

    void nextStep();        // on the loading queue
    void requestCurrent();  // on the loading queue
    // The 5 s timer of a load: a load still awaited is tried again.
    void tryLoadingFYXFileAgain(uint64_t request);
    void endChain();
    void tellMain(void (LibraryLoadListener::*notice)());
    void markUnreadable(const std::string& name, const std::string& failure);
    void markLoaded(const std::string& model);
    void findSkipped();
    std::string describeFailure(const std::string& name, const std::string& failure) const;
    std::vector<std::string> descendingNames() const;

    const Loader m_loader;
    const NamedChannels m_named;
    LockedListenerSlot<LibraryLoadListener> m_listeners;

    std::string m_documents;
    std::string m_resources;
    std::shared_ptr<Platform::DispatchQueue> m_queue;
    // Chain state, touched on the loading queue only.
    size_t m_fyxFileNameIndex = 0;
    bool m_fyxLoadStillWaiting = false;
    int m_tries = 0;
    uint64_t m_request = 0;
    std::string m_lastFailure;
    // The newest request's only: an older one's run finds its request answered, and a timer
    // kept would keep its finished thread too.
    std::unique_ptr<Platform::DispatchTimer> m_retryTimer;
    // Read from other threads.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_ended;
    bool m_chainEnded = false;
    std::vector<std::shared_ptr<Tarnwick::FYXLibrary>> m_libraries;
    std::vector<UnreadableLibrary> m_unreadable;
    std::vector<SkippedLibraryFile> m_skipped;
};

}  // namespace Plendra
