// The script commands of queries, thread splits and delta times.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ScriptRunner.h"
#include "ViewFrame.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "engine/AsyncAction.h"
#include "engine/VirtualLineFile.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "views/CLargeFileView.h"

namespace vuna::viewwindow {

// Splits answers by their target: "msgbox" values become platform button codes queued at the
// frame, all others go to its dialog queue. The button names must match exactly in upper case;
// another value queues nothing.
void ScriptRunner::QueueAnswer(const std::string& word) {
    DialogAnswer answer;
    std::string why;
    ParseDialogAnswer(word, answer, why);
    if (answer.dialog == "msgbox") {
        static const std::pair<const char*, int32_t> kBoxAnswers[] = {
            {"YES", plat::IDYES}, {"NO", plat::IDNO}, {"OK", plat::IDOK}, {"CANCEL", plat::IDCANCEL}};
        for (const auto& [name, code] : kBoxAnswers) {
            if (answer.value == name) m_frame.QueueMessageBoxAnswer(code);
        }
    } else {
        m_frame.Dialogs().Queue(answer);
    }
}

// Needs two words, the configuration file and the query's name, the latter as a single word. It
// only starts the find; FindWithoutEventEnded tells later when it is over.
bool ScriptRunner::RunQuery(const ScriptStep& step, CLargeFileView& view) {
    const std::string& file = step.words[0];
    const std::u16string name = Orvik::fromUtf8(step.words[1]);
    struct stat st {};
    // Checked apart from the load so that a missing file is reported with the system's reason,
    // while a load failure means bad content.
    if (::stat(file.c_str(), &st) != 0) {
        return Fail(step, "cannot read " + file + ": " + std::strerror(errno));
    }
    ConfigBasePtr base = createConfigBase();
    if (!base->load(Orvik::fromUtf8(file).c_str(), GetConfigFactory())) {
        return Fail(step, file + " is damaged or not a configuration file");
    }
    ConfigObject* rootObject = base->getRoot();
    const CIAppConfig root(rootObject, true);
    if (rootObject) {
        rootObject->Release();
    }
    if (!root.get()) {
        return Fail(step, file + " holds no application configuration");
    }
    CIQuerySetting query;
    for (uint64_t i = 0; i < root.getQueryCount() && !query.get(); ++i) {
        const CIQuerySetting q = root.getQuery(i);
        if (q.get() && name == q.getName()) {
            query = q;
        }
    }
    if (!query.get()) {
        return Fail(step, file + " has no query named \"" + step.words[1] + "\"");
    }
    // The state of an earlier find is cleared before the new one starts, so that its result cannot
    // be taken for this one's.
    m_findDone.reset();
    m_findWithoutEvent = true;
    // "wait find" then sees this find's final status, not an earlier one.
    view.SetStatusText(u"");
    const bool started = view.RunQueryFind(query);
    std::printf("query \"%s\" uid %s %s\n", step.words[1].c_str(), Orvik::toUtf8(query.getUid()).c_str(),
                started ? "started" : "not started");
    std::fflush(stdout);
    if (!started) {
        // Taken back because no find is running whose end could be polled for.
        m_findWithoutEvent = false;
        return Fail(step, "the query's find did not start: " + Orvik::toUtf8(view.GetStatusText()));
    }
    return true;
}

// Without a word, or with one other than "selection" or "this", both flags are false. Having no
// parts to list is still success and prints "split 0 parts".
bool ScriptRunner::RunSplitThreads(const ScriptStep& step, CLargeFileView& view) {
    const bool selection = !step.words.empty() && step.words[0] == "selection";
    const bool thisThread = !step.words.empty() && step.words[0] == "this";
    const std::vector<std::u16string> files = view.SplitThreads(selection, thisThread);
    for (const std::u16string& path : files) {
        struct stat st {};
        const std::string utf8 = Orvik::toUtf8(path);
        // A part whose size cannot be read is still listed, with -1 bytes.
        std::printf("split part %s %lld bytes\n", utf8.c_str(),
                    ::stat(utf8.c_str(), &st) == 0 ? (long long)st.st_size : -1LL);
    }
    std::printf("split %zu parts\n", files.size());
    std::fflush(stdout);
    return true;
}

bool ScriptRunner::RunFindDeltas(const ScriptStep& step, CLargeFileView& view) {
    if (!view.GetLineFile() || !view.GetLineFile()->HasTimePattern()) {
        return Fail(step, "the file shown has no time stamps");
    }
    m_findDone.reset();
    // Emptied before the search, since a final status left by an earlier find would make
    // FindWithoutEventEnded report the end at once.
    view.SetStatusText(u"");
    view.FindDeltaTimesInRange();
    // A cancelled dialog starts nothing to wait for.
    m_findWithoutEvent = m_frame.Dialogs().LastAccepted();
    return true;
}

// A check to be called repeatedly, which does not block. Without a line file there is nothing left
// to wait for, so it reports the end.
bool ScriptRunner::FindWithoutEventEnded(CLargeFileView& view) {
    VirtualLineFile* file = view.GetLineFile();
    if (!file) {
        return true;
    }
    // Called before the status is read, so that changes it makes to the status count in this same
    // check.
    view.OnLineFileEvents();
    // Idleness alone is not enough, as the file may be idle before the find has begun; the emptied
    // status then keeps the result false. The "|P:100:" mark may stand anywhere, so "|P:50:" does
    // not end the wait, while "C:E|" counts only at the very start.
    const std::u16string status = view.GetStatusText();
    // Ended once the line file is idle and the status, emptied at the start, shows the final
    // count or an error.
    return file->GetRunningAction() == eAsyncAction_none && !file->IsFindRunning() &&
           (status.find(u"|P:100:") != std::u16string::npos || status.rfind(u"C:E|", 0) == 0);
}

}  // namespace vuna::viewwindow
