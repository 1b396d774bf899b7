#pragma once
// Local peers for the HTTP tests, all on 127.0.0.1: a cpp-httplib server (plain or TLS) on a
// port of its own, a listener that accepts connections and never answers, a port where nothing
// listens, and a self-signed certificate made with OpenSSL at test time (no key file is kept).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <httplib.h>

namespace testing_support {

// A self-signed certificate and its key. Made for 127.0.0.1 by default; give another name to
// get one that a client must refuse for that address.
class TestCertificate {
public:
    explicit TestCertificate(const std::string& p_dnsName = "") {
        _key = EVP_EC_gen("P-256");
        _cert = X509_new();
        if (!_key || !_cert)
            throw std::runtime_error("OpenSSL could not make a test key");
        X509_set_version(_cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(_cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(_cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(_cert), 24 * 3600);
        X509_set_pubkey(_cert, _key);
        X509_NAME* name = X509_get_subject_name(_cert);
        const std::string cn = p_dnsName.empty() ? "127.0.0.1" : p_dnsName;
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
        X509_set_issuer_name(_cert, name);
        const std::string san = p_dnsName.empty() ? "IP:127.0.0.1" : "DNS:" + p_dnsName;
        AddExtension(NID_subject_alt_name, san);
        AddExtension(NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(NID_key_usage, "critical,digitalSignature,keyCertSign");
        if (X509_sign(_cert, _key, EVP_sha256()) == 0)
            throw std::runtime_error("OpenSSL could not sign the test certificate");
    }
    ~TestCertificate() {
        X509_free(_cert);
        EVP_PKEY_free(_key);
    }
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* Cert() const { return _cert; }
    EVP_PKEY* Key() const { return _key; }

    // The certificate as a PEM file, to serve as the CA file of a client.
    void WritePem(const std::filesystem::path& p_path) const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, _cert);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        std::ofstream(p_path, std::ios::binary).write(data, size);
        BIO_free(bio);
    }

private:
    void AddExtension(int p_nid, const std::string& p_value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, _cert, _cert, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, p_nid, p_value.c_str());
        if (!ext)
            throw std::runtime_error("OpenSSL refused a test certificate extension");
        X509_add_ext(_cert, ext, -1);
        X509_EXTENSION_free(ext);
    }

    EVP_PKEY* _key = nullptr;
    X509* _cert = nullptr;
};

// A cpp-httplib server on 127.0.0.1. Add routes through Routes(), then Start().
class LocalServer {
public:
    LocalServer() : _server(std::make_unique<httplib::Server>()) {}
    explicit LocalServer(const TestCertificate& p_certificate)
        : _server(std::make_unique<httplib::SSLServer>(p_certificate.Cert(), p_certificate.Key())),
          _tls(true) {}
    ~LocalServer() { Stop(); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    httplib::Server& Routes() { return *_server; }

    void Start() {
        _server->set_keep_alive_max_count(1);  // no idle connection holds up Stop
        _port = _server->bind_to_any_port("127.0.0.1");
        if (_port <= 0)
            throw std::runtime_error("the test server could not bind");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!_server->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Handlers that hold a connection open poll this and give up once it is set.
    bool Stopping() const { return _stopping; }

    void Stop() {
        _stopping = true;
        if (_thread.joinable()) {
            _server->stop();
            _thread.join();
        }
    }

    int Port() const { return _port; }
    std::string Url(const std::string& p_path = "") const {
        return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) +
               p_path;
    }

private:
    std::unique_ptr<httplib::Server> _server;
    bool _tls = false;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

// Accepts connections into its backlog and never reads or answers.
class SilentListener {
public:
    SilentListener() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) ||
            ::listen(_socket, 16))
            throw std::runtime_error("the silent listener could not listen");
        socklen_t size = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(_socket); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    std::string Url(const std::string& p_path = "") const {
        return "http://127.0.0.1:" + std::to_string(_port) + p_path;
    }

private:
    int _socket = -1;
    int _port = 0;
};

// A port on 127.0.0.1 where nothing listens: connections to it are refused.
inline std::string RefusingUrl(const std::string& p_path = "") {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + p_path;
}

}  // namespace testing_support
