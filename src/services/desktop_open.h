#pragma once
// Handing a link or a file to the desktop: the desktop's opener ("xdg-open", looked up on PATH) is started with
// an argument vector, never through a shell, and waited for on a thread of its own, so the game never blocks.
#include <functional>
#include <string>

namespace services {

// Starts the opener for the target (a URL or an absolute file path). `finished`, when given, gets the opener's
// exit status (or -1 when it did not end normally) on the waiting thread. False, with one log line, when the
// opener cannot be started or the target could be read as an option.
bool openWithDesktop(const std::string& target, std::function<void(int exitStatus)> finished = {});

// UTF-8 text escaped for a URL: bytes outside printable ASCII, the space and the characters "%<>\^`{|}" become
// %XX (upper-case hex); the URL's own delimiters stay as they are.
std::string percentEscape(const std::string& text);

}  // namespace services
