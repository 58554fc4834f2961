#pragma once

#include <string_view>

namespace ternak::program {

// The sync's items in the grid's context menu, after the calendar items.
inline constexpr std::string_view SyncNowItem = "Синхронизировать";
inline constexpr std::string_view SyncSettingsItem = "Синхронизация…";

// The sync dialog: its title, the labels of its three fields, the note under them and its
// buttons.
inline constexpr std::string_view SyncDialogTitle = "Синхронизация";
inline constexpr std::string_view SyncAddressLabel = "Адрес календаря (CalDAV):";
inline constexpr std::string_view SyncUserLabel = "Пользователь:";
inline constexpr std::string_view SyncPasswordLabel = "Пароль:";
inline constexpr std::string_view SyncDialogNote =
    "Пароль хранится в связке ключей системы, не в папке программы. Пустое поле оставляет "
    "сохранённый пароль. Пустой адрес выключает синхронизацию.";
inline constexpr std::string_view SyncOkButton = "OK";
inline constexpr std::string_view SyncCancelButton = "Отмена";

} // namespace ternak::program
