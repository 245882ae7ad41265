/*
 * Wraps file text in double quotes and replaces each control byte with U+FFFD. The sentence
 * quoting it then shows whole and on one line.
 */
#include "formats/common/quoted_text.h"

namespace formats_common {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool isControlCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // The range below 0x20 and DEL; bytes of 0x80 and up, as in UTF-8 sequences, pass unchanged.
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string quotedFileText(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (isControlCharacter(c)) {
            quoted += kReplacementCharacter;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace formats_common
