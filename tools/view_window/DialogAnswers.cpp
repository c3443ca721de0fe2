/*
 * Checks the answers a script gives in advance for dialogs and hands them out when the view asks.
 * ParseDialogAnswer turns one word into a DialogAnswer and rejects values the dialog could not
 * return; Queue files it under its dialog's name. Each dialog method then calls Take for the
 * oldest waiting answer, prints the outcome and converts it to the dialog's result type. The
 * conversions rely on the ranges checked while parsing.
 */
#include "DialogAnswers.h"

#include <cstdio>

#include "ScriptCommand.h"
#include "orvik/TextConvert.h"

namespace vuna::viewwindow {

namespace {

// Splits at the first comma and applies min to each number on its own: with min -1, "-1,500" gives
// -1 and 500, while "-2,500" fails.
bool TwoNumbers(const std::string& value, int64_t min, int64_t& first, int64_t& second) {
    const size_t comma = value.find(',');
    return comma != std::string::npos && ParseInteger(value.substr(0, comma), first) &&
           ParseInteger(value.substr(comma + 1), second) && first >= min && second >= min;
}

}  // namespace

bool ParseDialogAnswer(const std::string& word, DialogAnswer& answer, std::string& error) {
    // Only the first '=' separates, so "highlight=a=b" is the dialog highlight with the value
    // "a=b". An empty name or value is refused.
    const size_t eq = word.find('=');
    answer = {};
    if (eq == std::string::npos || eq == 0 || eq + 1 == word.size()) {
        error = "the answer is DIALOG=VALUE";
        return false;
    }
    answer.dialog = word.substr(0, eq);
    answer.value = word.substr(eq + 1);
    answer.cancel = answer.value == "cancel";
    // The process settings of a performance-log view: OK with a new interval, or cancel.
    if (answer.dialog == "process") {
        if (!answer.cancel &&
            (!ParseInteger(answer.value, answer.first) || answer.first < 10 || answer.first > UINT32_MAX)) {
            error = "the answer of process is an interval of 10 ms or more, or cancel";
            return false;
        }
        return true;
    }
    // Tested before the general cancel branch, so a message box takes the upper-case button name
    // CANCEL and refuses the lower-case "cancel".
    if (answer.dialog == "msgbox") {
        if (answer.value != "YES" && answer.value != "NO" && answer.value != "OK" &&
            answer.value != "CANCEL") {
            error = "the answer of a message box is msgbox=YES, NO, OK or CANCEL";
            return false;
        }
        return true;
    }
    if (answer.cancel) {
        if (answer.dialog != "delta-range" && answer.dialog != "context" &&
            answer.dialog != "content-filter" && answer.dialog != "highlight" && answer.dialog != "aliases") {
            error = "no dialog \"" + answer.dialog + "\" (msgbox, delta-range, context, content-filter)";
            return false;
        }
        return true;
    }
    if (answer.dialog == "delta-range") {
        if (!TwoNumbers(answer.value, -1, answer.first, answer.second)) {
            error = "the answer of delta-range is MIN,MAX in microseconds (-1 an open end) or cancel";
            return false;
        }
        return true;
    }
    if (answer.dialog == "context") {
        if (!TwoNumbers(answer.value, 0, answer.first, answer.second) || answer.first > UINT32_MAX ||
            answer.second > UINT32_MAX) {
            error = "the answer of context is BEFORE,AFTER (numbers of lines) or cancel";
            return false;
        }
        return true;
    }
    // Any name passes here, because no configuration is at hand to look it up in; ContentFilter
    // finds out later whether its filter exists.
    if (answer.dialog == "content-filter" || answer.dialog == "highlight" || answer.dialog == "aliases") {
        return true;
    }
    error = "no dialog \"" + answer.dialog + "\" (msgbox, delta-range, context, content-filter)";
    return false;
}

// Uses up one waiting answer, a cancel included. A queued cancel and an empty queue both return
// nullopt, so callers treat them alike, and both leave LastAccepted() false.
std::optional<DialogAnswer> DialogAnswers::Take(const std::string& dialog) {
    m_lastAccepted = false;
    auto it = m_queued.find(dialog);
    if (it == m_queued.end() || it->second.empty()) {
        return std::nullopt;
    }
    // Copied before pop_front, which destroys the queued element.
    DialogAnswer answer = it->second.front();
    it->second.pop_front();
    if (answer.cancel) {
        return std::nullopt;
    }
    m_lastAccepted = true;
    return answer;
}

std::optional<std::pair<int64_t, int64_t>> DialogAnswers::DeltaTimeRange() {
    const std::optional<DialogAnswer> answer = Take("delta-range");
    if (!answer) {
        std::printf("dialog delta-range -> cancel\n");
        std::fflush(stdout);
        return std::nullopt;
    }
    std::printf("dialog delta-range -> %lld,%lld\n", (long long)answer->first, (long long)answer->second);
    // Flushed at once so that the line keeps its place in the output when stdout is a pipe and
    // therefore buffered in blocks.
    std::fflush(stdout);
    return std::make_pair(answer->first, answer->second);
}

std::optional<std::pair<uint32_t, uint32_t>> DialogAnswers::ContextLines() {
    const std::optional<DialogAnswer> answer = Take("context");
    if (!answer) {
        std::printf("dialog context -> cancel\n");
        std::fflush(stdout);
        return std::nullopt;
    }
    std::printf("dialog context -> %lld,%lld\n", (long long)answer->first, (long long)answer->second);
    std::fflush(stdout);
    // Nothing is lost in the narrowing, since ParseDialogAnswer limits both numbers to 0 through
    // UINT32_MAX.
    return std::make_pair(uint32_t(answer->first), uint32_t(answer->second));
}

CIStoredContentFilter DialogAnswers::ContentFilter(CIAppConfig root, const CIStoredContentFilter& filter,
                                                   const std::u16string& startText) {
    const std::string current = filter.get() ? Orvik::toUtf8(filter.getName()) : std::string();
    const std::string start = Orvik::toUtf8(startText);
    const std::optional<DialogAnswer> answer = Take("content-filter");
    CIStoredContentFilter chosen;
    // Looks the answered name up in the gallery, comparing as UTF-8; the first filter of that name
    // wins. Without a configuration or gallery the result stays empty.
    if (answer && root.get() && root.getGallery().get()) {
        const CIGallery gallery = root.getGallery();
        for (uint64_t i = 0; i < gallery.getFilterCount(); ++i) {
            const CIStoredContentFilter f = gallery.getFilterAt(i);
            if (f.get() && Orvik::toUtf8(f.getName()) == answer->value) {
                chosen = f;
                break;
            }
        }
    }
    // The printed outcome separates two cases the caller sees as the same empty filter: an answer
    // naming no stored filter, and no answer at all.
    std::printf("dialog content-filter \"%s\" \"%s\" -> %s\n", current.c_str(), start.c_str(),
                chosen.get() ? answer->value.c_str()
                : answer     ? "no such filter"
                             : "cancel");
    std::fflush(stdout);
    return chosen;
}

}  // namespace vuna::viewwindow
