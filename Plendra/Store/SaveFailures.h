#pragma once

#include <string>

namespace Plendra {

// The one above the store that tells the user a save failed; the changes stay pending for the
// next save.
class SaveFailures {
public:
    virtual void saveFailed(const std::string& message) = 0;

protected:
    ~SaveFailures() = default;
};

}  // namespace Plendra
