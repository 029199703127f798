#pragma once

#include <string>
#include <string_view>

/// Message boxes. It is the named interface "SysDialog".
class SystemDialog {
public:
    enum class Icon { Information, Exclamation, Error };

    static constexpr std::string_view Name = "SysDialog";

    static SystemDialog* i();

    /// Writes the text to standard error and, when there is a display and errors are not silent, shows it and
    /// waits for the player.
    void messageBox(std::string_view text, std::string_view caption, Icon icon);
    const std::string& getLastMessage() const { return m_lastMessage; }

private:
    std::string m_lastMessage;
};
