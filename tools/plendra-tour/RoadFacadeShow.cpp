// The façade job's show: written and decoded from the card, each scene replayed on the device,
// written again and every card scene compared with what the device received while it played;
// then the start again with the project's preview on its card.
#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "HardwareLink/Views/PlayWriteSceneCell.h"
#include "RoadFacade.h"
#include "RoadShowMatch.h"
#include "RoadWrite.h"

namespace PlendraRoad {
namespace {

// Steps' channel values strictly between dark and full, and steps that fade in.
struct Crossfade {
    size_t between = 0, fading = 0;
};

// Counts single channel values for one field and whole steps for the other. Two steps holding 0,
// 128, 255 without a fade and 0, 0, 64 with a fade of 500 ms give between = 2 and fading = 1.
Crossfade crossfadeOf(const NsaShowDecoder::Scene& scene) {
    Crossfade c;
    for (const auto& s : scene.steps) {
        if (s.fadeMs > 0) ++c.fading;
        // The comparison adds 1 or 0 per value, so channels fully on or fully off leave the count
        // alone.
        for (uint8_t v : s.values) c.between += v > 0 && v < 255;
    }
    return c;
}

// Stops at the first value above zero. A scene with no steps, or with steps that hold no values,
// counts as dark.
bool lit(const NsaShowDecoder::Scene& scene) {
    for (const auto& s : scene.steps)
        for (uint8_t v : s.values)
            if (v) return true;
    return false;
}

}  // namespace

// An empty string means success, as for the other checks here; the text of playAndWrite is handed
// on after the pause, which runs in either case.
std::string FacadeRoad::showPlayWrite() {
    closePopovers();
    const std::string seen = playAndWrite();
    m_ui.pause(500);
    return seen;
}

// Shared by the two checks that need a fresh card. The show may be used only when the returned
// string is empty, since the earlier returns come before anything is decoded into it.
std::string FacadeRoad::writeAndDecode(NsaShowDecoder::Show& show, const char* picture) {
    if (const std::string seen = showPlayWrite(); !seen.empty()) return seen;
    const RoadWrite::Seen seen = RoadWrite::watch(m_ui, control({"writeAllButton"}));
    // Saved before Ok is clicked, so the picture shows the screen as the write left it.
    m_ui.save(picture);
    if (QWidget* ok = control({}, {"Ok", "OK"})) m_ui.click(ok);
    closePopovers();
    // The outcome is judged after the popovers are closed, so a failed write leaves none of them
    // open for the next check.
    if (!seen.ended) return failure("Write All did not end within 120 s");
    if (!seen.said.contains(QStringLiteral("success"), Qt::CaseInsensitive))
        return "the write ended with \"" + seen.said.toStdString() + "\"";
    // Asked for after the write, so the app's own message is checked even in a run without a card
    // image.
    if (!m_witness.hasCard()) return "no card image given (PLENDRA_ROAD_CARD)";
    std::string error;
    if (!m_witness.decodeCard(show, error)) return "the card's show does not decode: " + error;
    return {};
}

std::string FacadeRoad::writeAllDecodes() {
    NsaShowDecoder::Show show;
    if (std::string seen = writeAndDecode(show, "f22-write-ended"); !seen.empty()) return seen;
    std::string seen;
    // Duplicates collapse here, so the size is the number of different zones the scenes really
    // use.
    std::set<unsigned> zones;
    for (const auto& [number, scene] : show.sceneFiles) {
        const Crossfade c = crossfadeOf(scene);
        zones.insert(scene.zone);
        std::printf(
            "road: info card scene %u \"%s\" zone %u channels %u+%zu, %zu steps, %zu fading, "
            "%zu values between dark and full\n",
            number, scene.name.c_str(), scene.zone, scene.firstChannel,
            scene.steps.empty() ? size_t(0) : scene.steps[0].values.size(), scene.steps.size(),
            c.fading, c.between);
        if (!lit(scene))
            seen += "scene " + std::to_string(number) + " \"" + scene.name + "\" is dark; ";
        // The Rainbows (each area's first scene) were given a fade: it crosses between colours.
        if (scene.name == "Scene 1" && c.fading == 0 && c.between == 0)
            seen += "scene " + std::to_string(number) + " (a Rainbow with fade " + m_shownFade +
                    ") holds pure colours only, no cross-fade in " +
                    std::to_string(scene.steps.size()) + " steps; ";
    }
    std::printf("road: info card show \"%s\" zones=%u scenes=%zu\n", show.name.c_str(), show.zones,
                show.sceneFiles.size());
    // Both counts are needed: a show may state 2 zones while its scenes all sit in one, which
    // gives 2 and 1 and is reported.
    if (show.zones != 2 || zones.size() != 2)
        seen += "the show holds " + std::to_string(show.zones) + " zones and scenes in " +
                std::to_string(zones.size()) + " (want the two areas); ";
    if (show.sceneFiles.size() != 3)
        seen += std::to_string(show.sceneFiles.size()) + " scene files (want 3); ";
    // Findings are gathered rather than returned one at a time, so a single run names every scene
    // that is wrong.
    return seen;
}

std::string FacadeRoad::replayEachScene() {
    if (const std::string seen = showPlayWrite(); !seen.empty()) return seen;
    if (!m_witness.hasRecord()) return "no emulator record given (PLENDRA_ROAD_RECORD)";
    // Filled again below and read by writtenEqualsPlayed, which therefore has to run after this
    // check.
    m_played.clear();
    // The tablet lists every area's scenes; the phone one area's, chosen under its ▾ button.
    const int areas = m_settings.phone ? 2 : 1;
    // Returns true at once on the tablet. On the phone it opens the area list and picks the row,
    // and false means the button, the list or that row was not there.
    const auto showArea = [this](int area) {
        if (!m_settings.phone) return true;
        // The play and write list's own button, not the canvas's area title.
        QWidget* screen = m_ui.find("PlayWriteViewControllerPhone");
        QWidget* button = screen ? screen->findChild<QWidget*>("areaButton") : nullptr;
        if (!button || !m_ui.click(button)) return false;
        QTableWidget* list = nullptr;
        // The pointer is set inside the condition, so it is still null after a timeout and the
        // test below catches that.
        m_ui.waitFor(
            [&] { return (list = m_ui.find<QTableWidget>("PlayWriteSelectAreaViewController")); },
            RoadUi::kShownMs);
        if (!list || area >= list->rowCount()) return false;
        m_ui.clickRow(list, area);
        m_ui.pause(600);
        return true;
    };
    // Each area plays a scene of its own: every one playing is ended first, so that a recording
    // holds only the scene tapped and a tap never lands on a scene already playing.
    const auto endEveryScene = [&] {
        // On the phone this leaves the last area it could open on show, so the caller must choose
        // its own area again and fetch the cells anew.
        for (int b = 0; b < areas; ++b) {
            if (!showArea(b)) continue;
            for (QWidget* w : m_ui.findAll("PlayWriteSceneCell")) {
                auto* cell = dynamic_cast<Plendra::PlayWriteSceneCell*>(w);
                // A tap toggles a scene, so tapping an idle cell here would start it instead of
                // ending it.
                if (!cell || !cell->isPlaySelected()) continue;
                auto* label = cell->findChild<QLabel*>();
                m_ui.click(label ? static_cast<QWidget*>(label) : cell);
                m_ui.pause(300);
            }
        }
        m_ui.pause(500);
    };
    // The cells in the order the list shows them: the order widgets are found in is not, and
    // the phone rebuilds its list whenever another area is chosen.
    const auto sceneCells = [this] {
        QList<QWidget*> found = m_ui.findAll("PlayWriteSceneCell");
        std::sort(found.begin(), found.end(), [](QWidget* x, QWidget* y) {
            const QPoint p = x->mapToGlobal(QPoint(0, 0)), q = y->mapToGlobal(QPoint(0, 0));
            // Sorts by row, then by column within a row: cells at x,y of 300,10 and 20,80 and
            // 10,10 come out as 10,10 then 300,10 then 20,80.
            return std::pair(p.y(), p.x()) < std::pair(q.y(), q.x());
        });
        return found;
    };
    QList<QWidget*> cells;
    size_t total = 0;
    for (int a = 0; a < areas; ++a)
        if (showArea(a)) total += size_t(sceneCells().size());
    // Checked before the first tap, so a short list ends the check with nothing played.
    if (total < 3)
        return failure("Play & Write shows " + std::to_string(total) + " scenes (want 3)");
    // Twice round: the second pass plays every scene after another has played.
    std::string seen;
    // Runs on through both passes and all areas. With three scenes the first pass takes 0 to 2 and
    // the second 3 to 5, so two areas may each have a scene of the same name without sharing a
    // key.
    size_t index = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int a = 0; a < areas; ++a) {
            if (!showArea(a)) break;
            cells = sceneCells();
            for (qsizetype i = 0; i < cells.size(); ++i, ++index) {
                endEveryScene();
                if (!showArea(a)) break;
                // Ending the scenes and choosing the area may have rebuilt the list, so the cells
                // fetched before the loop can no longer be relied on, and the new list may be
                // shorter.
                cells = sceneCells();
                if (i >= cells.size()) break;
                // The name of the cell tapped, read once the list has settled.
                auto* label = cells[i]->findChild<QLabel*>();
                const std::string name = label ? label->text().toStdString() : std::to_string(i);
                // Marks the end of the record before the tap; what lies beyond it afterwards
                // belongs to this scene. With 120 frames before and 300 after, the last 180 are
                // taken.
                const size_t before = m_witness.frames().size();
                m_ui.click(label ? static_cast<QWidget*>(label) : cells[i]);
                m_ui.pause(5000);
                auto frames = m_witness.frames();
                // The lower bound is clamped so that a record shorter than the mark gives an empty
                // range, not an iterator past the end.
                std::vector<DmxFrame> since(frames.begin() + long(std::min(before, frames.size())),
                                            frames.end());
                // Grabbed while the scene is still playing, since the next round ends it.
                const long coloured = canvas() ? colouredPixels(m_ui.grab(canvas())) : 0;
                // Frames as texts: gcc 12 at -O3 misreads the byte vectors' comparison.
                std::set<std::string> distinct;
                size_t litFrames = 0;
                for (const DmxFrame& f : since) {
                    distinct.emplace(f.values.begin(), f.values.end());
                    litFrames += f.anyLit();
                }
                const std::string what = "pass " + std::to_string(pass + 1) + " area " +
                                         std::to_string(a + 1) + " scene " + std::to_string(i + 1) +
                                         " \"" + name + "\"";
                std::printf(
                    "road: info replay %s: %zu frames, %zu lit, %zu distinct, canvas %ld "
                    "coloured\n",
                    what.c_str(), since.size(), litFrames, distinct.size(), coloured);
                // The first pass is only printed: it is neither judged nor stored, though the loop
                // still advances the index.
                if (pass == 0) continue;
                m_ui.save(
                    ("f23-replay-" + std::to_string(a + 1) + "-" + std::to_string(i + 1)).c_str());
                // At most one of these three findings is given, the most basic first. The canvas
                // is judged on its own below, as it can fail while the device is served well.
                if (since.empty())
                    seen += what + ": no frame reached the device; ";
                else if (litFrames == 0)
                    seen += what + ": every frame the device got is dark; ";
                else if (distinct.size() < 2)
                    seen += what + ": the device got one frame " + std::to_string(since.size()) +
                            " times; ";
                if (coloured < 50)
                    seen += what + ": the canvas shows " + std::to_string(coloured) +
                            " coloured pixels; ";
                // Moved from last, after the messages above have used its size. A scene with
                // findings is stored too.
                m_played[std::to_string(index) + ":" + name] = std::move(since);
            }
        }
    // A tap on the playing scene ends it.
    endEveryScene();
    return seen.empty() ? seen : failure(seen);
}

std::string FacadeRoad::minimapShowsLights() {
    if (const std::string seen = showPlayWrite(); !seen.empty()) return seen;
    QWidget* scene = nullptr;
    // Takes the first cell in the order widgets are found, as any scene will do here.
    for (QWidget* w : m_ui.findAll("PlayWriteSceneCell"))
        if (!scene) scene = w;
    if (!scene) return failure("Play & Write shows no scene");
    auto* label = scene->findChild<QLabel*>();
    m_ui.click(label ? static_cast<QWidget*>(label) : scene);
    m_ui.pause(1500);
    QWidget* panel = m_ui.find("miniView");
    auto* picture = m_ui.find<QLabel>("miniFixturesView");
    std::string seen;
    // The canvas is required as well, because its width is the divisor of the scale below.
    if (!panel || !picture || picture->pixmap().isNull() || !canvas()) {
        seen = "Play & Write shows no minimap picture";
    } else {
        // Each fixture's place in the picture, which is the canvas scaled.
        const double scale = picture->width() / double(canvas()->width());
        int outside = 0;
        for (const Shown& s : shownFixtures()) {
            // Scales the fixture's rectangle, then shifts it by the picture's own offset. With a
            // canvas 1000 wide and a picture 200 wide at 10,5 the scale is 0.2, and a 50 x 50
            // fixture at 300,100 lands at 70,25 as 10 x 10.
            const QRect at(
                picture->geometry().topLeft() + (QPointF(s.rect.topLeft()) * scale).toPoint(),
                (QSizeF(s.rect.size()) * scale).toSize());
            // The whole rectangle must fit, so a fixture cut by the panel's edge counts as
            // outside.
            outside += !panel->rect().contains(at);
        }
        const long coloured = colouredPixels(m_ui.grab(panel));
        std::printf("road: info minimap %dx%d, picture at %d,%d scale %.3f, %ld coloured\n",
                    panel->width(), panel->height(), picture->x(), picture->y(), scale, coloured);
        if (outside) seen += std::to_string(outside) + " fixtures lie outside the minimap; ";
        if (coloured < 50)
            seen += "the minimap shows " + std::to_string(coloured) + " coloured pixels; ";
    }
    // The second tap ends the scene, and it is made even when something was found, so the next
    // check does not start with it playing.
    m_ui.click(label ? static_cast<QWidget*>(label) : scene);
    m_ui.pause(300);
    return seen.empty() ? seen : failure(seen);
}

std::string FacadeRoad::writtenEqualsPlayed() {
    NsaShowDecoder::Show show;
    if (std::string seen = writeAndDecode(show, "f24-write-ended"); !seen.empty()) return seen;
    // With nothing recorded there is nothing to compare, and passing would claim a match that was
    // not tested.
    if (m_played.empty()) return "no scene was played (see play-and-write-replays)";
    return writtenAgainstPlayed(show, m_played, m_witness);
}

std::string FacadeRoad::cardShowsPreview() {
    if (!m_ui.waitFor([this] { return m_ui.find("ProjectList"); }, 15000))
        return failure("no project list after the restart");
    // The result is not tested: if the overlay stays, the search for the preview below still
    // decides.
    m_ui.waitFor([this] { return !m_ui.find("LoadingOverlay"); }, 20000);
    QWidget* preview = nullptr;
    m_ui.waitFor(
        [&] {
            // Searched afresh on each poll, since cards may appear late. The label must equal the
            // project's name exactly, and a matching card without a preview keeps the wait going.
            for (QWidget* c : m_ui.findAll("projectCard"))
                for (auto* l : c->findChildren<QLabel*>())
                    if (l->text() == QString::fromStdString(m_project))
                        preview = c->findChild<QWidget*>(QStringLiteral("previewView"));
            return preview != nullptr;
        },
        10000);
    if (!preview) return failure("no card named \"" + m_project + "\" with a preview");
    const QImage picture = m_ui.grab(preview);
    std::set<QRgb> colours;
    // Every second pixel both ways is enough to count colours: 400 x 200 reads 20,000 of 80,000
    // pixels.
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
    std::printf("road: info the card's preview %dx%d shows %zu colours\n", picture.width(),
                picture.height(), colours.size());
    // One or two colours count as empty, such as a plain ground with a single line colour.
    if (colours.size() < 3)
        return "the project's card shows an empty preview (" + std::to_string(colours.size()) +
               " colours in " + std::to_string(picture.width()) + " x " +
               std::to_string(picture.height()) + ")";
    return {};
}

std::string FacadeRoad::reopenedHoldsJob() {
    std::string missing;
    // Adds a text only on a mismatch, so one run lists every count that differs and an empty
    // result means all agree.
    auto want = [&](const char* what, long seen, long wanted) {
        if (seen != wanted)
            missing += std::string(" ") + what + " " + std::to_string(seen) + " (want " +
                       std::to_string(wanted) + ");";
    };
    const long fixtures = kRgbw + kRgb + kMatrices + 1;
    want("stored fixtures", storeCount("fixture"), fixtures);
    want("stored areas", storeCount("area"), 2);
    want("stored scenes", storeCount("scene"), 3);
    want("stored groups", storeCount("group"), 1);
    want("stored triggers", storeCount("calendartrigger"), 1);
    m_ui.pause(500);
    // The same total is asked of the canvas as of the store, so fixtures that were stored but not
    // drawn again are noticed.
    want("fixtures on the canvas", long(shownFixtures().size()), fixtures);
    return missing.empty() ? std::string() : failure(missing);
}

}  // namespace PlendraRoad
