/*
 * Walks the main window as a user would, in named steps, and prints for each one walked whether it
 * passed. Tables of stages go through walk and step to stepNamed, which runs the step, saves its
 * picture, notes a failure and ends the road after the step named in the settings. Steps act on
 * the window through m_ui and check what was stored through m_witness. The two steps of a second
 * start are here too, and they need the project that an earlier start left in the store.
 */
#include "Road.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace PlendraRoad {

// An unset variable reads as an empty string, so an unset and an empty XDG_DATA_HOME both fall
// back to HOME: /home/u gives /home/u/.local/share/Plendra/Tessaro.sqlite.
RoadSettings RoadSettings::fromEnvironment(QString pictures) {
    RoadSettings s;
    s.pictures = std::move(pictures);
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    const std::string data =
        env("XDG_DATA_HOME").empty() ? env("HOME") + "/.local/share" : env("XDG_DATA_HOME");
    s.storeFile = data + "/Plendra/Tessaro.sqlite";
    s.record = env("PLENDRA_ROAD_RECORD");
    s.card = env("PLENDRA_ROAD_CARD");
    s.until = env("PLENDRA_ROAD_UNTIL");
    s.phone = env("PLENDRA_IDIOM") == "phone";
    s.reachHidden = env("PLENDRA_ROAD_REACH_HIDDEN") == "1";
    return s;
}

// Members are built in the order the class declares them: m_ui, m_settings, m_witness. So
// settings.pictures is read before settings is moved from, and the witness must take its paths
// from m_settings, not from the emptied parameter.
Road::Road(QWidget* window, RoadSettings settings, std::string project)
    : m_ui(window, settings.pictures),
      m_settings(std::move(settings)),
      m_witness(m_settings.storeFile, m_settings.record, m_settings.card),
      m_project(std::move(project)) {}

bool Road::step(const Stage& stage) {
    return stepNamed(
        stage.name, [&] { return (this->*stage.run)(); }, stage.picture);
}

// Once the road has ended, further steps return true without running: they print nothing and
// cannot spoil m_allPassed. With until set to "project-added" that step still runs and reports,
// and ends the road whether it passed or not.
bool Road::stepNamed(const char* name, const std::function<std::string()>& run,
                     const char* picture) {
    if (m_ended) return true;
    const std::string seen = run();
    if (picture) m_ui.save(picture);
    if (seen.empty()) {
        std::printf("road: step %s: ok\n", name);
    } else {
        std::printf("road: step %s: FAILED: %s\n", name, seen.c_str());
        m_allPassed = false;
    }
    // Flushed after each step, so the lines so far are not lost if a later step crashes or hangs.
    std::fflush(stdout);
    if (m_settings.until == name) m_ended = true;
    return seen.empty();
}

// The result covers the object's whole life, not just these stages: one failed step keeps
// m_allPassed false for later walks too.
bool Road::walk(std::span<const Stage> stages) {
    for (const Stage& stage : stages) step(stage);
    return m_allPassed;
}

std::string Road::failure(const std::string& what) const {
    return what + "; visible:" + m_ui.describe();
}

bool Road::walkReopen() {
    static const Stage stages[] = {
        {"project-card-opens-project", &Road::cardOpensProject, "17-reopened"},
        {"reopened-project-holds-all", &Road::reopenedHoldsAll, nullptr}};
    return walk(stages);
}

QTableWidget* Road::menuTable() const {
    QWidget* menu = m_ui.find("LeftMenu");
    auto* table = menu ? menu->findChild<QTableWidget*>() : nullptr;
    // Shown only while the menu lies on the screen, not slid out of it.
    return table && menu->geometry().right() > 0 ? table : nullptr;
}

// The extra half second lets the slide finish, since menuTable already answers when the menu's
// edge comes in: 300 wide at x = -300 its right() is -1, closed, but at x = -298 it is 1, open.
bool Road::openMenu() {
    if (menuTable()) return true;
    // The canvas's menu button, else the window's.
    QWidget* button = control({"menuButton"}, {QStringLiteral("☰")});
    if (!button) return false;
    m_ui.click(button);
    return m_ui.waitFor([this] { return menuTable() != nullptr; }, RoadUi::kShownMs) &&
           (m_ui.pause(500), true);
}

bool Road::closeMenu() {
    if (!menuTable()) return true;
    // The window's menu button opens and closes the menu.
    if (QWidget* button = m_ui.button(QStringLiteral("☰"))) m_ui.click(button);
    m_ui.pause(500);
    return !menuTable();
}

// Needs the menu open already. The title must match a label in the row's first cell exactly, and
// the first such row is clicked; false when the menu is closed or has no such row.
bool Road::menuRow(const QString& title) {
    QTableWidget* table = menuTable();
    if (!table) return false;
    for (int r = 0; r < table->rowCount(); ++r) {
        QWidget* cell = table->cellWidget(r, 0);
        if (!cell) continue;
        for (auto* label : cell->findChildren<QLabel*>())
            if (label->text() == title) {
                const bool clicked = m_ui.clickRow(table, r);
                m_ui.pause(500);
                return clicked;
            }
    }
    return false;
}

// Names are tried before texts, each list in its order. A named widget that is disabled is passed
// over, so callers can poll this until a control becomes usable.
QWidget* Road::control(const QStringList& names, const QStringList& texts) const {
    for (const QString& n : names)
        if (QWidget* w = m_ui.find(n); w && w->isEnabled()) return w;
    for (const QString& t : texts)
        if (QWidget* w = m_ui.button(t)) return w;
    return nullptr;
}

// Four rounds at most, because a window that refuses to close would otherwise hold the loop
// forever. The pause gives each one time to go before the next round asks what is on top.
bool Road::closePopovers() {
    for (int i = 0; i < 4; ++i) {
        QWidget* top = QApplication::activeModalWidget();
        if (!top) top = QApplication::activePopupWidget();
        if (!top) break;
        // Escape leaves a dialog; another modal window has only its title bar's close.
        if (qobject_cast<QDialog*>(top) || !top->isWindow())
            QTest::keyClick(top, Qt::Key_Escape);
        else
            top->close();
        m_ui.pause(200);
    }
    return true;
}

QWidget* Road::canvas() const { return m_ui.find("paintedFixturesView"); }

// Samples every second pixel of every second row, so the count is about a quarter of the coloured
// area. (200, 40, 40) counts; grey (200, 200, 200) and the dark (50, 0, 0) do not.
long Road::colouredPixels(const QImage& image) {
    long n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
            if (hi > 60 && hi - lo > 60) ++n;
        }
    return n;
}

// Images of unequal size give -1, which callers must tell apart from 0, no difference found. The
// sampling is that of colouredPixels.
long Road::differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    long n = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// Gives -1 when no table matches, which falls short of any minimum a caller wants. The condition
// is plain SQL without the word WHERE; an empty one counts the whole table.
long Road::storeCount(const std::string& tablePart, const std::string& where) const {
    const std::string table = m_witness.table(tablePart);
    if (table.empty()) return -1;
    return m_witness.number("SELECT count(*) FROM \"" + table + "\"" +
                            (where.empty() ? "" : " WHERE " + where));
}

std::string Road::cardOpensProject() {
    if (!m_ui.waitFor([this] { return m_ui.find("ProjectList"); }, 15000))
        return failure("no project list after the restart");
    m_ui.save("16-reopen-list");
    QWidget* card = nullptr;
    // The cards are looked up afresh on each poll, since the list can be on screen before its
    // cards are.
    m_ui.waitFor(
        [&] {
            for (QWidget* c : m_ui.findAll("projectCard"))
                for (auto* l : c->findChildren<QLabel*>())
                    if (l->text() == QString::fromStdString(m_project)) card = c;
            return card != nullptr;
        },
        10000);
    if (!card) return failure("no card named \"" + m_project + "\"");
    m_ui.click(card);
    if (!m_ui.waitFor([this] { return m_ui.find("FixtureArrangerViewController"); }, 10000))
        return failure("tapping the card opened no canvas");
    m_ui.pause(1500);
    if (!canvas()) return failure("the reopened project shows no canvas");
    return {};
}

// Gathers every shortfall before it answers, so one run shows all that was lost. The numbers are
// minimums: 6 stored fixtures pass, while 4 add " stored fixtures 4 (want 5);".
std::string Road::reopenedHoldsAll() {
    std::string missing;
    auto want = [&](const char* what, long seen, long least) {
        if (seen < least)
            missing += std::string(" ") + what + " " + std::to_string(seen) + " (want " +
                       std::to_string(least) + ");";
    };
    want("stored fixtures", storeCount("fixture"), 5);
    want("patched fixtures", storeCount("fixture", "patching=1"), 5);
    want("stored layers", storeCount("layer"), 3);
    want("layer-fixture rows", storeCount("fixture_layer"), 15);
    want("stored triggers", storeCount("calendartrigger"), 1);
    // What the user sees of them: the timeline's rows and the scene's triggers.
    if (openMenu() && menuRow(QStringLiteral("Design Scene"))) m_ui.pause(500);
    closeMenu();
    if (QWidget* t = control({"timelineButton"})) {
        m_ui.click(t);
        long rows = 0;
        // The count is assigned inside the poll, so the last value seen outlives a timeout and
        // reaches the report.
        m_ui.waitFor([&] { return (rows = m_ui.findAll("nameEffectLabel").size()) >= 3; },
                     RoadUi::kShownMs);
        want("timeline rows", rows, 3);
        m_ui.save("18-reopened-timeline");
        if (QWidget* back = control({"backFromTimelineButton"})) m_ui.click(back);
    } else {
        missing += " no timeline button;";
    }
    if (!playAndWrite().empty()) {
        missing += " no Play & Write;";
    } else if (const std::string seen = openTriggerList(); !seen.empty()) {
        missing += " " + seen + ";";
    } else {
        want("trigger cells", m_ui.findAll("CalendarTriggeringCell").size(), 1);
        m_ui.save("19-reopened-triggers");
    }
    return missing.empty() ? std::string() : failure(missing);
}

}  // namespace PlendraRoad
