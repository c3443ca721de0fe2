#pragma once

namespace vuna {

// What the query dialog asks of the statistics view that opened it.
class IStatisticView {
public:
    // The view's query changed: evaluate it again.
    virtual void EvaluateQuery() = 0;

protected:
    ~IStatisticView() = default;
};

}  // namespace vuna
