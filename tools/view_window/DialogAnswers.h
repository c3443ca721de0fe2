#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "config/ConfigWrappers.h"

namespace vuna::viewwindow {

// One "answer DIALOG=VALUE" of a script: msgbox=YES|NO|OK|CANCEL, delta-range=MIN,MAX
// (microseconds, -1 an open end), context=BEFORE,AFTER, content-filter=NAME, highlight=NAME,
// aliases=NAME (stored entries of the configuration's gallery) or DIALOG=cancel.
struct DialogAnswer {
    std::string dialog;
    std::string value;
    bool cancel = false;
    int64_t first = 0;
    int64_t second = 0;
};

// False with why for a word that is no such answer.
bool ParseDialogAnswer(const std::string& word, DialogAnswer& answer, std::string& error);

// The answers given by the script for the view's dialogs, in order for each dialog; a dialog
// without an answer waiting is cancelled. Every dialog asked is printed with its arguments and
// the answer it got.
class DialogAnswers {
public:
    void Queue(const DialogAnswer& answer) { m_queued[answer.dialog].push_back(answer); }
    std::optional<std::pair<int64_t, int64_t>> DeltaTimeRange();
    std::optional<std::pair<uint32_t, uint32_t>> ContextLines();
    CIStoredContentFilter ContentFilter(CIAppConfig root, const CIStoredContentFilter& filter,
                                        const std::u16string& startText);
    // The name a script answered for the dialog (highlight=NAME, aliases=NAME); none for cancel.
    std::optional<std::string> NamedAnswer(const std::string& dialog) {
        const std::optional<DialogAnswer> answer = Take(dialog);
        return answer ? std::optional<std::string>(answer->value) : std::nullopt;
    }
    // "Process settings": the interval to store, none when cancelled (DialogAnswersProcess.cpp).
    std::optional<uint32_t> ProcessInterval();
    // Whether the last dialog asked got an answer other than cancel.
    bool LastAccepted() const { return m_lastAccepted; }

private:
    // The next answer for the dialog; none (cancelled) when none waits.
    std::optional<DialogAnswer> Take(const std::string& dialog);
    std::map<std::string, std::deque<DialogAnswer>> m_queued;
    bool m_lastAccepted = false;
};

}  // namespace vuna::viewwindow
