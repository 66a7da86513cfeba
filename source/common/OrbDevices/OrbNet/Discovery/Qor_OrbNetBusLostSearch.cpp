#include <algorithm>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBusAlive.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_System.h"

void Qor_OrbNetBus::pSearchLostDevice(uint32_t type, uint32_t serial) {
    if (isAboutToBeDestroyed()) return;
    const LostSearch search{type, serial, Qor_System::getElapsedMilliSeconds() + LostSearchMs};
    {
        Qor_MutexLocker locker(_lostMutex);
        auto same =
            std::find_if(_lostSearches.begin(), _lostSearches.end(), [&](const LostSearch& s) {
                return s.type == search.type && s.serial == search.serial;
            });
        if (same != _lostSearches.end())
            *same = search;
        else if (_lostSearches.size() < MaxLostSearches)
            _lostSearches.push_back(search);
    }
    if (_aliveThread) _aliveThread->interrupSleep();
}

bool Qor_OrbNetBus::pSearchingLost() {
    std::vector<std::pair<uint32_t, uint32_t>> listed;
    {
        Qor_MutexLocker locker(_deviceListMutex);
        for (const Qor_OrbNetDevice* device : _devices)
            listed.emplace_back(static_cast<uint32_t>(device->getOrbNetDeviceType()),
                                device->getSerialNumber());
    }
    const uint64_t now = Qor_System::getElapsedMilliSeconds();
    Qor_MutexLocker locker(_lostMutex);
    // A search ends when its device is listed again, or after its time.
    std::erase_if(_lostSearches, [&](const LostSearch& s) {
        return now >= s.untilMs || std::find(listed.begin(), listed.end(),
                                             std::make_pair(s.type, s.serial)) != listed.end();
    });
    return !_lostSearches.empty();
}

void Qor_OrbNetBus::pPrepareLostSearchPoll() {
    std::vector<LostSearch> searches;
    {
        Qor_MutexLocker locker(_lostMutex);
        searches = _lostSearches;
    }
    {
        // A device refused while it came back (half started, its link not yet steady) is
        // checked again at its next answer.
        Qor_MutexLocker locker(_refusedMutex);
        std::erase_if(_refused, [&](const DeviceReference& refused) {
            return std::any_of(searches.begin(), searches.end(), [&](const LostSearch& s) {
                return s.type == refused.type && s.serial == refused.getSerial();
            });
        });
    }
    Qor_MutexLocker locker(_knownMutex);
    _known.clear();
}
