// The Plik commands: source and target files with the derived target name,
// the file list, delete and rename.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/string255.h"

// Splits a host path into App.SplitFolder (up to and including the last "/"),
// App.SplitName and App.SplitExt (from the last dot, dot included). Names are
// kept whole.
void SplitPath(std::string_view path);
// The first numbered extension (.tx1, .tx2 ... .t10 ...) that differs from
// ext and names no existing entry beside App.SplitFolder + App.SplitName.
String255 DeriveTargetExtension(std::string_view ext);

// The names of the file list, as read from "filelist.$$$".
extern std::vector<std::string> FileListNames;
std::string FileListPath();
// Reads "filelist.$$$"; false (and an error shown) when it cannot be read.
bool ReadFileList();
// Direction 'N' next, 'P' previous (any case), anything else the current one.
void StepFileList(char direction);

void ChooseSourceFile();
void ChooseTargetFile();
void BuildFileList();
void DeleteFileCommand();
void RenameFileCommand();
void RenameFileDialog(int x, int y, int w, int h, std::string_view name);
