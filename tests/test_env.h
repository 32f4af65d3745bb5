// A clean program state on the headless terminal for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "terminal/headless_terminal.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  term::HeadlessTerminal t;
};

// A HeadlessTest run in a temporary folder of its own, which is the current
// folder and App.ProgramFolder while the test runs.
class FolderTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string P(const std::string& name) const { return dir_ + "/" + name; }
  static void WriteFile(const std::string& path, const std::string& bytes);
  static std::string ReadFile(const std::string& path);
  static bool Exists(const std::string& path);

  std::string dir_;

 private:
  std::string old_cwd_;
};

// A screen row between two columns, as UTF-8.
std::string RowText(int row, int x1 = 1, int x2 = 80);
