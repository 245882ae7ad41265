/*
 * Reads a CML document into one parsed structure per molecule, or refuses the whole file. readCml
 * wraps importMolecules and turns any Refusal that reaches it into a refused import carrying that
 * sentence. importMolecules parses the XML, gathers molecules with collectMolecules, checks the
 * total atom count, then builds each molecule in turn. Atoms and bonds may come as
 * whitespace-separated columns on an array element or as child elements; each array's column form
 * is read before its children, so atom order follows that. A library failure while building
 * becomes a sentence naming the molecule and, where it can, the atom.
 */
#include "formats/cml/cml_reader.h"

#include "formats/cml/cml_building.h"
#include "formats/common/failure_phrasing.h"
#include "formats/common/fresh_layout.h"
#include "formats/common/parsed_conversion.h"
#include "formats/common/import_limits.h"
#include "formats/common/plugin_results.h"
#include "formats/common/text_values.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <numeric>

namespace formats_cml {

namespace {

bool isNamed(std::string_view key, std::string_view name)
{
    return formats_common::localName(key) == name;
}

// Calls the visitor with every element child in document order, skipping the tree's
// attribute and comment children.
template <typename Visitor>
void forEachElement(const formats_common::XmlTree& node, Visitor&& visit)
{
    for (const auto& [key, child] : node) {
        if (!formats_common::isMetadataKey(key)) {
            visit(std::string_view(key), child);
        }
    }
}

// Refuses CML 1's "builtin" children.
void refuseCml1Builtins(const formats_common::XmlTree& node)
{
    // Only direct children are checked, so each element that may hold builtins calls this for
    // itself: both arrays, every atom and every bond.
    forEachElement(node, [](std::string_view, const formats_common::XmlTree& child) {
        if (formats_common::findAttribute(child, "builtin")) {
            throw Refusal("This file is written in CML 1's older form (properties given as \"builtin\" children), "
                          "which Tessaform does not read, so none of it was imported.");
        }
    });
}

CmlAtom readAtomElement(const formats_common::XmlTree& element)
{
    CmlAtom atom;
    // A missing id or elementType becomes an empty string; describeAtom then names the atom by its
    // place, and applyAtomParities refuses a parity on it.
    atom.id = formats_common::findAttribute(element, "id").value_or("");
    atom.elementType = formats_common::findAttribute(element, "elementType").value_or("");
    // Each optional attribute is stored through its member pointer, so one the element lacks stays
    // empty rather than becoming blank text.
    for (const CmlAtomAttribute& attribute : kOptionalAtomAttributes) {
        atom.*attribute.field = formats_common::findAttribute(element, attribute.name);
    }
    return atom;
}

CmlBond readBondElement(const formats_common::XmlTree& element)
{
    refuseCml1Builtins(element);
    // A missing atomRefs2 splits to no ids and is refused below, just as one id or three are.
    const std::vector<std::string> ids =
        formats_common::splitOnWhitespace(formats_common::findAttribute(element, "atomRefs2").value_or(""));
    if (ids.size() != 2) {
        throw Refusal("A bond in this file does not name exactly two atoms, so none of it was imported.");
    }
    // The stereo fields stay empty until a bondStereo child is met.
    CmlBond bond{ids[0], ids[1], formats_common::findAttribute(element, "order").value_or(""), {}, std::nullopt};
    forEachElement(element, [&](std::string_view key, const formats_common::XmlTree& child) {
        // With several bondStereo children the last one wins, since each overwrites both fields.
        if (isNamed(key, "bondStereo")) {
            bond.stereo = std::string(formats_common::trimAsciiWhitespace(child.data()));
            bond.stereoAtomPair = formats_common::findAttribute(child, "atomRefs2");
        }
    });
    return bond;
}

// The charge a chemistry failure's sentence names: the leading integer of the text,
// as the standard conversion reads it, 0 when there is none.
int leadingCharge(const std::optional<std::string>& text)
{
    if (!text) {
        return 0;
    }
    // errno must be cleared first because strtol only sets it on overflow; "+2abc" gives 2, "abc"
    // gives 0 because end stays at the start, and a value beyond int range also gives 0.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, 10);
    if (end == text->c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return 0;
    }
    return static_cast<int>(value);
}

std::string explainChemistryFailure(const std::exception& failure, const CmlMolecule& molecule)
{
    std::vector<formats_common::AtomSymbolAndCharge> entries;
    entries.reserve(molecule.atoms.size());
    for (const CmlAtom& atom : molecule.atoms) {
        // The entries follow the collected atoms in order, so entry k describes atom k of the
        // molecule.
        entries.push_back({atom.elementType, leadingCharge(atom.formalCharge)});
    }
    const formats_common::AtomNamer nameAtom = [&molecule](unsigned int index) {
        // An index past the collected atoms still gets a one-based name: index 7 with five atoms
        // gives "atom 8".
        return index < molecule.atoms.size() ? describeAtom(molecule.atoms[index], index)
                                             : "atom " + std::to_string(index + 1);
    };
    return formats_common::explainSanitizeFailure(failure, nameAtom, &entries);
}

std::string unpairedElectronNote(const BuiltMolecule& built, const std::string& moleculeName)
{
    const std::int64_t unplaced = built.unplacedUnpairedElectrons;
    const std::int64_t placed = built.placedUnpairedElectrons;
    // No unplaced electrons, or a negative count, gives an empty note.
    if (unplaced <= 0) {
        return {};
    }
    if (placed == 0) {
        return moleculeName +
               " says it carries unpaired electrons but not on which atom, so the structure was imported without them.";
    }
    // With 1 placed and 2 unplaced this says the molecule carries 3 but places only 1.
    return moleculeName + " says it carries " + std::to_string(placed + unplaced) +
           " unpaired electrons but places only " + std::to_string(placed) +
           " on its atoms, so the structure was imported without the others.";
}

// One column of the array form: a value per listed id, or nothing when the array
// does not give the attribute.
std::optional<std::vector<std::string>> readAtomArrayColumn(const formats_common::XmlTree& atomArray,
                                                            std::size_t idCount, std::string_view attribute)
{
    // An absent column leaves every atom's field as it was, so the atoms keep their defaults.
    const std::optional<std::string> text = formats_common::findAttribute(atomArray, attribute);
    if (!text) {
        return std::nullopt;
    }
    std::vector<std::string> values = formats_common::splitOnWhitespace(*text);
    // Three ids with x2="1.0 2.0" is refused as 3 atoms but 2 values, since no value can be paired
    // with the third atom.
    if (values.size() != idCount) {
        throw Refusal("This file's atom array lists " + std::to_string(idCount) + " atoms but " +
                      std::to_string(values.size()) + " values for \"" + std::string(attribute) +
                      "\", so it cannot say which value belongs to which atom and none of it was imported.");
    }
    return values;
}

void readAtomArray(const formats_common::XmlTree& atomArray, CmlMolecule& molecule)
{
    const std::optional<std::string> idList = formats_common::findAttribute(atomArray, "atomID");
    // Without atomID there is no array form; element types or coordinates alone cannot be tied to
    // atoms and are refused, while other columns without ids, such as formalCharge, are passed
    // over.
    if (!idList) {
        if (formats_common::findAttribute(atomArray, "elementType") ||
            formats_common::findAttribute(atomArray, "x2") || formats_common::findAttribute(atomArray, "x3")) {
            throw Refusal(
                "This file's atom array lists its atoms' properties but not their ids (\"atomID\"), so its "
                "bonds cannot say which atom they join and none of it was imported.");
        }
        return;
    }
    const std::vector<std::string> ids = formats_common::splitOnWhitespace(*idList);
    // Atoms start default-constructed, so with no elementType column their element is empty text.
    std::vector<CmlAtom> atoms(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        atoms[k].id = ids[k];
    }
    if (const auto elements = readAtomArrayColumn(atomArray, ids.size(), "elementType")) {
        for (std::size_t k = 0; k < ids.size(); ++k) {
            atoms[k].elementType = (*elements)[k];
        }
    }
    for (const CmlAtomAttribute& attribute : kOptionalAtomAttributes) {
        if (const auto values = readAtomArrayColumn(atomArray, ids.size(), attribute.name)) {
            for (std::size_t k = 0; k < ids.size(); ++k) {
                atoms[k].*attribute.field = (*values)[k];
            }
        }
    }
    // Appended after atoms already read from earlier atom arrays of the same molecule, so several
    // arrays merge in document order.
    molecule.atoms.insert(molecule.atoms.end(), std::make_move_iterator(atoms.begin()),
                          std::make_move_iterator(atoms.end()));
}

// The atoms of one "atomArray": its array form first, then its "atom" children.
void readAtoms(const formats_common::XmlTree& atomArray, CmlMolecule& molecule)
{
    // The column form goes first, so column atoms take lower places than the atom children of the
    // same array.
    refuseCml1Builtins(atomArray);
    readAtomArray(atomArray, molecule);
    forEachElement(atomArray, [&](std::string_view key, const formats_common::XmlTree& element) {
        if (!isNamed(key, "atom")) {
            return;
        }
        refuseCml1Builtins(element);
        CmlAtom atom = readAtomElement(element);
        forEachElement(element, [&](std::string_view childKey, const formats_common::XmlTree& child) {
            // The parity is kept by the atom's id even when that is empty; applyAtomParities
            // refuses that case when the molecule is built.
            if (isNamed(childKey, "atomParity")) {
                molecule.parities.push_back(
                    {atom.id, formats_common::findAttribute(child, "atomRefs4").value_or(""), child.data()});
            }
        });
        molecule.atoms.push_back(std::move(atom));
    });
}

// The bonds of one "bondArray": its array form first, then its "bond" children.
void readBonds(const formats_common::XmlTree& bondArray, CmlMolecule& molecule)
{
    refuseCml1Builtins(bondArray);
    // The column form is recognised by atomRef1 alone; a missing atomRef2 or order splits to an
    // empty list, so atomRef1="a1 a2" with no order (2 against 0) is refused by the length check.
    if (formats_common::findAttribute(bondArray, "atomRef1")) {
        const auto column = [&](std::string_view name) {
            return formats_common::splitOnWhitespace(formats_common::findAttribute(bondArray, name).value_or(""));
        };
        const std::vector<std::string> first = column("atomRef1");
        const std::vector<std::string> second = column("atomRef2");
        const std::vector<std::string> orders = column("order");
        if (first.size() != second.size() || first.size() != orders.size()) {
            throw Refusal("This file's bond array lists different numbers of first atoms, second atoms and bond "
                          "orders, so it cannot say which bond is which and none of it was imported.");
        }
        for (std::size_t k = 0; k < first.size(); ++k) {
            // Column bonds carry no stereo, since only bond elements can hold a bondStereo child.
            molecule.bonds.push_back({first[k], second[k], orders[k], {}, std::nullopt});
        }
    }
    forEachElement(bondArray, [&](std::string_view key, const formats_common::XmlTree& element) {
        if (isNamed(key, "bond")) {
            molecule.bonds.push_back(readBondElement(element));
        }
    });
}

core::ImportResult importMolecules(const std::string& text)
{
    // An unparsable document comes back as a finished refusal rather than an exception.
    formats_common::XmlDocument document = formats_common::readXmlDocument(text, formats_common::kUnreadableFile);
    if (document.refusal) {
        return std::move(*document.refusal);
    }
    std::vector<CmlMolecule> molecules;
    collectMolecules(document.tree, molecules);
    // A file with no molecule holding an atomArray is refused, even if it holds other elements.
    if (molecules.empty()) {
        return formats_common::refusedImport(std::string(formats_common::kNoStructures));
    }
    // Summed in 64 bits over every molecule before any is built, so the limit applies to the file
    // as a whole and a file over it builds nothing.
    const std::uint64_t atomCount =
        std::accumulate(molecules.begin(), molecules.end(), std::uint64_t{0},
                        [](std::uint64_t sum, const CmlMolecule& m) { return sum + m.atoms.size(); });
    if (atomCount > formats_common::kMostImportedAtoms) {
        return formats_common::refusedImport(formats_common::atomLimitSentence(atomCount));
    }

    core::ImportResult result;
    for (std::size_t i = 0; i < molecules.size(); ++i) {
        const std::string moleculeName = describeMolecule(i, molecules.size());
        BuiltMolecule built;
        try {
            built = buildMolecule(molecules[i], i, molecules.size());
        } catch (const Refusal&) {
            throw;
        } catch (const std::exception& failure) {
            return formats_common::refusedImport(moleculeName + " " +
                                                     explainChemistryFailure(failure, molecules[i]) +
                                                     ", so none of it was imported.",
                                                 failure.what());
        }
        // A failure in a later molecule discards the structures already pushed here, because the
        // refusal replaces the whole result.
        result.structures.push_back(formats_common::toParsedStructure(*built.molecule));
        formats_common::addImportNote(result, core::ImportNoteKind::UnpairedElectronsNotPlaced,
                                      unpairedElectronNote(built, moleculeName));
        if (built.laidOutAfresh) {
            formats_common::addImportNote(result, core::ImportNoteKind::StructureChanged,
                                          formats_common::freshLayoutNote(moleculeName));
        }
    }
    // Success is marked only after every molecule has been built.
    result.status = core::ResultStatus::Ok;
    result.refusalKind = core::RefusalKind::None;
    return result;
}

}  // namespace

void collectMolecules(const formats_common::XmlTree& node, std::vector<CmlMolecule>& molecules)
{
    forEachElement(node, [&](std::string_view key, const formats_common::XmlTree& child) {
        // Checked at every depth through the recursion below, so a reaction anywhere refuses the
        // file, even after molecules were collected.
        if (isNamed(key, "reaction") || isNamed(key, "reactionList") || isNamed(key, "reactionScheme")) {
            throw Refusal(
                "This file describes a reaction, and Tessaform draws structures, not reactions, so none of "
                "it was imported.");
        }
        if (isNamed(key, "molecule")) {
            CmlMolecule molecule;
            molecule.spinMultiplicity = formats_common::findAttribute(child, "spinMultiplicity");
            bool hasAtomArray = false;
            // Only direct atomArray and bondArray children count; several of each merge in
            // document order.
            forEachElement(child, [&](std::string_view arrayKey, const formats_common::XmlTree& array) {
                if (isNamed(arrayKey, "atomArray")) {
                    hasAtomArray = true;
                    readAtoms(array, molecule);
                } else if (isNamed(arrayKey, "bondArray")) {
                    readBonds(array, molecule);
                }
            });
            // A molecule element with no atomArray is dropped, but its children are still searched
            // below.
            if (hasAtomArray) {
                molecules.push_back(std::move(molecule));
            }
        }
        // Every child is searched, including a molecule just collected, so nested molecules are
        // appended after their parent rather than merged into it.
        collectMolecules(child, molecules);
    });
}

core::ImportResult readCml(const std::string& text)
{
    // Refusals are caught inside the guard so each becomes a refused import carrying its own
    // sentence.
    return formats_common::guardedImport(formats_common::kUnreadableFile, [&] {
        try {
            return importMolecules(text);
        } catch (const Refusal& refusal) {
            return formats_common::refusedImport(refusal.what());
        }
    });
}

}  // namespace formats_cml
