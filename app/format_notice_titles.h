#pragma once

#include "core/document/format_plugin.h"

#include <QString>

// The titles of the notices that import and export show, chosen in one place.
namespace app {

enum class Transfer {
    Import,
    Export,
};

// "Could Not Import" or "Could Not Export".
QString couldNotTitle(Transfer transfer);

// A refused result's title: a format no plug-in serves says so, any other refusal
// is the transfer's own.
QString refusalTitle(core::RefusalKind kind, Transfer transfer);

// The title of the notice that holds an import's notes of this kind.
QString importNoteTitle(core::ImportNoteKind kind);

}  // namespace app
