// A clean program state on the headless terminal for every test.
#pragma once

#include <gtest/gtest.h>

#include "terminal/headless_terminal.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  term::HeadlessTerminal t;
};
