#pragma once
// A fresh folder per test and a log that keeps its lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log.h"

namespace farm::test {

class StorageTest : public ::testing::Test {
  protected:
    StorageTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "farm-storage-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        log_.SetEcho(false);
        log_.StartCapture();
    }
    ~StorageTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static void WriteText(const std::filesystem::path& path, std::string_view text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool LoggedError(std::string_view text) const { return log_.Contains(LogLevel::Error, text); }
    bool LoggedWarning(std::string_view text) const {
        return log_.Contains(LogLevel::Warning, text);
    }
    size_t Count(LogLevel level) const {
        size_t n = 0;
        for (const LogLine& line : log_.Lines()) n += line.level == level;
        return n;
    }

    std::filesystem::path dir_;
    Log log_;
};

}  // namespace farm::test
