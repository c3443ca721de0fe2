// A second process for the desktop-service tests: it plays the other side of a hand-over, a peer
// of another user, a program started by the shell service, and another client of the clipboard.
//   args OUT ARG...             writes the arguments, each ended by '\0', to OUT
//   handover FOLDER TEXT        hands TEXT over; exit code: the hand-over result
//   instance FOLDER TEXT        prints "ready" and waits for a byte on its input; then starts as the
//                               program does: hands TEXT over, or becomes the first instance,
//                               prints "primary TEXT", serves until its input closes, then prints
//                               each text it received on a line; exit code 0 for both
//   listen-as UID FOLDER        binds the socket, then listens as UID; answers every hand-over
//   connect-as UID FOLDER TEXT  sends TEXT as UID; 0 answered, 1 no connection, 2 no answer
//   clipboard-read              prints the clipboard text
//   clipboard-serve TEXT        owns the clipboard with TEXT until its input closes
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "orvik/TextConvert.h"
#include "platform/shell/SingleInstance.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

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

class Frame : public plat::Window {
public:
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        if (msg != plat::RegisterWindowMessage(u"CMainFrame::Command")) return false;
        if (wParam == 0) received.push_back(plat::SingleInstance::ReadCommandLine());
        result = 0;
        return true;
    }
    std::vector<std::u16string> received;
};

int Instance(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::u16string text = Orvik::fromUtf8(argv[3]);
    plat::SingleInstance instance(Orvik::fromUtf8(argv[2]));
    // Started together: every instance goes on at one word of the test.
    std::puts("ready");
    std::fflush(stdout);
    char go = 0;
    if (read(STDIN_FILENO, &go, 1) != 1) return 8;
    // As the program starts: a start that finds another one just claiming hands its text to it.
    bool primary = false;
    for (int attempt = 0; attempt < 250 && !primary; ++attempt) {
        switch (instance.SendCommandLine(text)) {
            case plat::SingleInstance::Result::Delivered:
                return 0;
            case plat::SingleInstance::Result::Failed:
                return 1;
            case plat::SingleInstance::Result::Refused:
                return 5;
            case plat::SingleInstance::Result::NoneRunning:
                break;
        }
        primary = instance.ClaimPrimary() == plat::SingleInstance::Claim::Primary;
        if (!primary) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!primary) return 6;
    Frame frame;
    if (!frame.Create({}, {0, 0, 20, 20}) || !instance.Listen(frame.GetHwnd())) return 7;
    std::printf("primary %s\n", argv[3]);
    std::fflush(stdout);
    bool inputOpen = true;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char c;
        if (read(STDIN_FILENO, &c, 1) <= 0) inputOpen = false;
    });
    while (inputOpen) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        plat::MessageQueue::ProcessPending();
    }
    for (const std::u16string& line : frame.received) std::printf("%s\n", Orvik::toUtf8(line).c_str());
    plat::DestroyWindow(frame.GetHwnd());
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
    if (mode == "instance" && argc == 4) return Instance(argc, argv);
    if (mode == "listen-as" && argc == 4) return ListenAs(argv[2], argv[3]);
    if (mode == "connect-as" && argc == 5) return ConnectAs(argv[2], argv[3], argv[4]);
    if (mode == "clipboard-read") return Clipboard(argc, argv, false);
    if (mode == "clipboard-serve" && argc == 3) return Clipboard(argc, argv, true);
    std::fputs("unknown mode\n", stderr);
    return 64;
}
