/*
 * Copies text byte by byte, writing control characters as visible escapes and passing other bytes,
 * including the rest of UTF-8, through unchanged.
 */
#include "host/core/printable.h"

namespace host {

std::string Printable(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed; bytes from 0x80 up would then be negative and fail the
        // comparisons below.
        const auto byte = static_cast<unsigned char>(text[i]);
        // C1 controls arrive as UTF-8 (C2 80 to C2 9F); some terminals obey them too.
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                out += "\\u00";
                out += kHex[next >> 4];
                out += kHex[next & 0xF];
                // The second byte is already written as part of the escape.
                ++i;
                continue;
            }
        }
        if (byte >= 0x20 && byte != 0x7F) {
            out += text[i];
            continue;
        }
        switch (byte) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace host
