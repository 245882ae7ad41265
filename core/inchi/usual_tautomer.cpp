#include "core/inchi/usual_tautomer.h"

#include "core/inchi/inchi_bridge.h"
#include "core/inchi/inchi_text.h"
#include "core/model/chemistry_versions.h"

#include <GraphMol/Chirality.h>
#include <GraphMol/MolStandardize/Tautomer.h>
#include <GraphMol/MolStandardize/TautomerCatalog/TautomerCatalogParams.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/Substruct/SubstructMatch.h>

#include <algorithm>
#include <exception>
#include <string_view>

namespace core {

namespace {

namespace standardize = RDKit::MolStandardize;

// A drug-sized molecule has a handful of mobile groups and some dozens of
// tautomers at most. Each group doubles the count, so a peptide of many amides
// would take seconds; past these bounds the search gives up.
constexpr unsigned kMostTautomers = 64;
constexpr unsigned kMostTransforms = 256;

// The library's rules that move a hydrogen from one heteroatom to another, the
// moves an InChI's mobile groups stand for. They read the Kekulé form, so a
// lactim whose ring double bonds lie the other way round needs the shift over
// seven atoms. Its other rules move hydrogens to or from carbon (keto and enol,
// imine and enamine) and give tautomers of another standard InChI, which would be
// refused anyway; its shifts over nine and eleven atoms run through whole ring
// systems to quinoid forms that the score ranks last and that cost the search the
// most to find.
constexpr std::string_view kHeteroatomShiftRule = "heteroatom H shift";
constexpr std::string_view kShortShifts[] = {"1,3 ", "1,5 ", "1,7 "};

bool isShortHeteroatomShift(std::string_view rule)
{
    return rule.find(kHeteroatomShiftRule) != std::string_view::npos &&
           std::any_of(std::begin(kShortShifts), std::end(kShortShifts),
                       [&](std::string_view span) { return rule.starts_with(span); });
}

standardize::TautomerEnumerator boundedEnumerator(const standardize::TautomerTransformDefs& rules)
{
    const standardize::TautomerCatalogParams params(rules);
    standardize::TautomerEnumerator made(new standardize::TautomerCatalog(&params));
    made.setMaxTautomers(kMostTautomers);
    made.setMaxTransforms(kMostTransforms);
    // Stereo is worked out once, on the tautomer picked, as the library's
    // own canonicalisation does.
    made.setReassignStereo(false);
    return made;
}

const standardize::TautomerEnumerator& heteroatomShiftEnumerator()
{
    static const standardize::TautomerEnumerator enumerator = [] {
        standardize::TautomerTransformDefs shifts;
        for (const auto& rule : standardize::defaults::defaultTautomerTransforms) {
            if (isShortHeteroatomShift(std::get<0>(rule))) {
                shifts.push_back(rule);
            }
        }
        return boundedEnumerator(shifts);
    }();
    return enumerator;
}

// The rules are chosen by the names the pinned library series gives them; another
// series may name or split them otherwise, so there all its rules run, and a
// tautomer of another InChI they find is refused as any other.
const standardize::TautomerEnumerator& tautomerEnumerator()
{
    if (linkedLibraryIsOfPinnedSeries()) {
        return heteroatomShiftEnumerator();
    }
    static const standardize::TautomerEnumerator everyRule =
        boundedEnumerator(standardize::defaults::defaultTautomerTransforms);
    return everyRule;
}

// The search clears the cis/trans of every double bond it touches and may make
// new ones; the layout would draw a new one either way and the drawing then state
// a geometry the InChI never gave. So each double bond gets back what the InChI
// said of it, and no other bond keeps any.
void keepReadDoubleBondStereo(RDKit::RWMol& tautomer, const RDKit::ROMol& read)
{
    for (RDKit::Bond* bond : tautomer.bonds()) {
        const RDKit::Bond* stated = read.getBondBetweenAtoms(bond->getBeginAtomIdx(), bond->getEndAtomIdx());
        bond->setStereo(RDKit::Bond::STEREONONE);
        bond->getStereoAtoms().clear();
        if (!stated || bond->getBondType() != RDKit::Bond::DOUBLE ||
            stated->getStereo() <= RDKit::Bond::STEREOANY || stated->getStereoAtoms().size() != 2) {
            continue;
        }
        int first = stated->getStereoAtoms()[0];
        int second = stated->getStereoAtoms()[1];
        if (stated->getBeginAtomIdx() != bond->getBeginAtomIdx()) {
            std::swap(first, second);
        }
        // As cis or trans of these two neighbours, which holds whatever the ranks
        // of the neighbours in the tautomer.
        bond->setStereoAtoms(static_cast<unsigned>(first), static_cast<unsigned>(second));
        bond->setStereo(RDKit::Chirality::translateEZLabelToCisTrans(stated->getStereo()));
    }
}

// A hydrogen on a nitrogen bonded to a carbonyl or thiocarbonyl carbon: the N-H
// of an amide or lactam.
const RDKit::ROMol& amideHydrogenPattern()
{
    static const std::unique_ptr<RDKit::ROMol> pattern(RDKit::SmartsToMol("[#7;!H0]~[#6]=[#8,#16]"));
    return *pattern;
}

// Room below one step of the library's score for the tie-break.
constexpr int kTieBreakRange = 64;

// The library's score, and among tautomers of equal score the one with more amide
// and lactam N-H first. Guanine's four keto-amino forms score the same, and the
// library's last resort, the order of their SMILES, picks the 3,7-dihydro form
// that nobody draws; the tie-break gives the lactam with its N1-H.
int usualTautomerScore(const RDKit::ROMol& tautomer)
{
    const auto amideHydrogens = static_cast<int>(RDKit::SubstructMatch(tautomer, amideHydrogenPattern()).size());
    return standardize::TautomerScoringFunctions::scoreTautomer(tautomer) * kTieBreakRange +
           std::min(amideHydrogens, kTieBreakRange - 1);
}

// The best tautomer by usualTautomerScore, or null when the molecule has no other
// or the search gave up.
std::unique_ptr<RDKit::RWMol> canonicalTautomer(const RDKit::ROMol& read)
{
    const standardize::TautomerEnumerator& enumerator = tautomerEnumerator();
    const standardize::TautomerEnumeratorResult tautomers = enumerator.enumerate(read);
    if (tautomers.status() != standardize::TautomerEnumeratorStatus::Completed || tautomers.size() < 2) {
        return nullptr;
    }
    const std::unique_ptr<RDKit::ROMol> picked(enumerator.pickCanonical(tautomers, usualTautomerScore));
    return std::make_unique<RDKit::RWMol>(*picked);
}

}  // namespace

std::unique_ptr<RDKit::RWMol> usualTautomer(std::unique_ptr<RDKit::RWMol> read, const std::string& inchi)
{
    // Without mobile groups every hydrogen sits where the InChI puts it, and a
    // non-standard InChI may fix the mobile ones on purpose.
    if (!read || !isStandardInchi(inchi) || !hasMobileHydrogenGroups(inchi)) {
        return read;
    }
    try {
        std::unique_ptr<RDKit::RWMol> tautomer = canonicalTautomer(*read);
        if (!tautomer) {
            return read;
        }
        keepReadDoubleBondStereo(*tautomer, *read);
        // The same InChI may be written with its branches or its mobile group's
        // atoms in another order, so what the text means is compared: the standard
        // InChI of the molecule read, which the library writes one way only.
        const std::string readInchi = moleculeToInchi(*read).inchi;
        if (readInchi.empty() || moleculeToInchi(*tautomer).inchi != readInchi) {
            return read;
        }
        return tautomer;
    } catch (const std::exception&) {
        return read;
    }
}

}  // namespace core
