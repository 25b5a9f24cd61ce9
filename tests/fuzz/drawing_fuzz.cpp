// Fuzz target: any sequence of lines, boxes, clears and changes of ratio on
// the drawing surface. Nothing may be written outside the pixel buffer (the
// sanitizers and the standard library's bounds assertions watch every
// write), every changed pixel must lie in a changed rectangle inside the
// buffer, every pixel stays the background or a line's colour, a clear
// leaves nothing but the background, and the device pixels touched by the
// layout rectangle covering a changed rectangle hold it (the window's
// repaint); and, so that a drawing that draws nothing fails too, every end
// of a line that lies on the surface is inked: the pen's pixels there, at
// whatever ratio the lines were drawn again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DrawingChecks.h"
#include "host/Drawing.h"

namespace {

constexpr Colour Background{0, 0, 0};
constexpr Colour Ink{255, 255, 0};

class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    // Mostly on or near the surface, now and then anywhere in int's range.
    int Coordinate() {
        const std::uint8_t kind = Next();
        std::int32_t value = static_cast<std::int16_t>(Next() | Next() << 8);
        if (kind % 8 == 0) {
            std::uint32_t raw = 0;
            for (int i = 0; i < 4; ++i) {
                raw = raw << 8 | Next();
            }
            std::memcpy(&value, &raw, sizeof value);
            return value;
        }
        return value % 1000;
    }
    double Ratio() {
        switch (Next() % 8) {
        case 0:
            return -1;
        case 1:
            return std::nan("");
        case 2:
            return 1e12;
        default:
            return (Next() | Next() << 8) / 8192.0; // 0 .. 8
        }
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void Fail(const char* what) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// The pen at the end (x, y), if that lies on the surface: its pixels in the
// buffer are all the ink.
bool EndInked(const Drawing& d, int width, int height, int x, int y) {
    if (x < 0 || x >= width || y < 0 || y >= height) {
        return true;
    }
    const std::int64_t pen = Drawing::PenWidth(d.Ratio());
    const std::int64_t left = Drawing::PenStart(x, d.Ratio());
    const std::int64_t top = Drawing::PenStart(y, d.Ratio());
    for (std::int64_t row = std::max<std::int64_t>(top, 0);
         row < std::min<std::int64_t>(top + pen, d.DeviceHeight()); ++row) {
        for (std::int64_t column = std::max<std::int64_t>(left, 0);
             column < std::min<std::int64_t>(left + pen, d.DeviceWidth()); ++column) {
            const std::uint8_t* p = d.Pixels() + (row * d.DeviceWidth() + column) * 4;
            if (!(Colour{p[0], p[1], p[2]} == Ink)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    // A small surface keeps each run quick; the rule does not depend on it.
    const int width = 1 + bytes.Next() % 64;
    const int height = 1 + bytes.Next() % 48;
    Drawing d(width, height, Background);
    d.TakeChanged();
    for (int event = 0; event < 64 && !bytes.Done(); ++event) {
        const std::vector<std::uint8_t> before = Snapshot(d);
        bool cleared = false;
        switch (bytes.Next() % 6) {
        case 0:
        case 1:
        case 2: {
            const int x1 = bytes.Coordinate(), y1 = bytes.Coordinate();
            d.Line(x1, y1, bytes.Coordinate(), bytes.Coordinate(), Ink);
            break;
        }
        case 3: {
            const int x1 = bytes.Coordinate(), y1 = bytes.Coordinate();
            d.Box(x1, y1, bytes.Coordinate(), bytes.Coordinate(), Ink);
            break;
        }
        case 4:
            d.Clear();
            cleared = true;
            break;
        case 5:
            d.SetRatio(bytes.Ratio());
            if (!(d.Ratio() >= Drawing::MinRatio && d.Ratio() <= Drawing::MaxRatio)) {
                Fail("a ratio out of range");
            }
            break;
        }
        // A new ratio makes a new buffer, all of it changed: then only the
        // rectangles' bounds are checked.
        const bool resized =
            static_cast<std::size_t>(d.DeviceWidth()) * d.DeviceHeight() * 4 != before.size();
        const std::vector<Drawing::Area> changed = d.TakeChanged();
        if (const std::string wrong = ChangesOutside(d, resized ? Snapshot(d) : before, changed);
            !wrong.empty()) {
            Fail(wrong.c_str());
        }
        // The window repaints the layout pixels that cover a changed
        // rectangle, and copies the device pixels they touch: all of it.
        for (const Drawing::Area& a : changed) {
            if (!Holds(d.DeviceTouched(d.LayoutCovering(a)), a)) {
                Fail("a changed rectangle not repainted whole");
            }
        }
        if (const std::string stray =
                cleared ? StrayPixel(d, {Background}) : StrayPixel(d, {Background, Ink});
            !stray.empty()) {
            Fail((cleared ? "something left after a clear: " + stray : stray).c_str());
        }
        for (const Drawing::Stroke& s : d.Strokes()) {
            if (!EndInked(d, width, height, s.x1, s.y1) ||
                !EndInked(d, width, height, s.x2, s.y2)) {
                Fail("an end of a line on the surface not inked");
            }
        }
    }
    return 0;
}
