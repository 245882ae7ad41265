#pragma once

// Open Babel as a peer program for the format tests: a scratch folder, files in and
// out of it, and obabel run inside it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace formats_test {

class TemporaryFolder {
public:
    TemporaryFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("tessaform-obabel-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool openBabelAvailable()
{
    return std::system("obabel -V > /dev/null 2>&1") == 0;
}

// Runs obabel with the arguments; its messages go to a log in the folder. Its 3D
// generation spins for minutes on a busy machine unless held to one thread.
inline void runOpenBabel(const TemporaryFolder& folder, const std::string& arguments)
{
    const std::string command =
        "cd '" + folder.path().string() + "' && OMP_NUM_THREADS=1 obabel " + arguments + " 2> obabel.log";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(folder.path() / "obabel.log");
}

// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace formats_test
