#pragma once

#include "ingredients/core/ing_rec.h"
#include "log/core/record_journal.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// One user action of this run that can be taken back: the log records it changed, each as
// it was and as the action left it, or the food it stored.
struct UndoStep {
    // The action's name, as the menu calls it ("Add Entry", "Copy to Date").
    std::string action;
    // The full name of the log whose records these are; empty for a food alone.
    std::string logName;
    std::vector<RecordChange> changes;
    std::optional<IngRec> food;
};

// The actions to take back, the last one on top. Only the last kMaxSteps are kept.
class LogHistory {
public:
    static constexpr std::size_t kMaxSteps = 100;

    void Push(UndoStep step);
    bool Empty() const { return m_steps.empty(); }
    std::size_t Size() const { return m_steps.size(); }
    // Steps pushed in all, those dropped from the bottom included.
    std::size_t Pushed() const { return m_pushed; }
    const UndoStep& Last() const { return m_steps.back(); }
    void Pop() { m_steps.pop_back(); }
    void Clear() { m_steps.clear(); }

private:
    std::deque<UndoStep> m_steps;
    std::size_t m_pushed = 0;
};
