#include "platform/desktop/kde_wallpaper_installer.h"

#include "common/errors.h"
#include "platform/desktop/alternating_copy.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QUrl>

namespace ternak::platform {
namespace {

constexpr int kTimeoutMs = 10000;

// The text as a JavaScript string literal. A JSON string is one, given that it holds no U+2028
// or U+2029; a fully encoded URL is plain ASCII.
QString ScriptLiteral(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// FillMode 3 is Qt Quick's Image.Tile. The mode goes first, so that the new picture never
// shows stretched.
QString Script(const QString& url) {
    return "var url = " + ScriptLiteral(url) +
           ";\n"
           "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var desktop = all[i];\n"
           "    desktop.wallpaperPlugin = \"org.kde.image\";\n"
           "    desktop.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    desktop.writeConfig(\"FillMode\", 3);\n"
           "    desktop.writeConfig(\"Image\", url);\n"
           "}\n";
}

} // namespace

std::string_view KdeWallpaperInstaller::Name() const {
    return "kde";
}

// Plasma loads the picture again only when its URL changes, so it gets the alternating copy.
void KdeWallpaperInstaller::Install(const std::string& picturePath) {
    const QString picture = QString::fromStdString(AlternatingCopy(picturePath));
    const QString url = QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        throw Error(MessageId::PlasmaWithoutBus, {bus.lastError().message().toStdString()});
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.kde.plasmashell", "/PlasmaShell",
                                                       "org.kde.PlasmaShell", "evaluateScript");
    call << Script(url);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw Error(MessageId::PlasmaRefused, {reply.errorMessage().toStdString()});
    }
}

} // namespace ternak::platform
