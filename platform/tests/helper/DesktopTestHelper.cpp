// A second process for the desktop-service tests: it plays the other side of a hand-over, a peer
// of another user, a program started by the shell service, and another client of the clipboard.
//   args OUT ARG...             writes the arguments, each ended by '\0', to OUT
//   handover FOLDER TEXT        hands TEXT over; exit code: the hand-over result
//   listen-as UID FOLDER        binds the socket, then listens as UID; answers every hand-over
//   connect-as UID FOLDER TEXT  sends TEXT as UID; 0 answered, 1 no connection, 2 no answer
//   clipboard-read              prints the clipboard text
//   clipboard-serve TEXT        owns the clipboard with TEXT until its input closes
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "orvik/TextConvert.h"
#include "platform/shell/SingleInstance.h"

namespace {

bool BecomeUser(const char* uidText) {
    const uid_t uid = uid_t(std::stoul(uidText));
    return setresgid(uid, uid, uid) == 0 && setresuid(uid, uid, uid) == 0;
}

sockaddr_un AddressIn(const std::string& folder) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder + "/vuna-commandline";
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

int Args(int argc, char** argv) {
    const std::string out = argv[2];
    {
        std::ofstream file(out + ".part", std::ios::binary);
        for (int i = 3; i < argc; ++i) file << argv[i] << '\0';
    }
    return std::rename((out + ".part").c_str(), out.c_str()) == 0 ? 0 : 1;
}

int ListenAs(const char* uid, const std::string& folder) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = AddressIn(folder);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return 3;
    // The credentials a client sees are those of the listen call.
    if (!BecomeUser(uid) || listen(fd, 4) != 0) return 4;
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(p, 2, 30000) <= 0 || p[1].revents != 0) return 0;
        const int connection = accept(fd, nullptr, nullptr);
        char buffer[8192];
        while (read(connection, buffer, sizeof buffer) > 0) {
        }
        const char ack = 1;
        (void)!write(connection, &ack, 1);
        close(connection);
    }
}

int ConnectAs(const char* uid, const std::string& folder, const std::string& text) {
    if (!BecomeUser(uid)) return 4;
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = AddressIn(folder);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return 1;
    std::string message(1, '\0');
    for (const char16_t c : Orvik::fromUtf8(text)) {
        message += char(c & 0xFF);
        message += char(c >> 8);
    }
    (void)!send(fd, message.data(), message.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    pollfd p{fd, POLLIN, 0};
    char ack = 0;
    if (poll(&p, 1, 10000) <= 0 || read(fd, &ack, 1) != 1) return 2;
    return 0;
}

int Clipboard(int argc, char** argv, bool serve) {
    QGuiApplication app(argc, argv);
    if (!serve) {
        std::fputs(QGuiApplication::clipboard()->text().toUtf8().constData(), stdout);
        return 0;
    }
    QGuiApplication::clipboard()->setText(QString::fromUtf8(argv[2]));
    std::puts("ready");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [] { QGuiApplication::quit(); });
    QTimer::singleShot(30000, &app, [] { QGuiApplication::quit(); });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "args" && argc >= 3) return Args(argc, argv);
    if (mode == "handover" && argc == 4) {
        plat::SingleInstance instance(Orvik::fromUtf8(argv[2]));
        return int(instance.SendCommandLine(Orvik::fromUtf8(argv[3])));
    }
    if (mode == "listen-as" && argc == 4) return ListenAs(argv[2], argv[3]);
    if (mode == "connect-as" && argc == 5) return ConnectAs(argv[2], argv[3], argv[4]);
    if (mode == "clipboard-read") return Clipboard(argc, argv, false);
    if (mode == "clipboard-serve" && argc == 3) return Clipboard(argc, argv, true);
    std::fputs("unknown mode\n", stderr);
    return 64;
}
