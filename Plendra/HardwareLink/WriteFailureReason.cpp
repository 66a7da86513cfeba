#include "HardwareLink/WriteFailureReason.h"

#include <algorithm>
#include <initializer_list>

namespace Plendra {

namespace {

// The library's error numbers by what they mean for a write.
constexpr std::initializer_list<int64_t> kNoRoom = {20, 149};
constexpr std::initializer_list<int64_t> kGone = {4,  5,  6,  7,  12, 13,  14, 17,
                                                  38, 41, 52, 55, 59, 137, 189};
constexpr std::initializer_list<int64_t> kNoCard = {125, 142, 188};
constexpr std::initializer_list<int64_t> kCardFailed = {123, 187};
constexpr std::initializer_list<int64_t> kRefused = {16, 19, 21,  22,  24,  34,  49,
                                                     50, 58, 129, 132, 181, 182, 186};

bool among(std::initializer_list<int64_t> codes, int64_t code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

std::string WriteFailureReason::of(int64_t code, const std::string& description) {
    if (code <= 0) return {};
    const size_t cut = description.find('\n');
    const std::string wording = description.substr(0, cut);
    const std::string detail =
        cut == std::string::npos ? std::string() : description.substr(cut + 1);
    std::string kind;
    if (among(kNoRoom, code))
        kind = "Not enough room on the device";
    else if (among(kGone, code))
        kind = "The device stopped answering";
    else if (among(kNoCard, code))
        kind = "The device has no memory card ready";
    else if (among(kCardFailed, code))
        kind = "The device's memory card did not take the write";
    else if (among(kRefused, code))
        kind = "The device refused the write";
    else
        kind = wording;
    if (kind.empty()) return detail;
    return detail.empty() ? kind : kind + ": " + detail;
}

}  // namespace Plendra
