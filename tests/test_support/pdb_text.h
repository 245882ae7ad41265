#pragma once

// PDB lines built in code for the PDB plug-in's tests.

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace test_support {

struct PdbAtom {
    int serial = 1;
    std::string element = "C";
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// One ATOM or HETATM line in the format's fixed columns.
inline std::string pdbAtomLine(const char* tag, const PdbAtom& atom)
{
    std::array<char, 96> line{};
    std::snprintf(line.data(), line.size(), "%-6s%5d %-4s LIG A   1    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n",
                  tag, atom.serial, atom.element.c_str(), atom.x, atom.y, atom.z, atom.element.c_str());
    return line.data();
}

inline std::string pdbAtomLines(const char* tag, const std::vector<PdbAtom>& atoms)
{
    std::string text;
    for (const PdbAtom& atom : atoms) {
        text += pdbAtomLine(tag, atom);
    }
    return text;
}

// A CONECT line from the first serial to each of the others.
inline std::string pdbConectLine(int from, const std::vector<int>& to)
{
    std::array<char, 16> field{};
    std::snprintf(field.data(), field.size(), "CONECT%5d", from);
    std::string line = field.data();
    for (int serial : to) {
        std::snprintf(field.data(), field.size(), "%5d", serial);
        line += field.data();
    }
    return line + "\n";
}

// Ethanol's heavy atoms on a zigzag with bonds of 1.5.
inline std::vector<PdbAtom> ethanolAtoms()
{
    return {{1, "C", 0.0, 0.0, 0.0}, {2, "C", 1.299, 0.75, 0.0}, {3, "O", 2.598, 0.0, 0.0}};
}

}  // namespace test_support
