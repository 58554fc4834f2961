// The Windows window driven in the test's own process: its controls, the grid's editing, the
// flag chooser, the context menu, the dialogs and the lifecycle, through the messages a user's
// actions send.
#include "common/temp_folder.h"
#include "events/table_builder.h"
#include "platform/drawing/picture_tools.h"
#include "settings/sync_settings.h"
#include "win32ui/control_ids.h"
#include "win32ui/main_window.h"
#include "win32ui/tray_icon.h"
#include "win32ui/window_driver.h"
#include "win32ui/window_instance.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <dlgs.h>
#include <filesystem>
#include <future>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>

#include <gtest/gtest.h>

namespace ternak::testing {
namespace {

namespace ids = win32ui::control_ids;

// What an update says when no wallpaper is chosen. These tests never choose one, so the text
// serves as the sign that an update has run.
constexpr char ChooseWallpaperMessage[] = "Выберите файл с обоями рабочего стола";

std::string Crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// Converts a design size, given at 96 dots per inch, to the screen's. At 144 dots per inch 75
// becomes 75 * 144 / 96 = 112.5, which MulDiv rounds to 113.
int Scaled(int pixels) {
    HDC screen = GetDC(nullptr);
    const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(pixels, dotsPerInch, 96);
}

// The window over a folder of its own on 15 March 2025.
class WindowTest : public ::testing::Test {
protected:
    // The window's end asks the message loop to stop; the next test's loops must not see that.
    ~WindowTest() override {
        // Done by hand so that the window is gone before the queue is emptied. Left to the
        // destruction of the members, the window would end after the draining and its request to
        // stop would stay in the queue for the next test.
        window.reset();
        DeliverWaitingMessages();
    }

    // Started: the first update, finding no wallpaper chosen, asks for one.
    void Start() {
        // Exactly one box may come up here; the assertion also keeps the index below in range. A
        // test that expects another box at the start calls StartAnsweringOk() itself.
        startUpBoxes = StartAnsweringOk();
        ASSERT_EQ(startUpBoxes.size(), 1U);
        EXPECT_NE(std::find(startUpBoxes[0].texts.begin(), startUpBoxes[0].texts.end(),
                            ChooseWallpaperMessage),
                  startUpBoxes[0].texts.end());
    }

    // Builds the environment and the window, starts it and returns the boxes that came up, each
    // answered with OK. Files the start is meant to find, and syncEvents, have to be in place
    // before the call.
    std::vector<SeenWindow> StartAnsweringOk() {
        program::ProgramEnvironment environment;
        environment.appDir = folder.Path("");
        environment.defaultOutputPath = folder.Path("rs.bmp");
        environment.dateFormat = DateFormat::Reference();
        // Reads the member at each call, so a test can move the day under a running window by
        // assigning to today.
        environment.today = [this] { return today; };
        // Noon, in a time zone without offsets.
        environment.now = [this] { return std::chrono::sys_days(today) + std::chrono::hours(12); };
        environment.localTimeAt = [](std::chrono::sys_seconds instant) {
            return std::chrono::local_seconds(instant.time_since_epoch());
        };
        // The fixture keeps the ownership. The painter is declared before the window, so it is
        // destroyed after it and the pointer stays valid for the window's whole life.
        environment.painter = painter.get();
        environment.syncEvents = syncEvents;
        environment.storePassword = [this](const std::string& address, const std::string& user,
                                           const std::string& password) {
            // One string for the three values, in the order address, user, password, so a test can
            // compare a whole call at once.
            storedPasswords.push_back(address + " " + user + " " + password);
        };
        environment.screenWidth = 1280;
        environment.screenHeight = 1024;
        window = std::make_unique<win32ui::MainWindow>(std::move(environment), 0);
        // Has to exist before Start(), which does not return until the box it opens has been
        // answered.
        ModalAnswerer answerer([](const SeenWindow& box) { ModalAnswerer::Press(box, IDOK); });
        window->Start();
        return answerer.seen;
    }

    HWND Control(int id) const { return GetDlgItem(window->Handle(), id); }
    HWND List() const { return Control(ids::EventGrid); }
    // GetDlgItem looks at direct children only. The chooser and the cell editor are children of
    // the list and not of the main window, so they are looked up there.
    HWND Chooser() const { return GetDlgItem(List(), ids::FlagChooser); }
    // Null while no cell is being edited, and the tests use that to tell whether an edit is open.
    // The chooser is told by its visibility instead.
    HWND Editor() const { return GetDlgItem(List(), ids::CellEditor); }
    program::ReminderProgram& Program() const { return window->Program(); }
    const EventTable& Table() const { return window->Program().Table(); }

    // The message goes straight to the control and is not taken from the queue, so no character
    // message is made from it; Type() sends characters. What the control posts in response is
    // handled before the return.
    void Key(HWND target, WPARAM key) const {
        SendMessageW(target, WM_KEYDOWN, key, 0);
        DeliverWaitingMessages();
    }
    void Type(HWND target, wchar_t character) const {
        SendMessageW(target, WM_CHAR, character, 0);
        DeliverWaitingMessages();
    }
    // Clicks a button of the window and answers what it opens.
    std::vector<SeenWindow> Click(int button, const ModalAnswerer::Answer& answer) const {
        // Created before the click: a button that opens a dialog keeps SendMessageW from returning
        // until that dialog is closed.
        ModalAnswerer answerer(answer);
        // The same message a real button sends its parent: the identifier in the low word, the
        // notification in the high word and the button's handle beside them.
        SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Control(button)));
        DeliverWaitingMessages();
        return answerer.seen;
    }

    // Handles the window's messages as its loop does, answering what opens, until `done` says so
    // of what opened, or a while has passed.
    std::vector<SeenWindow>
    HandleUntil(const std::function<bool(const std::vector<SeenWindow>&)>& done,
                const ModalAnswerer::Answer& answer) const {
        ModalAnswerer answerer(answer);
        // The limit keeps a test from hanging when the awaited thing never happens; the loop then
        // ends and the check of `done` below it reports the failure.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done(answerer.seen) && std::chrono::steady_clock::now() < deadline) {
            EXPECT_TRUE(window->HandleWaiting(20));
        }
        EXPECT_TRUE(done(answerer.seen));
        return answerer.seen;
    }

    Date today = Ymd(2025, 3, 15);
    // The folder's sync, when a test gives one before the start; the passwords the keyring took.
    std::function<sync::SyncReport(const DateContext&)> syncEvents;
    std::vector<std::string> storedPasswords;
    TempFolder folder;
    std::unique_ptr<Painter> painter = platform::SystemPainter();
    std::unique_ptr<win32ui::MainWindow> window;
    std::vector<SeenWindow> startUpBoxes;
};

// A header, an open event that comes on the first of each month, and a closed one dated on the
// tests' own day. They become table rows 1 and 2. The text has the form the program itself saves,
// so a test can compare the file with it after an unchanged save.
const std::string TwoEvents =
    Crlf({"День;Месяц;Год;\"за ...(дн)\";Название;\"Следующая дата\";Активно",
          "1;;;0;Событие;01.04.2025;Да", "5;;;0;Закрытое;15.03.2025;Нет"});

TEST_F(WindowTest, IsLaidOutAsDesignedAtTheScreensResolution) {
    Start();
    HWND main = window->Handle();
    EXPECT_EQ(WindowText(main), "Напоминания на обоях");
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, Scaled(578));
    EXPECT_EQ(client.bottom, Scaled(399));
    // A dialog border with a close box only, off the taskbar: owned by the application window.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(main, GWL_STYLE));
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_FALSE(GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    HWND owner = GetWindow(main, GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(WindowText(owner), "ternak");
    // Centred on the desktop.
    RECT frame{};
    RECT desktop{};
    GetWindowRect(main, &frame);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
    // An odd amount of spare room cannot be halved: 701 pixels beside the window leave 350 on one
    // side and 351 on the other, so a difference of one is accepted.
    EXPECT_LE(std::abs((frame.left - desktop.left) - (desktop.right - frame.right)), 1);
    EXPECT_LE(std::abs((frame.top - desktop.top) - (desktop.bottom - frame.bottom)), 1);

    struct Design {
        int id;
        const char* text;
        int left, top, width, height;
    };
    // Positions count from the top left of the main window's client area, at 96 dots per inch.
    // Those of the last two edit boxes are written as sums: 280 + 2 + 96 puts the first at 378,
    // and 225 + 16 + 0 puts it at 241 from the top.
    const Design controls[] = {
        {ids::AutoAdvanceBox,
         "Автоматическое выполнение периодических задач после наступления даты события", 8, 200,
         491, 19},
        {ids::WallpaperButton, "Обои", 8, 272, 75, 25},
        {ids::FontButton, "Шрифт", 8, 304, 75, 25},
        {ids::BoxColorButton, "Цвет фона", 224, 302, 75, 25},
        {ids::BoxColorSwatch, "", 303, 304, 65, 22},
        {ids::MaxLineLengthEdit, "20", 538, 304, 32, 23},
        {ids::UpdateButton, "Обновить рабочий стол", 24, 370, 155, 25},
        {ids::SaveButton, "Записать", 194, 370, 126, 25},
        {ids::HideButton, "Скрыть", 480, 370, 75, 25},
        {ids::TextLeftEdit, "1000", 280 + 2 + 96, 225 + 16 + 0, 48, 23},
        {ids::TextTopEdit, "120", 280 + 2 + 238, 225 + 16 + 1, 40, 23},
    };
    for (const Design& design : controls) {
        HWND control = Control(design.id);
        ASSERT_NE(control, nullptr) << design.id;
        EXPECT_EQ(WindowText(control), design.text) << design.id;
        RECT bounds{};
        GetWindowRect(control, &bounds);
        // GetWindowRect answers in screen coordinates. The rectangle is converted as two points,
        // its top left and bottom right corners, so that it can be held against the design.
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, Scaled(design.left)) << design.id;
        EXPECT_EQ(bounds.top, Scaled(design.top)) << design.id;
        // Position and size are scaled apart. At 144 dots per inch the left edge 303 becomes 455
        // and the width 65 becomes 98, so the right edge is at 553, while scaling 303 + 65 = 368
        // in one step would give 552.
        EXPECT_EQ(bounds.right - bounds.left, Scaled(design.width)) << design.id;
        EXPECT_EQ(bounds.bottom - bounds.top, Scaled(design.height)) << design.id;
    }
    EXPECT_EQ(WindowText(Control(ids::ScreenWidthLabel)), "1280");
    EXPECT_EQ(WindowText(Control(ids::ScreenHeightLabel)), "1024");
    EXPECT_EQ(WindowText(Control(ids::StartUpFontLabel)), "Arial;14");
    EXPECT_EQ(WindowText(Control(ids::WallpaperPathLabel)), "__________");
    EXPECT_EQ(WindowText(Control(ids::OutputPathEdit)), folder.Path("rs.bmp"));
}

TEST_F(WindowTest, TabGoesThroughTheControlsInTheDesignsOrder) {
    Start();
    const int order[] = {ids::EventGrid,      ids::AutoAdvanceBox,    ids::TextLeftEdit,
                         ids::TextTopEdit,    ids::WallpaperButton,   ids::FontButton,
                         ids::BoxColorButton, ids::MaxLineLengthEdit, ids::OutputPathEdit,
                         ids::UpdateButton,   ids::SaveButton,        ids::HideButton};
    HWND control = List();
    // Starts on the grid, which is order[0], and takes one step per entry. The twelfth step has
    // the index 12 % 12 = 0, which checks that Tab leads from the last button back to the grid.
    for (std::size_t next = 1; next <= std::size(order); ++next) {
        // Asks the dialog functions for the next tab stop without moving the focus; FALSE means
        // forward.
        control = GetNextDlgTabItem(window->Handle(), control, FALSE);
        EXPECT_EQ(GetDlgCtrlID(control), order[next % std::size(order)]) << next;
    }
}

TEST_F(WindowTest, TheSiteLinkIsUnderlinedWhileThePointerIsOverIt) {
    Start();
    HWND link = Control(ids::SiteLink);
    // Asks the link for its font at each call, since the font in use is what changes with the
    // pointer. The face name is checked too, so the underlined font has to be the same Arial.
    const auto underlined = [link] {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(link, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_EQ(std::wstring(font.lfFaceName), L"Arial");
        return font.lfUnderline != 0;
    };
    EXPECT_FALSE(underlined());
    SendMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(underlined());
    // Sent by hand, as no real pointer is over the window that the system could see leaving.
    SendMessageW(link, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(underlined());
}

TEST_F(WindowTest, GoesToTheNotificationAreaOnceShownAndPainted) {
    Start();
    // A text put in before the window is first shown; the check further down holds that it does
    // not count as the user's change.
    SetWindowTextW(Control(ids::TextLeftEdit), L"900");
    window->Show();
    // Show() itself leaves the window visible. It hides while the waiting messages are handled, so
    // the two checks have to stand on either side of the delivery.
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    DeliverWaitingMessages();
    EXPECT_FALSE(IsWindowVisible(window->Handle()));
    // What start-up and the program put into the controls is no change of the user's.
    EXPECT_FALSE(Program().DataChanged());
    // Shown again from the notification area, it stays.
    SendMessageW(window->Handle(), WM_COMMAND, ids::OpenItem, 0);
    DeliverWaitingMessages();
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
}

TEST_F(WindowTest, EditBoxesPassOnTheUsersTextOnly) {
    Start();
    window->Show();
    DeliverWaitingMessages();
    EXPECT_FALSE(Program().DataChanged());
    // The window has been shown by now, so a new text counts as the user's, unlike one set between
    // the start and the first showing.
    SetWindowTextW(Control(ids::MaxLineLengthEdit), L"35");
    EXPECT_TRUE(Program().DataChanged());
    EXPECT_EQ(Program().CurrentSettings().maxLineLength, "35");
    // Ticking the box changes the setting but asks nothing on hiding.
    Program().Save();
    SendMessageW(Control(ids::AutoAdvanceBox), BM_CLICK, 0, 0);
    EXPECT_TRUE(Program().CurrentSettings().autoAdvance);
    EXPECT_FALSE(Program().DataChanged());
}

TEST_F(WindowTest, HideAsksAboutUnsavedChangesAndCloseSavesWithoutAsking) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    window->Show();
    DeliverWaitingMessages();
    // The window hid itself after its first showing; the menu's command brings it back so that the
    // button has something to hide.
    SendMessageW(window->Handle(), WM_COMMAND, ids::OpenItem, 0);
    SetWindowTextW(Control(ids::TextTopEdit), L"150");
    const std::vector<SeenWindow> question =
        Click(ids::HideButton, [](const SeenWindow& box) { ModalAnswerer::Press(box, IDNO); });
    ASSERT_EQ(question.size(), 1U);
    EXPECT_EQ(question[0].title, "Данные изменены");
    EXPECT_FALSE(IsWindowVisible(window->Handle()));
    // No hides the window without writing anything. The 150 stays in the edit box, and the exit
    // below is what brings it into the settings file.
    EXPECT_EQ(folder.Read("ternak.ini"), "");

    ModalAnswerer nothingAsked([](const SeenWindow&) { ADD_FAILURE() << "asked on closing"; });
    SendMessageW(window->Handle(), WM_COMMAND, ids::ExitItem, 0);
    // The exit command destroys the window at once, so both files can be read right after it.
    EXPECT_FALSE(IsWindow(window->Handle()));
    EXPECT_NE(folder.Read("ternak.ini").find("150"), std::string::npos);
    EXPECT_EQ(folder.Read("ternak.dat"), TwoEvents);
}

// Logout or shutdown: the open edit is saved with nothing asked, and the session is not held back.
TEST_F(WindowTest, TheSessionsEndSavesTheOpenEditWithoutAsking) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    // Opens the editor on the row's name with a typed character, then replaces its text. The
    // editor stays open on return: the tests below are about an edit that nobody has finished.
    const auto typeName = [this](int row, const wchar_t* name) {
        window->Grid().SelectCell(row, ColName);
        Type(List(), L'x');
        ASSERT_NE(Editor(), nullptr);
        SetWindowTextW(Editor(), name);
    };
    const auto savedWith = [](const std::string& first, const std::string& second) {
        return Crlf({"День;Месяц;Год;\"за ...(дн)\";Название;\"Следующая дата\";Активно",
                     "1;;;0;" + first + ";01.04.2025;Да", "5;;;0;" + second + ";15.03.2025;Нет"});
    };
    ModalAnswerer nothingAsked([](const SeenWindow&) { ADD_FAILURE() << "asked at the end"; });

    typeName(1, L"Поход");
    // TRUE tells Windows that the session may end. The edit is already closed and written when the
    // answer comes back, so the file can be checked without a further message.
    EXPECT_EQ(SendMessageW(window->Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(folder.Read("ternak.dat"), savedWith("Поход", "Закрытое"));

    // A session end called off saves nothing; the one that comes does.
    typeName(2, L"Отпуск");
    // With FALSE the session goes on after all, so the user is still typing: the editor stays open
    // and the file keeps its old second name.
    SendMessageW(window->Handle(), WM_ENDSESSION, FALSE, 0);
    EXPECT_NE(Editor(), nullptr);
    EXPECT_EQ(folder.Read("ternak.dat"), savedWith("Поход", "Закрытое"));
    SendMessageW(window->Handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(folder.Read("ternak.dat"), savedWith("Поход", "Отпуск"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("ternak.notice")));
}

TEST_F(WindowTest, TheGridShowsTheEventsUnderTheHeader) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    HWND header = ListView_GetHeader(List());
    // The header's captions have to match table row 0, which holds the header read from the event
    // file.
    ASSERT_EQ(Header_GetItemCount(header), EventColumnCount);
    const int designWidths[] = {37, 43, 35, 49, 267, 68, 52};
    int widths[EventColumnCount] = {};
    for (int column = 0; column < EventColumnCount; ++column) {
        wchar_t caption[64] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = caption;
        item.cchTextMax = static_cast<int>(std::size(caption));
        Header_GetItem(header, column, &item);
        EXPECT_EQ(platform::Utf8FromWide(caption), Table().Cells(column, 0));
        // Kept for the checks at the end, which resize the columns and so overwrite the widths the
        // grid had chosen.
        widths[column] = ListView_GetColumnWidth(List(), column);
        // The name column may be narrower than its 267, because it gives up the room that the
        // others take beyond the design.
        if (column != ColName) {
            EXPECT_GE(widths[column], Scaled(designWidths[column])) << column;
        }
    }
    // The columns share the design's width: the name column gives what the others took.
    EXPECT_EQ(std::accumulate(std::begin(widths), std::end(widths), 0), Scaled(551));
    // The list has no item for the header, so list item 0 is table row 1 and the two indexes
    // differ by one throughout these tests.
    ASSERT_EQ(ListView_GetItemCount(List()), 2);
    EXPECT_EQ(ListText(List(), 0, ColName), "Событие");
    EXPECT_EQ(ListText(List(), 1, ColName), "Закрытое");
    EXPECT_EQ(ListText(List(), 1, ColActive), "Нет");
    // Every row is as high as the chooser that covers its flag cell.
    RECT row{};
    RECT chooser{};
    ListView_GetItemRect(List(), 0, &row, LVIR_BOUNDS);
    GetWindowRect(Chooser(), &chooser);
    EXPECT_EQ(row.bottom - row.top, chooser.bottom - chooser.top);

    // No header is cut: the list view's own fit of a header and its cells is no wider than the
    // column (the name column aside, whose names may be long; the last column's fit fills the
    // list, so its header is measured with the padding that fit adds).
    for (int column = 0; column + 1 < EventColumnCount; ++column) {
        if (column != ColName) {
            // Makes the list view set the column to the width that its header and its cells need;
            // that width is then compared with the one kept before.
            ListView_SetColumnWidth(List(), column, LVSCW_AUTOSIZE_USEHEADER);
            EXPECT_LE(ListView_GetColumnWidth(List(), column), widths[column]) << column;
        }
    }
    const std::wstring lastHeader = platform::WideFromUtf8(Table().Cells(ColActive, 0));
    EXPECT_LE(ListView_GetStringWidth(List(), lastHeader.c_str()) + 11, widths[ColActive]);
}

// The frame alone marks the current cell: the list holds no focused item, whose rectangle would
// mark the row's first cell besides, wherever the keys and the mouse move.
TEST_F(WindowTest, TheListHoldsNoFocusedItemBesideTheFrame) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_FOCUSED), -1);
    for (const WPARAM key : {VK_DOWN, VK_UP, VK_END, VK_HOME, VK_NEXT, VK_PRIOR}) {
        Key(List(), key);
        EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_FOCUSED), -1) << key;
    }
    RECT cell{};
    ListView_GetSubItemRect(List(), 1, ColName, LVIR_BOUNDS, &cell);
    // A click in the middle of list item 1, which is table row 2. The position is relative to the
    // list's client area, as the cell's rectangle is.
    SendMessageW(List(), WM_LBUTTONDOWN, 0,
                 MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    DeliverWaitingMessages();
    EXPECT_EQ(window->Grid().CurrentRow(), 2);
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_FOCUSED), -1);
}

TEST_F(WindowTest, TypingIntoACellWritesItAndTheEndOfTheEditSetsTheFlag) {
    Start();
    window->Grid().SelectCell(1, ColName);
    // The typed character opens the editor and becomes its first text, in place of what the cell
    // held.
    Type(List(), L'П');
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(WindowText(Editor()), "П");
    SetWindowTextW(Editor(), L"Поход");
    // Enter writes the text into the cell and destroys the editor; the date and the flag of the
    // row are set at the same moment.
    Key(Editor(), VK_RETURN);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Table().Cells(ColName, 1), "Поход");
    // Named, the first start's empty row leaves "01.01.1900" for a date of its own.
    EXPECT_EQ(Table().Cells(ColNextDate, 1), "15.04.2025");
    EXPECT_EQ(Table().Cells(ColActive, 1), "Да");
    EXPECT_EQ(ListText(List(), 0, ColName), "Поход");
    EXPECT_EQ(ListText(List(), 0, ColNextDate), "15.04.2025");
    EXPECT_TRUE(Program().DataChanged());

    // Escape leaves the cell as it was.
    Key(List(), VK_F2);
    ASSERT_NE(Editor(), nullptr);
    SetWindowTextW(Editor(), L"Другое");
    Key(Editor(), VK_ESCAPE);
    EXPECT_EQ(Table().Cells(ColName, 1), "Поход");
}

TEST_F(WindowTest, TheNextDateCannotBeTypedInto) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    // The date column takes neither a typed character nor Enter as a way into the editor, so the
    // stored date cannot be changed by a stray key.
    window->Grid().SelectCell(1, ColNextDate);
    Type(List(), L'7');
    Key(List(), VK_RETURN);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Table().Cells(ColNextDate, 1), "01.04.2025");
}

TEST_F(WindowTest, TheChooserCoversAFlagCellAndWritesTheChosenItem) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    window->Show();
    DeliverWaitingMessages();
    SendMessageW(window->Handle(), WM_COMMAND, ids::OpenItem, 0);
    // Selects the cell just left of the flag, so that the step to the right is what brings up the
    // chooser.
    window->Grid().SelectCell(2, ColNextDate);
    EXPECT_FALSE(IsWindowVisible(Chooser()));
    Key(List(), VK_RIGHT);
    ASSERT_TRUE(IsWindowVisible(Chooser()));
    EXPECT_EQ(WindowText(Chooser()), "Нет");
    // The chooser's items are "Да" at index 0 and "Нет" at index 1; row 2 is the closed event.
    EXPECT_EQ(SendMessageW(Chooser(), CB_GETCURSEL, 0, 0), 1);
    RECT cell{};
    ListView_GetSubItemRect(List(), 1, ColActive, LVIR_BOUNDS, &cell);
    RECT chooser{};
    GetWindowRect(Chooser(), &chooser);
    // The cell's rectangle counts from the list's client area and the chooser's from the screen,
    // so one has to be converted before they can be compared.
    MapWindowPoints(nullptr, List(), reinterpret_cast<POINT*>(&chooser), 2);
    EXPECT_EQ(chooser.left, cell.left);
    EXPECT_EQ(chooser.top, cell.top);
    EXPECT_EQ(chooser.right, cell.right);

    // Setting the selection from code sends no notification, so the change that a user's choice
    // would announce is sent to the list separately.
    SendMessageW(Chooser(), CB_SETCURSEL, 0, 0);
    SendMessageW(List(), WM_COMMAND, MAKEWPARAM(ids::FlagChooser, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Chooser()));
    DeliverWaitingMessages();
    EXPECT_EQ(Table().Cells(ColActive, 2), "Да");
    EXPECT_FALSE(IsWindowVisible(Chooser()));
    // The choice hides the chooser and hands the focus back to the grid, so that the arrow keys go
    // on moving between cells.
    EXPECT_EQ(GetFocus(), List());
    EXPECT_FALSE(Program().DataChanged());
    // Any other column leaves it hidden.
    Key(List(), VK_LEFT);
    EXPECT_FALSE(IsWindowVisible(Chooser()));
}

// Keys that move between cells move on from a flag cell too; the flags stay as they were.
TEST_F(WindowTest, KeysThatMoveBetweenCellsLeaveTheFlagAlone) {
    struct Case {
        WPARAM key;
        int from;
        int to;
    };
    for (const Case& c : {Case{VK_UP, 2, 1}, Case{VK_PRIOR, 2, 1}, Case{VK_HOME, 2, 1},
                          Case{VK_DOWN, 1, 2}, Case{VK_NEXT, 1, 2}, Case{VK_END, 1, 2}}) {
        // Each round begins with the same file and a new window, so a row or a flag changed by one
        // key cannot reach the next.
        folder.Write("ternak.dat", TwoEvents);
        Start();
        window->Show();
        DeliverWaitingMessages();
        SendMessageW(window->Handle(), WM_COMMAND, ids::OpenItem, 0);
        window->Grid().SelectCell(c.from, ColNextDate);
        Key(List(), VK_RIGHT);
        ASSERT_TRUE(IsWindowVisible(Chooser())) << c.key;
        // The key goes to the chooser's own child window and not to the list, so the chooser has
        // to hand it on. Used by the chooser itself, it could change the selected flag.
        Key(GetWindow(Chooser(), GW_CHILD), c.key);
        EXPECT_EQ(Table().Cells(ColActive, 1), "Да") << c.key;
        EXPECT_EQ(Table().Cells(ColActive, 2), "Нет") << c.key;
        EXPECT_EQ(window->Grid().CurrentRow(), c.to) << c.key;
        // The flag cell moved to gets the chooser, with its own flag.
        EXPECT_TRUE(IsWindowVisible(Chooser())) << c.key;
        EXPECT_EQ(WindowText(Chooser()), Table().Cells(ColActive, c.to)) << c.key;
        EXPECT_FALSE(Program().DataChanged()) << c.key;
        // The same steps as in the fixture's destructor: the request to stop left by this window
        // must not reach the loops of the next round.
        window.reset();
        DeliverWaitingMessages();
    }
}

// Down on the last row's flag cell, where Ctrl+End lands, appends a row as elsewhere.
TEST_F(WindowTest, DownFromTheLastFlagAppendsARow) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    window->Show();
    DeliverWaitingMessages();
    SendMessageW(window->Handle(), WM_COMMAND, ids::OpenItem, 0);
    window->Grid().SelectCell(2, ColNextDate);
    Key(List(), VK_RIGHT);
    ASSERT_TRUE(IsWindowVisible(Chooser()));
    Key(GetWindow(Chooser(), GW_CHILD), VK_DOWN);
    EXPECT_EQ(Table().Cells(ColActive, 2), "Нет");
    // The header, the two events and the appended row make four; the new row has the index 3.
    EXPECT_EQ(Table().RowCount(), 4);
    EXPECT_EQ(window->Grid().CurrentRow(), 3);
}

TEST_F(WindowTest, DownOnTheLastRowAppendsARowBelowText) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    window->Grid().SelectCell(2, ColName);
    Key(List(), VK_DOWN);
    // Counted with the header the table has four rows, while the list shows three items.
    EXPECT_EQ(Table().RowCount(), 4);
    EXPECT_EQ(ListView_GetItemCount(List()), 3);
    EXPECT_EQ(window->Grid().CurrentRow(), 3);
    // Below an empty row nothing more.
    Key(List(), VK_DOWN);
    EXPECT_EQ(Table().RowCount(), 4);
}

TEST_F(WindowTest, TheContextMenuOffersWhatTheCurrentRowAllows) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    struct Case {
        int row;
        bool done, close, reopen;
    };
    // A monthly open event, then a closed one.
    for (const Case& c : {Case{1, true, true, false}, Case{2, false, false, true}}) {
        window->Grid().SelectCell(c.row, ColName);
        // Separators have no state of their own.
        std::vector<std::pair<std::string, std::optional<bool>>> items;
        {
            ModalAnswerer answerer([&](const SeenWindow& menu) {
                // The menu is read while it is open. Its window is the one the answerer is given,
                // and MN_GETHMENU asks that window for the menu handle behind it.
                auto* shown = reinterpret_cast<HMENU>(SendMessageW(menu.handle, MN_GETHMENU, 0, 0));
                for (int item = 0; item < GetMenuItemCount(shown); ++item) {
                    wchar_t caption[64] = {};
                    GetMenuStringW(shown, static_cast<UINT>(item), caption,
                                   static_cast<int>(std::size(caption)), MF_BYPOSITION);
                    const UINT state = GetMenuState(shown, static_cast<UINT>(item), MF_BYPOSITION);
                    items.emplace_back(platform::Utf8FromWide(caption),
                                       (state & MF_SEPARATOR) != 0
                                           ? std::nullopt
                                           : std::optional((state & MF_GRAYED) == 0));
                }
                // Closes the menu without a choice; until then the message that opened it does not
                // return.
                EndMenu();
            });
            // A position of -1 is what the keyboard's menu key sends. No pointer position comes
            // with it, so the menu is that of the current cell.
            SendMessageW(List(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()), -1);
        }
        const std::vector<std::pair<std::string, std::optional<bool>>> expected = {
            {"Новое событие", true},
            {"", std::nullopt},
            {"Изменить дату следующего запуска", true},
            {"", std::nullopt},
            {"Выполнено", c.done},
            {"Закрыть", c.close},
            {"В работу", c.reopen},
            {"", std::nullopt},
            {"Удалить", true},
            {"", std::nullopt},
            {"Импорт событий…", true},
            {"Экспорт событий…", true},
            {"", std::nullopt},
            {"Синхронизировать", true},
            {"Синхронизация…", true}};
        EXPECT_EQ(items, expected) << c.row;
    }
    // Choosing an item runs its operation on the current row.
    SendMessageW(List(), WM_COMMAND, ids::DeleteItem, 0);
    EXPECT_EQ(ListView_GetItemCount(List()), 1);
    EXPECT_EQ(Table().Cells(ColName, 1), "Событие");
    EXPECT_TRUE(Program().DataChanged());
}

TEST_F(WindowTest, DoubleClickOnANextDateOpensTheCalendar) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    RECT cell{};
    ListView_GetSubItemRect(List(), 0, ColNextDate, LVIR_BOUNDS, &cell);
    // The calendar shows all it needs: the whole month and the today line below.
    RECT needed{};
    RECT shown{};
    int todayWidth = 0;
    // The calendar exists only while the dialog is open, so its sizes are taken here, before OK
    // closes it, and checked afterwards.
    ModalAnswerer answerer([&](const SeenWindow& dialog) {
        HWND calendar = FindWindowExW(dialog.handle, nullptr, MONTHCAL_CLASSW, nullptr);
        MonthCal_GetMinReqRect(calendar, &needed);
        todayWidth = static_cast<int>(MonthCal_GetMaxTodayWidth(calendar));
        GetClientRect(calendar, &shown);
        ModalAnswerer::Press(dialog, IDOK);
    });
    // The coordinates are the middle of the cell, packed into one value: across in the low word,
    // down in the high word.
    SendMessageW(List(), WM_LBUTTONDBLCLK, 0,
                 MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_GT(needed.right, 0);
    EXPECT_GE(shown.right, needed.right);
    EXPECT_GE(shown.right, todayWidth);
    EXPECT_GE(shown.bottom, needed.bottom);
    const std::vector<std::string>& texts = answerer.seen[0].texts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "&ОК"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Отмена"), texts.end());
    // OK on an untouched calendar gives back the date it opened on, so the cell keeps the first of
    // April.
    EXPECT_EQ(Table().Cells(ColNextDate, 1), "01.04.2025");
}

// A date that puts the event further down takes the current cell along, from the double-click as
// from the menu.
TEST_F(WindowTest, AChosenDateTakesTheCurrentCellWithItsRow) {
    folder.Write("ternak.dat",
                 Crlf({"День;Месяц;Год;\"за ...(дн)\";Название;\"Следующая дата\";Активно",
                       "1;;;0;Первое;01.04.2025;Да", "10;;;0;Второе;10.04.2025;Да"}));
    Start();
    // Makes an answer that picks the given day of April 2025 and confirms. In the structure the
    // weekday stands between the month and the day, which is why a 0 comes before the day.
    const auto pickInApril = [](WORD day) {
        return [day](const SeenWindow& dialog) {
            const SYSTEMTIME chosen{2025, 4, 0, day, 0, 0, 0, 0};
            MonthCal_SetCurSel(FindWindowExW(dialog.handle, nullptr, MONTHCAL_CLASSW, nullptr),
                               &chosen);
            ModalAnswerer::Press(dialog, IDOK);
        };
    };
    {
        RECT cell{};
        ListView_GetSubItemRect(List(), 0, ColNextDate, LVIR_BOUNDS, &cell);
        ModalAnswerer answerer(pickInApril(20));
        SendMessageW(List(), WM_LBUTTONDBLCLK, 0,
                     MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        ASSERT_EQ(answerer.seen.size(), 1U);
    }
    // Moved from 1 to 20 April, the first event passes the one of 10 April and becomes row 2; the
    // current cell goes with it and keeps its column.
    EXPECT_EQ(Table().Cells(ColName, 2), "Первое");
    EXPECT_EQ(Table().Cells(ColNextDate, 2), "20.04.2025");
    EXPECT_EQ(window->Grid().CurrentRow(), 2);
    EXPECT_EQ(window->Grid().CurrentColumn(), ColNextDate);

    // Row 1 is now the event of 10 April. Moved to 25 April it passes the one of 20 April, so
    // again the row changes from 1 to 2, this time from the name column.
    window->Grid().SelectCell(1, ColName);
    {
        ModalAnswerer answerer(pickInApril(25));
        SendMessageW(List(), WM_COMMAND, ids::NextDateItem, 0);
        ASSERT_EQ(answerer.seen.size(), 1U);
    }
    EXPECT_EQ(Table().Cells(ColName, 2), "Второе");
    EXPECT_EQ(Table().Cells(ColNextDate, 2), "25.04.2025");
    EXPECT_EQ(window->Grid().CurrentRow(), 2);
    EXPECT_EQ(window->Grid().CurrentColumn(), ColName);
}

TEST_F(WindowTest, TheChooserButtonsOpenTheirDialogs) {
    Start();
    const auto cancel = [](const SeenWindow& dialog) { ModalAnswerer::Press(dialog, IDCANCEL); };

    // Every picture WIC reads, chosen first, then the bitmaps alone.
    std::vector<std::string> fileTypes;
    const std::vector<SeenWindow> files =
        Click(ids::WallpaperButton, [&](const SeenWindow& dialog) {
            HWND types = GetDlgItem(dialog.handle, cmb1);
            // Read through messages while the dialog is open, as the dialog and its list are gone
            // once it is cancelled.
            for (LRESULT item = 0; item < SendMessageW(types, CB_GETCOUNT, 0, 0); ++item) {
                wchar_t caption[512] = {};
                SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(item),
                             reinterpret_cast<LPARAM>(caption));
                fileTypes.push_back(platform::Utf8FromWide(caption));
            }
            cancel(dialog);
        });
    ASSERT_EQ(files.size(), 1U);
    ASSERT_EQ(fileTypes.size(), 2U);
    EXPECT_TRUE(fileTypes[0].starts_with("Все рисунки (*.bmp ")) << fileTypes[0];
    EXPECT_NE(fileTypes[0].find(" *.png"), std::string::npos) << fileTypes[0];
    EXPECT_EQ(fileTypes[1], "Bitmaps (*.bmp)");
    // A combo box's own text is that of its selected item, so finding the first type among the
    // dialog's texts shows that it is the one chosen.
    EXPECT_NE(std::find(files[0].texts.begin(), files[0].texts.end(), fileTypes[0]),
              files[0].texts.end());
    EXPECT_EQ(WindowText(Control(ids::WallpaperPathLabel)), "__________");

    EXPECT_EQ(Click(ids::FontButton, cancel).size(), 1U);
    // The font dialog was cancelled, yet the data counts as changed from here on.
    EXPECT_TRUE(Program().DataChanged());

    // Without a settings file the colour dialog starts black, and the box takes it even cancelled.
    EXPECT_EQ(Click(ids::BoxColorButton, cancel).size(), 1U);
    EXPECT_EQ(Program().CurrentSettings().boxColor, 0);
}

// The file-type list of a file dialog, as it reads.
std::vector<std::string> FileTypes(HWND dialog) {
    std::vector<std::string> types;
    HWND list = GetDlgItem(dialog, cmb1);
    for (LRESULT item = 0; item < SendMessageW(list, CB_GETCOUNT, 0, 0); ++item) {
        wchar_t caption[512] = {};
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(caption));
        types.push_back(platform::Utf8FromWide(caption));
    }
    return types;
}

// The file name box of a file dialog: a combo box in the system's dialogs, an edit box in Wine's.
HWND FileNameBox(HWND dialog) {
    HWND box = GetDlgItem(dialog, cmb13);
    return box != nullptr ? box : GetDlgItem(dialog, edt1);
}

// The grid's menu imports a calendar picked in the system's open dialog and exports the events
// through its save dialog; each ends in a message with its report.
TEST_F(WindowTest, TheGridMenuImportsAndExportsThroughTheFileDialogs) {
    folder.Write("ternak.dat", TwoEvents);
    // One event with a single date and one that repeats weekly. The import takes the first as
    // 10;4;2025 and skips the second, naming it with its reason.
    const std::string calendar =
        folder.Write("calendar.ics", Crlf({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//test//RU",
                                           "BEGIN:VEVENT", "UID:1", "DTSTART;VALUE=DATE:20250410",
                                           "SUMMARY:Отпуск", "END:VEVENT", "BEGIN:VEVENT", "UID:2",
                                           "DTSTART;VALUE=DATE:20250317", "RRULE:FREQ=WEEKLY",
                                           "SUMMARY:Планёрка", "END:VEVENT", "END:VCALENDAR"}));
    Start();
    // A name typed into the dialog, then its OK; the message that follows is answered too.
    const auto pick = [](const std::string& file, std::vector<std::string>& types,
                         std::string& offered) {
        // The file name is copied into the answer, while the two results are references: the
        // variables given to pick() have to outlive the answerer.
        return [&types, &offered, file](const SeenWindow& seen) {
            // The answer is called for both windows, the file dialog and the message after it. The
            // title tells them apart; without this the message would be searched for a file name
            // box.
            if (seen.title == "ternak") {
                ModalAnswerer::Press(seen, IDOK);
                return;
            }
            types = FileTypes(seen.handle);
            offered = WindowText(FileNameBox(seen.handle));
            SetWindowTextW(FileNameBox(seen.handle), platform::WideFromUtf8(file).c_str());
            ModalAnswerer::Press(seen, IDOK);
        };
    };
    const auto text = [](const SeenWindow& box, const std::string& wanted) {
        return std::ranges::find(box.texts, wanted) != box.texts.end();
    };

    std::vector<std::string> importTypes;
    std::string offeredToImport;
    std::vector<SeenWindow> seen;
    {
        ModalAnswerer answerer(pick(calendar, importTypes, offeredToImport));
        SendMessageW(List(), WM_COMMAND, ids::ImportItem, 0);
        DeliverWaitingMessages();
        seen = answerer.seen;
    }
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].title, "Импорт событий");
    EXPECT_EQ(importTypes,
              (std::vector<std::string>{
                  "Календари и адресные книги (*.ics *.ical *.ifb *.vcs *.vcf *.vcard)",
                  "Все файлы (*)"}));
    EXPECT_EQ(offeredToImport, "");
    EXPECT_EQ(seen[1].title, "ternak");
    EXPECT_TRUE(text(seen[1], "Импортировано: 1, пропущено: 1, уже были в таблице: 0.\n\n"
                              "Пропущены:\n«Планёрка» — еженедельное повторение"));
    ASSERT_EQ(ListView_GetItemCount(List()), 3);
    // The event of 10 April stands at list index 1, after the open event of 1 April and before the
    // closed one, although the closed one has the earliest date.
    EXPECT_EQ(ListText(List(), 1, ColName), "Отпуск");
    // The import writes the event file itself, so nothing is left to be saved and the check below
    // finds no changes.
    EXPECT_NE(folder.Read("ternak.dat").find("10;4;2025;0;Отпуск;10.04.2025;Да"),
              std::string::npos);
    EXPECT_FALSE(Program().DataChanged());

    // A name without an extension gets ".ics".
    std::vector<std::string> exportTypes;
    std::string offeredToExport;
    {
        ModalAnswerer answerer(pick(folder.Path("exported"), exportTypes, offeredToExport));
        SendMessageW(List(), WM_COMMAND, ids::ExportItem, 0);
        DeliverWaitingMessages();
        seen = answerer.seen;
    }
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].title, "Экспорт событий");
    EXPECT_EQ(exportTypes,
              (std::vector<std::string>{"Календари iCalendar (*.ics)", "Все файлы (*)"}));
    EXPECT_EQ(offeredToExport, "События.ics");
    // The count of three takes in the imported event and the closed one. The name was typed as
    // "exported"; the message and the file both carry the extension.
    EXPECT_TRUE(text(seen[1], "В файл «" + folder.Path("exported.ics") + "» записано событий: 3."));
    EXPECT_NE(folder.Read("exported.ics").find("SUMMARY:Отпуск\r\n"), std::string::npos);
}

// The report names both its buttons in full; only "Завершить программу" ends the
// program: Escape and the close box go on as "Продолжить" does.
TEST_F(WindowTest, TheErrorReportGoesOnUnlessTheUserEndsTheProgram) {
    // The day "x" is no number. It stops the update at the start and later each save, which gives
    // the loop below an error report to close in each of the three ways.
    folder.Write("ternak.dat", Crlf({"h", "x;;;0;Событие;;"}));
    // The first update stops at the day that does not convert, and says where.
    const std::vector<SeenWindow> firstReport = StartAnsweringOk();
    ASSERT_EQ(firstReport.size(), 1U);
    EXPECT_TRUE(std::ranges::any_of(firstReport[0].texts, [](const std::string& text) {
        return text.starts_with("Строка 1, «День»: «x» — не целое число.");
    }));
    const std::pair<const char*, ModalAnswerer::Answer> ways[] = {
        {"Продолжить", [](const SeenWindow& box) { ModalAnswerer::Press(box, IDOK); }},
        {"Escape",
         [](const SeenWindow&) {
             // Posted rather than sent, so that the dialog's own loop takes the key from the queue
             // and can treat Escape as its cancel key.
             PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
             PostMessageW(GetFocus(), WM_KEYUP, VK_ESCAPE, 0);
         }},
        {"the close box",
         [](const SeenWindow& box) { PostMessageW(box.handle, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& [way, answer] : ways) {
        const std::vector<SeenWindow> report = Click(ids::SaveButton, [&](const SeenWindow& box) {
            for (const int button : {IDOK, ids::EndProgramButton}) {
                const HWND control = GetDlgItem(box.handle, button);
                RECT bounds{};
                GetClientRect(control, &bounds);
                // The text plus 8 pixels has to fit into the button, or its caption would be cut.
                EXPECT_GE(bounds.right - bounds.left, TextWidth(control) + 8)
                    << WindowText(control);
            }
            answer(box);
        });
        ASSERT_EQ(report.size(), 1U) << way;
        EXPECT_EQ(report[0].title, "ternak");
        const std::vector<std::string>& texts = report[0].texts;
        EXPECT_TRUE(std::ranges::any_of(texts, [](const std::string& text) {
            return text.starts_with("«x» — не целое число.\n\n") &&
                   text.ends_with("рядом с файлом событий.");
        })) << way;
        for (const char* button : {"Продолжить", "Завершить программу"}) {
            EXPECT_NE(std::ranges::find(texts, button), texts.end()) << way << ": " << button;
        }
    }
    // The saves that failed have written no settings either, whichever way the report was closed.
    EXPECT_EQ(folder.Read("ternak.ini"), "");
}

TEST_F(WindowTest, TakesTheEventFileAnotherProgramWrote) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    // Written past the program, as another program would do it: one event instead of two, so the
    // number of items tells when the file has been taken.
    folder.Write("ternak.dat", Crlf({"h", "7;;;0;Новое;07.04.2025;Да"}));
    // The message loop waits for the folder's change beside the messages; it is taken once the
    // folder has settled.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ListView_GetItemCount(List()) != 1 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(window->HandleWaiting(100));
    }
    ASSERT_EQ(ListView_GetItemCount(List()), 1);
    EXPECT_EQ(ListText(List(), 0, ColName), "Новое");
}

TEST_F(WindowTest, ANewEventGoesBelowTheHeaderWhenTheOtherProgramLeftNone) {
    folder.Write("ternak.dat", TwoEvents);
    Start();
    // Makes the second event the current row. The new file has no events at all, so this row no
    // longer exists when the new event is asked for.
    window->Grid().SelectCell(2, ColName);
    folder.Write("ternak.dat", Crlf({"h"}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // One row means that only the header is left.
    while (Table().RowCount() != 1 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(window->HandleWaiting(100));
    }
    ASSERT_EQ(ListView_GetItemCount(List()), 0);
    ModalAnswerer nothingReported([](const SeenWindow& box) {
        ADD_FAILURE() << box.title;
        ModalAnswerer::Press(box, IDOK);
    });
    SendMessageW(List(), WM_COMMAND, ids::NewEventItem, 0);
    DeliverWaitingMessages();
    // With no rows left, the new event becomes the first item below the header instead of being
    // placed by the row that was current before, and no error box comes up.
    EXPECT_EQ(ListView_GetItemCount(List()), 1);
}

TEST_F(WindowTest, AClockSetOrAWakeOnAnotherDayUpdatesTheDesktop) {
    Start();
    // Each message is sent twice: on an unchanged day, when no update may follow, and after the
    // day has moved on. The first takes the day from 15 to 16 March, so for the second the 16th is
    // the unchanged day and the 17th the new one.
    for (const auto& [message, wParam] :
         {std::pair<UINT, WPARAM>{WM_TIMECHANGE, 0}, {WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC}}) {
        {
            ModalAnswerer sameDay([](const SeenWindow& box) {
                ADD_FAILURE() << "updated on the same day";
                ModalAnswerer::Press(box, IDOK);
            });
            SendMessageW(window->Handle(), message, wParam, 0);
            DeliverWaitingMessages();
        }
        // The window reads the day through a function on this member, so the assignment is all it
        // takes to make the next message see another date.
        today = std::chrono::sys_days(today) + std::chrono::days(1);
        // The update finds no wallpaper chosen and asks for one.
        ModalAnswerer nextDay([](const SeenWindow& box) { ModalAnswerer::Press(box, IDOK); });
        SendMessageW(window->Handle(), message, wParam, 0);
        DeliverWaitingMessages();
        ASSERT_EQ(nextDay.seen.size(), 1U) << message;
        EXPECT_NE(std::find(nextDay.seen[0].texts.begin(), nextDay.seen[0].texts.end(),
                            ChooseWallpaperMessage),
                  nextDay.seen[0].texts.end());
    }
}

// The folder's sync as the test runs it: off the window's thread, held until the test lets it go.
class HeldSync {
public:
    // The function returned refers to this object, so the object has to live until the sync has
    // ended. What it records is written on the sync's thread.
    std::function<sync::SyncReport(const DateContext&)> Events() {
        return [this](const DateContext&) {
            thread = GetCurrentThreadId();
            // Counted before the wait: a test that sees started at 1 knows that the sync is
            // running and held.
            ++started;
            released_.wait();
            // Counted before the report is returned, so ended can be 1 while the window has not
            // yet taken the result.
            ++ended;
            return report;
        };
    }
    // May be called once, as a promise takes its value a single time. The shared future stays
    // ready afterwards, so later syncs run through without waiting.
    void Release() { release_.set_value(); }

    // To be filled in before Release(): the sync's thread copies it as soon as it is let go.
    sync::SyncReport report;
    // Atomic because the sync's thread writes these while the test reads them from its own.
    std::atomic<int> started = 0;
    std::atomic<int> ended = 0;
    std::atomic<DWORD> thread = 0;

private:
    std::promise<void> release_;
    // Made from release_, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    std::shared_future<void> released_ = release_.get_future().share();
};

constexpr char SyncAddress[] = "https://dav.example/calendars/ann/ternak/";

// One of the box's texts has to equal the wanted text as a whole; a part of it is not enough.
bool Shows(const SeenWindow& box, const std::string& text) {
    return std::ranges::find(box.texts, text) != box.texts.end();
}

// "Синхронизация…" opens the dialog on the settings file's address and user; Отмена leaves
// everything as it was, OK keeps the address and the user in the file and the password in the
// keyring only, then syncs beside the window and tells how it went.
TEST_F(WindowTest, TheSyncDialogSetsUpTheSyncWithThePasswordInTheKeyring) {
    HeldSync server;
    server.report.sent = 2;
    // Let go before it has begun, so this sync never waits; the test is about the dialog and the
    // report.
    server.Release();
    syncEvents = server.Events();
    Start();
    // Written once the window is running, and still found in the dialog's fields: they are read
    // when the dialog opens.
    WriteSyncSettings(folder.Path(""), {SyncAddress, "ann", ""});
    const auto fields = [](HWND dialog) {
        std::vector<std::string> texts;
        for (const int id : {ids::SyncAddressEdit, ids::SyncUserEdit, ids::SyncPasswordEdit}) {
            texts.push_back(WindowText(GetDlgItem(dialog, id)));
        }
        return texts;
    };
    // Cancel comes first. The second opening has to show "ann" and an empty password again, which
    // proves that the cancelled entries were dropped.
    for (const int button : {IDCANCEL, IDOK}) {
        std::vector<std::string> opened;
        ModalAnswerer answerer([&](const SeenWindow& dialog) {
            // Taken before the fields are overwritten, so it holds what the dialog opened with.
            opened = fields(dialog.handle);
            SetWindowTextW(GetDlgItem(dialog.handle, ids::SyncUserEdit), L"анна");
            SetWindowTextW(GetDlgItem(dialog.handle, ids::SyncPasswordEdit), L"тайна");
            ModalAnswerer::Press(dialog, button);
        });
        SendMessageW(List(), WM_COMMAND, ids::SyncSettingsItem, 0);
        ASSERT_EQ(answerer.seen.size(), 1U) << button;
        EXPECT_EQ(answerer.seen[0].title, "Синхронизация") << button;
        EXPECT_EQ(opened, (std::vector<std::string>{SyncAddress, "ann", ""})) << button;
    }
    EXPECT_EQ(ReadSyncSettings(folder.Path("")), (SyncSettings{SyncAddress, "анна", ""}));
    // A single entry, from the round with OK; the cancelled round has stored nothing.
    EXPECT_EQ(storedPasswords, std::vector<std::string>{std::string(SyncAddress) + " анна тайна"});
    EXPECT_EQ(folder.Read("ternak.ini").find("тайна"), std::string::npos);

    const std::vector<SeenWindow> told =
        HandleUntil([](const std::vector<SeenWindow>& seen) { return !seen.empty(); },
                    [](const SeenWindow& box) { ModalAnswerer::Press(box, IDOK); });
    ASSERT_EQ(told.size(), 1U);
    EXPECT_TRUE(Shows(
        told[0], "Синхронизация завершена: отправлено 2, получено 0, удалено 0, конфликтов 0."));
    EXPECT_EQ(server.ended, 1);
    // The sync noted the thread it ran on. It must be another than the window's, or the window
    // would stand still for as long as the sync takes.
    EXPECT_NE(server.thread, GetCurrentThreadId());
}

// The hourly timer syncs first and updates the desktop once the sync has ended, the window going
// on meanwhile; "Обновить рабочий стол" updates at once, without a sync.
TEST_F(WindowTest, TheHourlyTimerUpdatesAfterASyncAndTheButtonAtOnce) {
    HeldSync server;
    syncEvents = server.Events();
    Start();
    WriteSyncSettings(folder.Path(""), {SyncAddress, "ann", ""});
    const auto wallpaperAsked = [](const std::vector<SeenWindow>& seen) {
        return seen.size() == 1 && Shows(seen[0], ChooseWallpaperMessage);
    };
    const auto ok = [](const SeenWindow& box) { ModalAnswerer::Press(box, IDOK); };

    EXPECT_TRUE(wallpaperAsked(Click(ids::UpdateButton, ok)));
    // The button's update has asked for the wallpaper, and no sync was started for it.
    EXPECT_EQ(server.started, 0);

    PostMessageW(window->Handle(), WM_TIMER, ids::HourlyTimer, 0);
    // The sync is held at this point, and the window still handles messages. No box yet means that
    // the update is waiting for the sync to end.
    const std::vector<SeenWindow> whileSyncing =
        HandleUntil([&server](const std::vector<SeenWindow>&) { return server.started == 1; }, ok);
    EXPECT_TRUE(whileSyncing.empty());
    server.Release();
    // A sync that went through is not told on the hour: only the update asks.
    EXPECT_TRUE(wallpaperAsked(HandleUntil(wallpaperAsked, ok)));
    EXPECT_EQ(server.ended, 1);
}

// What the user is typing stays where it is typed: a sync that ends meanwhile is taken, and told,
// once the cell editor has closed.
TEST_F(WindowTest, ASyncsEndWaitsForAnOpenCellEditor) {
    folder.Write("ternak.dat", TwoEvents);
    HeldSync server;
    syncEvents = server.Events();
    Start();
    WriteSyncSettings(folder.Path(""), {SyncAddress, "ann", ""});
    window->Grid().SelectCell(1, ColName);
    Type(List(), L'x');
    ASSERT_NE(Editor(), nullptr);
    const auto ok = [](const SeenWindow& box) { ModalAnswerer::Press(box, IDOK); };
    // Posted, so that it is handled by the window's own loop in the wait that follows.
    PostMessageW(List(), WM_COMMAND, ids::SyncNowItem, 0);
    EXPECT_TRUE(
        HandleUntil([&server](const std::vector<SeenWindow>&) { return server.started == 1; }, ok)
            .empty());
    server.Release();
    ModalAnswerer whileEditing(ok);
    // The sync has been let go, so its end has a second and a half to show itself. The loop keeps
    // handling messages all the while, otherwise the silence would prove nothing.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        ASSERT_TRUE(window->HandleWaiting(20));
    }
    EXPECT_EQ(server.ended, 1);
    EXPECT_TRUE(whileEditing.seen.empty());
    EXPECT_TRUE(window->Program().Syncing()) << "the sync's end waits for the editor";

    // Closing the editor is what lets the ended sync be taken; its report comes in the wait below.
    Key(Editor(), VK_ESCAPE);
    const std::vector<SeenWindow> told =
        HandleUntil([](const std::vector<SeenWindow>& seen) { return !seen.empty(); }, ok);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_TRUE(Shows(
        told[0], "Синхронизация завершена: отправлено 0, получено 0, удалено 0, конфликтов 0."));
    EXPECT_FALSE(window->Program().Syncing());
}

// A sync still running when the window closes ends into nothing: its outcome is not shown.
TEST_F(WindowTest, ASyncEndingAfterTheWindowClosedReachesNothing) {
    HeldSync server;
    syncEvents = server.Events();
    Start();
    WriteSyncSettings(folder.Path(""), {SyncAddress, "ann", ""});
    const auto unexpected = [](const SeenWindow& box) {
        ADD_FAILURE() << box.title;
        ModalAnswerer::Press(box, IDOK);
    };
    PostMessageW(List(), WM_COMMAND, ids::SyncNowItem, 0);
    HandleUntil([&server](const std::vector<SeenWindow>&) { return server.started == 1; },
                unexpected);
    ModalAnswerer nothingShown(unexpected);
    SendMessageW(window->Handle(), WM_COMMAND, ids::ExitItem, 0);
    EXPECT_FALSE(IsWindow(window->Handle()));
    // Has to come before the window is destroyed: that waits for the sync, and a sync still held
    // would keep it waiting for good.
    server.Release();
    // The program waits for its sync as it goes.
    window.reset();
    // Already 1 when the destruction returns, which shows that the program waited and did not
    // leave the sync running behind it.
    EXPECT_EQ(server.ended, 1);
    // Whatever the sync's end may have posted would be handled here, and a box it opened would
    // fail the test.
    DeliverWaitingMessages();
    EXPECT_TRUE(nothingShown.seen.empty());
}

// A tip would cover the icon's menu.
TEST(TrayIcon, HasNoTip) {
    // No window is needed, as the test looks only at the data the icon holds.
    const win32ui::TrayIcon icon(nullptr, WM_APP, LoadIconW(nullptr, IDI_APPLICATION));
    EXPECT_EQ(icon.Data().uFlags & NIF_TIP, 0U);
    EXPECT_EQ(icon.Data().uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON));
    EXPECT_STREQ(icon.Data().szTip, L"");
}

TEST(WindowInstance, OneWindowPerFolder) {
    TempFolder folder;
    TempFolder other;
    win32ui::WindowInstance first(folder.Path(""));
    EXPECT_TRUE(first.Claim());
    // The same folder under another spelling is the same folder.
    std::string upper = folder.Path("");
    // Raises the letters a to z alone: 'a' is 97 and 97 - 32 = 65 is 'A'. The bytes of other
    // characters in the path stay as they are, so a name in UTF-8 is not damaged.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    EXPECT_FALSE(win32ui::WindowInstance(upper).Claim());
    // Succeeds while the first folder is still claimed, so the claim belongs to a folder and not
    // to the program as a whole.
    EXPECT_TRUE(win32ui::WindowInstance(other.Path("")).Claim());
}

} // namespace
} // namespace ternak::testing
