#pragma once
// Files a test reads from the source tree or the build: their paths are given relative to the
// test program's own folder, so no build folder's name enters the compiler's command line (a
// fresh checkout then reuses the compiler cache of another).
#include <filesystem>
#include <string>

namespace quintor::test {

inline std::string besideTest(const char* relative) {
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path() / relative).lexically_normal().string();
}

}  // namespace quintor::test
