// A fresh XDG_CONFIG_HOME for each test, removed afterwards, so that no test
// reads or writes the real home; plus small helpers for whole-file fixtures.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Base for tests that need a word file. It changes the environment of the whole process, so tests
// built on it must not run side by side in one process.
class ConfigFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/rarideve-test-XXXXXX";
        // mkdtemp() replaces the X's in place, so the pattern must be a writable array. The
        // assertion stops the test before root_ is set.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        // Removes the folder with all that the test put in it.
        std::filesystem::remove_all(root_);
    }

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path folder() const { return root_ / "rarideve"; }
    std::filesystem::path ini() const { return folder() / "Rarideve.ini"; }
    std::filesystem::path bak() const { return folder() / "Rarideve.bak"; }

    static void write_file(const std::filesystem::path& file, const std::string& bytes) {
        // A fresh root has no subfolders, and the stream would not create them.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read_file(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path root_;
};
