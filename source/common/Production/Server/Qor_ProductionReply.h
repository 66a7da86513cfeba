#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Readers of the production server's reply bodies. Bodies come from outside: every
// reader bounds its work by the body and reports a malformed one as a communication
// error (77), never by a crash.
class Qor_ProductionReply {
public:
    struct DemoShow {
        int32_t id = 0;
        std::string name;
        bool selected = false;
    };

    // "ERROR:" code ":" message as the last error; a code outside the library's
    // table (0 to 197) or no number gives 77.
    static void setServerError(const std::string& body);
    // A login reply: a leading decimal integer, 0 for anything else.
    static long readLoginReply(const std::string& body);
    // The released firmware of a model in a production-information document: false
    // with 77 for a document of another form, with 28 when no entry names the model.
    static bool readProductionInfo(const std::string& document, const std::string& model,
                                   std::string& version, uint64_t& date);
    // The demo-show list payload; false with 77 when it is no XML document. A root
    // other than "root" gives an empty list.
    static bool readDemoShows(const std::string& payload, std::vector<DemoShow>& shows);
};
