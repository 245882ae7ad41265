/*
 * Checks that joinHalogenOxideCharges turns the split charges between a halogen and its negative
 * oxygens into double bonds, and leaves other molecules alone. Each SMILES is read, passed through
 * the join, and reduced to its double bonds, summed charge magnitude and net charge for
 * comparison.
 */
#include "core/perception/halogen_oxides.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// These three counts tell the Lewis forms apart. The defaulted equality compares all three, and
// the printer below shows them when a check fails.
struct LewisForm {
    int doubleBonds = 0;
    int chargeMagnitude = 0;  // sum of the atoms' |formal charge|
    int netCharge = 0;

    bool operator==(const LewisForm&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LewisForm& form)
{
    return out << form.doubleBonds << " double bonds, charges " << form.chargeMagnitude << " net "
               << form.netCharge;
}

LewisForm joined(const std::string& smiles)
{
    RDKit::SmilesParserParams params;
    // Sanitising is off so the charges stay as written until the join acts on them.
    params.sanitize = false;
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles, params));
    EXPECT_NE(molecule, nullptr) << smiles;
    core::joinHalogenOxideCharges(*molecule);
    LewisForm form;
    for (const auto* bond : molecule->bonds()) {
        form.doubleBonds += bond->getBondType() == RDKit::Bond::DOUBLE ? 1 : 0;
    }
    for (const auto* atom : molecule->atoms()) {
        form.chargeMagnitude += std::abs(atom->getFormalCharge());
        form.netCharge += atom->getFormalCharge();
    }
    return form;
}

TEST(HalogenOxides, SplitChargesOfHalogenOxidesJoinIntoDoubleBonds)
{
    struct Case {
        const char* smiles;
        LewisForm expected;
    };
    // Each double bond formed takes one positive and one negative charge, so the magnitude drops
    // by two and the net charge stays the same. For example, [O-][Cl+2]([O-])[O-] starts at
    // magnitude 5, net -1, and ends at 1, net -1.
    const Case cases[] = {
        // perchloric acid and perchlorate as the library's clean-up leaves them
        {"O[Cl+3]([O-])([O-])[O-]", {3, 0, 0}},
        {"[O-][Cl+3]([O-])([O-])[O-]", {3, 1, -1}},
        {"[O-][Cl+2]([O-])[O-]", {2, 1, -1}},
        {"O[Cl+][O-]", {1, 0, 0}},
        {"[O-][Br+2]([O-])[O-]", {2, 1, -1}},
        {"O[I+2]([O-])[O-]", {2, 0, 0}},
        // a protonated or substituted oxygen keeps its single bond
        {"O[Cl+]O", {0, 1, 1}},
        {"CO[Cl+3]([O-])([O-])[O-]", {3, 0, 0}},
        // left alone: a halogen bound to anything but oxygen, fluorine, too few
        // charged oxygens, and halides
        {"C[Cl+3]([O-])([O-])[O-]", {0, 6, 0}},
        {"C[I+]C", {0, 1, 1}},
        {"[O-][F+][O-]", {0, 3, -1}},
        {"O[Cl+2][O-]", {0, 3, 1}},
        {"[Cl-]", {0, 1, -1}},
        {"[O-][N+](=O)C", {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smiles);
        EXPECT_EQ(joined(c.smiles), c.expected);
    }
}

}  // namespace
