/*
 * Sends NSA shows to a device through the library and keeps one bridge for each progress listener
 * object it registers. A bridge enters the list and the library under one mutex and leaves both
 * the same way, so the two stay in step. Answers about room and leftovers arrive as bytes and
 * become enumeration values. Whatever is still listed at destruction is taken back from the
 * library.
 */
#include "Qorvane/StandAlone/Qor_NsaInterface.h"

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Qorvane/StandAlone/BindCallBackOnProgress.h"
#include "Qorvane/StandAlone/Qor_NsaShow.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::Nsa,
    [](uint64_t handle) { return std::make_shared<Qor_NsaInterface>(handle); }};
}  // namespace

Qor_NsaInterface::~Qor_NsaInterface() {
    std::lock_guard<std::mutex> lock(_mutex);
    // The list lets go of its bridges only after this body, so each record is still alive while
    // the library gives it up.
    for (const auto& bridge : _listBindCallBackOnProgress)
        Qor_NsaInterface_removerCallBackOnProgress(handle, *bridge->record());
}

std::string Qor_NsaInterface::getInterfaceName() const {
    return Qor_Text::takeBuffer(Qor_NsaInterface_getInterfaceName(handle));
}

// _mutex is not held during the write, so a listener called on this thread can add or remove
// registrations without waiting on itself.
bool Qor_NsaInterface::writeShow(const Qor_NsaShow& nsashow) {
    return Qor_NsaInterface_writeShow(handle, nsashow.getHandle()) != 0;
}

Qor_NsaInterface::ShowRoom Qor_NsaInterface::showRoom(const Qor_NsaShow& nsashow) {
    const uint8_t room = Qor_NsaInterface_showRoom(handle, nsashow.getHandle());
    // A number without a case reads as not told: 2 gives OnlyOnceErased, 7 gives NotTold.
    return room <= 3 ? ShowRoom(room) : ShowRoom::NotTold;
}

bool Qor_NsaInterface::writeShow(const Qor_NsaShow& nsashow, bool eraseFirstAllowed) {
    return Qor_NsaInterface_writeShowKeepingPrevious(handle, nsashow.getHandle(),
                                                     eraseFirstAllowed ? 1 : 0) != 0;
}

Qor_NsaInterface::WriteLeft Qor_NsaInterface::lastWriteLeft() {
    const uint8_t left = Qor_NsaInterface_lastWriteLeft(handle);
    // Not told is 0 in this enumeration: 4 gives NoShow, 5 gives NotTold.
    return left <= 4 ? WriteLeft(left) : WriteLeft::NotTold;
}

uint32_t Qor_NsaInterface::getMaxZoneCount() { return Qor_NsaInterface_GetMaxZoneCount(handle); }

uint32_t Qor_NsaInterface::getMaxSceneCount() { return Qor_NsaInterface_GetMaxSceneCount(handle); }

uint32_t Qor_NsaInterface::getMaxTimeTriggerCount() {
    return Qor_NsaInterface_GetMaxTimeTriggerCount(handle);
}

uint32_t Qor_NsaInterface::getNsaMaxChannelCount() {
    return Qor_NsaInterface_getMaxChannelCount(handle);
}

bool Qor_NsaInterface::isConditionPortMaskAvailable() {
    return Qor_NsaInterface_isConditionPortMaskAvailable(handle) != 0;
}

void Qor_NsaInterface::addCallBackOnProgress(const std::shared_ptr<CallBackOnProgress>& listener) {
    if (!listener) return;
    auto bridge = Qor_Bridge::make<BindCallBackOnProgress>(listener);
    std::lock_guard<std::mutex> lock(_mutex);
    // Listed before the library learns of it: if push_back throws, no registration is left
    // pointing to a bridge without an owner.
    _listBindCallBackOnProgress.push_back(bridge);
    Qor_NsaInterface_addCallBackOnProgress(handle, bridge->record(), bridge->user());
}

void Qor_NsaInterface::removerCallBackOnProgress(
    const std::shared_ptr<CallBackOnProgress>& listener) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto& list = _listBindCallBackOnProgress;
    // Walks from the end: with one listener at positions 0 and 2, position 2 goes and 0 stays.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->listener() == listener) {
            Qor_NsaInterface_removerCallBackOnProgress(handle, *(*it)->record());
            // base() points one past a reverse iterator's element, so next() comes first to make
            // erase hit the element itself.
            list.erase(std::next(it).base());
            return;
        }
}

std::vector<uint64_t> Qor_NsaInterface::progressRegistrations() const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<uint64_t> handles;
    for (const auto& bridge : _listBindCallBackOnProgress)
        handles.push_back(bridge->record()->_cbind);
    return handles;
}

}  // namespace Qorvane
