// Where the worksheet's layout puts things, for the tests that look for them
// in the rendered PDF and in its text read back.
// Usage: layout_dump N|all [PAGE]. Prints "key L T W H" and "figures L T W
// H" (the areas of the form they are drawn from, in layout pixels), then,
// for page PAGE (1, the first, unless given) of set N's worksheet or of all
// the sets', in millimetres: "picture L T W H" for each picture in order
// (on a pupil's page the key, then the ten figures), "box L T W H" for each
// answer box in order, and "text ANCHOR X Y TEXT" for each text, ANCHOR
// start, middle or end and (X, Y) the baseline's point at it.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "figure/CubeFigure.h"
#include "host/Worksheet.h"

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: layout_dump N|all [PAGE]\n", stderr);
        return 2;
    }
    for (const auto& [name, area] : {std::pair{"key", KeyArea}, {"figures", FiguresDrawnArea}}) {
        std::printf("%s %d %d %d %d\n", name, area.left, area.top, area.width, area.height);
    }
    const std::vector<Worksheet::Page> pages = std::strcmp(argv[1], "all") == 0
                                                   ? Worksheet::ForAllSets()
                                                   : Worksheet::ForSet(std::atoi(argv[1]));
    const Worksheet::Page& page =
        pages.at(argc == 3 ? static_cast<std::size_t>(std::atoi(argv[2]) - 1) : 0);
    for (const Worksheet::Picture& p : page.pictures) {
        std::printf("picture %.4f %.4f %.4f %.4f\n", p.left, p.top, p.width, p.height);
    }
    for (const Worksheet::Box& b : page.boxes) {
        std::printf("box %.4f %.4f %.4f %.4f\n", b.left, b.top, b.width, b.height);
    }
    for (const Worksheet::Text& t : page.texts) {
        const char* anchor = t.anchor == Worksheet::Anchor::Start    ? "start"
                             : t.anchor == Worksheet::Anchor::Middle ? "middle"
                                                                     : "end";
        std::printf("text %s %.4f %.4f %s\n", anchor, t.x, t.y, t.text.c_str());
    }
    return 0;
}
