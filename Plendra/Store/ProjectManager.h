#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Ground/ColorMix.h"
#include "Ground/EffectParameterName.h"
#include "Ground/ListenerSlot.h"
#include "Ground/RgbaColor.h"
#include "Store/AreaFixtureMover.h"
#include "Store/FixtureViewMaker.h"
#include "Store/LayerRows.h"
#include "Store/ObjectContext.h"
#include "Store/OpenedProjects.h"
#include "Store/ProjectCanvas.h"
#include "Store/ProjectDocuments.h"
#include "Store/RunningEffects.h"
#include "Store/SaveFailures.h"
#include "Store/SceneLoader.h"
#include "Store/ScheduledEffect.h"
#include "Store/StoreEntities.h"
#include "Store/StoreLock.h"
#include "Store/UndoModel.h"

namespace Plendra {

// The custom-fixture channel types, in their case order.
enum class CHANNEL_TYPE {
    RED,
    GREEN,
    BLUE,
    DIMMER,
    OTHER,
    COLD_WHITE,
    WARM_WHITE,
    WHITE,
    AMBER,
    COLOR_TEMPERATURE,
    RGB,
    MULTI_CHANNEL
};
// The fixture kinds of the add-fixture screen.
enum class AddFixtureType { MONO, COLOUR, MATRIX, STRIP, CUSTOM };

// The letters of a fixture type ("R", "Cw", "RGB", "MC" …) joined in order.
std::string fixtureTypeDisplayString(const std::vector<CHANNEL_TYPE>& channels);

// A stored colour as the app's colour value, with the three red channel types
// every value made from a stored mix carries.
ColorMix colorOf(const TessaroColorMix& mix);
std::vector<ColorMix> colorMixValues(const std::vector<TessaroColorMix*>& mixes);

// The one owner of the project store and of the editing state every screen
// shares: projects, the open one, the current area, scene and layer.
class ProjectManager {
public:
    // The store file: $XDG_DATA_HOME/Plendra/Tessaro.sqlite unless set.
    static std::string defaultStorePath();
    explicit ProjectManager(std::string storePath = defaultStorePath());
    static ProjectManager& shared();

    // The models above the store that it calls attach themselves while they exist: the
    // scene selection, the fixture properties, the canvas's fixture views (the engine's),
    // the effects engine and the project file writer and reader.
    [[nodiscard]] ListenerSlot<SceneLoader>::Registration attach(SceneLoader& loader) {
        return {m_sceneLoader, loader};
    }
    [[nodiscard]] ListenerSlot<AreaFixtureMover>::Registration attach(AreaFixtureMover& mover) {
        return {m_areaFixtureMover, mover};
    }
    [[nodiscard]] ListenerSlot<FixtureViewMaker>::Registration attach(FixtureViewMaker& views) {
        return {m_fixtureViewMaker, views};
    }
    [[nodiscard]] ListenerSlot<RunningEffects>::Registration attach(RunningEffects& effects) {
        return {m_runningEffects, effects};
    }
    [[nodiscard]] ListenerSlot<ProjectDocuments>::Registration attach(ProjectDocuments& documents) {
        return {m_projectDocuments, documents};
    }
    [[nodiscard]] ListenerSlot<LayerRows>::Registration attach(LayerRows& rows) {
        return {m_layerRows, rows};
    }
    // The canvas screen showing the project, while it lives; the one attached last answers.
    [[nodiscard]] ListenerSlot<ProjectCanvas>::Registration attach(ProjectCanvas& canvas) {
        return {m_projectCanvas, canvas};
    }
    // Told after each opening, once the open project's areas are read; the newest attached.
    [[nodiscard]] ListenerSlot<OpenedProjects>::Registration attach(OpenedProjects& opened) {
        return {m_openedProjects, opened};
    }
    // The project file writer and reader attached last; null while none is.
    ProjectDocuments* projectDocuments() const { return m_projectDocuments.get(); }
    // Whether a canvas screen shows this project now: its edits go to this very object.
    bool isOpenOnCanvas(const TessaroProject* project) const {
        return project && project == currentProject && m_projectCanvas.get();
    }
    // Tells the canvas attached, if any, that an area was renamed.
    void editedAreaName() const {
        if (ProjectCanvas* canvas = m_projectCanvas.get()) canvas->editedAreaName();
    }
    // Tells the layer list attached last, if any, to load the scene's layers again.
    void loadSceneLayers() const;
    // Who tells the user a save failed, while attached; the one attached last is told.
    [[nodiscard]] ListenerSlot<SaveFailures>::Registration attach(SaveFailures& failures) {
        return {m_saveFailures, failures};
    }
    SaveFailures* saveFailures() const { return m_saveFailures.get(); }

    // Why the store file was refused: what, why, and both with the path.
    struct StoreRefusal {
        std::string error, reason, userInfo;
        // "Unresolved error <error>, <userInfo>".
        std::string message() const;
    };
    // Store. Opens the file now when it is not open yet; false when it is
    // refused (the file is left as it is), with storeRefusal() saying why.
    bool openStore();
    const StoreRefusal& storeRefusal() const { return m_refusal; }
    // The first use opens the file; a file that cannot be opened stops the
    // program (exit status 1, not a crash) with "Unresolved error …".
    ObjectContext& context();
    const std::string& storePath() const { return m_storePath; }
    // Saves when there are changes; false (reported) when the save failed. Inside a save batch
    // the save is made when the batch ends, and true answers that it is asked for.
    bool saveContext();
    // While it lives, saves store only what changed since: for work that answers from elsewhere
    // (a cloud reply, a star) while a screen may hold an edit it can still cancel.
    ObjectContext::OwnRows ownRows() { return ObjectContext::OwnRows(m_context.get()); }

    // While one lives, the saves asked for go to the file as one transaction when the
    // outermost ends: one commit (one flush to the disk) for the steps of one gesture. A
    // failed save is reported then. Nothing may roll the store back while one lives.
    class SaveBatch {
    public:
        explicit SaveBatch(ProjectManager& manager) : m_manager(&manager) { ++manager.m_batches; }
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        ProjectManager* m_manager;
    };

    // The canvas's undo history; opening a project clears it.
    UndoModel& undoModel() { return m_undoModel; }

    // Projects (indexes are places in the project order, newest first).
    std::vector<TessaroProject*> tessaroProjects;
    TessaroFavoriteLayers* tessaroFavoriteLayers = nullptr;
    std::vector<TessaroLayer*> tessaroPreProgrammedLayers;
    TessaroProject* currentProject = nullptr;
    // Grows each time a project is opened or made (the same one opened anew too) and when the
    // open one is deleted: work begun on one project can tell it is no longer the one open.
    uint64_t projectOpenings() const { return m_projectOpenings; }
    int64_t projectPosition = 0;
    int64_t areaColorCount = 0;

    // False when the store could not list them (the list kept as it was), with why in `why`.
    bool fetchProjects(std::string* why = nullptr);
    void loadFavoriteLayers();
    void createProject(const std::string& name);
    void openSelectedProject();
    bool projectNameExists(const std::string& name) const;
    std::string uniqueProjectName(const std::string& name) const;
    void deleteProject(size_t index);
    // False when no copy was made, with why in `why`.
    bool copyProject(size_t index, std::string* why = nullptr);
    std::vector<TessaroProject*> projectsInOrder() const;

    // Areas and scenes.
    static constexpr size_t kAreaColorCount = 13;
    static const std::array<std::array<double, 3>, kAreaColorCount>& areaColors();
    TessaroArea* currentArea = nullptr;
    TessaroScene* currentScene = nullptr;
    // The index, in scene order, of the scene chosen in the current area: the scene
    // selection's `sceneIndex`.
    int64_t sceneIndex = 0;
    // The scene selection loads the scene at `sceneIndex`, when there is one.
    void loadSelectedScene();
    std::vector<TessaroArea*> currentAreas;

    void setCurrentArea(TessaroArea* area);
    void selectArea(int64_t index);
    void ensureCurrentArea();
    void reloadCurrentAreas();
    std::vector<std::string> currentAreaNames() const;
    void addArea(const std::string& name, int64_t areaIndex);
    void deleteArea(size_t index);
    void addScene(const std::string& name);
    std::vector<TessaroScene*> scenesOfCurrentArea() const;
    std::vector<TessaroScene*> scenesOfArea(size_t areaIndex) const;
    void moveScene(size_t from, size_t to, size_t areaIndex);

    // Fixtures and channels.
    std::vector<Channel*> fixtureChannels;
    // Where the next fixture's search for a free block starts (absolute slot).
    int64_t patchStartAddress = 0;
    void makeRGBChannels();
    void addChannel(CHANNEL_TYPE type);
    // Empties fixtureChannels; the channels no fixture took leave the store with it.
    void clearFixtureChannels();
    // False when the fixture was not kept: the canvas could not draw it.
    bool createFixture(const std::vector<CHANNEL_TYPE>& channelTypes, AddFixtureType kind,
                       int64_t rows, int64_t columns, bool patching, int64_t channelCount,
                       int64_t lastIndex, int64_t index, bool flag);
    void assignPatchAddress(int64_t channelCount, int64_t rows, int64_t columns,
                            TessaroFixture& fixture);
    // Whether `count` fixtures of `footprint` channels each get an address when added one
    // after the other from `start`, as assignPatchAddress places them.
    bool patchBlockFits(int64_t start, int64_t footprint, int64_t count) const;
    // Gives the current project's first area every stored fixture that is in no area; the
    // fixtures moved.
    std::vector<TessaroFixture*> adoptFixturesWithoutArea();
    std::vector<TessaroFixture*> allFixturesOfCurrentAreas() const;
    std::vector<int64_t> usedAddresses(size_t areaIndex) const;
    std::vector<Channel*> channelTypesInCurrentAreas() const;
    void deleteFixtureCells(TessaroFixture& fixture, bool allAreas);
    // True when one of the canvas's selected fixtures is in a layer outside the first area
    // (or in one of no area).
    bool selectedFixturesUsedInLayers(const std::vector<TessaroFixture*>& selected) const;
    bool isFixtureTypeUsed(const std::string& type);
    int64_t endOfPatchedAddresses() const;

    // Groups; the selection is the canvas's fixtures in the order they were selected.
    bool createGroupFromSelection(const std::vector<TessaroFixture*>& selectedInOrder,
                                  const std::string& name);
    std::vector<TessaroGroup*> groupsOfCurrentArea() const;
    std::vector<std::string> groupNamesOfCurrentArea() const;
    bool groupNameExists(const std::string& name) const;

    // Layers and fixture positions.
    TessaroLayer* currentLayer = nullptr;
    std::vector<TessaroLayer*> currentLayers;
    std::vector<TessaroFixturePosition*> currentFixturePositions;
    std::vector<TessaroLayer*> scheduleLayers;
    std::vector<std::shared_ptr<ScheduledEffect>> scheduleEffects;
    ColorMix defaultColorMix = initialDefaultColorMix();
    static ColorMix initialDefaultColorMix();

    void setCurrentLayer(TessaroLayer* layer);
    void createLayer(int16_t effectType);
    void selectLayer(size_t index);
    void loadLayerEffect(TessaroLayer& layer);
    void reloadCurrentLayers();
    std::vector<TessaroLayer*> layersOfCurrentScene() const;
    int16_t currentLayerParameterValue(EffectParameterName parameter) const;
    void reloadCurrentFixturePositions();
    std::vector<TessaroFixture*> fixturesOfCurrentPositions() const;
    // A fixture without a current position gets one a cell, numbered from `firstNumber` (up to
    // 32767), in the current layer; one with a position gets none.
    void addFixturePositions(int16_t firstNumber, TessaroFixture& fixture, bool save);
    // The same, unsaved, for a caller that keeps the set of positioned fixtures itself and knows
    // this one has none: the positions are not searched, which for many fixtures added in one
    // call went over all of them for each.
    void appendFixturePositions(int16_t firstNumber, TessaroFixture& fixture);
    // As addFixturePositions for each fixture in turn from its number, the current positions
    // searched once for all (a fixture listed twice gets positions once).
    void addFixturePositionsOfEach(
        const std::vector<std::pair<int16_t, TessaroFixture*>>& numberedFixtures, bool save);
    // The searches of the current positions for fixtures added, counted.
    uint64_t positionSearches() const { return m_positionSearches; }
    void removeFixturePosition(size_t index);
    void moveLayer(size_t from, size_t to);
    void scheduleCurrentEffect();

    // Colour steps and palette.
    TessaroColorMix* makeColorMix(const ColorMix& color);
    void addColorMixToCurrentLayer(const ColorMix& color);
    void updateColorMix(const ColorMix& color, size_t index);
    void removeColorMix(size_t index);
    std::vector<TessaroColorMix*> colorMixesOfCurrentLayer() const;
    std::vector<RgbaColor> colorValues(const std::vector<TessaroColorMix*>& mixes) const;
    void addColorMix(const ColorMix& color, int64_t slot, bool palette);
    void removePaletteColorMixes(int64_t slot);
    std::vector<TessaroColorMix*> fetchPaletteColorMixes();

    // Favourite layers and layer copies.
    TessaroLayer* copyLayer(const TessaroLayer& layer);
    void storeLayerAsFavorite(TessaroLayer& layer);
    void insertFavoriteIntoScene(size_t index);
    void deleteFavoriteLayer(size_t index);
    void applyFavoriteLayer(size_t areaIndex, const TessaroLayer& layer, bool link);
    std::vector<TessaroLayer*> favoriteLayers() const;

    // The current time in seconds since 1970; every reading is later than the
    // one before, so dates written one after another keep their order.
    double now();
    // The date of a project changed now: now, yet after its previous date however the clock
    // reads (set back, or behind the cloud's that dated the project last), since an earlier
    // date would make the cloud's older copy look newer and the listing put it over this one.
    double modificationDate(const TessaroProject& project);
    // The creation date of a new member of a list ordered by creation date: now, yet after
    // every member's date however the clock reads, so the new one is listed last.
    template <class T>
    double creationDateAfter(const std::vector<T*>& members) {
        double latest = -INFINITY;
        for (const T* m : members)
            if (m && m->dateCreated()) latest = std::max(latest, *m->dateCreated());
        return laterThan(latest);
    }

private:
    // Now, or just after `latest` when the clock reads no later.
    double laterThan(double latest);
    int16_t topPositionPlusOne() const;
    // Per absolute slot 0-1023: held by a patched fixture of the current areas but `except`.
    std::vector<bool> takenPatchSlots(const TessaroFixture* except) const;

    std::string m_storePath;
    // Taken before the context opens the file and kept while it lives.
    StoreLock m_lock;
    std::unique_ptr<ObjectContext> m_context;
    StoreRefusal m_refusal;
    UndoModel m_undoModel;
    uint64_t m_projectOpenings = 0;
    uint64_t m_positionSearches = 0;
    void tellOpened() const;
    ListenerSlot<SceneLoader> m_sceneLoader;
    ListenerSlot<AreaFixtureMover> m_areaFixtureMover;
    ListenerSlot<FixtureViewMaker> m_fixtureViewMaker;
    ListenerSlot<RunningEffects> m_runningEffects;
    ListenerSlot<ProjectDocuments> m_projectDocuments;
    ListenerSlot<LayerRows> m_layerRows;
    ListenerSlot<ProjectCanvas> m_projectCanvas;
    ListenerSlot<SaveFailures> m_saveFailures;
    ListenerSlot<OpenedProjects> m_openedProjects;
    double m_lastNow = 0;
    int m_batches = 0;
    bool m_batchSaveAsked = false;
};

}  // namespace Plendra
