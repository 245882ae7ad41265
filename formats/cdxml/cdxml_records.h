#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// Plain records of what one ChemDraw XML fragment draws, every attribute already
// checked, on their way to a chemistry-library molecule.
namespace formats_cdxml {

struct CdxmlNode {
    // Copies made by expanding a repeated group get new ids.
    int id = 0;
    // The id the file gave the node, used in every sentence about the atom.
    int fileId = 0;
    int atomicNumber = 6;
    int charge = 0;
    // Mass number; 0 for none.
    int isotope = 0;
    int radicalElectrons = 0;
    std::optional<int> hydrogenCount;
    // The raw "p" text, parsed when the molecule is built.
    std::optional<std::string> position;
};

// Every stored wedge starts at begin.
inline constexpr const char* kWedgeBegin = "WedgeBegin";
inline constexpr const char* kWedgedHashBegin = "WedgedHashBegin";

struct CdxmlBond {
    int begin = 0;
    int end = 0;
    // "1", "2", "3" or "1.5".
    std::string order = "1";
    // kWedgeBegin, kWedgedHashBegin or empty.
    std::string display;
    bool wavy = false;
};

struct CdxmlFragment {
    // In file order, the atoms of expanded abbreviations appended.
    std::vector<CdxmlNode> nodes;
    std::vector<CdxmlBond> bonds;
    // Attachment-point node id to its ExternalConnectionNum (0 absent, -1 unreadable).
    std::map<int, int> attachmentPoints;
    // Abbreviation node id to the ids of every atom it expanded to, nested ones included.
    std::map<int, std::vector<int>> abbreviationAtoms;
};

}  // namespace formats_cdxml
