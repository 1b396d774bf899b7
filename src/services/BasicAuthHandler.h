#pragma once
// Steps a request passes through before it is sent. A handler does its part and hands the
// request on to its inner handler; the HTTP service sends what comes out.
#include <memory>
#include <string>

#include "platform/http/HttpRequest.h"

namespace game {

class DelegatingHandler {
public:
    virtual ~DelegatingHandler() = default;
    virtual void Prepare(platform::HttpRequest& p_request) const {
        if (InnerHandler)
            InnerHandler->Prepare(p_request);
    }

    std::shared_ptr<DelegatingHandler> InnerHandler;
};

// Basic authentication on every request. The header is made once; it holds the credentials
// and is never logged.
class BasicAuthHandler : public DelegatingHandler {
public:
    BasicAuthHandler(const std::string& p_username, const std::string& p_password)
        : _authenticationHeader(CreateAuthenticationHeader(p_username, p_password)) {}

    // "Basic " and the standard Base64 of "user:password".
    static std::string CreateAuthenticationHeader(const std::string& p_username,
                                                  const std::string& p_password);

    void Prepare(platform::HttpRequest& p_request) const override;

private:
    std::string _authenticationHeader;
};

}  // namespace game
