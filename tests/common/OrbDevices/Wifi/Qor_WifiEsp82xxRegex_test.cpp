// The driver's nine reply expressions give the same groups in the host's std::regex as in
// node's own ECMAScript engine, over matching, near and damaged lines.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "support/Qor_ToolRunner.h"

using W = Qor_WifiEsp82xx;

namespace {

std::string hex(const std::string& text) {
    return Qor_ToolRunner::toHex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// "-" for no match, else every group (unmatched ones as "~") in hex, comma separated.
std::string groups(const std::string& pattern, const std::string& input) {
    std::smatch match;
    const std::regex expression(pattern, std::regex::ECMAScript);
    if (!std::regex_search(input, match, expression)) return "-";
    std::string line;
    for (size_t i = 0; i < match.size(); ++i) {
        if (i) line += ",";
        line += match[i].matched ? hex(match[i].str()) : "~";
    }
    return line;
}

const char* NodeScript = R"(
const fs = require('fs');
const text = (h) => Buffer.from(h, 'hex').toString('latin1');
const hex = (t) => Buffer.from(t, 'latin1').toString('hex');
for (const line of fs.readFileSync(process.argv[2], 'latin1').split('\n')) {
  if (!line) continue;
  const [p, i] = line.split(' ');
  const m = new RegExp(text(p)).exec(text(i));
  console.log(m ? m.map((g) => (g === undefined ? '~' : hex(g))).join(',') : '-');
}
)";

}  // namespace

TEST(WifiEsp82xxRegex, SameGroupsAsNode) {
    if (!toolAvailable("node")) GTEST_SKIP() << "node missing";
    const struct {
        const char* pattern;
        std::vector<std::string> inputs;
    } cases[] = {
        {W::GMR_Reply_AtVersionRegex,
         {"AT+GMR\r\r\nAT version:1.3.0.0(Jul 14 2016 18:54:01)\r\n", "AT version:1.3.0\r\n",
          "AT version:01.02.03.04x\n", "AT version:1.3.0.0\r\n"}},
        {W::GMR_Reply_SdkVersionRegex,
         {"SDK version:2.0.0(656edbf)\r\n", "SDK version:2.0(a)\r\n"}},
        {W::GMR_Reply_CompileTimeRegex,
         {"compile time:Aug  5 2018 10:20:30\r\n", "compile time:\r\n", "compile time:x\n"}},
        {W::GMR_Reply_UserCodeVersionRegex,
         {"VORN user code version: 0.1.3\r\n", "VORN user code version: 0.1.3x\r\n"}},
        {W::CIPAPMAC_Reply_Regex,
         {"+CIPAPMAC_CUR:\"1a:fe:34:00:00:01\"\r\nOK\r\n",
          "x+CIPAPMAC_CUR:\"1a:fe:34:00:00:01\"\r\n", "+CIPAPMAC_CUR:\"1a:fe:34:00:00\"\r\n"}},
        {W::CIPAPMAC_DEF_Reply_Regex, {"+CIPAPMAC_DEF:\"AA:BB:CC:DD:EE:FF\"\r\n"}},
        {W::VORN_NAT_Reply_Regex,
         {"+VORN_NAT:1,2,3,4,5,6,10.0.0.2,7,8\r\n", "+VORN_NAT:1,9,3,4,5,6,10.0.0.2,7,8",
          "+VORN_NAT:0,0,,,,,256.1.1.1,,", "+VORN_NAT:0,0,,,,,25.1.1.1,,"}},
        {W::VORN_APL_Reply_Regex, {"+VORN_APL:7\r\n", "+VORN_APL:\r\n", "+VORN_APL:x\r\n"}},
        {W::VORN_APG_Reply_Regex,
         {"+VORN_APG:(2,\"a \"b\",c\",-61,\"00:1a:2B:3c:4d:5e\",13)\r\n",
          "+VORN_APG:(2,\"x\",61,\"00:1a:2B:3c:4d:5e\",13)\r\n",
          "+VORN_APG:(2,\"\",-,\"00:1a:2B:3c:4d:5e\",)\r\n"}},
    };
    std::string list;
    std::vector<std::string> ours;
    for (const auto& c : cases)
        for (const std::string& input : c.inputs) {
            list += hex(c.pattern) + " " + hex(input) + "\n";
            ours.push_back(groups(c.pattern, input));
        }
    Qor_ToolRunner::TempDir work;
    Qor_ToolRunner::writeFile(work.file("cases.txt"),
                              Qor_ToolRunner::Bytes(list.begin(), list.end()));
    const std::string script = NodeScript;
    Qor_ToolRunner::writeFile(work.file("groups.js"),
                              Qor_ToolRunner::Bytes(script.begin(), script.end()));
    bool ok = false;
    const std::string out =
        runTool("node " + work.file("groups.js") + " " + work.file("cases.txt"), &ok);
    ASSERT_TRUE(ok) << out;
    std::string expected;
    for (const std::string& line : ours) expected += line + "\n";
    EXPECT_EQ(expected, out);
    // The driver's own readers agree where they take these lines.
    uint32_t count = 0;
    size_t cursor = 0;
    EXPECT_TRUE(W::parseVornAplReply("+VORN_APL:7\r\n", count, cursor));
    EXPECT_EQ(7u, count);
}
