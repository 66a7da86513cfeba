#include "Rdm/Qor_RdmConstant.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "support/ToolRun.h"

namespace {
using C = Qor_RdmConstant;

// Letters and digits only, upper case: the tables' define names and tshark's display names
// meet there.
std::string squeeze(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The value strings of one field of tshark's RDM dissector.
std::map<long, std::string> tsharkValues(const std::string& field) {
    bool ok = false;
    const std::string out =
        runTool("tshark -G values 2>/dev/null | awk -F'\\t' '$1==\"V\" && $2==\"" + field +
                    "\" {print $3 \"\\t\" $4}'",
                &ok);
    std::map<long, std::string> values;
    size_t at = 0;
    while (at < out.size()) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) values[std::stol(line.substr(0, tab))] = line.substr(tab + 1);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return values;
}
}  // namespace

TEST(RdmConstant, TablesAgreeWithTsharksRdmDissector) {
    if (!toolAvailable("tshark")) GTEST_SKIP() << "tshark missing";
    const auto categories = tsharkValues("rdm.pd.product_cat");
    ASSERT_EQ(61u, categories.size());
    ASSERT_EQ(61u, C::categoryMap.size());
    for (const auto& [code, name] : C::categoryMap) {
        ASSERT_TRUE(categories.count(code)) << code;
        EXPECT_EQ("PRODUCTCATEGORY" + squeeze(categories.at(code)), squeeze(name)) << code;
    }
    const auto units = tsharkValues("rdm.pd.sensor_unit");
    ASSERT_EQ(29u, C::sensorUnitMap.size());
    for (const auto& [code, unit] : C::sensorUnitMap) {
        ASSERT_TRUE(units.count(code)) << int(code);
        EXPECT_EQ("UNITS" + squeeze(units.at(code)), squeeze(unit.name)) << int(code);
    }
    const auto prefixes = tsharkValues("rdm.pd.sensor_prefix");
    ASSERT_EQ(21u, C::sensorUnitPrefixMap.size());
    for (const auto& [code, prefix] : C::sensorUnitPrefixMap) {
        ASSERT_TRUE(prefixes.count(code)) << int(code);
        const std::string word = prefixes.at(code).substr(0, prefixes.at(code).find(' '));
        EXPECT_EQ("PREFIX" + squeeze(word), squeeze(prefix.name)) << int(code);
    }
    // Every parameter is one tshark knows, under the same name but the two the library renames
    // and three that tshark shows under other words.
    const auto pids = tsharkValues("rdm.pid");
    ASSERT_EQ(49u, C::parameterMap.size());
    for (const auto& [pid, row] : C::parameterMap) {
        ASSERT_TRUE(pids.count(pid)) << pid;
        if (pid == C::DEVICE_INFO || pid == C::PARAMETER_DESCRIPTION || pid == C::COMMS_STATUS ||
            pid == C::QUEUED_MESSAGE || pid == C::SUB_DEVICE_STATUS_REPORT_THRESHOLD)
            continue;
        EXPECT_EQ(squeeze(pids.at(pid)), squeeze(row.name)) << pid;
    }
}

TEST(RdmConstant, NamesTypesAndAbsentKeys) {
    EXPECT_EQ("DEVICE_INFOS", C::formatRdmPidClass(0x0060));
    EXPECT_EQ("Unknown<0x8001>", C::formatRdmPidClass(0x8001));
    EXPECT_EQ("Unknown<0xa>", C::formatRdmPidClass(0x000A));
    EXPECT_EQ("PARAMETERS_DESCRIPTION", C::formatRdmPidClass(0x0051));
    for (int type : {1, 2, -1, 8})
        EXPECT_EQ("NONE", C::argTypeToString(Qor_Variant::VariantType(type)));
    EXPECT_EQ("Bool", C::argTypeToString(Qor_Variant::VT_BOOL));
    EXPECT_EQ("uint64_t", C::argTypeToString(Qor_Variant::VT_UINT64));
    EXPECT_EQ("Qor_String", C::argTypeToString(Qor_Variant::VT_Qor_String));
    for (uint16_t pid : {0x0001, 0x0002, 0x0003})
        EXPECT_FALSE(C::parameterMap.count(C::RdmPid(pid)));
    EXPECT_FALSE(C::sensorUnitMap.count(29));
    for (uint8_t code = 0x0B; code <= 0x10; ++code)
        EXPECT_FALSE(C::sensorUnitPrefixMap.count(code));
    std::vector<uint16_t> required;
    for (const auto& [pid, row] : C::parameterMap)
        if (row.required) required.push_back(pid);
    EXPECT_EQ((std::vector<uint16_t>{0x0050, 0x0051, 0x0060, 0x00C0, 0x00F0, 0x1000}), required);
    EXPECT_EQ(7u, C::ccMap.size());
    EXPECT_EQ("UNDEFINDED", C::ccMap.at(C::CC_NONE));
    EXPECT_EQ(4u, C::responseMap.size());
    const auto& label = C::parameterMap.at(C::DEVICE_LABEL);
    EXPECT_EQ(Qor_Variant::VT_Qor_String, label.setValueType);
    EXPECT_TRUE(label.getAllowed && label.setAllowed && !label.required);
    EXPECT_EQ(Qor_Variant::VT_UINT64, C::parameterMap.at(C::REAL_TIME_CLOCK).setValueType);
    EXPECT_EQ(Qor_Variant::VT_UINT16, C::parameterMap.at(C::STATUS_ID_DESCRIPTION).getArgumentType);
}
