/*
 * Stacks steps that changed something, dropping the oldest beyond kMaxSteps.
 */
#include "log/log_undo.h"

void LogHistory::Push(UndoStep step) {
    if (step.changes.empty() && !step.food)
        return;
    m_steps.push_back(std::move(step));
    ++m_pushed;
    while (m_steps.size() > kMaxSteps)
        m_steps.pop_front();
}
