/*
 * Turns a message's id and its list of argument texts into one readable sentence, in English or
 * Russian. The patterns for both languages sit side by side in a constant table whose rows follow
 * the numbering of MessageId, so the id itself is the index and no search is needed. A check at
 * compile time holds the table to that order, and the lookup relies on it. MessageText picks the
 * row, then the pattern for the language, and copies it while putting the arguments in place of
 * the numbered references. The table never changes at run time, so calls depend on no earlier
 * call.
 */
#include "common/messages.h"

#include <array>
#include <cstddef>

namespace ternak {
namespace {

// One row of the table. The views point into string literals, which live as long as the program,
// so a row owns nothing and frees nothing. Rows are filled by position and the two texts have the
// same type: swapping them would still compile and would show each language to the wrong reader.
struct MessageTexts {
    // Read only by the compile-time check. The lookup goes by the row's position, so this member
    // is what proves that the position is right.
    MessageId id;
    // Also the text for any language value other than Russian.
    std::string_view english;
    // May use the arguments in another order than the English, or use different ones. With the
    // arguments 2023, 2 and 30, InvalidDateSpecification reads "2023-2-30" in English and
    // "30.2.2023" here. FilesInUse takes only {1} in English and only {2} in Russian, so whoever
    // builds a message has to supply the arguments that both patterns need, whatever the language
    // in use.
    std::string_view russian;
};

// {N} stands for the message's Nth text. The English texts quote with "", the Russian with «».
constexpr std::array Table = {
    MessageTexts{MessageId::InvalidInteger, R"("{1}" is an invalid integer)",
                 "«{1}» — не целое число"},
    MessageTexts{MessageId::InvalidDateSpecification,
                 "{1}-{2}-{3} is not a valid date specification",
                 "{3}.{2}.{1} — такой даты не бывает"},
    MessageTexts{MessageId::InvalidDateFormat, R"("{1}" is not a valid date format)",
                 "«{1}» — не дата"},
    MessageTexts{MessageId::InvalidDate, "Invalid date", "Такой даты не бывает"},
    MessageTexts{MessageId::InvalidBoolean, R"("{1}" is not a valid boolean.)",
                 "«{1}» — не логическое значение."},
    MessageTexts{MessageId::GridIndexOutOfRange, "Grid index out of range.",
                 "Такой строки в таблице событий нет."},

    MessageTexts{MessageId::ImpossiblePicture, "No picture can have {1} x {2} pixels of {3} bits",
                 "Рисунка {1} × {2} точек по {3} бит не бывает"},
    MessageTexts{MessageId::NoBandOfPicture, "Rows {1} to {2} are no band of {3} rows",
                 "Строки с {1} по {2} не лежат в рисунке из {3} строк"},
    MessageTexts{MessageId::NoColumnsOfPicture, "Columns {1} to {2} are no part of {3} columns",
                 "Столбцы с {1} по {2} не лежат в рисунке из {3} столбцов"},
    MessageTexts{MessageId::NoMemoryForPicture,
                 "Not enough memory for a picture of {1} x {2} pixels of {3} bits",
                 "Не хватает памяти для рисунка {1} × {2} точек по {3} бит"},
    MessageTexts{MessageId::BmpBitsPerPixel, "A BMP picture needs 24 or 32 bits per pixel, not {1}",
                 "Рисунку BMP нужно 24 или 32 бита на точку, а не {1}"},
    MessageTexts{MessageId::BmpWithoutPixels,
                 "A BMP picture needs at least one pixel, not {1} x {2}",
                 "В рисунке BMP нужна хотя бы одна точка, а не {1} × {2}"},
    MessageTexts{MessageId::TooLargeForBmp,
                 "A picture of {1} x {2} pixels is too large for a BMP file",
                 "Рисунок {1} × {2} точек слишком велик для файла BMP"},
    MessageTexts{MessageId::PixelRowsMismatch,
                 "The pixel rows do not hold a picture of {1} x {2} pixels",
                 "Строки точек не складываются в рисунок {1} × {2}"},
    MessageTexts{MessageId::UpdateWithoutDrawing,
                 "The update was given no painter or no picture decoder",
                 "Обновлению нечем рисовать или читать рисунки"},
    MessageTexts{MessageId::IncompleteBmp, R"("{1}" is not a complete BMP picture)",
                 "«{1}» — неполный рисунок BMP"},
    MessageTexts{MessageId::PictureTooLarge, R"("{1}" is too large a picture)",
                 "Рисунок «{1}» слишком велик"},
    MessageTexts{MessageId::UnreadablePictureData, R"("{1}": Unable to read image data)",
                 "«{1}»: не удалось прочитать рисунок"},
    MessageTexts{MessageId::UnknownPictureFormat, "Unknown picture format",
                 "Неизвестный формат рисунка"},
    MessageTexts{MessageId::UnknownPictureExtension, "Unknown picture extension",
                 "Неизвестное расширение файла рисунка"},
    MessageTexts{MessageId::PictureDecoderFailed, R"("{1}": {2})", "«{1}»: {2}"},
    MessageTexts{MessageId::UnreadablePicture, R"(Cannot read the picture "{1}")",
                 "Не удалось прочитать рисунок «{1}»"},

    MessageTexts{MessageId::LinkOfAnotherUser,
                 R"(Unable to create file "{1}": the link "{2}" belongs to another user)",
                 "Не удалось создать файл «{1}»: ссылка «{2}» принадлежит другому пользователю"},
    MessageTexts{MessageId::CannotOpenFile, R"(Unable to open file "{1}")",
                 "Не удалось открыть файл «{1}»"},
    MessageTexts{MessageId::CannotCreateFile, R"(Unable to create file "{1}")",
                 "Не удалось создать файл «{1}»"},
    MessageTexts{MessageId::CannotCreateFolder, R"(Could not create directory "{1}")",
                 "Не удалось создать папку «{1}»"},
    MessageTexts{MessageId::CannotRemoveFile, R"(Unable to remove file "{1}")",
                 "Не удалось удалить файл «{1}»"},
    MessageTexts{MessageId::StreamWriteError, "Stream write error", "Ошибка записи в файл"},
    MessageTexts{MessageId::PatchBeyondEnd, "A patch reaches beyond the end of the file's content",
                 "Изменение выходит за конец содержимого файла"},
    MessageTexts{MessageId::ChangedWhileRead, R"("{1}" changed while it was read)",
                 "Файл «{1}» изменился, пока его читали"},
    MessageTexts{MessageId::CannotLockFile, R"(Unable to lock file "{1}")",
                 "Не удалось заблокировать файл «{1}»"},
    MessageTexts{MessageId::FilesInUse,
                 R"(The files beside "{1}" are in use by another ternak program; try again later)",
                 "Файлы в папке {2} заняты другой программой ternak. Попробуйте ещё раз немного "
                 "позже"},
    MessageTexts{MessageId::CannotSetRegistryValue, R"(Failed to set data for value "{1}")",
                 "Не удалось записать значение «{1}» в реестр"},
    MessageTexts{MessageId::CannotDeleteRegistryValue, R"(Failed to delete value "{1}")",
                 "Не удалось удалить значение «{1}» из реестра"},
    MessageTexts{MessageId::OutOfMemory, "Out of memory", "Недостаточно памяти"},

    MessageTexts{MessageId::CommandNotStarted, R"(The command "{1}" could not be started: {2})",
                 "Команду «{1}» не удалось запустить: {2}"},
    MessageTexts{MessageId::CommandTimedOut,
                 R"(The command "{1}" did not finish within {2} seconds)",
                 "Команда «{1}» не завершилась за {2} с"},
    MessageTexts{MessageId::CommandCrashed, R"(The command "{1}" crashed)",
                 "Команда «{1}» завершилась аварийно"},
    MessageTexts{MessageId::CommandFailed, R"(The command "{1}" failed with exit status {2}{3})",
                 "Команда «{1}» завершилась с кодом {2}{3}"},
    MessageTexts{MessageId::PlasmaWithoutBus,
                 "Plasma cannot be told of the wallpaper: no D-Bus session bus ({1})",
                 "Plasma не удалось сообщить об обоях: нет сеансовой шины D-Bus ({1})"},
    MessageTexts{MessageId::PlasmaRefused, "Plasma did not take the wallpaper: {1}",
                 "Plasma не приняла обои: {1}"},
    MessageTexts{
        MessageId::SchemaMissing,
        R"(The desktop's wallpaper setting cannot be changed: the settings schema "{1}" is not installed)",
        "Настройку обоев рабочего стола нельзя изменить: схема настроек «{1}» не "
        "установлена"},
    MessageTexts{MessageId::SchemaKeyMissing, R"(The settings schema "{1}" has no key "{2}")",
                 "В схеме настроек «{1}» нет ключа «{2}»"},
    MessageTexts{MessageId::SettingLocked, R"(The desktop's setting "{1}" of "{2}" is locked)",
                 "Настройка рабочего стола «{1}» схемы «{2}» заблокирована"},
    MessageTexts{MessageId::SettingNotSaved,
                 R"(The desktop's setting "{1}" of "{2}" was not saved)",
                 "Настройка рабочего стола «{1}» схемы «{2}» не сохранилась"},
    MessageTexts{MessageId::NoFileUri, R"(The picture "{1}" cannot be named by a file URI)",
                 "Рисунок «{1}» нельзя назвать адресом file:"},
    MessageTexts{MessageId::XfconfWithoutBackdrop,
                 R"(The command "xfconf-query" lists no backdrop picture in the channel "{1}")",
                 "Команда «xfconf-query» не нашла ни одного рисунка фона в канале «{1}»"},
    MessageTexts{MessageId::UnsafeSwayPath,
                 R"(sway cannot be given the picture "{1}": its path holds a control character)",
                 "Рисунок «{1}» нельзя передать sway: в его пути есть управляющий символ"},
    MessageTexts{MessageId::NoPcmanfmDesktop,
                 R"(No desktop of {1} is running to show the wallpaper ("{1} --desktop"))",
                 "Не запущен рабочий стол {1}, который показал бы обои («{1} --desktop»)"},
    MessageTexts{
        MessageId::PcmanfmQtKeepsMode,
        R"(pcmanfm-qt keeps the wallpaper mode "{1}" in "{2}" and shows the picture so after its next start: choose "Tile the image to fill the entire screen" once in its desktop preferences)",
        "pcmanfm-qt хранит режим обоев «{1}» в «{2}» и после перезапуска покажет "
        "рисунок так: один раз выберите в настройках его рабочего стола режим, которым "
        "рисунок замощает экран"},
    MessageTexts{MessageId::XServerRefused, "The X server refused the wallpaper: {1}",
                 "X-сервер не принял обои: {1}"},
    MessageTexts{MessageId::TooLargeForX, R"(The picture "{1}" is too large for the X display)",
                 "Рисунок «{1}» слишком велик для экрана X"},
    MessageTexts{MessageId::XColourFormat,
                 "The X screen's colour format is not supported: the wallpaper needs 24- or 32-bit "
                 "true colour",
                 "Цветовой формат экрана X не поддерживается: обоям нужен цвет в 24 или 32 бита"},
    MessageTexts{MessageId::XPictureUnprepared, "Cannot prepare the picture for the X display",
                 "Не удалось подготовить рисунок для экрана X"},
    MessageTexts{MessageId::XDisplayUnopened, "Cannot open the X display",
                 "Не удалось открыть экран X"},

    MessageTexts{MessageId::NeitherCalendarNorAddressBook,
                 R"("{1}" is neither a calendar nor an address book)",
                 "«{1}» — не календарь и не адресная книга"},
    MessageTexts{MessageId::ComponentsTooDeep,
                 R"("{1}" nests its components deeper than {2} levels)",
                 "В «{1}» компоненты вложены глубже {2} уровней"},
    MessageTexts{MessageId::TooManyComponents, R"("{1}" holds more than {2} components)",
                 "В «{1}» больше {2} компонентов"},
    MessageTexts{MessageId::FileTooLarge, R"("{1}" is larger than {2} MB)",
                 "Файл «{1}» больше {2} МБ"},
    MessageTexts{MessageId::OwnFile, R"("{1}" is one of the folder's own files)",
                 "«{1}» — один из собственных файлов папки"},

    MessageTexts{MessageId::UnsupportedServerAddress, R"("{1}" is not an http or https address)",
                 "«{1}» — не адрес http или https"},
    MessageTexts{MessageId::AddressWithCredentials,
                 "The calendar's address must not hold a user name or password; give them in "
                 "the settings",
                 "В адресе календаря не должно быть имени пользователя или пароля: укажите их в "
                 "настройках"},
    MessageTexts{MessageId::ServerUnreachable, "Cannot connect to the calendar server {1}",
                 "Не удалось подключиться к серверу календарей {1}"},
    MessageTexts{MessageId::ServerTimedOut, "The calendar server {1} did not answer in time",
                 "Сервер календарей {1} не ответил вовремя"},
    MessageTexts{MessageId::ServerTlsFailed,
                 "The secure connection to the calendar server {1} failed: {2}",
                 "Не удалось установить защищённое соединение с сервером календарей {1}: {2}"},
    MessageTexts{MessageId::CaFileUnsupported,
                 "The CA file {1} cannot be used here: add the server's certificate to the "
                 "system's trusted root certificates instead",
                 "Файл удостоверяющих центров {1} здесь не используется: добавьте сертификат "
                 "сервера в доверенные корневые сертификаты системы"},
    MessageTexts{MessageId::ServerReplyTooLarge,
                 "The calendar server {1} sent a reply larger than {2} MB",
                 "Сервер календарей {1} прислал ответ больше {2} МБ"},
    MessageTexts{MessageId::ServerTransportFailed,
                 "The exchange with the calendar server {1} failed: {2}",
                 "Обмен данными с сервером календарей {1} не удался: {2}"},
    MessageTexts{MessageId::ServerRefusedUser, R"(The calendar server {1} refused the user "{2}")",
                 "Сервер календарей {1} не принял пользователя «{2}»"},
    MessageTexts{MessageId::NoCalendarAt, "There is no calendar at {1}",
                 "По адресу {1} нет календаря"},
    MessageTexts{MessageId::UnexpectedServerStatus,
                 "The calendar server {1} answered {2} with the status {3}",
                 "Сервер календарей {1} ответил на запрос {2} кодом {3}"},
    MessageTexts{MessageId::UnreadableServerReply,
                 "The calendar server {1} sent a reply that cannot be read: {2}",
                 "Сервер календарей {1} прислал ответ, который не удалось прочитать: {2}"},
    MessageTexts{MessageId::ForeignServerObject,
                 R"(The calendar server {1} named an object on another server: "{2}")",
                 "Сервер календарей {1} указал на объект на другом сервере: «{2}»"},
    MessageTexts{MessageId::DamagedSyncState, R"("{1}" is damaged: not a sync state)",
                 "Файл состояния синхронизации «{1}» повреждён"},
    MessageTexts{MessageId::PasswordNotStored,
                 "The password could not be kept in the system's keyring: {1}",
                 "Пароль не удалось сохранить в хранилище паролей системы: {1}"},
    MessageTexts{MessageId::NoSyncAddress,
                 "No calendar to sync with: give its address (ternak-cli sync URL)",
                 "Не задан адрес календаря для синхронизации"},
    MessageTexts{MessageId::LineBreakInSyncSetting,
                 "The sync's address, user and certificate file cannot hold a line break",
                 "Адрес, пользователь и файл сертификата для синхронизации не могут содержать "
                 "перевод строки"},
};

// Compares each row's id with the row's index. A row left out, doubled or moved before the end
// shifts or breaks the sequence and is found by the loop; a table that stops too early is found by
// the last line. A new message therefore needs its enumerator and its row at the same place in
// both lists.
constexpr bool EveryIdInItsPlace() {
    for (std::size_t i = 0; i < Table.size(); ++i) {
        // The first enumerator has to be 0 and the rest have to follow without gaps for this to
        // hold. If the rows of InvalidDateFormat and InvalidDate were swapped, row 2 would carry
        // the id 3, and the check would fail there.
        if (static_cast<std::size_t>(Table[i].id) != i) {
            return false;
        }
    }
    // The loop alone would accept a table cut short, since the rows that remain still match their
    // indexes. This comparison fixes where the table must end. When a message is added after this
    // one, its name has to take the place of this one here, because the check knows the end of the
    // enumeration only by the name written in this line.
    return Table.back().id == MessageId::LineBreakInSyncSetting;
}
// The table's size is deduced from the rows written, so a forgotten row is no error by itself;
// this assertion makes it one. It runs in the compiler and costs nothing in the program.
static_assert(EveryIdInItsPlace(), "the table lists every message once, in the order of MessageId");

} // namespace

// Builds the text in one pass from left to right. For InvalidInteger with the argument abc, the
// English result is "abc" is an invalid integer, with the quotes coming from the pattern. A
// pattern can refer to nine arguments at most, as a reference has a single digit. Arguments that
// the pattern does not mention are ignored.
std::string MessageText(const Message& message, Language language) {
    // The id's number is the row's index, as the assertion above guarantees for the listed
    // messages. For a number beyond the table, at() throws std::out_of_range where operator[]
    // would read past the end. The reference stays valid because the table has static storage.
    const MessageTexts& texts = Table.at(static_cast<std::size_t>(message.id));
    const std::string_view pattern = language == Language::Russian ? texts.russian : texts.english;
    std::string text;
    // Goes byte by byte, not letter by letter. With UTF-8 text this cannot split or mistake a
    // Cyrillic letter, because the bytes of such a letter are all above the ASCII range and never
    // equal a brace or a digit.
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        // A reference is "{" and one digit from 1 to 9, then "}".
        if (pattern[at] == '{' && at + 2 < pattern.size() && pattern[at + 2] == '}' &&
            pattern[at + 1] >= '1' && pattern[at + 1] <= '9') {
            // References count from 1 and the arguments from 0, so "{1}" gives index 0 and "{3}"
            // gives index 2. The condition above admits only the digits 1 to 9, so the subtraction
            // cannot go below zero.
            const std::size_t index = static_cast<std::size_t>(pattern[at + 1] - '1');
            // A reference without an argument becomes nothing, and no error is raised.
            // CommandFailed ends in "{2}{3}": given only two arguments, its text simply ends after
            // the exit status.
            if (index < message.arguments.size()) {
                // The argument goes in as it is and is not searched for references. A file name
                // that contains "{2}" thus appears unchanged, because the loop reads only the
                // pattern.
                text += message.arguments[index];
            }
            // Moves to the closing brace, and the loop's own step then moves past it. In a pattern
            // that starts with "{1}" inside quotes, the opening brace is at 1, this makes it 3,
            // and the loop goes on at 4. It stands outside the test for the argument, so that a
            // reference left empty does not leave its digit and brace in the text.
            at += 2;
        } else {
            // Whatever is not a complete reference is copied literally, braces included. "{0}" and
            // "{12}" would both appear as written: the first has a digit out of range, the second
            // has no closing brace two places after the opening one.
            text += pattern[at];
        }
    }
    return text;
}

} // namespace ternak
