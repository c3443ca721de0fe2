// The test window's commands for saving from the view.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <fstream>

#include "ScriptRunner.h"
#include "ViewFrame.h"
#include "engine/LineModification.h"
#include "orvik/TextConvert.h"
#include "platform/windows/TimerService.h"
#include "views/CLargeFileView.h"
#include "views/FileCopyJob.h"

namespace vuna::viewwindow {

namespace {

const char* YesNo(bool value) { return value ? "true" : "false"; }

// An empty path is how a save reports that it wrote nothing; it is printed as "(none)" and does
// not fail the step. The flush is done here, so callers can return right away.
void PrintResult(const char* name, const std::u16string& path) {
    std::printf("%s %s\n", name, path.empty() ? "(none)" : Orvik::toUtf8(path).c_str());
    std::fflush(stdout);
}

// "FIRST LAST" lines (from 1) followed by "> " replacement lines.
bool ReadModifications(const std::string& file, std::vector<LineModification>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // A file with CRLF line ends leaves the CR on the line, where it would become part of the
        // replacement text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("> ", 0) == 0) {
            // A replacement line belongs to the last range read, so there must be one already.
            if (out.empty()) {
                error = "a replacement line before the first \"FIRST LAST\" line";
                return false;
            }
            // Only the two characters of the mark are cut; "> " alone therefore adds an empty
            // replacement line, while a really empty line is skipped below.
            out.back().lines.push_back(Orvik::fromUtf8(line.substr(2)));
            continue;
        }
        if (line.empty()) continue;
        long long first = 0, last = 0;
        // LAST may be one less than FIRST, which names an empty range: "5 4" passes and gives 4
        // and 4. "5 3" is refused.
        if (std::sscanf(line.c_str(), "%lld %lld", &first, &last) != 2 || first < 1 || last < first - 1) {
            error = "\"" + line + "\" is not \"FIRST LAST\" with lines from 1";
            return false;
        }
        LineModification m;
        // Lines from 1 with LAST included become a start from 0 and an end just past the range: "3
        // 5" gives 2 and 5, which is three lines.
        m.startLine = uint64_t(first - 1);
        m.endLine = uint64_t(last);
        out.push_back(m);
    }
    return true;
}

}  // namespace

// Takes the whole primary screen, once for each request: the name is cleared whether or not the
// file was written, so a later call returns at once. A failure goes to standard error only,
// because no step is at hand here to fail.
void ScriptRunner::TakePendingShot() {
    if (m_pendingShot.empty()) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage image = screen ? screen->grabWindow(0).toImage() : QImage();
    if (image.isNull() || !image.save(QString::fromStdString(m_pendingShot), "PNG")) {
        std::fprintf(stderr, "view_window: slow-copy: cannot write %s\n", m_pendingShot.c_str());
    } else {
        std::printf("screenshot %s %dx%d\n", m_pendingShot.c_str(), image.width(), image.height());
        std::fflush(stdout);
    }
    m_pendingShot.clear();
}

bool ScriptRunner::RunSaveStep(const ScriptStep& step, CLargeFileView& view) {
    const std::u16string path = step.words.empty() ? std::u16string() : Orvik::fromUtf8(step.words[0]);
    // A copy's picture is taken from the copy's own message loop.
    const auto armShot = [&] {
        // Must be set before the copy starts, since the script gets control back only when the
        // save call returns. Without a picture asked for by slow-copy, no timer is set.
        if (!m_pendingShot.empty()) plat::SetTimer(m_frame.GetHwnd(), kShotTimerId, 1000);
    };
    switch (step.op) {
        case ScriptOp::Save:
            // The answer is only printed; a save that returns false lets the script go on.
            std::printf("save %s\n", YesNo(view.Save(true)));
            break;
        case ScriptOp::SaveAs:
            armShot();
            std::printf("save-as %s\n", YesNo(view.SaveAs(path)));
            break;
        case ScriptOp::SaveCopy:
            armShot();
            PrintResult("save-copy", view.SaveCopyAs(path));
            return true;
        case ScriptOp::SaveSelection:
            PrintResult("save-selection", view.SaveSelectionAs(path));
            return true;
        case ScriptOp::KeepSelection:
            view.KeepSelectionOnly();
            std::printf("keep-selection state %d lines %lld\n", int(view.GetContentState()),
                        (long long)view.GetLineCount());
            break;
        case ScriptOp::DeleteSelection:
            view.DeleteSelection();
            std::printf("delete-selection state %d lines %lld\n", int(view.GetContentState()),
                        (long long)view.GetLineCount());
            break;
        case ScriptOp::ReplaceNul:
            view.ReplaceNulCharacters();
            std::printf("replace-nul done\n");
            break;
        case ScriptOp::Modify: {
            std::vector<LineModification> modifications;
            std::string error;
            // The whole file is read before the view is touched, so a bad line anywhere in it
            // leaves the text unmodified.
            if (!ReadModifications(step.words[0], modifications, error)) return Fail(step, error);
            std::printf("modify %s\n", YesNo(view.ModifyLines(modifications, true)));
            break;
        }
        case ScriptOp::CloseView: {
            const bool goes = view.QuerySaveChanges();
            std::printf("close %s\n", YesNo(goes));
            std::fflush(stdout);
            // The script ends here as the program's close would.
            if (goes) m_next = m_steps.size();
            return true;
        }
        case ScriptOp::SlowCopy:
            // Only prepares a later save-as or save-copy. Without a second word the picture name
            // becomes empty, which also drops a picture asked for earlier and not yet taken.
            SetCopyPausePerChunk(uint32_t(step.numbers[0]));
            m_pendingShot = step.words.size() > 1 ? step.words[1] : std::string();
            return true;
        default:
            return true;
    }
    std::fflush(stdout);
    return true;
}

}  // namespace vuna::viewwindow
