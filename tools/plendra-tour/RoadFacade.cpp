// The façade job's walk and its fixture steps: what is added lies inside the visible canvas,
// identical fixtures are drawn alike, and a wrong fixture goes through Delete Fixtures.
#include "RoadFacade.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "Effects/EffectEngine.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixtureViewModel.h"
#include "Store/TessaroFixture.h"

namespace PlendraRoad {

FacadeRoad::FacadeRoad(QWidget* window, RoadSettings settings)
    : Road(window, std::move(settings), kProject) {}

// Stage holds a pointer to a Road method, which cannot take a FacadeRoad method without a cast, so
// the table has a row type of its own and goes through stepNamed. The order matters: later steps
// count on the fixtures the earlier ones added, as matricesAdded does when it checks the patched
// total of three steps.
bool FacadeRoad::walkFirstStart() {
    struct S {
        const char* name;
        std::string (FacadeRoad::*run)();
        const char* picture;
    };
    // The first road's opening steps, then the job's own.
    static const S steps[] = {
        {"project-list", &FacadeRoad::projectList, "f01-projects"},
        {"device-listed", &FacadeRoad::deviceListed, "f02-menu"},
        {"device-opened", &FacadeRoad::deviceOpened, "f03-device"},
        {"project-added", &FacadeRoad::projectAdded, "f04-project"},
        {"project-opened", &FacadeRoad::projectOpened, "f05-canvas"},
        {"rgbw-fixtures-added", &FacadeRoad::rgbwAdded, "f06-rgbw"},
        {"rgb-fixtures-added", &FacadeRoad::rgbAdded, "f07-rgb"},
        {"matrices-on-two-universes", &FacadeRoad::matricesAdded, "f08-matrices"},
        {"matrices-in-one-column", &FacadeRoad::matricesInOneColumn, nullptr},
        {"custom-fixture-added", &FacadeRoad::customAdded, "f09-custom"},
        {"fixtures-inside-after-fit", &FacadeRoad::insideAfterFit, "f10-fit"},
        {"identical-fixtures-one-size", &FacadeRoad::identicalOneSize, nullptr},
        {"wrong-fixture-deleted", &FacadeRoad::wrongDeleted, "f12-deleted"},
        {"two-areas", &FacadeRoad::areasMade, "f13-areas"},
        {"areas-renamed", &FacadeRoad::areasRenamed, "f14-renamed"},
        {"group-made", &FacadeRoad::groupMade, "f15-group"},
        {"front-scene", &FacadeRoad::frontScene, "f16-front-rainbow"},
        {"effect-parameters-stored", &FacadeRoad::parametersStored, "f17-parameters"},
        {"favourite-made", &FacadeRoad::favouriteMade, "f18-favourite"},
        {"roof-scene", &FacadeRoad::roofScene, "f19-roof"},
        {"favourite-used-again", &FacadeRoad::favouriteUsedAgain, "f20-favourite-used"},
        {"second-front-scene", &FacadeRoad::secondFrontScene, "f21-front-chaser"},
        {"write-all-two-areas", &FacadeRoad::writeAllDecodes, "f22-written"},
        {"play-and-write-replays", &FacadeRoad::replayEachScene, "f23-replayed"},
        {"written-equals-played", &FacadeRoad::writtenEqualsPlayed, "f24-written-again"},
        {"trigger-hour-stored", &FacadeRoad::triggerHourStored, "f25-trigger"},
        {"play-and-write-minimap", &FacadeRoad::minimapShowsLights, nullptr},
        {"layer-on-many-fixtures-while-playing", &FacadeRoad::layerOnManyWhilePlaying, nullptr}};
    for (const S& s : steps) {
        const auto run = s.run;
        stepNamed(
            s.name, [this, run] { return (this->*run)(); }, s.picture);
    }
    return m_allPassed;
}

bool FacadeRoad::walkReopen() {
    stepNamed(
        "project-card-shows-preview", [this] { return cardShowsPreview(); }, "f26-reopen-list");
    stepNamed(
        "project-card-opens-project", [this] { return cardOpensProject(); }, "f27-reopened");
    stepNamed(
        "reopened-project-holds-job", [this] { return reopenedHoldsJob(); }, nullptr);
    return m_allPassed;
}

// ---- the canvas as seen ----

std::vector<FacadeRoad::Shown> FacadeRoad::shownFixtures() const {
    // A snapshot of the moment: places and selection are copied, so callers ask again after a tap,
    // a drag or Fit. Fixtures without a view are left out, which lets insideAfterFit find a stored
    // one that was not drawn by comparing counts. The fixture member can be empty, so test it
    // before use.
    std::vector<Shown> out;
    const auto& model = Plendra::EffectEngine::shared().fixtureModel;
    for (const auto& entry : model.fixturesDictionary) {
        if (!entry.view) continue;
        const auto& f = entry.view->frame();
        Shown s;
        s.fixture = Plendra::FixtureViewModel::storedFixtureOf(entry.storedFixture);
        // Rounded outwards, so that the overlap tests lose no edge: x 10.4 with width 20.2 ends at
        // 30.6 and becomes x 10 with width 21.
        s.rect = QRectF(f.x, f.y, f.width, f.height).toAlignedRect();
        s.selected = entry.view->tessaroSelectedMode == Plendra::TessaroSelectedMode::Selected;
        s.enabled = entry.view->isEnabled;
        out.push_back(s);
    }
    return out;
}

// Answers in the canvas's own coordinates, those in which hiddenPart and visibleCanvas compare.
// The bars are siblings of the canvas and are measured in the screen's coordinates, hence the
// mapping at the end. The list is empty when there is no canvas.
std::vector<QRect> FacadeRoad::coversOfCanvas() const {
    std::vector<QRect> covers;
    QWidget* view = canvas();
    if (!view) return covers;
    QWidget* screen = view->parentWidget();
    // Every shown bar or panel of the canvas screen over the canvas hides what lies under it.
    for (QWidget* w : screen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == view || !w->isVisible() || w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QString name = w->objectName();
        if (name.isEmpty() || name == QLatin1String("tipsContainerView")) continue;
        // A bar's own buttons are what covers; its empty ends let taps through to the canvas.
        QRect cover;
        // The union is one rectangle around all visible buttons, gaps included: buttons at x 10 to
        // 49 and 200 to 239 cover 10 to 239.
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisible() && qobject_cast<QAbstractButton*>(c))
                cover |= QRect(c->mapTo(screen, QPoint(0, 0)), c->size());
        // The buttons' box stands only for a bar one can see through. A bar that paints its
        // background, or has no visible button, counts with its whole area.
        if (cover.isEmpty() || w->autoFillBackground() || w->testAttribute(Qt::WA_StyledBackground))
            cover = w->geometry();
        const QRect over(view->mapFrom(screen, cover.topLeft()), cover.size());
        if (over.intersects(view->rect())) covers.push_back(over);
    }
    return covers;
}

// Trims the canvas from above and below and leaves its width alone. On a canvas of 1000 x 800 a
// bar 760 wide at y 0 to 59 moves the top to 60; one 700 wide is under three quarters and changes
// nothing, nor does a wide panel centred at y 400, outside the 200 pixel edges. The result can
// therefore still hold places that hiddenPart calls covered.
QRect FacadeRoad::visibleCanvas() const {
    QWidget* view = canvas();
    if (!view) return {};
    QRect visible = view->rect();
    // Bars across the whole width take the top or the bottom; a wide panel in the middle
    // (a list over the canvas) hides what lies under it but leaves the canvas above and below.
    const int edge = view->height() / 4;
    for (const QRect& cover : coversOfCanvas()) {
        const QRect cut = visible.intersected(cover);
        if (cut.isEmpty() || cut.width() < visible.width() * 3 / 4) continue;
        if (cut.center().y() > edge && cut.center().y() < view->height() - edge) continue;
        if (cut.center().y() < visible.center().y())
            visible.setTop(std::max(visible.top(), cut.bottom() + 1));
        else
            visible.setBottom(std::min(visible.bottom(), cut.top() - 1));
    }
    return visible;
}

// An empty answer means wholly in sight. The test goes by each cover and not by visibleCanvas, so
// narrow bars count too, and the first cover touched is the one named. A fixture of 40 x 20 with
// 40 x 5 of it under a bar gives 200 * 100 / 800, "25% hidden". Without a canvas everything is
// outside.
std::string FacadeRoad::hiddenPart(const QRect& rect) const {
    const QRect visible = canvas() ? canvas()->rect() : QRect();
    if (!visible.contains(rect)) return "outside the canvas";
    for (const QRect& cover : coversOfCanvas())
        if (cover.intersects(rect)) {
            const QRect c = cover.intersected(rect);
            return "under a bar at " + std::to_string(cover.x()) + "," + std::to_string(cover.y()) +
                   " " + std::to_string(cover.width()) + "x" + std::to_string(cover.height()) +
                   " (" +
                   std::to_string(c.width() * c.height() * 100 /
                                  std::max(1, rect.width() * rect.height())) +
                   "% hidden)";
        }
    return {};
}

// The add button is the sign of the screen. The answer comes from waiting for it and not from the
// menu taps, so a row that was missed shows as false. The menu is closed whether or not the row
// was found, as it would lie over the canvas.
bool FacadeRoad::onFixturesScreen() {
    if (control({"addColourButton"})) return true;
    if (openMenu()) menuRow(QStringLiteral("Fixtures"));
    closeMenu();
    return m_ui.waitFor([this] { return control({"addColourButton"}) != nullptr; },
                        RoadUi::kShownMs);
}

// Goes the way of onFixturesScreen, with the add-effect button as the sign of arrival.
bool FacadeRoad::onDesignScreen() {
    if (control({"addEffectButton"})) return true;
    if (openMenu()) menuRow(QStringLiteral("Design Scene"));
    closeMenu();
    return m_ui.waitFor([this] { return control({"addEffectButton"}) != nullptr; },
                        RoadUi::kShownMs);
}

// Makes the selection exactly the fixtures that pick accepts and answers empty, or why it could
// not. It brings them into sight, clears the old selection, gathers neighbours into boxes, draws
// or taps, and reads the result back. A negative want takes any number of matches; otherwise a
// wrong number returns before any gesture changes the selection.
std::string FacadeRoad::selectWhere(const std::function<bool(const Plendra::TessaroFixture&)>& pick,
                                    int want) {
    QWidget* view = canvas();
    if (!view) return "no canvas";
    // Fit only when what is wanted is not wholly in sight, as a user would.
    for (const Shown& s : shownFixtures())
        if (s.fixture && s.enabled && pick(*s.fixture) && !hiddenPart(s.rect).empty()) {
            if (QWidget* fit = control({"resetZoomButton"})) m_ui.click(fit);
            m_ui.pause(300);
            // One Fit serves for all of them, and the list being walked is out of date after it.
            break;
        }
    // Read again because Fit changes where fixtures are drawn; the earlier places would send the
    // gestures astray.
    std::vector<QRect> rects;
    for (const Shown& s : shownFixtures())
        if (s.fixture && s.enabled && pick(*s.fixture)) {
            // Only what the user sees can be tapped or boxed.
            if (const std::string hidden = hiddenPart(s.rect); !hidden.empty()) {
                if (!m_settings.reachHidden) return "a fixture to select lies " + hidden;
                std::printf("road: info reached a fixture that lies %s\n", hidden.c_str());
            }
            rects.push_back(s.rect);
        }
    if (want >= 0 && int(rects.size()) != want)
        return std::to_string(rects.size()) + " fixtures on the canvas to select (want " +
               std::to_string(want) + ")";
    // Gestures stay on the canvas; on what the user sees of it unless hidden parts are reached.
    const QRect reach =
        (m_settings.reachHidden ? view->rect() : visibleCanvas()).adjusted(1, 1, -1, -1);
    // Pulls a point back into the reach: on an uncovered canvas 400 wide the reach runs from 1 to
    // 398, so x = -12 becomes 1 and x = 450 becomes 398. The reach must not be empty, since
    // std::clamp needs its lower bound no greater than its upper.
    const auto inReach = [&](QPoint p) {
        return QPoint(std::clamp(p.x(), reach.left(), reach.right()),
                      std::clamp(p.y(), reach.top(), reach.bottom()));
    };
    // A press on a fixture would move it: gestures start clear of every fixture's touch area.
    const auto clear = [&](QPoint p) {
        // Every drawn fixture counts here, the wanted and the disabled ones too: one spanning x
        // 100 to 139 keeps starts out of 76 to 163 beside it.
        for (const Shown& s : shownFixtures())
            if (s.rect.adjusted(-24, -24, 24, 24).contains(p)) return false;
        return true;
    };
    // What was selected before goes under a deselect box over the whole visible canvas, drawn
    // from a corner clear of fixtures.
    if (QWidget* deselect = control({"deselectBoxButton"})) {
        // The two arrays belong together index by index: opposite holds the far end of the
        // diagonal from the same entry in corners, so whichever corner is free, the box spans the
        // whole reach. With no free corner nothing is deselected, and the check at the end reports
        // what was left over.
        const QPoint corners[] = {reach.topLeft(), reach.bottomRight(), reach.topRight(),
                                  reach.bottomLeft()};
        const QPoint opposite[] = {reach.bottomRight(), reach.topLeft(), reach.bottomLeft(),
                                   reach.topRight()};
        for (size_t c = 0; c < std::size(corners); ++c)
            if (clear(corners[c])) {
                m_ui.click(deselect);
                m_ui.drag(view, corners[c], opposite[c]);
                break;
            }
    }
    // Neighbours gathered into boxes that reach no other fixture, in reading order.
    std::vector<QRect> others;
    for (const Shown& s : shownFixtures())
        if (s.fixture && s.enabled && !pick(*s.fixture)) others.push_back(s.rect);
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
    });
    // Each fixture joins the first cluster whose box, grown to hold it and by 3 pixels more, still
    // misses every fixture that is not wanted. Two wanted ones with an unwanted one between them
    // thus end in two clusters, as a box around both would catch it.
    std::vector<std::vector<QRect>> clusters;
    for (const QRect& r : rects) {
        bool joined = false;
        for (auto& c : clusters) {
            QRect box = r;
            for (const QRect& m : c) box |= m;
            if (std::none_of(others.begin(), others.end(), [&](const QRect& o) {
                    return box.adjusted(-3, -3, 3, 3).intersects(o);
                })) {
                c.push_back(r);
                joined = true;
                break;
            }
        }
        if (!joined) clusters.push_back({r});
    }
    // Each cluster: a box from a point up and left of it clear of every fixture, adding to the
    // selection; one fixture, or no clear start: the pencil's tap on each.
    for (const auto& c : clusters) {
        QRect wanted;
        for (const QRect& m : c) wanted |= m;
        std::optional<QPoint> start;
        // Steps outwards by 4 pixels until the start is clear. With a fixture in the cluster's
        // corner at (100, 100), d = 24 gives (76, 76), still on the edge of its margin, so (72,
        // 72) at d = 28 is the first that can pass. Near the canvas edge inReach holds the point
        // back, and there may be no start at all.
        for (int d = 4; d <= 80 && !start; d += 4)
            if (const QPoint p = inReach(wanted.topLeft() - QPoint(d, d)); clear(p)) start = p;
        const QRect box = start ? QRect(*start, wanted.bottomRight() + QPoint(2, 2)) : QRect();
        // The box to be drawn begins further out than the one the clustering tested, so it can
        // touch a fixture that was ruled out there. Such a cluster is tapped one by one instead.
        const bool reaches = std::any_of(others.begin(), others.end(),
                                         [&](const QRect& o) { return box.intersects(o); });
        if (c.size() > 1 && start && !reaches) {
            if (QWidget* b = control({"selectBoxButton"})) m_ui.click(b);
            m_ui.drag(view, *start, inReach(wanted.bottomRight() + QPoint(2, 2)));
        } else {
            if (QWidget* pencil = control({"selectSingleButton"})) m_ui.click(pencil);
            for (const QRect& m : c) m_ui.click(view, inReach(m.center()));
        }
    }
    m_ui.pause(300);
    // The selection is read back from the fixtures' views, so a gesture that missed or an old
    // selection shows here. Both numbers are needed: 4 selected of 4 wanted is still wrong if one
    // of them is a stranger. Five selected with one stranger reads "the selection holds 5
    // fixtures, 1 of them others (want 4)".
    std::string seen;
    int n = 0, other = 0;
    for (const Shown& s : shownFixtures()) {
        if (!s.selected) continue;
        ++n;
        other += !(s.fixture && pick(*s.fixture));
    }
    if (n != int(rects.size()) || other)
        return "the selection holds " + std::to_string(n) + " fixtures, " + std::to_string(other) +
               " of them others (want " + std::to_string(rects.size()) + ")";
    return {};
}

// Either of two screens may answer the button, and the properties one is looked for first. Null
// means that there was no button or that neither screen came in time.
QWidget* FacadeRoad::openFixtureEdit() {
    QWidget* edit = control({"fixtureOptionButton"});
    if (!edit) return nullptr;
    m_ui.click(edit);
    QWidget* shown = nullptr;
    m_ui.waitFor(
        [&] {
            shown = m_ui.find("FixturePropertiesViewController");
            if (!shown) shown = m_ui.find("EditFixtureViewController");
            return shown != nullptr;
        },
        RoadUi::kShownMs);
    return shown;
}

long FacadeRoad::fixturesOfType(const std::string& where) const {
    return storeCount("fixture", where);
}

// ---- fixtures ----

std::string FacadeRoad::rgbwAdded() {
    if (!onFixturesScreen()) return failure("no fixtures screen");
    const std::string seen =
        addFixtures("addColourButton", {{0, QString::number(kRgbw)},
                                        {1, QStringLiteral("RGBW")},
                                        {2, QStringLiteral("Patch to DMX512")}});
    if (!seen.empty()) return seen;
    // Counts the whole store and not what this step added, so it holds only in a project that had
    // no RGBW fixture before.
    const long n = fixturesOfType("type='RGBW'");
    return n == kRgbw
               ? std::string()
               : "the store holds " + std::to_string(n) + " RGBW fixtures (want " +
                     std::to_string(kRgbw) +
                     "): " + m_witness.query("SELECT group_concat(type, ' ') FROM TessaroFixture");
}

std::string FacadeRoad::rgbAdded() {
    const std::string seen =
        addFixtures("addColourButton", {{0, QString::number(kRgb)},
                                        {1, QStringLiteral("RGB")},
                                        {2, QStringLiteral("Patch to DMX512")}});
    if (!seen.empty()) return seen;
    // The limits on rows and columns keep a matrix of type RGB out of the count of single
    // fixtures.
    const long n = fixturesOfType("type='RGB' AND rows<=1 AND columns<=1");
    return n == kRgb ? std::string()
                     : "the store holds " + std::to_string(n) + " single RGB fixtures (want " +
                           std::to_string(kRgb) + ")";
}

// One matrix per round, because matricesInOneColumn judges where single additions land. The loop
// stops at the first one that fails, and its message becomes the answer.
std::string FacadeRoad::matricesAdded() {
    std::string seen;
    for (int i = 0; i < kMatrices && seen.empty(); ++i)
        seen = addFixtures("addMatrixButton", {{0, QStringLiteral("RGB")},
                                               {1, QString::number(kMatrixWidth)},
                                               {2, QString::number(kMatrixHeight)},
                                               {3, QStringLiteral("Patch to DMX512")}});
    if (!seen.empty()) return seen;
    // Comparing the product finds the matrices whichever side is stored as rows.
    const std::string where = "rows*columns=" + std::to_string(kMatrixWidth * kMatrixHeight);
    const long n = fixturesOfType(where), patched = fixturesOfType("patching=1");
    const long universes =
        m_witness.number("SELECT count(DISTINCT universe) FROM TessaroFixture WHERE patching=1");
    const std::string patch = m_witness.query(
        "SELECT group_concat(type || '@' || universe || ':' || address, ' ') FROM TessaroFixture");
    std::printf("road: info facade patch %s\n", patch.c_str());
    if (n != kMatrices)
        seen += std::to_string(n) + " matrices of " + std::to_string(kMatrixWidth) + " x " +
                std::to_string(kMatrixHeight) + " stored; ";
    // The total takes in the two steps before this one, so a single fixture that lost its patch
    // since then is noticed here as well.
    if (patched != kRgbw + kRgb + kMatrices)
        seen += std::to_string(patched) + " fixtures patched; ";
    // A DMX512 universe has 512 channels, so whether the patch spills into a second one depends on
    // the fixture counts and the matrix size. Changing one of those constants can change the
    // number wanted here.
    if (universes != 2) seen += "the patch uses " + std::to_string(universes) + " universes; ";
    return seen.empty() ? seen : seen + "patch: " + patch;
}

// Matrices added one at a time stand under each other where they came, the canvas's middle:
// none lies a matrix's width to the side of the first.
std::string FacadeRoad::matricesInOneColumn() {
    std::vector<QRect> matrices;
    for (const Shown& s : shownFixtures())
        if (s.fixture && s.fixture->rows() * s.fixture->columns() == kMatrixWidth * kMatrixHeight)
            matrices.push_back(s.rect);
    // Checked before the comparison, which takes the first matrix as its measure and so needs one
    // to be there.
    if (matrices.size() != size_t(kMatrices))
        return failure(std::to_string(matrices.size()) + " matrices on the canvas");
    std::string seen, listed;
    for (size_t i = 0; i < matrices.size(); ++i) {
        const QRect& m = matrices[i];
        // Appended piece by piece: gcc 12 at -O3 warns falsely on " " + a temporary.
        listed += ' ';
        listed += std::to_string(m.center().x());
        listed += ',';
        listed += std::to_string(m.center().y());
        // The column is judged against the first matrix, the order against the one before, so the
        // list has to come in the order of adding. With a first matrix 120 wide centred at x 400,
        // a centre at 520 passes and 521 lies beside it.
        if (std::abs(m.center().x() - matrices[0].center().x()) > matrices[0].width())
            seen += "matrix " + std::to_string(i + 1) + " lies beside the first; ";
        if (i > 0 && m.center().y() <= matrices[i - 1].center().y())
            seen += "matrix " + std::to_string(i + 1) + " is not under the last; ";
    }
    return seen.empty() ? seen : failure(seen + "centres" + listed);
}

std::string FacadeRoad::customAdded() {
    if (!onFixturesScreen()) return failure("no fixtures screen");
    QWidget* custom = control({"addCustomButton"});
    if (!custom) return failure("no Custom button");
    // Taken before the Custom button is touched, so that the count at the end shows what this step
    // alone added.
    const long before = storeCount("fixture");
    m_ui.click(custom);
    QWidget* screen = nullptr;
    m_ui.waitFor([&] { return (screen = m_ui.find("CustomFixtureViewController")) != nullptr; },
                 3000);
    // The custom screen may come behind the add screen's type row.
    if (!screen && m_ui.find("addFixtureTableView")) {
        if (auto* rows = m_ui.find<QAbstractItemView>("addFixtureTableView"))
            m_ui.clickRow(rows, 1, 0);
        m_ui.waitFor([&] { return (screen = m_ui.find("CustomFixtureViewController")) != nullptr; },
                     RoadUi::kShownMs);
    }
    if (!screen) return failure("Custom opens no custom fixture screen");
    // A dimmer, red, green, blue and an amber channel: a five-channel fixture of its own.
    for (const char* b : {"dimmerChannelButton", "redChannelButton", "greenChannelButton",
                          "blueChannelButton", "amberChannelButton"})
        if (QWidget* w = control({QString::fromLatin1(b)})) m_ui.click(w);
    // The title reads as two labels side by side: the type, then its channel count.
    const QLabel* type = screen->findChild<QLabel*>("titleLabel");
    const QLabel* total = screen->findChild<QLabel*>("channelTotalLabel");
    // Copied as text now, because Accept may destroy the screen and the labels with it.
    std::string title = type ? type->text().toStdString() : std::string();
    if (total) title += total->text().toStdString();
    m_ui.save("f09-custom-editor");
    QWidget* accept = control({"acceptButton"}, {"Accept"});
    if (!accept) return failure("the custom screen has no Accept");
    m_ui.click(accept);
    m_ui.pause(800);
    // Accept leads back to the add screen, whose Add makes the fixture.
    if (m_ui.find("addFixtureTableView"))
        if (QWidget* add = control({"addButton"}, {"Add"})) m_ui.click(add);
    m_ui.pause(1500);
    // Whatever is still open would stand in the way of the next step, which is walked even if this
    // one fails.
    closePopovers();
    std::string seen;
    const long after = storeCount("fixture");
    const std::string stored = m_witness.query(
        "SELECT type || ' shape ' || shape FROM TessaroFixture ORDER BY id DESC LIMIT 1");
    std::printf("road: info custom fixture title \"%s\", stored %s\n", title.c_str(),
                stored.c_str());
    // The shape is looked at only when exactly one fixture was added. Otherwise the newest row may
    // be an older fixture, and its shape would mislead.
    if (after != before + 1)
        seen += "the store's fixtures went from " + std::to_string(before) + " to " +
                std::to_string(after) + "; ";
    else if (fixturesOfType("shape=5") != 1)
        seen += "the custom fixture is stored as \"" + stored + "\" (want shape 5, custom); ";
    // "Custom (5 ch.)" passes, while " (5 ch.)" is refused because nothing stands before the
    // bracket. The 5 goes with the five channel buttons tapped above; change both together.
    if (title.find("(5 ch.)") == std::string::npos || title.rfind(" (", 0) == 0)
        seen += "the custom screen's title is \"" + title + "\" (want the type name and 5 ch.); ";
    return seen;
}

std::string FacadeRoad::insideAfterFit() {
    if (!onFixturesScreen()) return failure("no fixtures screen");
    QWidget* fit = control({"resetZoomButton"});
    if (!fit) return failure("no Fit button");
    m_ui.click(fit);
    m_ui.pause(800);
    // One snapshot taken after Fit serves both the search and the counts, so the numbers in the
    // report agree with each other.
    const auto shown = shownFixtures();
    std::string outside;
    int out = 0;
    // The counter rises only for a hidden fixture, and does so past the limit: with 7 hidden it
    // ends at 7 while the text describes the first 4.
    for (const Shown& s : shown)
        if (const std::string hidden = hiddenPart(s.rect); !hidden.empty() && ++out <= 4)
            outside.append(" ")
                .append(s.fixture ? s.fixture->type().value_or("?") : std::string("?"))
                .append(" at ")
                .append(std::to_string(s.rect.x()))
                .append(",")
                .append(std::to_string(s.rect.y()))
                .append(" ")
                .append(std::to_string(s.rect.width()))
                .append("x")
                .append(std::to_string(s.rect.height()))
                .append(" ")
                .append(hidden)
                .append(";");
    const QRect visible = visibleCanvas();
    std::printf("road: info visible canvas %d,%d %dx%d, %zu fixtures, %d hidden\n", visible.x(),
                visible.y(), visible.width(), visible.height(), shown.size(), out);
    // A fixture that is stored but not drawn cannot be found hidden, as it is not in the snapshot
    // at all. Comparing the counts finds it.
    const long stored = storeCount("fixture");
    std::string seen;
    if (long(shown.size()) != stored)
        seen += std::to_string(shown.size()) + " fixtures on the canvas, " +
                std::to_string(stored) + " stored; ";
    if (out)
        seen += std::to_string(out) + " of " + std::to_string(shown.size()) +
                " fixtures are not wholly in sight after Fit:" + outside;
    return seen;
}

std::string FacadeRoad::identicalOneSize() {
    // Pairs sort by width first, so the two ends of the set hold the narrowest and the widest
    // matrix. Widths of 40 and 42 pass as rounding; 40 and 43 fail.
    std::set<std::pair<int, int>> sizes;
    std::string listed;
    for (const Shown& s : shownFixtures())
        if (s.fixture && s.fixture->rows() * s.fixture->columns() == kMatrixWidth * kMatrixHeight) {
            sizes.insert({s.rect.width(), s.rect.height()});
            listed.append(" ")
                .append(std::to_string(s.rect.width()))
                .append("x")
                .append(std::to_string(s.rect.height()));
        }
    // Rounding can hide a small difference on the screen, so the stored sizes are asked too and
    // must be one single value. With no matrix stored this is 0 and is reported as well.
    const long storedSizes =
        m_witness.number("SELECT count(DISTINCT size) FROM TessaroFixture WHERE rows*columns=" +
                         std::to_string(kMatrixWidth * kMatrixHeight));
    std::string seen;
    // Rounding may differ by a pixel.
    if (!sizes.empty() && (sizes.rbegin()->first - sizes.begin()->first > 2))
        seen +=
            "the " + std::to_string(kMatrices) + " identical matrices are drawn at" + listed + "; ";
    if (sizes.empty()) seen += "no matrix on the canvas; ";
    if (storedSizes != 1) seen += "stored at " + std::to_string(storedSizes) + " sizes; ";
    return seen;
}

std::string FacadeRoad::wrongDeleted() {
    // The wrong fixture: a dimmer added by mistake.
    const std::string added = addFixtures(
        "addMonoButton", {{0, QStringLiteral("1")}, {2, QStringLiteral("Don't Patch")}});
    if (!added.empty()) return "adding the wrong fixture: " + added;
    // Counted with the dimmer already in: if this is 12, a good deletion leaves 11.
    const long before = storeCount("fixture");
    // The newest row is the dimmer just added. Its id is kept to prove later that this very
    // fixture went, and not just one of them.
    const long last = m_witness.number("SELECT max(id) FROM TessaroFixture");
    // A single cell with one channel is what marks the dimmer. Exactly one match is wanted, so a
    // second such fixture in the project fails the step before anything is deleted.
    const std::string chosen = selectWhere(
        [&](const Plendra::TessaroFixture& f) {
            return f.rows() * f.columns() <= 1 && f.channel().size() == 1;
        },
        1);
    if (!chosen.empty()) return failure("selecting the dimmer: " + chosen);
    QWidget* edit = openFixtureEdit();
    if (!edit) return failure("Edit opens no fixture properties");
    m_ui.save("f11-wrong-fixture");
    // The popover's Delete Fixtures; on the phone the edit screen's bottom button.
    QWidget* del = control({"deleteButton"}, {"Delete Fixtures"});
    if (!del && m_settings.phone) del = edit->findChild<QWidget*>(QStringLiteral("completeButton"));
    if (!del) return failure("the fixture's properties have no Delete Fixtures");
    m_ui.click(del);
    QMessageBox* alert = nullptr;
    // The visibility test passes over message boxes that exist without being shown.
    m_ui.waitFor(
        [&] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) alert = b;
            return alert != nullptr;
        },
        RoadUi::kShownMs);
    m_ui.save("f11-delete-alert");
    // Closes what Edit opened before giving up, since the steps after this one are still walked
    // and need the window free.
    if (!alert) {
        closePopovers();
        return failure("Delete Fixtures shows no alert; the store holds " +
                       std::to_string(storeCount("fixture")) + " fixtures (" +
                       std::to_string(before) + " before)");
    }
    // Read before Ok is clicked, as the alert may be gone afterwards while both messages below
    // quote it.
    const std::string said = (alert->windowTitle() + " / " + alert->text()).toStdString();
    QAbstractButton* ok = nullptr;
    // A button's text may carry an ampersand for its shortcut, so "&Ok" has to match too. Only the
    // copy that text() returns loses it; the button keeps its label.
    for (QAbstractButton* b : alert->buttons())
        if (b->text().remove('&') == QStringLiteral("Ok") || b->text() == QStringLiteral("OK"))
            ok = b;
    if (!ok) return failure("the alert \"" + said + "\" has no Ok");
    m_ui.click(ok);
    m_ui.pause(800);
    closePopovers();
    const long after = storeCount("fixture");
    const long gone = storeCount("fixture", "id=" + std::to_string(last));
    std::string seen;
    // Both tests are needed: the total alone would also fit if another fixture had gone in the
    // dimmer's place, and the id alone would miss others deleted along with it.
    if (after != before - 1 || gone != 0)
        seen += "after Ok on \"" + said + "\" the store holds " + std::to_string(after) +
                " fixtures (" + std::to_string(before) + " before), the dimmer " +
                (gone ? "stays" : "went") + "; ";
    // The store may be right while a view is left on the canvas or one too many was taken away, so
    // the drawn fixtures are counted against it.
    if (long(shownFixtures().size()) != after)
        seen += std::to_string(shownFixtures().size()) + " fixtures on the canvas; ";
    return seen;
}

}  // namespace PlendraRoad
