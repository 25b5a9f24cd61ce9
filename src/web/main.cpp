// Placeholder until the page's FormServices lands.
#include "form/FormLayout.h"
#include "quiz/EntryValue.h"
#include <cstdio>
int main() {
    std::printf("%zu %g\n", FormLayout::Controls.size(), EntryValue(" 1 2. 5"));
}
