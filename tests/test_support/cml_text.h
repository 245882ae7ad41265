#pragma once

// CML text built in code for the CML plug-in's tests.

#include <string>

namespace test_support {

inline std::string cmlDocument(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cml xmlns=\"http://www.xml-cml.org/schema\">\n" + body +
           "</cml>\n";
}

inline std::string cmlMolecule(const std::string& atoms, const std::string& bonds = {},
                               const std::string& attributes = {})
{
    std::string text = "<molecule" + attributes + ">\n<atomArray>\n" + atoms + "</atomArray>\n";
    if (!bonds.empty()) {
        text += "<bondArray>\n" + bonds + "</bondArray>\n";
    }
    return text + "</molecule>\n";
}

// An atom with a 2D position; extra holds further attributes, or children after ">".
inline std::string cmlAtom(const std::string& id, const std::string& element, double x, double y,
                           const std::string& extra = {})
{
    const std::string tag = "<atom id=\"" + id + "\" elementType=\"" + element + "\" x2=\"" + std::to_string(x) +
                            "\" y2=\"" + std::to_string(y) + "\"";
    if (!extra.empty() && extra.front() == '>') {
        return tag + extra + "</atom>\n";
    }
    return tag + extra + "/>\n";
}

inline std::string cmlBond(const std::string& first, const std::string& second, const std::string& order = "1",
                           const std::string& stereo = {})
{
    const std::string tag = "<bond atomRefs2=\"" + first + " " + second + "\" order=\"" + order + "\"";
    return stereo.empty() ? tag + "/>\n" : tag + ">" + stereo + "</bond>\n";
}

// A file of one molecule.
inline std::string cmlFile(const std::string& atoms, const std::string& bonds = {})
{
    return cmlDocument(cmlMolecule(atoms, bonds));
}

// Bromochlorofluoromethane drawn flat: a1 is the centre with its hydrogen implicit,
// a2 fluorine to the right, a3 chlorine above left, a4 bromine below left.
inline std::string cmlHalomethaneAtoms(const std::string& centreExtra = {})
{
    return cmlAtom("a1", "C", 0.0, 0.0, centreExtra) + cmlAtom("a2", "F", 1.5, 0.0) +
           cmlAtom("a3", "Cl", -0.75, 1.3) + cmlAtom("a4", "Br", -0.75, -1.3);
}

inline std::string cmlHalomethaneBonds(const std::string& firstBondStereo = {})
{
    return cmlBond("a1", "a2", "1", firstBondStereo) + cmlBond("a1", "a3") + cmlBond("a1", "a4");
}

// The halomethane in 3D with its hydrogen implicit; the chirality is the geometry's.
inline std::string cmlHalomethane3d(const std::string& firstBondStereo = {},
                                    const std::string& centreChildren = {})
{
    const auto atom = [](const std::string& id, const std::string& element, double x, double y, double z,
                         const std::string& children = {}) {
        return "<atom id=\"" + id + "\" elementType=\"" + element + "\" x3=\"" + std::to_string(x) + "\" y3=\"" +
               std::to_string(y) + "\" z3=\"" + std::to_string(z) + "\"" +
               (children.empty() ? "/>\n" : children + "</atom>\n");
    };
    return cmlFile(atom("a1", "C", 0, 0, 0, centreChildren) + atom("a2", "F", 1, 1, 1) +
                       atom("a3", "Cl", 1, -1, -1) + atom("a4", "Br", -1, 1, -1),
                   cmlHalomethaneBonds(firstBondStereo));
}

}  // namespace test_support
