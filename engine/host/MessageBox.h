// A message box the host shows over the game (a popup with one OK button). Without a host
// implementation the text goes to the log.
#pragma once

#include <memory>
#include <string>

namespace engine {

class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void show(const std::string& message, const std::string& title) = 0;
};

// Takes the implementation; nullptr goes back to the log.
void setMessageBox(std::unique_ptr<MessageBox> box);
// Logs "Message box: <title>: <message>" and shows it through the host's implementation.
void showMessageBox(const std::string& message, const std::string& title);

}  // namespace engine
