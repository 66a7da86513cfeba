#pragma once

#include <QImage>
#include <QTableWidget>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "RoadUi.h"
#include "RoadWitness.h"

namespace PlendraRoad {

// Where the road's witnesses are, from the environment the test or run.sh gives:
// PLENDRA_ROAD_RECORD (the emulator's record file), PLENDRA_ROAD_CARD (the FAT image of its
// card) and PLENDRA_ROAD_UNTIL (the last step to walk, for a shorter tour); PLENDRA_IDIOM=phone
// walks the phone layout. PLENDRA_ROAD_REACH_HIDDEN=1 lets the façade job select fixtures that
// lie under the bars, for working on its later steps while they do; never in the road test.
struct RoadSettings {
    QString pictures;
    std::string storeFile, record, card, until;
    bool phone = false;
    bool reachHidden = false;
    static RoadSettings fromEnvironment(QString pictures);
};

// The designer's road through the real main window, one named step after the other. A step
// answers "" when it passed, else what was seen; the road goes on after a failed step, so
// every step that can still be walked reports. Lines on stdout: "road: step NAME: ok",
// "road: step NAME: FAILED: what was seen", and "road: info ..." for the witnesses' counts.
class Road {
public:
    Road(QWidget* window, RoadSettings settings, std::string project = kProject);
    virtual ~Road() = default;

    // The first start on empty folders: from the project list to the written show.
    bool walkFirstStart();
    // The start again on the same folders: the project card reopens what was made.
    bool walkReopen();

    static constexpr const char* kProject = "Road Show";

protected:
    // One step: its name, what walks it and the picture taken after it (null: none).
    struct Stage {
        const char* name;
        std::string (Road::*run)();
        const char* picture;
    };
    // Walks the stage unless the road already ended; false when it failed.
    bool step(const Stage& stage);
    bool walk(std::span<const Stage> stages);
    // A step walked by any callable; the same lines and the same end as a stage.
    bool stepNamed(const char* name, const std::function<std::string()>& run, const char* picture);
    std::string failure(const std::string& what) const;

    // Steps of the first start.
    std::string projectList();
    std::string deviceListed();
    std::string deviceOpened();
    std::string projectAdded();
    std::string projectOpened();
    std::string colourFixturesAdded();
    std::string matrixAdded();
    std::string fixturesSelected();
    std::string patched();
    std::string effectsChosen();
    std::string layersHoldFixtures();
    std::string playing();
    std::string liveDmx();
    std::string timeline();
    std::string playAndWrite();
    std::string calendar();
    std::string openTriggerList();
    // Leaves the trigger list and saves the scene's settings under it.
    void closeTriggerList();
    std::string writeAll();
    std::string writtenShow();
    // Every scene of Play & Write tapped in turn, twice round, what the device took while it
    // played kept; then the written card's scenes compared with those recordings.
    std::string scenesReplayed();
    std::string writtenAsPlayed();
    // Steps of the start again.
    std::string cardOpensProject();
    std::string reopenedHoldsAll();

    // Helpers over the user's controls.
    QTableWidget* menuTable() const;
    bool openMenu();
    bool closeMenu();
    bool menuRow(const QString& title);
    QWidget* control(const QStringList& names, const QStringList& texts = {}) const;
    std::string addFixtures(const char* kindButton,
                            const std::vector<std::pair<int, QString>>& rows);
    bool chooseOption(int row, const QString& option);
    std::string chooseEffect(const QString& name, const QString& matrixItem = {});
    bool closePopovers();
    // A tap on a scene of Play & Write (its name), and on every one playing, which ends it.
    bool tapScene(QWidget* cell);
    void endPlayingScenes();
    QWidget* canvas() const;
    // Pixels of the canvas that show a colour (not grey, not black).
    static long colouredPixels(const QImage& image);
    static long differingPixels(const QImage& a, const QImage& b);
    long storeCount(const std::string& tablePart, const std::string& where = {}) const;

    RoadUi m_ui;
    RoadSettings m_settings;
    RoadWitness m_witness;
    // The project's name as the road types it.
    std::string m_project;
    bool m_ended = false;
    bool m_allPassed = true;
    size_t m_layersBefore = 0;
    // Per Play & Write tap ("N:name"), the live frames since the tap.
    std::map<std::string, std::vector<DmxFrame>> m_playedScenes;
};

}  // namespace PlendraRoad
