#pragma once

#include <cstdint>
#include <string>

struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const TRect&) const = default;
};

// One column definition of a grid.
struct THeader {
    // Single line, vertically centred, left aligned.
    static constexpr std::uint16_t DefaultFormat = 0x24;
    // Navy, laid out 0x00BBGGRR.
    static constexpr std::uint32_t DefaultColor = 0x00800000;

    THeader(int columnId, std::string columnTitle, int columnWidth, bool shown)
        : id(std::int16_t(columnId))
        , title(std::move(columnTitle))
        , visible(shown ? 1 : 0)
        , width(std::int16_t(columnWidth)) {}

    std::int16_t id;
    std::string title;
    std::int16_t visible;
    std::int16_t width; // text area in pixels; down to -4 after a resize
    TRect rect;         // header cell in unscrolled control coordinates
    std::uint16_t format = DefaultFormat;
    std::uint32_t color = DefaultColor;
};
