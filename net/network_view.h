// What the Network page shows of the machine's interfaces, kept between frames: under Wine
// one GetAdaptersAddresses call costs more than ten frames. The page reads them when it comes
// into view and after a DNS change, the main loop's load sample while the page stays current.
#pragma once

#include <vector>

#include "net/adapters.h"

struct NetworkView {
    // As DiscoverAdapters found them at the last refresh; none before the first.
    std::vector<NetAdapter> adapters;
};

// Written and read only on the interface thread.
const NetworkView& GetNetworkView();
// Discovers the adapters again.
void RefreshNetworkView();
// Back to no adapters; tests use it so that no case sees what an earlier one found.
void ForgetNetworkView();
