// The window's controls as data: every label, text box and button with its
// place, size, text, font, colours, alignment and state, and the keyboard
// focus order. Each front-end builds its controls by looping over this
// table, so the desktop window and the web page cannot drift apart.
// Plain C++: no toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <string>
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

struct ControlEntry {
    std::string_view name; // object name and element id: "Text7", "Command2_11", "Text1_3"
    Kind kind;
    Rect rect;
    std::string_view text; // caption, or a box's text at start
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
    int index = 0; // keypad index for Action::Key; array index of Text1/Text2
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
BlankRow FindBlankRow(std::string_view caption);

// How many pixels each blank of the row is narrowed by, so that a caption
// `excess` pixels wider than its label fits; 0 where it already fits.
int BlankNarrowing(double excess, int count);

// In the order the controls are created: a later control lies above an
// earlier one where they overlap (the score box over its label's blanks,
// each scoreboard cell over its left neighbour).
inline constexpr std::array Controls{
    // clang-format off
    ControlEntry{"Label1", Kind::Label, {8, 8, 241, 41}, "密度の練習問題", {Face::Proportional, Pt24},
                Alignment::Left, Yellow, Blue, true, true, /*framed=*/true},
    ControlEntry{"Command1", Kind::Button, {696, 8, 89, 41}, "終　了", {Face::Proportional, Pt12},
                Alignment::Centre, White, Black, true, true, false, "終了", Action::Quit},
    ControlEntry{"Label7", Kind::Label, {488, 24, 161, 25}, "得点　　　　　　点", {Face::Proportional, Pt15_75}},
    ControlEntry{"Text6", Kind::TextBox, {536, 16, 81, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Centre, White, Black, true, true, false, "得点"},
    ControlEntry{"Label2", Kind::Label, {88, 88, 249, 25}, "を1立方cmの直方体とします", {Face::Proportional, Pt14_25}},
    ControlEntry{"Label3", Kind::Label, {248, 152, 161, 25}, "この物体の重さは", {Face::Proportional, Pt14_25}},
    ControlEntry{"Text3", Kind::TextBox, {416, 146, 81, 31}, "", {Face::Proportional, Pt15_75},
                Alignment::Right, White, Black, true, true, false, "この物体の重さ（g重）"},
    ControlEntry{"Label4", Kind::Label, {512, 152, 81, 25}, "g重です", {Face::Proportional, Pt14_25}},
    ControlEntry{"Label5", Kind::Label, {472, 232, 65, 25}, "密度は", {Face::Proportional, Pt14_25}},
    ControlEntry{"Text4", Kind::TextBox, {544, 227, 97, 30}, "", {Face::Proportional, Pt15_75},
                Alignment::Right, White, Black, true, true, false, "採点した密度の答え（g重/立方cm）"},
    ControlEntry{"Label6", Kind::Label, {648, 232, 113, 25}, "g重/立方cm", {Face::Proportional, Pt14_25}},
    ControlEntry{"Label8", Kind::Label, {504, 264, 193, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Left, Yellow, Black, true, /*visible=*/false},
    ControlEntry{"Text7", Kind::TextBox, {560, 344, 145, 33}, "", {Face::Proportional, Pt14_25},
                Alignment::Right, White, Black, true, true, false, "答えの入力欄"},

    // Keypad: rows 7-8-9, 4-5-6, 1-2-3, then 0, point, clear.
    ControlEntry{"Command2_7", Kind::Button, {560, 376, 49, 33}, "７", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "７のキー", Action::Key, 7},
    ControlEntry{"Command2_8", Kind::Button, {608, 376, 49, 33}, "８", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "８のキー", Action::Key, 8},
    ControlEntry{"Command2_9", Kind::Button, {656, 376, 49, 33}, "９", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "９のキー", Action::Key, 9},
    ControlEntry{"Command2_4", Kind::Button, {560, 408, 49, 33}, "４", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "４のキー", Action::Key, 4},
    ControlEntry{"Command2_5", Kind::Button, {608, 408, 49, 33}, "５", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "５のキー", Action::Key, 5},
    ControlEntry{"Command2_6", Kind::Button, {656, 408, 49, 33}, "６", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "６のキー", Action::Key, 6},
    ControlEntry{"Command2_1", Kind::Button, {560, 440, 49, 33}, "１", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "１のキー", Action::Key, 1},
    ControlEntry{"Command2_2", Kind::Button, {608, 440, 49, 33}, "２", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "２のキー", Action::Key, 2},
    ControlEntry{"Command2_3", Kind::Button, {656, 440, 49, 33}, "３", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "３のキー", Action::Key, 3},
    ControlEntry{"Command2_0", Kind::Button, {560, 472, 49, 33}, "０", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "０のキー", Action::Key, 0},
    ControlEntry{"Command2_11", Kind::Button, {608, 472, 49, 33}, "・", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "小数点のキー", Action::Key, 11},
    ControlEntry{"Command2_10", Kind::Button, {656, 472, 49, 33}, "クリア", {Face::Proportional, Pt9_75},
                Alignment::Centre, White, Black, true, true, false, "クリアのキー", Action::Key, 10},
    ControlEntry{"Command3", Kind::Button, {560, 504, 145, 33}, "入　　力", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "入力", Action::Input},
    ControlEntry{"Command5", Kind::Button, {712, 504, 57, 33}, "次", {Face::Proportional, Pt14_25},
                Alignment::Centre, White, Black, true, true, false, "次の問題", Action::Next},

    // The scoreboard at its design places; start-up moves every cell.
    ControlEntry{"Text1_1", Kind::TextBox, {88, 496, 41, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第1問の番号", Action::None, 1},
    ControlEntry{"Text2_1", Kind::TextBox, {88, 528, 41, 33}, "", {Face::Monospace, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第1問の正誤", Action::None, 1},
    ControlEntry{"Text1_2", Kind::TextBox, {128, 496, 41, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第2問の番号", Action::None, 2},
    ControlEntry{"Text2_2", Kind::TextBox, {128, 528, 41, 33}, "", {Face::Monospace, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第2問の正誤", Action::None, 2},
    ControlEntry{"Text1_3", Kind::TextBox, {168, 496, 41, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第3問の番号", Action::None, 3},
    ControlEntry{"Text2_3", Kind::TextBox, {168, 528, 41, 33}, "", {Face::Monospace, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第3問の正誤", Action::None, 3},
    ControlEntry{"Text1_4", Kind::TextBox, {208, 496, 41, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第4問の番号", Action::None, 4},
    ControlEntry{"Text2_4", Kind::TextBox, {208, 528, 41, 33}, "", {Face::Monospace, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第4問の正誤", Action::None, 4},
    ControlEntry{"Text1_5", Kind::TextBox, {248, 496, 41, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第5問の番号", Action::None, 5},
    ControlEntry{"Text2_5", Kind::TextBox, {248, 528, 41, 33}, "", {Face::Monospace, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第5問の正誤", Action::None, 5},
    ControlEntry{"Text1_6", Kind::TextBox, {288, 496, 41, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第6問の番号", Action::None, 6},
    ControlEntry{"Text2_6", Kind::TextBox, {288, 528, 41, 33}, "", {Face::Monospace, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第6問の正誤", Action::None, 6},
    ControlEntry{"Text1_7", Kind::TextBox, {328, 496, 41, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第7問の番号", Action::None, 7},
    ControlEntry{"Text2_7", Kind::TextBox, {328, 528, 41, 33}, "", {Face::Monospace, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第7問の正誤", Action::None, 7},
    ControlEntry{"Text1_8", Kind::TextBox, {368, 496, 41, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第8問の番号", Action::None, 8},
    ControlEntry{"Text2_8", Kind::TextBox, {368, 528, 41, 33}, "", {Face::Monospace, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第8問の正誤", Action::None, 8},
    ControlEntry{"Text1_9", Kind::TextBox, {408, 496, 41, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第9問の番号", Action::None, 9},
    ControlEntry{"Text2_9", Kind::TextBox, {408, 528, 41, 33}, "", {Face::Monospace, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第9問の正誤", Action::None, 9},
    ControlEntry{"Text1_10", Kind::TextBox, {448, 496, 41, 33}, "", {Face::Proportional, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第10問の番号", Action::None, 10},
    ControlEntry{"Text2_10", Kind::TextBox, {448, 528, 41, 33}, "", {Face::Monospace, Pt15_75},
                Alignment::Centre, White, Black, false, true, false, "第10問の正誤", Action::None, 10},

    // The credit line, in the form's own font.
    ControlEntry{"Text5", Kind::TextBox, {584, 552, 201, 18}, "制作 理科ドリル工房 2026年12月", WindowFont,
                Alignment::Left, White, Black, false, true, false, "制作者と制作年月"},
    // clang-format on
};

// Keyboard focus moves through these in order; the form opens on the first.
inline constexpr std::array<std::string_view, 19> FocusOrder{
    "Command1",    "Command5",   "Text7",      "Command3",   "Command2_11",
    "Command2_10", "Command2_9", "Command2_8", "Command2_7", "Command2_6",
    "Command2_5",  "Command2_4", "Command2_3", "Command2_2", "Command2_1",
    "Command2_0",  "Text3",      "Text4",      "Text6"};

// The name of the control that the logic addresses as `control`: "Text7",
// "Label8", or for the scoreboard arrays "Text1_3".
std::string NameOf(Control control);

// The row of the table with that name, or nothing.
const ControlEntry* Find(std::string_view name);

} // namespace FormLayout
