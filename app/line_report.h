// The report's line on a door's lost carrier: when it was lost, and how the door took it.
#pragma once

#include <chrono>
#include <string>

namespace briskelm {

struct CarrierLossReport {
    std::chrono::milliseconds after{0};      // from the door's start
    std::chrono::milliseconds door_took{0};  // from the loss to the door's end
    bool by_termination = false;             // the run was told to end, rather than --hangup-after
    bool ended_by_run = false;               // the door had not ended of itself and was ended
};

// "carrier lost after 5.0 s; the door ended 0.2 s later", or that the door did not end of itself.
std::string carrier_loss_report(const CarrierLossReport& loss);

}  // namespace briskelm
