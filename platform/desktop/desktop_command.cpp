#include "platform/desktop/desktop_command.h"

#include "common/errors.h"

#include <QProcess>
#include <QStringList>

namespace ternak::platform {
namespace {

// A desktop's tool only passes a message on; one that hangs must not hold up the program.
constexpr int kTimeoutMs = 10000;

std::string Trimmed(const QByteArray& bytes) {
    return bytes.trimmed().toStdString();
}

} // namespace

std::string RunDesktopCommand(const std::string& program,
                              const std::vector<std::string>& arguments) {
    // Qt hands arguments over in UTF-8, whatever the locale, so every byte arrives as given.
    QStringList qtArguments;
    for (const std::string& argument : arguments) {
        qtArguments.append(QString::fromStdString(argument));
    }
    QProcess process;
    process.start(QString::fromStdString(program), qtArguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(kTimeoutMs)) {
        throw Error(MessageId::CommandNotStarted, {program, process.errorString().toStdString()});
    }
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        throw Error(MessageId::CommandTimedOut, {program, std::to_string(kTimeoutMs / 1000)});
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        throw Error(MessageId::CommandCrashed, {program});
    }
    if (process.exitCode() != 0) {
        const std::string said = Trimmed(process.readAllStandardError());
        throw Error(MessageId::CommandFailed,
                    {program, std::to_string(process.exitCode()), said.empty() ? "" : ": " + said});
    }
    return process.readAllStandardOutput().toStdString();
}

} // namespace ternak::platform
