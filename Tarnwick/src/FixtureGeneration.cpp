// Building a fixture's channels and controllers from its library mode.
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "Tarnwick/ColorController.h"
#include "Tarnwick/DimmerController.h"
#include "Tarnwick/ExtraColorController.h"
#include "Tarnwick/FYXChannelType.h"
#include "Tarnwick/FYXPresetType.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/GenericManager.h"
#include "Tarnwick/GoboController.h"
#include "Tarnwick/IrisController.h"
#include "Tarnwick/PanTiltController.h"
#include "Tarnwick/PrismController.h"
#include "Tarnwick/RollerController.h"
#include "Tarnwick/ShutterController.h"
#include "Tarnwick/SmokeController.h"
#include "Tarnwick/Tarnwick.h"
#include "Tarnwick/VirtualDimmerController.h"
#include "Tarnwick/VirtualShutterController.h"

namespace Tarnwick {
namespace {

using LibraryType = GenericController::LibraryType;
using CT = ControllerType;

// The listing's items joined by single spaces after the tag.
void debug(std::initializer_list<std::string> items) {
    std::string line = Tarnwick::DEBUG_TAG;
    for (const auto& item : items) line += " " + item;
    Tarnwick::debugLine(line);
}

// By the time registerController calls this, generateControllerForBeam has set the beam, so the
// number logged is the final one.
void debugCreated(const GenericController& controller, const CT::Ref& type) {
    debug({"    - Create controller type Optional(" + std::to_string(controller.getBeam()) + ") :",
           type->getName()});
}

// A listed beam of -1 stands for the whole fixture and covers whatever beam is asked for. It does
// not work the other way round: with beams 0 and 1 listed, asking for -1 returns false.
bool beamCovered(const std::vector<GenericController::Ref>& list, int64_t beam) {
    for (const auto& controller : list)
        if (controller->getBeam() == beam || controller->getBeam() == -1) return true;
    return false;
}

template <class C>
struct Made {
    using type = C;
};
using MadeClass =
    std::variant<std::monostate, Made<ColorController>, Made<ExtraColorController>,
                 Made<PanTiltController>, Made<RollerController>, Made<DimmerController>,
                 Made<IrisController>, Made<BaseController>, Made<SmokeController>,
                 Made<GoboController>, Made<PrismController>, Made<VirtualDimmerController>,
                 Made<ShutterController>, Made<VirtualShutterController>, Made<GenericController>>;

// The one table of the class made for each controller type (none for blade channels):
// createController builds from it and joins compares with it, so the two cannot drift.
MadeClass classOf(const CT::Ref& ct) {
    if (ct == CT::CONTROLLER_COLOR_CHANNELS()) return Made<ColorController>{};
    if (ct == CT::CONTROLLER_EXTRA_COLOR_CHANNELS()) return Made<ExtraColorController>{};
    if (ct == CT::CONTROLLER_PAN_TILT_CHANNELS()) return Made<PanTiltController>{};
    if (ct == CT::CONTROLLER_ROLLER_CHANNELS()) return Made<RollerController>{};
    if (ct == CT::CONTROLLER_DIMMER_CHANNELS()) return Made<DimmerController>{};
    if (ct == CT::CONTROLLER_IRIS_CHANNELS()) return Made<IrisController>{};
    if (ct == CT::CONTROLLER_ZOOM_CHANNELS() || ct == CT::CONTROLLER_FOCUS_CHANNELS() ||
        ct == CT::CONTROLLER_FROST_CHANNELS() || ct == CT::CONTROLLER_SPEED_CHANNELS())
        return Made<BaseController>{};
    if (ct == CT::CONTROLLER_SMOKE_CHANNELS()) return Made<SmokeController>{};
    if (ct == CT::CONTROLLER_GOBO() || ct == CT::CONTROLLER_GOBO_BOUNCE() ||
        ct == CT::CONTROLLER_GOBO_INDEX() || ct == CT::CONTROLLER_GOBO_ROT() ||
        ct == CT::CONTROLLER_GOBO_SHAKE() || ct == CT::CONTROLLER_GOBO_WHEEL_ROT())
        return Made<GoboController>{};
    if (ct == CT::CONTROLLER_PRISM() || ct == CT::CONTROLLER_PRISM_ROT() ||
        ct == CT::CONTROLLER_PRISM_INDEX())
        return Made<PrismController>{};
    if (ct == CT::VIRTUAL_CONTROLLER_DIMMER_CHANNELS()) return Made<VirtualDimmerController>{};
    if (ct == CT::CONTROLLER_SHUTTER_CHANNELS()) return Made<ShutterController>{};
    if (ct == CT::VIRTUAL_CONTROLLER_SHUTTER_CHANNELS()) return Made<VirtualShutterController>{};
    // createController has already turned away a library type whose kind is CONTROLLER_NO_TYPE, so
    // this class is built only when the channel has no type but its preset's kind has one.
    // registerController then keeps it out of the lists by type.
    if (ct == CT::CONTROLLER_NO_TYPE()) return Made<GenericController>{};
    return std::monostate{};
}

// typeid(void) stands for no class. No controller has void as its dynamic type, so for such a type
// the comparison in joins fails whenever ct equals kind.
const std::type_info& classFor(const CT::Ref& ct) {
    return std::visit(
        []<class M>(M) -> const std::type_info& {
            if constexpr (std::is_same_v<M, std::monostate>)
                return typeid(void);
            else
                return typeid(typename M::type);
        },
        classOf(ct));
}

// Whether a channel of controller type `ct` may join `controller`, listed under `kind`. A
// preset of the kind on a channel of another class (a prism rotation's rotation-off under the
// gobo rotation) made a controller of that class: a channel of the kind itself, which the
// kind's managers drive through their own class, is not handed it.
bool joins(const GenericController& controller, const CT::Ref& ct, const CT::Ref& kind) {
    // typeid gives the object's dynamic class and the match is exact, so a subclass does not pass.
    // When ct and kind differ, the class is not looked at: a prism rotation channel with a gobo
    // rotation preset joins whatever is listed there, while a gobo rotation channel joins only a
    // GoboController.
    return ct != kind || typeid(controller) == classFor(ct);
}

// Unlike in beamCovered, the beam must match exactly, so a controller of beam -1 is not found for
// beam 0. A null result tells parseFYX to make a new controller for the beam.
GenericController::Ref firstOfBeam(const std::vector<GenericController::Ref>& list, int64_t beam,
                                   const CT::Ref& ct, const CT::Ref& kind) {
    for (const auto& controller : list)
        if (controller->getBeam() == beam && joins(*controller, ct, kind)) return controller;
    return nullptr;
}

}  // namespace

// ct picks the class, while the kind read from fyxType is what the constructors receive,
// ExtraColorController's apart. Callers must expect null: for a missing library type, a kind
// without type, a ct without class, or a virtual type whose linked controller is not of the class
// it needs. The fixture must already be owned by a shared_ptr, or shared_from_this throws.
GenericController::Ref Fixture::createController(const CT::Ref& ct, const LibraryType& fyxType,
                                                 const GenericController::Ref& linked) {
    if (!fyxType || fyxType->getController() == CT::CONTROLLER_NO_TYPE()) return nullptr;
    auto self = shared_from_this();
    const auto& kind = fyxType->getController();
    auto build = [&]<class M>(M) -> GenericController::Ref {
        if constexpr (std::is_same_v<M, std::monostate>) {
            return nullptr;  // blade channels have no class
        } else {
            using C = typename M::type;
            if constexpr (std::is_same_v<C, ExtraColorController>) {
                return std::make_shared<C>(self, ct, fyxType);
            } else if constexpr (std::is_same_v<C, PanTiltController> ||
                                 std::is_same_v<C, RollerController>) {
                auto head = std::make_shared<C>(self, kind, fyxType);
                head->setCalibration(std::make_shared<Calibration>());
                return head;
            } else if constexpr (std::is_same_v<C, DimmerController>) {
                auto dimmer = std::make_shared<C>(self, kind, fyxType);
                dimmer->setMaxValue(254);
                return dimmer;
            } else if constexpr (std::is_same_v<C, SmokeController>) {
                auto smoke = std::make_shared<C>(self, kind, fyxType);
                smoke->smokeOff(true);
                return smoke;
            } else if constexpr (std::is_same_v<C, VirtualDimmerController>) {
                // Casting a null pointer gives null too, so a colour controller has to be passed
                // in. parseFYX passes none while it walks the channels and does so only in its
                // virtual stage.
                auto color = std::dynamic_pointer_cast<ColorController>(linked);
                if (!color) return nullptr;
                return std::make_shared<C>(self, kind, fyxType, m_fyxLibrary, color);
            } else if constexpr (std::is_same_v<C, ShutterController>) {
                auto shutter = std::make_shared<C>(self, kind, fyxType);
                shutter->setMinValue(1);
                shutter->setMaxValue(256);
                return shutter;
            } else if constexpr (std::is_same_v<C, VirtualShutterController>) {
                auto dimmer = std::dynamic_pointer_cast<DimmerController>(linked);
                if (!dimmer) return nullptr;
                return std::make_shared<C>(self, kind, fyxType, m_fyxLibrary, dimmer);
            } else {
                return std::make_shared<C>(self, kind, fyxType);
            }
        }
    };
    return std::visit(build, classOf(ct));
}

// Puts a controller in up to three places: the list of its kind, the shared slot of that kind when
// shared is true, and the kind's default manager. ct decides only whether it is listed; the kind
// from fyxType decides where.
void Fixture::registerController(const CT::Ref& ct, const LibraryType& fyxType,
                                 const GenericController::Ref& controller, bool shared) {
    debugCreated(*controller, ct);
    const auto& kind = fyxType->getController();
    auto manager = GenericManager::getDefaultManager(kind->getManager());
    {
        std::lock_guard<std::mutex> lock(m_partsMutex);
        // find does not add a list, so parseFYX's entry must have made it beforehand. The pointer
        // refers into the container and may be used only while the lock is held.
        auto* list = ct != CT::CONTROLLER_NO_TYPE() ? m_listControllerByType.find(kind) : nullptr;
        if (list)
            list->push_back(controller);
        else if (manager)
            m_unlistedControllers.push_back(controller);  // to leave the manager with the fixture
        // This overwrites the slot; a controller that stood there stays in its list and with its
        // manager.
        if (shared) m_controllerByType[kind] = controller;
    }
    // Done after the lock is released: m_partsMutex is a plain std::mutex, so manager code that
    // came back to the fixture's lists on this thread would deadlock if it were still held.
    if (manager) manager->addControllers(controller);
}

GenericController::Ref Fixture::generateControllerWithoutBeam(
    const CT::Ref& ct, const LibraryType& fyxType, const GenericController::Ref& linked) {
    if (!fyxType) return nullptr;
    const auto& kind = fyxType->getController();
    auto existing = getControllerByType(kind);
    if (existing && joins(*existing, ct, kind)) return existing;
    // Made for a channel of the kind itself, it takes the shared slot over.
    auto controller = createController(ct, fyxType, linked);
    // With nothing to build, the existing controller is returned even though joins refused it;
    // that is null when the slot was empty.
    if (!controller) return existing;
    registerController(ct, fyxType, controller, true);
    return controller;
}

// Makes a new controller on every successful call and leaves the shared slot alone, so a caller
// that wants to reuse one must try firstOfBeam first.
GenericController::Ref Fixture::generateControllerForBeam(int64_t beam, const CT::Ref& ct,
                                                          const LibraryType& fyxType,
                                                          const GenericController::Ref& linked) {
    auto controller = createController(ct, fyxType, linked);
    if (!controller) return nullptr;
    // The beam has to be set before registration, which logs it and passes the controller to the
    // manager.
    controller->setBeam(beam);
    registerController(ct, fyxType, controller, false);
    return controller;
}

// Works in stages: the channels with their controllers, then virtual controllers for what the
// channels left out, then the finishing calls. The lists are only appended to, so a second run
// would add the channels again.
void Fixture::parseFYX() {
    debug({"-------------- Parse fixture ", getName(), "(", std::to_string(getAddress()),
           ") ------------------"});
    const auto& libraryChannels = m_fyxLibrary->getChannelList(getFyxMode());
    auto self = shared_from_this();
    // The list under a kind, made empty when missing, as it stands now.
    auto entry = [this](const CT::Ref& kind) {
        std::lock_guard<std::mutex> lock(m_partsMutex);
        // The lambda's return type is deduced by value, so this is a copy. Loops over it need no
        // lock, and controllers registered later do not appear in it.
        return m_listControllerByType[kind];
    };

    {
        // A mode's channels are known: no room left over in thousands of fixtures.
        std::lock_guard<std::mutex> lock(m_partsMutex);
        m_listChannel.reserve(m_listChannel.size() + libraryChannels.size());
    }
    for (const auto& library : libraryChannels) {
        debug({"---- Channel : ", library->getName(), "(", std::to_string(library->getAddress()),
               ")"});
        const auto& ct = library->getType();
        bool undefined = ct->hashValue() == 0;
        Channel::Ref channel = undefined ? std::make_shared<UndefinedChannel>(library, self)
                                         : std::make_shared<Channel>(library, self);
        {
            std::lock_guard<std::mutex> lock(m_partsMutex);
            if (ct->hashValue() == 8) m_goboChannelList.push_back(channel);
            m_listChannel.push_back(channel);
        }
        patchChanged();
        debug({"  -- PRESTS CONTROLLERS : "});
        // Stays false when the channel has no presets or none of them yielded a controller; only
        // then does the channel get one of its own below.
        bool madeByPreset = false;
        const auto& beams = library->getListBeam();

        for (const auto& preset : library->getPresets()) {
            LibraryType pt = preset->getType();
            auto bound = std::make_shared<PresetEquatable>(preset, channel, 0);
            channel->add(bound);
            // Also creates the list under the preset's kind, which registerController only looks
            // up. The copy is taken once for the preset, before its beams are walked.
            auto present = entry(pt->getController());
            auto attach = [&](const GenericController::Ref& controller, const LibraryType& type) {
                if (!controller) return;
                controller->addPreset(type, bound);
                controller->addChannel(ct, channel);
                madeByPreset = true;
            };
            // A rotation-off preset of a colour wheel belongs to the colour: listed under the
            // gobo rotation's kind it took the shared slot a gobo rotation channel needs.
            const bool wheelRotationOff = pt->hashValue() == 40 && ct->hashValue() == 5;
            if (beams.empty()) {
                LibraryType type = wheelRotationOff ? FYXPresetType::FYX_PR_ROT_OFF_COLOR() : pt;
                attach(generateControllerWithoutBeam(ct->getController(), type, nullptr), type);
            } else {
                // Suppose beams 0 and 1, and a list holding a suitable controller for beam 0 only:
                // beam 0 attaches to that one, and beam 1 gets a new controller.
                for (int64_t beam : beams) {
                    if (auto found =
                            firstOfBeam(present, beam, ct->getController(), pt->getController())) {
                        attach(found, pt);
                        continue;
                    }
                    LibraryType type = pt;
                    if (wheelRotationOff)
                        type = std::make_shared<FYXPresetType>(63, CT::CONTROLLER_COLOR_CHANNELS());
                    attach(generateControllerForBeam(beam, ct->getController(), type, nullptr),
                           type);
                }
            }
            if (preset->isDefaultPreset())
                channel->setValue(preset->getDmxDefaultValue(), undefined);
        }

        if (!madeByPreset) {
            debug({"  -- CHANNEL CONTROLLERS : "});
            // From here on the channel's type and the kind are the same value, so joins always
            // compares classes.
            auto present = entry(ct->getController());
            if (beams.empty()) {
                if (auto c = generateControllerWithoutBeam(ct->getController(), ct, nullptr))
                    c->addChannel(ct, channel);
            } else {
                for (int64_t beam : beams) {
                    auto c = firstOfBeam(present, beam, ct->getController(), ct->getController());
                    if (!c) c = generateControllerForBeam(beam, ct->getController(), ct, nullptr);
                    if (c) c->addChannel(ct, channel);
                }
            }
        }
    }

    debug({"  -- VIRTUAL CONTROLLERS : "});
    // The returned copies are dropped; the calls make sure each list exists before
    // registerController looks for it.
    for (const auto& kind :
         {CT::CONTROLLER_COLOR_CHANNELS(), CT::CONTROLLER_DIMMER_CHANNELS(),
          CT::CONTROLLER_SHUTTER_CHANNELS(), CT::VIRTUAL_CONTROLLER_SHUTTER_CHANNELS()})
        entry(kind);
    auto colors = entry(CT::CONTROLLER_COLOR_CHANNELS());
    auto dimmers = entry(CT::CONTROLLER_DIMMER_CHANNELS());
    auto shutters = entry(CT::CONTROLLER_SHUTTER_CHANNELS());
    // Read before virtual dimmers are appended to dimmers, so it tells only of those the channels
    // and presets brought.
    bool hasDimmer = !dimmers.empty();
    if (hasDimmer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fixtureHasDimmerController = true;
    }
    for (const auto& color : colors) {
        int64_t beam = color->getBeam();
        // With a dimmer on beam 0 and no shutter, a colour on beam 0 is skipped and one on beam 1
        // gets a virtual dimmer; a dimmer on beam -1 would cover both.
        if (beamCovered(dimmers, beam) || beamCovered(shutters, beam)) continue;
        auto virtualDimmer =
            beam == -1 ? generateControllerWithoutBeam(CT::VIRTUAL_CONTROLLER_DIMMER_CHANNELS(),
                                                       FYXChannelType::FYX_CH_DIMMER(), color)
                       : generateControllerForBeam(beam, CT::VIRTUAL_CONTROLLER_DIMMER_CHANNELS(),
                                                   FYXChannelType::FYX_CH_DIMMER(), color);
        if (!virtualDimmer) continue;
        for (const auto& [type, channels] : color->getChannelMap())
            for (const auto& channel : channels)
                virtualDimmer->addChannel(channel->getType(), channel);
        // dimmers is a local copy, so the new one is added by hand. A later colour on the same
        // beam then counts as covered, and the shutter loop below sees it.
        dimmers.push_back(virtualDimmer);
    }
    if (shutters.empty() && hasDimmer) {
        // The first dimmer that createController accepts gets the virtual shutter, which takes the
        // shared slot; later turns find it there and make no second one.
        for (const auto& dimmer : dimmers)
            generateControllerWithoutBeam(CT::VIRTUAL_CONTROLLER_SHUTTER_CHANNELS(),
                                          FYXChannelType::FYX_VIRTUAL_STROBE(), dimmer);
    }

    for (const auto& controller : getControllers()) controller->onParseFinished();
    // Comes last because it stores distances to the controllers and to the storage of the lists,
    // which a later push_back could move.
    refreshPartHints();
}

}  // namespace Tarnwick
