/*
 * Builds the one-line account of a lost carrier, with both times given in seconds and tenths.
 */
#include "app/line_report.h"

namespace briskelm {
namespace {

std::string seconds_text(std::chrono::milliseconds span) {
    // Adding 50 before the division rounds to the nearest tenth: 4960 ms gives 5010 / 100 = 50,
    // written "5.0 s".
    const auto tenths = (span.count() + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

}  // namespace

std::string carrier_loss_report(const CarrierLossReport& loss) {
    std::string report = "carrier lost after " + seconds_text(loss.after);
    if (loss.by_termination) report += " (the run was told to end)";
    if (loss.ended_by_run) {
        return report + "; the door had not ended of itself " + seconds_text(loss.door_took) +
               " later and was ended by the run\n";
    }
    return report + "; the door ended " + seconds_text(loss.door_took) + " later\n";
}

}  // namespace briskelm
