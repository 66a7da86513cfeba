#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ground/ShellSettings.h"

namespace Plendra {

class AddFixtureViewModel;
class AreaSelectorViewModel;
class CalendarTriggeringViewModel;
class CalendarViewModel;
class ColorMixingViewModel;
class EditCalendarTriggerViewModel;
class EffectEditorModels;
class EffectEngine;
class FixturePropertyViewModel;
class LayerSelectorViewModel;
class LightUpFixtureModel;
class MatrixPainterFactory;
class NSADataCreator;
class NotificationHelper;
class OutputNoticeSlot;
class PlayWriteViewModel;
class ProjectManager;
class QorManager;
class QorStandAloneManager;
class SceneOptionsViewModelPhone;
class SceneSelectionViewModel;
class SceneSettingViewModel;
class TessaroFileManager;
class TessaroTimeWindow;
class TessaroWayfernProjectManager;
class TipsViewModel;
class WizardViewModel;

// The process's models, made once, in the order of the constructor's list, each with its
// collaborators; every `shared()` gives the one made here. They are kept for the life of the
// process: the DMX clock and the library's threads may reach them until it is gone.
struct AppModels {
    struct Given {
        // Draw the matrix layers; they outlive the process's models.
        const MatrixPainterFactory& painters;
        // The cloud manager with the app's requests over the store; none: one that asks nothing.
        std::function<std::unique_ptr<TessaroWayfernProjectManager>(ProjectManager&)> cloud =
            nullptr;
        // The layout the fixture properties take.
        Idiom idiom = ShellSettings::fromEnvironment().idiom;
    };
    // Made at the first call; later calls give the same ones, and throw std::logic_error when
    // given other painters (the program's matrices would stay dark).
    static AppModels& ofProcess(const Given& given);

    // The names of the models in the order they were made (first, as the list fills it).
    std::vector<std::string> madeInOrder;
    const MatrixPainterFactory& painters;
    // The ground: the store, the fixture files and the cloud copies of the projects.
    ProjectManager& store;
    std::shared_ptr<TessaroFileManager> files;
    TessaroWayfernProjectManager& cloud;
    // The engine.
    EffectEngine& engine;
    // The hardware link and the show writing.
    OutputNoticeSlot& outputNotices;
    QorManager& link;
    QorStandAloneManager& writer;
    NSADataCreator& showData;
    PlayWriteViewModel& playWrite;
    CalendarViewModel& calendar;
    LightUpFixtureModel& lightUp;
    // What several screens share.
    TipsViewModel& tips;
    NotificationHelper& notifications;
    TessaroTimeWindow& timeWindow;
    EditCalendarTriggerViewModel& editCalendar;
    LayerSelectorViewModel& layers;
    SceneSelectionViewModel& scenes;
    AreaSelectorViewModel& areas;
    SceneSettingViewModel& sceneSettings;
    ColorMixingViewModel& colorMixing;
    // The screens' own.
    CalendarTriggeringViewModel& calendarTriggering;
    WizardViewModel& wizard;
    SceneOptionsViewModelPhone& phoneSceneOptions;
    AddFixtureViewModel& addFixture;
    FixturePropertyViewModel& fixtureProperties;
    EffectEditorModels& editors;

private:
    explicit AppModels(const Given& given);
    // Keeps `made` as the process's, told in the order.
    template <class T>
    T& keep(T* made, const char* name);
    template <class T>
    T& keepShared(std::shared_ptr<T> made, const char* name);
};

}  // namespace Plendra
