#pragma once

// Imports timed as whole processes, from start to exit: Open Babel turning a file
// into SMILES, the peer, and this program's plug-in reading the same file
// (import_process/import_process.cpp).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

// The text in a file of its own, removed with the folder it sits in.
class FileOnDisk {
public:
    FileOnDisk(const std::string& text, const std::string& extension)
        : folder(std::filesystem::temp_directory_path() / ("tessaform-bench-" + extension)),
          file(folder / ("records." + extension))
    {
        std::filesystem::create_directories(folder);
        std::ofstream(file, std::ios::binary) << text;
    }
    ~FileOnDisk() { std::filesystem::remove_all(folder); }
    FileOnDisk(const FileOnDisk&) = delete;
    FileOnDisk& operator=(const FileOnDisk&) = delete;

    const std::filesystem::path& path() const { return file; }
    std::filesystem::path sibling(const std::string& name) const { return folder / name; }

private:
    std::filesystem::path folder;
    std::filesystem::path file;
};

// Runs the command once per iteration and times it from the outside.
inline void timeWholeProcess(benchmark::State& state, const std::string& command)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto stop = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError(("did not run: " + command).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

inline void timeOpenBabelToSmiles(benchmark::State& state, const std::string& text, const std::string& extension)
{
    const FileOnDisk input(text, extension);
    timeWholeProcess(state, "obabel -i" + extension + " '" + input.path().string() + "' -osmi -O '" +
                                input.sibling("records.smi").string() + "' 2> /dev/null");
}

inline void timeImportProcess(benchmark::State& state, const std::string& text, const std::string& extension)
{
    const FileOnDisk input(text, extension);
    timeWholeProcess(state, std::string(TESSAFORM_IMPORT_PROCESS) + " " + extension + " '" +
                                input.path().string() + "' > /dev/null");
}

}  // namespace bench
