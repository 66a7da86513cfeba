#pragma once

namespace Plendra {

// Hears the fixture-library folder's loads, on the main queue: a library file loaded, a file
// that could not be read (the manager's unreadable list changed), and the start-up chain of
// loads ended.
class LibraryLoadListener {
public:
    virtual void libraryAdded() = 0;
    virtual void libraryUnreadable() = 0;
    virtual void hideLoadingOverlay() = 0;

protected:
    ~LibraryLoadListener() = default;
};

}  // namespace Plendra
