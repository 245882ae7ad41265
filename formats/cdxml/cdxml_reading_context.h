#pragma once

#include "formats/cdxml/cdxml_records.h"
#include "formats/common/xml_reading.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// What the parts of the ChemDraw XML reader share: the exception that carries a
// finished refusal sentence, the file's colour table, the context handed to the
// reading of each fragment, and the sentences about fragments, atoms and the atom
// limit.
namespace formats_cdxml {

// A finished sentence for the user; the reader's boundary turns it into the refusal.
class Refusal : public std::exception {
public:
    explicit Refusal(std::string sentence) : sentence(std::move(sentence)) {}
    const char* what() const noexcept override { return sentence.c_str(); }

private:
    std::string sentence;
};

struct CdxmlColor {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

using ColorTable = std::vector<CdxmlColor>;

// Handed to the reading of one top-level fragment and every fragment nested in it.
struct FragmentContext {
    const ColorTable& colorTable;
    // "This file" or "Structure 2 of this file": the start of every refusal.
    std::string name;
    // Set once an atom or bond is drawn in another colour than the foreground.
    bool usesColor = false;
    // Node ids seen anywhere in the file so far: ids must be unique file-wide.
    std::unordered_set<int>& fileIds;
};

// The last "colortable" child of the CDXML element wins.
ColorTable readColorTable(const formats_common::XmlTree& cdxmlElement);

// Whether a node's or bond's "color" text names anything but the foreground colour;
// an index that names no colour counts as a change.
bool differsFromForeground(const ColorTable& table, std::string_view colorText);

std::string describeFragment(std::size_t index, std::size_t fragmentCount);

// A drawing position in the file's frame, y growing downwards.
struct Point {
    double x = 0.0;
    double y = 0.0;
};

// The node's "p" text as two finite numbers, or nothing.
std::optional<Point> parsePosition(const CdxmlNode& node);

// "%.6f %.6f", whatever the process locale.
std::string formatPosition(const Point& point);

// An attribute that holds a word, without the whitespace around it.
std::optional<std::string> trimmedAttribute(const formats_common::XmlTree& element, std::string_view name);

// "the atom with id 12": atoms are named by the id the file gives them.
std::string describeAtom(std::int64_t id);

// 64-bit, so that a repeat count times a group size is reported as it is.
[[noreturn]] void throwAtomLimitRefusal(std::int64_t atomCount);

}  // namespace formats_cdxml
