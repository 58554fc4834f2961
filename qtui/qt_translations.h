#pragma once

class QCoreApplication;

namespace ternak::qtui {

// Qt's own texts, the standard buttons and dialogs among them, in Russian as all the program's
// texts are, whatever the user's locale. False when Qt's Russian translation is not installed:
// those texts stay English.
bool InstallQtRussianTranslation(QCoreApplication& application);

} // namespace ternak::qtui
