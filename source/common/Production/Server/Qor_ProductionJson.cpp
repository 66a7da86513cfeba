#include "Production/Server/Qor_ProductionJson.h"

#include <cstdio>

#include "Runtime/Qor_Utf8Text.h"

std::string Qor_ProductionJsonEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t n = Qor_Utf8Text::sequenceLength(text, i);
            if (n) {
                out.append(text, i, n);
                i += n;
                continue;
            }
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}
