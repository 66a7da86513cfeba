#pragma once

#include <cstdint>
#include <map>
#include <new>

#include "ArtNet/Qor_MergerMode.h"
#include "Dmx/Qor_DmxInEvent.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Runtime/Qor_ApiObject.h"

class Qor_Device;
template <typename Key>
class Qor_DmxLtpMerger;

// Decides which frame a universe reports when several senders send to it: the last frame of
// each sender is kept by key and the subclass names the active one. It has no lock: its users
// call it from one thread at a time. The number of senders kept is capped (a setting), so a
// flood of source addresses cannot grow it without bound: the sender heard from longest ago
// makes room.
template <typename Key>
class Qor_DmxMerger : public virtual Qor_ApiObject {
public:
    static constexpr size_t DefaultMaxSenders = 32;

    explicit Qor_DmxMerger(Qor_MergerMode mode) : _mode(mode) {}
    ~Qor_DmxMerger() override = default;

    // Mode 0 gives an LTP merger, any other mode null; the caller owns the result.
    static Qor_DmxMerger* CreateDmxMergerForMode(Qor_MergerMode mode);

    // A null event unbinds the merger.
    virtual void setDmxInEvent(Qor_DmxInEvent* event, const Qor_Device* device, uint32_t universe) {
        _event = event;
        _device = device;
        _universe = universe;
    }
    virtual const Qor_DmxSecuredBuffer& getActiveDmx() = 0;
    virtual void reset() = 0;
    virtual void computeActiveDmx(const Key& sender) = 0;

    void reveiveDmx(const Key& sender, const Qor_DmxSecuredBuffer& frame) {
        auto found = _frames.find(sender);
        if (found == _frames.end()) {
            if (_maxSenders == 0) return;
            while (_frames.size() >= _maxSenders) pDropOldestSender();
            found = _frames.emplace(sender, Entry()).first;
        }
        found->second.frame = frame;
        found->second.stamp = ++_stamp;
        computeActiveDmx(sender);
        emitOnReceiveDmx();
    }
    void emitOnReceiveDmx() {
        if (_event) _event->emitOnReceiveDmx(_device, _universe, Qor_Error_NoError, getActiveDmx());
    }
    Qor_MergerMode getMode() const { return _mode; }
    size_t getSenderCount() const { return _frames.size(); }
    void setMaxSenders(size_t count) { _maxSenders = count; }
    size_t getMaxSenders() const { return _maxSenders; }

protected:
    struct Entry {
        Qor_DmxSecuredBuffer frame;
        uint64_t stamp = 0;
    };
    const Qor_DmxSecuredBuffer* pFrameOf(const Key& sender) const {
        auto found = _frames.find(sender);
        return found == _frames.end() ? nullptr : &found->second.frame;
    }
    void pClearFrames() { _frames.clear(); }

private:
    void pDropOldestSender() {
        auto oldest = _frames.begin();
        for (auto it = _frames.begin(); it != _frames.end(); ++it)
            if (it->second.stamp < oldest->second.stamp) oldest = it;
        _frames.erase(oldest);
    }

    Qor_DmxInEvent* _event = nullptr;
    const Qor_Device* _device = nullptr;
    uint32_t _universe = 0;
    std::map<Key, Entry> _frames;
    Qor_MergerMode _mode;
    size_t _maxSenders = DefaultMaxSenders;
    uint64_t _stamp = 0;
};

// Latest takes precedence on whole frames: the sender of the last packet wins.
template <typename Key>
class Qor_DmxLtpMerger : public Qor_DmxMerger<Key> {
public:
    Qor_DmxLtpMerger() : Qor_Object("Qor_DmxMerger"), Qor_DmxMerger<Key>(Qor_MergerMode_Ltp) {}

    const Qor_DmxSecuredBuffer& getActiveDmx() override {
        const Qor_DmxSecuredBuffer* frame = _hasActive ? this->pFrameOf(_active) : nullptr;
        return frame ? *frame : Qor_DmxSecuredBuffer::blackOutDmxSecuredBuffer();
    }
    // The active key stays, so the blackout frame shows until the next frame.
    void reset() override { this->pClearFrames(); }
    void computeActiveDmx(const Key& sender) override {
        _active = sender;
        _hasActive = true;
    }

private:
    Key _active{};
    bool _hasActive = false;
};

template <typename Key>
Qor_DmxMerger<Key>* Qor_DmxMerger<Key>::CreateDmxMergerForMode(Qor_MergerMode mode) {
    return mode == Qor_MergerMode_Ltp ? new (std::nothrow) Qor_DmxLtpMerger<Key>() : nullptr;
}
