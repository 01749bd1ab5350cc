/*
 * Holds the one message box implementation for the whole process and logs each message before
 * passing it on, so the text is in the log even when a box is shown.
 */
#include "engine/host/MessageBox.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
std::unique_ptr<MessageBox>& current() {
    static std::unique_ptr<MessageBox> box;
    return box;
}
}  // namespace

void setMessageBox(std::unique_ptr<MessageBox> box) { current() = std::move(box); }

void showMessageBox(const std::string& message, const std::string& title) {
    log("Message box: %s: %s", title.c_str(), message.c_str());
    if (current()) current()->show(message, title);
}

}  // namespace engine
