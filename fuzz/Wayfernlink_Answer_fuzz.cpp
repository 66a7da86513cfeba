// The cloud framework's readers of outside text: JSON answers, listings and the token,
// introspection and file decoders over them, the sign-in answer address check
// with its query items, base64 and charset decoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Wayfernlink/Answers.h"

using namespace Wayfernlink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto answer = parseAnswer(text)) {
        const int lines[4] = {1, 2, 3, 4};
        decodeTokenAnswer(*answer, lines, true);
        decodeTokenAnswer(*answer, lines, false);
        decodeIntrospection(*answer);
        for (auto kind : {FileAnswerKind::Upload, FileAnswerKind::List, FileAnswerKind::Update,
                          FileAnswerKind::Info})
            decodeFileAnswer(*answer, kind);
    }
    bool tooMany = false;
    if (auto listing = parseListAnswer(text, &tooMany))
        decodeFileAnswer(*listing, FileAnswerKind::List);
    // The first line is the redirect address the sign-in expects, the rest the answer address.
    std::size_t split = text.find('\n');
    std::string_view redirect =
        split == std::string_view::npos ? "intent://tessaro" : text.substr(0, split);
    std::string_view address = split == std::string_view::npos ? text : text.substr(split + 1);
    codeOfAnswerAddress(address, redirect, "0123456789abcdef0123456789abcdef");
    queryItems(address);
    fromBase64(text);
    textInCharset(text, charsetOf(redirect));
    return 0;
}
