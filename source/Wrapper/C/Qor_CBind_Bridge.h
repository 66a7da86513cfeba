#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "ObjectModel/Qor_HandleManager.h"
#include "Runtime/Qor_Listener.h"

class Qor_Device;

// What every callback bridge keeps: the caller's user pointer and the handle table
// current when it was made. Once that table is gone its events are dropped.
class Qor_CBind_Bridge {
public:
    void* getUser() const { return _user; }
    const std::weak_ptr<Qor_HandleManager>& getTable() const { return _table; }
    // Null once the library has let the port go: nothing is left to remove.
    Qor_Listener* getPort() const { return _port.load(); }
    void forgetPort() { _port.store(nullptr); }
    // Removed by its caller but kept with its handle: the library may still call the port
    // from a list it copied, and such a call reaches nobody.
    void markRemoved() { _removed.store(true); }
    bool isRemoved() const { return _removed.load(); }
    // A port the library let go: out of the registry of live ports, then freed.
    static void releasePort(Qor_Listener* port);

protected:
    explicit Qor_CBind_Bridge(void* user);
    // The device's handle in the bridge's table, registered on the fly.
    uint64_t deviceHandle(const Qor_Device* device) const;

    // Makes the port the library will call and gives the bridge its handle: the
    // handle in cbind, the port as result (null, with error 68, without a table).
    template <typename Port, typename Bridge>
    static Port* publish(Bridge* bridge, uint64_t* cbind) {
        std::shared_ptr<Qor_HandleManager> table = bridge->getTable().lock();
        if (!table) {
            delete bridge;
            pNoTable(cbind);
            return nullptr;
        }
        // The table owns its bridges: once it is gone their events are dropped.
        const uint64_t handle = table->adoptObject(bridge);
        auto* port = new Port(bridge->getTable(), handle);
        keepPort(port);
        bridge->_port = port;
        if (cbind) *cbind = handle;
        return port;
    }

private:
    static void keepPort(Qor_Listener* port);
    static void pNoTable(uint64_t* cbind);

    void* _user;
    std::weak_ptr<Qor_HandleManager> _table;
    std::atomic<Qor_Listener*> _port{nullptr};
    std::atomic<bool> _removed{false};
};

// The side of a bridge the library holds. The library may call it after the
// bridge is removed, so it reaches its bridge only by handle, pinned for the
// length of the call: a removed bridge dies once the calls that were running
// return. The port itself lives until its listener list lets it go
// (Qor_Listener::onListenerDropped, which calls drop): a bridge that outlives
// it then has no port to remove.
template <typename Bridge>
class Qor_CBind_Link {
public:
    Qor_CBind_Link(std::weak_ptr<Qor_HandleManager> table, uint64_t handle)
        : _table(std::move(table)), _handle(handle) {}

    template <typename F>
    void call(F&& forward) const {
        std::shared_ptr<Qor_HandleManager> table = _table.lock();
        if (!table) return;
        if (auto bridge = table->pinObject<Bridge>(_handle); bridge && !bridge->isRemoved())
            forward(*bridge.get());
    }

    // Frees the port this link is part of; nothing of it is touched afterwards.
    void drop(Qor_Listener* port) const {
        // A bridge already gone is not looked up: that would leave the table's 70 behind.
        std::shared_ptr<Qor_HandleManager> table = _table.lock();
        if (table && table->isValidHandle(_handle)) {
            if (auto bridge = table->pinObject<Bridge>(_handle)) bridge->forgetPort();
        }
        table.reset();
        Qor_CBind_Bridge::releasePort(port);
    }

private:
    std::weak_ptr<Qor_HandleManager> _table;
    uint64_t _handle;
};
