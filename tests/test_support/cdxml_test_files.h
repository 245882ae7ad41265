#pragma once

// Small ChemDraw XML texts built in code for the reader tests.

#include "core/document/format_plugin.h"
#include "formats/cdxml/cdxml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cdxml_test {

inline std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// An "n" element; attributes are written as they are given, after the id and position.
inline std::string node(int id, double x, double y, const std::string& attributes = "",
                        const std::string& inner = "")
{
    std::string text = "<n id=" + quoted(std::to_string(id)) +
                       " p=" + quoted(std::to_string(x) + " " + std::to_string(y)) + " " + attributes;
    return inner.empty() ? text + "/>" : text + ">" + inner + "</n>";
}

inline std::string nodeWithoutPosition(int id, const std::string& attributes = "")
{
    return "<n id=" + quoted(std::to_string(id)) + " " + attributes + "/>";
}

inline std::string bond(int begin, int end, const std::string& attributes = "")
{
    return "<b B=" + quoted(std::to_string(begin)) + " E=" + quoted(std::to_string(end)) + " " + attributes + "/>";
}

inline std::string label(const std::string& text)
{
    return "<t><s>" + text + "</s></t>";
}

inline std::string fragment(const std::string& inner)
{
    return "<fragment>" + inner + "</fragment>";
}

inline std::string document(const std::string& pageContent, const std::string& beforePage = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CDXML>" + beforePage + "<page id=\"9000\">" +
           pageContent + "</page></CDXML>\n";
}

// A file with one fragment: "This file" starts every sentence about it.
inline std::string oneFragment(const std::string& inner)
{
    return document(fragment(inner));
}

// Ethane: carbons 1 and 2, one bond 14.4 units long.
inline std::string ethane(const std::string& firstAtomAttributes = "", const std::string& bondAttributes = "")
{
    return node(1, 100, 100, firstAtomAttributes) + node(2, 114.4, 100) + bond(1, 2, bondAttributes);
}

// A file and the message reading it must give.
struct FileCase {
    const char* what;
    std::string file;
    std::string message;
};

// Each file is refused whole, with exactly its sentence.
inline void expectRefusals(const std::vector<FileCase>& cases)
{
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const core::ImportResult result = formats_cdxml::readCdxml(c.file);
        EXPECT_EQ(result.status, core::ResultStatus::Refused);
        EXPECT_EQ(result.refusalKind, core::RefusalKind::ImportRefused);
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(result.structures.empty());
        EXPECT_TRUE(result.droppedFormatting.empty());
    }
}

}  // namespace cdxml_test
