// The sync dialog, opened as the window opens it and answered through the messages a user's keys
// and clicks send.
#include "win32ui/control_ids.h"
#include "win32ui/sync_dialog.h"
#include "win32ui/window_driver.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ternak::program {

// For the checks' messages.
void PrintTo(const SyncDialogValues& values, std::ostream* out) {
    *out << "{" << values.address << ", " << values.user << ", " << values.password << "}";
}

} // namespace ternak::program

namespace ternak::testing {
namespace {

namespace ids = win32ui::control_ids;
using program::SyncDialogValues;

// A calendar's address as servers give them, which must read whole in its field.
const SyncDialogValues Current{"https://calendar.example.org/dav/calendars/anna/ternak/", "anna",
                               "kept in the keyring"};

// The order counts: the first test collects the fields' styles through this array and then reads
// them by index, the password's being styles[2].
const int Fields[] = {ids::SyncAddressEdit, ids::SyncUserEdit, ids::SyncPasswordEdit};

// Replaces the whole text of each field, so an empty value clears it; passing {} empties all
// three. The values are UTF-8 and the controls take UTF-16, hence the conversion.
void TypeInto(HWND dialog, const SyncDialogValues& typed) {
    SetWindowTextW(GetDlgItem(dialog, ids::SyncAddressEdit),
                   platform::WideFromUtf8(typed.address).c_str());
    SetWindowTextW(GetDlgItem(dialog, ids::SyncUserEdit),
                   platform::WideFromUtf8(typed.user).c_str());
    SetWindowTextW(GetDlgItem(dialog, ids::SyncPasswordEdit),
                   platform::WideFromUtf8(typed.password).c_str());
}

// A key pressed where the keys are, as the dialog's own loop gets it.
void PressKey(WPARAM key) {
    // Posted rather than sent: a sent message would go straight to the focused control and skip
    // the dialog's message loop, which is where Return and Escape are turned into the OK and
    // cancel commands. GetFocus sees only the calling thread's focus, which works because the
    // answer runs on the dialog's own thread, from a timer.
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 0);
    PostMessageW(GetFocus(), WM_KEYUP, key, 0);
}

RECT BoundsIn(HWND dialog, HWND control) {
    RECT bounds{};
    GetWindowRect(control, &bounds);
    // GetWindowRect answers in screen coordinates. The rectangle is passed as two points, so both
    // corners are moved into the dialog's client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// The height of a control's text broken into lines at its width, in its font.
int WrappedTextHeight(HWND control) {
    const std::wstring text = platform::WideFromUtf8(WindowText(control));
    RECT bounds{};
    GetClientRect(control, &bounds);
    HDC dc = GetDC(control);
    // A control's DC does not come with the control's font selected, so measuring without this
    // would use the wrong one. The old font goes back before the DC is released.
    const HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(control, WM_GETFONT, 0, 0)));
    // DT_CALCRECT draws nothing: it keeps the width of the rectangle and moves its bottom to fit
    // the wrapped lines.
    DrawTextW(dc, text.c_str(), int(text.size()), &bounds, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return bounds.bottom - bounds.top;
}

TEST(SyncDialog, OpensWithTheCurrentAddressAndUserAndAnEmptyHiddenPassword) {
    std::vector<std::string> texts;
    std::string title;
    std::vector<DWORD> styles;
    std::optional<std::wstring> addressShown;
    // Runs while the dialog is open and copies out what the checks below need, since the controls
    // can be asked only as long as they exist.
    const auto seen = [&](const SeenWindow& dialog) {
        title = dialog.title;
        texts = dialog.texts;
        for (const int field : Fields) {
            styles.push_back(DWORD(GetWindowLongPtrW(GetDlgItem(dialog.handle, field), GWL_STYLE)));
        }
        // The keys are in the address field.
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog.handle, ids::SyncAddressEdit));
        ModalAnswerer::Press(dialog, IDCANCEL);
    };
    ModalAnswerer answerer(seen);
    // Blocks in the dialog's modal loop until the answer above has cancelled it.
    EXPECT_EQ(win32ui::AskSyncSettings(nullptr, Current), std::nullopt);
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(title, "Синхронизация");
    // Each label before its field, in the order the keys go through them.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Адрес календаря (CalDAV):", Current.address,
                         "Пользователь:", Current.user, "Пароль:", "",
                         "Пароль хранится в связке ключей системы, не в папке программы. Пустое "
                         "поле оставляет сохранённый пароль. Пустой адрес выключает "
                         "синхронизацию.",
                         "OK", "Отмена"}));
    // Stops the test here if a style is missing, as the lines below index the vector.
    ASSERT_EQ(styles.size(), std::size(Fields));
    EXPECT_FALSE(styles[0] & ES_PASSWORD);
    EXPECT_FALSE(styles[1] & ES_PASSWORD);
    EXPECT_TRUE(styles[2] & ES_PASSWORD);
}

// Every text reads whole, a long address included, and no control covers another.
TEST(SyncDialog, ShowsEveryTextWholeWithoutOverlaps) {
    const auto check = [](const SeenWindow& dialog) {
        RECT client{};
        GetClientRect(dialog.handle, &client);
        std::vector<std::pair<std::string, RECT>> placed;
        // Walks the direct children and compares each with those already placed, so every pair is
        // checked once: the third control is compared with two others.
        for (HWND child = GetWindow(dialog.handle, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            const std::string name =
                WindowText(child) + " (" + std::to_string(GetDlgCtrlID(child)) + ")";
            const RECT bounds = BoundsIn(dialog.handle, child);
            EXPECT_GE(bounds.left, client.left) << name;
            EXPECT_GE(bounds.top, client.top) << name;
            EXPECT_LE(bounds.right, client.right) << name;
            EXPECT_LE(bounds.bottom, client.bottom) << name;
            for (const auto& [other, otherBounds] : placed) {
                RECT common{};
                // Controls that only touch pass, since IntersectRect reports nothing for an empty
                // common area: one ending at 20 and the next starting at 20 do not overlap.
                EXPECT_FALSE(IntersectRect(&common, &bounds, &otherBounds))
                    << name << " / " << other;
            }
            placed.emplace_back(name, bounds);
            RECT inside{};
            GetClientRect(child, &inside);
            const int id = GetDlgCtrlID(child);
            // A button needs 8 pixels beyond its caption, so one with a client width of 60 may
            // hold a caption of at most 52.
            const int padding = id == IDOK || id == IDCANCEL ? 8 : 0;
            if (id == ids::SyncNote) {
                EXPECT_GE(inside.bottom, WrappedTextHeight(child));
                // Broken into lines, not one line across the screen.
                EXPECT_GT(WrappedTextHeight(child), TextSize(child).cy);
            } else {
                // A client rectangle starts at 0, 0, so its right and bottom are the width and
                // height.
                EXPECT_GE(inside.right, TextWidth(child) + padding) << name;
                EXPECT_GE(inside.bottom, TextSize(child).cy) << name;
            }
        }
        ModalAnswerer::Press(dialog, IDCANCEL);
    };
    ModalAnswerer answerer(check);
    win32ui::AskSyncSettings(nullptr, Current);
    // Without this the test would pass even if no dialog had been seen and none of the checks had
    // run.
    ASSERT_EQ(answerer.seen.size(), 1U);
}

// OK and Return give what the fields hold, a password only when one was typed; Отмена, Escape and
// the close box give nothing, whatever was typed.
TEST(SyncDialog, GivesWhatTheFieldsHoldOnlyOnOk) {
    // Cyrillic, spaces, quotes and an ampersand must come back from the fields unchanged.
    const SyncDialogValues typed{"http://127.0.0.1:5232/анна/календарь/", "Анна Петровна",
                                 "пароль с пробелом & «знаками»"};
    struct Case {
        const char* way;
        std::function<void(const SeenWindow&)> answer;
        std::optional<SyncDialogValues> chosen;
    };
    // The first case expects an empty password although Current carries one: the password passed
    // in is not given back. The cases hold `typed` by reference, so it must outlive them.
    const Case cases[] = {
        {"OK as opened", [](const SeenWindow& dialog) { ModalAnswerer::Press(dialog, IDOK); },
         SyncDialogValues{Current.address, Current.user, ""}},
        {"OK after typing",
         [&](const SeenWindow& dialog) {
             TypeInto(dialog.handle, typed);
             ModalAnswerer::Press(dialog, IDOK);
         },
         typed},
        {"Return after typing",
         [&](const SeenWindow& dialog) {
             TypeInto(dialog.handle, typed);
             PressKey(VK_RETURN);
         },
         typed},
        {"OK with the fields emptied",
         [](const SeenWindow& dialog) {
             // Empty fields confirmed with OK are still an answer: three empty strings, not the
             // nullopt that cancelling gives.
             TypeInto(dialog.handle, {});
             ModalAnswerer::Press(dialog, IDOK);
         },
         SyncDialogValues{}},
        {"Отмена after typing",
         [&](const SeenWindow& dialog) {
             TypeInto(dialog.handle, typed);
             ModalAnswerer::Press(dialog, IDCANCEL);
         },
         std::nullopt},
        {"Escape after typing",
         [&](const SeenWindow& dialog) {
             TypeInto(dialog.handle, typed);
             PressKey(VK_ESCAPE);
         },
         std::nullopt},
        {"the close box",
         [](const SeenWindow& dialog) { PostMessageW(dialog.handle, WM_SYSCOMMAND, SC_CLOSE, 0); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        // One answerer for each case, gone before the next is made: they share a static pointer to
        // the current one, and a fresh `seen` list keeps a reused window handle from being taken
        // for a dialog already answered.
        ModalAnswerer answerer(c.answer);
        EXPECT_EQ(win32ui::AskSyncSettings(nullptr, Current), c.chosen) << c.way;
        EXPECT_EQ(answerer.seen.size(), 1U) << c.way;
    }
}

} // namespace
} // namespace ternak::testing
