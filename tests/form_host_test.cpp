// What both front-ends share around the quiz: each button's row runs its
// handler, and the first problem is posed once.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/FormHost.h"

namespace {

// A front-end with controls as plain texts.
class PlainHost : public FormHost {
  public:
    PlainHost() : FormHost(Drawing::ByteOrder::Rgba) { Quiz().Form_Load(); }
    std::map<std::pair<ControlName, int>, std::string> texts;
    bool ended = false;
    int changes = 0;

    std::string GetText(Control box) const override {
        const auto it = texts.find({box.name, box.index});
        return it == texts.end() ? std::string() : it->second;
    }
    void SetText(Control box, std::string_view text) override {
        texts[{box.name, box.index}] = text;
    }
    void SetCaption(Control, std::string_view) override {}
    void SetVisible(Control, bool) override {}
    void SetPosition(Control, int, int) override {}
    void EndProgram() override { ended = true; }
    void DrawingChanged() override { ++changes; }
    std::string Text(ControlName name) { return texts[{name, 0}]; }
};

const FormLayout::ControlEntry& Row(std::string_view name) {
    const FormLayout::ControlEntry* row = FormLayout::FindRow(name);
    EXPECT_NE(row, nullptr) << name;
    return *row;
}

TEST(FormHost, EachButtonRowRunsItsHandler) {
    PlainHost host;
    ASSERT_TRUE(host.Activate());
    for (const char* key : {"Command2_1", "Command2_11", "Command2_5", "Command2_0"}) {
        host.Press(Row(key));
    }
    EXPECT_EQ(host.Text(ControlName::Text7), " 1. 5 0");
    host.Press(Row("Command2_10"));
    EXPECT_EQ(host.Text(ControlName::Text7), "");
    host.Press(Row("Command2_9"));
    host.Press(Row("Command3"));
    EXPECT_EQ(host.Text(ControlName::Text4), " 9");
    host.Press(Row("Command5"));
    EXPECT_EQ(host.Quiz().State().QuestionNumber, 2);
    EXPECT_EQ(host.Text(ControlName::Text4), "");
    host.Press(Row("Text7")); // not a button: nothing
    host.Press(Row("Command1"));
    EXPECT_TRUE(host.ended);
    EXPECT_TRUE(host.Quiz().Ended());
}

TEST(FormHost, FirstProblemOnceAndNotAfterTheEnd) {
    PlainHost host;
    EXPECT_EQ(host.Text(ControlName::Text3), "");
    EXPECT_TRUE(host.Picture().Strokes().empty());
    EXPECT_TRUE(host.Activate());
    const std::string weight = host.Text(ControlName::Text3);
    const std::size_t strokes = host.Picture().Strokes().size();
    EXPECT_FALSE(weight.empty());
    EXPECT_GT(strokes, 9U);     // the key and a figure
    EXPECT_GT(host.changes, 0); // every line drawn is reported for showing
    EXPECT_FALSE(host.Activate());
    EXPECT_EQ(host.Picture().Strokes().size(), strokes);

    PlainHost ended;
    ended.Press(Row("Command1"));
    EXPECT_FALSE(ended.Activate());
    EXPECT_TRUE(ended.Picture().Strokes().empty());
}

} // namespace
