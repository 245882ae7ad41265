#include "formats/smiles/smiles_molecule.h"

#include <gtest/gtest.h>

namespace {

TEST(SmilesMolecule, UnreadableSmilesGivesNoJob)
{
    EXPECT_FALSE(formats_smiles::layoutJobFromSmiles("C1CC"));  // unclosed ring
    EXPECT_FALSE(formats_smiles::layoutJobFromSmiles("not a molecule"));
    EXPECT_FALSE(formats_smiles::layoutJobFromSmiles("C(C)(C)(C)(C)C"));  // parses, fails sanitising
}

}  // namespace
