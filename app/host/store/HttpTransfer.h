#pragma once
// HTTP(S) transfers for the template store, through libcurl: a small document
// fetched into memory, and a file downloaded beside its final name (resumed
// from what an earlier, interrupted try left), both with a size cap, a connect
// timeout and a stall timeout, and only over http and https.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pulsereel::store {

struct TransferLimits {
    std::uintmax_t maxBytes = 0;  ///< refused above this many bytes
    long connectSeconds = 10;     ///< to reach the server
    long stallSeconds = 15;       ///< with no byte arriving
};

/// Called with bytes so far and the total (0 while unknown); from the transfer's thread.
using TransferProgress = std::function<void(std::uintmax_t done, std::uintmax_t total)>;

struct Fetched {
    std::vector<std::uint8_t> body;
    std::string error;  ///< empty on success; names the address and the reason
};

Fetched FetchDocument(const std::string& url, const TransferLimits& limits);

struct Downloaded {
    std::string error;        ///< empty on success
    bool resumable = false;   ///< the partial file was kept for the next try
};

/// Appends `url` to `partial` (resuming from its size) until complete. On an error a
/// cut-off or stalled transfer keeps `partial` for a later resume; any other error
/// removes it.
Downloaded DownloadToFile(const std::string& url, const std::filesystem::path& partial, const TransferLimits& limits,
                          const TransferProgress& progress);

}  // namespace pulsereel::store
