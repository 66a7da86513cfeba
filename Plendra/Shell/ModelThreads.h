#pragma once

namespace Plendra {

// What reaches the process's models from other threads: the send workers of the live output,
// the library's listeners and the DMX clock. The assembly lets them in once its models exist
// and stops them in the reverse order when it goes; the models themselves stay.
class ModelThreads {
public:
    virtual ~ModelThreads() = default;
    // The library tells the link its enumerations.
    virtual void listenToLibrary() = 0;
    // The DMX clock ticks the link.
    virtual void listenToClock() = 0;
    // The clock stopped, a tick under way finished, and it ticks the link no more.
    virtual void stopClock() = 0;
    // The library tells the link nothing more.
    virtual void stopLibraryListeners() = 0;
    // The send workers ended; a later send starts them again.
    virtual void stopSends() = 0;
};

}  // namespace Plendra
