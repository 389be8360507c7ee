#pragma once

#include <exception>

namespace ui {

// Silent cancellation: a handler that has already told the user why it stops throws this;
// the application-wide handler swallows it without a message.
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace ui
