// The first start's steps: everything a designer does from the empty project list to a show
// written on the device's card, through the controls on screen only.
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <set>

#include "Road.h"
#include "RoadWrite.h"
#include "Shell/Views/MenuNavigationCell.h"

namespace PlendraRoad {

// The order matters, because a step works on the screen and the store rows that earlier steps
// left: patched() wants the five fixtures of the two adding steps, layersHoldFixtures() wants the
// layers of effectsChosen(), and writtenShow() reads the card after writeAll(). A step returns an
// empty string when it passed and the reason when it did not.
bool Road::walkFirstStart() {
    static const Stage stages[] = {
        {"project-list", &Road::projectList, "01-projects"},
        {"device-listed", &Road::deviceListed, "02-menu"},
        {"device-opened", &Road::deviceOpened, "03-device-opened"},
        {"project-added", &Road::projectAdded, "04-project-added"},
        {"project-opened", &Road::projectOpened, "05-canvas"},
        {"rgb-fixtures-added", &Road::colourFixturesAdded, nullptr},
        {"matrix-added", &Road::matrixAdded, "06-fixtures-added"},
        {"fixtures-selected", &Road::fixturesSelected, "07-selected"},
        {"patched-on-universe-0", &Road::patched, "08-patch"},
        {"effects-chosen", &Road::effectsChosen, "09-effect-chosen"},
        {"layers-hold-fixtures", &Road::layersHoldFixtures, nullptr},
        {"playing", &Road::playing, "10-playing"},
        {"live-dmx", &Road::liveDmx, nullptr},
        {"timeline", &Road::timeline, nullptr},
        {"play-and-write-shown", &Road::playAndWrite, nullptr},
        {"calendar-trigger", &Road::calendar, nullptr},
        {"scenes-replayed", &Road::scenesReplayed, "12-replayed"},
        {"write-all", &Road::writeAll, nullptr},
        {"written-show-decodes", &Road::writtenShow, nullptr},
        {"written-equals-played", &Road::writtenAsPlayed, "15-written-as-played"}};
    return walk(stages);
}

std::string Road::projectList() {
    if (!m_ui.waitFor([this] { return m_ui.find("ProjectList"); }, 15000))
        return failure("the project list is not shown");
    // The fixture libraries load first behind the loading overlay.
    m_ui.waitFor([this] { return !m_ui.find("LoadingOverlay"); }, 20000);
    if (!m_ui.find("addProjectButton")) return failure("no Add Project button");
    // Passing needs zero cards, so the run has to begin with an empty store; one project left from
    // an earlier run ends this step.
    return m_ui.findAll("projectCard").isEmpty() ? std::string()
                                                 : failure("a first start shows project cards");
}

std::string Road::deviceListed() {
    if (!openMenu()) return failure("the menu button opens no menu");
    // A device may answer a later poll: Refresh now and then, as a user would.
    QElapsedTimer clock;
    // The clock measures the time since the last Refresh, while the 30 s limit of the whole search
    // belongs to waitFor().
    clock.start();
    const bool listed = m_ui.waitFor(
        [&] {
            QTableWidget* table = menuTable();
            // More than 6 rows means that row index 6 exists, the one deviceOpened() clicks. With
            // exactly 6 rows the last index is 5 and the search goes on.
            if (table && table->rowCount() > 6) return true;
            if (clock.elapsed() > 4000) {
                menuRow(QStringLiteral("Refresh"));
                // Restarted after the click, so the time the click took does not count towards the
                // next 4 s. That allows about seven refreshes within the 30 s.
                clock.restart();
            }
            return false;
        },
        30000);
    return listed ? std::string() : failure("the emulated device is not listed in the menu");
}

std::string Road::deviceOpened() {
    QTableWidget* table = menuTable();
    // The table is looked up and measured again, since this step does not rely on a pointer or a
    // row count from deviceListed().
    if (!table || table->rowCount() <= 6) return failure("no device row");
    m_ui.clickRow(table, 6);
    // The row turns grey with its green dot once the device is open.
    const bool shown = m_ui.waitFor(
        [this] {
            // Table and cell are fetched anew on each poll, so a menu rebuilt meanwhile leaves no
            // stale pointer here. A cell widget of another type casts to null and counts as not
            // connected yet.
            QTableWidget* t = menuTable();
            auto* cell =
                t ? qobject_cast<Plendra::MenuNavigationCell*>(t->cellWidget(6, 0)) : nullptr;
            return cell && cell->isConnected;
        },
        20000);
    // The device's own word: it logged the program in.
    const bool logged = !m_witness.hasRecord() || m_witness.count("login ok=1") > 0;
    m_ui.pause(500);
    if (!shown) return failure("the device row does not show the device open");
    // Without an emulator record "logged" is true from the start, and the screen alone decides.
    if (!logged) return failure("the device saw no login");
    return {};
}

std::string Road::projectAdded() {
    // deviceListed() opened the menu and deviceOpened() worked in it; it is closed here because
    // the Add Project button belongs to the project list.
    closeMenu();
    QWidget* add = control({"addProjectButton"});
    if (!add) return failure("no Add Project button");
    m_ui.click(add);
    QInputDialog* dialog = nullptr;
    // The condition assigns the dialog and tests it in one go, so on a timeout the pointer is
    // still null and the check below reports it.
    m_ui.waitFor(
        [&] { return (dialog = qobject_cast<QInputDialog*>(m_ui.find("StoreNameDialog"))); },
        RoadUi::kShownMs);
    if (!dialog) return failure("Add Project asks for no name");
    QLineEdit* field = dialog->findChild<QLineEdit*>();
    if (!field) return failure("the name dialog has no text field");
    m_ui.type(field, QString::fromStdString(m_project));
    // Return confirms the dialog from within the text field, so no OK button has to be found.
    m_ui.key(field, Qt::Key_Return);
    // The new project opens at once, or waits on its card.
    const bool shown = m_ui.waitFor(
        [this] {
            if (m_ui.find("FixtureArrangerViewController") && m_ui.find("areaTitleLabel"))
                return true;
            // A card counts only if one of its labels equals the project's name exactly; a card of
            // another project does not end the wait.
            for (QWidget* c : m_ui.findAll("projectCard"))
                for (auto* l : c->findChildren<QLabel*>())
                    if (l->text() == QString::fromStdString(m_project)) return true;
            return false;
        },
        RoadUi::kShownMs);
    if (!shown) return failure("the new project shows neither its card nor its canvas");
    // Exactly one row is wanted: 0 means that the screen shows a project the store lacks, 2 that
    // the name was stored twice.
    if (storeCount("project", "name='" + m_project + "'") != 1)
        return failure("the store holds no project named " + m_project);
    return {};
}

std::string Road::projectOpened() {
    // projectAdded() accepts either outcome, canvas or card. If the canvas came up at once there
    // is nothing left to tap.
    if (m_ui.find("FixtureArrangerViewController")) return {};
    for (QWidget* c : m_ui.findAll("projectCard"))
        for (auto* l : c->findChildren<QLabel*>())
            if (l->text() == QString::fromStdString(m_project)) m_ui.click(c);
    // A missing card is not reported on its own: nothing is clicked then, and this wait runs out
    // after 8 s.
    if (!m_ui.waitFor([this] { return m_ui.find("FixtureArrangerViewController"); }, 8000))
        return failure("tapping the project card opened no canvas");
    m_ui.pause(500);
    return {};
}

// Sets one row of the add-fixture form: a click on the row brings up the list of options, a click
// on the option returns to the form. Gives false if the form, the row, the list or the option is
// not there.
bool Road::chooseOption(int row, const QString& option) {
    auto* rows = m_ui.find<QAbstractItemView>("addFixtureTableView");
    if (!rows || !m_ui.clickRow(rows, row, 0)) return false;
    QAbstractItemView* list = nullptr;
    m_ui.waitFor([&] { return (list = m_ui.find<QAbstractItemView>("customFixturesTableView")); },
                 RoadUi::kShownMs);
    if (!list) return false;
    const bool chosen = m_ui.clickItem(list, option) >= 0;
    // The form has to be back before the caller clicks its next row. Whether it came back does not
    // change the answer, which tells only if the option was found.
    m_ui.waitFor([this] { return m_ui.find("addFixtureTableView"); }, RoadUi::kShownMs);
    return chosen;
}

// Shared by the colour and the matrix step. Each pair in "rows" holds a row index of the form and
// the option's text, and the pairs are worked through in the given order, stopping at the first
// that cannot be chosen.
std::string Road::addFixtures(const char* kindButton,
                              const std::vector<std::pair<int, QString>>& rows) {
    // Fixtures are added on the fixtures screen.
    if (!m_ui.find(kindButton) && openMenu()) {
        menuRow(QStringLiteral("Fixtures"));
        closeMenu();
    }
    QWidget* kind = control({QString::fromLatin1(kindButton)});
    if (!kind) return failure(std::string("no ") + kindButton);
    // The count is taken before the form opens because the second call starts with the first
    // call's fixtures in the store; success is growth, not a fixed number.
    const long before = storeCount("fixture");
    m_ui.click(kind);
    if (!m_ui.waitFor([this] { return m_ui.find("addFixtureTableView"); }, RoadUi::kShownMs))
        return failure(std::string(kindButton) + " opens no add-fixture screen");
    for (const auto& [row, option] : rows)
        if (!chooseOption(row, option))
            return failure("could not choose \"" + option.toStdString() + "\" in row " +
                           std::to_string(row));
    QWidget* add = control({"addButton"}, {"Add"});
    if (!add) return failure("no Add button on the add-fixture screen");
    m_ui.click(add);
    // The store is counted only after this pause, which gives the program time to close the form
    // and write the rows.
    m_ui.pause(1500);
    const long after = storeCount("fixture");
    // A form that is still open has not accepted the input, so its own warning text goes into the
    // message. This is checked before the count, as it explains more than an unchanged number.
    if (m_ui.find("addFixtureTableView"))
        return failure("the add-fixture screen stayed open (" +
                       m_ui.find<QLabel>("warningLabel")->text().toStdString() + ")");
    if (after <= before)
        return failure("the store's fixture rows went from " + std::to_string(before) + " to " +
                       std::to_string(after));
    return {};
}

// The four RGB fixtures and the one matrix of matrixAdded() make up the five that patched() and
// layersHoldFixtures() count. They are added unpatched, which leaves the patching to patched().
std::string Road::colourFixturesAdded() {
    return addFixtures(
        "addColourButton",
        {{0, QStringLiteral("4")}, {1, QStringLiteral("RGB")}, {2, QStringLiteral("Don't Patch")}});
}

// Row numbers mean something else on this form: row 2 takes "17" here, while on the colour form it
// holds the patch choice.
std::string Road::matrixAdded() {
    return addFixtures(
        "addMatrixButton",
        {{0, QStringLiteral("RGB")}, {1, QStringLiteral("10")}, {2, QStringLiteral("17")}});
}

// Selects by dragging a box over the canvas. Besides being a step of its own, it is called by
// effectsChosen() before each effect.
std::string Road::fixturesSelected() {
    QWidget* view = canvas();
    if (!view) return failure("no canvas");
    // The zoom is reset first so that the fixtures lie within the area the box covers. A missing
    // button is no failure.
    if (QWidget* fit = control({"resetZoomButton"})) m_ui.click(fit);
    QWidget* box = control({"selectBoxButton"});
    if (!box) return failure("no box selection button");
    m_ui.click(box);
    // The drag keeps 4 pixels away from each edge so that it begins and ends inside the widget: on
    // a view of 400 by 300 it runs from (4, 4) to (396, 296).
    m_ui.drag(view, QPoint(4, 4), QPoint(view->width() - 4, view->height() - 4));
    m_ui.pause(400);
    // The Edit button serves as the evidence: it being enabled tells that something is selected,
    // not how much. The number of fixtures is checked later, in layersHoldFixtures().
    QWidget* edit = m_ui.find("fixtureOptionButton");
    if (!edit || !edit->isEnabled())
        return failure("a box over the whole canvas selected nothing (Edit stays disabled)");
    return {};
}

std::string Road::patched() {
    QWidget* open = control({"patchButton", "patchingButton"}, {"Patch", "Patching"});
    if (!open) return failure("no control opens the patch screen");
    m_ui.click(open);
    if (!m_ui.waitFor([this] { return m_ui.find("patchCollectionView"); }, RoadUi::kShownMs))
        return failure("the patch control opened no patch screen");
    m_ui.save("08-patch-screen");
    // Choosing a universe is optional: if the screen has no such control, the step goes on with
    // the universe already shown.
    if (QWidget* universe = control({"universeButton"})) {
        m_ui.click(universe);
        // The first universe, universe 0 of the device, is "Universe 1" on screen.
        if (QWidget* first = control({"universe1Button"})) m_ui.click(first);
        m_ui.pause(300);
        // An open popover could lie over the grid and take the click meant for its first cell.
        closePopovers();
    }
    auto* grid = m_ui.find<QAbstractItemView>("patchCollectionView");
    // One click on cell 0 has to place the whole selection, since no fixture is clicked on its own
    // and five patched rows are expected below.
    if (!grid || !m_ui.clickRow(grid, 0)) return failure("the patch grid has no first cell");
    m_ui.pause(500);
    QWidget* save = control({"saveButton"}, {"Save"});
    if (!save) return failure("the patch screen has no Save");
    m_ui.click(save);
    m_ui.pause(800);
    const long patched = storeCount("fixture", "patching=1");
    // Gives one line of pairs such as "0:13" for universe 0 and address 13. It is printed on
    // success too and repeated in the failure text, so a short count can be looked into from the
    // log.
    const std::string where = m_witness.query(
        "SELECT group_concat(universe || ':' || address, ' ') FROM TessaroFixture ORDER BY id");
    std::printf("road: info patch (universe:address) %s\n", where.c_str());
    if (patched < 5) return failure(std::to_string(patched) + " of 5 fixtures patched: " + where);
    return {};
}

// Adds one layer. "name" is the button in the chooser; "matrixItem" is empty for a plain effect,
// otherwise the entry of the list that follows. For Matrix and Fire the desktop takes two clicks,
// the phone only one, on Fire.
std::string Road::chooseEffect(const QString& name, const QString& matrixItem) {
    QWidget* add = control({"addEffectButton"}, {"Add Effect"});
    if (!add) return failure("no Add Effect button");
    m_ui.click(add);
    if (!m_ui.waitFor(
            [this] { return m_ui.find("EffectSelection") || m_ui.find("EffectSelectionPhone"); },
            RoadUi::kShownMs))
        return failure("Add Effect shows no effect chooser");
    // The phone's chooser lists every effect, the matrix ones too, as cells named beneath.
    const bool phoneChooser = m_ui.find("EffectSelectionPhone") != nullptr;
    if (phoneChooser) {
        // On the phone the word "Matrix" is not searched for when an item is given, because the
        // item has a cell of its own there.
        const QString wanted = matrixItem.isEmpty() ? name : matrixItem;
        QWidget* cell = nullptr;
        for (QWidget* c : m_ui.findAll("EffectCell"))
            if (auto* label = c->findChild<QLabel*>("effectName"); label && label->text() == wanted)
                cell = c;
        if (!cell) return failure("the phone chooser has no \"" + wanted.toStdString() + "\"");
        m_ui.click(cell);
    } else if (QWidget* choice = m_ui.button(name); !choice) {
        return failure("the chooser has no \"" + name.toStdString() + "\"");
    } else {
        // "choice" was declared in the condition above and is still in scope here, where it cannot
        // be null.
        m_ui.click(choice);
    }
    if (!matrixItem.isEmpty() && !phoneChooser) {
        QListWidget* list = nullptr;
        // The list is recognised by its content and not by an object name: it must be visible and
        // hold an entry with exactly the wanted text.
        m_ui.waitFor(
            [&] {
                for (QWidget* w : QApplication::allWidgets())
                    if (auto* l = qobject_cast<QListWidget*>(w);
                        l && l->isVisible() &&
                        !l->findItems(matrixItem, Qt::MatchExactly).isEmpty())
                        list = l;
                return list != nullptr;
            },
            RoadUi::kShownMs);
        if (!list)
            return failure("no matrix effect list with \"" + matrixItem.toStdString() + "\"");
        m_ui.clickItem(list, matrixItem);
    }
    // The editor needs a moment to open before its Save is looked for. If no Save or Done is found
    // the step does not fail here; a layer that was not kept shows up in the count of
    // effectsChosen().
    m_ui.pause(800);
    // The effect's editor opens; its Save keeps the layer.
    if (QWidget* save = control({"saveButton", "completeButton"}, {"Save", "Done"}))
        m_ui.click(save);
    closePopovers();
    m_ui.pause(500);
    return {};
}

std::string Road::effectsChosen() {
    // The Add Effect button being absent means another screen is shown, such as the fixtures or
    // patch screen of the steps before; the menu's Design Scene row leads back.
    if (!m_ui.find("addEffectButton") && openMenu()) {
        menuRow(QStringLiteral("Design Scene"));
        closeMenu();
    }
    // The baseline for the count below, held at 0 or more so that a negative count cannot lower
    // the target. With 1 layer already present the step wants 4.
    m_layersBefore = size_t(std::max(0L, storeCount("layer")));
    std::string seen;
    // A failed effect does not end the loop: its reason is collected and the next one is still
    // tried, so one run reports on all three.
    for (const auto& [name, item] : {std::pair{QStringLiteral("Rainbow"), QString()},
                                     std::pair{QStringLiteral("Chaser"), QString()},
                                     std::pair{QStringLiteral("Matrix"), QStringLiteral("Fire")}}) {
        // Every layer takes the fixtures selected for it.
        fixturesSelected();
        const std::string one = chooseEffect(name, item);
        if (!one.empty()) seen += name.toStdString() + ": " + one + "; ";
        if (name == QStringLiteral("Rainbow")) m_ui.save("09-rainbow-chosen");
    }
    const long layers = storeCount("layer");
    if (layers < long(m_layersBefore) + 3)
        seen += "the store holds " + std::to_string(layers) + " layers (want " +
                std::to_string(m_layersBefore + 3) + ")";
    return seen;
}

std::string Road::layersHoldFixtures() {
    // The link between layers and fixtures, whatever the schema names it: every layer holds
    // the five fixtures selected when it was made.
    const std::string link = m_witness.table("fixture_layer");
    // If no link table is found, the message lists the tables the store does have, which shows
    // whether the schema changed its naming.
    if (link.empty())
        return "no layer-fixture table in the store: " +
               m_witness.query("SELECT name FROM sqlite_master WHERE type='table'");
    // Yields one count per layer in a single line; three layers with all fixtures read "5 5 5".
    const std::string perLayer =
        m_witness.query("SELECT group_concat(n, ' ') FROM (SELECT count(*) n FROM \"" + link +
                        "\" GROUP BY member ORDER BY member)");
    std::printf("road: info fixtures per layer: %s\n", perLayer.c_str());
    // Only groups of exactly five rows are counted, so a layer with 4 or 6 fixtures does not help
    // to reach the three wanted.
    const long full = m_witness.number("SELECT count(*) FROM (SELECT member FROM \"" + link +
                                       "\" GROUP BY member HAVING count(*) = 5)");
    const long layers = storeCount("layer");
    if (layers < 3 || full < 3)
        return std::to_string(layers) + " layers, fixtures per layer: " + perLayer +
               " (want 3 layers of the 5 fixtures)";
    return {};
}

std::string Road::playing() {
    QWidget* play = control({"playButton"});
    if (!play) return failure("no play button");
    // The clock's text is read before the click. If no label shows 00:00, "before" stays empty and
    // any clock text found later counts as a change.
    auto* time = m_ui.showing(QStringLiteral("00:00"));
    const QString before = time ? static_cast<QLabel*>(time)->text() : QString();
    m_ui.click(play);
    m_ui.pause(2000);
    QString after;
    // The running clock is told from other labels by having both a colon and a dot in its text. If
    // several visible labels match, the last one visited is used.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = qobject_cast<QLabel*>(w);
            l && l->isVisible() && l->text().contains(':') && l->text().contains('.'))
            after = l->text();
    std::string seen;
    if (after.isEmpty() || after == before)
        seen += "the clock shows \"" + after.toStdString() + "\" after 2 s of play; ";
    QWidget* view = canvas();
    // What the clock check found is put in front, so that it is not lost when the step has to stop
    // here.
    if (!view) return seen + "no canvas";
    // Two pictures 700 ms apart answer two questions: coloured pixels show that the effects are
    // drawn, differing pixels that they move. A frozen canvas passes the first and fails the
    // second. Both need at least 50 pixels.
    const QImage first = m_ui.grab(view);
    m_ui.pause(700);
    const QImage second = m_ui.grab(view);
    const long coloured = colouredPixels(second), changed = differingPixels(first, second);
    std::printf("road: info canvas coloured=%ld changed=%ld\n", coloured, changed);
    if (coloured < 50)
        seen += "the canvas shows " + std::to_string(coloured) + " coloured pixels; ";
    if (changed < 50) seen += "the canvas changed in " + std::to_string(changed) + " pixels; ";
    return seen;
}

std::string Road::liveDmx() {
    if (!m_witness.hasRecord()) return "no emulator record given (PLENDRA_ROAD_RECORD)";
    // The record holds frames from before this step too; their number marks where the measured
    // window begins.
    const size_t before = m_witness.frames().size();
    QElapsedTimer clock;
    clock.start();
    m_ui.pause(2000);
    const auto frames = m_witness.frames();
    // The measured time is used and not the nominal 2 s, because the pause and reading the record
    // may take longer and would otherwise make the rate look too high.
    const double seconds = clock.elapsed() / 1000.0;
    // The start is capped at the current size: should the record have become shorter, the window
    // is empty and no iterator runs past the end.
    std::vector<DmxFrame> window(frames.begin() + long(std::min(before, frames.size())),
                                 frames.end());
    std::erase_if(window, [](const DmxFrame& f) { return f.universe != 0; });
    // Counts universe 0 alone, as the others were removed just above. 50 frames in 2.0 s give
    // 25/s, which passes; 62 give 31/s, which does not.
    const double rate = window.size() / seconds;
    // Counts over the whole record and all universes, for the log only. The verdict uses "litNow",
    // which looks at the window.
    const long lit =
        std::count_if(frames.begin(), frames.end(), [](const DmxFrame& f) { return f.anyLit(); });
    // Frames as texts: gcc 12 at -O3 misreads the byte vectors' comparison.
    std::set<std::string> distinct;
    // The set keeps equal frames once, so a still picture gives 1 however many frames came; at
    // least 3 are wanted as proof of a running effect.
    for (const auto& f : window) distinct.emplace(f.values.begin(), f.values.end());
    std::printf("road: info dmx frames=%zu non-zero=%ld universe0-rate=%.1f/s distinct=%zu\n",
                frames.size(), lit, rate, distinct.size());
    std::string seen;
    if (rate < 20 || rate > 30)
        seen += "universe 0 came at " + std::to_string(rate) + " frames/s; ";
    const long litNow =
        std::count_if(window.begin(), window.end(), [](const DmxFrame& f) { return f.anyLit(); });
    if (litNow == 0) seen += "no lit channel in " + std::to_string(window.size()) + " frames; ";
    if (distinct.size() < 3)
        seen += "the values changed " + std::to_string(distinct.size()) + " times; ";
    return seen;
}

std::string Road::timeline() {
    QWidget* open = control({"timelineButton"});
    if (!open) return failure("no timeline button");
    m_ui.click(open);
    if (!m_ui.waitFor([this] { return m_ui.find("timelineContainerView"); }, RoadUi::kShownMs))
        return failure("the timeline is not shown");
    long rows = 0;
    // The condition stores the count on each poll, so after a timeout "rows" still holds the last
    // number seen for the message.
    m_ui.waitFor([&] { return (rows = m_ui.findAll("nameEffectLabel").size()) >= 3; },
                 RoadUi::kShownMs);
    m_ui.save("11-timeline");
    std::string seen;
    // The failure is kept and not returned at once, because the timeline must still be left: the
    // next step expects the scene's screen.
    if (rows < 3) seen = failure("the timeline shows " + std::to_string(rows) + " layer rows");
    if (QWidget* back = control({"backFromTimelineButton"})) m_ui.click(back);
    m_ui.pause(400);
    return seen;
}

std::string Road::playAndWrite() {
    // Nothing to do if the screen is already up. writeAll() also calls this method to get back to
    // it.
    if (control({"writeAllButton"})) return {};
    if (!openMenu()) return failure("no menu");
    if (!menuRow(QStringLiteral("Play & Write"))) return failure("no Play & Write row");
    closeMenu();
    if (!m_ui.waitFor([this] { return control({"writeAllButton"}) != nullptr; }, RoadUi::kShownMs))
        return failure("Play & Write shows no Write All");
    return {};
}

// Leads from the scene to its list of calendar triggers and ends with that list open;
// closeTriggerList() is the way back. An empty result assures the caller that the
// addCalendarTrigger control was found.
std::string Road::openTriggerList() {
    // A scene's triggers: its settings, their calendar row.
    QWidget* settings = control({"settingsButton"});
    if (!settings) return failure("the scene has no settings button");
    m_ui.click(settings);
    // Play & Write asks first what to do with the scene.
    // Either may show first on a loaded host: the question, or the settings at once.
    m_ui.waitFor(
        [this] {
            return m_ui.find("EditScenePopoverViewController") ||
                   m_ui.find("SceneSettingsViewController");
        },
        RoadUi::kShownMs);
    if (m_ui.find("EditScenePopoverViewController"))
        if (QWidget* edit = m_ui.button(QStringLiteral("Edit Scene"))) m_ui.click(edit);
    QWidget* screen = nullptr;
    m_ui.waitFor([&] { return (screen = m_ui.find("SceneSettingsViewController")); },
                 RoadUi::kShownMs);
    if (!screen) return failure("the scene's settings do not open");
    bool row = false;
    // The settings step aside under the trigger list: nothing of them is read after the click.
    for (auto* list : screen->findChildren<QListWidget*>()) {
        // "row" is tested first on purpose: after a successful click the condition stops there and
        // does not touch the list again, which may be gone by then. The break below does the same
        // for the outer loop.
        for (int r = 0; !row && list->isVisible() && r < list->count(); ++r)
            if (list->item(r)->text().startsWith(QStringLiteral("Calendar")))
                row = m_ui.clickRow(list, r);
        if (row) break;
    }
    if (!row) return failure("the scene's settings have no calendar row");
    if (!m_ui.waitFor([this] { return m_ui.find("addCalendarTrigger"); }, RoadUi::kShownMs))
        return failure("the calendar row opens no trigger list");
    return {};
}

void Road::closeTriggerList() {
    // The list closes with its Cancel (the triggers stay with the settings), then the scene's
    // settings, shown again, are saved.
    if (QWidget* list = m_ui.find("CalendarTriggeringScreen"))
        if (auto* cancel = list->findChild<QPushButton*>(QStringLiteral("cancelButton")))
            m_ui.click(cancel);
    // The settings come back only after the list has closed; without this pause they might not be
    // found below and would stay unsaved.
    m_ui.pause(300);
    // Save is looked for among the children of the settings screen only, so a Save on another
    // screen is not pressed by mistake. Nothing is reported from here; calendar() checks
    // afterwards that both screens are gone.
    if (QWidget* screen = m_ui.find("SceneSettingsViewController"))
        for (auto* b : screen->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == QStringLiteral("Save")) m_ui.click(b);
    m_ui.pause(500);
}

std::string Road::calendar() {
    if (m_settings.phone) {
        // There is no calendar on the phone: the scene's triggers are reached from its settings.
        if (control({"calendarButton"}, {"Calendar"}) || m_ui.find("calendarScreen"))
            return failure("the phone shows a calendar");
    } else {
        QWidget* open = control({"calendarButton"}, {"Calendar"});
        if (!open) return failure("no calendar button");
        m_ui.click(open);
        if (!m_ui.waitFor([this] { return m_ui.find("calendarScreen"); }, RoadUi::kShownMs))
            return failure("the calendar button shows no calendar");
        m_ui.save("12-calendar-open");
    }
    // Passed on as it is, since the text has already gone through failure() in openTriggerList().
    if (const std::string opened = openTriggerList(); !opened.empty()) return opened;
    std::string seen;
    // Success is measured as growth of the list, so triggers that are already there do no harm.
    const long before = m_ui.findAll("CalendarTriggeringCell").size();
    m_ui.click(m_ui.find("addCalendarTrigger"));
    m_ui.pause(800);
    m_ui.save("12-calendar-trigger-edit");
    // The new trigger's editor opened over the list: back to the list.
    if (m_ui.find("EditCalendarTriggerScreen"))
        if (QWidget* back = control({"backButton"}, {"Back"})) m_ui.click(back);
    long after = 0;
    // Waits for a cell more than before and keeps the last count in "after" for the verdict, which
    // is given only once the screens are closed again.
    m_ui.waitFor([&] { return (after = m_ui.findAll("CalendarTriggeringCell").size()) > before; },
                 RoadUi::kShownMs);
    m_ui.save("12-calendar");
    closeTriggerList();
    m_ui.save("12-calendar-closed");
    if (m_ui.find("CalendarTriggeringScreen")) seen += "the trigger list stays open; ";
    if (m_ui.find("SceneSettingsViewController"))
        seen += "the scene's settings stay open after Save; ";
    // Counted after the settings were saved, as the triggers are kept with them. The cells show
    // what the screen holds, this number what reached the store.
    const long stored = storeCount("calendartrigger");
    if (after <= before) seen += "the trigger list shows " + std::to_string(after) + " cells; ";
    if (stored < 1) seen += "the store holds " + std::to_string(stored) + " triggers; ";
    return seen.empty() ? seen : failure(seen);
}

std::string Road::writeAll() {
    // playAndWrite() runs only if the button is not at hand, for example when the calendar step
    // ended on another screen.
    if (!control({"writeAllButton"}) && !playAndWrite().empty())
        return failure("Play & Write cannot be shown");
    const RoadWrite::Seen seen = RoadWrite::watch(m_ui, control({"writeAllButton"}));
    // The closing message is confirmed before the verdict, so that it does not stay over the
    // window when the step fails.
    if (QWidget* ok = control({}, {"Ok", "OK"})) m_ui.click(ok);
    closePopovers();
    // The checks go from cause to effect: without progress the end means little, and without an
    // end there is no final text to judge.
    if (!seen.progress) return failure("Write All showed no progress");
    if (!seen.ended) return failure("Write All did not end within 120 s");
    // Any wording that contains "success" passes, in upper or lower case; other text is quoted in
    // the result.
    if (!seen.said.contains(QStringLiteral("success"), Qt::CaseInsensitive))
        return "the write ended with \"" + seen.said.toStdString() + "\"";
    return {};
}

// Judges the write by the card itself: the show is decoded from the image and its steps are
// counted, whatever the program said on screen.
std::string Road::writtenShow() {
    if (!m_witness.hasCard()) return "no card image given (PLENDRA_ROAD_CARD)";
    NsaShowDecoder::Show show;
    std::string error;
    if (!m_witness.decodeCard(show, error)) return "the card's show does not decode: " + error;
    // Both counters run across all scenes, so the details below are printed for the first three
    // steps of the show and not of each scene.
    size_t steps = 0, lit = 0;
    std::set<std::string> colours;  // steps' values as texts, as the frames above
    for (const auto& [number, scene] : show.sceneFiles) {
        std::printf("road: info scene %u \"%s\" first channel %u, %zu steps\n", number,
                    scene.name.c_str(), scene.firstChannel, scene.steps.size());
        for (const auto& s : scene.steps) {
            // The first steps as written: their fade and wait and the first channels' values.
            if (steps < 3) {
                std::string values;
                // At most 12 values are printed; a step with fewer is printed whole.
                for (size_t c = 0; c < std::min<size_t>(s.values.size(), 12); ++c)
                    values.append(" ").append(std::to_string(s.values[c]));
                std::printf("road: info scene %u step %zu: fade %u ms, wait %u ms, values%s\n",
                            number, steps, s.fadeMs, s.waitMs, values.c_str());
            }
            ++steps;
            // A step is lit as soon as one of its values is not zero.
            if (std::any_of(s.values.begin(), s.values.end(), [](uint8_t v) { return v; })) ++lit;
            colours.emplace(s.values.begin(), s.values.end());
        }
    }
    std::printf(
        "road: info show \"%s\" channels=%u scenes=%zu steps=%zu lit-steps=%zu distinct=%zu\n",
        show.name.c_str(), show.channels, show.sceneFiles.size(), steps, lit, colours.size());
    std::string seen;
    if (show.sceneFiles.empty()) seen += "no scene file; ";
    if (lit == 0) seen += "every one of " + std::to_string(steps) + " steps is dark; ";
    // Fewer than 3 different steps would mean that the written effects hardly change, even if they
    // are lit.
    if (colours.size() < 3) seen += std::to_string(colours.size()) + " distinct steps; ";
    return seen;
}

}  // namespace PlendraRoad
