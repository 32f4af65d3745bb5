// The pull-down menu: a bar of titles on one screen row and, under the
// current title, a framed drop-down list of its items. Titles and items are
// numbered from 1; the arrays keep index 0 of titles unused, and item entry
// 0 of a title holds the title itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct MenuBar {
  static constexpr int kMaxTitles = 30;
  static constexpr int kMaxItems = 25;

  int Column = 0, Row = 0;  // where the bar starts
  int DropDownHandle = 0;   // window of the open drop-down, 0 for none
  int BarHandle = 0;        // window of the bar when it has one
  int Foreground = 0, Background = 0;
  int HighlightBackground = 0;  // background of the current title and item
  int DisabledForeground = 0;
  int BarShadow = 0, DropDownShadow = 0, DropDownInset = 0, DropDownFrameStyle = 0;
  int MenuCount = 0;
  int TitleGap = 0;  // columns between two titles
  int BarWidth = 0;  // columns the titles are spread over; 0 keeps TitleGap
  int DropDownShift = 0;  // columns the drop-down is moved left to fit
  int TargetMenu = 0, TargetItem = 0;
  int RedrawRequested = 0;  // the next OpenDropDown draws even when open
  int Building = 0;         // additions do not redraw
  int BarInWindow = 0;      // the bar is drawn in a window of its own
  int CurrentMenu = 0, CurrentItem = 0;

  // Texts[m][0] is title m; Texts[m][1..] its items, each with a status
  // character in front: ' ' normal, '*' disabled; a separator is "-" alone.
  std::array<std::array<std::string, kMaxItems + 1>, kMaxTitles + 1> Texts;
  std::array<std::array<int, kMaxItems + 1>, kMaxTitles + 1> Codes{};  // command codes
  std::array<int, kMaxTitles + 1> ItemCount{};       // items, separators included
  std::array<int, kMaxTitles + 1> ItemWidth{};       // widest label + 2
  std::array<int, kMaxTitles + 1> RememberedItem{};  // item current when last left
  int DropDownOpen = 0;
  int BarDrawn = 0;
};

void InitMenuBar(int column, int row, int current_menu, int current_item, int title_gap,
                 int bar_width, int fg, int bg, int highlight_bg, int disabled_fg, int frame_style,
                 int bar_shadow, int dropdown_shadow, int dropdown_inset, int dropdown_open,
                 int bar_drawn, int bar_in_window, MenuBar& menu);
void AddMenuTitle(std::string_view label, MenuBar& menu);
void AddMenuItem(int title, std::string_view label, int code, MenuBar& menu);
void AddMenuSeparator(int title, MenuBar& menu);
void DisableMenuItem(int title, int item, MenuBar& menu);
void EnableMenuItem(int title, int item, MenuBar& menu);
// Draws the bar, then opens the current drop-down.
void ShowMenu(MenuBar& menu);
void DrawMenuBar(MenuBar& menu);
// Removes the bar's own window, if it has one.
void CloseMenuBar(MenuBar& menu);
void OpenDropDown(MenuBar& menu);
void CloseDropDown(MenuBar& menu);
// Makes item `item` of title `title` current (item 0: the title's remembered item).
void SelectMenuItem(int title, int item, MenuBar& menu);
// Applies one key (extended keys as 0 and the scan code) and follows the mouse
// while its left button is held; true when the mouse chose an item.
bool HandleMenuInput(uint8_t key, uint8_t scan, MenuBar& menu);
// which 1: the command code of the current item; 0: the current item number.
int MenuChoice(int which, const MenuBar& menu);
int CurrentMenu(const MenuBar& menu);
void FreeMenuBar(MenuBar& menu);
