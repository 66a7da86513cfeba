#pragma once

#include <QRect>
#include <map>
#include <string>
#include <vector>

#include "Road.h"

namespace Plendra {
class TessaroFixture;
}

namespace PlendraRoad {

// The façade job through the real main window: colour fixtures and matrices on two universes,
// a custom fixture, two renamed areas with a scene each, a group, a favourite used again,
// edited effect parameters and a trigger hour, a wrong fixture deleted, the show written,
// replayed and written again, then the project reopened. The same step lines as the first
// road; the pictures are named "fNN-...".
class FacadeRoad : public Road {
public:
    FacadeRoad(QWidget* window, RoadSettings settings);

    bool walkFirstStart();
    bool walkReopen();

    static constexpr const char* kProject = "Facade Job";
    // The job's counts: a façade's worth, small enough for a tour of a few minutes.
    static constexpr int kRgbw = 12, kRgb = 4, kMatrices = 6, kMatrixWidth = 8, kMatrixHeight = 4;
    static constexpr const char *kFront = "Front", *kRoof = "Roof";

    // A fixture on the canvas as the user sees it: its rectangle in the canvas's pixels.
    struct Shown {
        Plendra::TessaroFixture* fixture = nullptr;
        QRect rect;
        bool selected = false;
        bool enabled = true;
    };

private:
    // Fixtures.
    std::string rgbwAdded();
    std::string rgbAdded();
    std::string matricesAdded();
    std::string matricesInOneColumn();
    std::string customAdded();
    std::string insideAfterFit();
    std::string identicalOneSize();
    std::string wrongDeleted();
    // Areas, group, scenes, effects.
    std::string areasMade();
    std::string areasRenamed();
    std::string groupMade();
    std::string frontScene();
    std::string parametersStored();
    std::string favouriteMade();
    std::string roofScene();
    std::string favouriteUsedAgain();
    std::string secondFrontScene();
    std::string triggerHourStored();
    std::string layerOnManyWhilePlaying();
    // The show.
    std::string writeAllDecodes();
    std::string replayEachScene();
    std::string minimapShowsLights();
    std::string writtenEqualsPlayed();
    // The start again.
    std::string cardShowsPreview();
    std::string reopenedHoldsJob();

    // The canvas's fixtures, the rectangle of the canvas left visible by the bars over it.
    std::vector<Shown> shownFixtures() const;
    QRect visibleCanvas() const;
    // The canvas's pixels under bars and panels; where a rectangle is not wholly in sight
    // ("" when it is).
    std::vector<QRect> coversOfCanvas() const;
    std::string hiddenPart(const QRect& rect) const;
    bool onFixturesScreen();
    bool onDesignScreen();
    // Selects the `want` fixtures `pick` accepts (-1: however many), with Fit first when one is
    // not in sight: a box around several, a pencil tap on one. "" when exactly they are selected,
    // else what was seen.
    std::string selectWhere(const std::function<bool(const Plendra::TessaroFixture&)>& pick,
                            int want);
    // Opens the selection's Edit popover; null when none opened.
    QWidget* openFixtureEdit();
    // The area list's row `row`: its edit button's popover, then "Edit Name" with `name`.
    std::string renameArea(int row, const QString& name);
    // The fixtures screen's area list, null when it shows none.
    QWidget* areaList();
    std::string chooseArea(const QString& name);
    std::string addScene();
    // Add Effect, then the effect of that name (none: the chooser stays open) and its editor.
    std::string pickEffect(const QString& name);
    // Writes with Write All and decodes the card; "" and the show, else what was seen.
    std::string writeAndDecode(NsaShowDecoder::Show& show, const char* progressPicture);
    std::string showPlayWrite();
    long fixturesOfType(const std::string& where) const;

    std::string m_shownFade;  // what the Rainbow's editor showed for Fade
    long m_favouriteFade = -1;
    bool m_usedFavourite = false;
    bool m_areaListMissed = false;
    bool m_areaPopoverSaved = false;  // the phone's area popover pictured once
    // Per scene name: the live frames recorded while it played from its tap.
    std::map<std::string, std::vector<DmxFrame>> m_played;
    size_t m_scenesShown = 0;
};

}  // namespace PlendraRoad
