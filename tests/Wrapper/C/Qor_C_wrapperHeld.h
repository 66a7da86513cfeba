#pragma once

#include <string>
#include <vector>

#include "Wrapper/C/Qor_C_wrapper.h"

// A returned text as a string; the buffer goes back at once.
inline std::string takeText(char* text) {
    if (!text) return "<null>";
    std::string copy = text;
    Qor_releaseCharBuffer(text);
    return copy;
}

// Releases the temporaries a test made, before the table ends.
struct HeldHandles {
    std::vector<uint64_t> handles;
    uint64_t operator()(uint64_t handle) {
        handles.push_back(handle);
        return handle;
    }
    ~HeldHandles() {
        for (uint64_t handle : handles) Qor_dereferenceHandle(handle);
    }
};
