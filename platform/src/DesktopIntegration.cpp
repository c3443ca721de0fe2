/*
 * Connects the program to a Linux desktop: it writes a desktop entry, MIME type packages and D-Bus
 * service files below the user's data directory, and answers questions about palette, metrics,
 * fonts and the machine. The desktop entry doubles as the store for the registered extensions,
 * which are read back from it when they are needed. Registering the program and changing its
 * extensions both read the old entry first, then rewrite entry and packages, after which the
 * desktop's own tools refresh their caches. The D-Bus files stand apart: they are written and
 * removed one at a time, without a refresh.
 */
#include "platform/shell/DesktopIntegration.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMimeDatabase>
#include <QPalette>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <fstream>
#include <optional>

#include "orvik/ProcessServices.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"

namespace plat {
namespace {

const QString kEntryName = QStringLiteral("vuna.desktop");
const QString kSessionPackage = QStringLiteral("vuna-session.xml");
const QString kOpenWithPackage = QStringLiteral("vuna-openwith.xml");
const QString kOpenWithKey = QStringLiteral("X-Vuna-OpenWith=");
const QString kMimeTypeKey = QStringLiteral("MimeType=");
const QString kExecKey = QStringLiteral("Exec=");

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// With XDG_DATA_HOME=/data the desktop entry goes into /data/applications, otherwise into
// .local/share/applications below HOME.
QString DataHomeDir() {
    const std::u16string xdg = getEnvVar(u"XDG_DATA_HOME");
    // XDG says a relative value counts as unset.
    if (!xdg.empty() && xdg.front() == u'/') return QString::fromStdU16String(xdg);
    return QString::fromStdU16String(getEnvVar(u"HOME")) + QStringLiteral("/.local/share");
}

QString ServicesDir() { return DataHomeDir() + QStringLiteral("/dbus-1/services"); }

// Dot-separated elements of letters, digits, "_" and "-", none starting with a digit, at least
// two: what the bus accepts as a well-known name, and never a path.
bool IsBusName(const QString& name) {
    if (name.isEmpty() || name.size() > 255) return false;
    // split keeps empty parts, so a name with two dots in a row or one at an end fails on the
    // empty element below.
    const QStringList elements = name.split(u'.');
    if (elements.size() < 2) return false;
    for (const QString& element : elements) {
        if (element.isEmpty() || element.front().isDigit()) return false;
        for (const QChar c : element) {
            // The ASCII test is needed because isLetterOrNumber also accepts letters of other
            // scripts.
            const bool plain = c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_' || c == u'-');
            if (!plain) return false;
        }
    }
    return true;
}

QString ApplicationsDir() { return DataHomeDir() + QStringLiteral("/applications"); }
QString MimeDir() { return DataHomeDir() + QStringLiteral("/mime"); }
QString PackagesDir() { return MimeDir() + QStringLiteral("/packages"); }

// QSaveFile writes beside the target and renames on commit, so a reader finds either the old file
// or the complete new one. A failed write makes commit return false, which is why write itself is
// not tested.
bool WriteFile(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text.toUtf8());
    return file.commit();
}

// A missing or unreadable file reads as empty text, which the callers take as nothing registered
// yet.
QString ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// One word of an Exec line in double quotes, as the desktop entry format and the bus's
// service files read it; null for a word with a line break, which would end the line.
std::optional<QString> QuotedWord(const QString& word, bool doublePercent) {
    if (word.contains(u'\n') || word.contains(u'\r')) return std::nullopt;
    QString quoted = QStringLiteral("\"");
    // With doublePercent, a$b 5% becomes "a\$b 5%%"; desktop entries use a single % for field
    // codes such as %F, while the service files pass false.
    for (const QChar c : word) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        if (doublePercent && c == u'%') quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

// The Exec value for one program: quoted as the desktop entry format wants, then escaped once
// more as a string value. Null when the path cannot be written there at all.
std::optional<QString> ExecValue(const QString& program) {
    if (program.isEmpty()) return std::nullopt;
    const std::optional<QString> word = QuotedWord(program, true);
    if (!word) return std::nullopt;
    QString quoted = *word;
    // Must follow the quoting: /opt/a$b is first "/opt/a\$b" and then "/opt/a\\$b", and a
    // backslash in the path itself ends up as four.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return quoted + QStringLiteral(" %F");
}

// Expects the leading dot, which mid(1) drops: .LOG gives application/x-vuna-ext-log.
QString OwnTypeFor(const QString& extension) {
    return QStringLiteral("application/x-vuna-ext-") + extension.mid(1).toLower();
}

// The MIME types the desktop knows the extension by; our own type where it knows none.
QStringList TypesFor(const QString& extension, QStringList& ownTypes) {
    QStringList types;
    const QMimeDatabase database;
    // The letter x just serves as a base name, so that the lookup matches on the extension.
    // isDefault marks application/octet-stream, the answer for a name nothing matches.
    for (const QMimeType& type : database.mimeTypesForFileName(QStringLiteral("x") + extension)) {
        // Our own type, registered by an earlier call, stays ours to write.
        if (type.isDefault() || type.name().startsWith(QStringLiteral("application/x-vuna-ext-"))) continue;
        if (!types.contains(type.name())) types << type.name();
    }
    // Had our own type counted as known, ownTypes would stay empty and WriteEntry would delete the
    // package that defines it.
    if (types.isEmpty()) {
        types << OwnTypeFor(extension);
        ownTypes << extension;
    }
    return types;
}

// The five characters XML gives a meaning, for text and attribute values alike.
QString XmlEscaped(const QString& text) {
    QString out;
    // One pass over the characters, so the ampersand an entity brings in is not escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&':
                out += QStringLiteral("&amp;");
                break;
            case u'<':
                out += QStringLiteral("&lt;");
                break;
            case u'>':
                out += QStringLiteral("&gt;");
                break;
            case u'"':
                out += QStringLiteral("&quot;");
                break;
            case u'\'':
                out += QStringLiteral("&apos;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

QString MimePackage(const QList<std::pair<QString, QString>>& types, const QString& comment) {
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const auto& [type, glob] : types) {
        // The arguments go in together, so a %1 or %2 inside a value is not taken for a
        // placeholder. The glob is %2 although it stands last in the text.
        xml += QStringLiteral(
                   "  <mime-type type=\"%1\">\n    <comment>%3</comment>\n    <glob pattern=\"%2\"/>\n"
                   "  </mime-type>\n")
                   .arg(XmlEscaped(type), XmlEscaped(glob), XmlEscaped(comment));
    }
    return xml + QStringLiteral("</mime-info>\n");
}

// The desktop's caches of types and entries. Waited for (they take a moment), so that the
// registration is complete when the call returns; a missing tool is no failure, but a tool that
// fails, or that could not read one of our packages, is.
bool RefreshDatabases() {
    const std::pair<QString, QString> tools[] = {
        {QStringLiteral("update-mime-database"), MimeDir()},
        {QStringLiteral("update-desktop-database"), ApplicationsDir()}};
    const QString ours[] = {PackagesDir() + u'/' + kSessionPackage, PackagesDir() + u'/' + kOpenWithPackage};
    bool refreshed = true;
    for (const auto& [tool, folder] : tools) {
        if (!QDir(folder).exists()) continue;
        QProcess process;
        // The tools report parse errors on stderr; merging the channels brings them into readAll
        // for the search below.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(tool, {folder});
        if (!process.waitForStarted(5000)) continue;
        if (!process.waitForFinished(10000)) {
            // The second wait gives the killed process time to end before its QProcess is
            // destroyed. The loop goes on, so a tool still to come gets its turn.
            process.kill();
            process.waitForFinished(1000);
            refreshed = false;
            continue;
        }
        const QString output = QString::fromUtf8(process.readAll());
        if (!output.isEmpty()) std::fputs(output.toUtf8().constData(), stderr);
        // update-mime-database skips a package it cannot parse and still ends with 0.
        const bool skippedOurs = std::any_of(std::begin(ours), std::end(ours), [&](const QString& path) {
            return output.contains(QStringLiteral("Failed to parse '") + path + u'\'');
        });
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || skippedOurs)
            refreshed = false;
    }
    return refreshed;
}

// Takes the first line that starts with the key, in whatever section, and does not trim the value.
// A missing key and an empty value look the same to the caller.
QString ValueOf(const QString& entry, const QString& key) {
    for (const QString& line : entry.split(u'\n')) {
        if (line.startsWith(key)) return line.mid(key.size());
    }
    return {};
}

// exec has to come in quoted and escaped already, and extensions in the form NormalizeExtensions
// gives. A write that fails ends the work at once, with the files written before it left in place.
bool WriteEntry(const QString& exec, const QStringList& extensions) {
    QStringList ownTypes;
    QStringList mimeTypes{ToQString(DesktopIntegration::kSessionMimeType)};
    for (const QString& extension : extensions) {
        for (const QString& type : TypesFor(extension, ownTypes)) {
            if (!mimeTypes.contains(type)) mimeTypes << type;
        }
    }
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Vuna\n"
                              "Comment=Viewer for large and growing log files\n") +
                          kExecKey + exec + u'\n' +
                          QStringLiteral(
                              "Icon=vuna\n"
                              "Terminal=false\n"
                              "Categories=Utility;TextTools;\n") +
                          kMimeTypeKey + mimeTypes.join(u';') + QStringLiteral(";\n") + kOpenWithKey +
                          extensions.join(u';') + QStringLiteral(";\n");
    if (!WriteFile(ApplicationsDir() + u'/' + kEntryName, entry)) return false;

    const QString sessionPackage =
        MimePackage({{ToQString(DesktopIntegration::kSessionMimeType), QStringLiteral("*.vnsf")}},
                    QStringLiteral("vuna session file"));
    if (!WriteFile(PackagesDir() + u'/' + kSessionPackage, sessionPackage)) return false;
    QList<std::pair<QString, QString>> own;
    for (const QString& extension : ownTypes) own.push_back({OwnTypeFor(extension), u'*' + extension});
    const QString openWithPath = PackagesDir() + u'/' + kOpenWithPackage;
    // When the desktop knows types for all the extensions, a package left from an earlier call has
    // to go, or its types would stay registered.
    if (own.isEmpty()) {
        QFile::remove(openWithPath);
    } else if (!WriteFile(openWithPath, MimePackage(own, QStringLiteral("vuna Log File")))) {
        return false;
    }
    return RefreshDatabases();
}

QStringList ToQStrings(const std::vector<std::u16string>& list) {
    QStringList out;
    for (const std::u16string& s : list) out << QString::fromStdU16String(s);
    return out;
}

}  // namespace

std::u16string DesktopIntegration::DataHome() { return DataHomeDir().toStdU16String(); }

std::u16string DesktopIntegration::DesktopEntryPath() {
    return (ApplicationsDir() + u'/' + kEntryName).toStdU16String();
}

// Reads the registered extensions from the old entry before WriteEntry replaces it, so registering
// again, perhaps for a moved program, keeps them. An empty executable stands for the running
// program.
bool DesktopIntegration::RegisterApplication(std::u16string_view executable) {
    const std::u16string program = executable.empty() ? getModuleFileName() : std::u16string(executable);
    const std::optional<QString> exec = ExecValue(QString::fromStdU16String(program));
    if (!exec) return false;
    return WriteEntry(*exec, ToQStrings(RegisteredExtensions()));
}

bool DesktopIntegration::UnregisterApplication() {
    bool removed = true;
    for (const QString& path : {ApplicationsDir() + u'/' + kEntryName, PackagesDir() + u'/' + kSessionPackage,
                                PackagesDir() + u'/' + kOpenWithPackage}) {
        // A file that is already gone counts as removed, and a failure does not stop the loop.
        if (QFile::exists(path) && !QFile::remove(path)) removed = false;
    }
    // The refresh stands first in the condition so that it runs even when a removal failed.
    return RefreshDatabases() && removed;
}

std::u16string DesktopIntegration::DBusServicePath(std::u16string_view name) {
    const QString bus = ToQString(name);
    if (!IsBusName(bus)) return {};
    return (ServicesDir() + u'/' + bus + QStringLiteral(".service")).toStdU16String();
}

bool DesktopIntegration::RegisterDBusService(std::u16string_view name, std::u16string_view executable,
                                             const std::vector<std::u16string>& arguments,
                                             std::u16string_view description) {
    const std::u16string path = DBusServicePath(name);
    if (path.empty() || executable.empty()) return false;
    std::optional<QString> exec = QuotedWord(ToQString(executable), false);
    for (const std::u16string& argument : arguments) {
        const std::optional<QString> word = QuotedWord(QString::fromStdU16String(argument), false);
        // Each argument is a quoted word of its own: /opt/v with --bus gives Exec="/opt/v"
        // "--bus". One word with a line break refuses the whole call before anything is written.
        if (!exec || !word) return false;
        *exec += u' ' + *word;
    }
    if (!exec) return false;
    QString comment = ToQString(description);
    // A line break would end the comment line and let the rest be read as part of the file's
    // settings.
    comment.replace(u'\n', u' ').replace(u'\r', u' ');
    const QString text = (comment.isEmpty() ? QString() : QStringLiteral("# ") + comment + u'\n') +
                         QStringLiteral("[D-BUS Service]\nName=") + ToQString(name) +
                         QStringLiteral("\nExec=") + *exec + u'\n';
    return WriteFile(QString::fromStdU16String(path), text);
}

bool DesktopIntegration::UnregisterDBusService(std::u16string_view name) {
    const std::u16string path = DBusServicePath(name);
    if (path.empty()) return false;
    const QString file = QString::fromStdU16String(path);
    return !QFile::exists(file) || QFile::remove(file);
}

std::vector<std::u16string> DesktopIntegration::NormalizeExtensions(std::u16string_view text) {
    std::vector<std::u16string> out;
    // The text "*.log txt a/b *.log" gives .log and .txt: stars go, a missing dot is added, a/b
    // fails the character test and the repeat is dropped. Case is kept.
    for (QString token : ToQString(text).split(u' ', Qt::SkipEmptyParts)) {
        token.remove(u'*');
        if (token.isEmpty()) continue;
        if (!token.startsWith(u'.')) token.prepend(u'.');
        // A lone dot fails on the size. The semicolon is not among the characters, which matters
        // because it separates the names in the desktop entry.
        const bool plain = token.size() > 1 && std::all_of(token.begin(), token.end(), [](QChar c) {
                               return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'_' ||
                                      c == u'+' || c == u'-' || c == u'.';
                           });
        if (plain && std::find(out.begin(), out.end(), token.toStdU16String()) == out.end())
            out.push_back(token.toStdU16String());
    }
    return out;
}

std::vector<std::u16string> DesktopIntegration::RegisteredExtensions() {
    const QString entry = ReadFile(ApplicationsDir() + u'/' + kEntryName);
    std::vector<std::u16string> out;
    // The entry is a file anyone of this user may have edited: a name comes back only in the form
    // a new one is given.
    for (const QString& e : ValueOf(entry, kOpenWithKey).split(u';', Qt::SkipEmptyParts)) {
        // An entry that normalizing would change is dropped instead of repaired: .log comes back,
        // *.log does not.
        const std::vector<std::u16string> normal = NormalizeExtensions(e.toStdU16String());
        if (normal.size() == 1 && normal.front() == e.toStdU16String() &&
            std::find(out.begin(), out.end(), normal.front()) == out.end())
            out.push_back(normal.front());
    }
    return out;
}

// With .log, .txt and .md registered, old text ".log .txt" and new text ".txt .csv" leave .txt,
// .md and .csv: a name goes when the old text had it and the new one lacks it. Registered
// extensions in neither text stay.
bool DesktopIntegration::UpdateOpenWithRegistration(std::u16string_view oldText,
                                                    std::u16string_view newText) {
    const std::vector<std::u16string> removed = NormalizeExtensions(oldText);
    const std::vector<std::u16string> added = NormalizeExtensions(newText);
    std::vector<std::u16string> extensions;
    for (const std::u16string& e : RegisteredExtensions()) {
        const bool dropped = std::find(removed.begin(), removed.end(), e) != removed.end() &&
                             std::find(added.begin(), added.end(), e) == added.end();
        if (!dropped) extensions.push_back(e);
    }
    for (const std::u16string& e : added) {
        if (std::find(extensions.begin(), extensions.end(), e) == extensions.end()) extensions.push_back(e);
    }
    // An Exec value from the entry is already quoted and escaped and goes back unchanged; running
    // it through ExecValue would escape it twice.
    QString exec = ValueOf(ReadFile(ApplicationsDir() + u'/' + kEntryName), kExecKey);
    if (exec.isEmpty()) {
        const std::optional<QString> own = ExecValue(QString::fromStdU16String(getModuleFileName()));
        if (!own) return false;
        exec = *own;
    }
    return WriteEntry(exec, ToQStrings(extensions));
}

bool DesktopIntegration::IsDarkMode() {
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

int32_t DesktopIntegration::GetSystemMetrics(int32_t index) {
    QStyle* style = QApplication::style();
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (index) {
        case SM_CXSCREEN:
            return screen != nullptr ? screen->geometry().width() : 0;
        case SM_CYSCREEN:
            return screen != nullptr ? screen->geometry().height() : 0;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return style != nullptr ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
        case SM_CYCAPTION:
            return style != nullptr ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 22;
        case SM_CXICON:
        case SM_CYICON:
            return style != nullptr ? style->pixelMetric(QStyle::PM_LargeIconSize) : 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return style != nullptr ? style->pixelMetric(QStyle::PM_SmallIconSize) : 16;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CYMENU: {
            const int margin = style != nullptr ? style->pixelMetric(QStyle::PM_MenuBarVMargin) : 2;
            // A font height of 17 and a margin of 0 give 17 + 2 * 2 + 2 = 23 pixels.
            return QFontMetrics(QApplication::font("QMenuBar")).height() + 2 * std::max(margin, 2) + 2;
        }
        default:
            return 0;
    }
}

std::vector<std::u16string> DesktopIntegration::FixedPitchFonts() {
    std::vector<std::u16string> out;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family)) out.push_back(family.toStdU16String());
    }
    return out;
}

std::u16string DesktopIntegration::MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (!(in >> id)) continue;
        // The id has to be 32 lower-case hex digits; a file that holds something else, such as the
        // word uninitialized, is passed over for the next path.
        if (id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            }))
            return Orvik::fromUtf8(id);
    }
    return {};
}

void DesktopIntegration::BringToFront(Hwnd hwnd) {
    // Climbs through child windows and stops at the first window without WS_CHILD, so a dialog
    // that has a parent is raised itself and not its parent.
    Hwnd top = hwnd;
    while (GetParent(top) && (GetWindowLong(top, GWL_STYLE) & WS_CHILD) != 0) top = GetParent(top);
    QWidget* widget = WidgetOf(top);
    if (widget == nullptr) return;
    ShowWindow(top, SW_SHOW);
    // Clears just the minimized bit, so a maximized window comes back maximized.
    if (widget->isMinimized()) widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    widget->raise();
    widget->activateWindow();
}

}  // namespace plat
