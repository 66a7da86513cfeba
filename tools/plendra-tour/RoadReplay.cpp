// The first start's check of the written show: every scene of Play & Write tapped in turn and
// recorded from the device, then, once Write All has written them, each card scene compared
// with what the device received while it played.
#include <QLabel>
#include <algorithm>
#include <cstdio>

#include "HardwareLink/Views/PlayWriteSceneCell.h"
#include "Road.h"
#include "RoadShowMatch.h"

namespace PlendraRoad {
namespace {

Plendra::PlayWriteSceneCell* sceneCell(QWidget* w) {
    return dynamic_cast<Plendra::PlayWriteSceneCell*>(w);
}

}  // namespace

// The click goes to the cell's first label when it has one, else to the cell itself; false means
// the click was not made.
bool Road::tapScene(QWidget* cell) {
    auto* label = cell->findChild<QLabel*>();
    return m_ui.click(label ? static_cast<QWidget*>(label) : cell);
}

// Cells that are not selected for play are left alone, since a tap on one of those would start it.
void Road::endPlayingScenes() {
    for (QWidget* w : m_ui.findAll("PlayWriteSceneCell"))
        if (auto* cell = sceneCell(w); cell && cell->isPlaySelected()) {
            tapScene(cell);
            m_ui.pause(300);
        }
    m_ui.pause(500);
}

// Leaves one recording per scene and pass in m_playedScenes, which writtenAsPlayed() needs
// afterwards; an early return because of a missing record leaves the old recordings in place.
std::string Road::scenesReplayed() {
    closePopovers();
    if (const std::string seen = playAndWrite(); !seen.empty()) return seen;
    if (!m_witness.hasRecord()) return "no emulator record given (PLENDRA_ROAD_RECORD)";
    m_playedScenes.clear();
    const qsizetype count = m_ui.findAll("PlayWriteSceneCell").size();
    if (count == 0) return failure("Play & Write shows no scene");
    std::string seen;
    // Twice round: the second time each scene plays after another one has.
    for (int pass = 0; pass < 2; ++pass)
        for (qsizetype i = 0; i < count; ++i) {
            endPlayingScenes();
            // Looked up afresh for every tap, so no cell pointer is kept across the pauses; if
            // fewer cells show than at the start, the pass ends early.
            const auto cells = m_ui.findAll("PlayWriteSceneCell");
            if (i >= cells.size()) break;
            auto* label = cells[i]->findChild<QLabel*>();
            const std::string name = label ? label->text().toStdString() : std::to_string(i);
            // Taken before the tap, so the frames that the tap itself causes fall into this
            // scene's recording.
            const size_t before = m_witness.frames().size();
            tapScene(cells[i]);
            // At 40 ms a tick this gives about 130 ticks, more than the 100 start offsets
            // matchScene() tries by default.
            m_ui.pause(5200);
            const auto frames = m_witness.frames();
            // The smaller of the two counts keeps the start inside the list if the record has
            // become shorter; the recording is then empty and counts as unlit.
            std::vector<DmxFrame> since(frames.begin() + long(std::min(before, frames.size())),
                                        frames.end());
            const auto lit = std::count_if(since.begin(), since.end(),
                                           [](const DmxFrame& f) { return f.anyLit(); });
            std::printf("road: info replay %d of \"%s\": %zu frames, %ld lit\n", pass + 1,
                        name.c_str(), since.size(), long(lit));
            if (lit == 0) seen += "\"" + name + "\" sent no lit frame; ";
            // The number keeps scenes of one name and both passes apart: with 6 scenes, the third
            // one in the second pass gets 1 * 6 + 2, so "8:name".
            m_playedScenes[std::to_string(pass * count + i) + ":" + name] = std::move(since);
        }
    endPlayingScenes();
    return seen.empty() ? seen : failure(seen);
}

// Needs scenesReplayed() to have run first, as the card is compared with the recordings it kept.
std::string Road::writtenAsPlayed() {
    if (!m_witness.hasCard()) return "no card image given (PLENDRA_ROAD_CARD)";
    if (m_playedScenes.empty()) return "no scene was played (see scenes-replayed)";
    NsaShowDecoder::Show show;
    std::string error;
    if (!m_witness.decodeCard(show, error)) return "the card's show does not decode: " + error;
    return writtenAgainstPlayed(show, m_playedScenes, m_witness);
}

}  // namespace PlendraRoad
