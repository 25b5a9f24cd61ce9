// The window's controls as data: every label, text box and button with its
// place, size, text, font, colours, alignment and state, and the keyboard
// focus order. Each front-end builds its controls by looping over this
// table, so the desktop window and the web page cannot drift apart.
// Plain C++: no toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "form/FormServices.h"

namespace FormLayout {

// The form: its caption and client area in pixels, black behind everything.
inline constexpr std::string_view Title = "密度の練習問題";
inline constexpr int Width = 792;
inline constexpr int Height = 573;

inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour White{255, 255, 255};
inline constexpr Colour Blue{0, 0, 192};
// The text of disabled boxes (question numbers, marks, credit): darker than
// the usual disabled grey, so that it stays legible.
inline constexpr Colour DisabledText{109, 109, 109};

// Font families, best first: the two Gothic faces the layout was made with
// (school Windows PCs have them), then the Japanese Gothic of iPads and
// Macs, of Chromebooks and Android, and of free desktops.
inline constexpr std::array<std::string_view, 7> ProportionalFamilies{
    "ＭＳ Ｐゴシック", "MS PGothic", "Hiragino Kaku Gothic ProN", "Noto Sans CJK JP", "IPAPGothic",
    "IPAGothic",       "VL PGothic"};
inline constexpr std::array<std::string_view, 7> MonospaceFamilies{
    "ＭＳ ゴシック", "MS Gothic", "Hiragino Kaku Gothic ProN", "Noto Sans Mono CJK JP", "IPAGothic",
    "IPAPGothic",    "VL Gothic"};

enum class Face {
    Proportional, // bold
    Monospace,    // bold
    Window,       // the form's own font: proportional, regular weight
};

struct Font {
    Face face;
    int pixels; // the layout's point sizes at 96 dpi
    friend bool operator==(const Font&, const Font&) = default;
};

// Point sizes of the layout in pixels.
inline constexpr int Pt24 = 32;
inline constexpr int Pt15_75 = 21;
inline constexpr int Pt14_25 = 19;
inline constexpr int Pt12 = 16;
inline constexpr int Pt9_75 = 13;
inline constexpr int Pt9 = 12;

inline constexpr Font WindowFont{Face::Window, Pt9};

enum class Kind { Label, TextBox, Button };
enum class Alignment { Left, Centre, Right };

// What pressing a button does.
enum class Action { None, Quit, Input, Next, Key };

struct Rect {
    int left, top, width, height;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// One row of the table. A row names its fields (designated initializers)
// and leaves out those that keep these defaults.
struct ControlEntry {
    std::string_view name; // object name and element id: "Text7", "Command2_11", "Text1_3"
    Kind kind;
    Rect rect;
    std::string_view text = {}; // caption, or a box's text at start
    Font font;
    Alignment alignment = Alignment::Left;
    // Labels only: text and background. Boxes and buttons have the
    // platform's ordinary look.
    Colour foreground = White;
    Colour background = Black;
    bool enabled = true;
    bool visible = true;
    bool framed = false; // a single-line border (labels)
    // What a screen reader announces; empty where the visible text is the
    // name (labels).
    std::string_view accessibleName = {};
    Action action = Action::None;
    int index = 0; // keypad index for Action::Key (a scoreboard cell's index is in its name)
};

// Labels that hold a row of ideographic spaces for a box to cover (the
// score label) keep the caption's ends visible: where the caption is wider
// than the label in the font at hand, the front-end narrows those spaces
// just enough, leaving the visible characters as they are.
inline constexpr std::string_view IdeographicSpace = "\u3000";

// Where a caption's row of ideographic spaces lies, as byte offsets
// [first, end) of its UTF-8 text, and how many spaces it holds (0 where it
// has none).
struct BlankRow {
    std::size_t first = 0;
    std::size_t end = 0;
    int count = 0;
};
constexpr BlankRow FindBlankRow(std::string_view caption) {
    const std::size_t first = caption.find(IdeographicSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    BlankRow row{first, first, 0};
    while (caption.substr(row.end, IdeographicSpace.size()) == IdeographicSpace) {
        row.end += IdeographicSpace.size();
        ++row.count;
    }
    return row;
}

// How many pixels each blank of the row is narrowed by, so that a caption
// `excess` pixels wider than its label fits; 0 where it already fits.
int BlankNarrowing(double excess, int count);

// In the order the controls are created: a later control lies above an
// earlier one where they overlap (the score box over its label's blanks,
// each scoreboard cell over its left neighbour).
inline constexpr auto Controls = std::to_array<ControlEntry>({
    // clang-format off
    {.name = "Label1", .kind = Kind::Label, .rect = {8, 8, 241, 41}, .text = "密度の練習問題",
     .font = {Face::Proportional, Pt24}, .foreground = Yellow, .background = Blue, .framed = true},
    {.name = "Command1", .kind = Kind::Button, .rect = {696, 8, 89, 41}, .text = "終　了",
     .font = {Face::Proportional, Pt12}, .alignment = Alignment::Centre, .accessibleName = "終了",
     .action = Action::Quit},
    {.name = "Label7", .kind = Kind::Label, .rect = {488, 24, 161, 25},
     .text = "得点　　　　　　点", .font = {Face::Proportional, Pt15_75}},
    {.name = "Text6", .kind = Kind::TextBox, .rect = {536, 16, 81, 33},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Centre,
     .accessibleName = "得点"},
    {.name = "Label2", .kind = Kind::Label, .rect = {88, 88, 249, 25},
     .text = "を1立方cmの直方体とします", .font = {Face::Proportional, Pt14_25}},
    {.name = "Label3", .kind = Kind::Label, .rect = {248, 152, 161, 25}, .text = "この物体の重さは",
     .font = {Face::Proportional, Pt14_25}},
    {.name = "Text3", .kind = Kind::TextBox, .rect = {416, 146, 81, 31},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Right,
     .accessibleName = "この物体の重さ（g重）"},
    {.name = "Label4", .kind = Kind::Label, .rect = {512, 152, 81, 25}, .text = "g重です",
     .font = {Face::Proportional, Pt14_25}},
    {.name = "Label5", .kind = Kind::Label, .rect = {472, 232, 65, 25}, .text = "密度は",
     .font = {Face::Proportional, Pt14_25}},
    {.name = "Text4", .kind = Kind::TextBox, .rect = {544, 227, 97, 30},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Right,
     .accessibleName = "採点した密度の答え（g重/立方cm）"},
    {.name = "Label6", .kind = Kind::Label, .rect = {648, 232, 113, 25}, .text = "g重/立方cm",
     .font = {Face::Proportional, Pt14_25}},
    {.name = "Label8", .kind = Kind::Label, .rect = {504, 264, 193, 33},
     .font = {Face::Proportional, Pt15_75}, .foreground = Yellow, .visible = false},
    {.name = "Text7", .kind = Kind::TextBox, .rect = {560, 344, 145, 33},
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Right,
     .accessibleName = "答えの入力欄"},

    // Keypad: rows 7-8-9, 4-5-6, 1-2-3, then 0, point, clear.
    {.name = "Command2_7", .kind = Kind::Button, .rect = {560, 376, 49, 33}, .text = "７",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "７のキー", .action = Action::Key, .index = 7},
    {.name = "Command2_8", .kind = Kind::Button, .rect = {608, 376, 49, 33}, .text = "８",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "８のキー", .action = Action::Key, .index = 8},
    {.name = "Command2_9", .kind = Kind::Button, .rect = {656, 376, 49, 33}, .text = "９",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "９のキー", .action = Action::Key, .index = 9},
    {.name = "Command2_4", .kind = Kind::Button, .rect = {560, 408, 49, 33}, .text = "４",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "４のキー", .action = Action::Key, .index = 4},
    {.name = "Command2_5", .kind = Kind::Button, .rect = {608, 408, 49, 33}, .text = "５",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "５のキー", .action = Action::Key, .index = 5},
    {.name = "Command2_6", .kind = Kind::Button, .rect = {656, 408, 49, 33}, .text = "６",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "６のキー", .action = Action::Key, .index = 6},
    {.name = "Command2_1", .kind = Kind::Button, .rect = {560, 440, 49, 33}, .text = "１",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "１のキー", .action = Action::Key, .index = 1},
    {.name = "Command2_2", .kind = Kind::Button, .rect = {608, 440, 49, 33}, .text = "２",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "２のキー", .action = Action::Key, .index = 2},
    {.name = "Command2_3", .kind = Kind::Button, .rect = {656, 440, 49, 33}, .text = "３",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "３のキー", .action = Action::Key, .index = 3},
    {.name = "Command2_0", .kind = Kind::Button, .rect = {560, 472, 49, 33}, .text = "０",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "０のキー", .action = Action::Key, .index = 0},
    {.name = "Command2_11", .kind = Kind::Button, .rect = {608, 472, 49, 33}, .text = "・",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "小数点のキー", .action = Action::Key, .index = 11},
    {.name = "Command2_10", .kind = Kind::Button, .rect = {656, 472, 49, 33}, .text = "クリア",
     .font = {Face::Proportional, Pt9_75}, .alignment = Alignment::Centre,
     .accessibleName = "クリアのキー", .action = Action::Key, .index = 10},
    {.name = "Command3", .kind = Kind::Button, .rect = {560, 504, 145, 33}, .text = "入　　力",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "入力", .action = Action::Input},
    {.name = "Command5", .kind = Kind::Button, .rect = {712, 504, 57, 33}, .text = "次",
     .font = {Face::Proportional, Pt14_25}, .alignment = Alignment::Centre,
     .accessibleName = "次の問題", .action = Action::Next},

    // The scoreboard at its design places; start-up moves every cell.
    {.name = "Text1_1", .kind = Kind::TextBox, .rect = {88, 496, 41, 33},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第1問の番号"},
    {.name = "Text2_1", .kind = Kind::TextBox, .rect = {88, 528, 41, 33},
     .font = {Face::Monospace, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第1問の正誤"},
    {.name = "Text1_2", .kind = Kind::TextBox, .rect = {128, 496, 41, 33},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第2問の番号"},
    {.name = "Text2_2", .kind = Kind::TextBox, .rect = {128, 528, 41, 33},
     .font = {Face::Monospace, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第2問の正誤"},
    {.name = "Text1_3", .kind = Kind::TextBox, .rect = {168, 496, 41, 33},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第3問の番号"},
    {.name = "Text2_3", .kind = Kind::TextBox, .rect = {168, 528, 41, 33},
     .font = {Face::Monospace, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第3問の正誤"},
    {.name = "Text1_4", .kind = Kind::TextBox, .rect = {208, 496, 41, 33},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第4問の番号"},
    {.name = "Text2_4", .kind = Kind::TextBox, .rect = {208, 528, 41, 33},
     .font = {Face::Monospace, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第4問の正誤"},
    {.name = "Text1_5", .kind = Kind::TextBox, .rect = {248, 496, 41, 33},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第5問の番号"},
    {.name = "Text2_5", .kind = Kind::TextBox, .rect = {248, 528, 41, 33},
     .font = {Face::Monospace, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第5問の正誤"},
    {.name = "Text1_6", .kind = Kind::TextBox, .rect = {288, 496, 41, 33},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第6問の番号"},
    {.name = "Text2_6", .kind = Kind::TextBox, .rect = {288, 528, 41, 33},
     .font = {Face::Monospace, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第6問の正誤"},
    {.name = "Text1_7", .kind = Kind::TextBox, .rect = {328, 496, 41, 33},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第7問の番号"},
    {.name = "Text2_7", .kind = Kind::TextBox, .rect = {328, 528, 41, 33},
     .font = {Face::Monospace, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第7問の正誤"},
    {.name = "Text1_8", .kind = Kind::TextBox, .rect = {368, 496, 41, 33},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第8問の番号"},
    {.name = "Text2_8", .kind = Kind::TextBox, .rect = {368, 528, 41, 33},
     .font = {Face::Monospace, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第8問の正誤"},
    {.name = "Text1_9", .kind = Kind::TextBox, .rect = {408, 496, 41, 33},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第9問の番号"},
    {.name = "Text2_9", .kind = Kind::TextBox, .rect = {408, 528, 41, 33},
     .font = {Face::Monospace, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第9問の正誤"},
    {.name = "Text1_10", .kind = Kind::TextBox, .rect = {448, 496, 41, 33},
     .font = {Face::Proportional, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第10問の番号"},
    {.name = "Text2_10", .kind = Kind::TextBox, .rect = {448, 528, 41, 33},
     .font = {Face::Monospace, Pt15_75}, .alignment = Alignment::Centre, .enabled = false,
     .accessibleName = "第10問の正誤"},

    // The credit line, in the form's own font.
    {.name = "Text5", .kind = Kind::TextBox, .rect = {584, 552, 201, 18},
     .text = "制作 理科ドリル工房 2026年12月", .font = WindowFont, .enabled = false,
     .accessibleName = "制作者と制作年月"},
    // clang-format on
});

// Keyboard focus moves through these in order; the form opens on the first.
inline constexpr auto FocusOrder = std::to_array<std::string_view>({
    "Command1",    "Command5",   "Text7",      "Command3",   "Command2_11",
    "Command2_10", "Command2_9", "Command2_8", "Command2_7", "Command2_6",
    "Command2_5",  "Command2_4", "Command2_3", "Command2_2", "Command2_1",
    "Command2_0",  "Text3",      "Text4",      "Text6",
});

// The row named `name`, or Controls.size() where there is none.
constexpr std::size_t IndexNamed(std::string_view name) {
    std::size_t row = 0;
    while (row < Controls.size() && Controls[row].name != name) {
        ++row;
    }
    return row;
}

// The row of a name from outside the program (a clicked element's id), or
// nothing.
const ControlEntry* FindRow(std::string_view name);

// The name of the control that the logic addresses as `name`: "Text7",
// "Label8"; for the scoreboard's arrays the name before the index, "Text1"
// of "Text1_3".
constexpr std::string_view BaseName(ControlName name) {
    switch (name) {
    case ControlName::Text1:
        return "Text1";
    case ControlName::Text2:
        return "Text2";
    case ControlName::Text3:
        return "Text3";
    case ControlName::Text4:
        return "Text4";
    case ControlName::Text6:
        return "Text6";
    case ControlName::Text7:
        return "Text7";
    case ControlName::Label7:
        return "Label7";
    case ControlName::Label8:
        return "Label8";
    }
    return {};
}

// Whether the row's name is the control's: the base name alone for index
// 0, else the base name, "_" and the index in decimal ("Text1_3").
constexpr bool IsNameOf(std::string_view rowName, Control control) {
    const std::string_view base = BaseName(control.name);
    if (control.index == 0) {
        return rowName == base;
    }
    if (!rowName.starts_with(base) || rowName.substr(base.size(), 1) != "_") {
        return false;
    }
    const std::string_view digits = rowName.substr(base.size() + 1);
    if (digits.empty() || digits.front() == '0') {
        return false;
    }
    int index = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return false;
        }
        index = index * 10 + (digit - '0');
    }
    return index == control.index;
}

namespace detail {

// The first row whose name is the control's, or Controls.size().
constexpr std::size_t FindRow(Control control) {
    std::size_t row = 0;
    while (row < Controls.size() && !IsNameOf(Controls[row].name, control)) {
        ++row;
    }
    return row;
}

// Each name's row at each index 0..ControlArrayLength (Controls.size() for
// none), worked out when compiled: a look-up at run time, where the search
// by name would be compiled into the program.
inline constexpr auto RowsByName = [] {
    static_assert(Controls.size() < 255);
    std::array<std::array<std::uint8_t, ControlArrayLength + 1>,
               static_cast<std::size_t>(ControlName::Label8) + 1>
        rows{};
    for (std::size_t name = 0; name < rows.size(); ++name) {
        for (std::size_t index = 0; index < rows[name].size(); ++index) {
            rows[name][index] = static_cast<std::uint8_t>(
                FindRow({static_cast<ControlName>(name), static_cast<int>(index)}));
        }
    }
    return rows;
}();

} // namespace detail

// The row of the control that the logic addresses as `control`. Every
// control the logic addresses has exactly one (checked below); any other,
// an index past the end of its array, is a fault in the program, which
// ends it rather than let the call go nowhere. In a constant expression it
// does not compile.
constexpr std::size_t IndexOf(Control control) {
    const auto name = static_cast<std::size_t>(control.name);
    const auto index = static_cast<std::size_t>(control.index);
    if (name >= detail::RowsByName.size() || index >= detail::RowsByName[name].size() ||
        detail::RowsByName[name][index] == Controls.size()) {
        std::abort();
    }
    return detail::RowsByName[name][index];
}

namespace detail {

constexpr int CountRowsFor(Control control) {
    int rows = 0;
    for (const ControlEntry& entry : Controls) {
        rows += IsNameOf(entry.name, control) ? 1 : 0;
    }
    return rows;
}

// Every control the logic addresses, Text1(1..10) and Text2(1..10) among
// them, has exactly one row.
constexpr bool EachControlHasOneRow() {
    for (const ControlName name :
         {ControlName::Text1, ControlName::Text2, ControlName::Text3, ControlName::Text4,
          ControlName::Text6, ControlName::Text7, ControlName::Label7, ControlName::Label8}) {
        const bool array = name == ControlName::Text1 || name == ControlName::Text2;
        for (int index = array ? 1 : 0; index <= (array ? ControlArrayLength : 0); ++index) {
            if (CountRowsFor({name, index}) != 1) {
                return false;
            }
        }
    }
    return true;
}

constexpr int CountRowsNamed(std::string_view name) {
    int rows = 0;
    for (const ControlEntry& entry : Controls) {
        rows += entry.name == name ? 1 : 0;
    }
    return rows;
}

constexpr bool EachFocusStopHasOneRow() {
    for (const std::string_view name : FocusOrder) {
        if (CountRowsNamed(name) != 1) {
            return false;
        }
    }
    return true;
}

} // namespace detail

static_assert(detail::EachControlHasOneRow(),
              "every control the logic addresses needs exactly one row in Controls");
static_assert(detail::EachFocusStopHasOneRow(),
              "every focus stop needs exactly one row in Controls");

} // namespace FormLayout
