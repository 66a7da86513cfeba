#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Tarnwick/Channel.h"
#include "Tarnwick/ControllerType.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/GenericController.h"
#include "Tarnwick/IdentityMap.h"
#include "Tarnwick/JdomElementDelegate.h"
#include "Tarnwick/Triplet.h"
#include "Tarnwick/XmlElement.h"

namespace Tarnwick {

class FixtureGroup;

// One patched fixture: a mode of a fixture library placed at a universe and
// start slot, with its channels, its controllers and one DMX record per
// channel. Every registered fixture lives in a process-wide registry; the
// fixture owns its channels and controllers, which refer back to it weakly.
class Fixture : public JdomElementDelegate, public std::enable_shared_from_this<Fixture> {
public:
    using Ref = std::shared_ptr<Fixture>;
    using ControllerList = std::vector<GenericController::Ref>;

    // A registered fixture with its channels and controllers; throws
    // FYXLibraryException, registering nothing, for a mode the library lacks.
    static Ref createFixture(const std::string& name, const FYXLibraryRef& fyxLibrary,
                             int64_t fyxMode, int64_t universe, int64_t address, bool patched);
    // A registered fixture without channels or controllers, for the patch
    // reader; it never throws.
    static Ref createFixture(const FYXLibraryRef& fyxLibrary);
    static void deleteAll();
    // Positions of the ordered list; positions outside it are ignored.
    static void reorderFixture(size_t from, size_t to);
    static void swapFixture(size_t first, size_t second);
    static std::vector<Ref> getFixtures();
    static std::vector<Ref> getFixtureOrderedByAddress();
    static std::vector<Ref> getFixtureOrderedByAddress(int64_t universe);
    // The fixtures made from a library, in creation order.
    static std::vector<Ref> getFixturesOfLibrary(const FYXLibraryRef& fyxLibrary);

    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    ~Fixture() override = default;

    // Unregisters the fixture, takes its controllers out of the managers and
    // the fixture out of its groups.
    void deleteFixture();

    int64_t getIndex() const;
    void setIndex(int64_t index);
    std::string getName() const;
    void setName(const std::string& name);
    int64_t getAddress() const;
    // Records already set move with the fixture, so that the next send does
    // not light the old slots.
    void setAddress(int64_t address);
    int64_t getUniverse() const;
    void setUniverse(int64_t universe);
    bool getPatched() const;
    void setPatched(bool patched);
    int64_t getFyxMode() const;
    // Rebuilds channels and controllers; throws FYXLibraryException, changing
    // nothing, for a mode the library lacks.
    void setFyxMode(int64_t mode);
    std::string getBrand() const;
    void setBrand(const std::string& brand);
    std::string getModele() const;
    const FYXLibraryRef& getFYXLibrary() const { return m_fyxLibrary; }
    int64_t countChannel() const;
    std::vector<Channel::Ref> getListChannel() const;
    // Each channel in turn under the parts' lock, without a copy of the list (the visit must
    // not take the lock).
    template <class Visit>
    void forEachChannel(Visit visit) const {
        std::lock_guard<std::mutex> lock(m_partsMutex);
        for (const auto& channel : m_listChannel) visit(*channel);
    }
    // The patch's fields in one reading.
    struct PatchFields {
        std::string name;
        int64_t universe = 0, address = 0, mode = 0;
        bool patched = false;
    };
    PatchFields getPatchFields() const;
    std::vector<Channel::Ref> getGoboChannelList() const;
    std::vector<std::shared_ptr<FixtureGroup>> getGroupList() const;
    bool getFixtureHasDimmerController() const;
    // Moves on after every change of the name, universe, address, patch flag, mode or
    // channel list, so what a reader took under one stamp still holds while it stays.
    uint64_t patchStamp() const { return m_patchStamp.load(std::memory_order_acquire); }
    // The same for every fixture at once: it stays while no fixture's patch changed.
    static uint64_t patchGeneration();

    // The controller types with an entry, in insertion order, empty ones too.
    std::vector<ControllerType::Ref> getListTypeController() const;
    ControllerList getControllers() const;
    // Every controller the fixture put into a manager: those it lists, then those made for a
    // kind it had no list for (in a manager, not listed), which leave the managers with it.
    ControllerList getManagedControllers() const;
    // The controllers listed under a type that are a T (the caller asks for a
    // class every controller of that type has).
    template <class T = GenericController>
    std::vector<std::shared_ptr<T>> getControllers(const ControllerType::Ref& type) const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& controller : controllersOfType(type))
            if (auto typed = std::dynamic_pointer_cast<T>(controller))
                found.push_back(std::move(typed));
        return found;
    }
    // The shared controller without beam of a type, or nothing.
    GenericController::Ref getControllerByType(const ControllerType::Ref& type) const;

    // Each triplet's value2 names a channel address inside the mode (others
    // are skipped) and value3 its value; then every record goes to the clock.
    void setDatas(const std::vector<DMXTripletRef>& datas);
    // The same from (channel, value) pairs, without a record made for each.
    void setChannelValues(const std::vector<std::pair<int64_t, int64_t>>& values);
    void notifyDataSetChanged();
    // Every colour controller black, every dimmer at 0 and every extra colour at 0, as their
    // setters leave them, the channels they write pushed to the clock once for the fixture
    // rather than once a controller.
    void switchControllersOff();
    // Memory asked for ahead of a pass over many fixtures that switches them off and reads
    // their patches: the fixture itself, then (a few fixtures later, once it has come) the
    // parts it leads to, so the pass does not wait for each part in turn.
    void prefetch() const;
    void prefetchParts() const;
    // A copy of the records: (universe, slot, value), slot −1 until set.
    std::vector<DMXTriplet> getDMXDatas() const;

    // Builds channels and controllers from the library mode.
    void parseFYX();
    GenericController::Ref generateControllerWithoutBeam(
        const ControllerType::Ref& controllerType, const GenericController::LibraryType& fyxType,
        const GenericController::Ref& linked);
    GenericController::Ref generateControllerForBeam(int64_t beam,
                                                     const ControllerType::Ref& controllerType,
                                                     const GenericController::LibraryType& fyxType,
                                                     const GenericController::Ref& linked);
    GenericController::Ref createController(const ControllerType::Ref& controllerType,
                                            const GenericController::LibraryType& fyxType,
                                            const GenericController::Ref& linked);

    // The "FIXTURE" element, made once and rewritten in place.
    XmlElement createJdomElement() override;
    void parseJdomElement(const XmlElement& element) override;

    // Kept by the groups.
    void addGroup(const std::shared_ptr<FixtureGroup>& group);
    void removeGroup(const std::shared_ptr<FixtureGroup>& group);

private:
    Fixture(std::string name, FYXLibraryRef fyxLibrary, int64_t fyxMode, int64_t universe,
            int64_t address);
    static Ref make(std::string name, const FYXLibraryRef& fyxLibrary, int64_t fyxMode,
                    int64_t universe, int64_t address);
    static void sortRegistryByIndex();
    // After any index changed outside the registry's own inserts, so the registry checks
    // its order again before its next ordered insert.
    static void indexChanged();
    ControllerList controllersOfType(const ControllerType::Ref& type) const;
    void resetRecords(int64_t mode);
    void rebaseRecords();
    // Record `channel` (skipped unless one of the mode's) at the fixture's place, with m_mutex
    // held.
    void setRecordLocked(int64_t channel, int64_t value);
    // After the change, so a reader never keeps a half-made change under the new stamp.
    void patchChanged();
    void registerController(const ControllerType::Ref& controllerType,
                            const GenericController::LibraryType& fyxType,
                            const GenericController::Ref& controller, bool shared);

    // Fields and records; never held while calling out, except the clock.
    mutable std::mutex m_mutex;
    int64_t m_index = 0;
    std::string m_name;
    int64_t m_address;
    int64_t m_fyxMode;
    int64_t m_universe;
    std::string m_brandName;
    std::string m_modeleName;
    const FYXLibraryRef m_fyxLibrary;
    bool m_patched = true;
    bool m_fixtureHasDimmerController = false;
    std::vector<DMXTripletRef> m_DMXDatas;
    XmlElement m_fixtureElement;

    std::atomic<uint64_t> m_patchStamp{0};

    // Channels, controllers and groups.
    mutable std::mutex m_partsMutex;
    IdentityMap<ControllerType::Ref, ControllerList> m_listControllerByType;
    IdentityMap<ControllerType::Ref, GenericController::Ref> m_controllerByType;
    ControllerList m_unlistedControllers;
    std::vector<Channel::Ref> m_listChannel;
    std::vector<Channel::Ref> m_goboChannelList;
    std::vector<std::weak_ptr<FixtureGroup>> m_listGroup;  // the groups own their members

    // Where the parts lay when last built, only ever prefetched: a part moved since costs a
    // wasted request, never a wrong read.
    void refreshPartHints();
    static constexpr size_t kPartHints = 48;
    std::array<std::atomic<int32_t>, kPartHints> m_partHints{};
};

}  // namespace Tarnwick
