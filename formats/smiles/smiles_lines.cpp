/*
 * Cuts text at each CR or LF and keeps the lines with more than spaces and tabs. The views point
 * into the given text, so that text must outlive them.
 */
#include "formats/smiles/smiles_lines.h"

namespace formats_smiles {

std::vector<std::string_view> smilesLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t lineEnd = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, lineEnd);
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            lines.push_back(line);
        }
        // A CR LF pair leaves an empty line between them, which the blank test drops.
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
    }
    return lines;
}

}  // namespace formats_smiles
