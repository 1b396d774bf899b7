#pragma once
// The ways a peer can misbehave, served by a LocalServer on every path (GET and POST alike), so
// that each data service can be run against the same table.
#include <chrono>
#include <string>
#include <thread>

#include "support/LocalServer.h"

namespace testing_support {

enum class Fault {
    Html500,       // 500 with an HTML page
    Truncated,     // a Content-Length that the body never reaches
    HugeChunked,   // a chunked body that never ends
    RedirectLoop,  // every path redirects to itself
    SlowBody,      // a byte every 200 ms
    GzipBomb,      // 8 MiB of text sent gzip- or brotli-compressed to a few kilobytes
};

inline const char* FaultName(Fault p_fault) {
    switch (p_fault) {
        case Fault::Html500:
            return "500 with HTML";
        case Fault::Truncated:
            return "truncated body";
        case Fault::HugeChunked:
            return "huge chunked body";
        case Fault::RedirectLoop:
            return "redirect loop";
        case Fault::SlowBody:
            return "slow body";
        case Fault::GzipBomb:
            return "compressed bomb";
    }
    return "?";
}

// Serves p_fault on every path of p_server (call before Start).
inline void ServeFault(LocalServer& p_server, Fault p_fault) {
    const httplib::Server::Handler handler = [&p_server, p_fault](const httplib::Request& p_req,
                                                                  httplib::Response& p_res) {
        switch (p_fault) {
            case Fault::Html500:
                p_res.status = 500;
                p_res.set_content("<html><body><h1>Internal Server Error</h1></body></html>",
                                  "text/html");
                return;
            case Fault::Truncated:
                p_res.set_content_provider(
                    4096, "text/csv", [](size_t, size_t, httplib::DataSink& p_sink) {
                        p_sink.write("ID,Name\n1,Cut", 13);
                        return false;  // closes the connection short of the promised length
                    });
                return;
            case Fault::HugeChunked:
                p_res.set_chunked_content_provider(
                    "text/csv", [&p_server](size_t, httplib::DataSink& p_sink) {
                        static const std::string chunk(64 * 1024, 'x');
                        return !p_server.Stopping() && p_sink.write(chunk.data(), chunk.size());
                    });
                return;
            case Fault::RedirectLoop:
                p_res.set_redirect(p_req.target);
                return;
            case Fault::SlowBody:
                p_res.set_chunked_content_provider(
                    "text/csv", [&p_server](size_t, httplib::DataSink& p_sink) {
                        for (int i = 0; i < 4 && !p_server.Stopping(); ++i)
                            std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        return !p_server.Stopping() && p_sink.write("x", 1);
                    });
                return;
            case Fault::GzipBomb:
                p_res.set_content(std::string(8 * 1024 * 1024, 'a'), "text/plain");
                return;
        }
    };
    p_server.Routes().Get(".*", handler);
    p_server.Routes().Post(".*", handler);
}

}  // namespace testing_support
