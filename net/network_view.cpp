/*
 * Keeps one function-local NetworkView that these functions read, refill from DiscoverAdapters, or
 * reset to empty.
 */
#include "net/network_view.h"

namespace {

NetworkView& ViewRecord() {
    static NetworkView view;
    return view;
}

}  // namespace

const NetworkView& GetNetworkView() {
    return ViewRecord();
}

void RefreshNetworkView() {
    ViewRecord().adapters = DiscoverAdapters();
}

void ForgetNetworkView() {
    ViewRecord() = NetworkView{};
}
