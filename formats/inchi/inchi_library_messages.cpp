/*
 * Turns the InChI library's semicolon-separated warning text into notes for the user.
 * messagePieces splits a message at ";" and trims each piece. translateLibraryMessage maps known
 * warnings to fixed sentences, drops the omitted-stereo warning, and gathers anything unknown into
 * one closing note. isValenceItem lets the pieces right after an unusual-valence warning stay part
 * of that warning. reportsUnusualValence and reportsMoreThanOmittedStereo make the same split and
 * test the pieces directly.
 */
#include "formats/inchi/inchi_library_messages.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace formats_inchi {
namespace {

constexpr std::string_view kOmittedStereo = "Omitted undefined stereo";
constexpr std::string_view kProtonsMoved = "Proton(s) added/removed";
constexpr std::string_view kUnusualValence = "Accepted unusual valence(s):";
constexpr std::string_view kBlanks = " \t\r\n";

constexpr std::string_view kSavedNote = "The InChI was saved.";
constexpr std::string_view kProtonsNote =
    "InChI wrote the neutral form of this structure and recorded the protons it added or "
    "removed in a layer of its own.";
constexpr std::string_view kUntranslatedNote =
    "The InChI library also reported something Tessaform does not translate; its own words are "
    "under Details.";

std::string_view trimmed(std::string_view piece)
{
    const auto first = piece.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // find_last_not_of cannot return npos here, because a non-blank character was already found at
    // first.
    return piece.substr(first, piece.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> messagePieces(std::string_view message)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The <= bound gives one more round after a trailing ";"; find's npos is clamped to size, so
    // the last piece is taken and start ends at size + 1. Blank pieces, as from ";;", are dropped.
    while (start <= message.size()) {
        const auto end = std::min(message.find(';', start), message.size());
        if (const auto piece = trimmed(message.substr(start, end - start)); !piece.empty()) {
            pieces.push_back(piece);
        }
        start = end + 1;
    }
    return pieces;
}

// The library lists a second unusual valence after its first with the same "; "
// that separates whole warnings ("Accepted unusual valence(s): C(5); N-1(5)"), so
// an item of that list right after the warning belongs to it: an element, its
// charge when it has one, and the bond count in brackets.
bool isValenceItem(std::string_view piece)
{
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0;
    const auto skipWhile = [&](auto predicate) {
        const std::size_t start = i;
        while (i < piece.size() && predicate(piece[i])) {
            ++i;
        }
        return i > start;
    };
    // Shape is an upper-case letter, optional lower-case letters, an optional signed number, then
    // digits in brackets that end the piece: "N-1(5)" passes, while "C(5)x" and "N-(5)" fail.
    if (piece.empty() || !std::isupper(static_cast<unsigned char>(piece[0]))) {
        return false;
    }
    ++i;
    skipWhile([](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) {
        ++i;
        if (!skipWhile(isDigit)) {
            return false;
        }
    }
    if (i >= piece.size() || piece[i] != '(') {
        return false;
    }
    ++i;
    return skipWhile(isDigit) && i + 1 == piece.size() && piece[i] == ')';
}

std::string unusualValenceNote(std::string_view valence)
{
    std::string note = "InChI accepted an unusual valence";
    if (!valence.empty()) {
        // An empty valence, as when the warning's own list is empty, leaves out the bracketed
        // part.
        note += " (" + std::string(valence) + ", element and bond count)";
    }
    return note + " and recorded it as drawn.";
}

}  // namespace

std::string translateLibraryMessage(std::string_view message)
{
    std::vector<std::string> notes;
    bool untranslated = false;
    bool inValenceList = false;
    for (const std::string_view piece : messagePieces(message)) {
        // A valence item belongs to the list only if nothing else comes between it and the
        // warning; any other piece ends the list.
        if (inValenceList && isValenceItem(piece)) {
            notes.push_back(unusualValenceNote(piece));
            continue;
        }
        inValenceList = false;
        // The omitted-stereo warning adds no note and is not counted as untranslated.
        if (piece.starts_with(kOmittedStereo)) {
            continue;
        }
        if (piece.starts_with(kProtonsMoved)) {
            notes.emplace_back(kProtonsNote);
        } else if (piece.starts_with(kUnusualValence)) {
            // The text after the warning's colon is its first valence; later ones arrive as
            // separate pieces through the branch above.
            notes.push_back(unusualValenceNote(trimmed(piece.substr(kUnusualValence.size()))));
            inValenceList = true;
        } else {
            untranslated = true;
        }
    }
    if (untranslated) {
        notes.emplace_back(kUntranslatedNote);
    }
    // A message that holds nothing, or only omitted-stereo warnings, gives an empty string instead
    // of the saved sentence.
    if (notes.empty()) {
        return {};
    }
    // "Proton(s) added/removed; Accepted unusual valence(s): C(5); N(4)" gives the saved sentence,
    // then the proton note, then two valence notes.
    std::string translated(kSavedNote);
    for (const auto& note : notes) {
        translated += " " + note;
    }
    return translated;
}

bool reportsUnusualValence(std::string_view message)
{
    const std::vector<std::string_view> pieces = messagePieces(message);
    return std::any_of(pieces.begin(), pieces.end(),
                       [](std::string_view piece) { return piece.starts_with(kUnusualValence); });
}

bool reportsMoreThanOmittedStereo(std::string_view message)
{
    const std::vector<std::string_view> pieces = messagePieces(message);
    // An empty message has no pieces and gives false; any piece other than the omitted-stereo
    // warning, including a valence item, gives true.
    return std::any_of(pieces.begin(), pieces.end(),
                       [](std::string_view piece) { return !piece.starts_with(kOmittedStereo); });
}

}  // namespace formats_inchi
