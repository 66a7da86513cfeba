#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/Nsa/NsaShowDecoder.h"

namespace PlendraRoad {

// One live DMX frame as the emulated device recorded it.
struct DmxFrame {
    int universe = -1;
    // The sender's millisecond clock when the frame left (the datagram's stamp).
    uint64_t stamp = 0;
    std::vector<uint8_t> values;
    bool anyLit() const;
};

// Witnesses outside the program: the store file read with the sqlite3 tool, the emulated
// device's record of what it received, and the show on its card copied off with mtools.
class RoadWitness {
public:
    RoadWitness(std::string storeFile, std::string record, std::string cardImage)
        : m_store(std::move(storeFile)),
          m_record(std::move(record)),
          m_card(std::move(cardImage)) {}

    // The sqlite3 tool's answer to a read-only query; "error: ..." when it failed.
    std::string query(const std::string& sql) const;
    // A single number the query answers, -1 when it answered none.
    long number(const std::string& sql) const;
    // The table of the store whose name holds `part` (case-insensitive), "" when none.
    std::string table(const std::string& part) const;

    bool hasRecord() const { return !m_record.empty(); }
    // Every decrypted live frame recorded so far.
    std::vector<DmxFrame> frames() const;
    // Lines of the record starting with `prefix`.
    long count(const std::string& prefix) const;

    bool hasCard() const { return !m_card.empty(); }
    // The show folder on the card decoded; the error in `error` otherwise.
    bool decodeCard(NsaShowDecoder::Show& show, std::string& error) const;

    // A command's standard output, its exit status in `status`.
    static std::string run(const std::string& command, int* status = nullptr);
    static std::string quote(const std::string& text);

private:
    std::string m_store, m_record, m_card;
};

}  // namespace PlendraRoad
