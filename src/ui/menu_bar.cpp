/*
 * Builds, draws and drives a pull-down menu whose whole state lives in the caller's MenuBar.
 * InitMenuBar comes first, then titles and items are added; nothing is drawn until DrawMenuBar or
 * ShowMenu ends the building phase, after which adding a title or item redraws the bar.
 * HandleMenuInput turns keys and mouse movement into SelectMenuItem calls, which move the
 * highlight or swap one drop-down for another. The caller then reads the result with MenuChoice
 * and CurrentMenu. Screen positions are recomputed from title lengths and the gap whenever needed,
 * so drawing and mouse hits agree.
 */
#include "ui/menu_bar.h"

#include <algorithm>

#include "terminal/key_legend.h"
#include "ui/keyboard.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

namespace {

int TitleLength(const MenuBar& menu, int m) { return static_cast<int>(menu.Texts[m][0].size()); }

int TitleOffset(const MenuBar& menu, int m) {
  // Titles of 4 and 6 characters with a gap of 2 put the third title at offset (4 + 2) + (6 + 2) =
  // 14.
  int offset = 0;
  for (int i = 1; i < m; ++i) offset += TitleLength(menu, i) + menu.TitleGap;
  return offset;
}

int TitleStart(const MenuBar& menu, int m) { return menu.Column + TitleOffset(menu, m); }
// The end column is inclusive, so an empty title ends one column before it starts.
int TitleEnd(const MenuBar& menu, int m) { return TitleStart(menu, m) + TitleLength(menu, m) - 1; }

bool ValidTitle(const MenuBar& menu, int m) { return m >= 1 && m <= menu.MenuCount; }

char Status(const MenuBar& menu, int m, int n) {
  const std::string& t = menu.Texts[m][n];
  return t.empty() ? ' ' : t[0];
}

bool Selectable(const MenuBar& menu, int m, int n) {
  char s = Status(menu, m, n);
  return s != '*' && s != '-';
}

// The first selectable item of title m from n on, searching forward or
// backward and wrapping around; n outside the list starts at its end nearest
// the search. A list with nothing selectable gives the starting item back.
int FirstSelectable(const MenuBar& menu, int m, int n, bool forward) {
  // At most count steps are taken, so a list of disabled items cannot loop forever. With a
  // separator at 2 between two normal items, n = 2 gives 3 forward and 1 backward.
  int count = menu.ItemCount[m];
  if (count == 0) return 1;
  if (n < 1) n = forward ? 1 : count;
  if (n > count) n = forward ? 1 : count;
  int start = n;
  for (int i = 0; i < count; ++i) {
    if (Selectable(menu, m, n)) return n;
    if (forward) n = n == count ? 1 : n + 1;
    else n = n == 1 ? count : n - 1;
  }
  return start;
}

// Left column of the open drop-down's frame.
int DropDownLeft(const MenuBar& menu) {
  // DropDownShift belongs to the drop-down opened last, so this holds only until CurrentMenu
  // changes; SelectMenuItem closes the old one before switching.
  return TitleStart(menu, menu.CurrentMenu) - menu.DropDownShift;
}

int ItemForeground(const MenuBar& menu, int m, int n) {
  return Status(menu, m, n) == '*' ? menu.DisabledForeground : menu.Foreground;
}

// Recolours the cells of an item and leaves its text alone. The bar covers the label plus one
// column on either side. The frame's top line lies between the bar and the list: with the bar on
// row 1, item 1 is on row 3.
void PaintItemBar(const MenuBar& menu, int n, bool highlighted) {
  int m = menu.CurrentMenu;
  if (n < 1 || n > menu.ItemCount[m] || Status(menu, m, n) == '-') return;
  int l = DropDownLeft(menu);
  int row = menu.Row + n + 1;
  if (highlighted)
    SetAttrArea(l + 2, row, l + menu.ItemWidth[m] + 1, row, menu.Foreground,
                menu.HighlightBackground);
  else
    SetAttrArea(l + 2, row, l + menu.ItemWidth[m] + 1, row, ItemForeground(menu, m, n),
                menu.Background);
}

void PaintTitle(const MenuBar& menu, int m, bool highlighted) {
  if (!ValidTitle(menu, m) || TitleLength(menu, m) == 0) return;
  SetAttrArea(TitleStart(menu, m), menu.Row, TitleEnd(menu, m), menu.Row, menu.Foreground,
              highlighted ? menu.HighlightBackground : menu.Background);
}

void Redraw(MenuBar& menu) {
  // While building, changes are only stored. Later, CloseMenuBar must come first because it clears
  // BarDrawn, without which DrawMenuBar would return at once.
  if (menu.Building) return;
  CloseMenuBar(menu);
  DrawMenuBar(menu);
}

// Pointer positions are taken as 1-based screen cells.
int PointerColumn() { return MouseColumn() + 1; }
int PointerRow() { return MouseRow() + 1; }

// The title whose columns (one either side included) hold col on the bar row;
// the current title wins where two ranges touch. 0 for none.
int TitleAt(const MenuBar& menu, int col, int row) {
  if (row != menu.Row) return 0;
  auto over = [&](int m) {
    return col >= TitleStart(menu, m) - 1 && col <= TitleEnd(menu, m) + 1;
  };
  if (ValidTitle(menu, menu.CurrentMenu) && over(menu.CurrentMenu)) return menu.CurrentMenu;
  for (int m = 1; m <= menu.MenuCount; ++m)
    if (over(m)) return m;
  return 0;
}

// The item row of the open drop-down under the pointer, 0 for none.
int ItemAt(const MenuBar& menu, int col, int row) {
  if (!menu.DropDownOpen) return 0;
  int m = menu.CurrentMenu;
  int l = DropDownLeft(menu);
  if (col < l + 2 || col > l + menu.ItemWidth[m] + 2) return 0;
  int n = row - menu.Row - 1;
  // Separators and disabled items are reported too; FollowMouse sorts them out on release.
  return n >= 1 && n <= menu.ItemCount[m] ? n : 0;
}

// The gaps between titles count as well, so a press there starts tracking even though TitleAt may
// find no title.
bool OverBar(const MenuBar& menu, int col, int row) {
  return menu.MenuCount > 0 && row == menu.Row && col >= menu.Column &&
         col <= TitleEnd(menu, menu.MenuCount);
}

// Moves the selection to the title or item under the pointer.
void TrackPointer(MenuBar& menu, int col, int row) {
  int title = TitleAt(menu, col, row);
  if (title != 0 && title != menu.CurrentMenu) {
    // Item 0 asks for the item that was current when this title was last left.
    SelectMenuItem(title, 0, menu);
  } else if (int item = ItemAt(menu, col, row); item != 0 && item != menu.CurrentItem) {
    SelectMenuItem(menu.CurrentMenu, item, menu);
  }
}

// Follows the pointer while the left button is held; true when it is released
// over the current item, or over the current title when that has no items.
bool FollowMouse(MenuBar& menu) {
  // Remembering the last cell keeps a resting pointer from selecting and repainting again on every
  // pass.
  int last_col = -1, last_row = -1;
  auto track = [&] {
    int col = PointerColumn(), row = PointerRow();
    if (col == last_col && row == last_row) return;
    last_col = col;
    last_row = row;
    TrackPointer(menu, col, row);
  };
  while (MouseButtonDown(1)) {
    track();
    // This also presents the screen, so highlight changes are seen while the button is still down.
    WaitForInput();
  }
  // A terminal that reports no motion gives the release at a new cell.
  track();
  // Over a disabled item 2 with item 3 selectable, the selection has already moved on to 3, so the
  // comparison fails and nothing is chosen.
  if (int item = ItemAt(menu, last_col, last_row); item != 0) return item == menu.CurrentItem;
  int title = TitleAt(menu, last_col, last_row);
  // A title without items acts as a command by itself. MenuChoice(1) gives 0 for it, so the caller
  // has to look at CurrentMenu.
  return title != 0 && title == menu.CurrentMenu && menu.ItemCount[title] == 0;
}

}  // namespace

void InitMenuBar(int column, int row, int current_menu, int current_item, int title_gap,
                 int bar_width, int fg, int bg, int highlight_bg, int disabled_fg, int frame_style,
                 int bar_shadow, int dropdown_shadow, int dropdown_inset, int dropdown_open,
                 int bar_drawn, int bar_in_window, MenuBar& menu) {
  // Any window handles held in menu are overwritten without closing their windows, so close them
  // before initialising the same menu again.
  menu = MenuBar{};
  menu.Column = column;
  menu.Row = row;
  menu.CurrentMenu = current_menu;
  menu.CurrentItem = current_item;
  menu.TitleGap = title_gap;
  menu.BarWidth = bar_width;
  menu.Foreground = fg;
  menu.Background = bg;
  menu.HighlightBackground = highlight_bg;
  menu.DisabledForeground = disabled_fg;
  menu.DropDownFrameStyle = frame_style;
  menu.BarShadow = bar_shadow;
  menu.DropDownShadow = dropdown_shadow;
  menu.DropDownInset = dropdown_inset;
  menu.DropDownOpen = dropdown_open;
  menu.BarDrawn = bar_drawn;
  menu.BarInWindow = bar_in_window;
  menu.MenuCount = 0;
  menu.DropDownShift = 0;
  // Together these two flags make the first DrawMenuBar and OpenDropDown do their work whatever
  // the drawn and open flags passed in say.
  menu.RedrawRequested = 1;
  menu.Building = 1;
}

void AddMenuTitle(std::string_view label, MenuBar& menu) {
  // Titles beyond the limit are dropped silently, and MenuCount stays as it was.
  if (menu.MenuCount >= MenuBar::kMaxTitles) return;
  int m = ++menu.MenuCount;
  menu.Texts[m][0] = std::string(label);
  menu.ItemCount[m] = 0;
  menu.ItemWidth[m] = 0;
  // A first visit starts at item 1; OpenDropDown moves on from there if it cannot be selected.
  menu.RememberedItem[m] = 1;
  Redraw(menu);
}

void AddMenuItem(int title, std::string_view label, int code, MenuBar& menu) {
  if (!ValidTitle(menu, title) || menu.ItemCount[title] >= MenuBar::kMaxItems) return;
  int n = ++menu.ItemCount[title];
  // The leading blank is the status character, not part of the label. It also keeps an item
  // labelled "-" apart from a separator, since it is stored as " -".
  menu.Texts[title][n] = ' ' + std::string(label);
  menu.Codes[title][n] = code;
  // The widest label sets the width for the whole list: 8 characters give 10, one spare column on
  // each side.
  menu.ItemWidth[title] = std::max(menu.ItemWidth[title], static_cast<int>(label.size()) + 2);
  Redraw(menu);
}

void AddMenuSeparator(int title, MenuBar& menu) {
  if (!ValidTitle(menu, title) || menu.ItemCount[title] >= MenuBar::kMaxItems) return;
  // Separators take an item number of their own, which callers must count when they name later
  // items.
  int n = ++menu.ItemCount[title];
  menu.Texts[title][n].assign(1, '-');
  menu.Codes[title][n] = 0;
}

namespace {
void SetItemStatus(int title, int item, char status, MenuBar& menu) {
  if (!ValidTitle(menu, title) || item < 1 || item > menu.ItemCount[title]) return;
  std::string& text = menu.Texts[title][item];
  // A separator has no status character; overwriting its only character would turn it into an
  // empty item.
  if (text == "-") return;
  text[0] = status;
  if (title == menu.CurrentMenu && menu.DropDownOpen) {
    // Reopening shows the new colour and, through FirstSelectable, moves the highlight off an item
    // that was just disabled if another can take it.
    CloseDropDown(menu);
    OpenDropDown(menu);
  }
}
}  // namespace

void DisableMenuItem(int title, int item, MenuBar& menu) { SetItemStatus(title, item, '*', menu); }
void EnableMenuItem(int title, int item, MenuBar& menu) { SetItemStatus(title, item, ' ', menu); }

void ShowMenu(MenuBar& menu) {
  DrawMenuBar(menu);
  // After a fresh draw the drop-down is normally open already and this returns at once. It matters
  // when the bar was drawn earlier and the drop-down has been closed since.
  OpenDropDown(menu);
}

void DrawMenuBar(MenuBar& menu) {
  // A menu still being built is drawn even if its drawn flag is set.
  if (menu.BarDrawn && !menu.Building) return;
  if (menu.MenuCount > 0) menu.CurrentMenu = std::clamp(menu.CurrentMenu, 1, menu.MenuCount);

  // A BarWidth spreads the titles evenly: width 60 and three titles of 20 characters in all give a
  // gap of (60 - 20) / 2 = 20. Titles wider than the bar give 0.
  int total = 0;
  for (int m = 1; m <= menu.MenuCount; ++m) total += TitleLength(menu, m);
  // A single title has no gap to spread.
  if (menu.BarWidth != 0 && menu.MenuCount > 1)
    menu.TitleGap = std::max(0, (menu.BarWidth - total) / (menu.MenuCount - 1));
  // A bar reaching 78 columns loses one column per gap, in a single step: 18 characters in four
  // titles with gap 20 make 78, so the gap becomes 19.
  if (menu.TitleGap > 0 && total + (menu.MenuCount - 1) * menu.TitleGap >= 78) --menu.TitleGap;

  // The window must be open before the titles are written, as they are drawn on top of it.
  if (menu.BarInWindow && menu.MenuCount > 0)
    menu.BarHandle = OpenWindow(menu.Column, menu.Row, TitleEnd(menu, menu.MenuCount), menu.Row,
                                menu.Foreground, menu.Background, menu.Background, 0,
                                menu.DropDownInset, menu.BarShadow, "", "");
  for (int m = 1; m <= menu.MenuCount; ++m)
    WriteAt(TitleStart(menu, m), menu.Row, menu.Foreground, menu.Background, menu.Texts[m][0]);
  PaintTitle(menu, menu.CurrentMenu, true);

  menu.Building = 0;
  // Closing first forces a new window, since OpenDropDown leaves an open one alone unless a redraw
  // is requested.
  CloseDropDown(menu);
  OpenDropDown(menu);
  HideCursor();
  menu.BarDrawn = 1;
}

void CloseMenuBar(MenuBar& menu) {
  if (menu.BarDrawn && menu.BarInWindow && menu.BarHandle != 0) {
    // CloseWindow takes no handle, so the wanted window is raised first. A bar without its own
    // window stays on the screen and only loses its drawn flag.
    RaiseWindow(menu.BarHandle);
    CloseWindow();
    menu.BarHandle = 0;
  }
  menu.BarDrawn = 0;
}

void OpenDropDown(MenuBar& menu) {
  if (menu.DropDownOpen && !menu.RedrawRequested) return;
  int m = menu.CurrentMenu;
  // A title without items has no drop-down; only its highlight on the bar shows that it is
  // current.
  if (!ValidTitle(menu, m) || menu.ItemCount[m] == 0) return;
  CloseDropDown(menu);  // a redraw replaces the open window

  int p = TitleStart(menu, m);
  int w = menu.ItemWidth[m];
  int count = menu.ItemCount[m];
  // Keeps the right frame edge, l + w + 3, within column 78. A title at 70 with width 12 gives a
  // shift of 82 - 75 = 7, so the frame runs from 63 to 78.
  menu.DropDownShift = p + w < 76 ? 0 : p + w - 75;
  int l = p - menu.DropDownShift;
  menu.CurrentItem = FirstSelectable(menu, m, menu.CurrentItem, true);

  menu.DropDownHandle = OpenWindow(l, menu.Row + 1, l + w + 3, menu.Row + count + 2,
                                   menu.Foreground, menu.Background, menu.Background,
                                   menu.DropDownFrameStyle, menu.DropDownInset,
                                   menu.DropDownShadow, "", "");
  // A refused window (stack full, or no room on the screen) leaves the
  // screen untouched and the drop-down closed.
  if (menu.DropDownHandle == 0) return;

  // The status character is cut off before writing and shows only as the item's colour.
  for (int n = 1; n <= count; ++n) {
    int row = menu.Row + n + 1;
    const std::string& text = menu.Texts[m][n];
    if (text == "-")
      DrawSeparator(l, row, w, menu.Foreground, menu.Background, menu.DropDownFrameStyle,
                    menu.DropDownInset);
    else
      WriteAt(l + 3, row, ItemForeground(menu, m, n), menu.Background,
              std::string_view(text).substr(1));
  }
  menu.DropDownOpen = 1;
  PaintItemBar(menu, menu.CurrentItem, true);
  HideCursor();
  // Cleared only after a successful draw, so a request outlives a refused window.
  menu.RedrawRequested = 0;
}

void CloseDropDown(MenuBar& menu) {
  if (!menu.DropDownOpen) return;
  // The open flag can be set without a window, as InitMenuBar takes it from its caller; then only
  // the flag is cleared.
  if (menu.DropDownHandle != 0) {
    RaiseWindow(menu.DropDownHandle);
    CloseWindow();
  }
  menu.DropDownHandle = 0;
  menu.DropDownOpen = 0;
}

void SelectMenuItem(int title, int item, MenuBar& menu) {
  if (menu.MenuCount == 0) return;
  title = std::clamp(title, 1, menu.MenuCount);
  item = std::clamp(item, 0, menu.ItemCount[title]);

  if (title == menu.CurrentMenu) {
    if (menu.DropDownOpen) PaintItemBar(menu, menu.CurrentItem, false);
    menu.RememberedItem[title] = menu.CurrentItem;
    // Item 0 on the title that is already current keeps the present item, which was stored just
    // above.
    if (item == 0) item = menu.RememberedItem[title];
    menu.CurrentItem = FirstSelectable(menu, title, item, true);
    if (menu.DropDownOpen) PaintItemBar(menu, menu.CurrentItem, true);
    return;
  }

  // The old title is unpainted, closed and remembered while CurrentMenu still names it. The new
  // drop-down opens even if the old one had been closed with Esc.
  PaintTitle(menu, menu.CurrentMenu, false);
  CloseDropDown(menu);
  if (ValidTitle(menu, menu.CurrentMenu)) menu.RememberedItem[menu.CurrentMenu] = menu.CurrentItem;
  menu.CurrentMenu = title;
  menu.CurrentItem = item != 0 ? item : menu.RememberedItem[title];
  OpenDropDown(menu);
  PaintTitle(menu, title, true);
}

bool HandleMenuInput(uint8_t key, uint8_t scan, MenuBar& menu) {
  bool chosen = false;
  if (menu.BarDrawn && MouseButtonDown(1)) {
    int col = PointerColumn(), row = PointerRow();
    if (OverBar(menu, col, row) || ItemAt(menu, col, row) != 0) chosen = FollowMouse(menu);
  }

  // Enter on an open drop-down changes nothing here and does not make the result true; the caller
  // has to act on that key itself.
  if (key == 13 && !menu.DropDownOpen) OpenDropDown(menu);
  else if (key == 27 && menu.DropDownOpen) CloseDropDown(menu);
  // Only extended keys go further; for them key is 0 and scan holds the code.
  if (key != 0 || menu.MenuCount == 0) return chosen;

  int m = menu.CurrentMenu;
  switch (scan) {
    case term::kLeft:
      menu.TargetMenu = m <= 1 ? menu.MenuCount : m - 1;
      SelectMenuItem(menu.TargetMenu, 0, menu);
      break;
    case term::kRight:
      menu.TargetMenu = m >= menu.MenuCount ? 1 : m + 1;
      SelectMenuItem(menu.TargetMenu, 0, menu);
      break;
    case term::kUp:
      if (!ValidTitle(menu, m) || menu.ItemCount[m] == 0) break;
      // The backward search has to happen here because SelectMenuItem only searches forward. From
      // item 4 with a separator at 3, passing 3 would land on 4 again, while searching back gives
      // 2.
      menu.TargetItem = menu.CurrentItem == 1
                            ? menu.ItemCount[m]
                            : FirstSelectable(menu, m, menu.CurrentItem - 1, false);
      SelectMenuItem(m, menu.TargetItem, menu);
      break;
    case term::kDown:
      if (!ValidTitle(menu, m) || menu.ItemCount[m] == 0) break;
      // Stepping past the last item wraps to the top here; SelectMenuItem would instead clamp the
      // number to the last item.
      menu.TargetItem = FirstSelectable(menu, m, menu.CurrentItem + 1, true);
      SelectMenuItem(m, menu.TargetItem, menu);
      break;
    default:
      break;
  }
  return chosen;
}

int MenuChoice(int which, const MenuBar& menu) {
  if (which == 0) return menu.CurrentItem;
  int m = menu.CurrentMenu, n = menu.CurrentItem;
  // Covers a title without items, where CurrentItem has nothing to point at. Separators also give
  // 0, so commands need codes other than 0.
  if (!ValidTitle(menu, m) || n < 1 || n > menu.ItemCount[m]) return 0;
  return menu.Codes[m][n];
}

int CurrentMenu(const MenuBar& menu) { return menu.CurrentMenu; }

void FreeMenuBar(MenuBar& menu) {
  for (int m = menu.MenuCount; m >= 1; --m) {
    for (int n = menu.ItemCount[m]; n >= 0; --n) {
      // Swapping with an empty string gives up the text's storage, which clear() may keep. The
      // loop runs down to 0 to include the title. Window handles and flags are left as they are,
      // so CloseDropDown and CloseMenuBar still work afterwards.
      std::string().swap(menu.Texts[m][n]);
      menu.Codes[m][n] = 0;
    }
    menu.ItemCount[m] = menu.ItemWidth[m] = menu.RememberedItem[m] = 0;
  }
  menu.MenuCount = 0;
}
