/*
 * Makes sure that one program at a time answers for a folder, through a local socket whose name is
 * derived from the user and the folder. Claim either starts listening on that name or, when it is
 * taken, connects to its holder and sends a one-line request. The holder takes such connections in
 * Answer, which runs from its event loop, emits ShowRequested and closes the connection; that
 * close tells the asker it was heard.
 */
#include "qtui/window_instance.h"

#include "platform/system/local_user.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

namespace ternak::qtui {
namespace {

constexpr QByteArrayView ShowRequest = "show\n";
constexpr int WaitMilliseconds = 2000;

// The same folder under another path (a link, "..") is the same folder.
QString CanonicalFolder(const QString& folder) {
    // canonicalFilePath is empty for a folder that does not exist, so the absolute path stands in,
    // with links and ".." left unresolved.
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

// The first 32 hex digits of the hash, 128 bits, keep the name short however long the path is, as
// socket names are limited in length.
WindowInstance::WindowInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      name_("ternak-window-" + QString::fromStdString(platform::CurrentUserKey()) + "-" +
            QCryptographicHash::hash(CanonicalFolder(folder).toUtf8(), QCryptographicHash::Sha256)
                .toHex()
                .left(32)) {
    // Must be set before listen, and match the option in AskRunningToShow: otherwise the two sides
    // would look for the name in different places.
    server_.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(&server_, &QLocalServer::newConnection, this, &WindowInstance::Answer);
}

bool WindowInstance::Claim() {
    // The running program may be ending just now: then the name comes free.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (server_.listen(name_)) {
            return true;
        }
        // Only a taken name is worth another attempt; any other error would most likely come
        // again, so the loop ends and the program runs without the name.
        if (server_.serverError() != QAbstractSocket::AddressInUseError) {
            break;
        }
        if (AskRunningToShow()) {
            return false;
        }
        QThread::msleep(100);
    }
    // Without the name this program still runs, as it did before there was one.
    return true;
}

bool WindowInstance::AskRunningToShow() const {
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(name_);
    if (!socket.waitForConnected(WaitMilliseconds)) {
        return false;
    }
    // The other side may have closed already while the bytes were being written.
    // waitForDisconnected fails on an unconnected socket, so that state is checked first and
    // counts as success.
    socket.write(ShowRequest.data(), ShowRequest.size());
    // The running program closes the connection once it has the request.
    return socket.waitForBytesWritten(WaitMilliseconds) &&
           (socket.state() == QLocalSocket::UnconnectedState ||
            socket.waitForDisconnected(WaitMilliseconds));
}

void WindowInstance::Answer() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!platform::LocalPeerIsCurrentUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A request may arrive in pieces: "sho" waits for the next readyRead, while six bytes
            // without a line end are already longer than "show\n" and drop the connection.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > ShowRequest.size()) {
                    socket->abort();
                }
                return;
            }
            if (socket->readLine() == ShowRequest) {
                emit ShowRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

} // namespace ternak::qtui
