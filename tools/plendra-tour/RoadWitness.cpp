/*
 * Looks at a program's results from outside it: the store through the sqlite3 tool, a text record
 * line by line, and a card image through mcopy. Store and card commands are built with quote() and
 * go through run(), which hands back output and exit status. number() and table() rest on query(),
 * whose failures come back as text starting with "error: ". Nothing is cached, so a later call
 * sees what was written since.
 */
#include "RoadWitness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace PlendraRoad {

// A frame without values counts as dark.
bool DmxFrame::anyLit() const {
    return std::any_of(values.begin(), values.end(), [](uint8_t v) { return v != 0; });
}

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string RoadWitness::quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string RoadWitness::run(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    // Bounded: a witness answer larger than this is cut.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0 && out.size() < (8u << 20))
        out.append(buffer, n);
    const int result = ::pclose(pipe);
    // A command ended by a signal has no exit code and gives -1, like a pipe that could not be
    // opened.
    if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return out;
}

std::string RoadWitness::query(const std::string& sql) const {
    if (!std::filesystem::exists(m_store)) return "error: no store file " + m_store;
    int status = 0;
    // Error output joins the answer, so a failed query carries the tool's own message. The
    // trailing newlines go because number() accepts nothing after the digits.
    std::string out =
        run("sqlite3 -readonly " + quote(m_store) + " " + quote(sql) + " 2>&1", &status);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return status == 0 ? out : "error: " + out;
}

long RoadWitness::number(const std::string& sql) const {
    const std::string out = query(sql);
    long value = -1;
    const auto [end, ec] = std::from_chars(out.data(), out.data() + out.size(), value);
    // The whole answer must be one number: "12" gives 12, while "12|3", an empty answer or an
    // error text gives -1.
    return ec == std::errc() && end == out.data() + out.size() ? value : -1;
}

std::string RoadWitness::table(const std::string& part) const {
    std::istringstream names(query("SELECT name FROM sqlite_master WHERE type='table'"));
    std::string lower = part;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    std::string name, best;
    while (std::getline(names, name)) {
        std::string l = name;
        std::transform(l.begin(), l.end(), l.begin(), ::tolower);
        // The shortest name holding it: the entity's own table before its link tables.
        if (l.find(lower) != std::string::npos && (best.empty() || name.size() < best.size()))
            best = name;
    }
    return best;
}

namespace {

// The leading space in the tag keeps a key from matching the end of a longer one. In "dmx op=25
// universe=3 data=00ff" the tag for universe is found at 9, its value starts at 19 and ends before
// the space at 20: "3". A value at the line's end runs to that end.
std::string field(const std::string& line, const std::string& key) {
    const std::string tag = " " + key + "=";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return {};
    const size_t start = at + tag.size();
    return line.substr(start, line.find(' ', start) - start);
}

}  // namespace

std::vector<DmxFrame> RoadWitness::frames() const {
    std::vector<DmxFrame> out;
    std::ifstream in(m_record);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("dmx op=25 ", 0) != 0 || field(line, "decrypted") != "1") continue;
        DmxFrame frame;
        const std::string u = field(line, "universe"), hex = field(line, "data");
        const std::string stamp = field(line, "stamp");
        // A missing or unreadable number leaves the frame's defaults, universe -1 and stamp 0.
        std::from_chars(u.data(), u.data() + u.size(), frame.universe);
        std::from_chars(stamp.data(), stamp.data() + stamp.size(), frame.stamp);
        // Two hex digits make one value, "00ff" giving 0 and 255; a single digit left at the end
        // is dropped.
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            uint8_t v = 0;
            std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
            frame.values.push_back(v);
        }
        out.push_back(std::move(frame));
    }
    return out;
}

// Counts raw lines, without the decrypted test frames() makes; a record that cannot be opened
// gives 0.
long RoadWitness::count(const std::string& prefix) const {
    std::ifstream in(m_record);
    std::string line;
    long n = 0;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

bool RoadWitness::decodeCard(NsaShowDecoder::Show& show, std::string& error) const {
    char folder[] = "/tmp/plendra-road-card.XXXXXX";
    if (!::mkdtemp(folder)) {
        error = "no temporary folder";
        return false;
    }
    int status = 0;
    // The pattern is quoted so that mcopy expands it on the card, not the shell on the host.
    const std::string copied = run(
        "mcopy -s -n -i " + quote(m_card) + " '::/Show1/*' " + quote(folder) + " 2>&1", &status);
    const bool ok = status == 0 ? NsaShowDecoder::decodeFolder(folder, show, error)
                                : (error = "mcopy: " + copied, false);
    // The copy goes after decoding, whether that worked or not. With an error code given, a failed
    // removal leaves the result as it is.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return ok;
}

}  // namespace PlendraRoad
