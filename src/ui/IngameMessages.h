#pragma once
// The host of the floating messages that explain a refused command ("Path is blocked !").
// Messages are its children and destroy themselves.
#include <string>

#include "platform/Component.h"

namespace game {

class IngameMessages : public platform::Component {
public:
    static constexpr const char* kDefaultTemplate = "UI/IngameMessage";

    // Resource path of the message template (an object with an IngameMessage).
    std::string IngameMessageTemplate = kDefaultTemplate;

    // Shows the host and floats a new message for p_duration seconds.
    void SetText(const std::string& p_text, float p_duration);
    // Destroys every message at once.
    void RemoveAll();
    int MessageCount() const;
};

}  // namespace game
