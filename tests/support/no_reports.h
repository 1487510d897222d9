#pragma once

#include "base/reporter.h"

#include <gtest/gtest.h>

// For calls that must tell nothing: each report fails the test that made it.
class NoReports final : public Reporter {
public:
    using Reporter::Tell;
    MsgButton Tell(const Report& report) override {
        ADD_FAILURE() << "unexpected report \"" << report.caption << "\": " << report.text;
        return EffectiveDefault(report.buttons, report.defaultButton);
    }
};
