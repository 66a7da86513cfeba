#pragma once

#include <cstdint>
#include <memory>

namespace Qorvane {

// Base of the listener bridges. A bridge's user pointer is a token of its own, never used
// twice in the process (an address could be reused by a later bridge while the library
// still calls the old one). Entry functions reach a bridge only through pin(), which finds
// the live bridge of a token and holds it for the length of the call, so a bridge that is
// removed (even by the very call it is running) dies only once its calls have returned, and
// a pointer the module never gave out, or one of a bridge already gone, is dropped.
class Qor_Bridge : public std::enable_shared_from_this<Qor_Bridge> {
public:
    Qor_Bridge();
    virtual ~Qor_Bridge();
    Qor_Bridge(const Qor_Bridge&) = delete;
    Qor_Bridge& operator=(const Qor_Bridge&) = delete;

    // The user pointer to register with the record.
    void* user() const { return reinterpret_cast<void*>(_token); }

    // Makes a bridge and lists it so that pin() finds it.
    template <typename B, typename... Args>
    static std::shared_ptr<B> make(Args&&... args) {
        auto bridge = std::make_shared<B>(std::forward<Args>(args)...);
        pPublish(bridge);
        return bridge;
    }

    // The live bridge of that user pointer as a B, or null.
    template <typename B>
    static std::shared_ptr<B> pin(void* user) {
        return std::dynamic_pointer_cast<B>(pPin(user));
    }

private:
    const uintptr_t _token;

    static void pPublish(const std::shared_ptr<Qor_Bridge>& bridge);
    static std::shared_ptr<Qor_Bridge> pPin(void* user);
};

}  // namespace Qorvane
