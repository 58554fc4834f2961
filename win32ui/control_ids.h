#pragma once

#include <windows.h>

// The identifiers of the window's controls, menu items and timers, by which the window dispatches
// their notifications and tests find them (GetDlgItem) or tick them. Captions and frames without a
// role have none.
namespace ternak::win32ui::control_ids {

inline constexpr int EventGrid = 100;      // StringGrid1
inline constexpr int FlagChooser = 101;    // ComboBox1
inline constexpr int CellEditor = 102;     // the grid's cell editor
inline constexpr int AutoAdvanceBox = 110; // chkAuto
inline constexpr int ScreenWidthLabel = 111;
inline constexpr int ScreenHeightLabel = 112;
inline constexpr int TextLeftEdit = 113; // Edit1
inline constexpr int TextTopEdit = 114;  // Edit2
inline constexpr int WallpaperButton = 115;
inline constexpr int WallpaperPathLabel = 116;
inline constexpr int FontButton = 117;
inline constexpr int StartUpFontLabel = 118;
inline constexpr int BoxColorButton = 119;
inline constexpr int BoxColorSwatch = 120;
inline constexpr int MaxLineLengthEdit = 121;
inline constexpr int OutputPathEdit = 122; // Edit3
inline constexpr int UpdateButton = 123;
inline constexpr int SaveButton = 124;
inline constexpr int SiteLink = 125;
inline constexpr int HideButton = 126;

// The grid's context menu.
inline constexpr int NewEventItem = 200;
inline constexpr int NextDateItem = 201;
inline constexpr int DoneItem = 202;
inline constexpr int CloseItem = 203;
inline constexpr int ReopenItem = 204;
inline constexpr int DeleteItem = 205;
inline constexpr int ImportItem = 206;
inline constexpr int ExportItem = 207;
inline constexpr int SyncNowItem = 208;
inline constexpr int SyncSettingsItem = 209;

// The window's timers.
inline constexpr UINT_PTR HourlyTimer = 1;
inline constexpr UINT_PTR FolderChangedTimer = 2;
inline constexpr UINT_PTR NextDayTimer = 3;
inline constexpr UINT_PTR TasksRetryTimer = 4;

// The notification-area icon's menu.
inline constexpr int OpenItem = 300;
inline constexpr int ExitItem = 301;

// The error report's "Завершить программу"; its "Продолжить" is IDOK.
inline constexpr int EndProgramButton = 400;

// The sync dialog; its labels and note have ids too, by which it places them.
inline constexpr int SyncAddressEdit = 500;
inline constexpr int SyncUserEdit = 501;
inline constexpr int SyncPasswordEdit = 502;
inline constexpr int SyncAddressLabel = 503;
inline constexpr int SyncUserLabel = 504;
inline constexpr int SyncPasswordLabel = 505;
inline constexpr int SyncNote = 506;

} // namespace ternak::win32ui::control_ids
