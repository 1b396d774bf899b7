/*
 * Runs HTTP transfers on one worker thread with libcurl's multi interface and hands the results
 * back through the engine's main-thread queue. Send checks the request, wraps it in a Transfer and
 * puts it on a locked list; the worker loop picks it up, starts it, and on completion either
 * follows a redirect or posts the answer. A Transfer has one owner at a time: the incoming list,
 * then the active map, then the call that ends it. Cancelling needs both a flag for answers
 * already posted and an id for transfers still running.
 */
#include "platform/http/HttpService.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/http/Url.h"

namespace platform {
namespace {

// libcurl's process-wide set-up, done once before the first handle; never undone, since other
// engines in the same process may still use it.
void EnsureCurl() {
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == 0; }();
    (void)initialised;
}

// A line break would start a new header line in the request. A NUL counts too, because
// BuildHeaders passes C strings and the text would be cut off there.
bool HasLineBreak(std::string_view p_text) {
    return p_text.find_first_of("\r\n") != std::string_view::npos ||
           p_text.find('\0') != std::string_view::npos;
}

// Header names ignore case, so the request's name is lowered before comparing; kName must
// therefore stay in lower case.
bool IsAuthorization(const std::string& p_name) {
    static constexpr std::string_view kName = "authorization";
    return p_name.size() == kName.size() &&
           std::equal(p_name.begin(), p_name.end(), kName.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// The caller owns the list. curl_slist_append copies the text, so the temporary strings may go at
// once.
curl_slist* BuildHeaders(const HttpRequest& p_request) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : p_request.headers)
        list = curl_slist_append(list, (name + ": " + value).c_str());
    if (p_request.method == HttpMethod::Post) {
        if (!p_request.contentType.empty())
            list = curl_slist_append(list, ("Content-Type: " + p_request.contentType).c_str());
        // A name with nothing after the colon removes that header. Otherwise libcurl may send
        // Expect: 100-continue for a POST and wait for the server before sending the body.
        list = curl_slist_append(list, "Expect:");
    }
    return list;
}

// One request with everything libcurl points into while it runs: the body to send, the header list
// and the error buffer. It is kept behind a unique_ptr so its address stays the same as it passes
// from list to map.
struct Transfer {
    std::uint64_t id = 0;
    HttpRequest request;
    std::weak_ptr<void> requester;
    HttpService::Completion onDone;
    std::shared_ptr<bool> cancelled;  // read and written on the main thread only
    std::string url;                  // the current hop
    int redirectsLeft = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    // Counts decoded bytes, including those dropped when keepBody is false.
    std::size_t received = 0;
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The handle goes first because libcurl does not copy the header list. A handle that was added
    // to the multi handle must have been removed from it before this runs.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        if (headers)
            curl_slist_free_all(headers);
    }
};

// Called by libcurl on the worker thread for each piece of body. With a limit of 65536, a body of
// exactly that size passes and one more byte aborts; the piece that crosses the limit is not
// stored.
std::size_t WriteBody(char* p_data, std::size_t p_size, std::size_t p_count, void* p_transfer) {
    auto& t = *static_cast<Transfer*>(p_transfer);
    const std::size_t bytes = p_size * p_count;
    t.received += bytes;
    if (t.received > t.request.limits.maxBodyBytes) {
        t.overCap = true;
        return 0;  // any other count than the one given aborts the transfer
    }
    if (t.request.keepBody)
        t.body.append(p_data, bytes);
    return bytes;
}

}  // namespace

// Holds the state both threads use. Fields are either guarded by the mutex, atomic, or used by one
// thread as noted beside them; a new field needs a place in one of these groups.
struct HttpService::Worker {
    explicit Worker(MainThreadQueue& p_queue) : queue(p_queue) {
        EnsureCurl();
        multi = curl_multi_init();
    }

    // The order matters: set the flag, wake the worker out of its poll, join it, and only then
    // touch the lists and the multi handle it was using.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (multi)
            curl_multi_wakeup(multi);
        if (thread.joinable())
            thread.join();
        // Whatever never reached the worker is dropped here, on the main thread.
        incoming.clear();
        if (multi)
            curl_multi_cleanup(multi);
    }

    // Each pass takes over the new requests and cancels, drives the transfers, collects finished
    // ones and sleeps. The lists are swapped out under the lock so that no libcurl call is made
    // while holding it and Send does not wait for the network.
    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            std::vector<std::uint64_t> cancels;
            std::string ca;
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    break;
                fresh.swap(incoming);
                cancels.swap(cancelled);
                ca = caFile.string();
            }
            for (auto& t : fresh)
                Start(std::move(t), ca);
            // Comes after the starts, so a request sent and cancelled before the same pass is
            // already active and gets found. An id whose transfer has ended matches nothing.
            for (const std::uint64_t id : cancels)
                AbortWhere([id](const Transfer& t) { return t.id == id; });
            AbortWhere([](const Transfer& t) { return t.requester.expired(); });

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                // Finish gets copies of the handle and the result because the message does not
                // survive the removal of its handle.
                if (message->msg == CURLMSG_DONE)
                    Finish(message->easy_handle, message->data.result);
            }
            // Send, Cancel and the destructor cut this wait short. Nothing signals the death of a
            // requester, so the 100 ms limit is what gets it noticed. A wake-up that arrives
            // before the poll is kept and ends the next one at once.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        // Running transfers end without an answer; Drop still sends their completions to the main
        // thread to be released.
        AbortWhere([](const Transfer&) { return true; });
    }

    // Builds the handle from the request and gives it to the multi handle. On failure the
    // requester gets an error through Complete, so the transfer never enters the active map.
    void Start(std::unique_ptr<Transfer> p_transfer, const std::string& p_ca) {
        Transfer& t = *p_transfer;
        t.easy = curl_easy_init();
        if (!t.easy) {
            Complete(std::move(p_transfer), HttpResponse{0, {}, "out of memory"});
            return;
        }
        t.headers = BuildHeaders(t.request);
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        // Keeps libcurl from using signals for timeouts, which would not work reliably off the
        // main thread.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, each hop checked
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!p_ca.empty())
            curl_easy_setopt(e, CURLOPT_CAINFO, p_ca.c_str());
        const HttpLimits& limits = t.request.limits;
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(limits.connectTimeout.count()));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // whatever libcurl can decode
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "ZombieDefense");
        if (t.headers)
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        if (t.request.method == HttpMethod::Post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t.request.body.size()));
            // libcurl keeps this pointer and does not copy the data, so the body must stay
            // unchanged until the transfer ends. The explicit size above lets it contain NUL
            // bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
        }
        SetUrl(t, t.request.url);
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            Complete(std::move(p_transfer), HttpResponse{0, {}, "the transfer could not start"});
            return;
        }
        active.emplace(e, std::move(p_transfer));
    }

    static void SetUrl(Transfer& p_t, const std::string& p_url) {
        p_t.url = p_url;
        curl_easy_setopt(p_t.easy, CURLOPT_URL, p_t.url.c_str());
        // A local test server is never reached through a proxy.
        const bool loopback =
            p_url.rfind("http://127.0.0.1", 0) == 0 || p_url.rfind("https://127.0.0.1", 0) == 0;
        if (loopback)
            curl_easy_setopt(p_t.easy, CURLOPT_PROXY, "");
    }

    // Decides what a finished transfer means: a transport error, a redirect, an HTTP error or
    // success, which is an empty error text. Only a followed redirect leaves the transfer active.
    void Finish(CURL* p_easy, CURLcode p_result) {
        auto it = active.find(p_easy);
        if (it == active.end())
            return;
        Transfer& t = *it->second;
        HttpResponse response;
        curl_easy_getinfo(p_easy, CURLINFO_RESPONSE_CODE, &response.status);
        if (p_result != CURLE_OK) {
            // Going over the limit reaches libcurl as a plain write error, so the flag is checked
            // first to give the real reason.
            if (t.overCap) {
                response.error = "response body over the limit of " +
                                 std::to_string(t.request.limits.maxBodyBytes) + " bytes";
            } else {
                response.error = t.errorBuffer[0] ? std::string(t.errorBuffer)
                                                  : std::string(curl_easy_strerror(p_result));
            }
        } else if (response.status >= 300 && response.status < 400) {
            char* location = nullptr;
            curl_easy_getinfo(p_easy, CURLINFO_REDIRECT_URL, &location);
            const bool mayFollow = t.request.method == HttpMethod::Get && location;
            // With maxRedirects 2 two hops are followed and the third 3xx reports too many
            // redirects. With 0 the last branch answers instead, as it does for a POST or a 3xx
            // without a location.
            if (mayFollow && t.redirectsLeft > 0) {
                const std::string refusal = Url::Refusal(location);
                if (refusal.empty()) {
                    Follow(t, location);
                    return;
                }
                response.error = "redirect refused: " + refusal;
            } else if (mayFollow && t.request.limits.maxRedirects > 0) {
                response.error = "too many redirects (more than " +
                                 std::to_string(t.request.limits.maxRedirects) + ")";
            } else {
                response.error =
                    "HTTP " + std::to_string(response.status) + " (redirects are not followed)";
            }
        } else if (response.status >= 400 || response.status < 200) {
            response.error = "HTTP " + std::to_string(response.status);
        }
        if (t.request.keepBody)
            response.body = std::move(t.body);
        curl_multi_remove_handle(multi, p_easy);
        // Ownership moves out before the map entry is erased; t still refers to the same object
        // until Complete destroys it.
        std::unique_ptr<Transfer> owned = std::move(it->second);
        active.erase(it);
        Complete(std::move(owned), std::move(response));
    }

    // Restarts the same handle on the next address. The string parameter matters: Finish passes
    // libcurl's own pointer, which belongs to the handle, and the conversion makes a copy before
    // the handle is changed.
    void Follow(Transfer& p_t, const std::string& p_location) {
        curl_multi_remove_handle(multi, p_t.easy);
        --p_t.redirectsLeft;
        // Credentials stay with the origin they were given for.
        if (!Url::SameOrigin(p_t.url, p_location)) {
            std::erase_if(p_t.request.headers,
                          [](const auto& p_header) { return IsAuthorization(p_header.first); });
            curl_slist_free_all(p_t.headers);
            p_t.headers = BuildHeaders(p_t.request);
            curl_easy_setopt(p_t.easy, CURLOPT_HTTPHEADER, p_t.headers);
        }
        // Each hop starts its count afresh, so the body of the redirect answer neither uses up the
        // limit nor ends up in the final body.
        p_t.body.clear();
        p_t.received = 0;
        p_t.overCap = false;
        p_t.errorBuffer[0] = '\0';
        SetUrl(p_t, p_location);
        curl_multi_add_handle(multi, p_t.easy);
    }

    template <class Pred>
    void AbortWhere(Pred p_pred) {
        for (auto it = active.begin(); it != active.end();) {
            if (p_pred(*it->second)) {
                curl_multi_remove_handle(multi, it->first);
                Drop(std::move(it->second));
                it = active.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The completion runs on the main thread, and only while its requester lives.
    void Complete(std::unique_ptr<Transfer> p_t, HttpResponse p_response) {
        // The posted call captures no part of the worker, so it does not depend on the service
        // still existing. The cancel flag and the requester are checked when it runs, not when it
        // is posted.
        queue.Post([requester = p_t->requester, onDone = std::move(p_t->onDone),
                    cancelled = p_t->cancelled, response = std::move(p_response)] {
            if (!*cancelled && !requester.expired() && onDone)
                onDone(response);
        });
        // Lowered on posting, so InFlight can already be 0 while the completion is still waiting
        // in the queue.
        --inFlight;
    }

    // The completion is released on the main thread, where whatever it holds was made.
    void Drop(std::unique_ptr<Transfer> p_t) {
        // The empty call exists only to carry the completion across; destroying it in the queue
        // releases what it captured.
        queue.Post([onDone = std::move(p_t->onDone)] {});
        --inFlight;
    }

    MainThreadQueue& queue;
    CURLM* multi = nullptr;
    std::thread thread;
    // Raised by Send on the main thread and lowered on either thread, hence atomic.
    std::atomic<int> inFlight{0};
    std::uint64_t nextId = 1;                                  // main thread only
    std::map<std::uint64_t, std::weak_ptr<bool>> cancelFlags;  // main thread only

    std::mutex mutex;  // guards the four below
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<std::uint64_t> cancelled;
    std::filesystem::path caFile;
    bool stopping = false;

    std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only
};

HttpService::HttpService(Engine& p_engine)
    : _engine(p_engine), _worker(std::make_unique<Worker>(p_engine.GetMainThreadQueue())) {}

// Defined here because destroying the unique_ptr needs the complete Worker type, which the header
// does not have.
HttpService::~HttpService() = default;

HttpRequestId HttpService::Send(HttpRequest p_request, const Object& p_requester,
                                Completion p_onDone) {
    return Send(std::move(p_request), p_requester.Life(), std::move(p_onDone));
}

// Called on the main thread. The first reason for refusal wins, and a refused request still gets
// an id and an answer through the queue, like any other failure.
HttpRequestId HttpService::Send(HttpRequest p_request, std::weak_ptr<void> p_requesterLife,
                                Completion p_onDone) {
    Worker& w = *_worker;
    auto t = std::make_unique<Transfer>();
    t->id = w.nextId++;
    t->requester = std::move(p_requesterLife);
    t->onDone = std::move(p_onDone);
    t->cancelled = std::make_shared<bool>(false);
    // A flag is kept alive by its transfer and then by its posted completion. Once both are gone
    // the entry is useless, and clearing it here keeps the map small.
    std::erase_if(w.cancelFlags, [](const auto& p_entry) { return p_entry.second.expired(); });
    w.cancelFlags.emplace(t->id, t->cancelled);
    t->redirectsLeft = std::max(0, p_request.limits.maxRedirects);
    std::string refusal = Url::Refusal(p_request.url);
    for (const auto& [name, value] : p_request.headers) {
        if (refusal.empty() && (HasLineBreak(name) || HasLineBreak(value)))
            refusal = "a header holds a line break";
    }
    if (refusal.empty() && HasLineBreak(p_request.contentType))
        refusal = "the content type holds a line break";
    if (!w.multi && refusal.empty())
        refusal = "HTTP is not available";
    t->request = std::move(p_request);
    const HttpRequestId id{t->id};
    // Must come before Complete or the hand-over, since both lead to a decrement.
    ++w.inFlight;
    if (!refusal.empty()) {
        w.Complete(std::move(t), HttpResponse{0, {}, "request refused: " + refusal});
        return id;
    }
    {
        std::lock_guard lock(w.mutex);
        w.incoming.push_back(std::move(t));
    }
    // The thread starts with the first accepted request. Without a multi handle every request is
    // refused above, so Run never sees a null one.
    if (!w.thread.joinable())
        w.thread = std::thread([&w] { w.Run(); });
    curl_multi_wakeup(w.multi);
    return id;
}

// Works at any stage: the flag silences an answer that is already queued, and the id makes the
// worker abort a transfer that is still running. Unknown or finished ids do no harm.
void HttpService::Cancel(HttpRequestId p_id) {
    if (!p_id)
        return;
    // A completion already posted but not yet run must not run either.
    if (auto it = _worker->cancelFlags.find(p_id.value); it != _worker->cancelFlags.end()) {
        if (auto flag = it->second.lock())
            *flag = true;
        _worker->cancelFlags.erase(it);
    }
    {
        std::lock_guard lock(_worker->mutex);
        _worker->cancelled.push_back(p_id.value);
    }
    if (_worker->multi)
        curl_multi_wakeup(_worker->multi);
}

// Taken up on the worker's next pass, for transfers started from then on; those already running
// keep their setting. An empty path leaves libcurl's default in place.
void HttpService::SetCaFile(std::filesystem::path p_caFile) {
    std::lock_guard lock(_worker->mutex);
    _worker->caFile = std::move(p_caFile);
}

int HttpService::InFlight() const {
    return _worker->inFlight.load();
}

}  // namespace platform
