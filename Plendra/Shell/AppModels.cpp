/*
 * Builds the process's models in one pass and registers them with ProcessWide. ofProcess guards
 * the single construction; the constructor's initialisers then make each model from the ones
 * before it, passing it through keep or keepShared, which note its name and return the reference
 * stored in the member. Members are initialised in the order the header declares them, whatever
 * the order of the list, so a model that gains a collaborator must be declared after it. The
 * notice slot is the exception: it comes from QorManager and does not appear in madeInOrder.
 */
#include "Shell/AppModels.h"

#include <mutex>
#include <stdexcept>

#include "Controls/NotificationHelper.h"
#include "EffectEditors/EffectEditorModels.h"
#include "Effects/EffectEngine.h"
#include "Ground/CalendarDates.h"
#include "Ground/ProcessWide.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorManager.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Patch/AddFixtureViewModel.h"
#include "Platform/DispatchQueue.h"
#include "Presentation/TipsViewModel.h"
#include "Scenes/SceneOptionsViewModelPhone.h"
#include "Scenes/WizardViewModel.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Shell/SharedFixtureProperties.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/ObjectContext.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "Timeline/CalendarTriggeringViewModel.h"
#include "Timeline/TessaroTimeWindow.h"
#include "Writers/FixtureTypeString.h"

namespace Plendra {

namespace {

// The store is passed in because the cloud manager is made while AppModels is still under
// construction. The caller releases the returned pointer into keep, so ownership goes to the
// process and no unique_ptr destroys the manager later.
std::unique_ptr<TessaroWayfernProjectManager> cloudOf(const AppModels::Given& given,
                                                      ProjectManager& store) {
    if (given.cloud) return given.cloud(store);
    return std::make_unique<TessaroWayfernProjectManager>(
        store, TessaroWayfernProjectManager::noRequests(), "", "");
}

// A library file is named by its type's letters: so many channels.
std::optional<size_t> namedChannelCount(const std::string& name) {
    // A name channelTypes cannot read gives nullopt, not zero, so the caller can tell it from a
    // count. The file manager receives this function by address, so its signature has to match
    // what that constructor takes.
    const auto kinds = channelTypes(name);
    return kinds ? std::optional(kinds->size()) : std::nullopt;
}

}  // namespace

// The first call decides everything: the cloud maker and the idiom of a later call are ignored,
// and only its painters are compared.
AppModels& AppModels::ofProcess(const Given& given) {
    static std::mutex making;
    static AppModels* made = nullptr;
    // Held during the whole construction, so two threads calling first cannot make two sets. The
    // mutex is not recursive: nothing the constructor runs may call ofProcess again on the same
    // thread.
    std::lock_guard<std::mutex> lock(making);
    if (!made) {
        // The pointer is set only once the constructor has returned. If that throws, it stays null
        // and the next call tries again.
        made = new AppModels(given);
    } else if (&made->painters != &given.painters) {
        // The comparison is by address, so a second factory of the same kind is refused as well.
        throw std::logic_error("The process's models were made with other matrix painters");
    }
    return *made;
}

// T follows from the pointer's static type and picks the ProcessWide entry: a new ProjectManager
// fills the one for ProjectManager, while the file manager, passed as a pointer to a shared_ptr,
// fills the one for that shared_ptr type.
template <class T>
T& AppModels::keep(T* made, const char* name) {
    madeInOrder.emplace_back(name);
    return ProcessWide<T>::keep(made, name);
}

// For a model that must be owned by a shared_ptr. It fills two entries, one for the owner and one
// for the model itself, but the name enters madeInOrder once, because the owner goes to
// ProcessWide directly.
template <class T>
T& AppModels::keepShared(std::shared_ptr<T> made, const char* name) {
    // Its owner is kept too: the model hands out weak references to itself.
    auto& owner =
        ProcessWide<std::shared_ptr<T>>::keep(new std::shared_ptr<T>(std::move(made)), name);
    // The plain pointer stays valid because the owner stored above holds a share of the model.
    return keep(owner.get(), name);
}

// The order of life: each model is made once what it is given exists.
AppModels::AppModels(const Given& given)
    : painters(given.painters),
      store(keep(new ProjectManager(), "ProjectManager")),
      files(keep(new std::shared_ptr<TessaroFileManager>(std::make_shared<TessaroFileManager>(
                     std::string(), std::string(), &TessaroFileManager::frameworkLoader,
                     &namedChannelCount)),
                 "TessaroFileManager")),
      cloud(keep(cloudOf(given, store).release(), "TessaroWayfernProjectManager")),
      engine(keep(new EffectEngine(store, given.painters), "EffectEngine")),
      outputNotices(QorManager::sharedNotices()),
      link(keep(new QorManager(engine, outputNotices), "QorManager")),
      writer(keep(new QorStandAloneManager(link, &outputNotices), "QorStandAloneManager")),
      showData(keep(new NSADataCreator(engine, writer, Platform::DispatchQueue::main()),
                    "NSADataCreator")),
      playWrite(keep(new PlayWriteViewModel(store, engine, showData, writer,
                                            *new PlayWriteViewModel::ChosenDevice(link)),
                     "PlayWriteViewModel")),
      calendar(keep(new CalendarViewModel(store, playWrite, engine.timeViewModel, link),
                    "CalendarViewModel")),
      lightUp(keep(new LightUpFixtureModel(engine), "LightUpFixtureModel")),
      tips(keep(new TipsViewModel(), "TipsViewModel")),
      notifications(keep(new NotificationHelper(), "NotificationHelper")),
      timeWindow(keep(new TessaroTimeWindow(), "TessaroTimeWindow")),
      editCalendar(keep(new EditCalendarTriggerViewModel(), "EditCalendarTriggerViewModel")),
      layers(keepShared(LayerSelectorViewModel::make(store, engine, playWrite),
                        "LayerSelectorViewModel")),
      scenes(keep(new SceneSelectionViewModel(store, layers, engine), "SceneSelectionViewModel")),
      areas(keep(new AreaSelectorViewModel(store, scenes, engine.fixtureModel),
                 "AreaSelectorViewModel")),
      sceneSettings(
          keep(new SceneSettingViewModel(store, scenes, calendar), "SceneSettingViewModel")),
      colorMixing(keep(new ColorMixingViewModel(store), "ColorMixingViewModel")),
      calendarTriggering(keep(new CalendarTriggeringViewModel(
                                  {sceneSettings, editCalendar,
                                   [&store = store] { return &store.context(); }, &localHourNow}),
                              "CalendarTriggeringViewModel")),
      wizard(keep(new WizardViewModel(store, engine), "WizardViewModel")),
      phoneSceneOptions(keep(new SceneOptionsViewModelPhone(), "SceneOptionsViewModelPhone")),
      // The canvas makes its fixtures from this same manager's libraries.
      addFixture(keep(new AddFixtureViewModel(store, AddFixtureViewModel::libraryOf(files)),
                      "AddFixtureViewModel")),
      fixtureProperties(
          keep(new FixturePropertyViewModel(
                   store, fixturePropertyNeighbours(engine, areas, lightUp, given.idiom)),
               "FixturePropertyViewModel")),
      // Last: it puts the speed and time page in the engine before a project opens.
      editors(
          keep(new EffectEditorModels(engine, store, layers, playWrite), "EffectEditorModels")) {}

}  // namespace Plendra
