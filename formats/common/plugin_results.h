#pragma once

#include "core/document/format_plugin.h"

#include <exception>
#include <string>
#include <string_view>

// The one way plug-ins refuse: a refusal record with the direction's refusal kind,
// and a guard that turns any exception into the format's generic sentence.
namespace formats_common {

// The generic import sentences every file format shares.
inline constexpr std::string_view kUnreadableFile = "This file could not be read, so nothing was imported.";
inline constexpr std::string_view kNoStructures = "This file contains no structures, so nothing was imported.";

core::ImportResult refusedImport(std::string message, std::string details = {});

// Adds a note to a successful import's notes and its message; an empty text adds
// nothing.
void addImportNote(core::ImportResult& result, core::ImportNoteKind kind, std::string text);
core::ExportResult refusedExport(std::string message, std::string details = {});

// Runs a plug-in's import; an exception that escapes it becomes a refusal with the
// generic sentence, and the exception's own text (when it has one) under details.
template <typename Body>
core::ImportResult guardedImport(std::string_view genericSentence, Body&& body)
{
    try {
        return body();
    } catch (const std::exception& failure) {
        return refusedImport(std::string(genericSentence), failure.what());
    } catch (...) {
        return refusedImport(std::string(genericSentence));
    }
}

template <typename Body>
core::ExportResult guardedExport(std::string_view genericSentence, Body&& body)
{
    try {
        return body();
    } catch (const std::exception& failure) {
        return refusedExport(std::string(genericSentence), failure.what());
    } catch (...) {
        return refusedExport(std::string(genericSentence));
    }
}

}  // namespace formats_common
