#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <vector>

#include "engine/FindResultSlot.h"
#include "graphs/QuerySource.h"

namespace vuna::test {

// A line file as the evaluation reads it: one time per line (-1 for an untimed line), the kept
// find results by slot number and by id.
class FakeSource : public IQuerySource {
public:
    FileId GetFileId() const override { return id; }
    void CommitFindResults() override { ++commits; }
    const FindResultSlot* GetFindResultSlot(int32_t n) override {
        const auto it = results.find(n);
        return it == results.end() ? nullptr : &it->second;
    }
    const FindResultSlot* FindResultSlotById(std::u16string_view text) override {
        for (auto& [n, slot] : results)
            if (slot.requestId == RequestIdFromText(text)) return &slot;
        return nullptr;
    }
    int64_t GetLineCount() override { return int64_t(times.size()); }
    bool HasTimePattern() override { return timePattern; }
    int64_t GetFirstTimestamp() override {
        for (const int64_t t : times)
            if (t >= 0) return t;
        return -1;
    }
    int64_t GetLastTimestamp() override {
        for (auto it = times.rbegin(); it != times.rend(); ++it)
            if (*it >= 0) return *it;
        return -1;
    }
    // Positions are line numbers here.
    int64_t FindTimePosition(int64_t time) override {
        ++timeLookups;
        // The scan takes the first line not before the time, so times should not decrease. An
        // untimed line holds -1 and is passed over for any time from 0 on.
        for (size_t i = 0; i < times.size(); ++i)
            if (times[i] >= time) return int64_t(i);
        return -1;
    }
    int64_t PositionToLine(int64_t position) override {
        EXPECT_GE(position, 0) << "asked for the line of no position";
        return position;
    }
    bool IsLineIndexComplete() override { return indexComplete; }
    std::vector<GraphPoint> GetDensityPoints() override { return density; }
    void SetDensityPoints(const std::vector<GraphPoint>& points) override { density = points; }

    FindMatch& AddMatch(int32_t slot, int64_t line, int64_t value = 0, int16_t expression = -1) {
        FindMatch m;
        m.line = line;
        // The stamp is copied now, so times has to be filled before matches are added; a line
        // outside times gets -1.
        m.timeStamp = line >= 0 && size_t(line) < times.size() ? times[size_t(line)] : -1;
        m.value = value;
        m.expression = expression;
        results[slot].matches.push_back(m);
        // The reference points into a vector and may dangle after the next match is added to the
        // same slot.
        return results[slot].matches.back();
    }

    FileId id{1, 2, 3};
    std::vector<int64_t> times;
    std::map<int32_t, FindResultSlot> results;
    std::vector<GraphPoint> density;
    bool timePattern = true;
    bool indexComplete = true;
    int commits = 0;
    int timeLookups = 0;
};

}  // namespace vuna::test
