#include "platform/desktop_command.h"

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
    const auto failure = [&](const std::string& why) {
        return Error("The command " + Quoted(program) + " " + why);
    };
    if (!process.waitForStarted(kTimeoutMs)) {
        throw failure("could not be started: " + process.errorString().toStdString());
    }
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        throw failure("did not finish within " + std::to_string(kTimeoutMs / 1000) + " seconds");
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        throw failure("crashed");
    }
    if (process.exitCode() != 0) {
        const std::string said = Trimmed(process.readAllStandardError());
        throw failure("failed with exit status " + std::to_string(process.exitCode()) +
                      (said.empty() ? "" : ": " + said));
    }
    return process.readAllStandardOutput().toStdString();
}

} // namespace ternak::platform
