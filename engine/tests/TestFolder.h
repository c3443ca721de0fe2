#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

// Each test gets a folder of its own (tests run in parallel); temporary files of the engine land
// there too.
class TestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base ? base : "/tmp") + "/vuna-engine-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        const char* old = std::getenv("TMPDIR");
        m_oldTmp = old != nullptr ? old : "";
        m_hadTmp = old != nullptr;
        ::setenv("TMPDIR", m_dir.c_str(), 1);
    }
    void TearDown() override {
        if (m_hadTmp)
            ::setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    static void WriteFile(const std::string& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    static void AppendFile(const std::string& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << content;
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool Exists(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0;
    }
    // Byte i of a generated file: varied, so misplaced bytes show.
    static char PatternByte(std::int64_t i) { return static_cast<char>((i * 131 + (i >> 9) * 7) & 0xFF); }
    static std::string PatternText(std::int64_t size) {
        std::string s(static_cast<std::size_t>(size), '\0');
        for (std::int64_t i = 0; i < size; ++i) s[static_cast<std::size_t>(i)] = PatternByte(i);
        return s;
    }
    // Sets the modification time explicitly: file-system clocks can be too coarse to see a
    // rewrite within one test.
    static void SetModified(const std::string& path, long seconds) {
        const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    std::string m_dir;

private:
    std::string m_oldTmp;
    bool m_hadTmp = false;
};
