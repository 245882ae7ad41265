/*
 * Throwaway files for tests: TempDir creates a uniquely named folder under the system temporary
 * folder and removes it, with everything in it, when destroyed, while writeFile and readFile move
 * raw bytes in and out unchanged.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace test_support {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir()
    {
        std::random_device device;
        // Two random numbers joined make name clashes between concurrent runs unlikely;
        // create_directories throws if the folder cannot be made.
        path_ = std::filesystem::temp_directory_path() /
                ("tessaform-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor; the
        // failure is ignored.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // Copying is deleted so that two objects never both remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path file(std::string_view name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    // trunc replaces any earlier contents; a failed open or write is not reported.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string rather than raising an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
