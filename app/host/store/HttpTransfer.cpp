/*
 * Fetches http and https addresses with libcurl, into memory for documents or appended to a
 * partial file for downloads. Both entry points fill a Sink and pass it to Prepare, which connects
 * it to the write and progress callbacks; the transfer then blocks until it ends. Flags left in
 * the Sink tell DescribeFailure why a callback stopped it. A partial file kept after a broken
 * download is picked up by the next call with the same path, which asks for the remaining bytes.
 */
#include "app/host/store/HttpTransfer.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

#include <curl/curl.h>

namespace pulsereel::store {
namespace {

void EnsureCurl() {
    // libcurl's global set-up has to run before the first handle is made; call_once holds back
    // other threads until it is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// What the write callback collects, and why it stopped a transfer.
struct Sink {
    // One of memory and file is set; memory is tried first.
    std::vector<std::uint8_t>* memory = nullptr;
    std::FILE* file = nullptr;
    std::uintmax_t already = 0;  ///< bytes on disk before this transfer
    std::uintmax_t received = 0;
    std::uintmax_t maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    const TransferProgress* progress = nullptr;
};

std::size_t WriteReceived(char* data, std::size_t size, std::size_t count, void* user) {
    Sink& sink = *static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    // Checked before storing, so the limit is never passed: with 900 bytes on disk, 50 received
    // and a cap of 1000, a block of 100 is refused. Returning 0 makes curl abort, and the flag
    // records the reason.
    if (sink.already + sink.received + bytes > sink.maxBytes) {
        sink.tooLarge = true;
        return 0;
    }
    if (sink.memory != nullptr) {
        sink.memory->insert(sink.memory->end(), data, data + bytes);
    } else if (std::fwrite(data, 1, bytes, sink.file) != bytes) {
        sink.writeFailed = true;
        return 0;
    }
    sink.received += bytes;
    return bytes;
}

// Adds the bytes of earlier transfers: 300 on disk, 50 done and 700 to come are reported as 350 of
// 1000. A total of 0 stands for an unknown size. Returning anything but 0 would cancel the
// transfer.
int ReportProgress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
    const Sink& sink = *static_cast<Sink*>(user);
    if (sink.progress != nullptr && *sink.progress && done > 0)
        (*sink.progress)(sink.already + static_cast<std::uintmax_t>(done),
                         total > 0 ? sink.already + static_cast<std::uintmax_t>(total) : 0);
    return 0;
}

// The handle keeps pointers to sink and errorText, so both must live as long as it does; the
// callers declare them before the handle for that reason. A null result means curl could not
// create one.
std::unique_ptr<CURL, CurlDeleter> Prepare(const std::string& url, const TransferLimits& limits, Sink& sink, char* errorText) {
    EnsureCurl();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return curl;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, so they need the same restriction to web protocols.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Turns a status of 400 or above into an error, instead of saving the server's error page as
    // the content.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for timeouts, which do not go well with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    // A stall: under one byte a second for the whole stall time.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    // Refuses early when the server announces its size; WriteReceived enforces the cap when it
    // does not.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteReceived);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &ReportProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
    // Without this curl never calls the progress function.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    return curl;
}

std::string DescribeFailure(CURLcode code, const Sink& sink, const char* errorText, const std::string& url) {
    // The Sink's flags come first, because curl itself would report just a general write error for
    // them.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return url + ": larger than the store allows";
    if (sink.writeFailed) return url + ": cannot be written to disk";
    if (code == CURLE_OPERATION_TIMEDOUT) return url + ": the server stopped sending (timed out)";
    return url + ": " + (errorText[0] != '\0' ? errorText : curl_easy_strerror(code));
}

/// Errors after which the bytes already written are a sound start for a resume.
bool Resumable(CURLcode code) {
    return code == CURLE_PARTIAL_FILE || code == CURLE_OPERATION_TIMEDOUT || code == CURLE_RECV_ERROR ||
           code == CURLE_GOT_NOTHING || code == CURLE_COULDNT_CONNECT;
}

}  // namespace

Fetched FetchDocument(const std::string& url, const TransferLimits& limits) {
    Fetched fetched;
    Sink sink;
    sink.memory = &fetched.body;
    sink.maxBytes = limits.maxBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    const auto curl = Prepare(url, limits, sink, errorText);
    if (!curl) return {{}, url + ": cannot start a transfer"};
    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) {
        // A failed fetch returns no half document.
        fetched.body.clear();
        fetched.error = DescribeFailure(code, sink, errorText, url);
    }
    return fetched;
}

Downloaded DownloadToFile(const std::string& url, const std::filesystem::path& partial, const TransferLimits& limits,
                          const TransferProgress& progress) {
    std::error_code ignored;
    // The second round happens only after a `continue` below, which follows the removal of the
    // partial file, so it starts from byte 0.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uintmax_t already = std::filesystem::exists(partial, ignored) ? std::filesystem::file_size(partial, ignored) : 0;
        // Append mode keeps the bytes of an earlier try and creates the file if there is none.
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(partial.c_str(), "ab"));
        if (!file) return {partial.string() + ": cannot be written", false};
        Sink sink;
        sink.file = file.get();
        sink.already = already;
        sink.maxBytes = limits.maxBytes;
        sink.progress = &progress;
        char errorText[CURL_ERROR_SIZE] = {};
        const auto curl = Prepare(url, limits, sink, errorText);
        if (!curl) return {url + ": cannot start a transfer", true};
        if (already > 0) curl_easy_setopt(curl.get(), CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(already));
        // The cap counts what is on disk too: the server's size is the rest.
        if (already > 0 && already < limits.maxBytes)
            curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes - already));
        const CURLcode code = curl_easy_perform(curl.get());
        // The last bytes may still sit in the stream's buffer, so a full disk can show up here
        // first. FileCloser ignores the result of fclose, so the check must come before it.
        const bool flushed = std::fflush(file.get()) == 0;
        file.reset();
        if (code == CURLE_OK && flushed) return {};
        if (code == CURLE_RANGE_ERROR && already > 0) {
            // The server cannot resume: start again from nothing, once.
            std::filesystem::remove(partial, ignored);
            continue;
        }
        // The error code covers all failing statuses; the number itself is needed to pick out the
        // one that a resume can cause.
        if (code == CURLE_HTTP_RETURNED_ERROR && already > 0) {
            long status = 0;
            curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
            if (status == 416) {  // nothing left to send: the part is whole, or it is not this file
                std::filesystem::remove(partial, ignored);
                continue;
            }
        }
        // Keeps the part after a broken connection or timeout, so a later call can go on from it.
        // After other failures, such as a 404 or the size cap, it is removed.
        const bool keep = Resumable(code) && !sink.tooLarge && flushed;
        if (!keep) std::filesystem::remove(partial, ignored);
        return {DescribeFailure(code, sink, errorText, url), keep};
    }
    return {url + ": the server cannot resume the download", false};
}

}  // namespace pulsereel::store
