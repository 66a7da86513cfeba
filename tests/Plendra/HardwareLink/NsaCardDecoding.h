#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace Plendra::PlayWriteTest {

// The show files of a card image's "Show1", copied out with mtools into `folder` and read by
// the test support's own NSA decoder: one JSON summary (or the decoder's complaint).
inline std::string decodedCardShow(const std::string& image, const std::string& folder) {
    bool ok = false;
    runTool("rm -rf " + Qor_FatImage::quote(folder) + " && mkdir " + Qor_FatImage::quote(folder));
    Qor_FatImage::mtools("mcopy -s -n", image, "'::/Show1/*' " + Qor_FatImage::quote(folder), &ok);
    EXPECT_TRUE(ok);
    return runTool("python3 " +
                       Qor_FatImage::quote(std::string(QOR_SOURCE_DIR) +
                                           "/tests/common/StandAlone/Nsa/nsa_decode.py") +
                       " " + Qor_FatImage::quote(folder) + " 2>&1",
                   &ok);
}

// What python's json module reads from a decoder summary: a Python expression over it as
// `s`, printed. `file` is where the summary is put for python.
inline std::string querySummary(const std::string& json, const std::string& expression,
                                const std::string& file) {
    Qor_ToolRunner::writeFile(file, Qor_ToolRunner::Bytes(json.begin(), json.end()));
    return runTool("python3 -c " +
                   Qor_FatImage::quote("import json,sys; s=json.load(open(sys.argv[1])); print(" +
                                       expression + ")") +
                   " " + Qor_FatImage::quote(file) + " 2>&1");
}

}  // namespace Plendra::PlayWriteTest
