#pragma once

#include <string>

namespace Plendra {

// The one above the store that tells the user a save failed; the changes stay pending for the
// next save.
class SaveFailures {
public:
    virtual void saveFailed(const std::string& message) = 0;
    // A file the store's projects need beside it (a fixture library file) could not be written;
    // the message names it and the system's reason, for the user to read as it is.
    virtual void fileNotStored(const std::string& message) = 0;

protected:
    ~SaveFailures() = default;
};

}  // namespace Plendra
