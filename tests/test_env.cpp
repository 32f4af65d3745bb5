#include "test_env.h"

#include "app/app_state.h"
#include "standards/standard_table.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

void HeadlessTest::SetUp() {
  term::SetCurrent(&t);
  ResetMouseState();
  MousePresent = true;
  ResetWindowStack();
  ResetPressColours();
  ClearScreen();
  ResetRecords();
  ResetStandardTable();
}

void HeadlessTest::TearDown() { term::SetCurrent(nullptr); }
