/*
 * Checks how the InChI library's warning text is turned into sentences for the user, and how two
 * yes/no questions about that text are answered. Each case gives a raw message and its expected
 * result, and SCOPED_TRACE tags any failure with that message. In the expected translations, known
 * warnings are rendered in the order the message lists them, "Omitted undefined stereo" adds
 * nothing, and any part that is not understood adds one pointer to Details at the end.
 */
#include "formats/inchi/inchi_library_messages.h"

#include <gtest/gtest.h>

namespace {

// Starts with a space so it can be appended straight after "The InChI was saved."; kUntranslated
// below does the same.
constexpr const char* kProtons =
    " InChI wrote the neutral form of this structure and recorded the protons it added or removed "
    "in a layer of its own.";
constexpr const char* kUntranslated =
    " The InChI library also reported something Tessaform does not translate; its own words are "
    "under Details.";

// Used only when something was translated: a message with nothing to report gives the empty
// string, not the bare "The InChI was saved.".
std::string saved(const std::string& notes)
{
    return "The InChI was saved." + notes;
}

// The item is inserted exactly as trimmed. For example, "   N-1(5)  " gives "(N-1(5), element and
// bond count)".
std::string valence(const std::string& item)
{
    return " InChI accepted an unusual valence (" + item + ", element and bond count) and recorded it as drawn.";
}

TEST(InchiLibraryMessages, TranslatesEachKnownWarningAndPointsToDetailsForTheRest)
{
    struct Case {
        const char* message;
        std::string translated;
    };
    // A part after the valence list counts as another valence only if it reads like
    // element(count). So "C(x)" is untranslated, and so is "C(5)" after the proton warning.
    // Several unknown parts still add kUntranslated only once.
    const Case cases[] = {
        {"", ""},
        {"Omitted undefined stereo", ""},
        {"Proton(s) added/removed", saved(kProtons)},
        {"Accepted unusual valence(s): C(5)", saved(valence("C(5)"))},
        {"Accepted unusual valence(s):", saved(" InChI accepted an unusual valence and recorded it as drawn.")},
        {"Accepted unusual valence(s):   N-1(5)  ", saved(valence("N-1(5)"))},
        {"Proton(s) added/removed; Accepted unusual valence(s): C(5)",
         saved(std::string(kProtons) + valence("C(5)"))},
        {"Accepted unusual valence(s): C(6); Omitted undefined stereo; Proton(s) added/removed",
         saved(valence("C(6)") + kProtons)},
        {"Charges were rearranged", saved(kUntranslated)},
        {"Charges were rearranged; Proton(s) added/removed", saved(std::string(kProtons) + kUntranslated)},
        {"Charges were rearranged; Ambiguous stereo: center(s)", saved(kUntranslated)},
        {"Omitted undefined stereo; Charges were rearranged", saved(kUntranslated)},
        // The prefixes are matched exactly, case and all.
        {"proton(s) added/removed", saved(kUntranslated)},
        {"  Proton(s) added/removed\r\n;;  ;\t", saved(kProtons)},
        // 1.03 lists further unusual valences after the first with "; ".
        {"Accepted unusual valence(s): C(5); C(6)", saved(valence("C(5)") + valence("C(6)"))},
        {"Accepted unusual valence(s): Si(6); C+2(7); N-1(5); Proton(s) added/removed",
         saved(valence("Si(6)") + valence("C+2(7)") + valence("N-1(5)") + kProtons)},
        {"Proton(s) added/removed; C(5)", saved(std::string(kProtons) + kUntranslated)},
        {"Accepted unusual valence(s): C(5); C(x)", saved(valence("C(5)") + kUntranslated)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(formats_inchi::translateLibraryMessage(c.message), c.translated);
    }
}

// What decides whether the export reads its InChI back before saving it.
TEST(InchiLibraryMessages, TellsUnusualValencesAndWarningsBeyondOmittedStereo)
{
    // unusualValence is true only when the valence prefix appears somewhere. moreThanOmittedStereo
    // is true for any warning besides omitted stereo, the proton warning included.
    struct Case {
        const char* message;
        bool unusualValence;
        bool moreThanOmittedStereo;
    };
    const Case cases[] = {
        {"", false, false},
        {"Omitted undefined stereo", false, false},
        {"Accepted unusual valence(s): C(5)", true, true},
        {"Proton(s) added/removed; Accepted unusual valence(s): C(5); N-1(5)", true, true},
        {"Metal was disconnected; Omitted undefined stereo", false, true},
        {"Proton(s) added/removed", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(formats_inchi::reportsUnusualValence(c.message), c.unusualValence);
        EXPECT_EQ(formats_inchi::reportsMoreThanOmittedStereo(c.message), c.moreThanOmittedStereo);
    }
}

}  // namespace
