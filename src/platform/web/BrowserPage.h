#pragma once
// The page around the game in the browser build: what the page's script (web/app.js) tells the
// game and what the game tells the page. The script calls the exported functions below from its
// own event handlers, so they run between frames, at the moment the browser reports the event:
// a page that is hidden must pause before the browser stops running its frames.
//   - the back button or gesture (a history entry the page restores each time) presses the back key;
//   - the page hidden or shown pauses or resumes the game;
//   - a tap, key, resize, back press or visibility change, or the timer the game set, wakes a
//     game that sleeps (its frame loop stopped while nothing on the screen is due to change);
//   - sounds fetched after the first download (the music) have arrived.
// The game tells the page its first frame (the loading screen goes), where each frame drew, each frame's duration and
// how much of it was drawn (the page's frame timing), when it sleeps, and that it has quit (the page
// offers to start again).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class BrowserPage {
public:
    using VisibilityHandler = std::function<void(bool visible)>;
    using WakeHandler = std::function<void()>;

    // Runs at once when the page becomes hidden (false) or visible again (true).
    static void SetVisibilityHandler(VisibilityHandler handler);
    // True once for each back press since the last call.
    static bool TakeBackPress();
    // Whether a back press waits, without taking it.
    static bool BackPressPending();
    // Runs when the page wakes the game after SleepFor.
    static void SetWakeHandler(WakeHandler handler);
    // Runs when the page has written sounds it fetched later (the music, after the first tap)
    // into the game's sounds folder.
    static void SetSoundsArrivedHandler(std::function<void()> handler);

    static void FirstFramePresented();
    // `drawnShare`: the share of the canvas the frame redrew and presented (0: an unchanged
    // screen, not presented; 1: the whole frame).
    static void FrameTimed(double milliseconds, double drawnShare);
    // A part of the canvas (device pixels, y down) the frame just presented drew on. A page that
    // shows the frames through a canvas of its own (where the browser would read a WebGL canvas
    // back whole for each frame it shows) copies that part there; otherwise nothing happens.
    static void PartDrawn(int x, int y, int width, int height);
    // Whether the page draws the frames itself on its canvas's 2D context (where WebGL would
    // rasterise on the processor, or when asked to): the game then makes no renderer and hands
    // each frame over as drawing commands (CommandCanvas).
    static bool PageDraws();
    // Has the page start decoding the picture atlas (a PNG file of the game's file system) for
    // its own drawing.
    static void StartPageDrawing(const std::string& atlasPath);
    // One frame's drawing commands and the pixels of the text lines they define, carried out on
    // the page's canvas at once.
    static void DrawOnPage(const std::uint32_t* commands, std::size_t words, const std::uint8_t* pixels,
                           std::size_t pixelBytes);
    // Whether the page made the canvas's WebGL context keep its pixels between frames
    // (preserveDrawingBuffer), so that a frame may redraw only its changed parts.
    static bool CanvasKeepsPixels();
    // The page wakes the game after `seconds` (never earlier), or at the next input, resize, back
    // press or visibility change if that comes first; a negative time waits for those only.
    static void SleepFor(double seconds);
    static void Quit();
    // Marks the end of a start-up step on the page's performance timeline ("zoodrop-start-NAME"),
    // where traces and the benchmark see what each of the tasks the start is split into did.
    static void StartStepDone(const char* name);
    // Has the page make the canvas's WebGL context now, with the attributes the game's renderer
    // asks for, so that the renderer finds it made (a canvas hands out the context it has): the
    // context's creation, a good part of the renderer's, then takes a task of its own.
    static void PrepareCanvasContext();
    // How long the page has shown its picture of the first screen (seconds; 0 before it shows).
    static double FirstScreenShownSeconds();

    // What the exported functions do; public so that the bridge's rules can be tested.
    static void BackPressed();
    static void VisibilityChanged(bool visible);
    static void Woken();
    static void SoundsArrived();
};
