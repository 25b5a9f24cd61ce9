// The drawing surface beneath the controls: the lines the logic draws, kept
// in layout pixels, and their picture in device pixels at any ratio of
// device pixels per layout pixel. Both front-ends show its pixel buffer (the
// window paints it as an image, the page copies its changed rectangles to a
// canvas), so a line looks the same in both at every scale.
// Plain C++: no toolkit.
//
// The rule that turns a one-pixel line of the layout into device pixels, at
// a ratio r:
// - the pen is a square of PenWidth(r) = max(1, round(r)) device pixels, so
//   every line is equally wide and none vanishes where r < 1;
// - the layout pixel x is covered by the pen placed at PenStart(x, r), the
//   pen centred on the layout pixel's centre (x + 1/2) r and moved to whole
//   device pixels; at a whole ratio that is exactly x r;
// - a line runs from the pen at its first end to the pen at its last, the
//   pen stepping one device pixel at a time (Bresenham), so it has no gaps;
// - every pixel is the line's colour or the background, never a blend.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "form/FormServices.h"

class Drawing {
  public:
    // One line, in layout pixels, both ends included.
    struct Stroke {
        int x1, y1, x2, y2;
        Colour colour;
        friend bool operator==(const Stroke&, const Stroke&) = default;
    };

    // A rectangle of device pixels, [left, right) x [top, bottom).
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool Empty() const { return left >= right || top >= bottom; }
        friend bool operator==(const Area&, const Area&) = default;
    };

    // The ratios the buffer is drawn at. Outside them a front-end scales the
    // picture itself: a larger buffer would cost tens of megabytes for
    // nothing a pupil can see.
    static constexpr double MinRatio = 0.25;
    static constexpr double MaxRatio = 4;

    // How each pixel's four bytes lie in memory: red, green, blue, alpha
    // (a canvas's ImageData), or blue, green, red, alpha (a 32-bit
    // 0xAARRGGBB word on a little-endian machine, the desktop toolkits'
    // native image format, which they copy without converting).
    enum class ByteOrder { Rgba, Bgra };

    // The background of a surface of width x height layout pixels, at
    // ratio 1.
    Drawing(int width, int height, Colour background, ByteOrder order = ByteOrder::Rgba);

    // Draws the kept lines afresh at another ratio (clamped to MinRatio ..
    // MaxRatio; anything not a positive number reads as 1). The whole
    // surface counts as changed.
    void SetRatio(double ratio);
    // The ratio the buffer is drawn at for a screen's ratio: clamped to
    // MinRatio .. MaxRatio, and 1 for anything not a positive number.
    static double UsableRatio(double ratio);
    double Ratio() const { return ratio_; }
    int DeviceWidth() const { return deviceWidth_; }
    int DeviceHeight() const { return deviceHeight_; }

    // A line is the same device pixels however much of it lies off the
    // surface: only its pixels outside the buffer are left out.
    void Line(int x1, int y1, int x2, int y2, Colour colour);
    // The outline of the rectangle with these opposite corners.
    void Box(int x1, int y1, int x2, int y2, Colour colour);
    // Back to the background, whatever was drawn at whatever ratio.
    void Clear();

    // The picture, four bytes a pixel in the byte order, alpha 255:
    // DeviceHeight() rows of DeviceWidth() pixels, top row first.
    const std::uint8_t* Pixels() const;
    // The same buffer, where only the rows of the area are sure to be the
    // picture yet: for copying that area alone.
    const std::uint8_t* PixelsOf(Area area) const;
    // The lines since the last Clear, in the order drawn.
    const std::vector<Stroke>& Strokes() const { return strokes_; }
    // The device pixels around every line since the last Clear (empty
    // where there is none).
    Area InkedBounds() const;

    // The rectangles whose pixels changed since the last call, apart from
    // each other (the key and the figure stay separate rectangles, so that
    // only their own pixels are copied to the screen); then forgets them.
    std::vector<Area> TakeChanged();

    // The rectangle of layout pixels that covers a rectangle of device
    // pixels, and the device pixels (inside the buffer) that a rectangle of
    // layout pixels touches: for asking the toolkit to repaint what changed,
    // and for copying what it asks for without scaling.
    Area LayoutCovering(Area device) const;
    Area DeviceTouched(Area layout) const;
    // The device pixels (inside the buffer) that lines drawn on the layout
    // pixels of a rectangle can reach: the pen is wider than a layout pixel
    // at some ratios.
    Area PenCovering(Area layout) const;

    // The pen's width in device pixels at a ratio, and where it starts for
    // the layout coordinate c: round((c + 1/2) r - width / 2), with the
    // ratio as UsableRatio makes it. (Far off the surface that lies beyond
    // int's range.)
    static int PenWidth(double ratio);
    static std::int64_t PenStart(int c, double ratio);

  private:
    // Rectangles that neither overlap nor touch.
    class Areas {
      public:
        void Add(Area area);
        const std::vector<Area>& List() const { return list_; }
        void Forget() { list_.clear(); }

      private:
        std::vector<Area> list_;
    };

    void Paint(const Stroke& stroke);
    Area Slanted(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Colour colour);
    // The rectangle [left, right) x [top, bottom) cut to the buffer.
    Area Inside(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const;
    void Fill(Area area, Colour colour);
    // A pixel of the colour, four bytes in the byte order, alpha 255.
    std::array<std::uint8_t, 4> PixelOf(Colour colour) const;
    // Gives the background to the rows in [top, bottom) that have not had
    // it since the buffer was made.
    void Ready(int top, int bottom) const;

    int width_;
    int height_;
    Colour background_;
    ByteOrder order_;
    double ratio_ = 0;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
    // A row is given the background when it is first drawn on or read:
    // most of a surface stays background, and memory written only where a
    // line is costs a fraction of the time of a whole buffer (the page's
    // first problem shows that much sooner). Not a vector, which would
    // write every byte when made.
    mutable std::unique_ptr<std::uint8_t[]> pixels_;
    mutable std::vector<std::uint8_t> readyRows_; // a row is ready where not 0
    mutable bool allReady_ = false;
    std::vector<Stroke> strokes_; // since the last clear, for drawing again at a new ratio
    Areas inked_;                 // hold every line since the last clear
    Areas changed_;               // since the last TakeChanged
};
