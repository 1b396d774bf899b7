#pragma once
// HTTP for the game's data services: libcurl's multi interface on one worker thread, so several
// transfers run at once without ever blocking a frame. Completions run on the main thread at
// the start of a frame, through the main-thread queue.
//
// Every request is tied to the life of its requester: once the requester is gone its transfer
// is aborted and its completion never runs. TLS verification (certificate and host) is always
// on; only the CA file can be changed, for tests. Redirects are followed here, hop by hop, each
// hop held to the same URL rules, and credentials never follow one to another origin.
// Send and Cancel are called on the main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/http/HttpRequest.h"

namespace platform {

struct HttpRequestId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class HttpService : public EngineService {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    explicit HttpService(Engine& p_engine);
    // Aborts every transfer and joins the worker; no completion runs afterwards.
    ~HttpService() override;

    // Starts the request; p_onDone runs on the main thread in a later frame (never inside
    // Send), unless the requester is gone by then. An address that breaks the URL rules
    // completes with the reason as its error, without any traffic.
    HttpRequestId Send(HttpRequest p_request, const Object& p_requester, Completion p_onDone);
    HttpRequestId Send(HttpRequest p_request, std::weak_ptr<void> p_requesterLife,
                       Completion p_onDone);

    // Aborts the transfer; its completion never runs. Unknown or finished ids are ignored.
    void Cancel(HttpRequestId p_id);

    // The CA certificates that verify peers (PEM); empty: the system's.
    void SetCaFile(std::filesystem::path p_caFile);

    // Transfers sent and not yet completed, cancelled or dropped.
    int InFlight() const;

private:
    struct Worker;
    Engine& _engine;
    std::unique_ptr<Worker> _worker;
};

}  // namespace platform
