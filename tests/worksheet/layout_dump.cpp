// Where the worksheet's layout puts the key and the figures of a set's pupil
// page, for the tests that look for their lines in the rendered PDF.
// Usage: layout_dump N. Prints "key L T W H" and "figures L T W H" (the
// areas of the form they are drawn from, in layout pixels), then
// "picture L T W H" (millimetres) for each picture of the page in order:
// the key, then the ten figures.
#include <cstdio>
#include <cstdlib>

#include "figure/CubeFigure.h"
#include "host/Worksheet.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: layout_dump N\n", stderr);
        return 2;
    }
    for (const auto& [name, area] : {std::pair{"key", KeyArea}, {"figures", FiguresDrawnArea}}) {
        std::printf("%s %d %d %d %d\n", name, area.left, area.top, area.width, area.height);
    }
    const Worksheet::Page page = Worksheet::ForSet(std::atoi(argv[1])).front();
    for (const Worksheet::Picture& p : page.pictures) {
        std::printf("picture %.4f %.4f %.4f %.4f\n", p.left, p.top, p.width, p.height);
    }
    return 0;
}
