#include "host/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

bool Meets(const Drawing::Area& a, const Drawing::Area& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

Drawing::Area Union(const Drawing::Area& a, const Drawing::Area& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Wide enough for the product of two lengths in device pixels, each below
// 2^35 (a layout coordinate in int's range at a ratio of at most 4).
__extension__ typedef __int128 Wide;

// a / b and a % b, for a >= 0 with a quotient below 2^63 and 0 < b < 2^62:
// the 64-bit division where a fits, else bit by bit, in a few bytes of code
// where the C library's 128-bit division would be most of a kilobyte of the
// page's module.
struct Division {
    std::int64_t quotient, remainder;
};
Division Divide(Wide a, std::int64_t b) {
    const auto divisor = static_cast<std::uint64_t>(b);
    if (a <= Wide{INT64_MAX}) {
        const auto low = static_cast<std::uint64_t>(a);
        return {static_cast<std::int64_t>(low / divisor), static_cast<std::int64_t>(low % divisor)};
    }
    std::uint64_t quotient = 0, remainder = 0;
    for (int bit = 127; bit >= 0; --bit) {
        remainder = remainder << 1 | (static_cast<std::uint64_t>(a >> bit) & 1);
        quotient <<= 1;
        if (remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1;
        }
    }
    return {static_cast<std::int64_t>(quotient), static_cast<std::int64_t>(remainder)};
}

// The least whole number not below a / b, for a >= 0 and 0 < b < 2^62.
std::int64_t CeilDiv(Wide a, std::int64_t b) {
    return Divide(a + b - 1, b).quotient;
}

// floor or ceil of v, as a whole number between low and high: clamped
// before it is converted, so that nothing leaves int's range.
int Between(double v, int low, int high) {
    return v >= high ? high : v > low ? static_cast<int>(v) : low;
}

} // namespace

void Drawing::Areas::Add(Area area) {
    if (area.Empty()) {
        return;
    }
    // Joins every rectangle the new one meets, again while the joined one
    // grows into others.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto at = list_.begin(); at != list_.end(); ++at) {
            if (Meets(*at, area)) {
                area = Union(area, *at);
                list_.erase(at);
                joined = true;
                break;
            }
        }
    }
    list_.push_back(area);
}

Drawing::Drawing(int width, int height, Colour background, ByteOrder order)
    : width_(std::max(1, width)), height_(std::max(1, height)), background_(background),
      order_(order) {
    SetRatio(1);
}

int Drawing::PenWidth(double ratio) {
    return std::max(1, static_cast<int>(std::lround(UsableRatio(ratio))));
}

std::int64_t Drawing::PenStart(int c, double ratio) {
    ratio = UsableRatio(ratio);
    // At most 4 |c| + 3 from 0: far inside the range, and exact in a double.
    return static_cast<std::int64_t>(std::floor((c + 0.5) * ratio - PenWidth(ratio) / 2.0 + 0.5));
}

double Drawing::UsableRatio(double ratio) {
    return ratio > 0 ? std::clamp(ratio, MinRatio, MaxRatio) : 1; // NaN reads as 1 too
}

void Drawing::SetRatio(double ratio) {
    ratio = UsableRatio(ratio);
    ratio_ = ratio;
    deviceWidth_ = std::max(1, static_cast<int>(std::lround(width_ * ratio)));
    deviceHeight_ = std::max(1, static_cast<int>(std::lround(height_ * ratio)));
    pixels_.reset(new std::uint8_t[static_cast<std::size_t>(deviceWidth_) * deviceHeight_ * 4]);
    readyRows_.assign(static_cast<std::size_t>(deviceHeight_), 0);
    allReady_ = false;
    inked_.Forget();
    for (const Stroke& stroke : strokes_) {
        Paint(stroke);
    }
    changed_.Forget();
    changed_.Add({0, 0, deviceWidth_, deviceHeight_});
}

void Drawing::Line(int x1, int y1, int x2, int y2, Colour colour) {
    strokes_.push_back({x1, y1, x2, y2, colour});
    Paint(strokes_.back());
}

void Drawing::Box(int x1, int y1, int x2, int y2, Colour colour) {
    Line(x1, y1, x2, y1, colour);
    Line(x2, y1, x2, y2, colour);
    Line(x2, y2, x1, y2, colour);
    Line(x1, y2, x1, y1, colour);
}

void Drawing::Clear() {
    strokes_.clear();
    for (const Area& area : inked_.List()) {
        Fill(area, background_);
        changed_.Add(area);
    }
    inked_.Forget();
}

Drawing::Area Drawing::LayoutCovering(Area device) const {
    // (The buffer's last row or column may reach a little past the layout:
    // its size is rounded to whole device pixels.)
    return {Between(std::floor(device.left / ratio_), 0, width_),
            Between(std::floor(device.top / ratio_), 0, height_),
            Between(std::ceil(device.right / ratio_), 0, width_),
            Between(std::ceil(device.bottom / ratio_), 0, height_)};
}

Drawing::Area Drawing::DeviceTouched(Area layout) const {
    return {Between(std::floor(layout.left * ratio_), 0, deviceWidth_),
            Between(std::floor(layout.top * ratio_), 0, deviceHeight_),
            Between(std::ceil(layout.right * ratio_), 0, deviceWidth_),
            Between(std::ceil(layout.bottom * ratio_), 0, deviceHeight_)};
}

Drawing::Area Drawing::InkedBounds() const {
    Area bounds;
    for (const Area& area : inked_.List()) {
        bounds = bounds.Empty() ? area : Union(bounds, area);
    }
    return bounds;
}

Drawing::Area Drawing::PenCovering(Area layout) const {
    if (layout.Empty()) {
        return {};
    }
    const std::int64_t pen = PenWidth(ratio_);
    return Inside(PenStart(layout.left, ratio_), PenStart(layout.top, ratio_),
                  PenStart(layout.right - 1, ratio_) + pen,
                  PenStart(layout.bottom - 1, ratio_) + pen);
}

std::vector<Drawing::Area> Drawing::TakeChanged() {
    std::vector<Area> changed = changed_.List();
    changed_.Forget();
    return changed;
}

Drawing::Area Drawing::Inside(std::int64_t left, std::int64_t top, std::int64_t right,
                              std::int64_t bottom) const {
    const auto cut = [](std::int64_t v, int limit) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, limit));
    };
    return {cut(left, deviceWidth_), cut(top, deviceHeight_), cut(right, deviceWidth_),
            cut(bottom, deviceHeight_)};
}

// Sets the pixels of the area, cut to the buffer.
void Drawing::Fill(Area area, Colour colour) {
    area = Inside(area.left, area.top, area.right, area.bottom);
    if (area.Empty()) {
        return; // (its first pixel may lie past the buffer's end)
    }
    Ready(area.top, area.bottom);
    const std::array<std::uint8_t, 4> bytes = PixelOf(colour);
    for (int row = area.top; row < area.bottom; ++row) {
        std::uint8_t* pixel =
            &pixels_[(static_cast<std::size_t>(row) * deviceWidth_ + area.left) * 4];
        for (int column = area.left; column < area.right; ++column, pixel += 4) {
            pixel[0] = bytes[0];
            pixel[1] = bytes[1];
            pixel[2] = bytes[2];
        }
    }
}

void Drawing::Ready(int top, int bottom) const {
    const std::array<std::uint8_t, 4> pixel = PixelOf(background_);
    const std::size_t size = static_cast<std::size_t>(deviceWidth_) * 4;
    for (int row = top; row < bottom; ++row) {
        if (readyRows_[static_cast<std::size_t>(row)]) {
            continue;
        }
        readyRows_[static_cast<std::size_t>(row)] = 1;
        // One pixel, then what is done copied after itself: a few copies,
        // where a byte at a time is slow in the page's WebAssembly.
        std::uint8_t* start = &pixels_[static_cast<std::size_t>(row) * size];
        std::memcpy(start, pixel.data(), pixel.size());
        for (std::size_t done = pixel.size(); done < size; done *= 2) {
            std::memcpy(start + done, start, std::min(done, size - done));
        }
    }
}

const std::uint8_t* Drawing::Pixels() const {
    if (!allReady_) {
        Ready(0, deviceHeight_);
        allReady_ = true;
    }
    return pixels_.get();
}

const std::uint8_t* Drawing::PixelsOf(Area area) const {
    area = Inside(area.left, area.top, area.right, area.bottom);
    Ready(area.top, area.bottom);
    return pixels_.get();
}

std::array<std::uint8_t, 4> Drawing::PixelOf(Colour colour) const {
    return order_ == ByteOrder::Rgba
               ? std::array<std::uint8_t, 4>{colour.red, colour.green, colour.blue, 255}
               : std::array<std::uint8_t, 4>{colour.blue, colour.green, colour.red, 255};
}

// The pen from one end to the other, in device pixels: where they share a
// row or a column, one rectangle; else stepped (Slanted). The ends are
// where the whole line puts them, however far off the surface.
void Drawing::Paint(const Stroke& s) {
    const std::int64_t pen = PenWidth(ratio_);
    const std::int64_t x1 = PenStart(s.x1, ratio_), y1 = PenStart(s.y1, ratio_);
    const std::int64_t x2 = PenStart(s.x2, ratio_), y2 = PenStart(s.y2, ratio_);
    Area drawn;
    if (x1 == x2 || y1 == y2) {
        drawn = Inside(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + pen,
                       std::max(y1, y2) + pen);
        Fill(drawn, s.colour);
    } else {
        drawn = Slanted(x1, y1, x2, y2, s.colour);
    }
    inked_.Add(drawn);
    changed_.Add(drawn);
}

// The pen stepped one device pixel at a time from (x1, y1) to (x2, y2)
// (Bresenham): along the axis on which the line runs further, n pixels, it
// moves one pixel each step; across, m <= n pixels, it has moved
// floor((2 i m + n) / (2 n)) at step i, its share of the way rounded (a
// half towards the far end). Written so, the steps at which the pen touches the
// buffer are found by arithmetic and only they are taken: a line of
// billions of steps off the surface costs no more than its visible part,
// which lies where it does when the line is drawn whole. Returns the
// rectangle of the pixels drawn.
Drawing::Area Drawing::Slanted(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                               Colour colour) {
    const bool alongX = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const std::int64_t a1 = alongX ? x1 : y1, a2 = alongX ? x2 : y2;
    const std::int64_t b1 = alongX ? y1 : x1, b2 = alongX ? y2 : x2;
    const std::int64_t n = std::abs(a2 - a1), m = std::abs(b2 - b1);
    const std::int64_t aStep = a1 < a2 ? 1 : -1, bStep = b1 < b2 ? 1 : -1;
    const std::int64_t pen = PenWidth(ratio_);
    // The pen at p touches the buffer where 1 - pen <= p <= limit - 1: that
    // range as pixels moved from the start, least first.
    const auto moved = [pen](std::int64_t start, std::int64_t step, std::int64_t limit) {
        const std::int64_t a = step * (1 - pen - start), b = step * (limit - 1 - start);
        return std::pair{std::min(a, b), std::max(a, b)};
    };
    const auto [aFirst, aLast] = moved(a1, aStep, alongX ? deviceWidth_ : deviceHeight_);
    const auto [bFirst, bLast] = moved(b1, bStep, alongX ? deviceHeight_ : deviceWidth_);
    if (bFirst > m || bLast < 0) {
        return {};
    }
    // The steps within both: across has moved at least bFirst from step
    // ceil((2 n bFirst - n) / 2 m) on, and at most bLast up to the step
    // before ceil((2 n (bLast + 1) - n) / 2 m).
    std::int64_t first = std::max<std::int64_t>(0, aFirst);
    std::int64_t last = std::min(n, aLast);
    if (bFirst > 0) {
        first = std::max(first, CeilDiv(Wide{2 * n} * bFirst - n, 2 * m));
    }
    if (bLast < m) {
        last = std::min(last, CeilDiv(Wide{2 * n} * (bLast + 1) - n, 2 * m) - 1);
    }
    if (first > last) {
        return {};
    }
    // Across: moved by `across` at step i, with the remainder `rest` of
    // 2 i m + n over 2 n.
    const auto [quotient, remainder] = Divide(Wide{2 * m} * first + n, 2 * n);
    std::int64_t across = quotient, rest = remainder;
    Area drawn;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t a = a1 + aStep * i, b = b1 + bStep * across;
        const Area square =
            alongX ? Inside(a, b, a + pen, b + pen) : Inside(b, a, b + pen, a + pen);
        Fill(square, colour);
        drawn = drawn.Empty() ? square : Union(drawn, square);
        rest += 2 * m;
        if (rest >= 2 * n) {
            rest -= 2 * n;
            ++across;
        }
    }
    return drawn;
}
