/*
 * Holds a short text inside the object, without heap memory, as characters plus a one-byte length.
 * Construction and assignment both go through Assign, which cuts, and readers go through View,
 * which ends at the length and not at a terminator.
 */
#pragma once
// A text field of at most N characters held in place: a longer text is cut.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Kivex
{
template <std::size_t N> class ShortText
{
    // The length has to fit the one byte of amSize.
    static_assert(N < 256);

public:
    ShortText() = default;
    ShortText(std::string_view axText) { Assign(axText); }
    ShortText& operator=(std::string_view axText)
    {
        Assign(axText);
        return *this;
    }

    std::string_view View() const { return std::string_view(amChars.data(), amSize); }
    operator std::string_view() const { return View(); }
    std::string Text() const { return std::string(View()); }
    bool empty() const { return amSize == 0; }
    std::size_t size() const { return amSize; }
    // Characters can be changed in place through these; the length cannot.
    char* begin() { return amChars.data(); }
    char* end() { return amChars.data() + amSize; }

    friend bool operator==(const ShortText& rxText, std::string_view axOther) { return rxText.View() == axOther; }
    friend std::string operator+(const std::string& rxLeft, const ShortText& rxText)
    {
        return std::string(rxLeft).append(rxText.View());
    }

private:
    void Assign(std::string_view axText)
    {
        // With N = 4, "abcdef" is kept as "abcd" with size 4. Characters behind a shorter new text
        // stay in the array, out of View's reach.
        amSize = std::uint8_t(axText.size() < N ? axText.size() : N);
        // An empty view may hold a null pointer, which memcpy must not be given.
        if (amSize)
            std::memcpy(amChars.data(), axText.data(), amSize);
    }

    std::uint8_t amSize = 0;
    std::array<char, N> amChars{};
};
} // namespace Kivex
