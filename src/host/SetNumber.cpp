#include "host/SetNumber.h"

std::optional<int> ParseSetNumber(std::string_view text) {
    if (text.empty() || text.size() > 2) {
        return std::nullopt;
    }
    int set = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        set = set * 10 + (c - '0');
    }
    if (set >= SetCount) {
        return std::nullopt;
    }
    return set;
}
