#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Collects the reports made while it lives, and keeps them off the standard error stream. Output handlers still get
/// them, and a fatal report still throws. Captures nest: each sees everything.
class ReportCapture {
public:
    ReportCapture();
    ~ReportCapture();
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    /// Whether a report of any kind holds this text.
    bool contains(std::string_view text) const;
    void clear();

    // The texts in the order they came, without their line ends.
    std::vector<std::string> traces;
    std::vector<std::string> warnings;
    std::vector<std::string> fatals;
};
