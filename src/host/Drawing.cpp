#include "host/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool Meets(const Drawing::Area& a, const Drawing::Area& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

Drawing::Area Union(const Drawing::Area& a, const Drawing::Area& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Cuts the segment to the part inside [low, high] on both axes (Liang and
// Barsky); false when nothing of it is inside. Ends inside stay as they
// are; a cut end is rounded to the nearest layout pixel.
bool Clip(Drawing::Stroke& s, double low, double highX, double highY) {
    const double x1 = s.x1, y1 = s.y1;
    const double dx = static_cast<double>(s.x2) - s.x1;
    const double dy = static_cast<double>(s.y2) - s.y1;
    double enter = 0, leave = 1;
    // Each edge: the segment runs p t further out of it, and is q inside it
    // at its start.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - low, highX - x1, y1 - low, highY - y1};
    for (int edge = 0; edge < 4; ++edge) {
        if (p[edge] == 0) {
            if (q[edge] < 0) {
                return false; // parallel to the edge and outside it
            }
            continue;
        }
        const double t = q[edge] / p[edge];
        if (p[edge] < 0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
    }
    if (enter > leave) {
        return false;
    }
    if (leave < 1) {
        s.x2 = static_cast<int>(std::lround(x1 + leave * dx));
        s.y2 = static_cast<int>(std::lround(y1 + leave * dy));
    }
    if (enter > 0) {
        s.x1 = static_cast<int>(std::lround(x1 + enter * dx));
        s.y1 = static_cast<int>(std::lround(y1 + enter * dy));
    }
    return true;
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
    return std::max(1, static_cast<int>(std::lround(ratio)));
}

int Drawing::PenStart(int c, double ratio) {
    return static_cast<int>(std::floor((c + 0.5) * ratio - PenWidth(ratio) / 2.0 + 0.5));
}

double Drawing::UsableRatio(double ratio) {
    return ratio > 0 ? std::clamp(ratio, MinRatio, MaxRatio) : 1; // NaN reads as 1 too
}

void Drawing::SetRatio(double ratio) {
    ratio = UsableRatio(ratio);
    ratio_ = ratio;
    deviceWidth_ = std::max(1, static_cast<int>(std::lround(width_ * ratio)));
    deviceHeight_ = std::max(1, static_cast<int>(std::lround(height_ * ratio)));
    pixels_.assign(static_cast<std::size_t>(deviceWidth_) * deviceHeight_ * 4, 255);
    inked_.Forget();
    Fill({0, 0, deviceWidth_, deviceHeight_}, background_);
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
    return {std::max(0, static_cast<int>(std::floor(device.left / ratio_))),
            std::max(0, static_cast<int>(std::floor(device.top / ratio_))),
            std::min(width_, static_cast<int>(std::ceil(device.right / ratio_))),
            std::min(height_, static_cast<int>(std::ceil(device.bottom / ratio_)))};
}

Drawing::Area Drawing::DeviceTouched(Area layout) const {
    return {std::max(0, static_cast<int>(std::floor(layout.left * ratio_))),
            std::max(0, static_cast<int>(std::floor(layout.top * ratio_))),
            std::min(deviceWidth_, static_cast<int>(std::ceil(layout.right * ratio_))),
            std::min(deviceHeight_, static_cast<int>(std::ceil(layout.bottom * ratio_)))};
}

std::vector<Drawing::Area> Drawing::TakeChanged() {
    std::vector<Area> changed = changed_.List();
    changed_.Forget();
    return changed;
}

// Sets the pixels of the area, cut to the buffer.
void Drawing::Fill(Area area, Colour colour) {
    area = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, deviceWidth_),
            std::min(area.bottom, deviceHeight_)};
    const bool rgba = order_ == ByteOrder::Rgba;
    const std::uint8_t first = rgba ? colour.red : colour.blue;
    const std::uint8_t third = rgba ? colour.blue : colour.red;
    for (int row = area.top; row < area.bottom; ++row) {
        std::uint8_t* pixel =
            &pixels_[(static_cast<std::size_t>(row) * deviceWidth_ + area.left) * 4];
        for (int column = area.left; column < area.right; ++column, pixel += 4) {
            pixel[0] = first;
            pixel[1] = colour.green;
            pixel[2] = third;
        }
    }
}

void Drawing::Paint(const Stroke& stroke) {
    // Only the layout pixels that can reach the buffer: one beyond each edge
    // keeps a pen that starts outside and overlaps it.
    Stroke s = stroke;
    if (!Clip(s, -2, width_ + 1, height_ + 1)) {
        return;
    }
    const int pen = PenWidth(ratio_);
    int x = PenStart(s.x1, ratio_);
    int y = PenStart(s.y1, ratio_);
    const int x2 = PenStart(s.x2, ratio_);
    const int y2 = PenStart(s.y2, ratio_);
    const Area bounds{std::min(x, x2), std::min(y, y2), std::max(x, x2) + pen,
                      std::max(y, y2) + pen};
    if (x == x2 || y == y2) {
        Fill(bounds, s.colour); // level or upright: one rectangle
    } else {
        // The pen from end to end, one device pixel at a time (Bresenham).
        const int dx = std::abs(x2 - x);
        const int dy = -std::abs(y2 - y);
        const int stepX = x < x2 ? 1 : -1;
        const int stepY = y < y2 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            Fill({x, y, x + pen, y + pen}, s.colour);
            if (x == x2 && y == y2) {
                break;
            }
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += stepX;
            }
            if (twice <= dx) {
                error += dx;
                y += stepY;
            }
        }
    }
    const Area inside{std::max(bounds.left, 0), std::max(bounds.top, 0),
                      std::min(bounds.right, deviceWidth_), std::min(bounds.bottom, deviceHeight_)};
    inked_.Add(inside);
    changed_.Add(inside);
}
