/*
 * Records reads and writes of settings without keeping a value. Setters, and the methods that
 * would change colours, patterns or a saved state, pass an empty callable; getters answer with a
 * value-initialised number or bool, that is 0 or false. What was set can therefore be checked in
 * the recorded calls but not read back. The calls depend on no order, and separate objects of this
 * class answer alike. Since many pairs share the type uint32_t, the method name string is what
 * tells their records apart, and a wrong one would compile.
 */
#pragma once

#include "CallRecorder.h"
#include "automation/Settings.h"

namespace vncsappc::fakes {

// Settings as a new object reads them: zeros.
class FakeSettings : public vna::Settings, public LiveObject {
public:
    // There are no stored colours to reset; the colour getters give 0 before and after this call.
    void ResetColors() override {
        return recordCall<void>("Settings", "ResetColors", [] {});
    }
    // Builds no list and does not parse the pattern, so a malformed or repeated one is taken like
    // a good one.
    void AddTimePattern(const char16_t* pattern) override {
        return recordCall<void>(
            "Settings", "AddTimePattern", [] {}, pattern);
    }
    // Saves nothing, as there is no state to save. A test that cares about balance has to count
    // the recorded Push and Pop calls.
    void Push() override {
        return recordCall<void>("Settings", "Push", [] {});
    }
    // May be called without an earlier Push: there is no stack that could run empty.
    void Pop() override {
        return recordCall<void>("Settings", "Pop", [] {});
    }
    // The value is dropped after recording, with no range check, so 0 and 4294967295 are both
    // accepted.
    void setFindBlockSize(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setFindBlockSize", [] {}, value);
    }
    // After setFindBlockSize(4096) this still answers 0, not 4096.
    uint32_t getFindBlockSize() override {
        return recordCall<uint32_t>("Settings", "getFindBlockSize", [&] { return uint32_t{}; });
    }
    void setFindBlockCount(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setFindBlockCount", [] {}, value);
    }
    // Zero blocks, which together with the zero size gives a product of 0 for code that multiplies
    // the two.
    uint32_t getFindBlockCount() override {
        return recordCall<uint32_t>("Settings", "getFindBlockCount", [&] { return uint32_t{}; });
    }
    void setFindBlockDivider(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setFindBlockDivider", [] {}, value);
    }
    // Code under test must not divide by this answer unchecked: it is 0, and integer division by
    // zero is undefined behaviour.
    uint32_t getFindBlockDivider() override {
        return recordCall<uint32_t>("Settings", "getFindBlockDivider", [&] { return uint32_t{}; });
    }
    // Signed, unlike the three block settings above, so a negative count is recorded as a negative
    // number.
    void setMaxFindMatchCount(int32_t value) override {
        return recordCall<void>(
            "Settings", "setMaxFindMatchCount", [] {}, value);
    }
    // Zero is a plain number here; whether it means no matches or no limit is up to the code that
    // reads it.
    int32_t getMaxFindMatchCount() override {
        return recordCall<int32_t>("Settings", "getMaxFindMatchCount", [&] { return int32_t{}; });
    }
    void setBufferSize(int32_t value) override {
        return recordCall<void>(
            "Settings", "setBufferSize", [] {}, value);
    }
    // Code that allocates by this answer asks for an empty buffer.
    int32_t getBufferSize() override {
        return recordCall<int32_t>("Settings", "getBufferSize", [&] { return int32_t{}; });
    }
    // Starts or changes no timer, so the new interval has no effect on when anything runs.
    void setUpdateInterval(int32_t value) override {
        return recordCall<void>(
            "Settings", "setUpdateInterval", [] {}, value);
    }
    // A caller that uses this as a waiting time gets no wait at all.
    int32_t getUpdateInterval() override {
        return recordCall<int32_t>("Settings", "getUpdateInterval", [&] { return int32_t{}; });
    }
    // Takes the colour as a bare number and does not look at its parts, so the record shows
    // exactly what the caller passed.
    void setStandardBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setStandardBackgroundColor", [] {}, value);
    }
    // Same answer as getStandardForegroundColor, so code that compares the two finds text and
    // background equal.
    uint32_t getStandardBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getStandardBackgroundColor", [&] { return uint32_t{}; });
    }
    void setStandardForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setStandardForegroundColor", [] {}, value);
    }
    // Code that saves a colour and puts it back later writes 0 at the end: read gives 0, set 255,
    // set 0. The record then holds one get and two sets.
    uint32_t getStandardForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getStandardForegroundColor", [&] { return uint32_t{}; });
    }
    // The foreground and background setters have the same signature; if their strings were
    // exchanged, tests would see the wrong call while everything still compiled.
    void setExactLineForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setExactLineForegroundColor", [] {}, value);
    }
    uint32_t getExactLineForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getExactLineForegroundColor", [&] { return uint32_t{}; });
    }
    void setExactLineBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setExactLineBackgroundColor", [] {}, value);
    }
    // uint32_t{} is spelled out so that the lambda returns the same type as the template argument;
    // a bare 0 would make it an int.
    uint32_t getExactLineBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getExactLineBackgroundColor", [&] { return uint32_t{}; });
    }
    // Setting one colour of a pair does not touch the other, as neither is stored.
    void setFindMatchForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setFindMatchForegroundColor", [] {}, value);
    }
    uint32_t getFindMatchForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getFindMatchForegroundColor", [&] { return uint32_t{}; });
    }
    void setFindMatchBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setFindMatchBackgroundColor", [] {}, value);
    }
    // Gives 0 even after a search was recorded on the application object; the two fakes share no
    // settings.
    uint32_t getFindMatchBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getFindMatchBackgroundColor", [&] { return uint32_t{}; });
    }
    // Takes effect nowhere, so no view is repainted by this call.
    void setCurrentLineForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setCurrentLineForegroundColor", [] {}, value);
    }
    uint32_t getCurrentLineForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getCurrentLineForegroundColor", [&] { return uint32_t{}; });
    }
    void setCurrentLineBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setCurrentLineBackgroundColor", [] {}, value);
    }
    // Two reads in a row leave two records with the same name, even though the answer cannot have
    // changed.
    uint32_t getCurrentLineBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getCurrentLineBackgroundColor", [&] { return uint32_t{}; });
    }
    void setEstimatedLineForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setEstimatedLineForegroundColor", [] {}, value);
    }
    // Uses the full word \"Estimated\" in its string; a shortened name would not match what a test
    // looks for.
    uint32_t getEstimatedLineForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getEstimatedLineForegroundColor",
                                    [&] { return uint32_t{}; });
    }
    void setEstimatedLineBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setEstimatedLineBackgroundColor", [] {}, value);
    }
    // Differs from the getter before it in the name string alone; the answer and its type are the
    // same.
    uint32_t getEstimatedLineBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getEstimatedLineBackgroundColor",
                                    [&] { return uint32_t{}; });
    }
    // Passes value behind the lambda as the argument to record; left out there, the call would be
    // recorded without its colour.
    void setDeltaTimeForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setDeltaTimeForegroundColor", [] {}, value);
    }
    uint32_t getDeltaTimeForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getDeltaTimeForegroundColor", [&] { return uint32_t{}; });
    }
    void setDeltaTimeBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setDeltaTimeBackgroundColor", [] {}, value);
    }
    // A colour set on an object from an earlier getSettings call is not found here either, since
    // each of those calls makes a new object.
    uint32_t getDeltaTimeBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getDeltaTimeBackgroundColor", [&] { return uint32_t{}; });
    }
    // The Output colours come in four kinds, good, warning, error and standard; the standard pair
    // stands further down, after the markup colours.
    void setOutputGoodForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setOutputGoodForegroundColor", [] {}, value);
    }
    uint32_t getOutputGoodForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getOutputGoodForegroundColor", [&] { return uint32_t{}; });
    }
    void setOutputGoodBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setOutputGoodBackgroundColor", [] {}, value);
    }
    uint32_t getOutputGoodBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getOutputGoodBackgroundColor", [&] { return uint32_t{}; });
    }
    void setOutputWarningForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setOutputWarningForegroundColor", [] {}, value);
    }
    // Returns 0 like its good and error counterparts, so a test cannot tell the kinds apart by
    // their colours.
    uint32_t getOutputWarningForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getOutputWarningForegroundColor",
                                    [&] { return uint32_t{}; });
    }
    void setOutputWarningBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setOutputWarningBackgroundColor", [] {}, value);
    }
    uint32_t getOutputWarningBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getOutputWarningBackgroundColor",
                                    [&] { return uint32_t{}; });
    }
    void setOutputErrorForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setOutputErrorForegroundColor", [] {}, value);
    }
    uint32_t getOutputErrorForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getOutputErrorForegroundColor", [&] { return uint32_t{}; });
    }
    // Accepts the same number as the foreground setter without complaint; unreadable pairs are not
    // rejected.
    void setOutputErrorBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setOutputErrorBackgroundColor", [] {}, value);
    }
    uint32_t getOutputErrorBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getOutputErrorBackgroundColor", [&] { return uint32_t{}; });
    }
    void setSelectionForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setSelectionForegroundColor", [] {}, value);
    }
    // The answer is made inside the lambda, so it depends on no earlier call.
    uint32_t getSelectionForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getSelectionForegroundColor", [&] { return uint32_t{}; });
    }
    void setSelectionBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setSelectionBackgroundColor", [] {}, value);
    }
    uint32_t getSelectionBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getSelectionBackgroundColor", [&] { return uint32_t{}; });
    }
    // Markup has one colour and no foreground and background pair, so there is a single setter and
    // getter for it.
    void setFindMarkupColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setFindMarkupColor", [] {}, value);
    }
    uint32_t getFindMarkupColor() override {
        return recordCall<uint32_t>("Settings", "getFindMarkupColor", [&] { return uint32_t{}; });
    }
    void setBookmarkMarkupColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setBookmarkMarkupColor", [] {}, value);
    }
    // Its zero equals that of getFindMarkupColor, so the two kinds of markup look the same to a
    // caller.
    uint32_t getBookmarkMarkupColor() override {
        return recordCall<uint32_t>("Settings", "getBookmarkMarkupColor", [&] { return uint32_t{}; });
    }
    // Not the same setting as setStandardForegroundColor: the names differ by \"Output\", and so
    // must the strings.
    void setOutputStandardForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setOutputStandardForegroundColor", [] {}, value);
    }
    uint32_t getOutputStandardForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getOutputStandardForegroundColor",
                                    [&] { return uint32_t{}; });
    }
    void setOutputStandardBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setOutputStandardBackgroundColor", [] {}, value);
    }
    // Counterpart of getStandardBackgroundColor for output; a test that expects one name will not
    // find the other in the record.
    uint32_t getOutputStandardBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getOutputStandardBackgroundColor",
                                    [&] { return uint32_t{}; });
    }
    void setHighlightForegroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setHighlightForegroundColor", [] {}, value);
    }
    uint32_t getHighlightForegroundColor() override {
        return recordCall<uint32_t>("Settings", "getHighlightForegroundColor", [&] { return uint32_t{}; });
    }
    void setHighlightBackgroundColor(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setHighlightBackgroundColor", [] {}, value);
    }
    // Last of the colour getters. A new colour needs both methods here, with their own strings,
    // once the interface declares them as pure virtual; otherwise new FakeSettings no longer
    // compiles.
    uint32_t getHighlightBackgroundColor() override {
        return recordCall<uint32_t>("Settings", "getHighlightBackgroundColor", [&] { return uint32_t{}; });
    }
    void setStoreLineInfos(bool value) override {
        return recordCall<void>(
            "Settings", "setStoreLineInfos", [] {}, value);
    }
    // bool{} is false, so code that depends on this switch runs in its off state, even after
    // setStoreLineInfos(true).
    bool getStoreLineInfos() override {
        return recordCall<bool>("Settings", "getStoreLineInfos", [&] { return bool{}; });
    }
    // Signed like setBufferSize, so a negative size reaches the record unchanged.
    void setThreadSplitBufferSize(int32_t value) override {
        return recordCall<void>(
            "Settings", "setThreadSplitBufferSize", [] {}, value);
    }
    int32_t getThreadSplitBufferSize() override {
        return recordCall<int32_t>("Settings", "getThreadSplitBufferSize", [&] { return int32_t{}; });
    }
    void setLineThreads(uint32_t value) override {
        return recordCall<void>(
            "Settings", "setLineThreads", [] {}, value);
    }
    // Zero threads: code that divides work by this number has to handle 0 before it divides.
    uint32_t getLineThreads() override {
        return recordCall<uint32_t>("Settings", "getLineThreads", [&] { return uint32_t{}; });
    }
    // Sends nothing to standard output; true is recorded and has no other effect.
    void setDumpOutputToStdout(bool value) override {
        return recordCall<void>(
            "Settings", "setDumpOutputToStdout", [] {}, value);
    }
    bool getDumpOutputToStdout() override {
        return recordCall<bool>("Settings", "getDumpOutputToStdout", [&] { return bool{}; });
    }
    void setTailOpen(bool value) override {
        return recordCall<void>(
            "Settings", "setTailOpen", [] {}, value);
    }
    // To test the switched-on branch, a test needs an answer other than this fixed false.
    bool getTailOpen() override {
        return recordCall<bool>("Settings", "getTailOpen", [&] { return bool{}; });
    }
    // Reloads no filters at the moment of the call either.
    void setReloadFilters(bool value) override {
        return recordCall<void>(
            "Settings", "setReloadFilters", [] {}, value);
    }
    bool getReloadFilters() override {
        return recordCall<bool>("Settings", "getReloadFilters", [&] { return bool{}; });
    }
    void setDetectPatterns(bool value) override {
        return recordCall<void>(
            "Settings", "setDetectPatterns", [] {}, value);
    }
    // Independent of AddTimePattern: patterns recorded there do not turn this to true.
    bool getDetectPatterns() override {
        return recordCall<bool>("Settings", "getDetectPatterns", [&] { return bool{}; });
    }
};

}  // namespace vncsappc::fakes
