/*
 * Builds the main window from plain Win32 controls and connects it to the reminder program in both
 * directions. Messages pass from HandleWaiting through WindowProc to Handle and Command, which
 * call program_; the program answers through the ProgramScreen overrides near the end, which write
 * to the controls or open dialogs. Timers, folder changes and tasks posted by other threads also
 * arrive as window messages, so they run on the window's thread. What could disturb the user's
 * work is put off until Idle() holds. While the program waits for its file lock, the same message
 * loop runs nested inside HandleMessagesFor, so handlers here can be re-entered.
 */
#include "win32ui/main_window.h"

#include "platform/system/windows_text.h"
#include "win32ui/calendar_dialog.h"
#include "win32ui/control_ids.h"
#include "win32ui/error_report.h"
#include "win32ui/program_icon.h"
#include "win32ui/site_link.h"
#include "win32ui/sync_dialog.h"
#include "win32ui/window_text.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <commctrl.h>
#include <shellapi.h>

namespace ternak::win32ui {
namespace {

constexpr wchar_t WindowClass[] = L"TForm1";
constexpr wchar_t OwnerClass[] = L"TApplication";
// Sizes and positions in this code are design pixels at 96 dots per inch; Scaled turns them into
// screen pixels.
constexpr int ClientWidth = 578;
constexpr int ClientHeight = 399;
// Inside a group box the design counts from the client area, below the frame and caption.
constexpr int GroupClientLeft = 2;
constexpr int GroupClientTop = 16;
using control_ids::FolderChangedTimer;
using control_ids::HourlyTimer;
using control_ids::NextDayTimer;
using control_ids::TasksRetryTimer;
// Private message numbers start above WM_APP, where neither the system nor the standard controls
// send their own. Each must differ from the others, as Handle tells them apart by number alone.
constexpr UINT TrayMessage = WM_APP + 1;
constexpr UINT HideWhenIdleMessage = WM_APP + 2;
constexpr UINT PostedTaskMessage = WM_APP + 3;
// How soon a posted task that found the window busy is tried again.
constexpr UINT TasksRetryMilliseconds = 1000;
constexpr COLORREF HideButtonFace = RGB(255, 128, 0);

// The static local runs the lambda on the first call only, so making a second window does not
// register the classes again. Both classes start with a procedure that does nothing but the
// default handling; the constructor replaces it on each window once the object's pointer is stored
// there.
void RegisterClasses(HINSTANCE instance) {
    static const bool registered = [instance] {
        WNDCLASSEXW design{};
        design.cbSize = sizeof design;
        design.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            return DefWindowProcW(window, message, wParam, lParam);
        };
        design.hInstance = instance;
        design.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A class background given as a system colour has to be the colour's index plus one, so
        // that index 0 is not mistaken for no brush.
        design.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        design.lpszClassName = WindowClass;
        RegisterClassExW(&design);
        // The second class differs from the first in its name alone, so the same structure is
        // filed again.
        design.lpszClassName = OwnerClass;
        RegisterClassExW(&design);
        return true;
    }();
    (void)registered;
}

// The system's font for dialogs and messages, at the screen's resolution.
HFONT InterfaceFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // If the system does not give its metrics, the stock font serves instead. The caller may pass
    // either result to DeleteObject, which does no harm to a stock object.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return CreateFontIndirectW(&metrics.lfMessageFont);
    }
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Falls back to 96, at which Scaled leaves sizes as they are; a zero here would shrink every
// control to nothing.
int ScreenDotsPerInch() {
    HDC screen = GetDC(nullptr);
    const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dotsPerInch > 0 ? dotsPerInch : 96;
}

} // namespace

// The order in the body matters: the resolution is known before anything is scaled, the font
// exists before BuildControls hands it out, and ShowSettings comes last because it writes into the
// finished controls. The program receives *this before any window exists, so window_ and grid_ are
// still null while its constructor runs.
MainWindow::MainWindow(program::ProgramEnvironment environment, UINT showRequest)
    : tasks_(PostedTaskMessage), program_(WithWindowParts(std::move(environment)), *this),
      dotsPerInch_(ScreenDotsPerInch()), showRequest_(showRequest) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterClasses(instance);
    icon_ = ProgramIcon(GetSystemMetrics(SM_CXICON));
    smallIcon_ = ProgramIcon(GetSystemMetrics(SM_CXSMICON));
    // The application window: never shown, it keeps the main window off the taskbar and hears
    // other starts for the same folder, which reach only unowned windows.
    owner_ = CreateWindowExW(0, OwnerClass, L"ternak", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             instance, nullptr);
    SetWindowLongPtrW(owner_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerProc));

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD extendedStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, Scaled(ClientWidth), Scaled(ClientHeight)};
    // The design gives the client area, so the frame and caption are added around it. At 120 dots
    // per inch the client area is 723 by 499: 578 * 120 / 96 = 722.5 and 399 * 120 / 96 = 498.75,
    // both rounded up.
    AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT desktop{};
    // The work area leaves out the taskbar, and the window is centred in what remains. With a work
    // area from 0 to 1920 and a window 584 wide, the left edge is at (1920 - 584) / 2 = 668.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
    window_ = CreateWindowExW(extendedStyle, WindowClass, L"Напоминания на обоях", style,
                              desktop.left + (desktop.right - desktop.left - width) / 2,
                              desktop.top + (desktop.bottom - desktop.top - height) / 2, width,
                              height, owner_, nullptr, instance, nullptr);
    // The pointer is stored before the procedure is replaced, so WindowProc finds its object from
    // its first message on. Messages sent during creation itself went to the default procedure.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    tasks_.Attach(window_);
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    font_ = InterfaceFont();
    BuildControls();

    // The watcher gets a timer number of this window: a WM_TIMER with that number is what makes
    // Handle call FolderChanged.
    folderWatcher_ =
        std::make_unique<FolderWatcher>(program_.FilesFolder(), window_, FolderChangedTimer);
    tray_ = std::make_unique<TrayIcon>(window_, TrayMessage, smallIcon_);
    tray_->Add();
    // Counted from the window's creation, shown or hidden.
    SetTimer(window_, HourlyTimer,
             static_cast<UINT>(std::chrono::milliseconds(program::UpdateInterval).count()),
             nullptr);
    ShowSettings(program_.CurrentSettings());
}

MainWindow::~MainWindow() {
    tray_.reset();
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
    if (IsWindow(owner_)) {
        DestroyWindow(owner_);
    }
    // The controls and windows only borrow the font and icons, so these are freed after the
    // windows are gone.
    DeleteObject(font_);
    DestroyIcon(icon_);
    DestroyIcon(smallIcon_);
}

// MulDiv multiplies in 64 bits and rounds to the nearest pixel: 75 design pixels at 144 dots per
// inch give 112.5, which becomes 113.
int MainWindow::Scaled(int pixels) const {
    return MulDiv(pixels, dotsPerInch_, 96);
}

// For a child window the menu argument carries the control's number. WM_COMMAND reports that
// number and GetDlgItem finds the control by it; plain labels that nobody addresses keep the
// default 0.
HWND MainWindow::Add(const wchar_t* windowClass, const wchar_t* text, DWORD style, int left,
                     int top, int width, int height, int id) {
    HWND control = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style,
                                   Scaled(left), Scaled(top), Scaled(width), Scaled(height),
                                   window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

// The control becomes a child of the main window, not of the group box, so its WM_COMMAND reaches
// Handle and GetDlgItem finds it. Position (9, 8) in the group at (8, 224) becomes 8 + 2 + 9 = 19
// and 224 + 16 + 8 = 248.
HWND MainWindow::AddInGroup(int groupLeft, int groupTop, const wchar_t* windowClass,
                            const wchar_t* text, DWORD style, int left, int top, int width,
                            int height, int id) {
    return Add(windowClass, text, style, groupLeft + GroupClientLeft + left,
               groupTop + GroupClientTop + top, width, height, id);
}

void MainWindow::BuildControls() {
    using namespace control_ids;
    // Created in the design's tab order: the dialog keys follow the order of creation.
    Add(L"BUTTON", L"События", BS_GROUPBOX, 0, 0, 578, 192);
    // In design pixels this runs from (2, 16) to (576, 190), which leaves a margin of two pixels
    // inside the 578 by 192 group box on the right and below.
    const RECT gridArea{Scaled(GroupClientLeft), Scaled(GroupClientTop),
                        Scaled(GroupClientLeft + 574), Scaled(GroupClientTop + 174)};
    // Each column is rounded on its own and the total is scaled separately, so the sum of the
    // columns may differ from the total by some pixels.
    program::ColumnWidths columnWidths{};
    std::transform(program::DesignColumnWidths.begin(), program::DesignColumnWidths.end(),
                   columnWidths.begin(), [this](int width) { return Scaled(width); });
    grid_ = std::make_unique<win32ui::EventGrid>(program_, window_, gridArea, font_, columnWidths,
                                                 Scaled(program::DesignColumnsWidth));

    Add(L"BUTTON", L"Справочная информация", BS_GROUPBOX, 8, 224, 264, 48);
    AddInGroup(8, 224, L"STATIC", L"Ширина экрана:", SS_LEFTNOWORDWRAP, 9, 8, 89, 15);
    AddInGroup(8, 224, L"STATIC", L"0", SS_LEFTNOWORDWRAP, 102, 8, 34, 15, ScreenWidthLabel);
    AddInGroup(8, 224, L"STATIC", L"Высота экрана:", SS_LEFTNOWORDWRAP, 138, 8, 84, 15);
    AddInGroup(8, 224, L"STATIC", L"0", SS_LEFTNOWORDWRAP, 226, 8, 34, 15, ScreenHeightLabel);

    Add(L"BUTTON", L"Автоматическое выполнение периодических задач после наступления даты события",
        BS_AUTOCHECKBOX | WS_TABSTOP, 8, 200, 491, 19, AutoAdvanceBox);

    Add(L"BUTTON", L"Положение текста", BS_GROUPBOX, 280, 225, 290, 47);
    AddInGroup(280, 225, L"STATIC", L"Отступ справа", SS_LEFTNOWORDWRAP, 8, 4, 79, 15);
    // The texts given to the edits here are only starting values; the constructor's ShowSettings
    // replaces those that differ from the settings.
    AddInGroup(280, 225, L"EDIT", L"1000", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 96, 0, 48, 23,
               TextLeftEdit);
    AddInGroup(280, 225, L"STATIC", L"Отступ сверху", SS_LEFTNOWORDWRAP, 152, 4, 77, 15);
    AddInGroup(280, 225, L"EDIT", L"120", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 238, 1, 40, 23,
               TextTopEdit);

    Add(L"BUTTON", L"Обои", BS_PUSHBUTTON | WS_TABSTOP, 8, 272, 75, 25, WallpaperButton);
    Add(L"STATIC", L"Имя файла:", SS_LEFTNOWORDWRAP, 88, 277, 65, 15);
    // SS_NOPREFIX keeps an ampersand in a file name visible instead of turning it into an
    // underline. The width is provisional, since SetWallpaperLabel fits it to the path.
    Add(L"STATIC", L"__________", SS_NOPREFIX | SS_LEFTNOWORDWRAP, 161, 277, 50, 15,
        WallpaperPathLabel);
    Add(L"BUTTON", L"Шрифт", BS_PUSHBUTTON | WS_TABSTOP, 8, 304, 75, 25, FontButton);
    Add(L"STATIC", L"_______________", SS_NOPREFIX | SS_LEFTNOWORDWRAP, 88, 308, 130, 15,
        StartUpFontLabel);
    Add(L"BUTTON", L"Цвет фона", BS_PUSHBUTTON | WS_TABSTOP, 224, 302, 75, 25, BoxColorButton);
    Add(L"STATIC", L"", SS_OWNERDRAW, 303, 304, 65, 22, BoxColorSwatch);
    Add(L"STATIC", L"Макс. кол-во симв. в строке", 0, 379, 308, 161, 16);
    Add(L"EDIT", L"20", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 538, 304, 32, 23,
        MaxLineLengthEdit);
    Add(L"STATIC", L"Имя файла измененной картинки", SS_LEFTNOWORDWRAP, 8, 338, 187, 15);
    Add(L"EDIT", L"c:\\tmp\\rs.bmp", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 201, 336, 369, 23,
        OutputPathEdit);

    Add(L"BUTTON", L"Обновить рабочий стол", BS_PUSHBUTTON | WS_TABSTOP, 24, 370, 155, 25,
        UpdateButton);
    Add(L"BUTTON", L"Записать", BS_PUSHBUTTON | WS_TABSTOP, 194, 370, 126, 25, SaveButton);
    // A static control reports clicks only with SS_NOTIFY; without it Command would never see
    // STN_CLICKED.
    HWND link = Add(L"STATIC", platform::WideFromUtf8(TERNAK_SITE_NAME).c_str(),
                    SS_NOTIFY | SS_NOPREFIX, 352, 375, 98, 16, control_ids::SiteLink);
    siteLink_ = std::make_unique<win32ui::SiteLink>(link, Scaled(13));
    Add(L"BUTTON", L"Скрыть", BS_OWNERDRAW | WS_TABSTOP, 480, 370, 75, 25, HideButton);
}

void MainWindow::Start() {
    program_.Start();
    // Start-up may have made the folder.
    folderWatcher_->Watch();
    AwaitNextDay();
}

// Setting a timer under a number already in use replaces it, so this may be called at any time
// without timers piling up. The limits are those SetTimer accepts: a wait of zero or less becomes
// 10 milliseconds, and three hours pass unchanged as 10800000.
void MainWindow::AwaitNextDay() {
    // The timer counts only the time awake; a wake and a clock set come as messages of their own.
    const auto until = std::clamp<std::chrono::milliseconds::rep>(
        program_.UntilNextDay().count(), USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    SetTimer(window_, NextDayTimer, static_cast<UINT>(until), nullptr);
}

// Callers need not know whether the date really changed, and one wake can bring two power
// messages, so this may run several times for the same day. The timer is set last, from the time
// that then remains.
void MainWindow::DayMayHaveChanged() {
    folderWatcher_->Watch();
    program_.DayMayHaveChanged();
    AwaitNextDay();
}

// Unlike the override ShowWindow, this also puts the keyboard focus in the grid. Showing the
// window sends WM_SHOWWINDOW, through which the program hears of it.
void MainWindow::Show() {
    ::ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(grid_->Handle());
}

// The exit code was stored by HandleWaiting when it took WM_QUIT, whether in this loop or in a
// nested wait that posted the message again.
int MainWindow::Run() {
    while (HandleWaiting(INFINITE)) {
    }
    return exitCode_;
}

// Waits once, then empties the whole message queue. A timeout also returns true, so the caller has
// to watch its own deadline. MWMO_INPUTAVAILABLE makes the wait return for messages that were
// already in the queue before it began, which would otherwise lie there until something new
// arrived.
bool MainWindow::HandleWaiting(DWORD milliseconds) {
    HANDLE change = folderWatcher_->ChangeHandle();
    const DWORD woken = MsgWaitForMultipleObjectsEx(change != nullptr ? 1 : 0, &change,
                                                    milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // With a handle, WAIT_OBJECT_0 means the folder and WAIT_OBJECT_0 + 1 a message. Without one,
    // WAIT_OBJECT_0 itself means a message, hence the test for null.
    if (change != nullptr && woken == WAIT_OBJECT_0) {
        folderWatcher_->Signalled();
    }
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            exitCode_ = static_cast<int>(message.wParam);
            return false;
        }
        // The keys that move between the controls.
        if (!IsDialogMessageW(window_, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

// Called while the members are still being made, so it may use only tasks_, which exists by then.
// The stored function holds this object's pointer and must not be called after the window object
// is gone.
program::ProgramEnvironment MainWindow::WithWindowParts(program::ProgramEnvironment environment) {
    environment.waitHandlingEvents = [this](std::chrono::milliseconds time) {
        HandleMessagesFor(time);
    };
    environment.postToWindow = tasks_.Poster();
    return environment;
}

// Stands in for a plain sleep while the program waits for its file lock. The deadline is fixed at
// the start and each round waits only for the rest: if a message is handled 100 milliseconds into
// a wait of 250, the next round waits up to 150.
void MainWindow::HandleMessagesFor(std::chrono::milliseconds time) {
    // Once the program was told to end, the wait only sleeps: the main loop ends it afterwards.
    if (quitting_) {
        Sleep(static_cast<DWORD>(time.count()));
        return;
    }
    // A wait may begin inside another one's message: the outer one still waits when it ends.
    const bool outerWait = waitingForLock_;
    waitingForLock_ = true;
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(time.count());
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        if (!HandleWaiting(static_cast<DWORD>(end - now))) {
            // HandleWaiting has taken WM_QUIT out of the queue, so it is posted again with the
            // same code for Run to find. From now on quitting_ keeps later waits from taking it a
            // second time.
            quitting_ = true;
            PostQuitMessage(exitCode_);
            break;
        }
    }
    waitingForLock_ = outerWait;
}

bool MainWindow::Idle() const {
    // Not under a cell the user is editing, nor under an open dialog, which disables the window,
    // nor amid a save: the events they work on stay in place until they are done.
    return !grid_->Editing() && IsWindowEnabled(window_) != FALSE && !waitingForLock_;
}

// A change found while the window is busy is not dropped: the watcher is asked to tell of it
// again, and the program hears of it only once the window is idle.
void MainWindow::FolderChanged() {
    if (!Idle()) {
        folderWatcher_->TellAgainLater();
        return;
    }
    folderWatcher_->Told();
    program_.EventFileMayHaveChanged();
}

// Entered both when a task arrives and when the retry timer fires. The timer repeats by itself, so
// it is stopped first and set again only if the window is still busy.
void MainWindow::RunTasksWhenIdle() {
    KillTimer(window_, TasksRetryTimer);
    while (!waitingTasks_.empty()) {
        // Asked again before each task, because the one before may have changed the window's
        // state.
        if (!Idle()) {
            SetTimer(window_, TasksRetryTimer, TasksRetryMilliseconds, nullptr);
            return;
        }
        // The task leaves the queue before it runs. It may handle messages while it works and so
        // enter this method again, which must not find the same task still at the front.
        const std::unique_ptr<WindowTasks::Task> task = std::move(waitingTasks_.front());
        waitingTasks_.pop_front();
        (*task)();
    }
}

// The open cell is written first so that the save includes it. One logout can call this twice, at
// WM_QUERYENDSESSION and again at WM_ENDSESSION.
void MainWindow::SaveForSessionEnd() {
    grid_->WriteOpenEdit();
    program_.SessionEnding();
}

LRESULT CALLBACK MainWindow::OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Zero stands for no request message, but it is also the number of WM_NULL, so without this
    // test a stray WM_NULL would bring the window up.
    if (self != nullptr && self->showRequest_ != 0 && message == self->showRequest_) {
        self->program_.ShowFromTray();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

// A case that returns has dealt with the message; one that breaks out of the switch leaves it to
// the default procedure. Handlers can nest, since dialogs and the wait for the lock handle
// messages while an outer one is still in progress.
LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_NOTIFY: {
        // The grid asks for its texts already while it is being made.
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (grid_ != nullptr && header.hwndFrom == grid_->Handle()) {
            if (const std::optional<LRESULT> result = grid_->Notify(header)) {
                return *result;
            }
        }
        break;
    }
    case WM_DRAWITEM:
        if (DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
            return TRUE;
        }
        break;
    case WM_CTLCOLORSTATIC:
        if (siteLink_ != nullptr &&
            GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == control_ids::SiteLink) {
            auto* context = reinterpret_cast<HDC>(wParam);
            // The text is drawn without its own background, over the returned brush, so the link
            // blends into the window's face. Windows keeps ownership of a system colour brush, so
            // nobody deletes it.
            SetTextColor(context, siteLink_->TextColor());
            SetBkMode(context, TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_ACTIVATE:
        // As a dialog does: the control that had the keys has them again once the window is
        // active again, after a message box or a file dialog too.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus != nullptr && IsChild(window_, focus)) {
                focusedControl_ = focus;
            }
        } else if (HIWORD(wParam) == 0 && focusedControl_ != nullptr &&
                   IsChild(window_, focusedControl_)) {
            // A nonzero high word means the window is minimised, when no control should take the
            // focus. Returning here skips the default handling, which would move the focus to the
            // window itself.
            SetFocus(focusedControl_);
            return 0;
        }
        break;
    case WM_SHOWWINDOW:
        if (wParam != FALSE) {
            program_.WindowShown();
        }
        break;
    case HideWhenIdleMessage:
        // Painted first: the user sees the window come up before it goes to the notification area.
        RedrawWindow(window_, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::ShowWindow(window_, SW_HIDE);
        return 0;
    case PostedTaskMessage:
        // Even with the window idle the task goes through the queue, so it cannot overtake older
        // ones still waiting. Take turns the message's parameter into an owned task, so it must be
        // called once for each message.
        waitingTasks_.push_back(WindowTasks::Take(lParam));
        RunTasksWhenIdle();
        return 0;
    case WM_TIMER:
        if (wParam == HourlyTimer) {
            folderWatcher_->Watch();
            // The next day's timer is set anew each hour as well, which corrects any drift since
            // it was last set.
            program_.HourPassed();
            AwaitNextDay();
            return 0;
        }
        if (wParam == NextDayTimer) {
            DayMayHaveChanged();
            return 0;
        }
        if (wParam == FolderChangedTimer) {
            FolderChanged();
            return 0;
        }
        if (wParam == TasksRetryTimer) {
            RunTasksWhenIdle();
            return 0;
        }
        break;
    case WM_TIMECHANGE:
        DayMayHaveChanged();
        return 0;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND) {
            DayMayHaveChanged();
        }
        return TRUE;
    case TrayMessage:
        switch (LOWORD(lParam)) {
        case WM_LBUTTONDBLCLK:
            program_.ShowFromTray();
            break;
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU:
            tray_->ShowMenu();
            break;
        default:
            break;
        }
        return 0;
    case WM_CLOSE:
        // Closing takes no focus from a cell editor: what it holds would be lost.
        grid_->FinishOpenEdit();
        // The program decides whether to close; on false the window stays as it was. Destroying it
        // leads to WM_DESTROY, which posts the quit message that ends Run.
        if (program_.Close()) {
            DestroyWindow(window_);
        }
        return 0;
    case WM_QUERYENDSESSION:
        // The session may end: saved now, with nothing asked, and never held back.
        SaveForSessionEnd();
        return TRUE;
    case WM_ENDSESSION:
        // The process ends once this returns; the icon goes with it.
        if (wParam != FALSE) {
            SaveForSessionEnd();
            tray_->Remove();
        }
        return 0;
    case WM_DESTROY:
        // What a worker posts from now on, or posted before, finds no window.
        tasks_.Detach();
        // Tasks still waiting are dropped without being run.
        waitingTasks_.clear();
        KillTimer(window_, TasksRetryTimer);
        KillTimer(window_, HourlyTimer);
        tray_->Remove();
        PostQuitMessage(0);
        return 0;
    default:
        // The notification area was made anew and has lost its icons, so ours is put back.
        if (message == TrayIcon::AreaRecreatedMessage()) {
            tray_->Add();
            return 0;
        }
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::Command(int id, int code, HWND control) {
    using namespace control_ids;
    // Passes on what the user types, one change at a time. ShowSettings also causes EN_CHANGE when
    // it writes into an edit, and without the flag the program would receive its own values back
    // as edits.
    const auto passOnEdit = [&](program::SettingText setting) {
        if (code == EN_CHANGE && !showingSettings_) {
            program_.SettingTextChanged(setting, TextOf(control));
        }
    };
    switch (id) {
    case TextLeftEdit:
        passOnEdit(program::SettingText::TextLeft);
        break;
    case TextTopEdit:
        passOnEdit(program::SettingText::TextTop);
        break;
    case OutputPathEdit:
        passOnEdit(program::SettingText::OutputPath);
        break;
    case MaxLineLengthEdit:
        passOnEdit(program::SettingText::MaxLineLength);
        break;
    case AutoAdvanceBox:
        if (code == BN_CLICKED) {
            // An automatic check box has already switched itself when the click is reported, so
            // this reads the new state.
            program_.AutoAdvanceChanged(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
        }
        break;
    case WallpaperButton:
        program_.ChooseWallpaper();
        break;
    case FontButton:
        program_.ChooseFont();
        break;
    case BoxColorButton:
        program_.ChooseBoxColor();
        break;
    case UpdateButton:
        program_.UpdateDesktop();
        break;
    case SaveButton:
        program_.Save();
        break;
    case HideButton:
        program_.Hide();
        break;
    case control_ids::SiteLink:
        if (code == STN_CLICKED) {
            ShellExecuteW(window_, L"open", platform::WideFromUtf8(TERNAK_SITE_URL).c_str(),
                          nullptr, nullptr, SW_SHOWNORMAL);
        }
        break;
    case OpenItem:
        program_.ShowFromTray();
        break;
    case ExitItem:
        // Leaving through the menu takes the same path as closing the window: the open cell is
        // finished and the program may still refuse.
        SendMessageW(window_, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

bool MainWindow::DrawItem(const DRAWITEMSTRUCT& item) const {
    RECT area = item.rcItem;
    switch (item.CtlID) {
    // Only the low three bytes of the stored colour go into the brush, as a COLORREF needs its top
    // byte zero: 0xFF0000FF becomes 0x0000FF, plain red.
    case control_ids::BoxColorSwatch: {
        // A one-pixel black outline filled with the box colour.
        HBRUSH fill = CreateSolidBrush(static_cast<COLORREF>(boxColor_) & 0xFFFFFF);
        FillRect(item.hDC, &area, fill);
        DeleteObject(fill);
        FrameRect(item.hDC, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return true;
    }
    case control_ids::HideButton: {
        // A push button in the orange face colour, which a themed button would not take.
        const bool pressed = (item.itemState & ODS_SELECTED) != 0;
        DrawFrameControl(item.hDC, &area, DFC_BUTTON,
                         DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
        // The face is filled two pixels in, so the frame just drawn, raised or pushed, stays
        // visible around it.
        InflateRect(&area, -2, -2);
        HBRUSH face = CreateSolidBrush(HideButtonFace);
        FillRect(item.hDC, &area, face);
        DeleteObject(face);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
        // Moved only after the face is filled, so the caption and focus rectangle shift by a pixel
        // while the face stays in place.
        if (pressed) {
            OffsetRect(&area, 1, 1);
        }
        DrawTextW(item.hDC, L"Скрыть", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if ((item.itemState & ODS_FOCUS) != 0) {
            InflateRect(&area, -1, -1);
            DrawFocusRect(item.hDC, &area);
        }
        return true;
    }
    default:
        return false;
    }
}

bool MainWindow::AskYesNo(const std::string& caption, const std::string& text) {
    // The qualifier is needed because the member of the same name hides the free function. The
    // window is passed as the dialog's owner, here and in the pickers below.
    return win32ui::AskYesNo(window_, caption, text);
}

void MainWindow::ShowMessage(const std::string& text) {
    win32ui::ShowMessage(window_, text);
}

program::ErrorReportChoice MainWindow::ReportError(const std::string& text) {
    return ShowErrorReport(window_, text);
}

void MainWindow::EndProgramAtOnce() {
    // Nothing is saved and no handler runs; only the icon is taken away, which would stay behind.
    tray_->Remove();
    // Ends the process with status 1 without running destructors or exit functions, so whatever
    // must happen first has to stand above this line.
    std::_Exit(1);
}

std::string MainWindow::PickWallpaperFile() {
    return PickBitmapFile(window_);
}

std::string MainWindow::PickImportFile() {
    return PickCalendarToImport(window_);
}

std::string MainWindow::PickExportFile() {
    return PickCalendarToExport(window_);
}

std::optional<TextFont> MainWindow::PickFont(const TextFont& current) {
    return PickTextFont(window_, current, dotsPerInch_);
}

std::optional<Color> MainWindow::PickColor(Color current) {
    return boxColorChooser_.Pick(window_, current);
}

Date MainWindow::PickDate(Date initial) {
    return win32ui::PickDate(window_, initial);
}

std::optional<program::SyncDialogValues>
MainWindow::AskSyncSettings(const program::SyncDialogValues& current) {
    return win32ui::AskSyncSettings(window_, current);
}

void MainWindow::SetWallpaperLabel(const std::string& path) {
    HWND label = GetDlgItem(window_, control_ids::WallpaperPathLabel);
    const std::wstring text = platform::WideFromUtf8(path);
    // The label sizes itself to its text.
    HDC context = GetDC(label);
    // A fresh device context holds the system font, so the label's own font is selected for the
    // measuring and the old one put back before the release.
    HGDIOBJ before = SelectObject(context, font_);
    SIZE extent{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(context, before);
    ReleaseDC(label, context);
    RECT frame{};
    GetWindowRect(label, &frame);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&frame), 2);
    // Only the width changes; the height is the label's present one and the position is kept. An
    // empty path measures 0 and leaves a label one pixel wide.
    SetWindowPos(label, nullptr, 0, 0, extent.cx + 1, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    SetWindowTextW(label, text.c_str());
}

void MainWindow::ShowSettings(const Settings& settings) {
    showingSettings_ = true;
    SetWallpaperLabel(settings.wallpaperPath);
    boxColor_ = settings.boxColor;
    // The swatch is painted by DrawItem from boxColor_, so the colour is stored before the repaint
    // is asked for.
    InvalidateRect(GetDlgItem(window_, control_ids::BoxColorSwatch), nullptr, TRUE);
    const auto show = [this](int id, const std::string& text) {
        HWND edit = GetDlgItem(window_, id);
        // Writing an edit's text puts the caret back at the start, so an edit that already shows
        // the right text is left alone, even while the user is typing in it.
        if (TextOf(edit) != text) {
            SetText(edit, text);
        }
    };
    show(control_ids::TextLeftEdit, settings.textX);
    show(control_ids::TextTopEdit, settings.textY);
    show(control_ids::OutputPathEdit, settings.outputPath);
    show(control_ids::MaxLineLengthEdit, settings.maxLineLength);
    // BM_SETCHECK sends no BN_CLICKED, so the program does not take this for a click.
    SendMessageW(GetDlgItem(window_, control_ids::AutoAdvanceBox), BM_SETCHECK,
                 settings.autoAdvance ? BST_CHECKED : BST_UNCHECKED, 0);
    showingSettings_ = false;
}

void MainWindow::ShowScreenSize(int width, int height) {
    SetText(GetDlgItem(window_, control_ids::ScreenWidthLabel), std::to_string(width));
    SetText(GetDlgItem(window_, control_ids::ScreenHeightLabel), std::to_string(height));
}

void MainWindow::ShowStartUpFont(const std::string& text) {
    SetText(GetDlgItem(window_, control_ids::StartUpFontLabel), text);
}

void MainWindow::RefreshGrid() {
    grid_->ShowTableChanges();
}

void MainWindow::SelectCell(int row, int column) {
    grid_->SelectCell(row, column);
}

// SW_SHOWNORMAL also restores a minimised window. The leading colons on the call inside choose the
// Windows function, which this method's name would otherwise hide.
void MainWindow::ShowWindow() {
    ::ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
}

void MainWindow::HideWindow() {
    ::ShowWindow(window_, SW_HIDE);
}

void MainWindow::MinimiseWindow() {
    ::ShowWindow(window_, SW_MINIMIZE);
}

void MainWindow::HideWindowWhenIdle() {
    // Posted rather than called, so that a hide requested while the window is still being shown
    // happens after that has finished.
    PostMessageW(window_, HideWhenIdleMessage, 0, 0);
}

} // namespace ternak::win32ui
