#pragma once

#include <concepts>
#include <string>
#include <string_view>

/// The text argument of the font system: any kind of wide or narrow string, up to its first null. Wide text is not
/// copied. Narrow text is widened byte by byte, so UTF-8 should go through toWide() first.
class PrintText {
public:
    template <std::convertible_to<std::u16string_view> Wide>
    PrintText(const Wide& text) : m_view(text) {}

    template <std::convertible_to<std::string_view> Narrow>
    PrintText(const Narrow& text) {
        for (const char byte : std::string_view(text)) {
            m_widened += static_cast<unsigned char>(byte);
        }
        m_view = m_widened;
    }

    PrintText(const PrintText&) = delete;
    PrintText& operator=(const PrintText&) = delete;

    std::u16string_view all() const { return m_view.substr(0, m_view.find(u'\0')); }
    std::u16string_view first(std::size_t count) const { return all().substr(0, count); }

private:
    std::u16string m_widened;
    std::u16string_view m_view;
};
