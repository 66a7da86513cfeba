#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "Runtime/Qor_ErrorCode.h"

class Qor_UdpSocket;
class Qor_OrbNetDmxUniverse;

// The DMX datagrams of one tick, handed to the system together. While a batch lives on
// a thread, the network universes' sendDmx on that thread queues its datagram here
// instead of sending it; flush (and the destructor) send the queue in as few system
// calls as the platform allows and count each frame sent or dropped on its universe.
// The bytes on the wire are the same as without a batch. The universes must outlive
// the batch; a batch is used by the thread that made it only.
class Qor_OrbNetDatagramBatch {
public:
    Qor_OrbNetDatagramBatch();
    ~Qor_OrbNetDatagramBatch();
    Qor_OrbNetDatagramBatch(const Qor_OrbNetDatagramBatch&) = delete;
    Qor_OrbNetDatagramBatch& operator=(const Qor_OrbNetDatagramBatch&) = delete;

    // The calling thread's batch, or null.
    static Qor_OrbNetDatagramBatch* active();

    // Queues a copy of the datagram; false (nothing queued) with error 28 for bad arguments.
    // `source`, when given, names the sender (its device), for addToLastTarget.
    bool add(Qor_UdpSocket* socket, const void* bytes, uint32_t length,
             const Qor_HostAddress& address, uint16_t port, Qor_OrbNetDmxUniverse* universe,
             const void* source = nullptr);
    // Queues a copy of the datagram to the last one's socket, address and port when `source`
    // queued that one through `socket`; false (nothing queued) otherwise. A device's frames of
    // one tick go to one place: its address is not asked again for each.
    bool addToLastTarget(const void* source, Qor_UdpSocket* socket, const void* bytes,
                         uint32_t length, Qor_OrbNetDmxUniverse* universe);
    // As add and addToLastTarget, but the datagram's `length` bytes are written by the caller
    // in place (room(at)) instead of copied in: returns where they go, or npos when nothing
    // was queued. They must be written before the batch sends.
    size_t place(Qor_UdpSocket* socket, uint32_t length, const Qor_HostAddress& address,
                 uint16_t port, Qor_OrbNetDmxUniverse* universe, const void* source = nullptr);
    size_t placeToLastTarget(const void* source, Qor_UdpSocket* socket, uint32_t length,
                             Qor_OrbNetDmxUniverse* universe);
    // A queued datagram's bytes; valid until another is queued or the batch sends.
    uint8_t* room(size_t at) { return _bytes.get() + at; }
    // Takes back the last `count` datagrams queued (placed ones left unwritten, say).
    void takeBack(size_t count);
    static constexpr size_t npos = ~size_t(0);
    // Sends what is queued; false when a datagram could not be sent (the last such
    // error stays the last error). The queue is empty afterwards.
    bool flush();
    size_t size() const { return _entries.size(); }
    // Whether runs through the socket to the place go uncut, its link having lately refused a
    // cut run (a segment longer than its MTU).
    static bool segmentsRefusedTo(const Qor_UdpSocket* socket, const Qor_HostAddress& address,
                                  uint16_t port);

private:
    // Where datagrams go; entries in a row to one place share one.
    struct Target {
        Qor_HostAddress address;
        uint16_t port;
        const void* source;
        bool segmentsRefused;  // its runs go uncut
    };
    struct Entry {
        Qor_UdpSocket* socket;
        size_t offset;
        uint32_t length;
        size_t target;
        Qor_OrbNetDmxUniverse* universe;
    };
    // Error 28, npos.
    static size_t pRefused();
    // Queues an entry of `length` bytes, not yet written, and returns its offset.
    size_t pQueue(Qor_UdpSocket* socket, uint32_t length, size_t target,
                  Qor_OrbNetDmxUniverse* universe);
    // Sends entries [first, last), which share one socket, in one call; returns how
    // many went out before the call stopped.
    size_t pSend(size_t first, size_t last);
    // The end of the run from `first` (before `last`) that can leave as one cut buffer.
    size_t pRunEnd(size_t first, size_t last) const;
    // The target's link refused a cut run: its runs, and those to its place, go uncut.
    void pRefuseSegments(const Qor_UdpSocket* socket, size_t target);

    // The queued datagrams side by side; grown without zeroing, since every byte is written.
    std::unique_ptr<uint8_t[]> _bytes;
    size_t _used = 0;
    size_t _capacity = 0;
    std::vector<Entry> _entries;
    std::vector<Target> _targets;
    Qor_OrbNetDatagramBatch* _outer;
    bool _segmentsRefused = false;
};
