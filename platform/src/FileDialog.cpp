/*
 * Runs a Qt file dialog for an open, save or folder request and translates between the request's
 * conventions and Qt's. NameFilters rewrites the filter string into Qt's form, and Run sets up the
 * dialog, shows it modally and fills in the answer. If a test hook is set, Run hands it the
 * request and shows no dialog.
 */
#include "platform/controls/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

#include "platform/QtBridge.h"

namespace plat {
namespace {

FileDialog::Hook& TestHook() {
    static FileDialog::Hook hook;
    return hook;
}

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Accepts both '|' and null as separators. "Text|*.txt|" gives two parts, since a separator at the
// very end adds no empty one.
std::vector<std::u16string> SplitFilter(std::u16string_view filter) {
    std::vector<std::u16string> parts;
    std::u16string current;
    for (const char16_t c : filter) {
        if (c == u'|' || c == u'\0') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

// The dialog is parented to a top-level window: the owner's, else the active one, else none.
QWidget* OwnerWidget(Hwnd owner) {
    QWidget* widget = WidgetOf(owner);
    if (widget == nullptr) widget = QApplication::activeWindow();
    return widget != nullptr ? widget->window() : nullptr;
}

}  // namespace

void FileDialog::SetTestHook(Hook hook) { TestHook() = std::move(hook); }

std::vector<std::u16string> FileDialog::NameFilters(std::u16string_view filter) {
    const std::vector<std::u16string> parts = SplitFilter(filter);
    std::vector<std::u16string> out;
    // Parts are read in pairs of name and patterns; a last part without a partner is ignored.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        QString name = ToQString(parts[i]).trimmed();
        QStringList patterns;
        for (const QString& p : ToQString(parts[i + 1]).split(u';', Qt::SkipEmptyParts)) {
            // In Qt "*.*" would match only names containing a dot, so it becomes "*".
            patterns << (p.trimmed() == QStringLiteral("*.*") ? QStringLiteral("*") : p.trimmed());
        }
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        // The dialog takes the patterns from the last parentheses, so the display name's own
        // pattern text is replaced by the real one.
        if (name.endsWith(u')')) {
            const qsizetype open = name.lastIndexOf(u'(');
            if (open >= 0) name = name.left(open).trimmed();
        }
        // "Text (*.txt)" with the patterns "*.txt;*.log" comes out as "Text (*.txt *.log)".
        out.push_back((name + QStringLiteral(" (") + patterns.join(u' ') + u')').toStdU16String());
    }
    return out;
}

bool FileDialog::Run(const FileDialogRequest& request, FileDialogAnswer& answer) {
    if (TestHook()) return TestHook()(request, answer);

    QFileDialog dialog(OwnerWidget(request.owner), ToQString(request.title));
    // The toolkit's own dialog behaves the same on every desktop and under test.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QString folder = ToQString(request.initialFolder);
    QString name = ToQString(request.fileName);
    // A path in the file name overrides the initial folder: "/tmp/a.txt" opens "/tmp" with "a.txt"
    // as the name.
    if (name.contains(u'/')) {
        const QFileInfo info(name);
        folder = info.absolutePath();
        name = info.fileName();
    }
    if (!folder.isEmpty()) dialog.setDirectory(folder);

    using Kind = FileDialogRequest::Kind;
    if (request.kind == Kind::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        QStringList filters;
        for (const std::u16string& f : NameFilters(request.filter)) filters << QString::fromStdU16String(f);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // The request counts filters from one: 2 selects index 1, 0 falls back to the first,
            // and 9 with three filters selects the last.
            const qsizetype index =
                std::clamp<qsizetype>(qsizetype(request.filterIndex) - 1, 0, filters.size() - 1);
            dialog.selectNameFilter(filters[index]);
        }
        if (request.kind == Kind::Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setDefaultSuffix(ToQString(request.defaultExtension));
            // Qt asks before overwriting by default, so the question is switched off unless the
            // flag requests it.
            dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & OFN_OVERWRITEPROMPT) == 0);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            const bool many = (request.flags & OFN_ALLOWMULTISELECT) != 0;
            if ((request.flags & OFN_FILEMUSTEXIST) != 0) {
                dialog.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            } else {
                // AnyFile also accepts a name that does not exist yet.
                dialog.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
            }
        }
        if (!name.isEmpty()) dialog.selectFile(name);
    }

    // Cancelling returns before the answer is touched, so the caller's earlier contents remain.
    if (dialog.exec() != QDialog::Accepted) return false;
    answer.files.clear();
    for (const QString& file : dialog.selectedFiles()) answer.files.push_back(file.toStdU16String());
    const QStringList filters = dialog.nameFilters();
    // Converts back to counting from one; a filter that is not found gives -1, which is raised to
    // 0 and reported as 1.
    answer.filterIndex = uint32_t(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0) + 1);
    return !answer.files.empty();
}

}  // namespace plat
