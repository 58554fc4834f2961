#pragma once

// The object names of the window's parts, by which tests find them: the names of the window's
// design, and names of their own for the parts it lacks. Parts without a role of their own (plain
// captions, frames) have none.
namespace ternak::qtui::object_names {

inline constexpr char Window[] = "Form1";
inline constexpr char EventGrid[] = "StringGrid1";
inline constexpr char FlagChooser[] = "ComboBox1";
inline constexpr char GridMenu[] = "PopupMenu1";
inline constexpr char NewEventItem[] = "MenuItem10";
inline constexpr char NextDateItem[] = "MenuItem7";
inline constexpr char DoneItem[] = "MenuItem2";
inline constexpr char CloseItem[] = "MenuItem5";
inline constexpr char ReopenItem[] = "MenuItem6";
inline constexpr char DeleteItem[] = "MenuItem1";
inline constexpr char ImportItem[] = "ImportItem";
inline constexpr char ExportItem[] = "ExportItem";
inline constexpr char SyncNowItem[] = "SyncNowItem";
inline constexpr char SyncSettingsItem[] = "SyncSettingsItem";
inline constexpr char AutoAdvanceBox[] = "chkAuto";
inline constexpr char ScreenWidthLabel[] = "Label4";
inline constexpr char ScreenHeightLabel[] = "Label5";
inline constexpr char TextLeftEdit[] = "Edit1";
inline constexpr char TextTopEdit[] = "Edit2";
inline constexpr char WallpaperButton[] = "Button1";
inline constexpr char WallpaperPathLabel[] = "Label7";
inline constexpr char FontButton[] = "Button2";
inline constexpr char StartUpFontLabel[] = "Label8";
inline constexpr char BoxColorButton[] = "Button4";
inline constexpr char BoxColorSwatch[] = "Shape1";
inline constexpr char MaxLineLengthEdit[] = "EdMaxLen";
inline constexpr char OutputPathEdit[] = "Edit3";
inline constexpr char UpdateButton[] = "Button3";
inline constexpr char SaveButton[] = "Button6";
inline constexpr char SiteLink[] = "Label12";
inline constexpr char HideButton[] = "Button5";
inline constexpr char TrayMenu[] = "PopupMenu2";
inline constexpr char OpenItem[] = "MenuItem3";
inline constexpr char ExitItem[] = "MenuItem4";
inline constexpr char TrayIcon[] = "TrayIcon1";
inline constexpr char HourlyTimer[] = "Timer1";
// Rings when the next day begins, or the system's clock was set.
inline constexpr char DayAlarm[] = "DayAlarm";
// The sync dialog and its parts.
inline constexpr char SyncDialog[] = "SyncDialog";
inline constexpr char SyncAddressEdit[] = "SyncAddressEdit";
inline constexpr char SyncUserEdit[] = "SyncUserEdit";
inline constexpr char SyncPasswordEdit[] = "SyncPasswordEdit";
inline constexpr char SyncNote[] = "SyncNote";
inline constexpr char SyncButtons[] = "SyncButtons";

} // namespace ternak::qtui::object_names
