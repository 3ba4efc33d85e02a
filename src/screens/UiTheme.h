#pragma once
// The game's palette and type sizes, shared by every screen so that they look alike.

#include "platform/engine/Color.h"

struct UiTheme {
    static constexpr Color Background = Color::Rgb(0xBFE8C0); // meadow green
    static constexpr Color BackgroundDark = Color::Rgb(0x5FAE6E);
    static constexpr Color Card = Color::Rgb(0xFFF8E7); // warm paper
    static constexpr Color CardEdge = Color::Rgb(0xE8D3A9);
    static constexpr Color Board = Color::Rgb(0x8D6E4F); // wooden board
    static constexpr Color Cell = Color::Rgb(0xE9D8B4);
    static constexpr Color Primary = Color::Rgb(0xFF9F1C);   // orange buttons
    static constexpr Color Secondary = Color::Rgb(0x2EC4B6); // teal buttons
    static constexpr Color Danger = Color::Rgb(0xE4572E);
    static constexpr Color Disabled = Color::Rgb(0xB8B8B8);
    static constexpr Color Text = Color::Rgb(0x3B2F2F);
    static constexpr Color TextLight = Color::Rgb(0xFFFFFF);
    static constexpr Color TextMuted = Color::Rgb(0x8A7B6B);
    static constexpr Color Highlight = Color::Rgb(0xFFE066);
    static constexpr Color Dim = Color::Rgb(0x000000, 150); // behind popups
    // Around the virtual screen in a window of another shape: a plain frame that continues no
    // scene (every scene has its own sky and ground), so nothing seems cut at the screen's edge.
    static constexpr Color Letterbox = Color::Rgb(0x24262B);
    // The outdoor backdrop of the logo and menu scenes, and the title's drop shadow on it.
    static constexpr Color Sky = Color::Rgb(0xA8DCF5);
    static constexpr Color SkyLight = Color::Rgb(0xD4EFFB);
    static constexpr Color Hill = Color::Rgb(0x8FD18E);
    static constexpr Color HillFar = Color::Rgb(0xB3E2A8);
    static constexpr Color TitleShadow = Color::Rgb(0x8D4B12, 150);

    static constexpr float TitleSize = 96;
    static constexpr float HeadingSize = 72;
    static constexpr float BodySize = 54;
    static constexpr float SmallSize = 42;
    static constexpr float Radius = 36;
};
