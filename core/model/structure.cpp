/*
 * Holds a drawing in two forms at once: atom and bond records keyed by ids, and a library molecule
 * with one 2D conformer. Index maps translate between the two in both directions. Each edit checks
 * its input first, then updates the library molecule, the records and both maps together. It marks
 * the atoms it touched, and any removed bond, in waitingPerception for a later perception pass.
 * Removing an entry moves the index of every later entry down by one, which keeps the maps in line
 * with the library's own renumbering.
 */
#include "core/model/structure.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <GraphMol/Conformer.h>
#include <GraphMol/PeriodicTable.h>

#include "core/model/aromatic_flags.h"
#include "core/model/element_table.h"
#include "core/model/errors.h"

namespace core {
namespace {

std::string unknownSymbolText(const std::string& symbol)
{
    return "unknown element symbol '" + symbol + "'";
}

// The conformer keeps the chemistry library's orientation: y grows upwards.
void setConformerPosition(RDKit::RWMol& molecule, unsigned index, double x, double y)
{
    // Scene y grows downwards, so it is negated: scene (10, 20) is stored as (10, -20, 0).
    molecule.getConformer().setAtomPos(index, RDGeom::Point3D(x, -y, 0.0));
}

// Forgets the entry at removedIndex; every entry after it moves down by one. Only
// those entries are visited, so removing a recent atom or bond costs little however
// large the drawing is.
template <typename Id>
void eraseIndex(std::unordered_map<Id, std::uint32_t>& indexById, std::vector<Id>& idAtIndex,
                std::uint32_t removedIndex)
{
    // With ids [p, q, r, s] and removedIndex 1, q leaves the map, r goes from 2 to 1 and s from 3
    // to 2.
    indexById.erase(idAtIndex[removedIndex]);
    for (std::size_t later = removedIndex + 1; later < idAtIndex.size(); ++later) {
        // The map is fixed first, while idAtIndex still lists the later ids at their old places;
        // .at raises if one of them is missing from the map.
        --indexById.at(idAtIndex[later]);
    }
    idAtIndex.erase(idAtIndex.begin() + removedIndex);
}

}  // namespace

RDKit::Bond::BondType libraryBondType(BondType type)
{
    // Every other type, wedge and hash among them, is a single bond to the library;
    // setLibraryBondType adds their direction.
    switch (type) {
    case BondType::Double:
        return RDKit::Bond::DOUBLE;
    case BondType::Triple:
        return RDKit::Bond::TRIPLE;
    case BondType::Aromatic:
        return RDKit::Bond::AROMATIC;
    default:
        return RDKit::Bond::SINGLE;
    }
}

// Single, not Aromatic, for the types we cannot draw: the bond still joins its two
// atoms, and an aromatic record outside a ring would fail perception and the Kekulé
// form that the canvas draws it with.
BondType bondTypeFromLibrary(RDKit::Bond::BondType type)
{
    switch (type) {
    case RDKit::Bond::DOUBLE:
        return BondType::Double;
    case RDKit::Bond::TRIPLE:
        return BondType::Triple;
    case RDKit::Bond::AROMATIC:
        return BondType::Aromatic;
    default:
        return BondType::Single;
    }
}

void setLibraryBondType(RDKit::Bond& bond, BondType type)
{
    bond.setBondType(libraryBondType(type));
    // The aromatic flag follows the type, so a bond changed away from aromatic loses the flag.
    bond.setIsAromatic(type == BondType::Aromatic);
    switch (type) {
    // BEGIN directions are read from the bond's begin atom, which insertBondWithId makes atom a.
    case BondType::Wedge:
        bond.setBondDir(RDKit::Bond::BEGINWEDGE);
        break;
    case BondType::Hash:
        bond.setBondDir(RDKit::Bond::BEGINDASH);
        break;
    default:
        bond.setBondDir(RDKit::Bond::NONE);
        break;
    }
}

Structure::Structure()
{
    // A single 2D conformer holds every atom's position and is added with an id the library
    // assigns; setConformerPosition writes to it through getConformer.
    auto conformer = std::make_unique<RDKit::Conformer>();
    conformer->set3D(false);
    molecule.addConformer(conformer.release(), true);
}

AtomId Structure::addAtom(const std::string& symbol, double x, double y)
{
    // The symbol and the counter are checked before an id is taken, so a refused call uses up no
    // id.
    if (!isKnownElementSymbol(symbol)) {
        raiseInvalidArgument("Structure::addAtom", unknownSymbolText(symbol));
    }
    // kExhaustedId itself is never handed out; once the counter reaches it, every later addAtom
    // raises.
    if (nextAtomId == kExhaustedId) {
        raiseInvalidArgument("Structure::addAtom", "no atom id left");
    }
    const AtomId id = nextAtomId++;
    insertAtomWithId(id, symbol, x, y);
    return id;
}

void Structure::insertAtomWithId(AtomId id, const std::string& symbol, double x, double y)
{
    // Both maps are checked, so an id left behind in either one is refused.
    if (atoms.contains(id) || atomIndexById.contains(id)) {
        raiseInvalidArgument("Structure::insertAtomWithId", "atom id already in use");
    }
    // A position that is not a number could never be saved or drawn.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        raiseInvalidArgument("Structure::insertAtomWithId", "position is not finite");
    }
    // The library raises for a symbol its periodic table lacks; that passes through
    // before anything has changed.
    auto atom = std::make_unique<RDKit::Atom>(symbol);
    // The molecule takes ownership, hence the release. The new index equals the old atom count,
    // which matches atomIdAtIndex once the push_back below has run.
    const unsigned index = molecule.addAtom(atom.release(), true, true);
    setConformerPosition(molecule, index, x, y);
    atoms.emplace(id, AtomRecord{id, symbol, x, y, {}});
    atomIndexById.emplace(id, index);
    atomIdAtIndex.push_back(id);
    waitingPerception.markAtom(id);
}

void Structure::reinsertAtom(AtomId id, const std::string& symbol, double x, double y)
{
    // Puts an atom back under a given id, without the known-symbol check or the counter; the
    // counter is left unchanged.
    insertAtomWithId(id, symbol, x, y);
}

BondId Structure::addBond(AtomId a, AtomId b, BondType type)
{
    // Validation runs before an id is taken, so a refused bond uses up none.
    checkNewBond(a, b);
    if (nextBondId == kExhaustedId) {
        raiseInvalidArgument("Structure::addBond", "no bond id left");
    }
    const BondId id = nextBondId++;
    insertBondWithId(id, a, b, type);
    return id;
}

void Structure::checkNewBond(AtomId a, AtomId b) const
{
    // The messages name addBond even when the call comes through addBondWithId.
    if (a == b) {
        raiseInvalidArgument("Structure::addBond", "cannot bond an atom to itself");
    }
    const auto ia = atomIndexById.find(a);
    const auto ib = atomIndexById.find(b);
    if (ia == atomIndexById.end() || ib == atomIndexById.end()) {
        raiseInvalidArgument("Structure::addBond", "unknown atom id");
    }
    // Only one bond may join any pair of atoms, whichever atom comes first.
    if (molecule.getBondBetweenAtoms(ia->second, ib->second) != nullptr) {
        raiseInvalidArgument("Structure::addBond", "a bond already exists between these atoms");
    }
}

void Structure::addBondWithId(BondId id, AtomId a, AtomId b, BondType type)
{
    // The given id is used as it is, and nextBondId is not moved past it.
    checkNewBond(a, b);
    insertBondWithId(id, a, b, type);
}

void Structure::insertBondWithId(BondId id, AtomId a, AtomId b, BondType type)
{
    if (bonds.contains(id) || bondIndexById.contains(id)) {
        raiseInvalidArgument("Structure::insertBondWithId", "bond id already in use");
    }
    const auto ia = atomIndexById.find(a);
    const auto ib = atomIndexById.find(b);
    if (ia == atomIndexById.end() || ib == atomIndexById.end()) {
        raiseInvalidArgument("Structure::insertBondWithId", "unknown atom id");
    }
    // The library marks an aromatic bond and both its atoms aromatic itself, and
    // refuses a second bond between the same pair.
    const unsigned index = molecule.addBond(ia->second, ib->second, libraryBondType(type)) - 1;
    // Found through its atoms: the library's lookup by index walks the whole bond list.
    setLibraryBondType(*molecule.getBondBetweenAtoms(ia->second, ib->second), type);
    // The record keeps a as the begin atom, in the same order as the library bond.
    bonds.emplace(id, BondRecord{id, a, b, type});
    bondIndexById.emplace(id, index);
    bondIdAtIndex.push_back(id);
    // A new bond changes both ends' neighbourhoods, so both are marked.
    waitingPerception.markAtom(a);
    waitingPerception.markAtom(b);
}

void Structure::removeAtom(AtomId id)
{
    const auto found = atomIndexById.find(id);
    // An unknown id returns quietly, so removing the same atom twice changes nothing.
    if (found == atomIndexById.end()) {
        return;
    }
    // The index is read before the bonds go; removing bonds does not renumber atoms.
    const std::uint32_t index = found->second;
    // Bonds go through removeBond first, so their records, maps and end atoms' aromatic flags are
    // updated before the library drops the atom.
    for (const BondId bondId : attachedBondIds(id)) {
        removeBond(bondId);
    }
    molecule.removeAtom(index);
    atoms.erase(id);
    eraseIndex(atomIndexById, atomIdAtIndex, index);
    waitingPerception.markAtom(id);
}

void Structure::removeBond(BondId id)
{
    const auto indexEntry = bondIndexById.find(id);
    const auto record = bonds.find(id);
    // An unknown bond id returns quietly, as in removeAtom.
    if (indexEntry == bondIndexById.end() || record == bonds.end()) {
        return;
    }
    const auto ia = atomIndexById.find(record->second.begin);
    const auto ib = atomIndexById.find(record->second.end);
    if (ia == atomIndexById.end() || ib == atomIndexById.end() ||
        molecule.getBondBetweenAtoms(ia->second, ib->second) == nullptr) {
        return;
    }
    // The index is read before the library removal, and the map is corrected afterwards with
    // eraseIndex.
    const std::uint32_t index = indexEntry->second;
    molecule.removeBond(ia->second, ib->second);
    // The removed bond may have been an end's last aromatic bond, so each end's flag is recomputed
    // from the bonds it has left. Removing one bond of a benzene ring leaves both ends aromatic
    // through their other ring bond.
    refreshAtomAromaticFlag(molecule, ia->second);
    refreshAtomAromaticFlag(molecule, ib->second);
    waitingPerception.markAtom(record->second.begin);
    waitingPerception.markAtom(record->second.end);
    waitingPerception.markRemovedBond(id);
    bonds.erase(record);
    eraseIndex(bondIndexById, bondIdAtIndex, index);
}

void Structure::moveAtom(AtomId id, double x, double y)
{
    const auto index = atomIndexById.find(id);
    const auto record = atoms.find(id);
    if (index == atomIndexById.end() || record == atoms.end()) {
        raiseInvalidArgument("Structure::moveAtom", "unknown atom id");
    }
    // The id is checked first, so an unknown id is reported ahead of a bad position.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        raiseInvalidArgument("Structure::moveAtom", "position is not finite");
    }
    record->second.x = x;
    record->second.y = y;
    // A move changes only the position, so nothing is marked for perception.
    setConformerPosition(molecule, index->second, x, y);
}

std::string Structure::relabelAtom(AtomId id, const std::string& symbol)
{
    const auto index = atomIndexById.find(id);
    const auto record = atoms.find(id);
    if (index == atomIndexById.end() || record == atoms.end()) {
        raiseInvalidArgument("Structure::relabelAtom", "unknown atom id");
    }
    if (!isKnownElementSymbol(symbol)) {
        raiseInvalidArgument("Structure::relabelAtom", unknownSymbolText(symbol));
    }
    std::string previous = record->second.symbol;
    // A relabel to the same symbol changes nothing, so the isotope stays and nothing is marked.
    if (symbol == previous) {
        return previous;
    }
    // A mass number belongs to one element, so it does not survive a change of element.
    RDKit::Atom* atom = molecule.getAtomWithIdx(index->second);
    // This cannot raise, because the symbol was checked above.
    atom->setAtomicNum(RDKit::PeriodicTable::getTable()->getAtomicNumber(symbol));
    atom->setIsotope(0);
    // The isotope is cleared in both the library atom and the record, so the two stay in
    // agreement.
    record->second.overrides.isotope.reset();
    record->second.symbol = symbol;
    waitingPerception.markAtom(id);
    return previous;
}

AtomPropertyOverrides Structure::applyAtomPropertyOverrides(AtomId id, const AtomPropertyOverrides& overrides)
{
    const char* const operation = "Structure::applyAtomPropertyOverrides";
    const auto index = atomIndexById.find(id);
    const auto record = atoms.find(id);
    if (index == atomIndexById.end() || record == atoms.end()) {
        raiseInvalidArgument(operation, "unknown atom id");
    }
    // Every range is checked before anything is written, so a refused call, such as a charge of
    // 128 or an isotope of 0, changes nothing.
    if (overrides.charge && (*overrides.charge < -128 || *overrides.charge > 127)) {
        raiseInvalidArgument(operation, "charge out of representable range");
    }
    if (overrides.isotope && (*overrides.isotope == 0 || *overrides.isotope > 65535)) {
        raiseInvalidArgument(operation, "isotope out of representable range (1..65535)");
    }
    if (overrides.implicitHCount && *overrides.implicitHCount > 255) {
        raiseInvalidArgument(operation, "implicitHCount out of representable range");
    }
    if (overrides.radicalElectrons && (*overrides.radicalElectrons < 0 || *overrides.radicalElectrons > 255)) {
        raiseInvalidArgument(operation, "radicalElectrons out of representable range (0..255)");
    }

    RDKit::Atom* atom = molecule.getAtomWithIdx(index->second);
    // Every property is written, with absent ones at their defaults (charge 0, no radicals,
    // isotope 0). The new overrides therefore replace the old set rather than merging with it.
    atom->setFormalCharge(overrides.charge.value_or(0));
    atom->setNumRadicalElectrons(static_cast<unsigned>(overrides.radicalElectrons.value_or(0)));
    atom->setIsotope(overrides.isotope.value_or(0));
    // Without an override, a hydrogen that perception fixed on this atom stays.
    const auto automatic = automaticHydrogens.find(id);
    // Precedence: first the override's count, then the count perception fixed, then a free
    // implicit count worked out by the library.
    if (overrides.implicitHCount) {
        atom->setNumExplicitHs(*overrides.implicitHCount);
        atom->setNoImplicit(true);
    } else if (automatic != automaticHydrogens.end()) {
        atom->setNumExplicitHs(automatic->second);
        atom->setNoImplicit(true);
    } else {
        atom->setNumExplicitHs(0);
        atom->setNoImplicit(false);
    }
    // The whole previous set is returned, and the new set is stored as given.
    AtomPropertyOverrides previous = record->second.overrides;
    record->second.overrides = overrides;
    waitingPerception.markAtom(id);
    return previous;
}

void Structure::raiseIdCounters(std::uint64_t atomFloor, std::uint64_t bondFloor)
{
    // The counters only grow: a floor of 5 with nextAtomId at 9 leaves it at 9.
    nextAtomId = std::max(nextAtomId, atomFloor);
    nextBondId = std::max(nextBondId, bondFloor);
}

const AtomRecord* Structure::findAtom(AtomId id) const
{
    const auto found = atoms.find(id);
    // The pointer stays valid until that atom's record is erased, because elements of an
    // unordered_map do not move when it rehashes.
    return found == atoms.end() ? nullptr : &found->second;
}

const BondRecord* Structure::findBond(BondId id) const
{
    const auto found = bonds.find(id);
    return found == bonds.end() ? nullptr : &found->second;
}

AtomPropertyOverrides Structure::atomPropertyOverrides(AtomId id) const
{
    const AtomRecord* record = findAtom(id);
    // An unknown id gives empty overrides rather than raising, unlike the editing calls.
    return record == nullptr ? AtomPropertyOverrides{} : record->overrides;
}

}  // namespace core
