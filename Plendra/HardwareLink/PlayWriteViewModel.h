#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Ground/Lazy.h"
#include "HardwareLink/DeviceChoice.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/PlayWriteCells.h"
#include "HardwareLink/SceneRules.h"
#include "Playback/EffectArea.h"
#include "Playback/EffectLayerValues.h"
#include "Playback/PlayedScenes.h"
#include "Playback/SelectedScene.h"
#include "Store/OpenedProjects.h"

namespace Qorvane {
class Qor_Device;
}

namespace Plendra {

class EffectEngine;
class ProjectManager;
class QorStandAloneManager;
class TessaroArea;
class TessaroLayer;
class TessaroScene;

// The model behind the play and write screens: one column per area with its
// scene cells, the scenes being played, the write marks (kept in the store and
// in the show data), the checks before a write, and the start of a write.
// Main thread; the generator calls the generation forms of select and release
// on the main queue too.
class PlayWriteViewModel : public PlayedScenes,
                           public NSADataCreator::ShowSource,
                           private OpenedProjects {
public:
    using LayerRef = std::shared_ptr<EffectLayerValues>;

    // What the device can hold, as its stand-alone interface answers.
    struct Capacity {
        int64_t maxAreas = 0, maxScenes = 0, maxChannels = 0;
        bool portMask = false;
    };

    // The device side: whether the device the user opened is open, and its capacities (nothing
    // without a stand-alone interface).
    class Device {
    public:
        virtual bool deviceOpen() const = 0;
        virtual std::optional<Capacity> deviceCapacity() const = 0;

    protected:
        ~Device() = default;
    };
    // Both asked of the device chosen, when asked.
    class ChosenDevice final : public Device {
    public:
        explicit ChosenDevice(Lazy<const DeviceChoice> choice) : m_choice(choice) {}
        bool deviceOpen() const override;
        std::optional<Capacity> deviceCapacity() const override;

    private:
        Lazy<const DeviceChoice> m_choice;
    };

    PlayWriteViewModel(ProjectManager& store, EffectEngine& engine, NSADataCreator& creator,
                       QorStandAloneManager& writer, const Device& device);
    ~PlayWriteViewModel();
    PlayWriteViewModel(const PlayWriteViewModel&) = delete;
    PlayWriteViewModel& operator=(const PlayWriteViewModel&) = delete;

    // The process's model, over the device the user opened in the side menu.
    static PlayWriteViewModel& shared();
    // What an open device's stand-alone interface can hold; nothing without one.
    static std::optional<Capacity> capacityOf(const std::shared_ptr<Qorvane::Qor_Device>& device);

    // The screen showing the model: what it redraws and presents when asked. The newest one
    // attached answers, for as long as it holds its registration; without one nothing shows.
    class Screen {
    public:
        virtual void updateCollection() = 0;
        virtual void reloadArea(int64_t area) = 0;
        virtual void showEditScene(int64_t scene, double x, double y, int64_t area) = 0;
        virtual void showSceneSetting() = 0;
        virtual void showCalendar(bool show) = 0;
        virtual void updateWriteButtons() = 0;
        virtual void showExceedCapacityAlert(const std::string& what) = 0;
        virtual void showProgressPopover() = 0;
        virtual void showMessageAlert(const std::string& title, const std::string& message) = 0;
        // Write / Cancel before the previous show is erased first; the answer goes to
        // answerEraseFirst.
        virtual void showEraseFirstQuestion(const std::string& title,
                                            const std::string& message) = 0;

    protected:
        ~Screen() = default;
    };
    [[nodiscard]] ListenerSlot<Screen>::Registration attach(Screen& screen) {
        return {m_screens, screen};
    }
    // For a registration made later than its holder (once the screen can answer).
    ListenerSlot<Screen>& screens() { return m_screens; }

    // What keeps scenes by their place in their area (the calendar's triggers): told once a
    // move or a removal has changed the places. The newest one attached answers.
    class ScenePlaces {
    public:
        virtual void scenePlacesChanged() = 0;

    protected:
        ~ScenePlaces() = default;
    };
    [[nodiscard]] ListenerSlot<ScenePlaces>::Registration attach(ScenePlaces& places) {
        return {m_scenePlaces, places};
    }

    // Told to the screen attached, if any.
    void updateCollection();
    void reloadArea(int64_t area) override;
    void showEditScene(int64_t scene, double x, double y, int64_t area);
    void showSceneSetting();
    void showCalendar(bool show);
    void updateWriteButtons();
    void showExceedCapacityAlert(const std::string& what);
    void showProgressPopover();
    void showMessageAlert(const std::string& title, const std::string& message);

    std::vector<PlayWriteAreaCellViewModel> areaCellViewModels;
    std::optional<std::pair<int64_t, int64_t>> editScene;  // scene, area
    int64_t lastPrioritylayer = 0;
    int64_t selectedArea = 0;
    int64_t numberScenesToWrite = 0;
    std::atomic<bool> isWriting{false};
    std::optional<int64_t> maxAreaOfDevice, maxSceneOfDevice, maxChannelOfDevice;

    // The screen opens: the show's channels and their settings from the
    // patched fixtures, then every area's column (marked scenes join the show data).
    void openScreen();
    // The screen closes: the show data is emptied.
    void closeScreen();
    // The show's channel count as the generator takes it.
    void setShowChannels(int64_t channels);
    void buildAreaCellViewModels(TessaroArea& area, int64_t areaIndex);
    void refreshSceneCell(int64_t areaIndex, int64_t sceneIndex);
    void setSceneWrite(int64_t sceneIndex, int64_t areaIndex, bool flag);
    void toggleWriteArea(int64_t areaIndex);
    void updateAreaWriteState(int64_t areaIndex);

    // Plays a scene; answers its layers as scheduled.
    std::vector<LayerRef> selectScene(int64_t sceneIndex, int64_t areaIndex,
                                      bool generation) override;
    void deselectScene(int64_t sceneIndex, int64_t areaIndex) override;
    void releaseGeneratedScene(int64_t sceneIndex, int64_t areaIndex);

    void moveScene(int64_t from, int64_t to, int64_t areaIndex);
    void removeScene();

    // The opening the cells shown were built for: a question or popover over a cell keeps it.
    uint64_t cellsOpening() const { return m_cellsOpening; }
    // Whether the cells a question was asked over are still the ones shown; when another
    // project has been opened since, the designer is told that nothing was done, and false.
    bool answerStillApplies(uint64_t askedOver);

    bool checkDeviceCapacity();
    void writeSelection();
    void writeAll();
    // The "Force" answer to the capacity alert: trims to the device and writes.
    void forceWrite();
    // The capacity alert's title and message.
    std::pair<std::string, std::string> capacityAlertTexts(const std::string& what) const;

    // The scene's settings as the writer needs them.
    SceneSettings sceneSettings(int64_t areaIndex, int64_t sceneIndex) const;

    // The generator's side: a scene lifted and released, its settings, the write's result
    // and the end of generation.
    std::vector<LayerRef> select(int64_t area, int64_t scene) override;
    void release(int64_t area, int64_t scene) override;
    SceneSettings settings(int64_t area, int64_t scene) override;
    void writeResult(const std::string& title, const std::string& message) override;
    void generationEnded() override;
    // Asked of the screen attached; without one the write ends, the card untouched.
    void askEraseFirst(const std::string& title, const std::string& message) override;
    // The screen's answer: Write erases the previous show first, Cancel leaves the card.
    void answerEraseFirst(bool write);

private:
    // A stored layer as the effects play it, with its fixtures: while show data is generated
    // the effect finds its fixtures only there.
    LayerRef effectLayerOf(TessaroLayer& layer) const;
    EffectArea effectAreaOf(int64_t area) const;
    // The area a scene was played in, as the effects knew it then.
    static EffectArea playedAreaOf(const SelectedScene& played);
    TessaroScene* storedScene(int64_t areaIndex, int64_t sceneIndex) const;
    PlayWriteSceneCellViewModel* cell(int64_t areaIndex, int64_t sceneIndex);
    std::vector<TessaroLayer*> layersOf(TessaroScene& scene, TessaroArea& area) const;
    void markShowData(int64_t areaIndex, int64_t sceneIndex, bool flag);
    void recountScenesToWrite();
    // The capacities of the device open now; Refused, told, without one or when the show's
    // channels do not fit it, Unknown when it does not tell them.
    enum class Fit { Refused, Unknown, Known };
    Fit readCapacity();
    void startWrite();
    void message(const std::string& title, const std::string& text);
    void scenePlacesChanged();
    // Whether the cells are of the project open now. When another was opened under the screen
    // (a cloud copy taken meanwhile), their places name its scenes: the cells are made again
    // from it, the edited scene is forgotten, the designer is told, and false.
    bool cellsOfOpenProject();
    // Another project opened under the screen: its cells are built at once (after a write
    // ends, while one runs).
    void projectOpened() override;

    ProjectManager& m_store;
    EffectEngine& m_engine;
    NSADataCreator& m_creator;
    QorStandAloneManager& m_writer;
    const Device& m_device;
    ListenerSlot<Screen> m_screens;
    ListenerSlot<ScenePlaces> m_scenePlaces;
    ListenerSlot<NSADataCreator::ShowSource>::Registration m_generation;
    // The store's opening the cells were built for.
    uint64_t m_cellsOpening = 0;
    // The cells' opening the capacity alert was asked over.
    uint64_t m_capacityAskedOver = 0;
    ListenerSlot<OpenedProjects>::Registration m_opened;
};

}  // namespace Plendra
