// The shell's global records: AppState (files, standards, command state,
// colours, command-line and file-list state) and Settings (the options kept
// in the configuration file). SetDefaults resets both.
#pragma once

#include <array>
#include <cstdint>

#include "ui/string255.h"

struct MenuBar;

struct AppStateRecord {
  // File names and folders.
  String255 ProgramFolder;
  String255 StartFolder;
  String255 SourceFile;
  String255 SourceName;
  String255 TargetFile;
  String255 TargetName;
  String255 PickedName;
  String255 SplitFolder;
  String255 SplitName;
  String255 SplitExt;
  int32_t SourceSize = 0;

  // Text description.
  uint8_t SourceStandard = 1;
  uint8_t TargetStandard = 2;
  bool SourceWithoutDiacritics = false;
  uint8_t LineEnd = 1;
  BoundedString<2> LineEndFrom;
  BoundedString<2> LineEndTo;
  uint8_t SourceFormat = 1;
  uint8_t ChosenUserStandard = 0;  // 0..14, the user standard last loaded
  uint8_t SourceDialogLine = 0;    // last line chosen in the standard dialog, per slot
  uint8_t TargetDialogLine = 0;

  // Command state.
  uint8_t MenuNumber = 1;
  uint8_t ItemNumber = 1;
  uint8_t ItemRow = 1;
  bool ShortcutTaken = false;
  uint8_t LastKey = 0;
  uint8_t LastScanCode = 0;
  MenuBar* MainMenu = nullptr;
  bool MainMenuBuilt = false;
  bool StatusDirty = false;
  bool HelpMode = false;

  // Screen colours.
  uint8_t WindowColour = 1;
  uint8_t HighlightColour = 2;

  // Command line.
  bool ExternalMode = false;
  uint16_t ArgIndex = 0;
  BoundedString<5> ProcessLetter;
  uint8_t CmdSourceStandard = 0;
  uint8_t CmdTargetStandard = 0;
  bool ShowResultInfo = true;
  bool StayAfterProcess = false;

  // File list.
  bool FileListMode = false;
  int32_t FileListIndex = 0;
  int32_t FileListCount = 0;
  BoundedString<12> FileListEntry;
  bool KeepTargetName = true;

  // State kept here for other commands.
  String255 Password;
  std::array<bool, 14> CleanClasses{};  // 1..13
  uint8_t PickedChar = 0;
  String255 ExtraDictionaryName;
};

struct SettingsRecord {
  String255 DictionaryFolder;
  BoundedString<5> PrinterPort;
  uint8_t MaxRepeatedChars = 2;
  uint8_t MinWordLength = 2;
  bool TabsToSpaces = false;
  bool AutoSuggest = true;
  uint8_t SoundOn = 5;  // 0 on, 5 off
  bool CheckHyphenatedWords = false;
  bool MarkUnknownWords = false;
  bool UserCorrection = true;
  bool SkipUnidentifiedWords = false;
};

extern AppStateRecord App;
extern SettingsRecord Settings;

// Start values of every field of both records (no start-up side effects).
void ResetRecords();
