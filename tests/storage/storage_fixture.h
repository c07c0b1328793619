/*
 * Storage tests derive from this fixture to write into a scratch folder and then query the
 * captured log by level and text, with the echo turned off.
 */
#pragma once
// A fresh folder per test and a log that keeps its lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log.h"
#include "tests/support/temp_dir.h"

namespace farm::test {

class StorageTest : public ::testing::Test {
  protected:
    StorageTest() : dir_(temp_.path()) {
        log_.SetEcho(false);
        log_.StartCapture();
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

    // Stays declared before dir_, whose initializer reads temp_.path(); this order also destroys
    // it last, after the log.
    TempDir temp_;
    std::filesystem::path dir_;
    Log log_;
};

}  // namespace farm::test
