// The readers of server bodies and tokens over malformed and mutated input: a clear
// error, never a crash.
#include "Production/Server/Qor_ProductionReply.h"

#include <gtest/gtest.h>

#include <random>

#include "Production/Procedure/Qor_OrbDeviceProducer.h"

namespace {

// The two readers differ in strictness. readProductionInfo must refuse every document here, while
// readDemoShows accepts a well-formed one without shows and returns an empty list.
TEST(ProductionReply, MalformedDocumentsAreCommunicationErrors) {
    const char* const documents[] = {
        "",
        "<INFO>",
        "<?xml version=\"1.0\"?><INFO><FIRMWARES><F><TYPE>",
        "<!DOCTYPE INFO SYSTEM \"file:///etc/passwd\"><INFO><FIRMWARES/></INFO>",
        "<OTHER><FIRMWARES/></OTHER>",
        "<INFO/>",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        std::string version;
        uint64_t date = 0;
        EXPECT_FALSE(Qor_ProductionReply::readProductionInfo(document, "GRENDLEW1", version, date));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationErrorWithServer);
        std::vector<Qor_ProductionReply::DemoShow> shows;
        // True for the last two documents, which are complete XML. The empty, truncated and
        // DOCTYPE ones must be refused by both readers.
        const bool otherRoot = std::string(document).find("<OTHER>") != std::string::npos ||
                               std::string(document) == "<INFO/>";
        EXPECT_EQ(Qor_ProductionReply::readDemoShows(document, shows), otherRoot);
        EXPECT_TRUE(shows.empty());
    }
}

// Random bytes and mutations of good bodies and tokens, bounded in number.
TEST(ProductionReply, MutatedInputStaysInTheErrorPath) {
    const std::string seeds[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><INFO><FIRMWARES><F><DATE>1</DATE>"
        "<TYPE>GRENDLEW1</TYPE><VERSION>1.0</VERSION></F></FIRMWARES></INFO>",
        "<root><s><id>1</id><name>a</name><selected>true</selected></s></root>",
        "ERROR:77:message",
        std::string(160, 'A'),
    };
    // A fixed seed makes each run use the same sequence, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string body = seeds[round % 4];
        const int edits = 1 + int(random() % 8);
        // Erasing can empty the body, and the check then ends the edits before the modulo by size
        // would divide by zero.
        for (int e = 0; e < edits && !body.empty(); ++e) {
            const size_t at = random() % body.size();
            switch (random() % 3) {
                case 0:
                    body[at] = char(random());
                    break;
                case 1:
                    // erase stops at the end of the string, so a count that reaches past it is
                    // allowed.
                    body.erase(at, 1 + random() % 4);
                    break;
                default:
                    body.insert(at, 1, char(random()));
            }
        }
        std::string version;
        uint64_t date = 0;
        // The results are ignored, since a mutated body may still be valid; what counts is that
        // the readers return.
        Qor_ProductionReply::readProductionInfo(body, "GRENDLEW1", version, date);
        std::vector<Qor_ProductionReply::DemoShow> shows;
        Qor_ProductionReply::readDemoShows(body, shows);
        Qor_ProductionReply::setServerError("ERROR:" + body);
        Qor_OrbDeviceProducer::Token head;
        std::vector<uint8_t> keyBlock, image;
        if (Qor_OrbDeviceProducer::extractFirmwareToken(body, head, keyBlock, image)) {
            // The parts must fit into the input beside 116 other bytes: an uncut body of 160
            // leaves at most 44 for key block and image together.
            EXPECT_LE(keyBlock.size() + image.size() + 116, body.size());
        } else {
            // setServerError ran just before, so InvalidArgument shows that the refusal set its
            // own error.
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
        }
    }
}

}  // namespace
