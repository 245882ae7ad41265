// Drawings made through the editor's commands, with the fuzzer's bytes choosing
// each edit, must come back whole from the native file, the journal and every
// exchange format, or be refused by a writer with a sentence. A fault is printed
// and stops the run.

#include "tests/test_support/held_document_round_trips.h"
#include "tests/test_support/random_drawing.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = [] {
        const auto made = std::filesystem::temp_directory_path() / ("fuzz-drawing-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    const std::filesystem::path journal = folder / "drawing.journal";
    FuzzedDataProvider bytes(data, size);
    core::Document document;
    if (!document.openJournal(journal, {})) {
        return 0;
    }
    test_support::RandomDrawing drawing(
        document, [&bytes](std::size_t count) { return bytes.ConsumeIntegralInRange<std::size_t>(0, count - 1); });
    while (bytes.remaining_bytes() > 0) {
        drawing.edit();
    }
    document.journal->flush();
    const std::vector<std::string> faults = test_support::roundTripFaults(document, journal, folder);
    for (const std::string& fault : faults) {
        std::fprintf(stderr, "%s\n", fault.c_str());
    }
    if (!faults.empty()) {
        std::abort();
    }
    return 0;
}
