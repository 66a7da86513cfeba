#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Production/Server/Qor_ProductionReply.h"

// Production server reply bodies: error replies, login replies, the production
// information and the demo-show list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    Qor_ProductionReply::setServerError("ERROR:" + body);
    (void)Qor_ProductionReply::readLoginReply(body);
    std::string version;
    uint64_t date = 0;
    Qor_ProductionReply::readProductionInfo(body, "GRENDLEW1", version, date);
    std::vector<Qor_ProductionReply::DemoShow> shows;
    Qor_ProductionReply::readDemoShows(body, shows);
    return 0;
}
