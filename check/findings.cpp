/*
 * Derives a check's exit status from its outcome and findings, and sorts the findings for display.
 */
#include "check/findings.h"

#include <algorithm>
#include <tuple>

namespace briskelm {

bool FileCheck::counted() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::counted; });
}

int check_status(const FileCheck& check) {
    if (check.outcome == CheckOutcome::not_read) return 2;
    return check.counted() ? 1 : 0;
}

void order_findings(std::vector<Finding>& findings) {
    const auto key = [](const Finding& f) {
        return std::tuple(f.severity == Severity::note, f.line, f.kit.has_value());
    };
    // Being stable, the sort leaves two kits' findings on one line in the order they were added.
    std::stable_sort(findings.begin(), findings.end(),
                     [&](const Finding& a, const Finding& b) { return key(a) < key(b); });
}

}  // namespace briskelm
