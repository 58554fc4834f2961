#pragma once

#include <string>
#include <vector>

namespace ternak {

// Every failure the programs tell of. `ternak-cli` says them in English, which scripts read;
// the windows say them in Russian. Both come from one table, so neither can miss a message.
enum class MessageId {
    // Cell and setting texts
    InvalidInteger,
    InvalidDateSpecification,
    InvalidDateFormat,
    InvalidDate,
    InvalidBoolean,
    GridIndexOutOfRange,
    // Pictures
    ImpossiblePicture,
    NoBandOfPicture,
    NoColumnsOfPicture,
    NoMemoryForPicture,
    BmpBitsPerPixel,
    BmpWithoutPixels,
    TooLargeForBmp,
    PixelRowsMismatch,
    UpdateWithoutDrawing,
    IncompleteBmp,
    PictureTooLarge,
    UnreadablePictureData,
    UnknownPictureFormat,
    UnknownPictureExtension,
    PictureDecoderFailed,
    UnreadablePicture,
    // Files and the lock
    LinkOfAnotherUser,
    CannotOpenFile,
    CannotCreateFile,
    CannotCreateFolder,
    CannotRemoveFile,
    StreamWriteError,
    PatchBeyondEnd,
    ChangedWhileRead,
    CannotLockFile,
    FilesInUse,
    CannotSetRegistryValue,
    CannotDeleteRegistryValue,
    OutOfMemory,
    // The desktops
    CommandNotStarted,
    CommandTimedOut,
    CommandCrashed,
    CommandFailed,
    PlasmaWithoutBus,
    PlasmaRefused,
    SchemaMissing,
    SchemaKeyMissing,
    SettingLocked,
    SettingNotSaved,
    NoFileUri,
    XfconfWithoutBackdrop,
    UnsafeSwayPath,
    NoPcmanfmDesktop,
    PcmanfmQtKeepsMode,
    XServerRefused,
    TooLargeForX,
    XColourFormat,
    XPictureUnprepared,
    XDisplayUnopened,
    // Calendars
    NeitherCalendarNorAddressBook,
    ComponentsTooDeep,
    TooManyComponents,
    FileTooLarge,
    OwnFile,
    // Calendar servers
    UnsupportedServerAddress,
    AddressWithCredentials,
    ServerUnreachable,
    ServerTimedOut,
    ServerTlsFailed,
    CaFileUnsupported,
    ServerReplyTooLarge,
    ServerTransportFailed,
    ServerRefusedUser,
    NoCalendarAt,
    UnexpectedServerStatus,
    UnreadableServerReply,
    ForeignServerObject,
    // Sync
    DamagedSyncState,
    PasswordNotStored,
    NoSyncAddress,
    LineBreakInSyncSetting,
};

enum class Language { English, Russian };

// A message and the texts it names (paths, cell texts, numbers), in the order the table's
// English numbers them: {1}, {2}, …
struct Message {
    MessageId id;
    std::vector<std::string> arguments;

    friend bool operator==(const Message&, const Message&) = default;
};

std::string MessageText(const Message& message, Language language);

} // namespace ternak
