// The written show's scenes against their live recordings: which channels each is compared on,
// read from the store, and what the comparison found.
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "RoadShowMatch.h"

namespace PlendraRoad {
namespace {

// The sqlite3 tool's rows: the leading number fields, then the rest of the row as text.
struct Row {
    // Fields beyond the number asked for stay 0.
    long numbers[4] = {};
    std::string text;
};

// With numbers = 3 the line "2|17|6|Blue|Sky" gives 2, 17, 6 and the text "Blue|Sky". A name may
// therefore hold a bar, but it has to be the last column of the query.
std::vector<Row> rows(const RoadWitness& witness, const std::string& sql, size_t numbers) {
    std::vector<Row> out;
    std::istringstream lines(witness.query(sql));
    for (std::string line; std::getline(lines, line);) {
        Row row;
        size_t at = 0;
        for (size_t i = 0; i < numbers && i < 4; ++i) {
            const size_t bar = line.find('|', at);
            // Without a further bar the rest of the line is the field, and `at` moves to the
            // line's end, so later numbers read 0 and the text is empty.
            row.numbers[i] = std::strtol(line.substr(at, bar - at).c_str(), nullptr, 10);
            at = bar == std::string::npos ? line.size() : bar + 1;
        }
        row.text = line.substr(std::min(at, line.size()));
        out.push_back(std::move(row));
    }
    return out;
}

// The k-th area's number and a fixture's channel count (its channels times its cells).
std::string zoneOf(const std::string& area) {
    // Counts the areas with a lower id, so ids 3, 7 and 9 become 0, 1 and 2 whatever gaps
    // deletions left. The result is compared with the zone number in the card's scene.
    return "(SELECT count(*) FROM TessaroArea b WHERE b.id < " + area + ")";
}
// Refers to the fixture as f, so every query using it must give TessaroFixture that alias. A
// fixture stored with 0 rows or columns counts as one cell; 5 channels in 2 rows of 3 columns make
// 30.
constexpr const char* kChannelsOf =
    "(SELECT count(*) FROM TessaroChannel c WHERE c.fixture=f.id) * max(f.rows, 1) * "
    "max(f.columns, 1)";

// Brings the mask to two universes of 512 and keeps the marks already set. Channels outside are
// dropped: first 1020 with count 8 marks 1020 to 1023.
void mark(std::vector<bool>& mask, long first, long count, bool value) {
    mask.resize(1024, false);
    // The stored address counts through both universes already.
    for (long c = std::max(0L, first); c < first + count && c < 1024; ++c) mask[size_t(c)] = value;
}

// Channels outside the values count as dark, so a fixture beyond the scene's range on the card
// reads as unlit there.
bool litIn(const std::vector<uint8_t>& values, long first, long count) {
    for (long c = std::max(0L, first); c < first + count && c < long(values.size()); ++c)
        if (values[size_t(c)]) return true;
    return false;
}

// Where the fixtures of a fire are lit on one side and dark all along on the other.
std::string drawnDifferences(const NsaShowDecoder::Scene& scene, const SceneChannels& channels,
                             const std::vector<DmxFrame>& frames, const SceneMatch& match) {
    const LiveTicks ticks = liveTicks(frames);
    std::string seen;
    for (const auto& [first, count] : channels.drawn) {
        bool live = false, card = false;
        // Starts at the matched offset, because light from before the card's first step does not
        // belong to this scene; one lit tick settles it.
        for (size_t k = size_t(std::max(0L, match.offset)); k < ticks.size() && !live; ++k)
            live = litIn(ticks[k].values, first, count);
        // The card's channel c is live channel c - base.
        const long onCard = first + match.base - long(scene.firstChannel);
        // The steps' own values are enough, as a fade between two dark steps stays dark. With
        // firstChannel 21 and base 1, live channel 20 is looked up at index 20 + 1 - 21 = 0.
        for (const auto& step : scene.steps)
            if ((card = litIn(step.values, onCard, count))) break;
        if (live != card)
            seen += "the fixture at channel " + std::to_string(first) + " (fire) is " +
                    (live ? "lit live but dark on the card" : "dark live but lit on the card") +
                    "; ";
    }
    return seen;
}

}  // namespace

// Three queries that build on each other: the patched channels of each area, a copy of that mask
// for each scene, then the fire fixtures taken out of the scene's copy. The fire query has to come
// last, or the copy would put its channels back.
ComparedChannels comparedChannels(const RoadWitness& witness) {
    std::map<unsigned, std::vector<bool>> zones;
    for (const Row& r : rows(witness,
                             "SELECT " + zoneOf("f.area") + ", f.address, " + kChannelsOf +
                                 " FROM TessaroFixture f WHERE f.patching=1",
                             3))
        mark(zones[unsigned(r.numbers[0])], r.numbers[1], r.numbers[2], true);
    ComparedChannels out;
    // An area without patched fixtures gives its scenes an empty mask here, which
    // writtenAgainstPlayed() must not hand on as it is.
    for (const Row& r : rows(
             witness,
             "SELECT " + zoneOf("s.area") + ", s.name FROM TessaroScene s WHERE s.area IS NOT NULL",
             1))
        out[{unsigned(r.numbers[0]), r.text}].exact = zones[unsigned(r.numbers[0])];
    // Fire, 13.
    for (const Row& r :
         rows(witness,
              "SELECT DISTINCT " + zoneOf("s.area") + ", f.address, " + kChannelsOf +
                  ", s.name FROM TessaroLayer l JOIN TessaroScene s ON l.scene = s.id JOIN "
                  "TessaroFixture_layer x ON x.member = l.id JOIN TessaroFixture f ON f.id = "
                  "x.owner WHERE f.patching=1 AND l.type = 13",
              3)) {
        auto& channels = out[{unsigned(r.numbers[0]), r.text}];
        // Clears only this scene's copy, so the same fixture is still compared exactly in the
        // area's other scenes.
        mark(channels.exact, r.numbers[1], r.numbers[2], false);
        channels.drawn.emplace_back(r.numbers[1], r.numbers[2]);
    }
    return out;
}

std::string writtenAgainstPlayed(const NsaShowDecoder::Show& show,
                                 const std::map<std::string, std::vector<DmxFrame>>& played,
                                 const RoadWitness& witness) {
    const ComparedChannels compared = comparedChannels(witness);
    std::string seen;
    for (const auto& [number, scene] : show.sceneFiles) {
        const auto found = compared.find({scene.zone, scene.name});
        const SceneChannels channels = found == compared.end() ? SceneChannels{} : found->second;
        // To matchScene() an empty mask means compare everything. A scene with nothing to compare
        // gets a full-length mask of false instead.
        const std::vector<bool> none(1024, false);
        const std::vector<bool>& exact = channels.exact.empty() ? none : channels.exact;
        // The recordings of scenes of that name: the one that agrees best is this scene's.
        SceneMatch best;
        // Also tells whether a recording of that name was found at all, since a best share of 0
        // could come from a poor match too.
        std::string from;
        for (const auto& [key, frames] : played) {
            // Cuts at the first colon, the one after the number, so a scene name may hold colons
            // itself.
            if (key.substr(key.find(':') + 1) != scene.name) continue;
            const SceneMatch m = matchScene(scene, liveTicks(frames), exact);
            // On an equal share the recording met first stays, in the text order of the keys.
            if (!from.empty() && m.share() <= best.share()) continue;
            best = m, from = key;
        }
        const std::string what = "scene " + std::to_string(number) + " \"" + scene.name + "\"";
        // With no channel marked every tick counts as agreeing, so this count, not the share,
        // shows that nothing was compared.
        const long compares = long(std::count(exact.begin(), exact.end(), true));
        std::printf(
            "road: info %s against live %s on %ld channels (%zu fixtures of a fire by their light "
            "only): %zu of %zu ticks agree (offset %ld, base %d)%s%s%s\n",
            what.c_str(), from.c_str(), compares, channels.drawn.size(), best.matching, best.frames,
            best.offset, best.base,
            best.firstMismatch.empty() ? "" : "; first: ", best.firstMismatch.c_str(),
            best.laterMismatches.c_str());
        // The order of the cases matters: nothing to compare comes before the match result, which
        // would look perfect, and a late start comes before single ticks that differ. An offset of
        // 5 ticks, 200 ms, still passes; 6 is reported as 240 ms.
        if (compares == 0 && channels.drawn.empty())
            seen += what + ": none of its channels can be compared; ";
        else if (from.empty())
            seen += what + " was never played; ";
        else if (best.offset > 5)
            seen += what + ": the device shows its card steps only from " +
                    std::to_string(best.offset * 40) + " ms after the tap (" +
                    std::to_string(best.matching) + " of " + std::to_string(best.frames) +
                    " ticks agree from there); ";
        else if (best.frames == 0 || best.matching < best.frames)
            seen += what + ": " + std::to_string(best.matching) + " of " +
                    std::to_string(best.frames) + " live ticks agree with the card" +
                    (best.firstMismatch.empty() ? "" : " (first: " + best.firstMismatch + ")") +
                    "; ";
        // Checked apart from the cases above, so a scene can report both differing ticks and a
        // fire fixture. It uses the offset and base of the best match, and `from` is a key of
        // `played` whenever it is not empty.
        if (!from.empty())
            if (const std::string drawn = drawnDifferences(scene, channels, played.at(from), best);
                !drawn.empty())
                seen += what + ": " + drawn;
    }
    return seen;
}

}  // namespace PlendraRoad
